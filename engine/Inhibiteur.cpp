#include "Inhibiteur.h"

#include "ArretExecution.h"
#include "fonctions.h"

namespace {

constexpr std::size_t COLONNES = 5;

// Ki or IC50: "?" is the missing value 100000, otherwise a number within
// single precision; anything else rejects the line.
double lireValeur(std::string_view texte) {
    if (texte == "?") return 100000.0;
    float valeur = 0.0f;
    if (!lireFloat(texte, valeur)) throw LigneInvalide("valeur numerique invalide: " + std::string(texte));
    return valeur;
}

}  // namespace

Inhibiteur::Inhibiteur(const std::vector<std::string>& colonnes) {
    std::string_view vues[COLONNES];
    for (std::size_t k = 0; k < COLONNES && k < colonnes.size(); ++k) vues[k] = colonnes[k];
    lire(vues, colonnes.size());
}

Inhibiteur::Inhibiteur(std::string_view ligne) {
    // The line's own texts, without a list of copies of its columns: the
    // search reads hundreds of thousands of lines.
    std::string_view vues[COLONNES];
    std::size_t nombre = 0;
    parcourirPieces(ligne, '\t', [&](std::string_view colonne) {
        if (nombre < COLONNES) vues[nombre] = colonne;
        ++nombre;
    });
    lire(vues, nombre);
}

void Inhibiteur::lire(const std::string_view* colonnes, std::size_t nombre) {
    if (nombre != COLONNES) return;
    const double valeurKi = lireValeur(colonnes[3]);
    const double valeurIc50 = lireValeur(colonnes[4]);
    numeroEC = colonnes[0];
    origine = colonnes[1];
    nom = colonnes[2];
    ki = valeurKi;
    ic50 = valeurIc50;
}

bool Inhibiteur::operator<(const Inhibiteur& autre) const { return nom < autre.nom; }
