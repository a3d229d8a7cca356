/*
 * Tests the text stream FluxTexte: writing text, characters and views, reading the text back line
 * by line as views, rewinding, jumping to the end, reserving and trimming room, and copying or
 * moving it. The helper lignes reads every remaining line and joins them, each followed by "|", so
 * that one string can be compared with the result of a whole read.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "FluxTexte.h"

namespace {

std::string lignes(FluxTexte& flux) {
    std::string lues;
    std::string_view ligne;
    while (flux.lireLigne(ligne)) lues += std::string(ligne) + "|";
    return lues;
}

TEST(FluxTexte, ecritLitEtRembobine) {
    FluxTexte flux;
    EXPECT_TRUE(flux.vide());
    flux.ecrire("a\tb\n");
    flux.ecrire('c');
    flux.ecrire(std::string_view("\n\nd"));
    EXPECT_EQ(flux.str(), "a\tb\nc\n\nd");
    // A last line without a line end is still read, and the empty line between the two line ends
    // reads as an empty piece, giving "c||d".
    EXPECT_EQ(lignes(flux), "a\tb|c||d|");
    EXPECT_TRUE(flux.fin());
    flux.rembobiner();
    EXPECT_EQ(lignes(flux), "a\tb|c||d|");
}

// Going to the end leaves the stream as reading its lines to the failing
// read does, wherever it was.
TEST(FluxTexte, vaALaFinCommeEnLisant) {
    for (const std::string texte : {"", "a\nb", "a\nb\n", "\n\n"}) {
        // Up to three reads come first, which is more lines than some of the texts hold, so reads
        // that already fail are covered too.
        for (std::size_t lues = 0; lues <= 3; ++lues) {
            FluxTexte lu;
            FluxTexte saute;
            lu.ecrire(texte);
            saute.ecrire(texte);
            std::string_view ligne;
            for (std::size_t k = 0; k < lues; ++k) {
                lu.lireLigne(ligne);
                saute.lireLigne(ligne);
            }
            lignes(lu);
            saute.allerALaFin();
            EXPECT_EQ(saute.position(), lu.position()) << texte << " " << lues;
            EXPECT_TRUE(saute.fin());
            EXPECT_FALSE(saute.lireLigne(ligne));
            saute.rembobiner();
            lu.rembobiner();
            EXPECT_EQ(lignes(saute), lignes(lu));
        }
    }
}

// A view of the stream's own text can be written to it, also when the
// stream must grow for it.
TEST(FluxTexte, ecritSaPropreVueEnGrandissant) {
    FluxTexte flux;
    std::string attendu = "xyz\n";
    flux.ecrire(attendu);
    // Each round appends the text without its first character, so a length n becomes 2n - 1: 4, 7,
    // 13, 25 and so on, up to 12289 after twelve rounds, which makes the buffer grow many times.
    for (int i = 0; i < 12; ++i) {
        flux.ecrire(flux.str().substr(1));
        attendu += attendu.substr(1);
        ASSERT_EQ(flux.str(), attendu) << i;
    }
}

TEST(FluxTexte, placeAjouteeRempliePuisRaccourcie) {
    FluxTexte flux;
    flux.ecrire("l1\n");
    flux.reserver(10);
    char* place = flux.ajouterPlace(100);
    const std::string suite = "l2\nl3\n";
    suite.copy(place, suite.size());
    // The three bytes already there plus the six copied give 9; the 94 unused bytes of the added
    // room are cut.
    flux.raccourcir(3 + suite.size());
    EXPECT_EQ(flux.str(), "l1\nl2\nl3\n");
    flux.raccourcir(1000);  // never longer
    EXPECT_EQ(flux.str().size(), 9u);
}

TEST(FluxTexte, copieEtDeplacementGardentTexteEtPosition) {
    FluxTexte flux;
    flux.ecrire("a\nb\nc\n");
    std::string_view ligne;
    ASSERT_TRUE(flux.lireLigne(ligne));

    FluxTexte copie(flux);
    EXPECT_EQ(copie.str(), flux.str());
    // Different data pointers show that the copy has its own buffer rather than a shared one.
    EXPECT_NE(copie.str().data(), flux.str().data());
    EXPECT_EQ(lignes(copie), "b|c|");

    FluxTexte deplace(std::move(flux));
    EXPECT_EQ(lignes(deplace), "b|c|");
    EXPECT_TRUE(flux.vide());  // NOLINT: a moved-from stream is empty

    FluxTexte affecte;
    affecte.ecrire("z\n");
    affecte = copie;
    EXPECT_EQ(affecte.str(), "a\nb\nc\n");
    affecte = FluxTexte();
    EXPECT_TRUE(affecte.vide());
}

}  // namespace
