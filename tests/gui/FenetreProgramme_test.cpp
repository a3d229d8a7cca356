// The renacle program started without arguments, on a display of its own,
// used as a person would: xdotool clicks and types into its window, and the
// test reads what it wrote to the console and to disk. Screenshots of the
// window are left in the test's working directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

using namespace std::chrono_literals;

// An Xvfb server started by the test, ended with it.
class Ecran {
public:
    // Starts Xvfb with -displayfd, which makes the server write the number of the display it
    // chose, then a newline, to the given descriptor, and the parent reads it back through the
    // pipe. If pipe or exec fails, or nothing arrives, affichage stays empty, and the test checks
    // for that.
    Ecran() {
        int tube[2];
        if (::pipe(tube) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server's standard streams go to /dev/null, and the child closes the pipe's read
            // end so that only the parent holds it.
            const int vide = ::open("/dev/null", O_RDWR);
            ::dup2(vide, 0);
            ::dup2(vide, 1);
            ::dup2(vide, 2);
            ::close(tube[0]);
            const std::string fd = std::to_string(tube[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(tube[1]);
        // Reads one byte at a time, waiting up to 10 seconds for each. The loop ends at the
        // newline, at end of file (for instance when exec failed and the child exited) or on a
        // timeout. Digits 99 give the display ":99".
        std::string numero;
        pollfd attente{tube[0], POLLIN, 0};
        while (::poll(&attente, 1, 10000) > 0) {
            char c;
            if (::read(tube[0], &c, 1) != 1 || c == '\n') break;
            numero += c;
        }
        ::close(tube[0]);
        if (!numero.empty()) affichage_ = ":" + numero;
    }
    // Ends the server and reaps it; nothing is sent when fork was never reached or failed.
    ~Ecran() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& affichage() const { return affichage_; }

private:
    pid_t pid_ = -1;
    std::string affichage_;
};

// The program under test, started without arguments in a directory.
class Programme {
public:
    // Forks and runs the program with no arguments and standard input on /dev/null. Its standard
    // output and error go to the files stdout and stderr in dossier, which are opened before the
    // chdir so that their paths are used as given.
    Programme(const std::string& affichage, const std::string& dossier)
        : sortie_(dossier + "/stdout"), erreurs_(dossier + "/stderr") {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int vide = ::open("/dev/null", O_RDONLY);
            const int sortie = ::open(sortie_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int erreurs = ::open(erreurs_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(vide, 0);
            ::dup2(sortie, 1);
            ::dup2(erreurs, 2);
            if (::chdir(dossier.c_str()) != 0) ::_exit(127);
            ::setenv("DISPLAY", affichage.c_str(), 1);
            ::execl(RENACLE_BINARY, RENACLE_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // Kills the program unless attendreFin has already reaped it, so a failed assertion does not
    // leave it running.
    ~Programme() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Empty until the child has created the file; each call reads the whole file again.
    std::string sortie() const { return essai::existe(sortie_) ? essai::lireFichier(sortie_) : ""; }
    std::string erreurs() const { return essai::existe(erreurs_) ? essai::lireFichier(erreurs_) : ""; }

    // The exit status once the process has ended, or -1 after 10 seconds.
    int attendreFin() {
        // Polls 200 times, 50 ms apart. A process ended by a signal gives 128 plus the signal
        // number. pid_ is cleared so the destructor sends nothing.
        for (int i = 0; i < 200; ++i) {
            int etat = 0;
            if (::waitpid(pid_, &etat, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    std::string sortie_;
    std::string erreurs_;
};

// Runs the command through the shell with DISPLAY set and discards its error output. Returns its
// standard output without trailing newlines, or an empty string when popen fails.
std::string shell(const std::string& affichage, const std::string& commande) {
    const std::string complete = "DISPLAY=" + affichage + " " + commande + " 2>/dev/null";
    std::FILE* flux = ::popen(complete.c_str(), "r");
    if (!flux) return "";
    std::string resultat;
    char tampon[256];
    size_t lus;
    while ((lus = std::fread(tampon, 1, sizeof tampon, flux)) > 0) resultat.append(tampon, lus);
    ::pclose(flux);
    while (!resultat.empty() && resultat.back() == '\n') resultat.pop_back();
    return resultat;
}

// Single-quotes the text for the shell. Each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string entreQuotes(const std::string& texte) {
    std::string resultat = "'";
    for (char c : texte) resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return resultat + "'";
}

// The window and the person in front of it.
class Utilisateur {
public:
    explicit Utilisateur(std::string affichage) : affichage_(std::move(affichage)) {}

    std::string x(const std::string& commande) { return shell(affichage_, "xdotool " + commande); }

    // The visible windows named by the pattern, waited for up to 10 seconds.
    std::vector<std::string> fenetres(const std::string& nom) {
        // Up to 100 searches 100 ms apart, each also waiting for xdotool. xdotool prints one
        // window id per line, and shell has stripped the trailing newlines, so the split yields no
        // empty id.
        for (int i = 0; i < 100; ++i) {
            const std::string liste = x("search --onlyvisible --name " + entreQuotes(nom));
            if (!liste.empty()) {
                std::vector<std::string> ids;
                size_t debut = 0;
                while (debut <= liste.size()) {
                    const size_t fin = liste.find('\n', debut);
                    ids.push_back(liste.substr(debut, fin - debut));
                    if (fin == std::string::npos) break;
                    debut = fin + 1;
                }
                return ids;
            }
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Moves the pointer to a position relative to the window and presses button 1, then pauses
    // before the next command.
    void cliquer(const std::string& fenetre, int px, int py) {
        x("mousemove --window " + fenetre + " " + std::to_string(px) + " " + std::to_string(py) +
          " click 1");
        std::this_thread::sleep_for(100ms);
    }
    void taper(const std::string& texte) { x("type --delay 5 " + entreQuotes(texte)); }
    void touche(const std::string& nom) {
        x("key " + nom);
        std::this_thread::sleep_for(100ms);
    }
    // Clicks into a field, selects its text and types over it.
    void remplacer(const std::string& fenetre, int px, int py, const std::string& texte) {
        cliquer(fenetre, px, py);
        touche("ctrl+a");
        touche("BackSpace");
        // An empty text leaves the field cleared.
        if (!texte.empty()) taper(texte);
    }

    // The windows that became visible besides those of the list, waited for
    // up to 10 seconds.
    std::vector<std::string> nouvelles(const std::vector<std::string>& connues) {
        // Each round lists every visible window through fenetres, which itself waits up to 10
        // seconds for any, and ignores the ids already in connues.
        for (int i = 0; i < 100; ++i) {
            std::vector<std::string> resultat;
            for (const std::string& w : fenetres(".*")) {
                if (std::find(connues.begin(), connues.end(), w) == connues.end()) resultat.push_back(w);
            }
            if (!resultat.empty()) return resultat;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // The window's size, once it is the expected one or after 5 seconds.
    std::string geometrie(const std::string& fenetre, const std::string& attendue) {
        std::string taille;
        // Stops as soon as the size matches. The size is the text after the label "Geometry: " (10
        // characters); without the label the whole output is returned, so a mismatch shows it.
        for (int i = 0; i < 50 && taille != attendue; ++i) {
            if (i > 0) std::this_thread::sleep_for(100ms);
            const std::string texte = x("getwindowgeometry " + fenetre);
            const size_t debut = texte.find("Geometry: ");
            taille = debut == std::string::npos ? texte : texte.substr(debut + 10);
        }
        return taille;
    }

    // Presses Escape over a dialog and waits until it has gone.
    bool fermer(const std::string& dialogue) {
        // The pointer is placed over the dialog before Escape is sent.
        x("mousemove --window " + dialogue + " 10 10");
        touche("Escape");
        for (int i = 0; i < 50; ++i) {
            const std::string visibles = x("search --onlyvisible --name '.*'");
            // Newlines on both sides make only a whole id match, so dialog 12 is not found inside
            // 123.
            if (("\n" + visibles + "\n").find("\n" + dialogue + "\n") == std::string::npos) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // ImageMagick's import captures the window; a missing file is reported but fails nothing.
    void photographier(const std::string& fenetre, const std::string& fichier) {
        shell(affichage_, "import -window " + fenetre + " " + entreQuotes(fichier));
        if (essai::existe(fichier)) {
            std::printf("screenshot: %s\n", fichier.c_str());
        } else {
            std::printf("no screenshot %s (ImageMagick's import missing?)\n", fichier.c_str());
        }
    }

private:
    std::string affichage_;
};

// Waits up to 20 seconds for the text to appear in the program's output.
bool attendreSortie(const Programme& programme, const std::string& texte, size_t apres = 0) {
    // Reads 200 times, 100 ms apart. The file is read whole each time, so apres skips the output
    // of earlier runs.
    for (int i = 0; i < 200; ++i) {
        const std::string sortie = programme.sortie();
        if (sortie.size() > apres && sortie.find(texte, apres) != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Each text occurs after the previous one.
::testing::AssertionResult dansLOrdre(const std::string& texte, const std::vector<std::string>& morceaux) {
    size_t position = 0;
    for (const std::string& m : morceaux) {
        // Each search starts after the end of the previous match, so a piece repeated in morceaux
        // needs a second occurrence.
        const size_t trouve = texte.find(m, position);
        if (trouve == std::string::npos) {
            return ::testing::AssertionFailure() << "'" << m << "' missing after position " << position
                                                 << " in:\n" << texte;
        }
        position = trouve + m.size();
    }
    return ::testing::AssertionSuccess();
}

// Two reactions with nine tab-separated columns each: e1 turns A into C and e2 turns C into B, so
// B is reached from A in two steps through C.
const char* const BANQUE_REACTIONS =
    "1.1.1.1\te1\tORG\tA\tC\t?\t1\t1\t7\n"
    "2.2.2.2\te2\tORG\tC\tB\t?\t1\t1\t7\n";

// Positions in the window of the widgets the test uses.
struct Point {
    int x, y;
};
// Pixel positions relative to the window. The Km and pH fields lie below row 370 and can be
// reached only after AFFICHAGE has grown the window to 600x550.
constexpr Point ENTREE{185, 25}, SORTIE{468, 25}, RESEAU{169, 225}, LISTE{452, 225},
    REACTIONS{169, 265}, INHIBITIONS{452, 265}, AFFICHAGE{25, 345}, LANCER{550, 345},
    KM_MIN{122, 405}, KM_MAX{242, 405}, PH_MAX{242, 445};

TEST(FenetreProgramme, APersonFillsTheFormAndRunsItSeveralTimes) {
    Ecran ecran;
    ASSERT_FALSE(ecran.affichage().empty()) << "Xvfb did not start";
    const std::string dossier = essai::repertoireTemporaire();
    const std::string reactions = dossier + "/reactions.tsv";
    const std::string inhibitions = dossier + "/inhibitions.tsv";
    essai::ecrireFichier(reactions, BANQUE_REACTIONS);
    essai::ecrireFichier(inhibitions, "1.1.1.1\tORG\tB\t?\t?\n");

    Programme programme(ecran.affichage(), dossier);
    Utilisateur u(ecran.affichage());
    // Finds the main window by its exact title; if it is absent, the failure shows the program's
    // error output.
    const std::vector<std::string> trouvees = u.fenetres("^Quivane$");
    ASSERT_EQ(1u, trouvees.size()) << programme.erreurs();
    const std::string f = trouvees[0];
    EXPECT_EQ("600x370", u.geometrie(f, "600x370"));

    auto saisir = [&](Point p, const std::string& texte) { u.remplacer(f, p.x, p.y, texte); };
    saisir(ENTREE, "A");
    u.touche("Return");
    saisir(SORTIE, "B");
    u.touche("Return");
    saisir(RESEAU, "res");
    saisir(LISTE, "liste.csv");
    saisir(REACTIONS, reactions);
    saisir(INHIBITIONS, inhibitions);
    u.photographier(f, "FenetreProgramme_370.png");

    u.cliquer(f, AFFICHAGE.x, AFFICHAGE.y);
    // Clicking AFFICHAGE enlarges the window to show the bounds.
    EXPECT_EQ("600x550", u.geometrie(f, "600x550"));
    saisir(KM_MIN, "0");
    saisir(KM_MAX, "10");
    // 1.2.3 is not a number, so PH max is the invalid bound.
    saisir(PH_MAX, "1.2.3");
    u.photographier(f, "FenetreProgramme_550_invalide.png");

    // An invalid bound: the error box names it, nothing runs.
    const std::vector<std::string> avant = u.fenetres(".*");
    u.cliquer(f, LANCER.x, LANCER.y);
    std::vector<std::string> boites = u.nouvelles(avant);
    ASSERT_EQ(1u, boites.size()) << "the error box";
    u.photographier(boites[0], "FenetreProgramme_erreur.png");
    ASSERT_TRUE(u.fermer(boites[0]));
    // The error output names only PH max, so the Km bounds 0 and 10 are accepted.
    EXPECT_EQ("Valeur(s) invalide(s) pour:\n- PH max\n", programme.erreurs());
    EXPECT_EQ("", programme.sortie());

    // Corrected, it runs.
    saisir(PH_MAX, "");
    u.cliquer(f, LANCER.x, LANCER.y);
    // C, the intermediate of the two reactions, is reported as the connecting metabolite.
    ASSERT_TRUE(attendreSortie(programme, "metabolite de connexions:\n\tC\n")) << programme.sortie();
    std::this_thread::sleep_for(300ms);
    u.photographier(f, "FenetreProgramme_550.png");
    std::string sortie = programme.sortie();
    // The console first echoes the reactions bank path, and both reactions are written and kept.
    EXPECT_TRUE(dansLOrdre(sortie, {reactions + "\n", std::string(1, '\0') + "\t0\n",
                                    "Gestion des parametres FAIT\n",
                                    "Recherche des reactions et inhibitions FAIT\n\n",
                                    "\nTraitement des reactions trouvees:\n",
                                    "Traitement des reactions trouvees FAIT\n",
                                    "Nombre de reactions ecrites: 2\n",
                                    "Nombre de reactions finales: 2\n\n\n",
                                    "metabolite de connexions:\n\tC\n"}));
    // No FIN: the program goes on after a run with its window still open.
    EXPECT_EQ(std::string::npos, sortie.find("FIN"));
    // The network name res gives the file res.xml.
    EXPECT_NE(std::string::npos, essai::lireFichier(dossier + "/res.xml").find("<sbml"));
    const std::string liste = essai::lireFichier(dossier + "/liste.csv");
    EXPECT_NE(std::string::npos, liste.find("1.1.1.1"));
    EXPECT_NE(std::string::npos, liste.find("2.2.2.2"));

    // An unreadable bank: the error box, and the window stays for the next run.
    const size_t avantErreur = sortie.size();
    saisir(REACTIONS, dossier + "/absente.tsv");
    u.cliquer(f, LANCER.x, LANCER.y);
    // Uses the same list as before: the first box has closed, so only the new one differs.
    boites = u.nouvelles(avant);
    ASSERT_EQ(1u, boites.size()) << "the error box";
    ASSERT_TRUE(u.fermer(boites[0]));
    EXPECT_NE(std::string::npos,
              programme.erreurs().find("/!\\ Impossible de lire le fichier " + dossier + "/absente.tsv\n"));
    // The failed run writes only the echoed bank path to standard output.
    EXPECT_EQ(dossier + "/absente.tsv\n", programme.sortie().substr(avantErreur));

    // The form is kept and the banks are read again: with one reaction less
    // nothing joins A to B any more.
    essai::ecrireFichier(reactions, "1.1.1.1\te1\tORG\tA\tC\t?\t1\t1\t7\n");
    saisir(REACTIONS, reactions);
    // Output that was already printed is skipped when waiting and comparing.
    const size_t avantTroisieme = programme.sortie().size();
    u.cliquer(f, LANCER.x, LANCER.y);
    ASSERT_TRUE(attendreSortie(programme, "metabolite de connexions:\n", avantTroisieme));
    sortie = programme.sortie().substr(avantTroisieme);
    EXPECT_TRUE(dansLOrdre(sortie, {reactions + "\n", "Gestion des parametres FAIT\n",
                                    "Nombre de reactions finales: 0\n"}));

    // A second AFFICHAGE click brings the window back to 600x370.
    u.cliquer(f, AFFICHAGE.x, AFFICHAGE.y);
    EXPECT_EQ("600x370", u.geometrie(f, "600x370"));

    // Escape closes the window, which ends the program.
    u.x("mousemove --window " + f + " 300 100");
    u.touche("Escape");
    // Expects exit status 0 within the 10 seconds that attendreFin waits.
    EXPECT_EQ(0, programme.attendreFin());
}

}  // namespace
