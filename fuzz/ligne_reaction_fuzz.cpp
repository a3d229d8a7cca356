// The reaction line reader on any line: the input is one bank line, cut at
// its tabs as the search cuts it.
//
// Checks: the reader either rejects the line (LigneInvalide, reported and
// skipped by the search; ArretExecution for a malformed pH column) or gives a
// reaction whose lists agree with each other and with the columns, which
// compares equal to itself and to its copy and writes as a list line.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Reaction.h"
#include "commun.h"
#include "fonctions.h"
#include "renacle.h"

namespace {

std::size_t pieces(const std::string& texte, char separateur) { return split(texte, separateur).size(); }

void verifier(const Reaction& reaction, const std::vector<std::string>& colonnes) {
    if (reaction.numeroEC != colonnes[0] || reaction.nomEnzyme != colonnes[1] ||
        reaction.origine != colonnes[2]) {
        fuzz::echec("texts not taken as they stand");
    }
    if (reaction.reversible != (colonnes[5] == "r")) fuzz::echec("reversibility misread");
    if (reaction.coefSubstrats.size() != reaction.substrats.size() ||
        reaction.coefProduits.size() != reaction.produits.size()) {
        fuzz::echec("names and coefficients out of step");
    }
    if (reaction.substrats.size() > split(colonnes[3], std::string("-+-")).size() ||
        reaction.produits.size() > split(colonnes[4], std::string("-+-")).size()) {
        fuzz::echec("more names than items");
    }
    if (reaction.km.size() != pieces(colonnes[6], ';') || reaction.kcat.size() != pieces(colonnes[7], ';')) {
        fuzz::echec("not one constant per item");
    }
    if (reaction.pH.size() != 1) fuzz::echec("not one pH value");

    const Reaction copie = reaction;
    if (!(reaction < copie) || !(copie < reaction) || reaction != copie || !reaction.memeReaction(&copie)) {
        fuzz::echec("a reaction differs from its copy");
    }
    std::ostringstream liste;
    ajout_vecteur_flux(reaction.substrats, liste, "-+-");
    ajout_vecteur_flux(reaction.km, liste, ";");
    ajout_vecteur_flux(reaction.kcat, liste, ";");
    ajout_vecteur_flux(reaction.pH, liste, "-");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::faireTaire();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::vector<std::string> colonnes = split(std::string(fuzz::texte(donnees, taille)), '\t');
    try {
        const Reaction reaction(colonnes);
        verifier(reaction, colonnes);

        // With inhibitor lists, as the inhibited-reaction search builds it.
        std::vector<Inhibiteur> premiers(1);
        premiers[0].nom = colonnes[2];
        Reaction inhibee(colonnes, premiers, {});
        Reaction autre(colonnes, {}, premiers);
        if (inhibee.inhibiteursA.size() != 1 || !inhibee.inhibiteursB.empty()) fuzz::echec("inhibitor lists");
        if (inhibee.memeInhibiteurs(&autre) || !inhibee.memeInhibiteurs(&inhibee)) {
            fuzz::echec("inhibitor comparison");
        }
    } catch (const LigneInvalide&) {
    } catch (const ArretExecution& arret) {
        if (arret.statut() != 1) fuzz::echec("pH stop with status 0");
    }
    return 0;
}
