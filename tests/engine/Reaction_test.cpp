/*
 * Tests how a reaction is read from its nine tab-separated columns (EC number, enzyme, origine,
 * substrates, products, reversibility, Km, kcat, pH), and which column values reject the line or
 * stop the run. It also covers how a copy shares its upstream links and how reactions are ordered
 * and compared: the < and != operators, memeReaction on metabolite names and memeInhibiteurs on
 * inhibitor names. The helpers build a valid line with one column changed, minimal reactions,
 * inhibitors and lists of names.
 */
#include "Reaction.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "fonctions.h"

namespace {

using Liste = std::vector<std::string>;

// The nine columns of a valid reaction line; tests change the ones they need.
Liste colonnes() { return {"1.1.1.1", "enzyme", "X", "A", "B", "r", "1.5", "2", "7"}; }

// Returns the valid line with only the column at index colonne (0 to 8) replaced by texte.
Liste avec(std::size_t colonne, const std::string& texte) {
    Liste c = colonnes();
    c[colonne] = texte;
    return c;
}

// Only the EC number, the origine and the two metabolite columns vary; Km, kcat and pH keep fixed
// valid values.
Reaction reaction(const std::string& ec, const std::string& origine, const std::string& substrats,
                  const std::string& produits) {
    return Reaction({ec, "enzyme", origine, substrats, produits, "r", "1", "1", "7"});
}

Inhibiteur inhibiteur(const std::string& nom, const std::string& ec = "E",
                      const std::string& origine = "X", const std::string& ki = "1") {
    return Inhibiteur({ec, origine, nom, ki, "?"});
}

template <class Inhibiteurs>
Liste noms(const Inhibiteurs& liste) {
    Liste n;
    for (const Inhibiteur& i : liste) n.push_back(i.nom);
    return n;
}

// --- Reading a reaction line -------------------------------------------

TEST(ReactionLigne, ChampsDUneLigneComplete) {
    const Reaction r({"1.1.1.1", "alcool deshydrogenase", "X", "2|H2O-+-ATP", "ADP-+-3|P", "r",
                      "1.5;?;2", "", "6-8"});
    EXPECT_EQ(r.numeroEC, "1.1.1.1");
    EXPECT_EQ(r.nomEnzyme, "alcool deshydrogenase");
    EXPECT_EQ(r.origine, "X");
    // "-+-" separates the metabolites, and a number before "|" is the coefficient, 1 when there is
    // none: "2|H2O-+-ATP" gives H2O with 2 and ATP with 1.
    EXPECT_EQ(r.substrats, (Liste{"H2O", "ATP"}));
    EXPECT_EQ(r.coefSubstrats, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.produits, (Liste{"ADP", "P"}));
    EXPECT_EQ(r.coefProduits, (std::vector<std::int32_t>{1, 3}));
    EXPECT_TRUE(r.reversible);
    // Km values are split on ";" with "?" read as 100000; the empty kcat column gives no value,
    // and the range "6-8" gives its midpoint 7.
    EXPECT_EQ(r.km, (std::vector<float>{1.5f, 100000.0f, 2.0f}));
    EXPECT_TRUE(r.kcat.empty());
    EXPECT_EQ(r.pH, (std::vector<float>{7.0f}));
    EXPECT_TRUE(r.inhibiteursA.empty());
    EXPECT_TRUE(r.inhibiteursB.empty());
    EXPECT_TRUE(r.amont.empty());
}

TEST(ReactionLigne, ColonnesDeMetabolites) {
    struct Cas {
        std::string colonne;
        Liste noms;
        std::vector<std::int32_t> coefs;
    };
    const std::vector<Cas> cas = {
        {"", {}, {}},
        {"A", {"A"}, {1}},
        {"2|A-+-B", {"A", "B"}, {2, 1}},
        {"2|H20-+-A", {"A"}, {1}},
        {"H20", {"H20"}, {1}},
        {"2|H2O", {"H2O"}, {2}},
        {"2|A|B", {"A|B"}, {2}},
        {"A-+-A", {"A", "A"}, {1, 1}},
        {"2|", {""}, {2}},
        {" -3|A", {"A"}, {-3}},
        {"+4x|A", {"A"}, {4}},
        {"-+-A", {"-+-A"}, {1}},
        {"A-+--+-B", {"A", "", "B"}, {1, 1, 1}},
    };
    for (const Cas& c : cas) {
        const Reaction substrats(avec(3, c.colonne));
        EXPECT_EQ(substrats.substrats, c.noms) << "colonne '" << c.colonne << "'";
        EXPECT_EQ(substrats.coefSubstrats, c.coefs) << "colonne '" << c.colonne << "'";
        const Reaction produits(avec(4, c.colonne));
        EXPECT_EQ(produits.produits, c.noms) << "colonne '" << c.colonne << "'";
        EXPECT_EQ(produits.coefProduits, c.coefs) << "colonne '" << c.colonne << "'";
    }
}

TEST(ReactionLigne, StockageMetaboliteChoisitLeCote) {
    Reaction r;
    r.StockageMetabolite({"2|A", "B"}, "substrats");
    r.StockageMetabolite({"C"}, "Substrats");  // any other text: products
    // Calls append, so the products gain D after C instead of being replaced.
    r.StockageMetabolite({"3|D"}, "");
    EXPECT_EQ(r.substrats, (Liste{"A", "B"}));
    EXPECT_EQ(r.coefSubstrats, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.produits, (Liste{"C", "D"}));
    EXPECT_EQ(r.coefProduits, (std::vector<std::int32_t>{1, 3}));
}

TEST(ReactionLigne, ColonnesDeConstantes) {
    struct Cas {
        std::string colonne;
        std::vector<float> valeurs;
    };
    const std::vector<Cas> cas = {
        {"", {}},           {"?", {100000.0f}}, {"1.5;?;2", {1.5f, 100000.0f, 2.0f}},
        {"1.5;", {1.5f}},   {"1,5", {1.0f}},    {" 0.25mM", {0.25f}},
        {"1e-3", {0.001f}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Reaction(avec(6, c.colonne)).km, c.valeurs) << "km '" << c.colonne << "'";
        EXPECT_EQ(Reaction(avec(7, c.colonne)).kcat, c.valeurs) << "kcat '" << c.colonne << "'";
    }
    // Appends to the list it is given.
    Reaction r;
    std::vector<float> cible{9.0f};
    // Here the separator is "|", and the 9 already in the list stays first.
    r.remplissageConstante(cible, "1|2", '|');
    EXPECT_EQ(cible, (std::vector<float>{9.0f, 1.0f, 2.0f}));
}

TEST(ReactionLigne, ColonnePH) {
    const std::vector<std::pair<std::string, float>> cas = {
        {"7", 7.0f},  {"6-8", 7.0f},  {"8-6", 7.0f},    {"?", 100000.0f},
        {"7-", 7.0f}, {"6-8-", 7.0f}, {"6.5-7", 6.75f}, {"7.2abc", 7.2f},
    };
    for (const auto& [colonne, valeur] : cas) {
        EXPECT_EQ(Reaction(avec(8, colonne)).pH, std::vector<float>{valeur})
            << "pH '" << colonne << "'";
    }
    // Two ends whose sum leaves the float range still give their midpoint.
    EXPECT_EQ(Reaction(avec(8, "3e38-3e38")).pH, std::vector<float>{3e38f});
}

TEST(ReactionLigne, ColonnePHFatale) {
    // Each of these columns stops the run with ArretExecution and its fixed message, instead of
    // rejecting the line with LigneInvalide.
    for (const std::string colonne : {"5-6-7", "6--8", "1-2-3-4", "---", "?-?-?"}) {
        try {
            Reaction r(avec(8, colonne));
            ADD_FAILURE() << "pH '" << colonne << "' accepted";
        } catch (const ArretExecution& e) {
            EXPECT_EQ(e.message(),
                      "Probleme avec une des valeurs de pH dans la banque de reaction\n");
        }
    }
    // An empty column can only reach the reader directly: split drops it.
    Reaction r;
    // Called directly with an empty text, the reader still throws and adds nothing to pH.
    EXPECT_THROW(r.remplissage_pH("", '-'), ArretExecution);
    EXPECT_TRUE(r.pH.empty());
}

TEST(ReactionLigne, LignesHorsDuFormat) {
    const std::vector<std::pair<std::size_t, std::string>> cas = {
        {3, "x|A"}, {3, "|A"},   {4, "B-+-2147483648|C"},
        {3, " |A"}, {6, "abc"},  {6, "1;;2"},
        {7, ";"},   {7, "1e39"}, {6, "?;-1e40"},
        {8, "abc"}, {8, "?-7"},  {8, "7-?"},
        {8, "-7"},  {8, "1e39"}, {8, "x-7"},
        {8, "-"},   {8, "--"},   {8, "?-?"},
    };
    // In the pH column, an unknown end of a range ("?-7", "?-?"), a leading "-", a lone "-" or
    // "--", and text that is no number all reject the line rather than stop the run.
    for (const auto& [colonne, texte] : cas) {
        EXPECT_THROW(Reaction{avec(colonne, texte)}, LigneInvalide)
            << "colonne " << colonne << " '" << texte << "'";
    }
    // Fewer than nine columns: the line of a reaction whose pH column is empty.
    const Liste huit = split(std::string("1.1.1.1\te\tX\tA\tB\tr\t1\t2\t"), '\t');
    ASSERT_EQ(huit.size(), 8u);
    EXPECT_THROW(Reaction{huit}, LigneInvalide);
    EXPECT_THROW(Reaction{Liste{}}, LigneInvalide);
    // The check on the column count holds in the same way when inhibitor lists are given.
    EXPECT_THROW(Reaction(huit, {inhibiteur("i")}, {}), LigneInvalide);
}

TEST(ReactionLigne, AutresColonnes) {
    for (const auto& [texte, reversible] : std::vector<std::pair<std::string, bool>>{
             {"r", true}, {"R", false}, {"r ", false}, {"?", false}, {"", false}}) {
        EXPECT_EQ(Reaction(avec(5, texte)).reversible, reversible) << "'" << texte << "'";
    }
    Liste dix = colonnes();
    dix.push_back("colonne en trop");
    dix.push_back("?-?-?");
    // Columns after the ninth are ignored, even a pH text that would stop the run if it stood in
    // the ninth.
    const Reaction r(dix);
    const Reaction neuf(colonnes());
    EXPECT_FALSE(r != neuf);
    EXPECT_EQ(r.pH, neuf.pH);
    EXPECT_EQ(r.km, neuf.km);

    // Blanks in the text columns are kept as written, and empty Km and kcat columns give empty
    // lists.
    const Reaction blancs({" E1", " enz ", "X ", " A", "B ", "r", "", "", "7"});
    EXPECT_EQ(blancs.numeroEC, " E1");
    EXPECT_EQ(blancs.nomEnzyme, " enz ");
    EXPECT_EQ(blancs.origine, "X ");
    EXPECT_EQ(blancs.substrats, Liste{" A"});
    EXPECT_EQ(blancs.produits, Liste{"B "});
}

TEST(ReactionLigne, AvecDeuxListesDInhibiteurs) {
    const std::vector<Inhibiteur> premiers{inhibiteur("a", "E", "X"), inhibiteur("b", "E", "Y")};
    const std::vector<Inhibiteur> seconds{inhibiteur("c", "E", "Z")};
    const Reaction r(colonnes(), premiers, seconds);
    // The first list given fills inhibiteursA and the second fills inhibiteursB, each in its own
    // order; the columns are read as without the lists.
    EXPECT_EQ(noms(r.inhibiteursA), (Liste{"a", "b"}));
    EXPECT_EQ(noms(r.inhibiteursB), Liste{"c"});
    const Reaction seule(colonnes());
    EXPECT_EQ(r.numeroEC, seule.numeroEC);
    EXPECT_EQ(r.substrats, seule.substrats);
    EXPECT_EQ(r.coefProduits, seule.coefProduits);
    EXPECT_EQ(r.km, seule.km);
    EXPECT_EQ(r.pH, seule.pH);
    EXPECT_EQ(r.reversible, seule.reversible);
}

TEST(ReactionLigne, CopiePartageLesLiensAmont) {
    Reaction amont1(colonnes()), amont2(avec(0, "2.2.2.2"));
    auto liens =
        std::make_shared<const std::vector<Reaction*>>(std::vector<Reaction*>{&amont1, &amont2});
    auto original = std::make_unique<Reaction>(avec(3, "2|A-+-C"));
    // The upstream links are a vector of pointers owned through a shared_ptr; the reactions they
    // point to are not owned by it.
    original->amont = ListeAmont(liens);
    original->inhibiteursA.push_back(inhibiteur("i"));
    {
        const Reaction copie(*original);
        EXPECT_EQ(copie.substrats, original->substrats);
        EXPECT_EQ(copie.coefSubstrats, original->coefSubstrats);
        EXPECT_EQ(noms(copie.inhibiteursA), Liste{"i"});
        ASSERT_EQ(copie.amont.size(), 2u);
        // The copy points to the same upstream reactions as the original.
        EXPECT_EQ(copie.amont[0], &amont1);
        EXPECT_EQ(copie.amont[1], &amont2);
    }
    // The copy is gone; the original and the linked reactions are intact.
    EXPECT_EQ(original->substrats, (Liste{"A", "C"}));
    EXPECT_EQ(original->amont.size(), 2u);
    // After the copy and then the original are destroyed, amont2 is still intact, so neither of
    // them destroyed the linked reactions.
    original.reset();
    EXPECT_EQ(amont2.numeroEC, "2.2.2.2");
}

// --- Comparisons ------------------------------------------------------------

TEST(ReactionOrdre, ClesDifferentes) {
    struct Cas {
        Reaction petite, grande;
    };
    // The order key is the EC number, then the origine, both compared byte by byte ("2.10" before
    // "2.9"), then the number of substrates, then the number of products.
    const std::vector<Cas> cas = {
        {reaction("2.1", "X", "Z", "Z"), reaction("2.2", "A", "A", "A")},
        {reaction("2.10", "X", "A", "B"), reaction("2.9", "X", "A", "B")},
        {reaction("2.1", "X", "A", "B"), reaction("2.1.5", "X", "A", "B")},
        {reaction("2.1", "Ab", "A", "B"), reaction("2.1", "ab", "A", "B")},
        // Fewer substrates first, whatever the names and the products.
        {reaction("2.1", "X", "Z", "P-+-Q-+-R"), reaction("2.1", "X", "A-+-B", "P")},
        {reaction("2.1", "X", "A", "B"), reaction("2.1", "X", "A", "B-+-C")},
        // Bytes above 127 come after the ASCII letters.
        {reaction("2.z", "X", "A", "B"), reaction("2.\xc3\xa9", "X", "A", "B")},
    };
    // In every case the two reactions differ, so != holds in both directions.
    for (const Cas& c : cas) {
        EXPECT_TRUE(c.petite < c.grande) << c.petite.numeroEC << " " << c.grande.numeroEC;
        EXPECT_FALSE(c.grande < c.petite) << c.petite.numeroEC << " " << c.grande.numeroEC;
        EXPECT_TRUE(c.petite != c.grande);
        EXPECT_TRUE(c.grande != c.petite);
    }
}

TEST(ReactionOrdre, MemeCle) {
    struct Cas {
        Reaction a, b;
        bool egales;
    };
    const std::vector<Cas> cas = {
        {reaction("2.1", "X", "A-+-B", "C"), reaction("2.1", "X", "B-+-A", "C"), true},
        {reaction("2.1", "X", "A", "C"), reaction("2.1", "X", "X", "C"), false},
        {reaction("2.1", "X", "A", "C"), reaction("2.1", "X", "A", "D"), false},
        {reaction("2.1", "X", "A-+-A-+-B", "C"), reaction("2.1", "X", "A-+-B-+-B", "C"), false},
        {reaction("2.1", "X", "A-+-B", "C-+-D"), reaction("2.1", "X", "B-+-A", "D-+-C"), true},
        {reaction("2.1", "X", "", ""), reaction("2.1", "X", "", ""), true},
        // What the comparisons ignore: enzyme, coefficients, reversibility, constants.
        {Reaction({"2.1", "e1", "X", "2|A", "B", "r", "1", "2", "7"}),
         Reaction({"2.1", "e2", "X", "A", "3|B", "?", "?;4", "", "5-6"}), true},
    };
    for (const Cas& c : cas) {
        // With the same key, a < b holds exactly when both have the same substrate names and the
        // same product names in any order, repeats counted; b < a gives the same answer, and != is
        // its negation.
        EXPECT_EQ(c.a < c.b, c.egales);
        EXPECT_EQ(c.b < c.a, c.egales);
        EXPECT_EQ(c.a != c.b, !c.egales);
        EXPECT_EQ(c.b != c.a, !c.egales);
    }
    Reaction a = reaction("2.1", "X", "A", "B");
    a.inhibiteursA.push_back(inhibiteur("i"));
    const Reaction b = reaction("2.1", "X", "A", "B");
    // Inhibitors play no part, so a with one inhibitor still compares like b; a < a is true.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a < a);
    EXPECT_FALSE(a != a);
}

TEST(ReactionOrdre, LesListesNeChangentPas) {
    const Reaction a = reaction("2.1", "X", "C-+-A-+-B", "Z-+-Y");
    const Reaction b = reaction("2.1", "X", "B-+-C-+-A", "Y-+-Z");
    // The comparisons do not reorder the stored lists, which keep the order they were read in.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a.memeReaction(&b));
    EXPECT_EQ(a.substrats, (Liste{"C", "A", "B"}));
    EXPECT_EQ(b.produits, (Liste{"Y", "Z"}));
}

// The linear scan of the ordered insertion, over the operators alone.
void inserer(std::vector<Reaction>& liste, const Reaction& nouvelle) {
    // Skips each element that compares < to the new one; with an equal key, that means each
    // reaction equal to it.
    std::size_t i = 0;
    while (i < liste.size() && liste[i] < nouvelle) ++i;
    // Only the element just before the stop is checked for equality, and none is checked when the
    // stop is at 0.
    if (i > 0 && !(liste[i - 1] != nouvelle)) return;
    liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(i), nouvelle);
}

