#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Requete.h"
#include "support.h"

namespace {

const std::string ENTETE =
    "ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
    "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
    "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
    "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark";

std::string compresser(const std::string& chemin, const std::string& contenu) {
    gzFile fichier = gzopen(chemin.c_str(), "wb");
    if (fichier == nullptr) throw std::runtime_error("gzopen " + chemin);
    std::size_t ecrit = 0;
    while (ecrit < contenu.size()) {
        const unsigned morceau = static_cast<unsigned>(std::min<std::size_t>(contenu.size() - ecrit, 1 << 20));
        if (gzwrite(fichier, contenu.data() + ecrit, morceau) != static_cast<int>(morceau))
            throw std::runtime_error("gzwrite " + chemin);
        ecrit += morceau;
    }
    gzclose(fichier);
    return chemin;
}

// What loading one bank file left behind.
struct Chargement {
    std::string flux;
    bool formatBKMS = false;
    std::string erreurs;  // written on the standard error stream
};

Chargement chargerFichier(const std::string& chemin, const std::string& type) {
    Requete requete;
    testing::internal::CaptureStderr();
    try {
        requete.decompression(chemin, type);
    } catch (...) {
        testing::internal::GetCapturedStderr();
        throw;
    }
    Chargement resultat;
    resultat.erreurs = testing::internal::GetCapturedStderr();
    resultat.flux = (type == "reactions" ? requete.fluxReactions : requete.fluxInhibitions).str();
    resultat.formatBKMS = requete.formatBKMS;
    EXPECT_TRUE((type == "reactions" ? requete.fluxInhibitions : requete.fluxReactions).vide());
    return resultat;
}

// Loads the content from a plain file and from its gzip form, checks that both
// give the same result, and returns it.
Chargement charger(const std::string& contenu, const std::string& type = "reactions") {
    const std::string dossier = essai::repertoireTemporaire();
    essai::ecrireFichier(dossier + "/banque.tsv", contenu);
    const Chargement simple = chargerFichier(dossier + "/banque.tsv", type);
    const Chargement compresse = chargerFichier(compresser(dossier + "/banque.tsv.gz", contenu), type);
    // Compared whole: gtest's difference of two large texts would not fit
    // in memory.
    EXPECT_TRUE(simple.flux == compresse.flux) << "plain and gzip loads differ";
    EXPECT_EQ(simple.formatBKMS, compresse.formatBKMS);
    EXPECT_EQ(simple.erreurs, compresse.erreurs);
    return simple;
}

// A raw-export line: ID, EC number, name and equation, then the fifteen
// columns that the conversion does not read.
std::string ligneBrute(const std::string& ec, const std::string& nom, const std::string& equation) {
    std::string ligne = "7\t" + ec + "\t" + nom + "\t" + equation;
    for (int i = 0; i < 15; ++i) ligne += "\tc" + std::to_string(i);
    return ligne;
}

std::string messageFormat(const std::string& ligne, int numero) {
    return ligne + "\n Erreur de format pour la reaction a ligne " + std::to_string(numero) + "\n";
}

TEST(Chargement, lignesCopieesSansRetourChariotFinal) {
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"", ""},
        {"a\tb\n", "a\tb\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\r\r\n", "a\r\n"},
        {"a\rb\n", "a\rb\n"},
        {"a\nb", "a\nb\n"},
        {"a\r", "a\n"},
        {"\n\n", "\n\n"},
        {"\r\n \n", "\n \n"},
        {std::string("x\0y\nz\0\n", 7), std::string("x\0y\nz\0\n", 7)},
    };
    for (const std::string type : {"reactions", "inhibitions"}) {
        for (const auto& [contenu, attendu] : cas) {
            const Chargement chargement = charger(contenu, type);
            EXPECT_EQ(chargement.flux, attendu) << type << " '" << contenu << "'";
            EXPECT_EQ(chargement.erreurs, "");
            EXPECT_FALSE(chargement.formatBKMS);
        }
    }
}

