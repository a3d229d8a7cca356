/*
 * Tests how Requete turns a command line into a query, checking the fields it sets and the
 * ArretExecution it throws: status 0 with the help on stdout, or status 1 with a message.
 * Arguments builds a real argc/argv pair from strings. arretDe builds a Requete and returns
 * whatever it throws. RequeteTest writes two one-line bank files once per suite, so a full command
 * line can load them. The IntervalleConstante tests call the bound parser directly on a default
 * Requete, whose type numbers 0 to 4 select km, kcat, ph, ki and ic50.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Requete.h"
#include "support.h"

namespace {

// An argument vector as the program receives it, the program's name first.
class Arguments {
public:
    // Puts the program name first, then stores one pointer per string and a trailing null, as main
    // receives them; argc counts only the strings, so {"-h"} gives argc 2.
    explicit Arguments(std::vector<std::string> arguments, std::string programme = "renacle")
        : textes_(std::move(arguments)) {
        // The insert must come before any data() pointer is taken, since it may reallocate and
        // move the strings and leave earlier pointers dangling.
        textes_.insert(textes_.begin(), std::move(programme));
        for (std::string& texte : textes_) pointeurs_.push_back(texte.data());
        // argv[argc] must be null, as in a real argument vector.
        pointeurs_.push_back(nullptr);
        argc = static_cast<int>(textes_.size());
        argv = pointeurs_.data();
    }
    // argv points into pointeurs_ and, through it, into textes_, so it stays usable only while
    // this Arguments lives.
    int argc;
    char** argv;

private:
    std::vector<std::string> textes_;
    std::vector<char*> pointeurs_;
};

// The ArretExecution that building the query throws (status and message).
ArretExecution arretDe(const std::vector<std::string>& arguments, std::string programme = "renacle") {
    // A normal construction falls through to ADD_FAILURE, which records a non-fatal failure; the
    // status -1 then makes the caller's status checks fail too.
    Arguments ligne(arguments, std::move(programme));
    try {
        Requete requete(ligne.argc, ligne.argv);
    } catch (const ArretExecution& arret) {
        return arret;
    }
    ADD_FAILURE() << "the query was built";
    return ArretExecution("", -1);
}

// The help is compared byte for byte, so these lines must mirror the program's help exactly,
// including its spelling and the escaped bytes on the -pi line.
const std::vector<std::string> AIDE = {
        "DESCRIPTION",
        "    Renacle permet de construire un reseau enzymatique reliant des elements",
        "    d'entree et de sorties avec un ensemble de reactions enzymatique.",
        "    Le reseau est ecrit dans un fichier XML au format SBML de niveau 2",
        "",
        "OPTIONS",
        "    -h     Afficher l'aide",
        "",
        "    -in    Metabolite-s d'entree du reseau",
        "           -in \"e1;e2\"",
        "",
        "    -out   Metabolite-s de sortie du reseau",
        "           -out \"s1;s2\"",
        "",
        "    -p     Profondeur du reseau, soit le nombre maximal de reaction pour aller d'une",
        "           entree a une sortie. de 1 a 4",
        "           -p 1",
        "",
        "    -pi    Recherche de connexions au profondeur inf\xC3\xA9rieures a p",
        "",
        "    -i     Faire la recherche de toutes les inhibitions possibles",
        "           [DEFAUT] ne le fait pas",
        "           -i",
        "",
        "    -br    Chemin vers la banque de reactions (fichier compresse ou non)",
        "           -br .\\BrendaReactions.gz [DEFAUT]",
        "",
        "    -bi    Chemin vers la banque d'inhibitions (fichier compresse ou non)",
        "           -bi .\\BrendaInhibitions.gz [DEFAUT]",
        "",
        "    -km    Definir les valeurs limites du km",
        "           -km \"min:max\"",
        "",
        "    -kcat  Definir les valeurs limites du km",
        "           -km \"min:max\"",
        "",
        "    -ph    Definir les valeurs limites du ph",
        "           -ph \"min:max\"",
        "",
        "    -ki    Definir les valeurs limites du ki",
        "           -ki \"min:max\"",
        "",
        "    -ic50  Definir les valeurs limites du ic50",
        "           -ic50 \"min:max\"",
        "",
        "    -o     Nom du fichier de sortie contenant le reseau",
        "           -o output.xml [DEFAUT]",
        "",
        "    -l     Nom du fichier de sortiecontenant la liste des reactions",
        "           -l liste.csv [DEFAUT]",
        "",
};

// Every line gets its own newline and one more is added at the end. Because AIDE ends with an
// empty entry, the text ends with three newlines.
std::string aideAttendue() {
    std::string texte;
    for (const std::string& ligne : AIDE) texte += ligne + "\n";
    return texte + "\n";
}

// Two tiny readable banks, so that a faultless command line builds a query.
class RequeteTest : public testing::Test {
protected:
    // Runs once before the suite's first test. Each bank holds a single tab-separated line;
    // ligneCompletePrendChaqueOption shows that Requete keeps these exact bytes in its streams.
    static void SetUpTestSuite() {
        const std::string dossier = essai::repertoireTemporaire();
        reactions_ = dossier + "/reactions.tsv";
        inhibitions_ = dossier + "/inhibitions.tsv";
        essai::ecrireFichier(reactions_, "1.1.1.1\tE1\tO1\tA\tB\t?\t?\t?\t?\n");
        essai::ecrireFichier(inhibitions_, "1.1.1.1\tO1\tC\t?\t?\n");
    }

    // The mandatory options with valid values, then the others.
    static std::vector<std::string> avec(std::vector<std::string> autres) {
        // Only the first occurrence of an option counts, so options passed in autres can never
        // replace these four mandatory values.
        std::vector<std::string> arguments = {"-in", "A", "-out", "B", "-br", reactions_, "-bi", inhibitions_};
        arguments.insert(arguments.end(), autres.begin(), autres.end());
        return arguments;
    }

    static std::string reactions_;
    static std::string inhibitions_;
};
// These out-of-class definitions give the static paths storage; SetUpTestSuite fills them before
// any test reads them.
std::string RequeteTest::reactions_;
std::string RequeteTest::inhibitions_;

// The third case puts -h after a malformed depth, a malformed km bound and a trailing -in, yet no
// error message appears. The last case names the program -h. It still yields the help with status
// 0, although a program named -mto sets no flag.
TEST(Aide, texteExactEtStatutZero) {
    // Help comes first, whatever else is on the line; the program's name alone
    // asks for it too.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cas = {
        {{"-h"}, "renacle"},
        {{}, "renacle"},
        {{"-p", "x", "-km", "zzz", "-h", "-in"}, "renacle"},
        {{"-in", "A"}, "-h"},
    };
    for (const auto& [arguments, programme] : cas) {
        // The help goes to stdout, not into the exception: the message is expected to be empty.
        testing::internal::CaptureStdout();
        const ArretExecution arret = arretDe(arguments, programme);
        const std::string sortie = testing::internal::GetCapturedStdout();
        EXPECT_EQ(arret.statut(), 0) << programme << " " << arguments.size();
        EXPECT_EQ(arret.message(), "");
        EXPECT_EQ(sortie, aideAttendue());
    }
    EXPECT_NE(aideAttendue().find("inf\xC3\xA9rieures"), std::string::npos);
    // 24 characters: 21 for "-l liste.csv [DEFAUT]", then the line's own newline, the newline of
    // the trailing empty entry and the one aideAttendue adds.
    EXPECT_EQ(aideAttendue().substr(aideAttendue().size() - 24), "-l liste.csv [DEFAUT]\n\n\n");
}

// Every option is given once. -mto is accepted though the help does not list it. "2e3" shows that
// bounds accept exponent notation, and "-1:0.5" shows that a value starting with a dash is taken
// as a value.
TEST_F(RequeteTest, ligneCompletePrendChaqueOption) {
    Arguments ligne(avec({"-p", "3", "-pi", "-o", "res.xml", "-mto", "-l", "liste.csv", "-i", "-km", "1.5:2e3",
                          "-kcat", "5:1", "-ph", "6:8", "-ki", "-1:0.5", "-ic50", "-99999:99999"}));
    Requete requete(ligne.argc, ligne.argv);
    EXPECT_EQ(requete.entrees, std::vector<std::string>{"A"});
    EXPECT_EQ(requete.sorties, std::vector<std::string>{"B"});
    EXPECT_EQ(requete.profondeur, 3);
    EXPECT_TRUE(requete.rechercheProfondeursInferieures);
    EXPECT_EQ(requete.fichierSortie, "res.xml");
    EXPECT_TRUE(requete.formatMto);
    EXPECT_EQ(requete.fichierListe, "liste.csv");
    EXPECT_TRUE(requete.rechercheToutesInhibitions);
    EXPECT_FLOAT_EQ(requete.kmMin, 1.5f);
    EXPECT_FLOAT_EQ(requete.kmMax, 2000.0f);
    // No order is required between the two bounds.
    EXPECT_FLOAT_EQ(requete.kcatMin, 5.0f);
    EXPECT_FLOAT_EQ(requete.kcatMax, 1.0f);
    EXPECT_FLOAT_EQ(requete.phMin, 6.0f);
    EXPECT_FLOAT_EQ(requete.phMax, 8.0f);
    EXPECT_FLOAT_EQ(requete.kiMin, -1.0f);
    EXPECT_FLOAT_EQ(requete.kiMax, 0.5f);
    // Exact equality is fine here, since ±99999 are exactly representable as floats.
    EXPECT_EQ(requete.ic50Min, -99999.0f);
    EXPECT_EQ(requete.ic50Max, 99999.0f);
    EXPECT_EQ(requete.fluxReactions.str(), "1.1.1.1\tE1\tO1\tA\tB\t?\t?\t?\t?\n");
    EXPECT_EQ(requete.fluxInhibitions.str(), "1.1.1.1\tO1\tC\t?\t?\n");
    // formatBKMS is never set by any option on this line.
    EXPECT_FALSE(requete.formatBKMS);
}

// With only the four mandatory options, the depth is 1, every flag is false, both file names stay
// empty strings and every bound keeps its -99999 / 99999 default.
TEST_F(RequeteTest, optionsAbsentesGardentLesValeursInitiales) {
    Arguments ligne(avec({}));
    Requete requete(ligne.argc, ligne.argv);
    EXPECT_EQ(requete.profondeur, 1);
    EXPECT_FALSE(requete.rechercheProfondeursInferieures);
    EXPECT_FALSE(requete.formatMto);
    EXPECT_FALSE(requete.rechercheToutesInhibitions);
    EXPECT_EQ(requete.fichierSortie, "");
    EXPECT_EQ(requete.fichierListe, "");
    for (float borne : {requete.kmMin, requete.kcatMin, requete.phMin, requete.kiMin, requete.ic50Min})
        EXPECT_EQ(borne, -99999.0f);
    for (float borne : {requete.kmMax, requete.kcatMax, requete.phMax, requete.kiMax, requete.ic50Max})
        EXPECT_EQ(borne, 99999.0f);
}

// Lists are split on ';'. A trailing empty piece is dropped ("a;b;" gives two items), but leading
// and inner empty pieces are kept. An empty value gives an empty list, and spaces are never
// trimmed.
TEST_F(RequeteTest, valeursDesOptionsPrisesTellesQuelles) {
    struct Cas {
        std::vector<std::string> arguments;
        std::vector<std::string> entrees;
        std::vector<std::string> sorties;
        std::string fichierSortie;
        std::string fichierListe;
    };
    const std::string r = reactions_;
    const std::string i = inhibitions_;
    const std::vector<Cas> cas = {
        {{"-in", "a;b;", "-out", ";a", "-br", r, "-bi", i}, {"a", "b"}, {"", "a"}, "", ""},
        {{"-in", "a;;b", "-out", "", "-br", r, "-bi", i}, {"a", "", "b"}, {}, "", ""},
        {{"-in", " a ; b ", "-out", "x", "-br", r, "-bi", i}, {" a ", " b "}, {"x"}, "", ""},
        // A value that is itself an option is taken, and that option is given too.
        {{"-in", "-out", "x", "-br", r, "-bi", i}, {"-out"}, {"x"}, "", ""},
        // Only the first occurrence counts.
        {{"-in", "a", "-out", "b", "-br", r, "-bi", i, "-in", "z", "-o", "f1", "-o", "f2"}, {"a"}, {"b"}, "f1", ""},
        // -o and -l as the last argument: no file name and no message.
        {{"-in", "a", "-out", "b", "-br", r, "-bi", i, "-o"}, {"a"}, {"b"}, "", ""},
        {{"-in", "a", "-out", "b", "-br", r, "-bi", i, "-o", "x.xml", "-l"}, {"a"}, {"b"}, "x.xml", ""},
        {{"-in", "a", "-out", "b", "-br", r, "-bi", i, "-l", "-o"}, {"a"}, {"b"}, "", "-o"},
    };
    for (const Cas& c : cas) {
        Arguments ligne(c.arguments);
        Requete requete(ligne.argc, ligne.argv);
        // The first value labels which case failed.
        EXPECT_EQ(requete.entrees, c.entrees) << c.arguments[1];
        EXPECT_EQ(requete.sorties, c.sorties) << c.arguments[1];
        EXPECT_EQ(requete.fichierSortie, c.fichierSortie) << c.arguments[1];
        EXPECT_EQ(requete.fichierListe, c.fichierListe) << c.arguments[1];
    }
}

// Scanning starts after the program name: a program called -mto leaves formatMto false, while -pi
// in the arguments is still seen.
TEST_F(RequeteTest, optionAuNomDuProgrammeEstAbsente) {
    Arguments ligne(avec({"-pi"}), "-mto");
    Requete requete(ligne.argc, ligne.argv);
    EXPECT_FALSE(requete.formatMto);
    EXPECT_TRUE(requete.rechercheProfondeursInferieures);
}

// Only plain digits giving 1 to 4 are accepted. Leading zeros are ignored ("002" is 2, so "007" is
// 7 and out of range). Signs, spaces, an empty value and a number too large to hold are all
// refused with the same message and status 1.
TEST_F(RequeteTest, profondeur) {
    const std::vector<std::pair<std::string, int>> valides = {{"1", 1}, {"4", 4}, {"002", 2}};
    for (const auto& [texte, attendue] : valides) {
        Arguments ligne(avec({"-p", texte}));
        Requete requete(ligne.argc, ligne.argv);
        EXPECT_EQ(requete.profondeur, attendue) << texte;
    }
    const std::string message = "Valeur pour la profondeur non valide !\n";
    for (const std::string texte : {"0", "5", "007", "", "2a", "-1", "+2", " 2", "99999999999999999999"}) {
        const ArretExecution arret = arretDe(avec({"-p", texte}));
        EXPECT_EQ(arret.statut(), 1) << texte;
        EXPECT_EQ(arret.message(), message) << texte;
    }
    // "-p" as the last argument has no value.
    EXPECT_EQ(arretDe(avec({"-p"})).message(), message);
}

// Messages pile up in a fixed order: inputs, outputs, depth, reaction bank, inhibition bank, then
// the bounds. The banks are read only when nothing failed before them. A missing bound value is
// added to the pile, but a malformed bound or an unreadable bank throws at once. In the case
// "-br", "-bi", "x", the reaction bank path is "-bi".
TEST_F(RequeteTest, messagesDansLOrdreDesOptions) {
    struct Cas {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string absent = "/pas/de/banque";
    const std::vector<Cas> cas = {
        {{"fichier"},
         "Les entrees du reseau sont manquantes\nLes sorties du reseau sont manquantes\n"
         "La banque de reactions est manquante\nLa banque d'inhibitions est manquante\n"},
        // With an earlier error no bank is read, so a missing bank goes unnoticed.
        {{"-out", "B", "-br", absent, "-bi", absent, "-km"},
         "Les entrees du reseau sont manquantes\nValeur du KM manquante\n"},
        {{"-bi", "-p", "x", "-in", "a", "-ic50"},
         "Les sorties du reseau sont manquantes\nValeur pour la profondeur non valide !\n"
         "La banque de reactions est manquante\nValeur du Ic50 manquante\n"},
        {{"-in", "a", "-out", "b", "-br", absent, "-kcat"},
         "La banque d'inhibitions est manquante\nValeur du Kcat manquante\n"},
        {{"-in", "a", "-out", "b", "-bi", absent, "-ph"}, "La banque de reactions est manquante\nValeur du pH manquante\n"},
        {{"-in", "a", "-out", "b", "-br", "-bi"}, "La banque d'inhibitions est manquante\n"},
        // A malformed bound ends at once: the later options are not examined.
        {{"-ph", "7", "-ic50"},
         "Les entrees du reseau sont manquantes\nLes sorties du reseau sont manquantes\n"
         "La banque de reactions est manquante\nLa banque d'inhibitions est manquante\n"
         "/!\\ Les valeurs suivantes ne sont pas au bon format: 7\n"},
        {{"-in", "a", "-km", "1:x", "-ki", "1"},
         "Les sorties du reseau sont manquantes\nLa banque de reactions est manquante\n"
         "La banque d'inhibitions est manquante\n/!\\ Les valeurs de 0: 1:x ne sont pas valides\n"},
        // An unreadable bank ends the run before the later options.
        {{"-in", "a", "-out", "b", "-br", absent, "-bi", absent, "-ph", "7"},
         "/!\\ Impossible de lire le fichier /pas/de/banque\n"},
        {{"-in", "a", "-out", "b", "-br", "-bi", "x"}, "/!\\ Impossible de lire le fichier -bi\n"},
    };
    for (const Cas& c : cas) {
        const ArretExecution arret = arretDe(c.arguments);
        EXPECT_EQ(arret.statut(), 1) << c.message;
        EXPECT_EQ(arret.message(), c.message);
    }
}

// Reading the inhibition bank still fails on its own after the reaction bank loads; only its
// message is given.
TEST_F(RequeteTest, banqueDInhibitionsIlisibleApresLesReactions) {
    const ArretExecution arret = arretDe({"-in", "a", "-out", "b", "-br", reactions_, "-bi", "/pas/la"});
    EXPECT_EQ(arret.statut(), 1);
    EXPECT_EQ(arret.message(), "/!\\ Impossible de lire le fichier /pas/la\n");
}

// Accepted forms include a trailing colon ("1:2:"), signs on either side ("-.5:+3"), an uppercase
// exponent and a trailing dot. Only the pair selected by type changes, and the other four pairs
// keep their defaults.
TEST(IntervalleConstante, valeursAcceptees) {
    struct Cas {
        int type;
        std::string texte;
        float min;
        float max;
    };
    const std::vector<Cas> cas = {
        {0, "1.5:2e3", 1.5f, 2000.0f}, {1, "5:1", 5.0f, 1.0f},    {2, "1:2:", 1.0f, 2.0f},
        {3, "-.5:+3", -0.5f, 3.0f},    {4, "1E-2:1.", 0.01f, 1.0f}, {0, "-99999:99999", -99999.0f, 99999.0f},
    };
    for (const Cas& c : cas) {
        // The default constructor gives the ±99999 defaults without reading any bank.
        Requete requete;
        requete.intervalleConstante(c.type, c.texte);
        const float mins[5] = {requete.kmMin, requete.kcatMin, requete.phMin, requete.kiMin, requete.ic50Min};
        const float maxs[5] = {requete.kmMax, requete.kcatMax, requete.phMax, requete.kiMax, requete.ic50Max};
        for (int type = 0; type < 5; ++type) {
            EXPECT_FLOAT_EQ(mins[type], type == c.type ? c.min : -99999.0f) << c.texte << " type " << type;
            EXPECT_FLOAT_EQ(maxs[type], type == c.type ? c.max : 99999.0f) << c.texte << " type " << type;
        }
    }
}

// A piece that is not a number, or lies outside float range, gives the "ne sont pas valides"
// message with the type and text. Anything other than two pieces gives "pas au bon format".
// "1:1e50" shows that a valid minimum is not stored when the maximum fails.
TEST(IntervalleConstante, valeursRefuseesSansToucherLesBornes) {
    const std::vector<std::tuple<int, std::string, std::string>> cas = {
        {1, "a:1", "/!\\ Les valeurs de 1: a:1 ne sont pas valides\n"},
        {0, ":5", "/!\\ Les valeurs de 0: :5 ne sont pas valides\n"},
        {2, "1:1 ", "/!\\ Les valeurs de 2: 1:1  ne sont pas valides\n"},
        {3, "1,5:2", "/!\\ Les valeurs de 3: 1,5:2 ne sont pas valides\n"},
        // Numbers that a float cannot hold: too large, or too close to zero.
        {4, "1:1e50", "/!\\ Les valeurs de 4: 1:1e50 ne sont pas valides\n"},
        {0, "1e-50:1", "/!\\ Les valeurs de 0: 1e-50:1 ne sont pas valides\n"},
        {2, "7", "/!\\ Les valeurs suivantes ne sont pas au bon format: 7\n"},
        {3, "", "/!\\ Les valeurs suivantes ne sont pas au bon format: \n"},
        {0, "1:2:3", "/!\\ Les valeurs suivantes ne sont pas au bon format: 1:2:3\n"},
        // "::" cuts into two empty pieces.
        {1, "::", "/!\\ Les valeurs de 1: :: ne sont pas valides\n"},
    };
    for (const auto& [type, texte, message] : cas) {
        Requete requete;
        try {
            requete.intervalleConstante(type, texte);
            // Reached only if intervalleConstante returned normally.
            ADD_FAILURE() << texte << " accepted";
        } catch (const ArretExecution& arret) {
            EXPECT_EQ(arret.statut(), 1);
            EXPECT_EQ(arret.message(), message);
        }
        // One bound of each pair is sampled, so a partial write to any type would show.
        EXPECT_EQ(requete.kmMin, -99999.0f);
        EXPECT_EQ(requete.kcatMax, 99999.0f);
        EXPECT_EQ(requete.phMin, -99999.0f);
        EXPECT_EQ(requete.kiMax, 99999.0f);
        EXPECT_EQ(requete.ic50Max, 99999.0f);
    }
}

// The two-text overload sets each bound on its own and silently keeps the default for text it
// refuses. This includes leading or trailing spaces and out-of-range exponents, and nothing is
// written to stderr.
TEST(IntervalleConstante, deuxTextesPoseChaqueBorneValide) {
    struct Cas {
        std::string min;
        std::string max;
        float attenduMin;
        float attenduMax;
    };
    const std::vector<Cas> cas = {
        {"", "12", -99999.0f, 12.0f},  {"abc", "3", -99999.0f, 3.0f},    {"2", "", 2.0f, 99999.0f},
        {"2", "1", 2.0f, 1.0f},        {"1e-50", "1e50", -99999.0f, 99999.0f}, {" 1", "1 ", -99999.0f, 99999.0f},
    };
    // Each case runs for every type. The neighbouring pair (type + 1) % 5 must stay untouched; for
    // type 4 that is km.
    for (int type = 0; type < 5; ++type) {
        for (const Cas& c : cas) {
            Requete requete;
            testing::internal::CaptureStderr();
            requete.intervalleConstante(type, c.min, c.max);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            // The rows follow the same 0 to 4 order that the one-text overload uses in its
            // messages.
            float* const bornes[5][2] = {{&requete.kmMin, &requete.kmMax},
                                         {&requete.kcatMin, &requete.kcatMax},
                                         {&requete.phMin, &requete.phMax},
                                         {&requete.kiMin, &requete.kiMax},
                                         {&requete.ic50Min, &requete.ic50Max}};
            EXPECT_FLOAT_EQ(*bornes[type][0], c.attenduMin) << type << " '" << c.min << "'";
            EXPECT_FLOAT_EQ(*bornes[type][1], c.attenduMax) << type << " '" << c.max << "'";
            EXPECT_EQ(*bornes[(type + 1) % 5][0], -99999.0f);
            EXPECT_EQ(*bornes[(type + 1) % 5][1], 99999.0f);
        }
    }
}

}  // namespace
