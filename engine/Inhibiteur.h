#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One inhibition of the inhibition bank: an inhibitor (a metabolite name)
// acting on the enzymes of one EC number.
//
// The inhibition line has five tab-separated columns: EC number, origine,
// inhibitor name, Ki, IC50 ("?" for a missing value, held as 100000).
class Inhibiteur {
public:
    std::string numeroEC;
    std::string nom;
    std::string origine;
    double ki = 0.0;
    double ic50 = 0.0;

    Inhibiteur() = default;
    // From the columns of an inhibition line. A line that does not have exactly
    // five columns gives empty texts (and Ki, IC50 at 0). Throws LigneInvalide
    // when Ki or IC50 is neither "?" nor a number within single precision.
    explicit Inhibiteur(const std::vector<std::string>& colonnes);
    // The same from the line itself, cut at its tabs as split cuts it.
    explicit Inhibiteur(std::string_view ligne);

    // By name, byte order.
    bool operator<(const Inhibiteur& autre) const;

private:
    // From `nombre` columns, of which the first five (at most) are given.
    void lire(const std::string_view* colonnes, std::size_t nombre);
};
