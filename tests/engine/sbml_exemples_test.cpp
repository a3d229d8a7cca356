// Whole command-line runs on the example banks of examples/: the console
// output, the exit status and every file written, against the golden files of
// tests/data/golden/. Each run takes place in a directory of its own with
// relative output names; the SBML model id, the only text that holds that
// directory, is written @REPERTOIRE@ in the golden files.
//
// Every SBML document is also read back with libSBML (program lecteur_sbml)
// and compared with the reaction list of the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sbml_lu.h"
#include "support.h"

namespace {

const std::string MARQUE = "@REPERTOIRE@";

const std::string GAP = "D-glyceraldehyde 3-phosphate";
const std::string PEP = "phosphoenolpyruvate";

std::string exemple(const std::string& nom) { return essai::source("examples/" + nom); }

std::vector<std::string> couper(const std::string& texte, const std::string& separateur) {
    std::vector<std::string> morceaux;
    if (texte.empty()) return morceaux;
    std::size_t debut = 0;
    for (std::size_t fin; (fin = texte.find(separateur, debut)) != std::string::npos;
         debut = fin + separateur.size()) {
        morceaux.push_back(texte.substr(debut, fin - debut));
    }
    morceaux.push_back(texte.substr(debut));
    return morceaux;
}

std::vector<std::string> lignes(const std::string& texte) {
    std::vector<std::string> resultat;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) resultat.push_back(ligne);
    return resultat;
}

std::string remplacer(std::string texte, const std::string& ancien, const std::string& nouveau) {
    for (std::size_t p = 0; (p = texte.find(ancien, p)) != std::string::npos; p += nouveau.size()) {
        texte.replace(p, ancien.size(), nouveau);
    }
    return texte;
}

// The golden file, with the run's directory in place of the marker.
// RENACLE_MAJ_GOLDEN=1 stores the produced text with the marker instead.
std::string attendu(const std::string& nom, const std::string& produit, const std::string& repertoire) {
    return remplacer(essai::golden(nom, remplacer(produit, repertoire, MARQUE)), MARQUE, repertoire);
}

// ---------------------------------------------------------------------------
// The SBML document as libSBML reads it.

using essai::DocumentLu;
using essai::lireSbml;
using essai::ReactionLue;

// One line of the reaction list file.
struct LigneListe {
    std::string ec, enzyme;
    std::vector<std::string> substrats, produits;
    bool reversible = false;
};

std::vector<LigneListe> lireListe(const std::string& texte) {
    std::vector<LigneListe> liste;
    for (const std::string& ligne : lignes(texte)) {
        const std::vector<std::string> colonnes = couper(ligne, "\t");
        if (colonnes.size() != 9) {
            ADD_FAILURE() << "list line without nine columns: " << ligne;
            continue;
        }
        liste.push_back({colonnes[0], colonnes[1], couper(colonnes[3], "-+-"),
                         couper(colonnes[4], "-+-"), colonnes[5] == "r"});
    }
    return liste;
}

