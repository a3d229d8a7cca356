#include "ReseauReactions.h"

#include "Reaction.h"

int ReseauReactions::inserer(Reaction& reaction) {
    if (presentes_.count(&reaction) != 0) return 1;
    if (index_.contientEgale(reaction)) return 0;
    presentes_.insert(&reaction);
    index_.ajouter(&reaction);
    return 1;
}

int ReseauReactions::inserer(const std::vector<Reaction*>& reactions) {
    int inserees = 0;
    for (Reaction* reaction : reactions) {
        if (presentes_.count(reaction) != 0) continue;
        inserees += inserer(*reaction);
    }
    return inserees;
}

std::vector<Reaction*> ReseauReactions::liste() const { return index_.ordre(); }
