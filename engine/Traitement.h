#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Recherche.h"
#include "ReseauReactions.h"

// The assembly: joins the search's levels into the final network and
// attaches the inhibition bank's inhibitors to the network's reactions. The
// constructor does all the work; `reseau` and `metabolitesConnexion` are final
// when it returns.
class Traitement {
public:
    Recherche* rechercheSource;
    std::vector<Reaction*> reseau;
    std::set<std::string> metabolitesConnexion;

    explicit Traitement(Recherche& recherche);

    Traitement(const Traitement&) = delete;
    Traitement& operator=(const Traitement&) = delete;

    void connexion();
    void prodondeur1();
    void prodondeur2();
    void prodondeur3();
    void prodondeur4();
    int connexionEntreNiveau(int niveauEntree, int niveauSortie);
    void rechercheInhibition();

private:
    // The insertions of a joining step, in their order: the reactions and,
    // for each, whether it is inserted on its own (else as an element of a
    // list).
    struct Tentatives {
        std::vector<Reaction*> reactions;
        std::vector<char> seules;
        void ajouter(Reaction* reaction, bool seule) {
            reactions.push_back(reaction);
            seules.push_back(seule ? 1 : 0);
        }
    };

    // Adds the reactions of the reaction's amont list, as a list. A shared
    // list already offered in full is not offered again.
    void offrirAmont(const Reaction& reaction, Tentatives& tentatives);

    // Makes the insertions into the network: the sum of their counts.
    int inserer(const Tentatives& tentatives);

    // Computes, on several threads, the signatures of a level's reactions
    // unless they are known.
    void preparerSignatures(const std::vector<Reaction>& niveau);
    // Room for the signatures of a level's reactions, by position, to be
    // filled by the caller; nullptr when they are known.
    std::uint64_t* signaturesACalculer(const std::vector<Reaction>& niveau);
    // The reaction's IndexReactions::signature: looked up when its level's
    // are known, computed otherwise.
    std::uint64_t signature(const Reaction& reaction) const;

    ReseauReactions construction_;  // the network while connexion() builds it

    // The amont lists (by the address of their shared vector) already offered
    // to the network. The network only grows, so a reaction of such a list is
    // either in it or refused for good: offering the list again would insert
    // nothing and count 0.
    std::unordered_set<const std::vector<Reaction*>*> amontsOfferts_;
    // Likewise the reaction sets of amont lists given as unions.
    std::unordered_set<const std::vector<Reaction*>*> composantesOffertes_;

    // The signatures of the reactions of a level, by position: the levels
    // never move while the network is built.
    struct SignaturesNiveau {
        const Reaction* debut;
        const Reaction* fin;
        std::vector<std::uint64_t> valeurs;
    };
    std::vector<SignaturesNiveau> signatures_;
};
