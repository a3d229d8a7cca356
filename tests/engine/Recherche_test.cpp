// The level-by-level search: passes, frontier matching, validity, links to
// earlier levels, inhibitor levels, inhibited reactions, bank streams.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Reaction.h"
#include "Recherche.h"
#include "Requete.h"
#include "support.h"

namespace {

// A reaction line; the enzyme name column serves as the reaction's label.
std::string ligne(const std::string& label, const std::string& ec, const std::string& substrats,
                  const std::string& produits, const std::string& origine = "NA",
                  const std::string& km = "", const std::string& ph = "7") {
    return ec + "\t" + label + "\t" + origine + "\t" + substrats + "\t" + produits + "\tr\t" + km +
           "\t\t" + ph + "\n";
}

std::string inhibition(const std::string& ec, const std::string& origine, const std::string& nom) {
    return ec + "\t" + origine + "\t" + nom + "\t?\t?\n";
}

std::vector<std::string> labels(const std::vector<Reaction>& niveau) {
    std::vector<std::string> resultat;
    for (const Reaction& r : niveau) resultat.push_back(r.nomEnzyme);
    return resultat;
}

std::vector<std::string> labels(const ListeAmont& amont) {
    std::vector<std::string> resultat;
    for (const Reaction* r : amont) resultat.push_back(r->nomEnzyme);
    return resultat;
}

template <class Inhibiteurs>
std::vector<std::string> noms(const Inhibiteurs& liste) {
    std::vector<std::string> resultat;
    for (const Inhibiteur& i : liste) resultat.push_back(i.nom + "@" + i.origine);
    return resultat;
}

const Reaction* trouver(const std::vector<Reaction>& niveau, const std::string& label) {
    for (const Reaction& r : niveau) {
        if (r.nomEnzyme == label) return &r;
    }
    return nullptr;
}

// Reads the next line of a bank stream.
std::string premiereLigne(FluxTexte& flux) {
    std::string texte;
    EXPECT_TRUE(flux.getline(texte));
    return texte;
}

}  // namespace

TEST(RecherchePasses, OnePassPerTwoLevelsOfDepth) {
    struct Cas {
        int profondeur;
        std::size_t passes;
    };
    for (const Cas& cas : {Cas{0, 0}, Cas{-1, 0}, Cas{1, 1}, Cas{2, 1}, Cas{3, 2}, Cas{4, 2},
                           Cas{5, 3}}) {
        Requete q;
        q.profondeur = cas.profondeur;
        q.entrees = {"A"};
        q.sorties = {"Z"};
        q.fluxReactions.ecrire(ligne("r1", "1.1", "A", "B"));
        q.fluxInhibitions.ecrire(inhibition("1.1", "NA", "A"));
        Recherche r(q);
        SCOPED_TRACE(cas.profondeur);
        EXPECT_EQ(r.requete, &q);
        EXPECT_EQ(r.reactionsEntrees.size(), cas.passes);
        EXPECT_EQ(r.reactionsSorties.size(), cas.passes);
        EXPECT_EQ(r.inhibiteursEntrees.size(), cas.passes);
        EXPECT_EQ(r.inhibiteursSorties.size(), cas.passes);
        if (cas.passes == 0) {
            EXPECT_TRUE(r.metabolitesEntrees.empty());
            EXPECT_TRUE(r.metabolitesSorties.empty());
        }
    }
}

TEST(RecherchePasses, EmptyBanksGiveEmptyLevels) {
    Requete q;
    q.profondeur = 4;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    Recherche r(q);
    ASSERT_EQ(r.reactionsEntrees.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(r.reactionsEntrees[i].empty());
        EXPECT_TRUE(r.reactionsSorties[i].empty());
        EXPECT_TRUE(r.inhibiteursEntrees[i].empty());
        EXPECT_TRUE(r.inhibiteursSorties[i].empty());
    }
}

