// The SBML documents as libSBML reads them: no XML error whatever bytes the
// names hold, and the species, reactions, reactants, products and modifiers
// of the network. libSBML runs in the program lecteur_sbml.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Reaction.h"
#include "ecritureReseau.h"
#include "fonctions.h"
#include "sbml_lu.h"
#include "reseau_essai.h"
#include "support.h"

namespace {

using essai::DocumentLu;
using essai::lireSbml;
using essai::ReactionLue;

using essai::inhibiteurs;
using essai::reaction;

// Writes the reactions with ecritureReseau_xml and returns its result. The writer takes pointers
// into the vector, so the vector must not grow while it runs. Its console output is captured and
// dropped so it stays out of the test log.
bool ecrire(std::vector<Reaction>& reactions, const std::string& fichier) {
    std::vector<Reaction*> reseau;
    for (Reaction& r : reactions) reseau.push_back(&r);
    testing::internal::CaptureStdout();
    const bool ecrit = ecritureReseau_xml(reseau, fichier);
    testing::internal::GetCapturedStdout();
    return ecrit;
}

TEST(LectureSbml, ExempleTravaille) {
    std::vector<Reaction> reactions = {
        reaction("EC1", "E1", {"A", "B"}, {"P"}, true, {}, {"I"}),
        reaction("EC2", "E2", {"B", "A"}, {"P"}, false, {}, {"I"}),
    };
    const std::string fichier = essai::repertoireTemporaire() + "/reseau.xml";
    ASSERT_TRUE(ecrire(reactions, fichier));
    const DocumentLu document = lireSbml(fichier);

    EXPECT_EQ(document.erreurs, std::vector<std::string>{});
    EXPECT_EQ(document.modele, fichier);
    // Species are expected to be numbered by first appearance, in the order enzyme, substrates,
    // products, inhibitors. The first reaction gives E1, A, B, P and I, and only E2 is new in the
    // second, which gives s1 to s6.
    EXPECT_EQ(document.nomParId, (std::map<std::string, std::string>{
                                    {"s1", "E1"}, {"s2", "A"}, {"s3", "B"},
                                    {"s4", "P"}, {"s5", "I"}, {"s6", "E2"}}));
    // Both reactions have the same metabolites in a different order, so a single element is
    // expected. It keeps the first reaction's reactant order and reversibility and lists both
    // enzymes as catalysts.
    ASSERT_EQ(document.reactions.size(), 1u);
    const ReactionLue& lue = document.reactions[0];
    // Reaction ids continue after the species: 6 species, so the first reaction is re7.
    EXPECT_EQ(lue.id, "re7");
    EXPECT_TRUE(lue.reversible);
    EXPECT_EQ(lue.reactifs, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(lue.produits, (std::vector<std::string>{"P"}));
    EXPECT_EQ(lue.catalyseurs, (std::vector<std::string>{"E1", "E2"}));
    EXPECT_EQ(lue.inhibiteurs, (std::vector<std::string>{"I"}));
}

TEST(LectureSbml, ReseauVide) {
    std::vector<Reaction> reactions;
    const std::string fichier = essai::repertoireTemporaire() + "/vide.xml";
    // An empty network must still give a document that reads without error and has no species and
    // no reactions.
    ASSERT_TRUE(ecrire(reactions, fichier));
    const DocumentLu document = lireSbml(fichier);
    EXPECT_EQ(document.erreurs, std::vector<std::string>{});
    EXPECT_TRUE(document.nomParId.empty());
    EXPECT_TRUE(document.reactions.empty());
}

// Names with markup characters, controls, invalid UTF-8 and characters that
// XML forbids, in every role, and in the model path.
TEST(LectureSbml, NomsQuelconques) {
    // The UTF-8 bytes of U+FFFD, the replacement character, which some names below are expected to
    // read back with.
    const std::string U_FFFD = "\xEF\xBF\xBD";
    // Each name and the name libSBML reads back.
    const std::vector<std::pair<std::string, std::string>> noms = {
        {"A&B", "A&B"},
        {"<x>", "<x>"},
        {"q\"'", "q\"'"},
        {"tab\tcr\rlf\n", "tab\tcr\rlf\n"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {std::string("c\x01\x00", 3), "c" + U_FFFD + U_FFFD},
        {"s\xED\xA0\x80", "s" + U_FFFD},
        {"\xEF\xBF\xBF\xEF\xBF\xBE", U_FFFD + U_FFFD},
        {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
        {"\xC0\xAF\xFF", "\xC3\x80\xC2\xAF\xC3\xBF"},
        {"]]>", "]]>"},
        {"", ""},
    };
    // Maps each name to what libSBML should return, so that expected lists can be translated with
    // lu.at. Every name used must be registered here, or at throws.
    std::map<std::string, std::string> lu;
    for (const auto& n : noms) lu[n.first] = n.second;

    // A fixed seed gives the same 60 reactions on every run.
    std::mt19937 alea(7);
    const auto un = [&]() { return noms[alea() % noms.size()].first; };
    // plusieurs(max) draws between 0 and max names, and a name may be drawn more than once.
    const auto plusieurs = [&](unsigned max) {
        std::vector<std::string> liste;
        for (unsigned n = alea() % (max + 1); n > 0; --n) liste.push_back(un());
        return liste;
    };
    std::vector<Reaction> reactions;
    for (int k = 0; k < 60; ++k) {
        // A product of its own: no reaction absorbs another.
        std::vector<std::string> produits = {"M" + itos(k)};
        // Registered so that lus can translate this name.
        lu["M" + itos(k)] = "M" + itos(k);
        for (const std::string& p : plusieurs(2)) produits.push_back(p);
        reactions.push_back(reaction("EC" + itos(k), un(), plusieurs(3), produits, alea() % 2 == 0,
                                     plusieurs(3), plusieurs(3)));
    }

    // The directory name holds markup characters and a raw byte, so the model id, which holds the
    // path, goes through the same escaping as the names.
    const std::string dossier = essai::repertoireTemporaire() + "/d&<\xE9";
    std::filesystem::create_directory(dossier);
    const std::string fichier = dossier + "/r\"'>.xml";
    ASSERT_TRUE(ecrire(reactions, fichier));
    const DocumentLu document = lireSbml(fichier);

    EXPECT_EQ(document.erreurs, std::vector<std::string>{});
    // The raw last byte of the directory name is expected back as a two-byte sequence. The rest of
    // the path, quotes and angle bracket included, reads back unchanged.
    EXPECT_EQ(document.modele, dossier.substr(0, dossier.size() - 1) + "\xC3\xA9/r\"'>.xml");

    std::set<std::string> distincts;
    for (const Reaction& r : reactions) {
        distincts.insert(r.nomEnzyme);
        distincts.insert(r.substrats.begin(), r.substrats.end());
        distincts.insert(r.produits.begin(), r.produits.end());
        for (const Inhibiteur& i : r.inhibiteursA) distincts.insert(i.nom);
        for (const Inhibiteur& i : r.inhibiteursB) distincts.insert(i.nom);
    }
    // There is one species per distinct name, whatever roles that name plays.
    EXPECT_EQ(document.nomParId.size(), distincts.size());

    const auto lus = [&lu](const std::vector<std::string>& liste) {
        std::vector<std::string> resultat;
        for (const std::string& nom : liste) resultat.push_back(lu.at(nom));
        return resultat;
    };
    // The unique product of each reaction keeps reactions from merging, so elements and reactions
    // correspond one to one, in the same order.
    ASSERT_EQ(document.reactions.size(), reactions.size());
    for (std::size_t k = 0; k < reactions.size(); ++k) {
        SCOPED_TRACE(k);
        const Reaction& r = reactions[k];
        const ReactionLue& l = document.reactions[k];
        EXPECT_EQ(l.reversible, r.reversible);
        EXPECT_EQ(l.reactifs, lus(r.substrats));
        EXPECT_EQ(l.produits, lus(r.produits));
        // Nothing merges, so the only catalyst is the reaction's own enzyme.
        EXPECT_EQ(l.catalyseurs, lus({r.nomEnzyme}));
        std::vector<std::string> attendus;
        std::set<std::string> vus;
        // Inhibitors are expected with the B list first and then the A list, each name once at its
        // first occurrence. For example, B = {X} and A = {Y, X} gives X, Y.
        for (const auto* liste : {&r.inhibiteursB, &r.inhibiteursA}) {
            for (const Inhibiteur& i : *liste) {
                if (vus.insert(i.nom).second) attendus.push_back(i.nom);
            }
        }
        EXPECT_EQ(l.inhibiteurs, lus(attendus));
    }
}

}  // namespace
