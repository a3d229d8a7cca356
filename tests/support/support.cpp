/*
 * Shared test helpers: paths into the source tree, whole-file reading and writing, fresh temporary
 * directories, running the renacle binary with captured output, line-ending normalisation and
 * golden files. lancer sends the child's streams to files in a new directory from
 * repertoireTemporaire and reads them with lireFichier after waitpid. golden builds on source,
 * lireFichier and ecrireFichier.
 */
#include "support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace essai {

std::string source(const std::string& chemin) { return std::string(RENACLE_SOURCE_DIR) + "/" + chemin; }

std::string lireFichier(const std::string& chemin) {
    // Binary mode returns the bytes unchanged, carriage returns included.
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) throw std::runtime_error("cannot read " + chemin);
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

void ecrireFichier(const std::string& chemin, const std::string& contenu) {
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    if (!sortie) throw std::runtime_error("cannot write " + chemin);
    sortie << contenu;
}

bool existe(const std::string& chemin) {
    // Any successful stat counts, so a directory exists too.
    struct stat etat;
    return ::stat(chemin.c_str(), &etat) == 0;
}

std::string repertoireTemporaire() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; mkdtemp replaces the six X's with unique characters.
    std::string modele = std::string(base && *base ? base : "/tmp") + "/renacle-test-XXXXXX";
    // mkdtemp rewrites its argument in place and needs a writable, NUL-terminated buffer.
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    if (::mkdtemp(tampon.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return std::string(tampon.data());
}

Resultat lancer(const std::vector<std::string>& arguments, const std::string& repertoire) {
    const std::string dossier = repertoireTemporaire();
    const std::string fichierSortie = dossier + "/stdout";
    const std::string fichierErreurs = dossier + "/stderr";
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int sortie = ::open(fichierSortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int erreurs = ::open(fichierErreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int vide = ::open("/dev/null", O_RDONLY);
        // Failing to open the redirections exits 127, the same status as a failed execv.
        if (sortie < 0 || erreurs < 0 || vide < 0) ::_exit(127);
        ::dup2(vide, 0);
        ::dup2(sortie, 1);
        ::dup2(erreurs, 2);
        // Changes directory after the redirections, so the output files' absolute paths still
        // hold.
        if (!repertoire.empty() && ::chdir(repertoire.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv;
        std::string programme = RENACLE_BINARY;
        argv.push_back(programme.data());
        // Copies give execv the non-const char* it needs.
        std::vector<std::string> copies(arguments);
        for (auto& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(programme.c_str(), argv.data());
        ::_exit(127);
    }
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    Resultat resultat;
    // A child killed by a signal gets 128 plus its number, so SIGKILL gives 137.
    resultat.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
    resultat.sortie = lireFichier(fichierSortie);
    resultat.erreurs = lireFichier(fichierErreurs);
    return resultat;
}

std::string lignesChargees(const std::string& texte) {
    std::string resultat;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        std::string ligne = texte.substr(debut, fin - debut);
        // Drops at most one carriage return: "a\r\nb" gives "a\nb\n", "a\r\r\n" gives "a\r\n", and
        // "" gives "".
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        resultat += ligne + "\n";
        debut = fin + 1;
    }
    return resultat;
}

std::string golden(const std::string& nom, const std::string& produit) {
    const std::string chemin = source("tests/data/golden/" + nom);
    const char* maj = std::getenv("RENACLE_MAJ_GOLDEN");
    // Only the exact value "1" rewrites the golden file; any other value reads it.
    if (maj && std::string(maj) == "1") {
        ecrireFichier(chemin, produit);
        return produit;
    }
    return lireFichier(chemin);
}

}  // namespace essai