// Input A, output Z. Level 0 of the input side consumes A, level 1 consumes a
// product of level 0; the output side mirrors it.
TEST(RechercheNiveaux, LevelsAndTheirLinks) {
    Requete q;
    q.profondeur = 3;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(
        // input level 0, in bank order: the level sorts them by EC number
        ligne("e3", "3.0", "A", "X") + ligne("e1", "1.0", "A", "X-+-W") + ligne("e2", "2.0", "A", "X") +
        ligne("e4", "4.0", "A", "Y") +
        // input level 1: consumes X (from e1, e2, e3) and W (e1 again)
        ligne("n1", "5.0", "X-+-W", "V") + ligne("n2", "5.1", "X", "U") + ligne("n3", "5.2", "Y", "T") +
        ligne("n4", "5.3", "X", "S") +
        // both level-0 sides at once: consumes the input, produces the output
        ligne("ez", "6.0", "A", "Z") +
        // output level 0 produces Z; output level 1 produces a substrate of level 0
        ligne("s1", "7.0", "M-+-N", "Z") + ligne("s2", "7.1", "M", "Z") + ligne("t1", "8.0", "Q", "M"));
    Recherche r(q);

    ASSERT_EQ(r.reactionsEntrees.size(), 2u);
    EXPECT_EQ(labels(r.reactionsEntrees[0]), (std::vector<std::string>{"e1", "e2", "e3", "e4", "ez"}));
    for (const Reaction& reaction : r.reactionsEntrees[0]) EXPECT_TRUE(reaction.amont.empty());
    EXPECT_EQ(labels(r.reactionsEntrees[1]), (std::vector<std::string>{"n1", "n2", "n3", "n4"}));
    EXPECT_EQ(labels(r.reactionsSorties[0]), (std::vector<std::string>{"ez", "s1", "s2"}));
    EXPECT_EQ(labels(r.reactionsSorties[1]), (std::vector<std::string>{"t1"}));

    // Links point into the stored level 0, in its order, each reaction once.
    const Reaction* n1 = trouver(r.reactionsEntrees[1], "n1");
    const Reaction* n2 = trouver(r.reactionsEntrees[1], "n2");
    ASSERT_TRUE(n1 && n2);
    EXPECT_EQ(labels(n1->amont), (std::vector<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(n1->amont[0], &r.reactionsEntrees[0][0]);
    EXPECT_EQ(labels(n2->amont), (std::vector<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(labels(trouver(r.reactionsEntrees[1], "n3")->amont), (std::vector<std::string>{"e4"}));
    // Reactions continuing the same metabolites share one list.
    const Reaction* n4 = trouver(r.reactionsEntrees[1], "n4");
    ASSERT_TRUE(n4);
    EXPECT_EQ(&n4->amont.liste(), &n2->amont.liste());
    EXPECT_NE(&n1->amont.liste(), &n2->amont.liste());
    // Output side: t1 produces M, which s1 and s2 consume.
    EXPECT_EQ(labels(trouver(r.reactionsSorties[1], "t1")->amont),
              (std::vector<std::string>{"s1", "s2"}));

    // Records: products of input level 0 in order of first appearance.
    std::vector<std::string> produits;
    for (const Metabolite& m : r.metabolitesEntrees) produits.push_back(m.nom);
    EXPECT_EQ(produits, (std::vector<std::string>{"X", "W", "Y", "Z"}));
    std::vector<std::string> substrats;
    for (const Metabolite& m : r.metabolitesSorties) substrats.push_back(m.nom);
    EXPECT_EQ(substrats, (std::vector<std::string>{"A", "M", "N"}));
}

TEST(RechercheNiveaux, NameSetHoldsCopiesAndViews) {
    // Enough names to grow the table several times and to fill the quick
    // filter; names that share their ends with names of the set.
    std::vector<std::string> textes;
    for (int k = 0; k < 5000; ++k) textes.push_back("n" + std::to_string(k) + "x");
    EnsembleNoms ensemble;
    for (std::size_t k = 0; k < textes.size(); ++k) {
        // Room made once some names are in: they are placed again.
        if (k == 100) ensemble.reserver(3000);
        const bool nouveau = k % 2 == 0 ? ensemble.inserer(std::string(textes[k]))
                                        : ensemble.insererVue(textes[k], TableNoms::hacher(textes[k]));
        ASSERT_TRUE(nouveau) << textes[k];
    }
    EXPECT_EQ(ensemble.taille(), textes.size());
    for (const std::string& texte : textes) {
        EXPECT_FALSE(ensemble.inserer(texte)) << texte;
        EXPECT_FALSE(ensemble.insererVue(texte, TableNoms::hacher(texte))) << texte;
        EXPECT_TRUE(ensemble.contient(texte)) << texte;
    }
    EXPECT_EQ(ensemble.taille(), textes.size());
    for (const char* absent : {"", "n", "x", "n5000x", "n12", "n12y", "m12x", "n1 2x"}) {
        EXPECT_FALSE(ensemble.contient(absent)) << absent;
    }
    // A set moved keeps its names, the copies as the views.
    const EnsembleNoms deplace = std::move(ensemble);
    for (const std::string& texte : textes) EXPECT_TRUE(deplace.contient(texte)) << texte;
    EXPECT_TRUE(EnsembleNoms().inserer(""));
}

TEST(RechercheNiveaux, FrontierMatchesWholeItemsOfTheColumn) {
    Requete q;
    q.entrees = {"A", "B", "-+-C", "2|D"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(
        ligne("code", "1.1", "2|A", "P") +             // "2|A" is not A
        ligne("deux", "1.2", "2|A-+-B", "P") +         // B matches: built from the whole line
        ligne("tete", "1.3", "-+-A", "P") +            // a leading separator cuts nothing
        ligne("entier", "1.4", "-+-C", "P") +          // ...so the whole text is the item
        ligne("coderaw", "1.5", "2|D", "P") +          // an item matches as written
        ligne("casse", "1.6", "a", "P") + ligne("blanc", "1.7", "A ", "P") +
        ligne("produit", "1.8", "P", "A"));            // inputs are looked up in substrates only
    Recherche r(q);
    ASSERT_EQ(r.reactionsEntrees.size(), 1u);
    EXPECT_EQ(labels(r.reactionsEntrees[0]), (std::vector<std::string>{"deux", "entier", "coderaw"}));
    const Reaction* deux = trouver(r.reactionsEntrees[0], "deux");
    ASSERT_TRUE(deux);
    EXPECT_EQ(deux->substrats, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(deux->coefSubstrats, (std::vector<std::int32_t>{2, 1}));
}

// The columns that the tests read are found wherever the tabs of a line fall,
// in short and long lines, up to a last line without a line end.
TEST(RechercheNiveaux, ColumnsFoundWhereverTheTabsFall) {
    Requete q;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    std::string banque;
    std::set<std::string> entrees;
    std::set<std::string> sorties;
    for (std::size_t decalage = 0; decalage < 40; ++decalage) {
        const std::string n = std::to_string(decalage);
        const std::string origine(decalage, 'o');
        const std::string long_(decalage, 'x');
        banque += ligne("e" + n, "1.1", long_ + "B-+-A", "P" + long_, origine);
        banque += ligne("s" + n, "1.2", "Q", "P" + long_ + "-+-Z", origine);
        banque += ligne("aucun" + n, "1.3", "A" + long_ + "y", long_ + "yZ", origine);
        // Four columns, the last one ending with or without a tab: no column
        // of products, so no way takes the line.
        banque += "1.4	quatre" + n + "	" + origine + "	A\n";
        banque += "1.4	tab" + n + "	" + origine + "	A\t\n";
        entrees.insert("e" + n);
        sorties.insert("s" + n);
    }
    banque += ligne("dernier", "1.5", "A", "Z");
    banque.pop_back();
    entrees.insert("dernier");
    sorties.insert("dernier");
    q.fluxReactions.ecrire(banque);
    Recherche r(q);
    ASSERT_EQ(r.reactionsEntrees.size(), 1u);
    const std::vector<std::string> e = labels(r.reactionsEntrees[0]);
    const std::vector<std::string> s = labels(r.reactionsSorties[0]);
    EXPECT_EQ(std::set<std::string>(e.begin(), e.end()), entrees);
    EXPECT_EQ(std::set<std::string>(s.begin(), s.end()), sorties);
}

TEST(RechercheNiveaux, SameReactionHeldOnceEvenWhenNotNeighbours) {
    Requete q;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(ligne("premier", "1.1", "A", "P") +
                           ligne("autre", "1.1", "A", "Q") +    // same key, other names
                           ligne("second", "1.1", "A", "P") +   // equal to the first
                           ligne("inverse", "1.1", "A", "P", "NA", "", "8"));  // equal too
    Recherche r(q);
    EXPECT_EQ(labels(r.reactionsEntrees[0]), (std::vector<std::string>{"autre", "premier"}));
}

// Of equal reactions, each side holds the first line that it may take: one
// within the query's limits that its test wants (a coded item does not match
// the frontier, but is equal by name). Lines in one block and lines each in a
// block of its own give the same levels.
TEST(RechercheNiveaux, EqualReactionsEachSideHoldsTheFirstItMayTake) {
    struct Cas {
        const char* nom;
        std::vector<std::string> lignes;
        std::vector<std::string> entrees;
        std::vector<std::string> sorties;
    };
    const std::vector<Cas> cas = {
        {"first out of the limits",
         {ligne("horsLimites", "1.1", "A", "Z", "NA", "50"), ligne("l2", "1.1", "A", "Z"),
          ligne("l3", "1.1", "A", "Z")},
         {"l2"}, {"l2"}},
        {"first wanted by one side only",
         {ligne("sortie", "1.1", "2|A", "Z"), ligne("deux", "1.1", "A", "Z"), ligne("l3", "1.1", "A", "Z")},
         {"deux"}, {"sortie"}},
        {"one line for each side, then one for both",
         {ligne("sortie", "1.1", "2|A", "Z"), ligne("entree", "1.1", "A", "2|Z"), ligne("deux", "1.1", "A", "Z")},
         {"entree"}, {"sortie"}},
        {"first refused by the reader",
         {ligne("refusee", "1.1", "A", "Z", "NA", "abc"), ligne("l2", "1.1", "A", "Z"),
          ligne("horsLimites", "1.1", "A", "Z", "NA", "50")},
         {"l2"}, {"l2"}},
        {"equal by name only among others",
         {ligne("autre", "1.1", "A", "Z-+-Q"), ligne("sortie", "1.1", "2|A", "Z"),
          ligne("autreOrigine", "1.1", "A", "Z", "o"), ligne("entree", "1.1", "A", "3|Z")},
         {"entree", "autre", "autreOrigine"}, {"sortie", "autre", "autreOrigine"}},
    };
    // A line that no test takes, about a block long.
    const std::string remplissage = ligne(std::string(1 << 20, 'f'), "9.9", "Q", "R");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const bool enBlocs : {false, true}) {
            SCOPED_TRACE(enBlocs ? "in blocks" : "in one block");
            Requete q;
            q.entrees = {"A"};
            q.sorties = {"Z"};
            q.kmMax = 10;
            for (const std::string& l : c.lignes) {
                q.fluxReactions.ecrire(l);
                if (enBlocs) q.fluxReactions.ecrire(remplissage);
            }
            testing::internal::CaptureStderr();
            Recherche r(q);
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(labels(r.reactionsEntrees.at(0)), c.entrees);
            EXPECT_EQ(labels(r.reactionsSorties.at(0)), c.sorties);
        }
    }
}

TEST(RechercheValidite, RejectedReactionsNeverEnterALevel) {
    Requete q;
    q.entrees = {"A", "B"};
    q.sorties = {"Z", "Y"};
    q.fluxReactions.ecrire(ligne("consommeSortie", "1.1", "A-+-Y", "P") +
                           ligne("produitEntree", "1.2", "A", "B") +
                           ligne("inconnu", "1.3", "A-+-?", "P") +
                           ligne("sortieInconnue", "1.4", "M", "Z-+-?") +
                           ligne("ok", "1.5", "A", "Z"));
    Recherche r(q);
    // A reaction that fails the test on one side fails it on the other too.
    EXPECT_EQ(labels(r.reactionsEntrees[0]), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(labels(r.reactionsSorties[0]), (std::vector<std::string>{"ok"}));
}

TEST(RechercheValidite, KineticBounds) {
    struct Cas {
        const char* texte;
        float kmMin, kmMax;
        const char* km;
        float phMin, phMax;
        const char* ph;
        bool valide;
    };
    const float D = -99999.0f, F = 99999.0f;  // the bounds that check nothing
    const Cas cas[] = {
        {"defaults, missing Km", D, F, "?", D, F, "?", true},
        {"defaults, out-of-range values", D, F, "-200000;200000", D, F, "50", true},
        {"active Km, missing Km", 0, F, "?", D, F, "7", false},
        {"active Km up to 100000, missing Km", D, 100000, "?", D, F, "7", true},
        {"active Km, no Km value", 0, 1, "", D, F, "7", true},
        {"Km on the lower bound", 1.5f, 3, "1.5", D, F, "7", true},
        {"Km on the upper bound", 1.5f, 3, "2;3", D, F, "7", true},
        {"one Km above", 1.5f, 3, "2;3.5", D, F, "7", false},
        {"Km below", 1.5f, 3, "1", D, F, "7", false},
        {"only the minimum changed", 0, F, "-1", D, F, "7", false},
        {"only the maximum changed", D, 10, "11", D, F, "7", false},
        {"only the maximum changed, value below", D, 10, "-99998", D, F, "7", true},
        {"pH range midpoint inside", D, F, "", 6.5f, 7, "6-8", true},
        {"pH inside with bounds inclusive", D, F, "", 7, 7, "7", true},
        {"pH above", D, F, "", 5, 6, "7", false},
        {"missing pH with an active check", D, F, "", 0, 14, "?", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        Requete q;
        q.profondeur = 0;
        q.kmMin = c.kmMin;
        q.kmMax = c.kmMax;
        q.phMin = c.phMin;
        q.phMax = c.phMax;
        Recherche recherche(q);
        const Reaction r(std::vector<std::string>{"1.1", "e", "NA", "A", "B", "r", c.km, "", c.ph});
        EXPECT_EQ(recherche.reactionValide(r), c.valide);
    }
    // Kcat is checked like Km, with its own bounds.
    Requete q;
    q.profondeur = 0;
    q.kcatMin = 0;
    Recherche recherche(q);
    EXPECT_TRUE(recherche.reactionValide(
        Reaction(std::vector<std::string>{"1.1", "e", "NA", "A", "B", "r", "-5", "5", "7"})));
    EXPECT_FALSE(recherche.reactionValide(
        Reaction(std::vector<std::string>{"1.1", "e", "NA", "A", "B", "r", "5", "?", "7"})));
}

TEST(RechercheInhibiteurs, LevelsPerSide) {
    Requete q;
    q.profondeur = 3;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(ligne("e", "1.1", "A", "X-+-K") +   // input level 0
                           ligne("s", "2.2", "M", "Z-+-K-+-O"));  // output level 0
    q.fluxInhibitions.ecrire(inhibition("9.1", "o1", "A") +
                             inhibition("9.2", "o2", "X") +
                             inhibition("9.3", "o3", "K") +   // products of both sides
                             inhibition("9.4", "o4", "O") +
                             inhibition("9.5", "o5", "M") +   // a substrate: not a candidate
                             inhibition("9.6", "o6", "Z") +
                             inhibition("9.7", "o7", "x") +   // case counts
                             inhibition("9.8", "o8", "X ") +  // so do blanks
                             inhibition("9.2", "o2", "X") +   // twice: kept twice
                             "9.9\to9\tX\n" +                 // three fields: kept, empty texts
                             "9.9\tX\n" +                     // two fields: names nothing
                             "\n");
    Recherche r(q);
    ASSERT_EQ(r.inhibiteursEntrees.size(), 2u);
    // Pass 0: the inputs only, nothing on the output side.
    EXPECT_EQ(noms(r.inhibiteursEntrees[0]), (std::vector<std::string>{"A@o1"}));
    EXPECT_TRUE(r.inhibiteursSorties[0].empty());
    // Pass 1: the products of level 0 of each side; a name on both sides is
    // filed on the input side.
    EXPECT_EQ(noms(r.inhibiteursEntrees[1]),
              (std::vector<std::string>{"X@o2", "K@o3", "X@o2", "@"}));
    EXPECT_EQ(noms(r.inhibiteursSorties[1]), (std::vector<std::string>{"O@o4", "Z@o6"}));
    EXPECT_EQ(r.inhibiteursEntrees[1][3].numeroEC, "");
}

// With -i, a line whose EC number has inhibitors in the pass's level joins
// that level without the side tests.
TEST(RechercheInhibees, InhibitedReactionsJoinTheLevel) {
    Requete q;
    q.profondeur = 3;
    q.rechercheToutesInhibitions = true;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(
        ligne("e1", "1.1", "A", "X") +
        ligne("e2", "1.2", "A", "W") +
        // EC 5.5 is inhibited by A (pass 0) from origin o and from p
        ligne("i1", "5.5", "Q", "Z", "o") +          // consumes nothing known, produces the output
        ligne("i2", "5.5", "?", "R", "p") +          // names "?": still taken
        ligne("i3", "5.5", "Z", "R", "q") +          // consumes the output: still taken
        // EC 6.6 is inhibited by X, a product of level 0: pass 1 only
        ligne("j1", "6.6", "X", "V", "o", "?") +     // also passes the side test of pass 1
        ligne("j2", "6.6", "W", "U", "x", "", "?"));  // fails validity, but inhibited
    q.kmMin = 0;  // rejects j1's missing Km in the side test
    q.phMin = 0;  // rejects j2's missing pH
    q.fluxInhibitions.ecrire(inhibition("5.5", "o", "A") + inhibition("5.5", "p", "A") +
                             inhibition("6.6", "o", "X") + inhibition("6.6", "p", "X") +
                             inhibition("7.7", "o", "Z"));
    Recherche r(q);
    EXPECT_EQ(labels(r.reactionsEntrees[0]),
              (std::vector<std::string>{"e1", "e2", "i1", "i2", "i3"}));
    const Reaction* i1 = trouver(r.reactionsEntrees[0], "i1");
    const Reaction* i2 = trouver(r.reactionsEntrees[0], "i2");
    ASSERT_TRUE(i1 && i2);
    EXPECT_EQ(noms(i1->inhibiteursA), (std::vector<std::string>{"A@o"}));
    EXPECT_EQ(noms(i1->inhibiteursB), (std::vector<std::string>{"A@p"}));
    EXPECT_EQ(noms(i2->inhibiteursA), (std::vector<std::string>{"A@p"}));
    EXPECT_EQ(noms(i2->inhibiteursB), (std::vector<std::string>{"A@o"}));
    const Reaction* i3 = trouver(r.reactionsEntrees[0], "i3");
    ASSERT_TRUE(i3);
    EXPECT_TRUE(i3->inhibiteursA.empty());
    EXPECT_EQ(noms(i3->inhibiteursB), (std::vector<std::string>{"A@o", "A@p"}));
    // Output level 0 has no inhibitors, so nothing joins it that way; i1
    // enters it through its own test, without inhibitors.
    EXPECT_EQ(labels(r.reactionsSorties[0]), (std::vector<std::string>{"i1"}));
    EXPECT_TRUE(r.reactionsSorties[0][0].inhibiteursA.empty());

    // Pass 1 uses the inhibitors of pass 1 only (X, not A).
    EXPECT_EQ(labels(r.reactionsEntrees[1]), (std::vector<std::string>{"j1", "j2"}));
    const Reaction* j1 = trouver(r.reactionsEntrees[1], "j1");
    const Reaction* j2 = trouver(r.reactionsEntrees[1], "j2");
    ASSERT_TRUE(j1 && j2);
    EXPECT_EQ(noms(j1->inhibiteursA), (std::vector<std::string>{"X@o"}));
    EXPECT_EQ(noms(j1->inhibiteursB), (std::vector<std::string>{"X@p"}));
    EXPECT_EQ(noms(j2->inhibiteursB), (std::vector<std::string>{"X@o", "X@p"}));
    EXPECT_TRUE(j1->amont.empty());
    EXPECT_TRUE(j2->amont.empty());
}

// The reaction search of a level takes the inhibitors of that level, also
// when the inhibitor search of another level came in between.
TEST(RechercheInhibees, ReactionSearchTakesTheInhibitorsOfItsLevel) {
    Requete q;
    q.profondeur = 0;  // no pass: they are run one by one below
    q.rechercheToutesInhibitions = true;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(ligne("i1", "5.5", "Q", "R", "o") + ligne("i2", "5.5", "?", "R", "p"));
    q.fluxInhibitions.ecrire(inhibition("5.5", "o", "A") + inhibition("5.5", "p", "A"));
    Recherche r(q);
    r.rechercheInhibitions(0);
    r.rechercheInhibitions(1);  // no level to take names from: no inhibitor
    ASSERT_EQ(r.inhibiteursEntrees.size(), 2u);
    EXPECT_TRUE(r.inhibiteursEntrees[1].empty());
    r.rechercheReactions(0);
    EXPECT_EQ(labels(r.reactionsEntrees[0]), (std::vector<std::string>{"i1", "i2"}));
    const Reaction* i1 = trouver(r.reactionsEntrees[0], "i1");
    ASSERT_TRUE(i1);
    EXPECT_EQ(noms(i1->inhibiteursA), (std::vector<std::string>{"A@o"}));
    EXPECT_EQ(noms(i1->inhibiteursB), (std::vector<std::string>{"A@p"}));
}

TEST(RechercheInhibees, InhibitedTestTakesTheLineBeforeTheSideTest) {
    Requete q;
    q.profondeur = 3;
    q.rechercheToutesInhibitions = true;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(ligne("e1", "1.1", "A", "X") +
                           ligne("j1", "6.6", "X", "V"));  // valid continuation of e1
    q.fluxInhibitions.ecrire(inhibition("6.6", "NA", "X"));
    Recherche r(q);
    ASSERT_EQ(r.reactionsEntrees[1].size(), 1u);
    const Reaction& j1 = r.reactionsEntrees[1][0];
    // Held as the inhibited-reaction test built it: inhibitors, no links.
    EXPECT_EQ(noms(j1.inhibiteursA), (std::vector<std::string>{"X@NA"}));
    EXPECT_TRUE(j1.amont.empty());

    // Without the option the same line gets its links and no inhibitors.
    Requete sans;
    sans.profondeur = 3;
    sans.entrees = {"A"};
    sans.sorties = {"Z"};
    sans.fluxReactions.ecrire(q.fluxReactions.str());
    sans.fluxInhibitions.ecrire(q.fluxInhibitions.str());
    Recherche r2(sans);
    ASSERT_EQ(r2.reactionsEntrees[1].size(), 1u);
    EXPECT_TRUE(r2.reactionsEntrees[1][0].inhibiteursA.empty());
    EXPECT_EQ(labels(r2.reactionsEntrees[1][0].amont), (std::vector<std::string>{"e1"}));
}

TEST(RechercheFlux, BothBanksRewoundAfterTheSearch) {
    for (int profondeur : {1, 4}) {
        Requete q;
        q.profondeur = profondeur;
        q.rechercheToutesInhibitions = profondeur == 4;
        q.entrees = {"A"};
        q.sorties = {"Z"};
        q.fluxReactions.ecrire(ligne("e1", "1.1", "A", "X") + "dernier\tsans\tfin de ligne");
        q.fluxInhibitions.ecrire(inhibition("1.1", "NA", "A") + inhibition("2.2", "NA", "X"));
        Recherche r(q);
        SCOPED_TRACE(profondeur);
        EXPECT_FALSE(q.fluxReactions.fin());
        EXPECT_EQ(premiereLigne(q.fluxReactions), "1.1\te1\tNA\tA\tX\tr\t\t\t7");
        EXPECT_FALSE(q.fluxInhibitions.fin());
        EXPECT_EQ(premiereLigne(q.fluxInhibitions), "1.1\tNA\tA\t?\t?");
    }
}

TEST(RechercheLignesInvalides, SkippedAndReportedOnce) {
    Requete q;
    q.profondeur = 3;
    q.rechercheToutesInhibitions = true;
    q.entrees = {"A"};
    q.sorties = {"X"};
    const std::string huitColonnes = "1.1\tcourte\tNA\tA\tX\tr\t\t\n";  // no pH column
    const std::string kmInvalide = ligne("km", "1.2", "A", "B", "NA", "abc");
    q.fluxReactions.ecrire(
        "\n" + std::string("1.1\tquatre\tNA\tA\n") +   // too short to be read: silent
        std::string("1.1\tvide\tNA\tA\t\n") +           // four pieces once cut: silent
        huitColonnes +                                  // input, output and inhibited tests, two passes
        kmInvalide +                                    // input test of pass 0
        ligne("rien", "9.9", "Q", "R", "NA", "abc") +   // matches nothing: never parsed
        ligne("bon", "1.3", "A", "X") +
        ligne("retour", "1.1", "Q", "A"));  // inhibited by A: makes A a product of level 0
    // Pass 0 keeps the inhibitions of A, pass 1 those of A and X (products of
    // level 0), so the lines of EC 1.1 and the inhibition lines of A are read
    // in both passes.
    q.fluxInhibitions.ecrire(inhibition("1.1", "NA", "A") + "1.1\tNA\tA\tx\t?\n" +
                             inhibition("1.1", "NA", "X") +
                             "1.1\tNA\tnul\tx\t?\n");  // names nothing: never parsed
    testing::internal::CaptureStderr();
    Recherche r(q);
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_EQ(erreurs,
              "Ligne ignoree dans la banque d'inhibitions: 1.1\tNA\tA\tx\t?\n"
              "Ligne ignoree dans la banque de reactions: " + huitColonnes +
              "Ligne ignoree dans la banque de reactions: " + kmInvalide);
    EXPECT_EQ(labels(r.reactionsEntrees[0]), (std::vector<std::string>{"retour", "bon"}));
    EXPECT_EQ(labels(r.reactionsSorties[0]), (std::vector<std::string>{"bon"}));
    EXPECT_EQ(r.inhibiteursEntrees[0].size(), 1u);
    EXPECT_EQ(r.inhibiteursEntrees[1].size(), 2u);
}

TEST(RechercheLignesInvalides, MalformedPhStopsTheRun) {
    Requete q;
    q.entrees = {"A"};
    q.sorties = {"Z"};
    q.fluxReactions.ecrire(ligne("e1", "1.1", "A", "X", "NA", "", "5-6-7") +
                           ligne("ailleurs", "1.1", "Q", "X", "NA", "", ""));
    try {
        Recherche r(q);
        FAIL() << "no error";
    } catch (const ArretExecution& e) {
        EXPECT_EQ(e.message(), "Probleme avec une des valeurs de pH dans la banque de reaction\n");
    }
    // A line that no test takes is never parsed.
    Requete q2;
    q2.entrees = {"A"};
    q2.sorties = {"Z"};
    q2.fluxReactions.ecrire(ligne("ailleurs", "1.1", "Q", "X", "NA", "", "5-6-7"));
    Recherche r2(q2);
    EXPECT_TRUE(r2.reactionsEntrees[0].empty());
}

// Banks of several megabytes are read by several threads, a block of lines
// each: the levels, their links, the inhibitors and the messages are those of
// the same lines read in one piece, and a malformed pH column stops the run
// at its turn.
TEST(RechercheBlocs, LargeBankReadInBlocksAsInOnePiece) {
    // Lines that no test takes, so large that the matching lines fall in
    // different blocks.
    const std::string remplissage = ligne(std::string(300000, 'f'), "9.9", "Q", "R");
    const std::vector<std::string> lignes = {
        ligne("a1", "1.1", "A", "B"), ligne("a2", "1.1", "A", "B", "NA", "abc"),
        ligne("a3", "1.1", "A", "C"), ligne("a4", "1.2", "A-+-B", "X", "o"),
        ligne("a1bis", "1.1", "A", "B"),  // equal to a1: refused
        ligne("b1", "2.1", "B", "X"),     ligne("c1", "2.2", "C", "D"),
        ligne("d1", "2.3", "D", "X", "p"), ligne("b2", "2.1", "B", "X", "q"),
    };
    const auto chercher = [&](bool enBlocs, const std::string& finale, std::string& erreurs) {
        Requete q;
        q.profondeur = 4;
        q.rechercheToutesInhibitions = true;
        q.entrees = {"A"};
        q.sorties = {"X"};
        for (const std::string& l : lignes) {
            q.fluxReactions.ecrire(l);
            if (enBlocs) q.fluxReactions.ecrire(remplissage + remplissage + remplissage + remplissage);
        }
        q.fluxReactions.ecrire(finale);
        // The inhibition bank too, with a line skipped and reported between
        // blocks.
        for (const std::string& l : {inhibition("2.1", "q", "B"), std::string("1.1\tNA\tA\tx\t?\n"),
                                     inhibition("1.1", "o", "A")}) {
            q.fluxInhibitions.ecrire(l);
            if (enBlocs) q.fluxInhibitions.ecrire(inhibition("9.9", "NA", std::string(1200000, 'f')));
        }
        testing::internal::CaptureStderr();
        std::string resume;
        try {
            Recherche r(q);
            for (const auto* cote : {&r.reactionsEntrees, &r.reactionsSorties}) {
                for (const std::vector<Reaction>& niveau : *cote) {
                    for (const Reaction& reaction : niveau) {
                        resume += reaction.nomEnzyme + "[" + std::to_string(reaction.inhibiteursA.size()) +
                                  "," + std::to_string(reaction.inhibiteursB.size()) + "] <";
                        for (const std::string& l : labels(reaction.amont)) resume += l + " ";
                        resume += "> ";
                    }
                    resume += "| ";
                }
            }
        } catch (const ArretExecution& e) {
            resume = "arret: " + e.message();
        }
        erreurs = testing::internal::GetCapturedStderr();
        return resume;
    };
    std::string erreursUnBloc, erreursBlocs;
    const std::string unBloc = chercher(false, "", erreursUnBloc);
    const std::string blocs = chercher(true, "", erreursBlocs);
    EXPECT_EQ(blocs, unBloc);
    EXPECT_EQ(erreursBlocs, erreursUnBloc);
    // The fixture does give inhibited reactions and links across blocks.
    EXPECT_NE(unBloc.find("b2[1,0] <> c1[0,0] <a3 > |"), std::string::npos) << unBloc;
    EXPECT_NE(unBloc.find("a1[0,0] <a4 b1 b2 >"), std::string::npos) << unBloc;
    const std::string messages = "Ligne ignoree dans la banque d'inhibitions: 1.1\tNA\tA\tx\t?\n"
                                 "Ligne ignoree dans la banque de reactions: " + lignes[1];
    EXPECT_EQ(erreursBlocs, messages);

    // The malformed pH column comes after the skipped line, in the last
    // block; the lines after it are never read.
    const std::string finale = ligne("ph", "1.1", "A", "B", "NA", "", "5-6-7") +
                               ligne("apres", "1.1", "A", "Z", "NA", "abc");
    const std::string arret = chercher(true, finale, erreursBlocs);
    EXPECT_EQ(arret, "arret: Probleme avec une des valeurs de pH dans la banque de reaction\n");
    EXPECT_EQ(erreursBlocs, messages);
}

// A pass makes its levels while its parts take their lines, in room judged
// from the first quarter of the bank; a side that takes far more lines in the
// last blocks than the first ones let judge outgrows that room, and its level
// is made again at the end. Either way the levels are those of the same lines
// read in one piece, also when the levels, large enough to be filled on
// several threads, share many reactions.
TEST(RechercheBlocs, LevelsMadeDuringThePassAsInOnePiece) {
    // A line that no test takes, about a block long.
    const std::string remplissage = ligne(std::string(1 << 20, 'f'), "9.9", "Q", "R");
    struct Cas {
        const char* nom;
        int parBloc;  // lines taken after each filler line
        int finales;  // lines taken at the end
    };
    for (const Cas& c : {Cas{"spread", 800, 0}, Cas{"late", 2, 3000}}) {
        SCOPED_TRACE(c.nom);
        int numero = 0;
        // Lines that both sides take, that the input side takes, that the
        // output side takes.
        const auto lignesPrises = [&](int nombre) {
            std::string texte;
            for (int k = 0; k < nombre; ++k, ++numero) {
                const std::string n = std::to_string(numero);
                const std::string ec = std::to_string(1 + numero % 3) + "." + std::to_string(numero % 11);
                const std::string origine = "o" + std::to_string(numero % 13);
                texte += ligne("l" + n, ec, numero % 3 == 1 ? "B" + n : "A-+-S" + n,
                               numero % 3 == 2 ? "P" + n : "X-+-P" + n, origine);
            }
            return texte;
        };
        std::string lignes;
        std::vector<std::size_t> finsDeBloc;
        for (int bloc = 0; bloc < 10; ++bloc) {
            lignes += lignesPrises(c.parBloc);
            finsDeBloc.push_back(lignes.size());
        }
        lignes += lignesPrises(c.finales);
        const auto chercher = [&](bool enBlocs) {
            Requete q;
            q.profondeur = 2;
            q.entrees = {"A"};
            q.sorties = {"X"};
            std::size_t debut = 0;
            for (const std::size_t fin : finsDeBloc) {
                q.fluxReactions.ecrire(std::string_view(lignes).substr(debut, fin - debut));
                if (enBlocs) q.fluxReactions.ecrire(remplissage);
                debut = fin;
            }
            q.fluxReactions.ecrire(std::string_view(lignes).substr(debut));
            Recherche r(q);
            return std::vector<std::vector<std::string>>{labels(r.reactionsEntrees.at(0)),
                                                         labels(r.reactionsSorties.at(0))};
        };
        const std::vector<std::vector<std::string>> unBloc = chercher(false);
        EXPECT_EQ(unBloc[0].size(), static_cast<std::size_t>(numero - (numero + 1) / 3));
        EXPECT_EQ(unBloc[1].size(), static_cast<std::size_t>(numero - numero / 3));
        EXPECT_EQ(chercher(true), unBloc);
    }
}

// The pieces of a bank that a pass reads on several threads hold its lines
// from the read position, each whole, as lireLigne reads them.
TEST(RechercheBlocs, PiecesOfTheRestOfTheBank) {
    struct Cas {
        std::string texte;
        std::size_t lues;  // lines read first
        std::size_t taille;
        std::vector<std::string> lignes;
        std::size_t pieces;
    };
    for (const Cas& c : {Cas{"", 0, 4, {}, 0}, Cas{"a\nbb\nccc\n", 0, 2, {"a", "bb", "ccc"}, 2},
                         Cas{"a\nbb\nccc", 1, 1, {"bb", "ccc"}, 2},
                         Cas{"a\n\nb", 0, 0, {"a", "", "b"}, 2},
                         Cas{"a\nb\n", 2, 1, {}, 0}, Cas{"long line\nx", 0, 100, {"long line", "x"}, 1}}) {
        SCOPED_TRACE(c.texte);
        FluxTexte flux;
        flux.ecrire(c.texte);
        std::string_view ligne;
        for (std::size_t k = 0; k < c.lues; ++k) ASSERT_TRUE(flux.lireLigne(ligne));
        const auto pieces = flux.blocsRestants(c.taille);
        EXPECT_EQ(pieces.size(), c.pieces);
        std::vector<std::string> lignes;
        for (const auto& [debut, fin] : pieces) {
            parcourirLignes(flux.str(), debut, fin,
                            [&](std::size_t, std::string_view l) { lignes.emplace_back(l); });
        }
        EXPECT_EQ(lignes, c.lignes);
    }
    // At the end of the stream nothing is left.
    FluxTexte fini;
    fini.ecrire("a\n");
    std::string_view ligne;
    while (fini.lireLigne(ligne)) {
    }
    EXPECT_TRUE(fini.blocsRestants(1).empty());
}

// Levels that name many names add them to their records, and to the names
// whose inhibitors the next pass keeps, on several threads: the records are those of one walk over the levels in list order, a record
// per name in the order of its first naming, with every reaction that names
// it; the names of existing records join their sets. The larger level is
// listed in several parts of consecutive reactions, whose names recur from
// part to part.
TEST(RechercheEnregistrements, ManyNamesGiveTheRecordsOfOneWalk) {
    for (const int taille : {6000, 20000}) {
        SCOPED_TRACE(taille);
        Requete q;
        q.profondeur = 5;
        q.entrees = {"A"};
        q.sorties = {"Z"};
        const auto n = [](const char* prefixe, int k) { return prefixe + std::to_string(k); };
        for (int k = 0; k < taille; ++k) {
            q.fluxReactions.ecrire(ligne(n("e", k), "1." + std::to_string(k % 7), "A",
                                         n("P", k % 2500) + "-+-" + n("R", k) + "-+-" +
                                             n("P", k * 7 % 2500)));
            q.fluxReactions.ecrire(ligne(n("f", k), "2." + std::to_string(k % 5), n("P", k % 2500),
                                         n("P", (k + 1) % 2500) + "-+-" + n("S", k) + "-+-" + n("R", k)));
        }
        // Inhibitors of the names of a level are kept in the next pass.
        for (const char* nom : {"S3", "P17", "Q1", "R5999"}) {
            q.fluxInhibitions.ecrire(inhibition("1.1", "NA", nom));
        }
        Recherche r(q);
        ASSERT_EQ(r.inhibiteursEntrees.size(), 3u);
        EXPECT_EQ(noms(r.inhibiteursEntrees[1]), (std::vector<std::string>{"P17@NA", "R5999@NA"}));
        EXPECT_EQ(noms(r.inhibiteursEntrees[2]), (std::vector<std::string>{"S3@NA", "P17@NA", "R5999@NA"}));
        ASSERT_EQ(r.reactionsEntrees.size(), 3u);
        ASSERT_EQ(r.reactionsEntrees[0].size(), static_cast<std::size_t>(taille));
        ASSERT_EQ(r.reactionsEntrees[1].size(), static_cast<std::size_t>(taille));

        std::vector<std::string> noms;
        std::vector<std::set<const Reaction*>> ensembles;
        std::map<std::string, std::size_t> places;
        for (std::size_t niveau = 0; niveau < 2; ++niveau) {
            for (const Reaction& reaction : r.reactionsEntrees[niveau]) {
                for (const std::string& produit : reaction.produits) {
                    const auto [place, nouveau] = places.emplace(produit, noms.size());
                    if (nouveau) {
                        noms.push_back(produit);
                        ensembles.emplace_back();
                    }
                    ensembles[place->second].insert(&reaction);
                }
            }
        }
        ASSERT_EQ(r.metabolitesEntrees.size(), noms.size());
        for (std::size_t k = 0; k < noms.size(); ++k) {
            ASSERT_EQ(r.metabolitesEntrees[k].nom, noms[k]) << k;
            ASSERT_EQ(std::set<const Reaction*>(r.metabolitesEntrees[k].reactions.begin(),
                                                r.metabolitesEntrees[k].reactions.end()),
                      ensembles[k])
                << noms[k];
        }
        // The frontier of pass 1 held the products of level 0: level 1 has the
        // reactions that consume them, and no other.
        for (const Reaction& reaction : r.reactionsEntrees[1]) ASSERT_EQ(reaction.nomEnzyme[0], 'f');
        // Each reaction of level 1 continues the reactions of level 0 that
        // make one of its substrates, in ascending address.
        std::map<std::string, std::vector<const Reaction*>> producteurs;
        for (const Reaction& reaction : r.reactionsEntrees[0]) {
            for (const std::string& produit : reaction.produits) {
                std::vector<const Reaction*>& liste = producteurs[produit];
                if (liste.empty() || liste.back() != &reaction) liste.push_back(&reaction);
            }
        }
        for (const Reaction& reaction : r.reactionsEntrees[1]) {
            std::set<const Reaction*> attendus;
            for (const std::string& substrat : reaction.substrats) {
                const auto liste = producteurs.find(substrat);
                if (liste != producteurs.end()) attendus.insert(liste->second.begin(), liste->second.end());
            }
            const std::vector<const Reaction*> amont(reaction.amont.begin(), reaction.amont.end());
            ASSERT_EQ(amont, std::vector<const Reaction*>(attendus.begin(), attendus.end())) << reaction.nomEnzyme;
        }
    }
}
