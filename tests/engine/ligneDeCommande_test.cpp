/*
 * Runs the program end to end through essai::lancer in a temporary working directory and checks
 * its exit status, standard output and standard error exactly. The fixture writes a four-reaction
 * bank with two paths from X to Y and an empty inhibition bank, and requete puts the four
 * mandatory options before a test's own. The expected help text is taken from Requete itself, so
 * the help test follows any change to it. Cases cover help, argument errors, unreadable or
 * truncated banks, full and empty runs, unwritable outputs and the conversion of a raw export.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Requete.h"
#include "support.h"

namespace {

// Every failing or help run prints exactly this line first, and a failing run prints nothing after
// it on standard output.
const std::string DEBUT = "-> Gestion des parametres\n";
// The three step headings that start every run that gets past argument checking.
const std::string ETAPES =
    "-> Gestion des parametres\n-> Recherche des reactions et inhibitions\n-> Traitement des reactions trouvees\n";
// The errors for a line that gives none of the four mandatory options, in the order the program
// prints them.
const std::string MANQUANTES =
    "Les entrees du reseau sont manquantes\nLes sorties du reseau sont manquantes\n"
    "La banque de reactions est manquante\nLa banque d'inhibitions est manquante\n";

// The help text as the query writes it.
std::string aide() {
    Requete requete;
    testing::internal::CaptureStdout();
    // The help call ends by throwing ArretExecution; catching it here lets the capture be closed
    // and the text returned.
    try {
        requete.afficher_aide();
    } catch (const ArretExecution&) {
    }
    return testing::internal::GetCapturedStdout();
}

bool finitPar(const std::string& texte, const std::string& fin) {
    // The size check comes first so that the unsigned subtraction cannot wrap; for "abc" and "bc"
    // the comparison starts at index 1.
    return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

// A reaction line of the bank: one substrate and one product, no constant.
std::string reaction(const std::string& ec, const std::string& substrat, const std::string& produit) {
    // Nine tab-separated fields: EC number, two fixed fields, substrate, product, then four "?"
    // fields.
    return ec + "\tE\tO\t" + substrat + "\t" + produit + "\t?\t?\t?\t?\n";
}

// Two paths from X to Y through the connection metabolites b and A, and a
// working directory for the output files.
class LigneDeCommande : public testing::Test {
protected:
    void SetUp() override {
        dossier_ = essai::repertoireTemporaire();
        reactions_ = dossier_ + "/reactions.tsv";
        inhibitions_ = dossier_ + "/inhibitions.tsv";
        // Paths X to b to Y and X to A to Y, so b and A are the connection metabolites listed in
        // the summary.
        essai::ecrireFichier(reactions_, reaction("1.1.1.1", "X", "b") + reaction("1.1.1.2", "b", "Y") +
                                             reaction("1.1.1.3", "X", "A") + reaction("1.1.1.4", "A", "Y"));
        // An empty but readable inhibition bank.
        essai::ecrireFichier(inhibitions_, "");
    }

    std::vector<std::string> requete(std::vector<std::string> autres) const {
        std::vector<std::string> arguments = {"-in", "X", "-out", "Y", "-br", reactions_, "-bi", inhibitions_};
        // The extra options follow the mandatory ones, so a case gives only its own flags.
        arguments.insert(arguments.end(), autres.begin(), autres.end());
        return arguments;
    }

    std::string dossier_;
    std::string reactions_;
    std::string inhibitions_;
};

TEST_F(LigneDeCommande, aideSurLaSortieStandardEtStatutZero) {
    const std::string texte = aide();
    // Makes sure the captured help is real text before the runs are compared with it.
    ASSERT_NE(texte.find("inf\xC3\xA9rieures"), std::string::npos);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-h"}, std::vector<std::string>{"-p", "x", "-ph", "7", "-h", "-in"}}) {
        const essai::Resultat resultat = essai::lancer(arguments, dossier_);
        EXPECT_EQ(resultat.statut, 0);
        EXPECT_EQ(resultat.sortie, DEBUT + texte);
        EXPECT_EQ(resultat.erreurs, "");
    }
}

TEST_F(LigneDeCommande, ligneFautiveToutesLesErreursPuisStatutUn) {
    const std::string absent = dossier_ + "/absent.tsv";
    // Each pair holds the arguments and the exact standard error expected. Missing or bad values
    // are all reported before the run stops, while a malformed bound or an unreadable file stops
    // it at once.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cas = {
        {{"fichier"}, MANQUANTES},
        {{"-p", "x", "-km"},
         "Les entrees du reseau sont manquantes\nLes sorties du reseau sont manquantes\n"
         "Valeur pour la profondeur non valide !\nLa banque de reactions est manquante\n"
         "La banque d'inhibitions est manquante\nValeur du KM manquante\n"},
        {{"-in", "X", "-out", "Y", "-p", "5", "-br", absent, "-bi", absent, "-ic50"},
         "Valeur pour la profondeur non valide !\nValeur du Ic50 manquante\n"},
        // A malformed bound ends the run at once.
        {{"-ph", "7", "-ic50"}, MANQUANTES + "/!\\ Les valeurs suivantes ne sont pas au bon format: 7\n"},
        {requete({"-kcat", "a:1", "-ki"}), "/!\\ Les valeurs de 1: a:1 ne sont pas valides\n"},
        // An unreadable bank ends the run before the inhibitions and the later options.
        {{"-in", "X", "-out", "Y", "-br", absent, "-bi", inhibitions_, "-km"},
         "/!\\ Impossible de lire le fichier " + absent + "\n"},
        {{"-in", "X", "-out", "Y", "-br", reactions_, "-bi", dossier_, "-km"},
         "/!\\ Impossible de lire le fichier " + dossier_ + "\n"},
        // The value of -br is "-bi", which is also given, with its own value.
        {{"-in", "X", "-out", "Y", "-br", "-bi", inhibitions_}, "/!\\ Impossible de lire le fichier -bi\n"},
    };
    for (const auto& [arguments, erreurs] : cas) {
        const essai::Resultat resultat = essai::lancer(arguments, dossier_);
        // The expected errors are streamed so that a failure shows which case it was.
        EXPECT_EQ(resultat.statut, 1) << erreurs;
        EXPECT_EQ(resultat.sortie, DEBUT) << erreurs;
        EXPECT_EQ(resultat.erreurs, erreurs);
    }
}

TEST_F(LigneDeCommande, banqueGzipTronqueeIlisible) {
    std::string contenu;
    // Fifty thousand lines make a gzip stream large enough that dropping its last 100 bytes cuts
    // both the trailer and compressed data.
    for (int i = 0; i < 50000; ++i) contenu += reaction("1.1.1." + std::to_string(i), "X", "Y");
    const std::string complet = dossier_ + "/complet.gz";
    gzFile fichier = gzopen(complet.c_str(), "wb");
    ASSERT_NE(fichier, nullptr);
    // gzwrite takes an unsigned length and returns the count written as an int, hence both casts.
    ASSERT_EQ(gzwrite(fichier, contenu.data(), static_cast<unsigned>(contenu.size())), static_cast<int>(contenu.size()));
    gzclose(fichier);
    const std::string gzip = essai::lireFichier(complet);
    const std::string coupe = dossier_ + "/coupe.gz";
    // Keeping all but the last 100 bytes must make the bank unreadable rather than give a partial
    // one.
    essai::ecrireFichier(coupe, gzip.substr(0, gzip.size() - 100));

    const essai::Resultat resultat =
        essai::lancer({"-in", "X", "-out", "Y", "-br", coupe, "-bi", inhibitions_}, dossier_);
    EXPECT_EQ(resultat.statut, 1);
    EXPECT_EQ(resultat.sortie, DEBUT);
    EXPECT_EQ(resultat.erreurs, "/!\\ Impossible de lire le fichier " + coupe + "\n");
}

TEST_F(LigneDeCommande, executionCompleteEtResume) {
    // Output names are relative, so the files land in dossier_, the working directory of the run.
    const essai::Resultat resultat = essai::lancer(requete({"-p", "2", "-o", "reseau.xml", "-l", "liste.csv"}), dossier_);
    EXPECT_EQ(resultat.statut, 0);
    EXPECT_EQ(resultat.erreurs, "");
    // Only the start and the end of the output are fixed; A comes before b because byte 65 sorts
    // before byte 98.
    EXPECT_EQ(resultat.sortie.substr(0, ETAPES.size()), ETAPES);
    // Connection metabolites in byte order, each after a tab.
    EXPECT_TRUE(finitPar(resultat.sortie,
                         "Nombre de reactions finales: 4\n\n\nmetabolite de connexions:\n\tA\n\tb\n\nFIN\n"))
        << resultat.sortie;
    // The SBML count depends on the writer, so only its presence is checked.
    EXPECT_NE(resultat.sortie.find("Nombre de reactions ecrites: "), std::string::npos);
    EXPECT_TRUE(essai::existe(dossier_ + "/reseau.xml"));
    EXPECT_TRUE(essai::existe(dossier_ + "/liste.csv"));
}

TEST_F(LigneDeCommande, reseauVideEtValeurQuiEstUneOption) {
    // The inputs are the single name "-out", the outputs "x": nothing links them.
    const essai::Resultat resultat = essai::lancer(
        {"-in", "-out", "x", "-br", reactions_, "-bi", inhibitions_, "-o", "reseau.mto", "-mto"}, dossier_);
    // A network with no reactions is not an error: status 0 and an empty summary.
    EXPECT_EQ(resultat.statut, 0);
    EXPECT_EQ(resultat.erreurs, "");
    EXPECT_EQ(resultat.sortie.substr(0, ETAPES.size()), ETAPES);
    EXPECT_TRUE(finitPar(resultat.sortie, "Nombre de reactions finales: 0\n\n\nmetabolite de connexions:\n\nFIN\n"))
        << resultat.sortie;
    // Metatool and no list: no SBML count is printed.
    EXPECT_EQ(resultat.sortie.find("Nombre de reactions ecrites: "), std::string::npos);
    EXPECT_TRUE(essai::existe(dossier_ + "/reseau.mto"));
}

TEST_F(LigneDeCommande, fichierDeSortieNonEcritStatutUn) {
    // None of these parent directories exist, so the output file cannot be opened.
    const std::string introuvable = dossier_ + "/pas/de/dossier/reseau";
    // SBML: the run goes on to its summary, but ends with status 1.
    const essai::Resultat sbml = essai::lancer(requete({"-p", "2", "-o", introuvable + ".xml"}), dossier_);
    EXPECT_EQ(sbml.statut, 1);
    EXPECT_TRUE(finitPar(sbml.sortie, "\nFIN\n"));
    EXPECT_NE(sbml.erreurs, "");
    // Metatool: the run ends when the file cannot be opened.
    const essai::Resultat mto = essai::lancer(requete({"-p", "2", "-o", introuvable + ".mto", "-mto"}), dossier_);
    EXPECT_EQ(mto.statut, 1);
    EXPECT_EQ(mto.sortie.find("FIN"), std::string::npos);
    EXPECT_NE(mto.erreurs, "");
}

TEST_F(LigneDeCommande, exportBrutConvertiAvecSesErreursDeFormat) {
    std::string brut =
        "ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
        "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
        "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
        "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark\r\n";
    // The coefficient 2 is dropped in the output and "=" becomes "=>".
    brut += "1\t2.2.2.2\tkinase\tATP + 2 X = Y + ADP\r\n";
    // This line has no "=", so it is reported on standard error with its line number, 3 counting
    // the header, and skipped without failing the run.
    brut += "2\t3.3.3.3\tbroken\tX Y\r\n";
    essai::ecrireFichier(dossier_ + "/brut.tsv", brut);
    const essai::Resultat resultat = essai::lancer(
        {"-in", "ATP", "-out", "Y", "-br", dossier_ + "/brut.tsv", "-bi", inhibitions_, "-o", "r.mto", "-mto"},
        dossier_);
    EXPECT_EQ(resultat.statut, 0);
    // The echoed line has lost its carriage return.
    EXPECT_EQ(resultat.erreurs, "2\t3.3.3.3\tbroken\tX Y\n Erreur de format pour la reaction a ligne 3\n");
    EXPECT_TRUE(finitPar(resultat.sortie, "Nombre de reactions finales: 1\n\n\nmetabolite de connexions:\n\nFIN\n"))
        << resultat.sortie;
    EXPECT_EQ(essai::lireFichier(dossier_ + "/r.mto"), "2.2.2.2 : ATP + X => Y + ADP\n");
}

}  // namespace
