#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Inhibiteur.h"
#include "ListeAmont.h"
#include "ListeInhibiteurs.h"

// One enzymatic reaction, read from one reaction line of the bank.
//
// The reaction line has nine tab-separated columns (further ones are ignored):
//   0 EC number, 1 enzyme name, 2 origine,
//   3 substrates and 4 products: items joined by "-+-", each "name" or "n|name",
//   5 "r" when reversible, 6 Km and 7 Kcat: values joined by ";" ("?" missing),
//   8 pH: a value, a range "a-b" (held as its midpoint) or "?".
// A missing value is held as 100000.
class Reaction {
public:
    std::string numeroEC;
    std::string nomEnzyme;
    std::string origine;
    std::vector<std::string> substrats;
    std::vector<std::string> produits;
    std::vector<std::int32_t> coefSubstrats;
    std::vector<std::int32_t> coefProduits;
    bool reversible = false;
    std::vector<float> km;
    std::vector<float> kcat;
    std::vector<float> pH;
    ListeInhibiteurs inhibiteursA;
    ListeInhibiteurs inhibiteursB;
    ListeAmont amont;

    Reaction() = default;

    // From the columns of a reaction line. Throws LigneInvalide for a line
    // beyond the format's limits (fewer than nine columns, a coefficient that
    // is not an int, a constant that is neither "?" nor a number, "?" at one
    // end of a pH range), and ArretExecution for an empty pH column or one of
    // three or more pieces.
    explicit Reaction(const std::vector<std::string>& colonnes);

    // The same from the first `nombre` columns as views into the line, so
    // that a bank line is read without a string per column.
    Reaction(const std::string_view* colonnes, std::size_t nombre);

    // The same, then the two inhibitor lists are copied into inhibiteursA and
    // inhibiteursB.
    Reaction(const std::vector<std::string>& colonnes, std::vector<Inhibiteur> premiers,
             std::vector<Inhibiteur> seconds);

    // Appends the items of a substrate or product column to the side's names
    // and coefficients ("substrats" selects the substrates, anything else the
    // products); a coded item named "H20" is dropped.
    void StockageMetabolite(const std::vector<std::string>& items, const std::string& cote);

    // Appends the values of a constant column ("?" as 100000).
    void remplissageConstante(std::vector<float>& cible, const std::string& texte, char separateur);

    // Appends the pH value of the column (a range gives its midpoint).
    void remplissage_pH(const std::string& texte, char separateur);

    // Key order (numeroEC, origine, number of substrates, number of products);
    // on equal keys, true exactly when the reactions are equal.
    bool operator<(const Reaction& autre) const;
    // Different EC number, origine, substrate or product names (as multisets).
    bool operator!=(const Reaction& autre) const;
    // Same substrate and product names (as multisets).
    bool memeReaction(const Reaction* autre) const;
    // Same inhibitor names in both lists; sorts the four lists by name in place
    // once both lengths agree.
    bool memeInhibiteurs(Reaction* autre);

private:
    // Fills the fields from the nine columns of a reaction line.
    void lire(const std::string_view* colonnes);
};
