// The network file and the reaction list of a run, the list made while the
// network file is written.
#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Requete.h"
#include "ReserveFils.h"
#include "ecritureReseau.h"
#include "renacle.h"

namespace {

// True unless the two names surely denote different files: written at the
// same time, one file would get a mix of both texts, where one after the
// other the list replaces the network. Beyond the names of one regular file
// (which the query refuses), a device or a pipe reached twice, a name
// through a symbolic link, and a name that cannot be looked at are taken as
// one file.
bool peutEtreUnFichier(const std::string& a, const std::string& b) {
    for (const std::string* nom : {&a, &b}) {
        struct stat etat;
        if (::lstat(nom->c_str(), &etat) == 0) {
            if (!S_ISREG(etat.st_mode)) return true;
        } else if (errno != ENOENT) {
            return true;
        }
    }
    return memeFichier(a, b);
}

}  // namespace

bool ecritureSorties(const std::vector<Reaction*>& reseau, bool mto, const std::string& fichierSortie,
                     const std::string& fichierListe) {
    const bool avecListe = !fichierListe.empty();
    bool listeEcrite = false;
    std::exception_ptr erreurListe;
    std::optional<Fil> liste;
    if (!mto && avecListe && !peutEtreUnFichier(fichierSortie, fichierListe)) {
        // The SBML writer's first failure, a working directory that cannot
        // be obtained, comes before it touches its file: found here, it
        // leaves the list untouched too. The writers read the same
        // reactions; the SBML writer changes only the order of their
        // inhibitor lists, which the list does not show.
        ecritureEntete_xml(fichierSortie);
        try {
            liste.emplace([&] {
                try {
                    listeEcrite = ecritureListeReactionSansMessage(reseau, fichierListe);
                } catch (...) {
                    erreurListe = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: one after the other.
        }
    }
    bool complet = false;
    try {
        complet = mto ? ecritureReseau_mto(reseau, fichierSortie) : ecritureReseau_xml(reseau, fichierSortie);
    } catch (...) {
        if (liste) liste->join();
        throw;
    }
    if (!avecListe) return complet;
    if (liste) {
        liste->join();
        if (erreurListe) std::rethrow_exception(erreurListe);
    } else {
        listeEcrite = ecritureListeReactionSansMessage(reseau, fichierListe);
    }
    return signalerListe(listeEcrite, fichierListe) && complet;
}