std::vector<std::string> trie(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

bool memesMetabolites(const LigneListe& a, const LigneListe& b) {
    return trie(a.substrats) == trie(b.substrats) && trie(a.produits) == trie(b.produits);
}

// The number printed after a label on a line of its own, -1 when absent.
long nombreApres(const std::string& sortie, const std::string& etiquette) {
    for (const std::string& ligne : lignes(sortie)) {
        if (ligne.rfind(etiquette, 0) == 0) return std::stol(ligne.substr(etiquette.size()));
    }
    return -1;
}

// The SBML document against the reaction list of the same run: each reaction
// element is the list line of the reaction that it stands for, in list order;
// the lines in between are reactions merged into an earlier element with the
// same metabolites, whose enzyme that element lists as a catalyst. The
// inhibitors of an element are the inhibition bank's inhibitors of its EC
// number that are metabolites of the network.
void verifierSbml(const DocumentLu& document, const std::string& fichier, const std::string& liste,
                  const std::string& sortie) {
    EXPECT_EQ(document.erreurs, std::vector<std::string>{});
    EXPECT_EQ(document.modele, fichier);

    const std::vector<LigneListe> reactions = lireListe(liste);
    EXPECT_EQ(static_cast<long>(reactions.size()), nombreApres(sortie, "Nombre de reactions finales: "));
    EXPECT_EQ(static_cast<long>(document.reactions.size()),
              nombreApres(sortie, "Nombre de reactions ecrites: "));

    // Species: every enzyme and metabolite of the list, each once, in byte
    // order of the names, numbered s1 to sN; the reactions follow from N+1.
    std::set<std::string> metabolites, noms;
    for (const LigneListe& r : reactions) {
        metabolites.insert(r.substrats.begin(), r.substrats.end());
        metabolites.insert(r.produits.begin(), r.produits.end());
        noms.insert(r.enzyme);
    }
    noms.insert(metabolites.begin(), metabolites.end());
    std::vector<std::string> nomsLus, idsLus, idsAttendus;
    for (const auto& espece : document.especes) {
        idsLus.push_back(espece.first);
        nomsLus.push_back(espece.second);
    }
    EXPECT_EQ(nomsLus, std::vector<std::string>(noms.begin(), noms.end()));
    for (std::size_t k = 1; k <= noms.size(); ++k) idsAttendus.push_back("s" + std::to_string(k));
    EXPECT_EQ(trie(idsLus), trie(idsAttendus));
    for (std::size_t k = 0; k < document.reactions.size(); ++k) {
        EXPECT_EQ(document.reactions[k].id, "re" + std::to_string(noms.size() + 1 + k));
    }

    std::map<std::string, std::set<std::string>> inhibiteursBanque;  // EC -> names
    for (const std::string& ligne : lignes(essai::lireFichier(exemple("inhibitions.tsv")))) {
        const std::vector<std::string> colonnes = couper(ligne, "\t");
        if (metabolites.count(colonnes.at(2)) != 0) inhibiteursBanque[colonnes[0]].insert(colonnes[2]);
    }

    std::vector<std::size_t> representees;  // list line of each element read so far
    std::size_t element = 0;
    for (std::size_t k = 0; k < reactions.size(); ++k) {
        const LigneListe& r = reactions[k];
        SCOPED_TRACE("list line " + std::to_string(k + 1) + ": " + r.ec + " " + r.enzyme);
        if (element < document.reactions.size()) {
            const ReactionLue& lue = document.reactions[element];
            if (lue.reactifs == r.substrats && lue.produits == r.produits &&
                lue.reversible == r.reversible && !lue.catalyseurs.empty() &&
                lue.catalyseurs[0] == r.enzyme) {
                const std::set<std::string> inhibiteurs(lue.inhibiteurs.begin(), lue.inhibiteurs.end());
                EXPECT_EQ(inhibiteurs.size(), lue.inhibiteurs.size()) << "an inhibitor written twice";
                EXPECT_EQ(inhibiteurs, inhibiteursBanque[r.ec]);
                representees.push_back(k);
                ++element;
                continue;
            }
        }
        bool fusionnee = false;
        for (std::size_t e = 0; e < representees.size(); ++e) {
            const std::vector<std::string>& catalyseurs = document.reactions[e].catalyseurs;
            fusionnee = fusionnee || (memesMetabolites(reactions[representees[e]], r) &&
                                      std::find(catalyseurs.begin(), catalyseurs.end(), r.enzyme) !=
                                          catalyseurs.end());
        }
        EXPECT_TRUE(fusionnee) << "neither a reaction element nor merged into one";
    }
    EXPECT_EQ(element, document.reactions.size()) << "reaction elements without a list line";

    // Every catalyst is the enzyme of a reaction with the element's metabolites.
    for (std::size_t e = 0; e < representees.size(); ++e) {
        for (const std::string& catalyseur : document.reactions[e].catalyseurs) {
            EXPECT_TRUE(std::any_of(reactions.begin(), reactions.end(), [&](const LigneListe& r) {
                return r.enzyme == catalyseur && memesMetabolites(r, reactions[representees[e]]);
            })) << document.reactions[e].id << ": catalyst " << catalyseur;
        }
    }
}

// ---------------------------------------------------------------------------
// The runs.

struct Execution {
    std::string golden;       // <golden>.stdout and <golden>.xml or .mto
    std::vector<std::string> requete;
    std::string reseau;       // the network file, relative to the run's directory
    bool mto = false;
    std::string liste;        // the list file ("" for none)
    std::string goldenListe;  // <goldenListe>.liste.tsv
};

std::vector<std::string> avec(std::vector<std::string> requete, const std::vector<std::string>& banques) {
    requete.insert(requete.end(), banques.begin(), banques.end());
    return requete;
}

const std::vector<std::string> GZ = {"-br", exemple("reactions.tsv.gz"), "-bi", exemple("inhibitions.tsv.gz")};
const std::vector<std::string> PLAT = {"-br", exemple("reactions.tsv"), "-bi", exemple("inhibitions.tsv")};

std::vector<std::string> brut(const std::string& banque) {
    return {"-in", GAP, "-out", PEP, "-p", "4", "-pi", "-i", "-br", banque, "-bi", exemple("inhibitions.tsv")};
}

const std::vector<Execution> EXECUTIONS = {
    // The query of scripts/run-example.sh.
    {"glycolyse_p4", avec({"-in", GAP, "-out", PEP, "-p", "4"}, GZ), "reseau.xml", false, "reactions.tsv",
     "glycolyse_p4"},
    // All smaller depths and the inhibited reactions: phosphofructokinase,
    // inhibited by phosphoenolpyruvate, joins through ATP.
    {"glycolyse_p4_pi_i", avec({"-in", GAP, "-out", PEP, "-p", "4", "-pi", "-i"}, GZ), "reseau.xml", false,
     "reactions.tsv", "glycolyse_p4_pi_i"},
    // The same in the Metatool notation: the same list.
    {"glycolyse_p4_pi_i_mto", avec({"-in", GAP, "-out", PEP, "-p", "4", "-pi", "-i"}, GZ), "reseau.mto", true,
     "reactions.tsv", "glycolyse_p4_pi_i"},
    {"tca_p3", avec({"-in", "acetyl-CoA", "-out", "2-oxoglutarate", "-p", "3"}, PLAT), "tca.xml", false,
     "tca.tsv", "tca_p3"},
    // Km from 0.004 drops the rat citrate synthase (0.002); pH from 7.45 to 8
    // drops the yeast isocitrate dehydrogenase (7.4), the human aconitase
    // (7.4) and every reaction whose pH is unknown. Ki and IC50 filter nothing.
    {"tca_p3_limites",
     {"-in", "acetyl-CoA", "-out", "2-oxoglutarate", "-p", "3", "-km", "0.004:100000", "-ph", "7.45:8", "-ki",
      "0:0.001", "-ic50", "0:0.001", "-br", exemple("reactions.tsv"), "-bi", exemple("inhibitions.tsv.gz")},
     "tca.xml", false, "tca.tsv", "tca_p3_limites"},
    // The raw export, plain and compressed, gives what its conversion gives:
    // reactions_bkms.converti.tsv holds the reaction lines written by hand
    // from examples/reactions_bkms.tsv (no run rewrites it).
    {"bkms_p4_pi_i", brut(exemple("reactions_bkms.tsv")), "bkms.xml", false, "bkms.tsv", "bkms_p4_pi_i"},
    {"bkms_p4_pi_i", brut(exemple("reactions_bkms.tsv.gz")), "bkms.xml", false, "bkms.tsv", "bkms_p4_pi_i"},
    {"bkms_p4_pi_i", brut(essai::source("tests/data/golden/reactions_bkms.converti.tsv")), "bkms.xml", false,
     "bkms.tsv", "bkms_p4_pi_i"},
    // Empty networks: the path needs four reactions; no reaction consumes
    // glycerol.
    {"glycolyse_p3_pi_vide", avec({"-in", GAP, "-out", PEP, "-p", "3", "-pi"}, PLAT), "vide.xml", false,
     "vide.tsv", "vide"},
    {"glycerol_p2_pi_vide_mto", avec({"-in", "glycerol", "-out", "pyruvate", "-p", "2", "-pi"}, GZ), "vide.mto",
     true, "vide.tsv", "vide"},
    // Without a list file, from the compressed banks: the same console and
    // network as above.
    {"tca_p3", avec({"-in", "acetyl-CoA", "-out", "2-oxoglutarate", "-p", "3"}, GZ), "tca.xml", false, "", ""},
};

void PrintTo(const Execution& x, std::ostream* flux) { *flux << x.golden; }

class Exemples : public testing::TestWithParam<Execution> {};

TEST_P(Exemples, SortiesEtFichiers) {
    const Execution& x = GetParam();
    const std::string repertoire = std::filesystem::canonical(essai::repertoireTemporaire()).string();
    std::vector<std::string> arguments = x.requete;
    arguments.insert(arguments.end(), {"-o", x.reseau});
    if (x.mto) arguments.push_back("-mto");
    if (!x.liste.empty()) arguments.insert(arguments.end(), {"-l", x.liste});

    const essai::Resultat r = essai::lancer(arguments, repertoire);
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(r.sortie, attendu(x.golden + ".stdout", r.sortie, repertoire));

    std::set<std::string> ecrits, attendus = {x.reseau};
    if (!x.liste.empty()) attendus.insert(x.liste);
    for (const auto& entree : std::filesystem::directory_iterator(repertoire)) {
        ecrits.insert(entree.path().filename().string());
    }
    ASSERT_EQ(ecrits, attendus);

    const std::string fichier = repertoire + "/" + x.reseau;
    const std::string reseau = essai::lireFichier(fichier);
    EXPECT_EQ(reseau, attendu(x.golden + (x.mto ? ".mto" : ".xml"), reseau, repertoire));
    if (x.liste.empty()) return;
    const std::string liste = essai::lireFichier(repertoire + "/" + x.liste);
    EXPECT_EQ(liste, attendu(x.goldenListe + ".liste.tsv", liste, repertoire));

    if (!x.mto) verifierSbml(lireSbml(fichier), fichier, liste, r.sortie);
}

INSTANTIATE_TEST_SUITE_P(Banques, Exemples, testing::ValuesIn(EXECUTIONS),
                         [](const testing::TestParamInfo<Execution>& info) {
                             return info.param.golden + "_" + std::to_string(info.index);
                         });

}  // namespace
