#pragma once
#include <set>
#include <string>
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
    ReseauReactions construction_;  // the network while connexion() builds it
};
