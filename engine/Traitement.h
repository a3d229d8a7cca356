#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Inhibiteur.h"
#include "Recherche.h"
#include "ReseauReactions.h"
#include "TableNoms.h"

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
    // The joining steps that the depth calls for, into the network under
    // construction; prints their counts.
    void joindre();

    // What attaching inhibitors needs to know of the network: its EC numbers
    // and the names of its metabolites, views into its reactions.
    struct NomsReseau {
        TableNoms numerosEC;
        TableNoms metabolites;
    };
    static NomsReseau nomsReseau(const std::vector<Reaction*>& reactions);

    // The inhibitors that the bank holds for the network, in bank order, by
    // the rank of their EC number among the network's in byte order, each
    // with the origine of its line.
    struct Trouve {
        const Inhibiteur* inhibiteur;
        std::string_view origine;
    };
    struct Inhibitions {
        std::shared_ptr<std::vector<std::vector<Inhibiteur>>> reserve;  // owns the inhibitors
        std::vector<std::vector<Trouve>> parRangEC;
    };
    // Prints the network's EC numbers, then reads the bank; reads nothing
    // for an empty network.
    Inhibitions lireInhibitions(const NomsReseau& noms);
    // Attaches the inhibitors to the reactions of `reseau`, of which
    // `rangsEC` gives the rank of the EC number.
    void attacherInhibiteurs(Inhibitions& inhibitions, const std::vector<std::uint32_t>& rangsEC);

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

    // The insertions of the depth-1 step.
    void tentativesProfondeur1(Tentatives& tentatives);
    // The insertions of the joining of two levels; records the connection
    // metabolites.
    void tentativesEntreNiveaux(int niveauEntree, int niveauSortie, Tentatives& tentatives);

    // Adds the reactions of the reaction's amont list, as a list; `identite`
    // is identiteAmont(reaction). A list, a union or a reaction set of a
    // union already offered in full is not offered again: its reactions are
    // in the network or refused for good.
    void offrirAmont(const Reaction& reaction, const void* identite, Tentatives& tentatives);

    // Makes the insertions into the network, in parts that end at the
    // ascending positions `fins` (the last at the end): the sum of the
    // counts of each part.
    std::vector<int> inserer(const Tentatives& tentatives, const std::vector<std::size_t>& fins);

    // A set of addresses, in an open-addressing table a power of two long and
    // at most half full.
    class Adresses {
    public:
        // False when the address was in the set already.
        bool ajouter(const void* adresse);

    private:
        std::vector<const void*> cases_;
        std::size_t nombre_ = 0;
    };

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

    // What of the amont lists was offered to the network: lists (by the
    // address of their shared vector), unions (by the address of their sets)
    // and the reaction sets of unions. The network only grows, so a reaction
    // offered once is either in it or refused for good: offering it again
    // would insert nothing and count 0.
    Adresses offertes_;

    // The signatures of the reactions of a level, by position: the levels
    // never move while the network is built.
    struct SignaturesNiveau {
        const Reaction* debut;
        const Reaction* fin;
        std::vector<std::uint64_t> valeurs;
    };
    std::vector<SignaturesNiveau> signatures_;
};