TEST(ReactionOrdre, InsertionOrdonnee) {
    const Reaction A({"2.1", "A", "X", "M", "N", "r", "", "", "7"});
    const Reaction A2({"2.1", "A2", "X", "M", "N", "", "", "", "8"});
    const Reaction B({"2.1", "B", "X", "Q", "N", "r", "", "", "7"});
    auto enzymes = [](const std::vector<Reaction>& l) {
        Liste n;
        for (const Reaction& r : l) n.push_back(r.nomEnzyme);
        return n;
    };
    std::vector<Reaction> l1;
    inserer(l1, B);
    // Into [B], A stops at 0 because B < A is false (same key, other substrate), giving [A, B].
    inserer(l1, A);
    EXPECT_EQ(enzymes(l1), (Liste{"A", "B"}));
    // A2 passes A (same names, so A < A2 holds), stops at B, and finds A just before it, so it is
    // taken as a duplicate.
    inserer(l1, A2);
    EXPECT_EQ(enzymes(l1), (Liste{"A", "B"}));

    std::vector<Reaction> l2;
    inserer(l2, A);
    inserer(l2, B);
    // Into [A], B stops at 0 because A < B is false, so B goes first.
    EXPECT_EQ(enzymes(l2), (Liste{"B", "A"}));
    inserer(l2, A2);
    // A2 stops at once before B and has nothing before it to check, so it goes in although A holds
    // the same reaction.
    EXPECT_EQ(enzymes(l2), (Liste{"A2", "B", "A"}));

    std::vector<Reaction> l3;
    inserer(l3, Reaction({"1.0", "debut", "X", "M", "N", "r", "", "", "7"}));
    inserer(l3, Reaction({"3.0", "fin", "X", "M", "N", "r", "", "", "7"}));
    inserer(l3, A);
    inserer(l3, Reaction({"9.0", "dernier", "X", "M", "N", "r", "", "", "7"}));
    // With different EC numbers the key alone orders them: "1.0", then "2.1", then "3.0", then
    // "9.0".
    EXPECT_EQ(enzymes(l3), (Liste{"debut", "A", "fin", "dernier"}));
}

