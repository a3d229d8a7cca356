#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "IndexReactions.h"
#include "Reaction.h"

// A level of the search while its pass builds it: reactions held as values,
// inserted in the order of ordered insertion (keys ascending, newest first
// within a key, no two equal reactions). No pointer to a reaction of a level
// under construction is ever handed out; extraire() gives the finished level.
class NiveauReactions {
public:
    // Inserts a copy of the reaction unless an equal one is held: 1 or 0.
    int inserer(const Reaction& reaction);
    // The same, taking the reaction itself when it is admitted.
    int inserer(Reaction&& reaction);

    // An equal reaction is held: inserting this one would be refused.
    bool contientEgale(const Reaction& reaction) const { return index_.contientEgale(reaction); }

    // The reactions in list order; the level is left empty.
    std::vector<Reaction> extraire();

    std::size_t taille() const { return reactions_.size(); }

private:
    std::deque<Reaction> reactions_;  // insertion order; a deque never moves its elements
    IndexReactions index_;
};