TEST(Chargement, lignesAChevalSurPlusieursLectures) {
    // One read takes 999999 bytes: the first line's CR ends the first read and
    // its LF starts the second; a later line is longer than a whole read.
    std::string contenu = std::string(999998, 'a') + "\r\n";
    for (int i = 0; i < 3000; ++i) contenu += "ligne " + std::to_string(i) + "\tx\r\n";
    contenu += std::string(1500000, 'b') + "\n";
    contenu += std::string(10, 'c');
    EXPECT_EQ(charger(contenu).flux, essai::lignesChargees(contenu));

    // A file of exactly one read, its last line without a line end.
    std::string exact = std::string(500000, 'd') + "\r\n" + std::string(499997, 'e');
    ASSERT_EQ(exact.size(), 999999u);
    EXPECT_EQ(charger(exact, "inhibitions").flux, essai::lignesChargees(exact));
    exact.back() = '\n';
    EXPECT_EQ(charger(exact).flux, essai::lignesChargees(exact));
}

// A large bank is searched for its first carriage return in pieces, side by
// side: the returns are dropped wherever they lie, whichever piece's search
// ends first.
TEST(Chargement, retoursChariotLoinDansUneGrandeBanque) {
    std::string lignes;
    for (int i = 0; lignes.size() < (std::size_t{13} << 20); ++i) {
        lignes += "1.1.1." + std::to_string(i) + "\tenzyme\torigine\tA-+-B\tC\tr\t?\t?\t7\n";
    }
    const std::size_t milieu = lignes.find('\n', std::size_t{9} << 20);
    const std::size_t presqueFin = lignes.find('\n', lignes.size() - 100);
    const std::vector<std::string> cas = {
        lignes,                                                                  // none
        lignes.substr(0, presqueFin) + "\r" + lignes.substr(presqueFin),          // in the last piece
        lignes.substr(0, milieu) + "\r" + lignes.substr(milieu, presqueFin - milieu) + "\r" +
            lignes.substr(presqueFin),                                           // in two pieces
        "x\ry\n" + lignes.substr(0, milieu) + "\r" + lignes.substr(milieu) + "\r",  // a lone one first
    };
    for (std::size_t k = 0; k < cas.size(); ++k) {
        // Compared whole: a failing comparison of texts of 13 MB is not printed.
        EXPECT_TRUE(charger(cas[k]).flux == essai::lignesChargees(cas[k])) << "cas " << k;
    }
}

// A gzip file of several members (as parallel compressors write them), or
// followed by bytes that are not gzip, loads as its members' text.
TEST(Chargement, gzipEnPlusieursMembresOuSuiviDAutresOctets) {
    const std::string dossier = essai::repertoireTemporaire();
    std::string premier = "l1\tx\r\n";
    for (int i = 0; i < 20000; ++i) premier += "ligne " + std::to_string(i) + "\r\n";
    const std::string second = "l2\ty\r\nfin\r";
    const std::string membre1 = essai::lireFichier(compresser(dossier + "/1.gz", premier));
    const std::string membre2 = essai::lireFichier(compresser(dossier + "/2.gz", second));
    const std::pair<std::string, std::string> cas[] = {
        {membre1 + membre2, premier + second},
        {membre1 + std::string(16, '\0'), premier},
        {membre1 + "pas du gzip\n", premier},
    };
    for (const auto& [octets, texte] : cas) {
        essai::ecrireFichier(dossier + "/banque.gz", octets);
        for (const std::string type : {"reactions", "inhibitions"}) {
            const Chargement chargement = chargerFichier(dossier + "/banque.gz", type);
            EXPECT_EQ(chargement.flux, essai::lignesChargees(texte)) << type << " " << octets.size();
            EXPECT_EQ(chargement.erreurs, "");
        }
    }
}

