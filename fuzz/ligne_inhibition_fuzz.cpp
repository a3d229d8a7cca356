// The inhibition line reader on any line: the input is one bank line, cut at
// its tabs as the search cuts it.
//
// Checks: the reader either rejects the line (LigneInvalide, reported and
// skipped) or gives an inhibitor whose texts are the line's columns (empty
// for a line that does not have five columns).
#include <cstdint>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Inhibiteur.h"
#include "commun.h"
#include "fonctions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::faireTaire();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::vector<std::string> colonnes = split(std::string(fuzz::texte(donnees, taille)), '\t');
    try {
        const Inhibiteur inhibiteur(colonnes);
        if (colonnes.size() == 5) {
            if (inhibiteur.numeroEC != colonnes[0] || inhibiteur.origine != colonnes[1] ||
                inhibiteur.nom != colonnes[2]) {
                fuzz::echec("texts not taken as they stand");
            }
        } else if (!inhibiteur.numeroEC.empty() || !inhibiteur.origine.empty() || !inhibiteur.nom.empty()) {
            fuzz::echec("texts kept from a line without five columns");
        }
        const Inhibiteur copie = inhibiteur;
        if (inhibiteur < copie || copie < inhibiteur) fuzz::echec("an inhibitor differs from its copy");
    } catch (const LigneInvalide&) {
        if (colonnes.size() != 5) fuzz::echec("a line without five columns was read");
    }
    return 0;
}
