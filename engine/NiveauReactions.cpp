#include "NiveauReactions.h"

#include <cstdint>
#include <utility>

int NiveauReactions::inserer(const Reaction& reaction) {
    const std::uint64_t signature = IndexReactions::signature(reaction);
    if (index_.contientEgale(reaction, signature)) return 0;
    reactions_.push_back(reaction);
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

void NiveauReactions::ajouterSansEgale(Reaction&& reaction, std::uint64_t signature) {
    reactions_.push_back(std::move(reaction));
    index_.ajouter(&reactions_.back(), signature);
}

std::vector<Reaction> NiveauReactions::extraire() {
    std::vector<Reaction> niveau;
    niveau.reserve(reactions_.size());
    for (Reaction* reaction : index_.ordre()) {
        niveau.push_back(std::move(*reaction));
    }
    reactions_.clear();
    index_ = IndexReactions();
    return niveau;
}
