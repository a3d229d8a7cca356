#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "ecritureBlocs.h"
#include "renacle.h"

namespace {

// The missing value, written "?".
constexpr float VALEUR_MANQUANTE = 100000.0f;

// The lines are made in blocks of this many reactions, side by side on
// several threads, and go to the file in order.
constexpr std::size_t REACTIONS_PAR_BLOC = 4096;

// Room for the text of a value: to_chars gives at most 12 characters for a
// float in the general format with precision 6 ("-1.17549e-38").
constexpr std::size_t LONGUEUR_VALEUR = 16;

char* copier(char* p, std::string_view texte) {
    std::memcpy(p, texte.data(), texte.size());
    return p + texte.size();
}

std::size_t longueurNoms(const std::vector<std::string>& noms) {
    std::size_t longueur = 3 * noms.size();
    for (const std::string& nom : noms) longueur += nom.size();
    return longueur;
}

char* ajouterNoms(char* p, const std::vector<std::string>& noms) {
    for (std::size_t k = 0; k < noms.size(); ++k) {
        if (k > 0) p = copier(p, "-+-");
        p = copier(p, noms[k]);
    }
    return p;
}

// As ajout_vecteur_flux writes them on a stream in its default float form:
// to_chars with the general format and precision 6 gives the same text.
char* ajouterValeurs(char* p, const std::vector<float>& valeurs, char separateur) {
    for (std::size_t k = 0; k < valeurs.size(); ++k) {
        if (k > 0) *p++ = separateur;
        if (valeurs[k] == VALEUR_MANQUANTE) {
            *p++ = '?';
        } else {
            p = std::to_chars(p, p + LONGUEUR_VALEUR, static_cast<double>(valeurs[k]),
                              std::chars_format::general, 6)
                    .ptr;
        }
    }
    return p;
}

// Brings ahead what a line is made of, in two steps: the reaction, and some
// lines later the texts and values it points to. The reactions lie far
// apart in memory, and so do their parts.
void prechargerReaction(const Reaction& reaction) {
    precharger(&reaction.numeroEC);
    precharger(&reaction.substrats);
    precharger(&reaction.km);
    precharger(&reaction.pH);
}
void prechargerParties(const Reaction& reaction) {
    precharger(reaction.numeroEC.data());
    precharger(reaction.nomEnzyme.data());
    precharger(reaction.origine.data());
    precharger(reaction.substrats.data());
    precharger(reaction.produits.data());
    precharger(reaction.km.data());
    precharger(reaction.kcat.data());
    precharger(reaction.pH.data());
}

// One reaction line, made in room made first for its longest text.
void ajouterLigne(Tampon& texte, const Reaction& reaction) {
    char* p = texte.place(reaction.numeroEC.size() + reaction.nomEnzyme.size() + reaction.origine.size() +
                          longueurNoms(reaction.substrats) + longueurNoms(reaction.produits) +
                          (LONGUEUR_VALEUR + 1) * (reaction.km.size() + reaction.kcat.size() + reaction.pH.size()) +
                          16);
    p = copier(p, reaction.numeroEC);
    *p++ = '\t';
    p = copier(p, reaction.nomEnzyme);
    *p++ = '\t';
    p = copier(p, reaction.origine);
    *p++ = '\t';
    p = ajouterNoms(p, reaction.substrats);
    *p++ = '\t';
    p = ajouterNoms(p, reaction.produits);
    p = copier(p, reaction.reversible ? "\tr\t" : "\t?\t");
    p = ajouterValeurs(p, reaction.km, ';');
    *p++ = '\t';
    p = ajouterValeurs(p, reaction.kcat, ';');
    *p++ = '\t';
    p = ajouterValeurs(p, reaction.pH, '-');
    *p++ = '\n';
    texte.finir(p);
}

}  // namespace

bool ecritureListeReaction(std::vector<Reaction*> reseau, std::string fichier) {
    return signalerListe(ecritureListeReactionSansMessage(reseau, fichier), fichier);
}

bool signalerListe(bool ecrite, const std::string& fichier) {
    if (!ecrite) std::cout << "Impossible d'ecrire dans le fichier " << fichier << std::endl;
    return ecrite;
}

bool ecritureListeReactionSansMessage(const std::vector<Reaction*>& reseau, const std::string& fichier) {
    const bool remplace = contenuARemplacer(fichier);
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    if (sortie.is_open()) {
        Ecoulement ecoulement(fichier, remplace);
        const std::size_t blocs = (reseau.size() + REACTIONS_PAR_BLOC - 1) / REACTIONS_PAR_BLOC;
        ecrireEnBlocs(sortie, ecoulement, blocs, [&](Tampon& texte, std::size_t k) {
            const std::size_t fin = std::min(reseau.size(), (k + 1) * REACTIONS_PAR_BLOC);
            for (std::size_t i = k * REACTIONS_PAR_BLOC; i < fin; ++i) {
                if (i + 8 < fin) prechargerReaction(*reseau[i + 8]);
                if (i + 4 < fin) prechargerParties(*reseau[i + 4]);
                ajouterLigne(texte, *reseau[i]);
            }
        });
        sortie.flush();
        sortie.close();
        if (!sortie.fail()) return true;
    }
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
        if (elements[k] == VALEUR_MANQUANTE) {
            flux << '?';
        } else {
            flux << static_cast<double>(elements[k]);
        }
    }
}
