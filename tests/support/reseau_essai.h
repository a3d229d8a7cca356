#pragma once
// Small networks built by hand for the writers' tests.
#include <string>
#include <vector>

#include "Inhibiteur.h"
#include "Reaction.h"

namespace essai {

// Inhibitors that carry only a name: the writers read nothing else of them.
inline std::vector<Inhibiteur> inhibiteurs(const std::vector<std::string>& noms) {
    std::vector<Inhibiteur> liste;
    for (const std::string& nom : noms) {
        Inhibiteur inhibiteur;
        inhibiteur.nom = nom;
        liste.push_back(inhibiteur);
    }
    return liste;
}

// A reaction of origine "NA", coefficients 1 and pH 7.
inline Reaction reaction(const std::string& ec, const std::string& enzyme,
                         const std::vector<std::string>& substrats,
                         const std::vector<std::string>& produits, bool reversible = false,
                         const std::vector<std::string>& inhibA = {},
                         const std::vector<std::string>& inhibB = {}) {
    Reaction r;
    r.numeroEC = ec;
    r.nomEnzyme = enzyme;
    r.origine = "NA";
    r.substrats = substrats;
    r.produits = produits;
    r.coefSubstrats.assign(substrats.size(), 1);
    r.coefProduits.assign(produits.size(), 1);
    r.reversible = reversible;
    r.pH = {7.0f};
    r.inhibiteursA = inhibiteurs(inhibA);
    r.inhibiteursB = inhibiteurs(inhibB);
    return r;
}

}  // namespace essai
