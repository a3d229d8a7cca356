#pragma once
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
    // Inserts the reaction's address into the network, then, when `avecAmont`,
    // the reactions of its amont list; the sum of the insertion counts.
    int joindre(Reaction& reaction, bool avecAmont);

    // Offers the reactions of an amont list to the network: the number
    // inserted. A shared list already offered in full is not offered again.
    int offrirAmont(const Reaction& reaction);

    ReseauReactions construction_;  // the network while connexion() builds it

    // The amont lists (by the address of their shared vector) already offered
    // to the network. The network only grows, so a reaction of such a list is
    // either in it or refused for good: offering the list again would insert
    // nothing and count 0.
    std::unordered_set<const std::vector<Reaction*>*> amontsOfferts_;
    // Likewise the reaction sets of amont lists given as unions.
    std::unordered_set<const std::vector<Reaction*>*> composantesOffertes_;
};
