#include "Traitement.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Recherche.h"
#include "Requete.h"
#include "support.h"

namespace {

// A reaction line: EC number, enzyme, origine, substrates, products,
// irreversible, no Km or Kcat, pH 7.
std::string reaction(const std::string& ec, const std::string& origine, const std::string& substrats,
                     const std::string& produits) {
    return ec + "\tenz" + ec + "\t" + origine + "\t" + substrats + "\t" + produits + "\t?\t\t\t7\n";
}

// A query, its search and its assembly, with what the assembly printed.
struct Assemblage {
    Requete requete;
    std::unique_ptr<Recherche> recherche;
    std::unique_ptr<Traitement> traitement;
    std::string sortie;
    std::string erreurs;
    std::string erreursRecherche;

    Assemblage(const std::vector<std::string>& reactions, std::vector<std::string> entrees,
               std::vector<std::string> sorties, int profondeur, bool inferieures = false) {
        for (const std::string& ligne : reactions) requete.fluxReactions.ecrire(ligne);
        requete.entrees = std::move(entrees);
        requete.sorties = std::move(sorties);
        requete.profondeur = profondeur;
        requete.rechercheProfondeursInferieures = inferieures;
    }

    void inhibitions(const std::string& banque) { requete.fluxInhibitions.ecrire(banque); }

    Traitement& lancer() {
        testing::internal::CaptureStderr();
        recherche = std::make_unique<Recherche>(requete);
        erreursRecherche = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        traitement = std::make_unique<Traitement>(*recherche);
        erreurs = testing::internal::GetCapturedStderr();
        sortie = testing::internal::GetCapturedStdout();
        return *traitement;
    }

    // The network as "EC/origine" per reaction, in network order.
    std::vector<std::string> reseau() const {
        std::vector<std::string> noms;
        for (const Reaction* r : traitement->reseau) noms.push_back(r->numeroEC + "/" + r->origine);
        return noms;
    }

