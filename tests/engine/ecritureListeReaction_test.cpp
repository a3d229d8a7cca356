// The reaction list writer, the joined writing of lists, and the list made
// alongside the network file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "Reaction.h"
#include "renacle.h"
#include "support.h"

namespace {

// Formats the floats on a stream imbued with the classic locale, so the expected texts always use
// "." as decimal point, whatever the global locale is. The result holds only what
// ajout_vecteur_flux wrote, so the cases below also show where separators go.
std::string joindre(const std::vector<float>& valeurs, const std::string& separateur) {
    std::ostringstream flux;
    flux.imbue(std::locale::classic());
    ajout_vecteur_flux(valeurs, flux, separateur);
    return flux.str();
}

// Each value is written alone and compared whole. The cases show six significant digits in the
// default stream form: 1234567 becomes "1.23457e+06" and 1e+06 keeps its exponent, while 99999,
// 100001 and 123456 stay plain. Exactly 100000.0f is expected as "?", while its neighbours print
// as numbers.
TEST(AjoutVecteurFlux, Valeurs) {
    const std::vector<std::pair<float, std::string>> cas = {
        {1e-05f, "1e-05"},   {1e+06f, "1e+06"},    {2.5f, "2.5"},
        {0.05f, "0.05"},     {0.1f, "0.1"},        {1234567.0f, "1.23457e+06"},
        {99999.0f, "99999"}, {100000.0f, "?"},     {100001.0f, "100001"},
        {-3.0f, "-3"},       {0.0001f, "0.0001"},  {0.0f, "0"},
        {7.0f, "7"},         {123456.0f, "123456"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(joindre({c.first}, ";"), c.second) << c.second;
    }
    // An empty vector gives an empty text, with no separator. Among other values, 100000 is still
    // written "?" between the separators.
    EXPECT_EQ(joindre({}, ";"), "");
    EXPECT_EQ(joindre({0.5f, 100000.0f, 2.0f}, ";"), "0.5;?;2");
}

// Strings are joined unchanged, with no locale involved. A separator or space inside a name is not
// escaped, and an empty last name leaves the separator at the very end, as "A b-+-C+D-+-" shows.
TEST(AjoutVecteurFlux, Noms) {
    const auto joindreNoms = [](const std::vector<std::string>& noms) {
        std::ostringstream flux;
        ajout_vecteur_flux(noms, flux, "-+-");
        return flux.str();
    };
    EXPECT_EQ(joindreNoms({}), "");
    EXPECT_EQ(joindreNoms({"A"}), "A");
    EXPECT_EQ(joindreNoms({"A b", "C+D", ""}), "A b-+-C+D-+-");
}

// A locale whose decimal point is a comma, as a user's locale may have.
struct VirguleDecimale : std::numpunct<char> {
    // Overriding these three facets gives a locale that would print 0.5 as "0,5" and group 1234567
    // by threes with "." if a stream used it without imbuing the classic locale.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The expected lines show how constructor fields come back out. "2|A-+-B" is written "A-+-B", the
// field "6-8" is written "7", and "0.5;?" is kept. In the second reaction, "2|H20-+-C+D" is
// written "C+D", "1000000" becomes "1e+06", "1234567" becomes "1.23457e+06", and the tenth field
// "extra" never reaches the file.
TEST(EcritureListe, LignesDeReaction) {
    std::vector<Reaction> reactions = {
        Reaction(std::vector<std::string>{"1.1.1.1", "alcool deshydrogenase", "NA", "2|A-+-B",
                                          "P", "r", "0.5;?", "", "6-8"}),
        Reaction(std::vector<std::string>{"2.7.1.1", "hexo kinase", "X", "", "2|H20-+-C+D", "?",
                                          "1e-05;1000000;2.5", "1234567", "?", "extra"}),
    };
    // The writer takes the network as pointers into the vector, so the vector must not be resized
    // while the pointers are used.
    std::vector<Reaction*> reseau = {&reactions[0], &reactions[1]};
    const std::string fichier = essai::repertoireTemporaire() + "/liste.tsv";

    // The process locale does not change the numbers.
    const std::locale avant = std::locale::global(std::locale(std::locale::classic(), new VirguleDecimale));
    const bool ecrit = ecritureListeReaction(reseau, fichier);
    // The previous global locale is restored before any expectation runs. A failing check
    // therefore cannot leave the comma locale in force for later tests.
    std::locale::global(avant);

    EXPECT_TRUE(ecrit);
    EXPECT_EQ(essai::lireFichier(fichier),
              "1.1.1.1\talcool deshydrogenase\tNA\tA-+-B\tP\tr\t0.5;?\t\t7\n"
              "2.7.1.1\thexo kinase\tX\t\tC+D\t?\t1e-05;1e+06;2.5\t1.23457e+06\t?\n");

    // An empty network still succeeds and leaves the file existing but empty. The two lines
    // written just before are not kept.
    EXPECT_TRUE(ecritureListeReaction({}, fichier));
    EXPECT_TRUE(essai::existe(fichier));
    EXPECT_EQ(essai::lireFichier(fichier), "");
}

// A list of many pieces, with numbers of every form: each line as the stream
// writers form it.
TEST(EcritureListe, LongueListeCommeSurUnFlux) {
    // The values cover exponents, 100000, both signed zeros, float extremes, a subnormal, both
    // infinities and NaN. The expected lines are built with the same ajout_vecteur_flux on a
    // classic-locale stream, so the test checks how the list writer assembles columns and rows,
    // not the number format itself.
    const std::vector<float> valeurs = {
        1e-05f, 1e+06f, 2.5f, 0.1f, 1234567.0f, 99999.0f, 100000.0f, -3.0f, 0.0f, -0.0f,
        3.4e38f, 1.17549e-38f, 1e-45f, 0.333333f, 999999.5f, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::vector<Reaction> reactions;
    std::string attendu;
    // There are 40000 reactions, and km, kcat and pH read the 18 values at offsets 0 and 1, 5 and
    // 9. Every value therefore lands in every numeric column somewhere in the list.
    for (std::size_t k = 0; k < 40000; ++k) {
        Reaction r(std::vector<std::string>{"1.1." + std::to_string(k), "enzyme", "NA", "A-+-B", "C",
                                            k % 2 ? "r" : "?", "", "", "7"});
        // These assignments replace the empty fields and the "7" given to the constructor, so the
        // expected line takes its numbers from these vectors.
        r.km = {valeurs[k % valeurs.size()], valeurs[(k + 1) % valeurs.size()]};
        r.kcat = {valeurs[(k + 5) % valeurs.size()]};
        r.pH = {valeurs[(k + 9) % valeurs.size()]};
        std::ostringstream ligne;
        ligne.imbue(std::locale::classic());
        // Only numeroEC is read back from the record. The other text columns are the literals
        // given to the constructor, and the reversibility column alternates "r" for odd k and "?"
        // for even k.
        ligne << r.numeroEC << "\tenzyme\tNA\tA-+-B\tC\t" << (k % 2 ? "r" : "?") << '\t';
        ajout_vecteur_flux(r.km, ligne, ";");
        ligne << '\t';
        ajout_vecteur_flux(r.kcat, ligne, ";");
        ligne << '\t';
        // pH values are joined with "-", while km and kcat use ";".
        ajout_vecteur_flux(r.pH, ligne, "-");
        attendu += ligne.str() + "\n";
        reactions.push_back(std::move(r));
    }
    std::vector<Reaction*> reseau;
    for (Reaction& r : reactions) reseau.push_back(&r);
    // The expected text must exceed 2 << 20 bytes (2 MiB). This guards that the list really is
    // long.
    EXPECT_GT(attendu.size(), std::size_t{2} << 20);
    // A new file, and one that held a longer text: the list replaces it whole.
    for (const bool ancien : {false, true}) {
        SCOPED_TRACE(ancien);
        const std::string fichier = essai::repertoireTemporaire() + "/liste.tsv";
        // On the second pass the old file is twice the list's length, all 'x'. Equality afterwards
        // shows the writer truncates the file instead of overwriting only its start.
        if (ancien) essai::ecrireFichier(fichier, std::string(2 * attendu.size(), 'x'));
        EXPECT_TRUE(ecritureListeReaction(reseau, fichier));
        // EXPECT_TRUE on == is used instead of EXPECT_EQ, so a failure does not print a difference
        // of strings several megabytes long.
        EXPECT_TRUE(essai::lireFichier(fichier) == attendu);
    }
}

// Three targets that cannot be written: a path in a missing directory, the empty name, and
// /dev/full, where writes fail for lack of space. Each gives false and one message on standard
// output, and nothing on standard error.
TEST(EcritureListe, FichierImpossibleAEcrire) {
    Reaction reaction(std::vector<std::string>{"1", "E", "NA", "S", "P", "r", "", "", "7"});
    const std::string absent = essai::repertoireTemporaire() + "/absent/liste.tsv";
    for (const std::string& fichier : {absent, std::string(), std::string("/dev/full")}) {
        SCOPED_TRACE(fichier);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ecritureListeReaction({&reaction}, fichier));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Impossible d'ecrire dans le fichier " + fichier + "\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // The failure inside the missing directory leaves no file there.
    EXPECT_FALSE(essai::existe(absent));
}

// From the command line a list file that is not written whole is reported on
// standard output and makes the status 1; the network file and the summary
// are still written.
TEST(EcritureListe, LigneDeCommandeStatutSelonLaListe) {
    const std::string dossier = essai::repertoireTemporaire();
    // The file passed after -br holds one reaction line and the one after -bi is empty. Every case
    // therefore reports exactly one final reaction, whatever the list target.
    essai::ecrireFichier(dossier + "/r.tsv", "1.1.1.1\tE\tO\tX\tY\tr\t?\t?\t7\n");
    essai::ecrireFichier(dossier + "/i.tsv", "");
    struct Cas {
        std::string liste;
        int statut;
    };
    const Cas cas[] = {
        {dossier + "/liste.tsv", 0},
        {dossier + "/absent/liste.tsv", 1},
        {"/dev/full", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.liste);
        const essai::Resultat resultat =
            essai::lancer({"-in", "X", "-out", "Y", "-br", "r.tsv", "-bi", "i.tsv", "-p", "1", "-o",
                           "reseau.xml", "-l", c.liste},
                          dossier);
        // The status is 0 only when the list is written. The next check ties the failure message
        // to the status: the message must be present exactly when the status is 1.
        EXPECT_EQ(resultat.statut, c.statut);
        const std::string message = "Impossible d'ecrire dans le fichier " + c.liste + "\n";
        EXPECT_EQ(resultat.sortie.find(message) != std::string::npos, c.statut == 1) << resultat.sortie;
        EXPECT_NE(resultat.sortie.find("Nombre de reactions finales: 1\n"), std::string::npos);
        EXPECT_EQ(resultat.erreurs, "");
        EXPECT_NE(essai::lireFichier(dossier + "/reseau.xml").find("<sbml"), std::string::npos);
    }
    // After the loop, the list file holds the single reaction line in the same tab-separated form
    // as the input. The failing cases wrote elsewhere and did not touch it.
    EXPECT_EQ(essai::lireFichier(dossier + "/liste.tsv"), "1.1.1.1\tE\tO\tX\tY\tr\t?\t?\t7\n");
}

// The list is made while the network file is written; its message still
// comes after the network writer's, and two names of one file give the list
// alone, as when the list replaces the network file written before it.
TEST(EcritureListe, AvecLeFichierDuReseau) {
    const std::string dossier = essai::repertoireTemporaire();
    essai::ecrireFichier(dossier + "/r.tsv", "1.1.1.1\tE\tO\tX\tY\tr\t?\t?\t7\n");
    essai::ecrireFichier(dossier + "/i.tsv", "");
    const std::string liste = "1.1.1.1\tE\tO\tX\tY\tr\t?\t?\t7\n";
    const essai::Resultat resultat =
        essai::lancer({"-in", "X", "-out", "Y", "-br", "r.tsv", "-bi", "i.tsv", "-p", "1", "-o",
                       "reseau.xml", "-l", "absent/liste.tsv"},
                      dossier);
    EXPECT_EQ(resultat.statut, 1);
    // Both positions must be found before they are compared. The ASSERTs stop the test before npos
    // could be compared.
    const std::size_t ecrites = resultat.sortie.find("Nombre de reactions ecrites: 1\n");
    const std::size_t echec = resultat.sortie.find("Impossible d'ecrire dans le fichier absent/liste.tsv\n");
    ASSERT_NE(ecrites, std::string::npos) << resultat.sortie;
    ASSERT_NE(echec, std::string::npos) << resultat.sortie;
    // The network writer's count comes earlier in standard output than the list failure, even
    // though the list is made while the network file is written.
    EXPECT_LT(ecrites, echec);

    // The command line refuses two names of one regular file; called
    // directly, the writers then go one after the other.
    Reaction reaction(std::vector<std::string>{"1.1.1.1", "E", "O", "X", "Y", "r", "?", "?", "7"});
    // lien.xml is a symbolic link to cible.xml, which does not exist yet. Writing through the link
    // creates cible.xml.
    ASSERT_EQ(::symlink("cible.xml", (dossier + "/lien.xml").c_str()), 0);
    essai::ecrireFichier(dossier + "/dur.xml", "");
    // The hard link gives dur.xml and autre-nom.xml one file. This is the fourth way for two names
    // to reach the same data.
    ASSERT_EQ(::link((dossier + "/dur.xml").c_str(), (dossier + "/autre-nom.xml").c_str()), 0);
    // The pairs name one file by the same text, by a path through "..", through the symbolic link,
    // and through the hard link. The ".." pair needs the "sous" directory made just below.
    const std::pair<std::string, std::string> memeFichier[] = {
        {"un.xml", "un.xml"},
        {"deux.xml", "sous/../deux.xml"},
        {"lien.xml", "cible.xml"},
        {"dur.xml", "autre-nom.xml"},
    };
    ::mkdir((dossier + "/sous").c_str(), 0700);
    for (const auto& noms : memeFichier) {
        SCOPED_TRACE(noms.first + " " + noms.second);
        testing::internal::CaptureStdout();
        // The network file name comes first and the list name second. In every case the shared
        // file ends up holding only the list line, so the list is written after the network, not
        // mixed with it.
        const bool ecrit = ecritureSorties({&reaction}, false, dossier + "/" + noms.first,
                                           dossier + "/" + noms.second);
        // The captured output is discarded; only the return value and the file content are
        // checked.
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ecrit);
        EXPECT_EQ(essai::lireFichier(dossier + "/" + noms.second), liste);
    }
}

}  // namespace
