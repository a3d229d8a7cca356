#include "Inhibiteur.h"

#include <string_view>

#include "ArretExecution.h"
#include "fonctions.h"

namespace {

// Ki or IC50: "?" is the missing value 100000, otherwise a number within
// single precision; anything else rejects the line.
double lireValeur(const std::string& texte) {
    if (texte == "?") return 100000.0;
    float valeur = 0.0f;
    if (!lireFloat(texte, valeur)) throw LigneInvalide("valeur numerique invalide: " + texte);
    return valeur;
}

}  // namespace

Inhibiteur::Inhibiteur(const std::vector<std::string>& colonnes) {
    if (colonnes.size() != 5) return;
    const double valeurKi = lireValeur(colonnes[3]);
    const double valeurIc50 = lireValeur(colonnes[4]);
    numeroEC = colonnes[0];
    origine = colonnes[1];
    nom = colonnes[2];
    ki = valeurKi;
    ic50 = valeurIc50;
}

bool Inhibiteur::operator<(const Inhibiteur& autre) const { return nom < autre.nom; }
