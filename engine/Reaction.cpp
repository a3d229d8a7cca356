#include "Reaction.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "ArretExecution.h"
#include "fonctions.h"

namespace {

constexpr float VALEUR_MANQUANTE = 100000.0f;
constexpr std::string_view SEPARATEUR_METABOLITES = "-+-";

// Appends one item of a substrate or product column: "name" (coefficient 1)
// or "n|name", cut at the first "|". A coded item named "H20" is dropped.
void stockerItem(std::string_view item, std::vector<std::string>& noms,
                 std::vector<std::int32_t>& coefs) {
    const std::size_t barre = item.find('|');
    if (barre == std::string_view::npos) {
        noms.emplace_back(item);
        coefs.push_back(1);
        return;
    }
    int coef = 0;
    if (!lireInt(item.substr(0, barre), coef)) {
        throw LigneInvalide("coefficient stoechiometrique invalide: " + std::string(item));
    }
    const std::string_view nom = item.substr(barre + 1);
    if (nom == "H20") return;
    noms.emplace_back(nom);
    coefs.push_back(coef);
}

// Substrates or products of a column cut at "-+-", straight from the column
// text without an intermediate list.
void stockerColonne(std::string_view colonne, std::vector<std::string>& noms,
                    std::vector<std::int32_t>& coefs) {
    std::size_t nombre = 0;
    parcourirPieces(colonne, SEPARATEUR_METABOLITES, [&](std::string_view) { ++nombre; });
    noms.reserve(noms.size() + nombre);
    coefs.reserve(coefs.size() + nombre);
    parcourirPieces(colonne, SEPARATEUR_METABOLITES,
                    [&](std::string_view item) { stockerItem(item, noms, coefs); });
}

// "?" as the missing value, otherwise a number; anything else rejects the line.
float lireConstante(std::string_view texte) {
    if (texte == "?") return VALEUR_MANQUANTE;
    float valeur = 0.0f;
    if (!lireFloat(texte, valeur)) {
        throw LigneInvalide("valeur numerique invalide: " + std::string(texte));
    }
    return valeur;
}

// One end of a pH range: a number ("?" is not accepted here).
float lireBornePH(std::string_view texte) {
    float valeur = 0.0f;
    if (!lireFloat(texte, valeur)) {
        throw LigneInvalide("borne de pH invalide: " + std::string(texte));
    }
    return valeur;
}

// Appends the values of a constant column ("?" as 100000).
void remplirConstante(std::vector<float>& cible, std::string_view texte, char separateur) {
    if (texte.empty()) return;
    const auto separateurs = std::count(texte.begin(), texte.end(), separateur);
    cible.reserve(cible.size() + static_cast<std::size_t>(separateurs) + 1);
    parcourirPieces(texte, separateur,
                    [&](std::string_view item) { cible.push_back(lireConstante(item)); });
}

// Appends the pH value of the column (a range gives its midpoint).
void remplirPH(std::vector<float>& pH, std::string_view texte, char separateur) {
    // Only the first three pieces matter: three or more is an error.
    std::string_view pieces[3];
    std::size_t nombre = 0;
    parcourirPieces(texte, separateur, [&](std::string_view piece) {
        if (nombre < 3) pieces[nombre] = piece;
        ++nombre;
    });
    if (nombre == 0 || nombre >= 3) {
        throw ArretExecution("Probleme avec une des valeurs de pH dans la banque de reaction\n");
    }
    if (nombre == 1) {
        pH.push_back(lireConstante(pieces[0]));
        return;
    }
    const float a = lireBornePH(pieces[0]);
    const float b = lireBornePH(pieces[1]);
    float milieu = (a + b) / 2;
    // Two ends near the top of the float range overflow when added; halving
    // each first gives the same midpoint without the overflow.
    if (std::isinf(milieu) && !std::isinf(a) && !std::isinf(b)) milieu = a / 2 + b / 2;
    pH.push_back(milieu);
}

}  // namespace

