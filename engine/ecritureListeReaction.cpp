#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "parallele.h"
#include "renacle.h"

namespace {

// The missing value, written "?".
constexpr float VALEUR_MANQUANTE = 100000.0f;

// The lines are made in blocks of this many reactions, side by side on
// several threads, and go to the file in order.
constexpr std::size_t REACTIONS_PAR_BLOC = 4096;

void ajouterNoms(std::string& ligne, const std::vector<std::string>& noms, std::string_view separateur) {
    for (std::size_t k = 0; k < noms.size(); ++k) {
        if (k > 0) ligne += separateur;
        ligne += noms[k];
    }
}

// As ajout_vecteur_flux writes them on a stream in its default float form:
// to_chars with the general format and precision 6 gives the same text.
void ajouterValeurs(std::string& ligne, const std::vector<float>& valeurs, char separateur) {
    for (std::size_t k = 0; k < valeurs.size(); ++k) {
        if (k > 0) ligne += separateur;
        if (valeurs[k] == VALEUR_MANQUANTE) {
            ligne += '?';
            continue;
        }
        char tampon[32];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, static_cast<double>(valeurs[k]),
                                       std::chars_format::general, 6);
        ligne.append(tampon, fin.ptr);
    }
}

// One reaction line.
void ajouterLigne(std::string& texte, const Reaction& reaction) {
    texte += reaction.numeroEC;
    texte += '\t';
    texte += reaction.nomEnzyme;
    texte += '\t';
    texte += reaction.origine;
    texte += '\t';
    ajouterNoms(texte, reaction.substrats, "-+-");
    texte += '\t';
    ajouterNoms(texte, reaction.produits, "-+-");
    texte += reaction.reversible ? "\tr\t" : "\t?\t";
    ajouterValeurs(texte, reaction.km, ';');
    texte += '\t';
    ajouterValeurs(texte, reaction.kcat, ';');
    texte += '\t';
    ajouterValeurs(texte, reaction.pH, '-');
    texte += '\n';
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
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    if (sortie.is_open()) {
        const std::size_t blocs = (reseau.size() + REACTIONS_PAR_BLOC - 1) / REACTIONS_PAR_BLOC;
        std::vector<std::string> textes(blocs);
        traiterEnOrdre(
            blocs,
            [&](std::size_t k) {
                const std::size_t fin = std::min(reseau.size(), (k + 1) * REACTIONS_PAR_BLOC);
                for (std::size_t i = k * REACTIONS_PAR_BLOC; i < fin; ++i) {
                    ajouterLigne(textes[k], *reseau[i]);
                }
            },
            [&](std::size_t k) {
                sortie.write(textes[k].data(), static_cast<std::streamsize>(textes[k].size()));
                std::string().swap(textes[k]);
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