TEST(Chargement, fluxLuLigneParLigneEtRembobine) {
    const std::string dossier = essai::repertoireTemporaire();
    essai::ecrireFichier(dossier + "/banque", "a\r\n\nb");
    Requete requete;
    requete.decompression(dossier + "/banque", "inhibitions");
    for (int passe = 0; passe < 2; ++passe) {
        std::vector<std::string> lignes;
        std::string ligne;
        while (requete.fluxInhibitions.getline(ligne)) lignes.push_back(ligne);
        EXPECT_EQ(lignes, (std::vector<std::string>{"a", "", "b"}));
        EXPECT_TRUE(requete.fluxInhibitions.fin());
        EXPECT_FALSE(requete.fluxInhibitions.getline(ligne));
        requete.fluxInhibitions.rembobiner();
    }
}

TEST(ExportBrut, enteteReconnuSeulementEnPremiereLigneDesReactions) {
    const std::string ligne = ligneBrute("E1", "n", "A = B");
    const std::string convertie = "E1\tn\tNA\tA\tB\t?\t?\t?\t?\n";
    struct Cas {
        std::string contenu;
        std::string type;
        std::string flux;
        bool brut;
    };
    const std::vector<Cas> cas = {
        {ENTETE + "\n" + ligne + "\n", "reactions", convertie, true},
        {ENTETE + "\r\n" + ligne + "\r\n", "reactions", convertie, true},
        {ENTETE + "\n" + ligne, "reactions", convertie, true},
        {ENTETE + "\n", "reactions", "", true},
        {ENTETE, "reactions", "", true},
        {ENTETE + "\t\n" + ligne + "\n", "reactions", ENTETE + "\t\n" + ligne + "\n", false},
        {"id" + ENTETE.substr(2) + "\n" + ligne + "\n", "reactions", "id" + ENTETE.substr(2) + "\n" + ligne + "\n", false},
        {ENTETE + "\r\r\n" + ligne + "\n", "reactions", ENTETE + "\r\n" + ligne + "\n", false},
        {"\n" + ENTETE + "\n", "reactions", "\n" + ENTETE + "\n", false},
        {ENTETE + "\n" + ligne + "\n", "inhibitions", ENTETE + "\n" + ligne + "\n", false},
    };
    for (const Cas& c : cas) {
        const Chargement chargement = charger(c.contenu, c.type);
        EXPECT_EQ(chargement.flux, c.flux) << c.contenu;
        EXPECT_EQ(chargement.formatBKMS, c.brut) << c.contenu;
        EXPECT_EQ(chargement.erreurs, "");
    }
}

TEST(ExportBrut, conversionDesLignes) {
    struct Cas {
        std::string ligne;
        std::string convertie;  // empty when nothing is written
        bool erreur;
    };
    const std::vector<Cas> cas = {
        {ligneBrute("E1", "alcohol dehydrogenase", "2 H2O + ATP = ADP + phosphate"),
         "E1\talcohol dehydrogenase\tNA\t2|H2O-+-ATP\tADP-+-phosphate\t?\t?;?\t?;?\t?\n", false},
        // "<=>" keeps the blanks around it in the pieces.
        {ligneBrute("E2", "n", "A + B <=> C"), "E2\tn\tNA\tA-+-B \t C\t?\t?;?\t?;?\t?\n", false},
        {ligneBrute("E3", "", "10  NAD+ + 2H2O + 3 + 2  = x  y"),
         "E3\t\tNA\t10|NAD+-+-2H2O-+-3-+-2|\tx  y\t?\t?;?;?;?\t?;?;?;?\t?\n", false},
        // A side without participants is an empty column.
        {ligneBrute("E4", "n", "A =  = "), "E4\tn\tNA\tA\t\t?\t?\t?\t?\n", false},
        // Four columns are enough; the CR of the line stays out of the names.
        {"1\tE5\tn\tA = B", "E5\tn\tNA\tA\tB\t?\t?\t?\t?\n", false},
        {"1\tE6\tn\tA = B\r", "E6\tn\tNA\tA\tB\t?\t?\t?\t?\n", false},
        // More than two "<=>" pieces: reported, converted from the first two.
        {ligneBrute("E7", "n", "A<=>B<=>C"), "E7\tn\tNA\tA\tB\t?\t?\t?\t?\n", true},
        // Equations that neither cut divides in two: reported, nothing written.
        {ligneBrute("E8", "n", "A + B"), "", true},
        {ligneBrute("E9", "n", "A = B = C"), "", true},
        {ligneBrute("E10", "n", "<=>B"), "", true},
        {ligneBrute("E11", "n", "A<=>"), "", true},
        {ligneBrute("E12", "n", " = B"), "", true},
        {ligneBrute("E13", "n", ""), "", true},
        // Fewer than four columns: reported, nothing written.
        {"", "", true},
        {"1\tE14\tn", "", true},
        {"1\tE15\tn\t", "", true},
    };
    for (const Cas& c : cas) {
        const Chargement chargement = charger(ENTETE + "\n" + c.ligne + "\n");
        EXPECT_EQ(chargement.flux, c.convertie) << c.ligne;
        std::string sansRetour = c.ligne;
        if (!sansRetour.empty() && sansRetour.back() == '\r') sansRetour.pop_back();
        EXPECT_EQ(chargement.erreurs, c.erreur ? messageFormat(sansRetour, 2) : "") << c.ligne;
        EXPECT_TRUE(chargement.formatBKMS);
    }
}

