// The renacle program: with arguments, one run of the engine from the command
// line; without, the window.
#include <iostream>
#include <string>

#include "ArretExecution.h"
#include "Recherche.h"
#include "Requete.h"
#include "Traitement.h"
#include "ecritureReseau.h"
#include "renacle.h"

#ifdef RENACLE_GUI
#include <FL/Fl.H>

#include "antialiasing.h"
#include "gui.h"
#endif

namespace {

// The command-line run. Every output file that could not be written whole
// makes the status 1; the summary is still printed.
int executionLigneDeCommande(int& argc, char** argv) {
    std::cout << "-> Gestion des parametres" << std::endl;
    Requete requete(argc, argv);
    std::cout << "-> Recherche des reactions et inhibitions" << std::endl;
    Recherche recherche(requete);
    std::cout << "-> Traitement des reactions trouvees" << std::endl;
    Traitement traitement(recherche);

    bool complet = true;
    if (requete.formatMto) {
        complet = ecritureReseau_mto(traitement.reseau, requete.fichierSortie) && complet;
    } else {
        complet = ecritureReseau_xml(traitement.reseau, requete.fichierSortie) && complet;
    }
    if (!requete.fichierListe.empty()) {
        complet = ecritureListeReaction(traitement.reseau, requete.fichierListe) && complet;
    }

    std::cout << "Nombre de reactions finales: " << traitement.reseau.size() << "\n\n" << std::endl;
    std::cout << "metabolite de connexions:" << std::endl;
    for (const std::string& nom : traitement.metabolitesConnexion) {
        std::cout << '\t' << nom << std::endl;
    }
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
    try {
        return executionLigneDeCommande(argc, argv);
    } catch (const ArretExecution& arret) {
        std::cout.flush();
        std::cerr << arret.message();
        std::cerr.flush();
        return arret.statut();
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "/!\\ Memoire insuffisante" << std::endl;
        return 1;
    }
}
