#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IndexReactions.h"

class Reaction;

// The final network while the assembly builds it: addresses of reactions that
// the search's levels own, in the order of ordered insertion (keys ascending,
// newest first within a key), never the same address twice and never two
// equal reactions.
class ReseauReactions {
public:
    // One reaction's address: 1 when inserted or already present, 0 when an
    // equal reaction is present.
    int inserer(Reaction& reaction);
    // The same with the reaction's IndexReactions::signature given.
    int inserer(Reaction& reaction, std::uint64_t signature);

    // Each address in turn: counts the addresses actually inserted (an address
    // already present counts 0).
    int inserer(const std::vector<Reaction*>& reactions);

    // Asks the processor to fetch what inserting the reaction reads, for an
    // insertion to come shortly: lists insert one reaction after the other,
    // each a few cache misses away.
    void preparer(const Reaction* reaction, std::uint64_t signature) const;

    // The addresses in list order.
    std::vector<Reaction*> liste() const;

    std::size_t taille() const { return nombre_; }

    // The address is in the network.
    bool contient(const Reaction* reaction) const { return present(reaction); }

private:
    bool present(const Reaction* reaction) const;
    void marquer(Reaction* reaction);

    // The addresses in the network, in an open-addressing table a power of two
    // long and at most half full.
    std::vector<Reaction*> presentes_;
    std::size_t nombre_ = 0;
    IndexReactions index_;
};
