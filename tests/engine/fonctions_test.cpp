/*
 * Tests the text and number helpers of fonctions.h with GoogleTest: splitting, comparing lists of
 * strings, digit checks, integer text, float checking and reading, and argument lookup. Most tests
 * walk a table of cases and tag each failure with its input. Two tests check against a reference:
 * one cuts every short text the way repeated std::string::find cuts it, the other compares
 * lireFloat bit for bit with strtof on fixed and seeded random decimals. The locale tests install
 * a global C++ or C locale, read their results, and restore the previous locale before any
 * expectation, so a failing check never leaves the locale changed.
 */
#include "fonctions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <string>
#include <vector>

namespace {

using Liste = std::vector<std::string>;

// One input text and the exact pieces split must give for it, in order, empty pieces included.
struct CasSplit {
    std::string texte;
    Liste pieces;
};

TEST(Split, ParCaractereCommeGetline) {
    // The character form keeps leading and inner empty pieces but drops one trailing empty piece,
    // so ";;" gives two empty pieces and "" gives none; the case with an embedded NUL byte
    // requires the full std::string length to be used.
    const std::vector<CasSplit> cas = {
        {"", {}},
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {"a;b;", {"a", "b"}},
        {";a", {"", "a"}},
        {"a;;b", {"a", "", "b"}},
        {";", {""}},
        {";;", {"", ""}},
        {" a ; b ", {" a ", " b "}},
        {std::string("a\0b;c", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const CasSplit& c : cas) {
        EXPECT_EQ(split(c.texte, ';'), c.pieces) << "texte '" << c.texte << "'";
    }
}

TEST(Split, ParChaine) {
    // Unlike the character form, a separator at position 0 leaves the whole text as one piece;
    // overlapping separators cut at the first match and resume after it, so "A-+-+-B" gives "A"
    // and "+-B".
    const std::vector<CasSplit> cas = {
        {"", {}},
        {"A", {"A"}},
        {"A-+-B", {"A", "B"}},
        {"A-+-B-+-C", {"A", "B", "C"}},
        {"A-+-", {"A"}},
        {"A-+--+-B", {"A", "", "B"}},
        {"A-+--+-", {"A", ""}},
        {"-+-A-+-B", {"-+-A-+-B"}},
        {"-+-", {"-+-"}},
        {"A-+-+-B", {"A", "+-B"}},
        {"A-+B", {"A-+B"}},
        {"2|A-+-B", {"2|A", "B"}},
    };
    for (const CasSplit& c : cas) {
        EXPECT_EQ(split(c.texte, std::string("-+-")), c.pieces) << "texte '" << c.texte << "'";
    }
}

// Every short text over the separators' own characters, cut as repeated
// std::string::find calls cut it, for separators whose characters repeat.
TEST(Split, ParChaineCommeFind) {
    // Reference cutter: an empty text gives no pieces, and no match or a match at 0 gives the
    // whole text. Otherwise it cuts at each match found from the end of the previous one and keeps
    // the rest only when it is non-empty. For "a-+-" the match at 1 gives "a", the position
    // becomes 4, equal to the size, so nothing more is added.
    const auto attendu = [](const std::string& texte, const std::string& separateur) {
        Liste pieces;
        if (texte.empty()) return pieces;
        std::size_t occurrence = texte.find(separateur);
        if (occurrence == std::string::npos || occurrence == 0) return Liste{texte};
        std::size_t position = 0;
        while (occurrence != std::string::npos) {
            pieces.push_back(texte.substr(position, occurrence - position));
            position = occurrence + separateur.size();
            occurrence = texte.find(separateur, position);
        }
        if (position < texte.size()) pieces.push_back(texte.substr(position));
        return pieces;
    };
    const std::string alphabet = "-+a";
    for (const std::string separateur : {"-+-", "+-+", "--+", "aaa", "-+"}) {
        for (std::size_t longueur = 0; longueur <= 7; ++longueur) {
            std::size_t combinaisons = 1;
            // combinaisons is 3 to the power longueur, so length 7 gives 2187 texts for each
            // separator.
            for (std::size_t k = 0; k < longueur; ++k) combinaisons *= alphabet.size();
            for (std::size_t n = 0; n < combinaisons; ++n) {
                std::string texte;
                // Writes n in base 3, least significant digit first, each digit picking a
                // character: n=5 with length 2 gives 5%3=2 for 'a', then 1%3=1 for '+', so "a+".
                for (std::size_t k = 0, reste = n; k < longueur; ++k, reste /= alphabet.size()) {
                    texte += alphabet[reste % alphabet.size()];
                }
                // ASSERT stops at the first mismatch instead of reporting thousands of them.
                ASSERT_EQ(split(texte, separateur), attendu(texte, separateur))
                    << "texte '" << texte << "' separateur '" << separateur << "'";
            }
        }
    }
}

// With an empty separator a non-empty text stays whole and an empty text gives no pieces.
TEST(Split, ParChaineVide) {
    EXPECT_EQ(split(std::string("abc"), std::string()), Liste{"abc"});
    EXPECT_EQ(split(std::string(), std::string()), Liste{});
}

// Multiplicities count, not just the set of names: {"a","a","b"} and {"a","b","b"} have the same
// size and names but differ. Each case is checked both ways round.
TEST(MemeContenu, MultiensemblesDansToutOrdre) {
    struct Cas {
        Liste a, b;
        bool attendu;
    };
    const std::vector<Cas> cas = {
        {{"a", "b", "a"}, {"b", "a", "a"}, true},
        {{"a", "a", "b"}, {"a", "b", "b"}, false},
        {{"a"}, {"a", "a"}, false},
        {{}, {}, true},
        {{"a", "b"}, {"b", "a"}, true},
        {{"a", "a"}, {"a", "b"}, false},
        {{"a", "b"}, {"b", "b"}, false},
        {{"A"}, {"a"}, false},
        {{"a "}, {"a"}, false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(memeContenu(c.a, c.b), c.attendu);
        EXPECT_EQ(memeContenu(c.b, c.a), c.attendu);
    }
}

TEST(MemeContenu, GrandesListes) {
    // Beyond the small-list buffer: 40 elements, one list the reverse of the other.
    Liste a, b;
    // i%13 over 40 values gives m0 four times and m1 to m12 three times each.
    for (int i = 0; i < 40; ++i) a.push_back("m" + std::to_string(i % 13));
    b.assign(a.rbegin(), a.rend());
    EXPECT_TRUE(memeContenu(a, b));
    b[5] = "autre";
    EXPECT_FALSE(memeContenu(a, b));
    // Same set of names, one multiplicity moved from one name to another.
    Liste c = a;
    // c now holds m0 three times and m1 four times: the same size and names as a, with different
    // counts.
    c[0] = c[1];
    ASSERT_NE(a[0], a[1]);
    EXPECT_FALSE(memeContenu(a, c));
}

// Both helpers compare exact bytes, so case and trailing spaces count; the empty string is an
// ordinary element.
TEST(ListesDeTextes, ElementCommunEtEstPresent) {
    EXPECT_TRUE(elementCommun({"x", "b"}, {"a", "b"}));
    EXPECT_FALSE(elementCommun({"x", "y"}, {"a", "b"}));
    EXPECT_FALSE(elementCommun({}, {"a"}));
    EXPECT_FALSE(elementCommun({"a"}, {}));
    EXPECT_FALSE(elementCommun({"A"}, {"a"}));

    EXPECT_TRUE(estPresent("b", {"a", "b"}));
    EXPECT_FALSE(estPresent("b", {}));
    EXPECT_FALSE(estPresent("b", {"b ", "B"}));
    EXPECT_TRUE(estPresent("", {"a", ""}));
    EXPECT_FALSE(estPresent("", {"a"}));
}

TEST(EstNumerique, SeulementLesDixChiffres) {
    // Covers every char value, negative ones too where char is signed; only '0' to '9' may be
    // numeric.
    for (int c = CHAR_MIN; c <= CHAR_MAX; ++c) {
        const char caractere = static_cast<char>(c);
        EXPECT_EQ(estNumerique(caractere), c >= '0' && c <= '9') << c;
    }
}

// The extremes check the whole int range, including INT_MIN, whose magnitude is not a positive
// int.
TEST(Itos, TexteDecimal) {
    EXPECT_EQ(itos(0), "0");
    EXPECT_EQ(itos(42), "42");
    EXPECT_EQ(itos(-7), "-7");
    EXPECT_EQ(itos(INT_MAX), "2147483647");
    EXPECT_EQ(itos(INT_MIN), "-2147483648");
    EXPECT_EQ(itos(1234567), "1234567");
}

TEST(EstFloat, TexteEntierUnSeulNombre) {
    // The whole text must be one number: any surrounding whitespace, a trailing character, a comma
    // or a value beyond float range such as "1e99" makes it false.
    const std::vector<std::pair<std::string, bool>> cas = {
        {"12", true},  {"-2.5", true},  {"+3", true},   {".5", true},    {"1.", true},
        {"1e3", true}, {"1E-2", true},  {"", false},    {" 1", false},   {"1 ", false},
        {"-", false},  {"1e", false},   {"1,5", false}, {"1.5x", false}, {"abc", false},
        {".", false},  {"1e99", false}, {"\t1", false}, {"1\n", false},
    };
    for (const auto& [texte, attendu] : cas) {
        EXPECT_EQ(estFloat(texte), attendu) << "texte '" << texte << "'";
    }
}

// A numeric punctuation with a decimal comma and digit grouping, as a
// localised process may install.
struct VirguleDecimale : std::numpunct<char> {
    // A comma as the decimal point and '.' grouping every three digits.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(EstFloat, IndependantDeLaLocaleGlobale) {
    // std::locale::global returns the previous global locale, which is restored before the checks;
    // the new locale owns the facet allocated with new.
    const std::locale avant =
        std::locale::global(std::locale(std::locale::classic(), new VirguleDecimale));
    const bool point = estFloat("1.5");
    const bool virgule = estFloat("1,5");
    // Under this grouping locale, itos must still write no '.' separators.
    const std::string texte = itos(1234567);
    std::locale::global(avant);
    EXPECT_TRUE(point);
    EXPECT_FALSE(virgule);
    EXPECT_EQ(texte, "1234567");
}

TEST(Index, PremiereOccurrenceOuMoinsUn) {
    // index gives the first exact match among the first n entries, never a prefix match: "-i" at 4
    // is found with n=5 but not with n=4, and zero or negative counts give -1.
    char a0[] = "renacle", a1[] = "-in", a2[] = "x", a3[] = "-in", a4[] = "-i";
    char* arguments[] = {a0, a1, a2, a3, a4, nullptr};
    char** argv = arguments;
    EXPECT_EQ(index(argv, 5, "-in"), 1);
    EXPECT_EQ(index(argv, 5, "-i"), 4);
    EXPECT_EQ(index(argv, 5, "renacle"), 0);
    EXPECT_EQ(index(argv, 5, "-IN"), -1);
    EXPECT_EQ(index(argv, 5, "-"), -1);
    EXPECT_EQ(index(argv, 4, "-i"), -1);  // beyond the count
    EXPECT_EQ(index(argv, 0, "renacle"), -1);
    EXPECT_EQ(index(argv, -3, "renacle"), -1);
}

TEST(LireFloat, CommeStof) {
    struct Cas {
        std::string texte;
        bool lu;
        float valeur;
    };
    // As with std::stof, leading whitespace is skipped and the longest number prefix is read:
    // "1,5" gives 1, "0x10" is hex 16, "1e" reads 1. It fails with no digits or out of range,
    // underflow "1e-50" included.
    const std::vector<Cas> cas = {
        {"1.5", true, 1.5f},     {"  \t-2.25", true, -2.25f},
        {"+3", true, 3.0f},      {"1,5", true, 1.0f},
        {"7abc", true, 7.0f},    {".5", true, 0.5f},
        {"1e3x", true, 1000.0f}, {"1e", true, 1.0f},
        {"0", true, 0.0f},       {"0x10", true, 16.0f},
        {"", false, 0},          {"?", false, 0},
        {"abc", false, 0},       {"-", false, 0},
        {" ", false, 0},         {".", false, 0},
        {"1e39", false, 0},      {"-1e39", false, 0},
        {"1e-50", false, 0},
    };
    for (const Cas& c : cas) {
        // A sentinel value; the result is only compared when lireFloat reports success.
        float valeur = -42.0f;
        EXPECT_EQ(lireFloat(c.texte, valeur), c.lu) << "texte '" << c.texte << "'";
        if (c.lu) {
            EXPECT_EQ(valeur, c.valeur) << "texte '" << c.texte << "'";
        }
    }
    float valeur = 0;
    // 3.4e38 is just under the float maximum and still reads; "inf" reads as infinity.
    EXPECT_TRUE(lireFloat("3.4e38", valeur));
    EXPECT_EQ(valeur, 3.4e38f);
    EXPECT_TRUE(lireFloat("0.1", valeur));
    EXPECT_EQ(valeur, 0.1f);
    EXPECT_TRUE(lireFloat("inf", valeur));
    EXPECT_TRUE(std::isinf(valeur));
}

TEST(LireFloat, VueNonTermineeEtTexteLong) {
    // The view stops before the following digits: they must not be read.
    const std::string texte = "1.5;99";
    float valeur = 0;
    // The view of length 3 has no terminating NUL, so reading must stop at its end.
    ASSERT_TRUE(lireFloat(std::string_view(texte).substr(0, 3), valeur));
    EXPECT_EQ(valeur, 1.5f);
    // Longer than any stack buffer.
    const std::string long_texte = std::string(300, '0') + "2.5" + std::string(300, '0');
    ASSERT_TRUE(lireFloat(long_texte, valeur));
    EXPECT_EQ(valeur, 2.5f);
}

TEST(LireFloat, DecimauxCourtsAuBitPresCommeStrtof) {
    // Plain decimals are read without strtof: the value must be the very
    // float that strtof gives, at the edges of that reading too (2^24, ten
    // decimals, signs, zeros, a lone point) and for many random decimals.
    std::vector<std::string> textes = {
        "0",         "-0",         "+0",          "0.0",        "-0.000",    "1.",
        ".5",        "-.5",        "+.25",        "0.1",        "0.3",       "2.675",
        "16777215",  "16777216",   "16777217",    "1677721.5",  "-16777215", "0.0000000001",
        "0.00000000001", "1.0000000001", "9999999.9", "7.2",     "0.0267",    "00000000000012.5",
        "1..5",      "1.5.",       "--1",         "+-1",        "1-2",       "1 ",
    };
    // A fixed seed for a 64-bit linear congruential step, so the random texts are the same on
    // every run; the high bits are used.
    std::uint64_t graine = 0x9E3779B97F4A7C15ULL;
    const auto aleatoire = [&graine](std::uint64_t borne) {
        graine = graine * 6364136223846793005ULL + 1442695040888963407ULL;
        return (graine >> 33) % borne;
    };
    for (int n = 0; n < 20000; ++n) {
        // About one text in four is negative, with 0 to 8 integer digits and 0 to 11 decimals;
        // with neither, a lone "." or "-." is made and must fail.
        std::string texte = aleatoire(4) == 0 ? "-" : "";
        const std::uint64_t entiers = aleatoire(9);
        const std::uint64_t decimales = aleatoire(12);
        for (std::uint64_t k = 0; k < entiers; ++k) texte += static_cast<char>('0' + aleatoire(10));
        if (decimales > 0 || entiers == 0) texte += '.';
        for (std::uint64_t k = 0; k < decimales; ++k) texte += static_cast<char>('0' + aleatoire(10));
        textes.push_back(texte);
    }
    for (const std::string& texte : textes) {
        char* fin = nullptr;
        const float attendu = std::strtof(texte.c_str(), &fin);
        float valeur = -42.0f;
        const bool lu = lireFloat(texte, valeur);
        // lireFloat must succeed exactly when strtof consumed at least one character.
        ASSERT_EQ(lu, fin != texte.c_str()) << "texte '" << texte << "'";
        if (!lu) continue;
        std::uint32_t bitsAttendus = 0;
        std::uint32_t bits = 0;
        // Bit patterns are compared so that -0 and +0 count as different, which float equality
        // would hide.
        std::memcpy(&bitsAttendus, &attendu, sizeof attendu);
        std::memcpy(&bits, &valeur, sizeof valeur);
        EXPECT_EQ(bits, bitsAttendus) << "texte '" << texte << "'";
    }
}

TEST(LireFloat, IndependantDeLaLocaleC) {
    const char* noms[] = {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8",
                          "de_DE.utf8",  "fr_FR",      "de_DE"};
    // The current name is copied into a std::string before any change, since a later setlocale
    // call may overwrite the returned text.
    const std::string avant = std::setlocale(LC_ALL, nullptr);
    const char* installee = nullptr;
    for (const char* nom : noms) {
        if (std::setlocale(LC_ALL, nom) != nullptr) {
            installee = nom;
            break;
        }
    }
    // Uses the first comma locale the system accepts and skips the test when none is installed.
    if (installee == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    float point = 0, virgule = 0;
    const bool luPoint = lireFloat("1.5", point);
    const bool luVirgule = lireFloat("1,5", virgule);
    std::setlocale(LC_ALL, avant.c_str());
    EXPECT_TRUE(luPoint);
    EXPECT_EQ(point, 1.5f);
    EXPECT_TRUE(luVirgule);
    // Even under a comma locale, "1,5" reads only up to the comma.
    EXPECT_EQ(virgule, 1.0f);
}

TEST(LireInt, CommeStoi) {
    struct Cas {
        std::string texte;
        bool lu;
        int valeur;
    };
    // As with std::stoi: leading whitespace and a sign are allowed, reading stops at the first
    // non-digit ("3.7" gives 3), and a space after the sign or a value outside int range fails.
    const std::vector<Cas> cas = {
        {"2", true, 2},
        {"  \t-3", true, -3},
        {"+4", true, 4},
        {"12abc", true, 12},
        {"3.7", true, 3},
        {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"- 3", false, 0},
        {"x2", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Cas& c : cas) {
        int valeur = -42;
        EXPECT_EQ(lireInt(c.texte, valeur), c.lu) << "texte '" << c.texte << "'";
        if (c.lu) {
            EXPECT_EQ(valeur, c.valeur) << "texte '" << c.texte << "'";
        }
    }
}

}  // namespace
