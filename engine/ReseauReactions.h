#pragma once
#include <cstddef>
#include <unordered_set>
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

    // Each address in turn: counts the addresses actually inserted (an address
    // already present counts 0).
    int inserer(const std::vector<Reaction*>& reactions);

    // The addresses in list order.
    std::vector<Reaction*> liste() const;

    std::size_t taille() const { return presentes_.size(); }

private:
    std::unordered_set<Reaction*> presentes_;
    IndexReactions index_;
};
