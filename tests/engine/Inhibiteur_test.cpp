/*
 * Tests how an inhibitor record is read from its five columns (EC number, origine, name, Ki,
 * IC50), either as a list of pieces or straight from the tab-separated line. It also covers which
 * values reject the line, how inhibitors are ordered, and when two metabolites are equal.
 */
#include "Inhibiteur.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ArretExecution.h"
#include "Metabolite.h"
#include "fonctions.h"

namespace {

using Liste = std::vector<std::string>;

TEST(InhibiteurLigne, CinqColonnes) {
    const Inhibiteur i(Liste{"E1", "X", "inh", "?", "2.5"});
    EXPECT_EQ(i.numeroEC, "E1");
    EXPECT_EQ(i.origine, "X");
    EXPECT_EQ(i.nom, "inh");
    // A "?" in a value column reads as 100000.
    EXPECT_EQ(i.ki, 100000.0);
    EXPECT_EQ(i.ic50, 2.5);

    // Values are read in single precision, then widened.
    const Inhibiteur dixieme(Liste{"E1", "X", "inh", "0.1", " 1,5"});
    EXPECT_EQ(dixieme.ki, static_cast<double>(0.1f));
    EXPECT_NE(dixieme.ki, 0.1);
    // The leading blank is skipped and reading stops at the comma, so " 1,5" gives 1.
    EXPECT_EQ(dixieme.ic50, 1.0);

    // Texts are kept as written: their blanks and case are not touched.
    const Inhibiteur blancs(Liste{" E1", "x ", "Inh", "1", "2"});
    EXPECT_EQ(blancs.numeroEC, " E1");
    EXPECT_EQ(blancs.origine, "x ");
    EXPECT_EQ(blancs.nom, "Inh");
}

TEST(InhibiteurLigne, AutreNombreDeColonnes) {
    const std::vector<std::string> lignes = {
        "E1\tX\tinh\t?",
        "E1\tX\tinh\t?\t2.5\tplus",
        "E1\tX\tinh\t?\t",  // empty last column: four pieces
        "",
    };
    for (const std::string& ligne : lignes) {
        // With four, six or zero pieces there is no error; the record just keeps its texts empty.
        const Inhibiteur i(split(ligne, '\t'));
        EXPECT_EQ(i.numeroEC, "") << ligne;
        EXPECT_EQ(i.origine, "") << ligne;
        EXPECT_EQ(i.nom, "") << ligne;
    }
    // A trailing tab after a complete fifth column adds no piece.
    const Inhibiteur complet(split(std::string("E1\tX\tinh\t?\t2.5\t"), '\t'));
    EXPECT_EQ(complet.nom, "inh");
    EXPECT_EQ(complet.ic50, 2.5);
    // Six columns with a malformed value: still no error, only empty texts.
    EXPECT_NO_THROW(Inhibiteur(Liste{"E1", "X", "inh", "abc", "abc", "x"}));
}

// Read from the line itself, an inhibitor is the one its list of columns
// gives, or the line is rejected alike.
TEST(InhibiteurLigne, DepuisLaLigneCommeDepuisSesColonnes) {
    const std::vector<std::string> lignes = {
        "E1\tX\tinh\t?\t2.5",
        "E1\tX\tinh\t0.1\t 1,5",
        " E1\tx \tInh\t1\t2",
        "E1\tune origine bien longue\tun inhibiteur au nom long\t3\t?",
        "E1\t\tinh\t?\t?",
        "\t\t\t?\t?",
        "E1\tX\tinh\t?\t2.5\t",
        "E1\tX\tinh\t?",
        "E1\tX\tinh\t?\t2.5\tplus",
        "E1\tX\tinh\t?\t",
        "",
        "E1\tX\tinh\tabc\tabc\tx",
        "E1\tX\tinh\tabc\t1",
        "E1\tX\tinh\t1\t-1e39",
    };
    for (const std::string& ligne : lignes) {
        bool rejetee = false;
        // Declared outside the try, so that the record read from the columns is still there to
        // compare with after the try.
        Inhibiteur attendu;
        try {
            attendu = Inhibiteur(split(ligne, '\t'));
        } catch (const LigneInvalide&) {
            rejetee = true;
        }
        // A line that is rejected from its columns must also be rejected by the line reader, with
        // the same exception type.
        if (rejetee) {
            EXPECT_THROW(Inhibiteur{std::string_view(ligne)}, LigneInvalide) << ligne;
            continue;
        }
        const Inhibiteur lu{std::string_view(ligne)};
        EXPECT_EQ(lu.numeroEC, attendu.numeroEC) << ligne;
        EXPECT_EQ(lu.origine, attendu.origine) << ligne;
        EXPECT_EQ(lu.nom, attendu.nom) << ligne;
        EXPECT_EQ(lu.ki, attendu.ki) << ligne;
        EXPECT_EQ(lu.ic50, attendu.ic50) << ligne;
    }
}

TEST(InhibiteurLigne, ValeursHorsDuFormat) {
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"abc", "1"},  {"1", "abc"},   {"", "1"},   {"1", " "},
        {"1e39", "1"}, {"1", "-1e39"}, {"??", "1"},
    };
    for (const auto& [ki, ic50] : cas) {
        // Text that is no number, an empty or blank value, a value beyond the float range (1e39 is
        // above about 3.4e38) and a doubled "?" each throw LigneInvalide.
        EXPECT_THROW(Inhibiteur(Liste{"E1", "X", "inh", ki, ic50}), LigneInvalide)
            << ki << " / " << ic50;
    }
}

TEST(InhibiteurOrdre, ParNomSeulement) {
    auto nomme = [](const std::string& nom, const std::string& ec = "E",
                    const std::string& ki = "1") {
        return Inhibiteur(Liste{ec, "X", nom, ki, "?"});
    };
    EXPECT_TRUE(nomme("a") < nomme("b"));
    EXPECT_FALSE(nomme("b") < nomme("a"));
    // Names are compared byte by byte, so "B" (66) comes before "a" (97).
    EXPECT_TRUE(nomme("B") < nomme("a"));
    EXPECT_TRUE(nomme("ab") < nomme("abc"));
    EXPECT_FALSE(nomme("abc") < nomme("ab"));
    // With the same name but another EC number and Ki, neither comes first, so the two count as
    // equivalent in a sort.
    EXPECT_FALSE(nomme("a", "E1", "1") < nomme("a", "E2", "?"));
    EXPECT_FALSE(nomme("a", "E2", "?") < nomme("a", "E1", "1"));
}

TEST(MetaboliteRecord, EgaliteParNomEtReactionInitiale) {
    // The two ints only supply distinct addresses; the test compares the pointers and never goes
    // through them.
    int x = 0, y = 0;
    Reaction* r1 = reinterpret_cast<Reaction*>(&x);
    Reaction* r2 = reinterpret_cast<Reaction*>(&y);
    const Metabolite m("ATP", r1);
    ASSERT_EQ(m.reactions.size(), 1u);
    EXPECT_EQ(*m.reactions.begin(), r1);

    // Equality looks at the name alone, exact in case and blanks; a different first reaction does
    // not make the two metabolites differ.
    EXPECT_TRUE(m == Metabolite("ATP", r2));
    EXPECT_FALSE(m == Metabolite("atp", r1));
    EXPECT_FALSE(m == Metabolite("ATP ", r1));
}

}  // namespace