Reaction::Reaction(const std::vector<std::string>& colonnes) {
    if (colonnes.size() < 9) throw LigneInvalide("moins de neuf colonnes");
    const std::string_view vues[9] = {colonnes[0], colonnes[1], colonnes[2], colonnes[3], colonnes[4],
                                      colonnes[5], colonnes[6], colonnes[7], colonnes[8]};
    lire(vues);
}

Reaction::Reaction(const std::string_view* colonnes, std::size_t nombre) {
    if (nombre < 9) throw LigneInvalide("moins de neuf colonnes");
    lire(colonnes);
}

void Reaction::lire(const std::string_view* colonnes) {
    numeroEC = colonnes[0];
    nomEnzyme = colonnes[1];
    origine = colonnes[2];
    reversible = colonnes[5] == "r";
    stockerColonne(colonnes[3], substrats, coefSubstrats);
    stockerColonne(colonnes[4], produits, coefProduits);
    remplirConstante(km, colonnes[6], ';');
    remplirConstante(kcat, colonnes[7], ';');
    remplirPH(pH, colonnes[8], '-');
}

Reaction::Reaction(const std::vector<std::string>& colonnes, std::vector<Inhibiteur> premiers,
                   std::vector<Inhibiteur> seconds)
    : Reaction(colonnes) {
    inhibiteursA = std::move(premiers);
    inhibiteursB = std::move(seconds);
}

void Reaction::StockageMetabolite(const std::vector<std::string>& items, const std::string& cote) {
    const bool substrat = cote == "substrats";
    std::vector<std::string>& noms = substrat ? substrats : produits;
    std::vector<std::int32_t>& coefs = substrat ? coefSubstrats : coefProduits;
    noms.reserve(noms.size() + items.size());
    coefs.reserve(coefs.size() + items.size());
    for (const std::string& item : items) stockerItem(item, noms, coefs);
}

void Reaction::remplissageConstante(std::vector<float>& cible, const std::string& texte,
                                    char separateur) {
    remplirConstante(cible, texte, separateur);
}

void Reaction::remplissage_pH(const std::string& texte, char separateur) {
    remplirPH(pH, texte, separateur);
}

bool Reaction::operator<(const Reaction& autre) const {
    if (const int c = numeroEC.compare(autre.numeroEC); c != 0) return c < 0;
    if (const int c = origine.compare(autre.origine); c != 0) return c < 0;
    if (substrats.size() != autre.substrats.size())
        return substrats.size() < autre.substrats.size();
    if (produits.size() != autre.produits.size()) return produits.size() < autre.produits.size();
    // Same key: "less" exactly when the reactions are equal, so that the
    // ordered insertion walks past the equal reactions at the front of a key.
    return memeContenu(substrats, autre.substrats) && memeContenu(produits, autre.produits);
}

bool Reaction::operator!=(const Reaction& autre) const {
    return numeroEC != autre.numeroEC || origine != autre.origine ||
           !memeContenu(substrats, autre.substrats) || !memeContenu(produits, autre.produits);
}

bool Reaction::memeReaction(const Reaction* autre) const {
    return memeContenu(substrats, autre->substrats) && memeContenu(produits, autre->produits);
}

namespace {

bool memesNoms(const ListeInhibiteurs& a, const ListeInhibiteurs& b) {
    if (a.partage(b)) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].nom != b[i].nom) return false;
    }
    return true;
}

}  // namespace

bool Reaction::memeInhibiteurs(Reaction* autre) {
    if (inhibiteursA.size() != autre->inhibiteursA.size()) return false;
    if (inhibiteursB.size() != autre->inhibiteursB.size()) return false;
    inhibiteursA.trierParNom();
    inhibiteursB.trierParNom();
    autre->inhibiteursA.trierParNom();
    autre->inhibiteursB.trierParNom();
    return memesNoms(inhibiteursA, autre->inhibiteursA) &&
           memesNoms(inhibiteursB, autre->inhibiteursB);
}