TEST(ExportBrut, numeroDeLigneDansLeMessage) {
    const std::string bonne1 = ligneBrute("E1", "n", "A = B");
    const std::string mauvaise1 = ligneBrute("E2", "n", "A");
    const std::string bonne2 = ligneBrute("E3", "n", "C <=> D");
    const std::string mauvaise2 = "x";
    const Chargement chargement =
        charger(ENTETE + "\r\n" + bonne1 + "\r\n" + mauvaise1 + "\r\n" + bonne2 + "\r\n\r\n" + mauvaise2 + "\r\n");
    EXPECT_EQ(chargement.flux, "E1\tn\tNA\tA\tB\t?\t?\t?\t?\nE3\tn\tNA\tC \t D\t?\t?\t?\t?\n");
    EXPECT_EQ(chargement.erreurs, messageFormat(mauvaise1, 3) + messageFormat("", 5) + messageFormat(mauvaise2, 6));
}

TEST(Chargement, fichierIllisible) {
    const std::string dossier = essai::repertoireTemporaire();

    std::string contenu;
    for (int i = 0; i < 200000; ++i) contenu += "1.1.1." + std::to_string(i) + "\tE\tO\tA\tB\t?\t?\t?\t?\n";
    const std::string gzip = essai::lireFichier(compresser(dossier + "/complet.gz", contenu));
    // Cut in the middle of the data, and right before the 8-byte trailer.
    essai::ecrireFichier(dossier + "/coupe.gz", gzip.substr(0, gzip.size() / 2));
    essai::ecrireFichier(dossier + "/sansFin.gz", gzip.substr(0, gzip.size() - 8));
    // Damaged data, and a wrong checksum in the trailer.
    std::string abime = gzip;
    for (std::size_t i = abime.size() / 2; i < abime.size() / 2 + 64; ++i) abime[i] = static_cast<char>(~abime[i]);
    essai::ecrireFichier(dossier + "/abime.gz", abime);
    std::string somme = gzip;
    somme[somme.size() - 8] = static_cast<char>(~somme[somme.size() - 8]);
    essai::ecrireFichier(dossier + "/somme.gz", somme);

    for (const std::string nom : {"/absent.tsv", "", "/coupe.gz", "/sansFin.gz", "/abime.gz", "/somme.gz"}) {
        const std::string chemin = dossier + nom;
        for (const std::string type : {"reactions", "inhibitions"}) {
            try {
                chargerFichier(chemin, type);
                ADD_FAILURE() << chemin << " was read";
            } catch (const ArretExecution& arret) {
                EXPECT_EQ(arret.statut(), 1);
                EXPECT_EQ(arret.message(), "/!\\ Impossible de lire le fichier " + chemin + "\n");
            }
        }
    }
    // The whole file reads.
    EXPECT_EQ(chargerFichier(dossier + "/complet.gz", "reactions").flux, contenu);
}

}  // namespace