    const Reaction& reactionEC(const std::string& ec, const std::string& origine) const {
        for (const Reaction* r : traitement->reseau) {
            if (r->numeroEC == ec && r->origine == origine) return *r;
        }
        throw std::runtime_error("no reaction " + ec + "/" + origine + " in the network");
    }
};

// A chain from A to Z through B, C and D, with a shortcut A -> Z (depth 1) and
// a reaction B -> D that stands on input level 1 and on output level 1.
//   input  level 0: E1 (A->B), E5 (A->Z)    output level 0: E4 (D->Z), E5
//   input  level 1: E2 (B->C), E6 (B->D)    output level 1: E3 (C->D), E6
// Depth 4 joins the level-1 reactions through C and brings E1 and E4 with them
// through their amont lists. Depth 3 joins E6 through B: E6 counts 1, E4 comes
// again through E6's amont list and counts 0, E1 joins on its own and counts 1
// again although it is already in the network. Depth 2 joins nothing, depth 1
// the shortcut.
const std::vector<std::string> CHAINE = {
    reaction("E1", "o", "A", "B"), reaction("E2", "o", "B", "C"), reaction("E3", "o", "C", "D"),
    reaction("E4", "o", "D", "Z"), reaction("E5", "o", "A", "Z"), reaction("E6", "o", "B", "D"),
};

TEST(Traitement, EtapesDeProfondeurComptesEtReseau) {
    struct Cas {
        int profondeur;
        bool inferieures;
        std::string comptes;  // the "Profondeur" lines
        std::vector<std::string> reseau;
        std::vector<std::string> connexions;
    };
    const std::vector<Cas> cas = {
        {4, false, "Profondeur 4: 4\n", {"E1/o", "E2/o", "E3/o", "E4/o"}, {"C"}},
        {4, true, "Profondeur 4: 4\nProfondeur 3: 2\nProfondeur 2: 0\nProfondeur 1: 1\n",
         {"E1/o", "E2/o", "E3/o", "E4/o", "E5/o", "E6/o"}, {"B", "C"}},
        {3, false, "Profondeur 3: 3\n", {"E1/o", "E4/o", "E6/o"}, {"B"}},
        {3, true, "Profondeur 3: 3\nProfondeur 2: 0\nProfondeur 1: 1\n",
         {"E1/o", "E4/o", "E5/o", "E6/o"}, {"B"}},
        {2, false, "Profondeur 2: 0\n", {}, {}},
        {2, true, "Profondeur 2: 0\nProfondeur 1: 1\n", {"E5/o"}, {}},
        {1, false, "Profondeur 1: 1\n", {"E5/o"}, {}},
        {1, true, "Profondeur 1: 1\n", {"E5/o"}, {}},
        {0, true, "", {}, {}},
        {5, true, "", {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE("profondeur " + std::to_string(c.profondeur) +
                     (c.inferieures ? " avec -pi" : " sans -pi"));
        Assemblage a(CHAINE, {"A"}, {"Z"}, c.profondeur, c.inferieures);
        Traitement& t = a.lancer();

        // After the counts, the network's EC numbers, one per line.
        std::string attendu = c.comptes;
        for (const std::string& r : c.reseau) attendu += r.substr(0, r.find('/')) + "\n";
        EXPECT_EQ(a.sortie, attendu);
        EXPECT_EQ(a.reseau(), c.reseau);
        EXPECT_EQ(std::vector<std::string>(t.metabolitesConnexion.begin(), t.metabolitesConnexion.end()),
                  c.connexions);
    }
}

TEST(Traitement, EauNeRelieRienSaufCommeSortieDemandee) {
    const std::vector<std::string> banque = {
        reaction("E1", "o", "A", "H2O"),
        reaction("E2", "o", "H2O", "Z"),
    };
    {
        // The levels meet only through water.
        Assemblage a(banque, {"A"}, {"Z"}, 2);
        Traitement& t = a.lancer();
        EXPECT_EQ(a.sortie, "Profondeur 2: 0\n");
        EXPECT_TRUE(t.reseau.empty());
        EXPECT_TRUE(t.metabolitesConnexion.empty());
    }
    {
        // Water asked for as an output is an output like any other at depth 1.
        Assemblage a(banque, {"A"}, {"H2O"}, 1);
        a.lancer();
        EXPECT_EQ(a.sortie, "Profondeur 1: 1\nE1\n");
        EXPECT_EQ(a.reseau(), std::vector<std::string>{"E1/o"});
    }
}

TEST(Traitement, ReactionDeSortieADeuxSubstratsReliesJointeUneFois) {
    // E2 consumes B and C, both produced by E1: two connection metabolites,
    // one insertion of E2 (a second one would count 1 again).
    Assemblage a({reaction("E1", "o", "A", "B-+-C"), reaction("E2", "o", "B-+-C", "Z")}, {"A"},
                 {"Z"}, 2);
    Traitement& t = a.lancer();
    EXPECT_EQ(a.sortie, "Profondeur 2: 2\nE1\nE2\n");
    EXPECT_EQ(a.reseau(), (std::vector<std::string>{"E1/o", "E2/o"}));
    EXPECT_EQ(t.metabolitesConnexion, (std::set<std::string>{"B", "C"}));
}

// Network (depth 1, every reaction consumes A and produces Z):
//   E1/o1 (A -> Z), E10/o1 (A -> Z), E2/o1 (A -> Z), E2/o2 (A + M -> Z)
// The bank is in no particular order, starts with a heading line, holds EC
// numbers foreign to the network and malformed lines.
TEST(Traitement, InhibiteursAttachesDepuisUneBanqueNonOrdonnee) {
    Assemblage a({reaction("E2", "o1", "A", "Z"), reaction("E1", "o1", "A", "Z"),
                  reaction("E2", "o2", "A-+-M", "Z"), reaction("E10", "o1", "A", "Z")},
                 {"A"}, {"Z"}, 1);
    a.inhibitions(
        "EC\torigine\tinhibiteur\tKi\tIC50\n"
        "E9\to1\tA\t?\t?\n"
        "E2\to1\tM\t1.5\t?\n"    // E2/o1: second list; E2/o2: first list
        "E1\to1\tA\t?\t2\n"      // E1/o1: second list
        "E2\to2\tX\t?\t?\n"      // X is no metabolite of the network
        "E8\to1\tZ\t?\t?\n"
        "E1\tox\tZ\t?\t?\n"      // E1/o1: first list
        "E2\to2\tZ\t?\t?\n"      // E2/o1: first list; E2/o2: second list
        "E2\to1\tM\t1.5\t?\n"    // the same line again is attached again
        "\n"
        "E1\to1\n"
        "E1\to1\t\n"             // a final tab adds no field
        "E1\to1\tZ\tabc\t?\n"    // Ki neither "?" nor a number
        "E10\to1\tM\t?\t?");     // last line without an end of line
    a.lancer();

    // The EC numbers in byte order, after the count.
    EXPECT_EQ(a.sortie, "Profondeur 1: 4\nE1\nE10\nE2\n");
    EXPECT_EQ(a.erreurs, "Ligne ignoree dans la banque d'inhibitions: E1\to1\tZ\tabc\t?\n");

    auto noms = [](const ListeInhibiteurs& liste) {
        std::vector<std::string> v;
        for (const Inhibiteur& i : liste) v.push_back(i.numeroEC + "/" + i.origine + "/" + i.nom);
        return v;
    };
    using V = std::vector<std::string>;
    const Reaction& e1 = a.reactionEC("E1", "o1");
    EXPECT_EQ(noms(e1.inhibiteursA), V{"E1/ox/Z"});
    EXPECT_EQ(noms(e1.inhibiteursB), V{"E1/o1/A"});
    const Reaction& e2o1 = a.reactionEC("E2", "o1");
    EXPECT_EQ(noms(e2o1.inhibiteursA), V{"E2/o2/Z"});
    EXPECT_EQ(noms(e2o1.inhibiteursB), (V{"E2/o1/M", "E2/o1/M"}));
    const Reaction& e2o2 = a.reactionEC("E2", "o2");
    EXPECT_EQ(noms(e2o2.inhibiteursA), (V{"E2/o1/M", "E2/o1/M"}));
    EXPECT_EQ(noms(e2o2.inhibiteursB), V{"E2/o2/Z"});
    const Reaction& e10 = a.reactionEC("E10", "o1");
    EXPECT_TRUE(e10.inhibiteursA.empty());
    EXPECT_EQ(noms(e10.inhibiteursB), V{"E10/o1/M"});

    // The inhibitor is read from its whole line.
    ASSERT_EQ(e2o1.inhibiteursB.size(), 2u);
    EXPECT_DOUBLE_EQ(e2o1.inhibiteursB[0].ki, 1.5);
    EXPECT_DOUBLE_EQ(e2o1.inhibiteursB[0].ic50, 100000.0);
    EXPECT_DOUBLE_EQ(e1.inhibiteursB[0].ic50, 2.0);
}

// A malformed inhibition line that both the search (its inhibitor is an input)
// and the assembly read is reported once in the run.
TEST(Traitement, LigneInvalideSignaleeUneSeuleFoisParExecution) {
    Assemblage a({reaction("E1", "o1", "A", "Z")}, {"A"}, {"Z"}, 1);
    a.inhibitions("E1\to1\tA\tabc\t?\n");
    a.lancer();
    EXPECT_EQ(a.erreursRecherche + a.erreurs,
              "Ligne ignoree dans la banque d'inhibitions: E1\to1\tA\tabc\t?\n");
}

TEST(Traitement, InhibiteursDejaPortesRestentDevant) {
    // With the inhibited-reaction option the search builds E1 with the bank's
    // inhibitor A of its own origine in its first list; the assembly appends
    // the same line to the second list, after whatever the reaction held.
    Assemblage a({reaction("E1", "o", "A", "Z")}, {"A"}, {"Z"}, 1);
    a.requete.rechercheToutesInhibitions = true;
    a.inhibitions("E1\to\tA\t?\t?\nE1\tp\tA\t?\t?\n");
    a.lancer();
    const Reaction& e1 = a.reactionEC("E1", "o");
    ASSERT_EQ(e1.inhibiteursA.size(), 2u);
    EXPECT_EQ(e1.inhibiteursA[0].origine, "o");  // from the search
    EXPECT_EQ(e1.inhibiteursA[1].origine, "p");  // appended: another origine
    ASSERT_EQ(e1.inhibiteursB.size(), 2u);
    EXPECT_EQ(e1.inhibiteursB[0].origine, "p");  // from the search
    EXPECT_EQ(e1.inhibiteursB[1].origine, "o");  // appended: the same origine
}

// A network of many reactions over a few EC numbers and a long bank: both are
// read in many blocks, by several threads. Every reaction still gets the
// inhibitors of its EC number in bank order, and every malformed line that
// names the network is reported once, in bank order.
TEST(Traitement, GrandeBanqueLueParBlocsDansLOrdre) {
    const int nombreReactions = 240;
    std::vector<std::string> reactions;
    for (int k = 0; k < nombreReactions; ++k) {
        reactions.push_back(reaction("E" + std::to_string(k % 4), "o" + std::to_string(k % 6),
                                     "A-+-S" + std::to_string(k), "Z"));
    }
    Assemblage a(reactions, {"A"}, {"Z"}, 1);

    // EC numbers E0 to E4 (E4 is foreign), origines o0 to o6, inhibitors Z,
    // S0 to S299 (S240 and beyond are foreign), X (foreign) and A. Some lines
    // have a Ki that is no number; none names A, which the search reads too.
    struct Ligne {
        std::string ec, origine, nom, texte;
        bool invalide;
    };
    std::vector<Ligne> lignes;
    std::string banque;
    for (int j = 0; j < 3000; ++j) {
        const std::string noms[] = {"Z", "S" + std::to_string(j % 300), "X", "A"};
        Ligne l{"E" + std::to_string(j % 5), "o" + std::to_string(j % 7), noms[j % 4], "",
                j % 13 == 0 && j % 4 != 3};
        l.texte = l.ec + "\t" + l.origine + "\t" + l.nom + "\t" + (l.invalide ? "abc" : "?") + "\t?";
        banque += l.texte + "\n";
        lignes.push_back(l);
    }
    a.inhibitions(banque);
    a.lancer();

    std::set<std::string> metabolites = {"A", "Z"};
    for (int k = 0; k < nombreReactions; ++k) metabolites.insert("S" + std::to_string(k));
    const auto retenue = [&](const Ligne& l) { return l.ec != "E4" && metabolites.count(l.nom) != 0; };
    std::string erreurs;
    for (const Ligne& l : lignes) {
        if (l.invalide && retenue(l)) erreurs += "Ligne ignoree dans la banque d'inhibitions: " + l.texte + "\n";
    }
    EXPECT_EQ(a.erreursRecherche, "");
    EXPECT_EQ(a.erreurs, erreurs);
    EXPECT_EQ(a.sortie, "Profondeur 1: 240\nE0\nE1\nE2\nE3\n");

    ASSERT_EQ(a.traitement->reseau.size(), static_cast<std::size_t>(nombreReactions));
    for (const Reaction* r : a.traitement->reseau) {
        std::vector<std::string> autre;
        std::vector<std::string> meme;
        for (const Ligne& l : lignes) {
            if (l.invalide || l.ec != r->numeroEC || !retenue(l)) continue;
            (l.origine == r->origine ? meme : autre).push_back(l.origine + "/" + l.nom);
        }
        std::vector<std::string> a1;
        std::vector<std::string> b1;
        for (const Inhibiteur& i : r->inhibiteursA) a1.push_back(i.origine + "/" + i.nom);
        for (const Inhibiteur& i : r->inhibiteursB) b1.push_back(i.origine + "/" + i.nom);
        EXPECT_EQ(a1, autre) << r->numeroEC << "/" << r->origine;
        EXPECT_EQ(b1, meme) << r->numeroEC << "/" << r->origine;
    }
}

TEST(Traitement, ReseauVideNAttacheRien) {
    Assemblage a({reaction("E1", "o", "A", "B")}, {"A"}, {"Z"}, 1);
    a.inhibitions("E1\to\tA\t?\t?\n");
    Traitement& t = a.lancer();
    EXPECT_EQ(a.sortie, "Profondeur 1: 0\n");
    EXPECT_TRUE(t.reseau.empty());
    EXPECT_TRUE(a.recherche->reactionsEntrees.at(0).at(0).inhibiteursB.empty());
}

}  // namespace
