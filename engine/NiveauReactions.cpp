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
    std::vector<NiveauReactions> seul(1);
    std::swap(seul[0], *this);
    return extraire(seul);
}

std::vector<Reaction> NiveauReactions::extraire(std::vector<NiveauReactions>& parties) {
    std::vector<const IndexReactions*> index;
    for (const NiveauReactions& partie : parties) index.push_back(&partie.index_);
    std::vector<Reaction> niveau;
    const std::vector<Reaction*> ordre = IndexReactions::ordre(index);
    niveau.reserve(ordre.size());
    for (Reaction* reaction : ordre) niveau.push_back(std::move(*reaction));
    for (NiveauReactions& partie : parties) partie = NiveauReactions();
    return niveau;
}