TEST(ReactionMemeReaction, NomsSeulement) {
    const Reaction autreEC = reaction("9.9", "Y", "B-+-A", "C");
    // memeReaction compares only the substrate and product names, each side in any order, and
    // ignores the EC number and the origine.
    EXPECT_TRUE(reaction("1.1", "X", "A-+-B", "C").memeReaction(&autreEC));
    const Reaction ab = reaction("1.1", "X", "A", "B");
    const Reaction ba = reaction("1.1", "X", "B", "A");
    // Substrates and products are not swapped: A to B is not B to A.
    EXPECT_FALSE(ab.memeReaction(&ba));
    const Reaction vide1 = reaction("1.1", "X", "", "");
    const Reaction vide2 = reaction("2.2", "Y", "", "");
    EXPECT_TRUE(vide1.memeReaction(&vide2));
    const Reaction aab = reaction("1.1", "X", "A-+-A", "B");
    const Reaction abb = reaction("1.1", "X", "A-+-B", "B");
    // Repeats count, so A, A and B differs from A, B and B.
    EXPECT_FALSE(aab.memeReaction(&abb));
}

TEST(ReactionMemeInhibiteurs, ListesDeNoms) {
    Reaction a = reaction("1.1", "X", "A", "B");
    Reaction b = reaction("1.1", "X", "A", "B");

    // Lengths differ: nothing is sorted.
    a.inhibiteursA = {inhibiteur("y")};
    a.inhibiteursB = {inhibiteur("z"), inhibiteur("w")};
    b.inhibiteursA = {inhibiteur("y"), inhibiteur("x")};
    b.inhibiteursB = {inhibiteur("z"), inhibiteur("w")};
    EXPECT_FALSE(a.memeInhibiteurs(&b));
    EXPECT_EQ(noms(a.inhibiteursB), (Liste{"z", "w"}));
    EXPECT_EQ(noms(b.inhibiteursA), (Liste{"y", "x"}));
    // Second lists differ in length.
    a.inhibiteursA = {inhibiteur("y"), inhibiteur("x")};
    a.inhibiteursB = {inhibiteur("z")};
    // Here the A lists have the same length but the B lists do not; the result is false and a's A
    // list stays unsorted.
    EXPECT_FALSE(a.memeInhibiteurs(&b));
    EXPECT_EQ(noms(a.inhibiteursA), (Liste{"y", "x"}));

    // Same names in another order, records otherwise different: true, sorted.
    a.inhibiteursA = {inhibiteur("y", "E1", "X", "1"), inhibiteur("x", "E1", "X", "?")};
    a.inhibiteursB = {};
    b.inhibiteursA = {inhibiteur("x", "E2", "Y", "3"), inhibiteur("y", "E3", "Z", "4")};
    b.inhibiteursB = {};
    // Only names count: both reactions' A lists are sorted by name in place and then match.
    EXPECT_TRUE(a.memeInhibiteurs(&b));
    EXPECT_EQ(noms(a.inhibiteursA), (Liste{"x", "y"}));
    EXPECT_EQ(noms(b.inhibiteursA), (Liste{"x", "y"}));

    // Names crossed between the two lists: false, yet all four lists sorted.
    a.inhibiteursA = {inhibiteur("x")};
    a.inhibiteursB = {inhibiteur("y")};
    b.inhibiteursA = {inhibiteur("y")};
    b.inhibiteursB = {inhibiteur("x")};
    // x and y sit in different lists in the two reactions, and each list is compared only with its
    // counterpart.
    EXPECT_FALSE(a.memeInhibiteurs(&b));

    a.inhibiteursA = {inhibiteur("x"), inhibiteur("x")};
    a.inhibiteursB = {inhibiteur("d"), inhibiteur("c")};
    b.inhibiteursA = {inhibiteur("y"), inhibiteur("x")};
    b.inhibiteursB = {inhibiteur("c"), inhibiteur("d")};
    // The A lists differ in names (x, x against x, y), yet the B lists are sorted as well.
    EXPECT_FALSE(a.memeInhibiteurs(&b));
    EXPECT_EQ(noms(a.inhibiteursB), (Liste{"c", "d"}));
    EXPECT_EQ(noms(b.inhibiteursA), (Liste{"x", "y"}));

    Reaction c = reaction("1.1", "X", "A", "B");
    Reaction d = reaction("2.2", "Y", "Q", "R");
    // Neither reaction has any inhibitor, so they match whatever their other fields.
    EXPECT_TRUE(c.memeInhibiteurs(&d));
}

}  // namespace
