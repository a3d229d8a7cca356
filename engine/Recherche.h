#pragma once
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Inhibiteur.h"
#include "Metabolite.h"
#include "NiveauReactions.h"
#include "Reaction.h"
#include "Requete.h"

// The level-by-level search: level i of the input side holds the valid
// reactions that consume a product of input level i - 1 (level 0: an input of
// the query); level i of the output side those that produce a substrate of
// output level i - 1 (level 0: an output). The constructor runs every pass.
//
// Stored levels never move their reactions: the metabolite records, the amont
// lists and the assembly's network point into them.
class Recherche {
public:
    Requete* requete;
    std::vector<std::vector<Reaction>> reactionsEntrees;
    std::vector<std::vector<Reaction>> reactionsSorties;
    std::vector<std::vector<Inhibiteur>> inhibiteursEntrees;
    std::vector<std::vector<Inhibiteur>> inhibiteursSorties;
    std::vector<Metabolite> metabolitesEntrees;
    std::vector<Metabolite> metabolitesSorties;

    // Runs the passes: as many as half the depth, rounded up.
    explicit Recherche(Requete& requete);

    Recherche(const Recherche&) = delete;
    Recherche& operator=(const Recherche&) = delete;

    void rechercheReactions(int i);
    void rechercheSubstratsProduits(int i, std::set<std::string>& frontiereEntrees,
                                    std::set<std::string>& frontiereSorties);
    bool reactionValide(Reaction& reaction);
    std::set<Reaction*> rechercheAmont(const std::vector<std::string>& noms,
                                       std::vector<Metabolite>& metabolites);

    void rechercheInhibitions(int i);
    void recherchePotentielsInhibiteurs(int i, std::set<std::string>& potentielsEntrees,
                                        std::set<std::string>& potentielsSorties);
    void rechercheInhibitions_2(std::set<std::string>& potentielsEntrees,
                                std::set<std::string>& potentielsSorties);

private:
    // Index of each record's name in metabolitesEntrees / metabolitesSorties.
    std::unordered_map<std::string, std::size_t> positionsEntrees_;
    std::unordered_map<std::string, std::size_t> positionsSorties_;
};
