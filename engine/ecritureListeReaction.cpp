#include <fstream>
#include <iostream>
#include <locale>

#include "renacle.h"

bool ecritureListeReaction(std::vector<Reaction*> reseau, std::string fichier) {
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    if (sortie.is_open()) {
        // Numbers always with "." as decimal point, whatever the process locale.
        sortie.imbue(std::locale::classic());
        for (const Reaction* reaction : reseau) {
            sortie << reaction->numeroEC << '\t' << reaction->nomEnzyme << '\t' << reaction->origine
                   << '\t';
            ajout_vecteur_flux(reaction->substrats, sortie, "-+-");
            sortie << '\t';
            ajout_vecteur_flux(reaction->produits, sortie, "-+-");
            sortie << '\t' << (reaction->reversible ? "r" : "?") << '\t';
            ajout_vecteur_flux(reaction->km, sortie, ";");
            sortie << '\t';
            ajout_vecteur_flux(reaction->kcat, sortie, ";");
            sortie << '\t';
            ajout_vecteur_flux(reaction->pH, sortie, "-");
            sortie << '\n';
        }
        sortie.flush();
        sortie.close();
        if (!sortie.fail()) return true;
    }
    std::cout << "Impossible d'ecrire dans le fichier " << fichier << std::endl;
    return false;
}

void ajout_vecteur_flux(const std::vector<std::string>& elements, std::ostream& flux,
                        const std::string& separateur) {
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (k > 0) flux << separateur;
        flux << elements[k];
    }
}

void ajout_vecteur_flux(const std::vector<float>& elements, std::ostream& flux,
                        const std::string& separateur) {
    for (std::size_t k = 0; k < elements.size(); ++k) {
        if (k > 0) flux << separateur;
        // 100000 is the missing value.
        if (elements[k] == 100000.0f) {
            flux << '?';
        } else {
            flux << static_cast<double>(elements[k]);
        }
    }
}
