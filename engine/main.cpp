// The renacle program: with arguments, one run of the engine from the command
// line; without, the window.
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ArretExecution.h"
#include "Recherche.h"
#include "Requete.h"
#include "Traitement.h"
#include "parallele.h"
#include "renacle.h"

#ifdef RENACLE_GUI
#include <FL/Fl.H>

#include "antialiasing.h"
#include "gui.h"
#endif

namespace {

// Bank texts that nothing reads any more, freed on threads of their own
// while the run goes on: giving back the pages of a 150 MB text takes a
// thread some 15 ms. Every text is freed when the object is destroyed.
class LiberationsDeFond {
public:
    LiberationsDeFond() = default;
    LiberationsDeFond(const LiberationsDeFond&) = delete;
    LiberationsDeFond& operator=(const LiberationsDeFond&) = delete;
    ~LiberationsDeFond() {
        for (std::thread& fil : fils_) fil.join();
    }

    // Leaves `flux` empty, as a new stream; its text is freed on another
    // thread, or here when no thread can be had.
    void liberer(FluxTexte& flux) {
        FluxTexte texte;
        std::swap(flux, texte);
        try {
            fils_.reserve(fils_.size() + 1);
            fils_.emplace_back([libere = std::move(texte)]() mutable { libere = FluxTexte(); });
        } catch (const std::system_error&) {
            // No thread could be started: the text was freed here, with the
            // task that did not start.
        } catch (const std::bad_alloc&) {
            // Likewise when there was no room for the thread.
        }
    }

private:
    std::vector<std::thread> fils_;
};

// Once the outputs are written nothing reads the levels' reactions any more:
// the pages of the levels' storage (some 500 MB on a query with a hub
// metabolite) go back to the system on several threads, instead of being
// torn down one by one on one thread when the process ends. The levels are
// moved into vectors that are never destroyed, as the reactions' own memory
// is never freed (it goes with the process); the search is left with none.
//
// Under the address checker, whose leak check at exit must still find the
// reactions' memory reachable from the levels, the levels are left as they
// are.
#if defined(__SANITIZE_ADDRESS__)
#define RENACLE_ADRESSES_VERIFIEES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RENACLE_ADRESSES_VERIFIEES 1
#endif
#endif
void rendreNiveaux(Recherche& recherche) {
#ifdef RENACLE_ADRESSES_VERIFIEES
    (void)recherche;
#else
    // Reachable from here to the end of the process, as the run's objects.
    static std::vector<std::vector<Reaction>>* rendus = nullptr;
    try {
        rendus = new std::vector<std::vector<Reaction>>[2];
    } catch (const std::bad_alloc&) {
        return;  // the pages go with the process
    }
    std::swap(rendus[0], recherche.reactionsEntrees);
    std::swap(rendus[1], recherche.reactionsSorties);
    for (std::size_t cote = 0; cote < 2; ++cote) {
        for (std::vector<Reaction>& niveau : rendus[cote]) {
            rendreAuSysteme(niveau.data(), niveau.capacity() * sizeof(Reaction));
        }
    }
#endif
}

// The command-line run. Every output file that could not be written whole
// makes the status 1; the summary is still printed.
int executionLigneDeCommande(int& argc, char** argv) {
    // The run ends with the process: the query, the search and the assembly
    // (millions of small objects on full-size banks) are not freed one by
    // one but left to the end of the process. They stay reachable from here.
    static Requete* requeteRun = nullptr;
    static Recherche* rechercheRun = nullptr;
    static Traitement* traitementRun = nullptr;

    std::cout << "-> Gestion des parametres" << std::endl;
    requeteRun = new Requete(argc, argv);
    Requete& requete = *requeteRun;
    std::cout << "-> Recherche des reactions et inhibitions" << std::endl;
    rechercheRun = new Recherche(requete);
    Recherche& recherche = *rechercheRun;
    // Nothing reads the reaction bank after the search, nor the inhibition
    // bank after the assembly: their memory goes while the run goes on.
    LiberationsDeFond liberations;
    liberations.liberer(requete.fluxReactions);
    std::cout << "-> Traitement des reactions trouvees" << std::endl;
    traitementRun = new Traitement(recherche);
    Traitement& traitement = *traitementRun;
    liberations.liberer(requete.fluxInhibitions);

    const bool complet = ecritureSorties(traitement.reseau, requete.formatMto, requete.fichierSortie,
                                         requete.fichierListe);
    rendreNiveaux(recherche);

    std::cout << "Nombre de reactions finales: " << traitement.reseau.size() << "\n\n" << std::endl;
    std::cout << "metabolite de connexions:" << std::endl;
    // Thousands of names on a hub query: one flush for all of them.
    for (const std::string& nom : traitement.metabolitesConnexion) {
        std::cout << '\t' << nom << '\n';
    }
    std::cout.flush();
    std::cout << "\nFIN\n";
    return complet ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef RENACLE_GUI
    if (argc <= 1) {
        installerDessinAntialiase();
        RenacleGUI* fenetre = new RenacleGUI();
        fenetre->show();
        return Fl::run();
    }
#endif
    int statut = 1;
    try {
        statut = executionLigneDeCommande(argc, argv);
    } catch (const ArretExecution& arret) {
        std::cout.flush();
        std::cerr << arret.message();
        std::cerr.flush();
        statut = arret.statut();
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "/!\\ Memoire insuffisante" << std::endl;
        statut = 1;
    }
    // The console is an output too: a summary cut short (a redirection to a
    // full disk) fails the run like a file that could not be written whole.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "Impossible d'ecrire sur la sortie standard" << std::endl;
        return 1;
    }
    return statut;
}
