/*
 * Admits reactions into a level only after its index finds no equal one, then hands the level out
 * in index order and leaves it empty.
 */
#include "NiveauReactions.h"

#include <cstdint>
#include <utility>

int NiveauReactions::inserer(const Reaction& reaction) {
    const std::uint64_t signature = IndexReactions::signature(reaction);
    if (index_.contientEgale(reaction, signature)) return 0;
    reactions_.push_back(reaction);
    // The index keeps this address, which stays valid because a deque never moves its elements as
    // more are pushed.
    index_.ajouter(&reactions_.back(), signature);
    return 1;
}

int NiveauReactions::inserer(Reaction&& reaction) {
    const std::uint64_t signature = IndexReactions::signature(reaction);
    if (index_.contientEgale(reaction, signature)) return 0;
    reactions_.push_back(std::move(reaction));
    index_.ajouter(&reactions_.back(), signature);
    return 1;
}

std::vector<Reaction> NiveauReactions::extraire() {
    // The index holds the reactions in insertion order, as the deque does.
    std::vector<Reaction> niveau;
    niveau.reserve(reactions_.size());
    for (const std::size_t rang : index_.rangsEnOrdre()) niveau.push_back(std::move(reactions_[rang]));
    *this = NiveauReactions();
    return niveau;
}
