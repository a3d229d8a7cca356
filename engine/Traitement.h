#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Inhibiteur.h"
#include "Recherche.h"
#include "ReseauReactions.h"
#include "TableNoms.h"
#include "VecteurBrut.h"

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
    ~Traitement();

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
    // The texts of the search's reactions numbered once, and per reaction its
    // numbers (defined in Traitement.cpp).
    class Numeros;

    // The numbering of the levels, made when first asked for; the reactions
    // of `construction_` that stand in no level are numbered as well.
    const Numeros& numeros();
    // Numbers those of the n reactions that stand in no level.
    void numeroterIsolees(Reaction* const* reactions, std::size_t n);

    // The joining steps that the depth calls for, into the network under
    // construction; prints their counts.
    void joindre();

    // What the sort and the attaching of inhibitors need to know of the
    // network's texts, by text number: the ranks of its EC numbers and
    // origines in byte order, and the names of its metabolites.
    struct NomsReseau {
        static constexpr std::uint32_t ABSENT = static_cast<std::uint32_t>(-1);
        std::vector<std::uint32_t> ordreEC;      // the EC numbers' text numbers, in byte order
        std::vector<std::uint32_t> rangEC;       // ABSENT for a text that is no EC number of the network
        std::vector<std::uint32_t> rangOrigine;  // ABSENT for a text that is no origine of the network
        std::vector<char> metabolite;            // a substrate or product of the network
    };
    NomsReseau nomsReseau(Reaction* const* reactions, std::size_t n) const;
    // The network's reactions in list order, sorted by the ranks of `noms`.
    std::vector<Reaction*> listeReseau(const NomsReseau& noms) const;

    // The inhibitors that the bank holds for the network, in bank order, by
    // the rank of their EC number among the network's in byte order, each
    // with the text number of the origine of its line (TableNoms::ABSENT for
    // an origine that no reaction has).
    struct Trouve {
        const Inhibiteur* inhibiteur;
        std::size_t origine;
    };
    struct Inhibitions {
        std::shared_ptr<std::vector<std::vector<Inhibiteur>>> reserve;  // owns the inhibitors
        std::vector<std::vector<Trouve>> parRangEC;
    };
    // The lines of the inhibition bank, from where the stream stands, whose
    // EC number and inhibitor name are texts of the search's reactions, by
    // blocks of the bank in bank order: each with the text numbers of its
    // EC number, inhibitor name and origine, and its inhibitor.
    struct LignesBanque {
        struct Lu {
            std::size_t position;
            std::string_view ligne;
            std::size_t numeroEC;
            std::size_t inhibiteur;
            std::size_t origine;  // TableNoms::ABSENT for an origine that no reaction has
            std::size_t indice;   // of its inhibitor in the block's reserve; ABSENT beyond the format
        };
        struct Bloc {
            std::vector<Lu> lus;
            std::exception_ptr erreur;  // stopped the block after `lus`
        };
        std::shared_ptr<std::vector<std::vector<Inhibiteur>>> reserve;  // per block
        std::vector<Bloc> blocs;
    };
    // Reads them, on several threads; changes nothing, prints nothing.
    LignesBanque lireBanque() const;
    // Prints the network's EC numbers, then takes the network's inhibitors
    // from the lines read, reports the network's lines beyond the format and
    // moves the stream to its end; takes nothing for an empty network.
    Inhibitions retenirInhibitions(LignesBanque& lignes, const NomsReseau& noms);
    // Reads the inhibition bank's stream to its end.
    void finirBanque();
    // The given reactions of the network by the rank of their EC number
    // among the network's in byte order, each list in the given order.
    std::vector<std::vector<Reaction*>> reactionsParEC(Reaction* const* reactions, std::size_t n,
                                                       const NomsReseau& noms) const;
    // Attaches the inhibitors to the reactions, given by the rank of their EC
    // number.
    void attacherInhibiteurs(Inhibitions& inhibitions, const std::vector<std::vector<Reaction*>>& parNumeroEC);

    // The insertions of a joining step, in their order: the reactions and,
    // for each, whether it is inserted on its own (else as an element of a
    // list).
    struct Tentatives {
        VecteurBrut<Reaction*> reactions;
        VecteurBrut<char> seules;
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

    // A joined reaction, and the address that tells its amont list apart
    // (identiteAmont), or nullptr when it offers no list.
    struct Jointe {
        Reaction* reaction;
        const void* identite;
    };
    // Adds the joined reactions in their order, each on its own followed by
    // the reactions of its amont list, as a list. A list, a union or a
    // reaction set of a union already offered in full is not offered again:
    // its reactions are in the network or refused for good, and offering
    // them again would insert nothing and count 0.
    void offrir(const VecteurBrut<Jointe>& jointes, Tentatives& tentatives);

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
        bool contient(const void* adresse) const;

    private:
        // The slot that holds the address, or the free one where it would go.
        std::size_t case_(const void* adresse) const;

        std::vector<const void*> cases_;
        std::size_t nombre_ = 0;
    };

    ReseauReactions construction_;  // the network while connexion() builds it

    // What of the amont lists was offered to the network: lists (by the
    // address of their shared vector), unions (by the address of their sets)
    // and the reaction sets of unions. The network only grows, so a reaction
    // offered once is either in it or refused for good: offering it again
    // would insert nothing and count 0.
    Adresses offertes_;

    // Made by numeros(), dropped when the assembly's work is done.
    std::unique_ptr<Numeros> numeros_;
};
