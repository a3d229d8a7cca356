// The network file and the reaction list of a run, the list made while the
// network file is written.
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ReserveFils.h"
#include "ecritureReseau.h"
#include "renacle.h"

namespace {

// True unless the two names surely denote different files: written at the
// same time, one file would get a mix of both texts, where one after the
// other the list replaces the network. Names through a symbolic link, and
// names that cannot be resolved, are taken as one file.
bool peutEtreUnFichier(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat etatA;
    struct stat etatB;
    const bool existeA = ::lstat(a.c_str(), &etatA) == 0;
    const bool existeB = ::lstat(b.c_str(), &etatB) == 0;
    if ((existeA && S_ISLNK(etatA.st_mode)) || (existeB && S_ISLNK(etatB.st_mode))) return true;
    if (existeA && existeB) return etatA.st_dev == etatB.st_dev && etatA.st_ino == etatB.st_ino;
    std::error_code erreur;
    const std::filesystem::path cheminA = std::filesystem::weakly_canonical(a, erreur);
    if (erreur) return true;
    const std::filesystem::path cheminB = std::filesystem::weakly_canonical(b, erreur);
    if (erreur) return true;
    return cheminA == cheminB;
}

}  // namespace

bool ecritureSorties(const std::vector<Reaction*>& reseau, bool mto, const std::string& fichierSortie,
                     const std::string& fichierListe) {
    if (mto || fichierListe.empty() || peutEtreUnFichier(fichierSortie, fichierListe)) {
        bool complet = mto ? ecritureReseau_mto(reseau, fichierSortie)
                           : ecritureReseau_xml(reseau, fichierSortie);
        if (!fichierListe.empty()) complet = ecritureListeReaction(reseau, fichierListe) && complet;
        return complet;
    }
    // The SBML writer's first failure, a working directory that cannot be
    // obtained, comes before it touches its file: found here, it leaves the
    // list untouched too. The writers read the same reactions; the SBML
    // writer changes only the order of their inhibitor lists, which the list
    // does not show.
    ecritureEntete_xml(fichierSortie);
    bool listeEcrite = false;
    std::exception_ptr erreurListe;
    std::optional<Fil> liste;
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
        const bool complet = ecritureReseau_xml(reseau, fichierSortie);
        return ecritureListeReaction(reseau, fichierListe) && complet;
    }
    bool reseauEcrit = false;
    try {
        reseauEcrit = ecritureReseau_xml(reseau, fichierSortie);
    } catch (...) {
        liste->join();
        throw;
    }
    liste->join();
    if (erreurListe) std::rethrow_exception(erreurListe);
    if (!listeEcrite) std::cout << "Impossible d'ecrire dans le fichier " << fichierListe << std::endl;
    return reseauEcrit && listeEcrite;
}
