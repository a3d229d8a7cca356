#include "ReseauReactions.h"

#include "Reaction.h"

#include <cstdint>

namespace {

std::size_t position(const Reaction* reaction, std::size_t masque) {
    const auto valeur = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(reaction));
    return static_cast<std::size_t>((valeur * 0x9E3779B97F4A7C15ULL) >> 20) & masque;
}

}  // namespace

bool ReseauReactions::present(const Reaction* reaction) const {
    if (presentes_.empty()) return false;
    const std::size_t masque = presentes_.size() - 1;
    for (std::size_t k = position(reaction, masque);; k = (k + 1) & masque) {
        if (presentes_[k] == reaction) return true;
        if (presentes_[k] == nullptr) return false;
    }
}

void ReseauReactions::preparer(const Reaction* reaction, std::uint64_t signature) const {
    if (!presentes_.empty()) __builtin_prefetch(&presentes_[position(reaction, presentes_.size() - 1)]);
    index_.preparer(signature);
}

void ReseauReactions::marquer(Reaction* reaction) {
    if (2 * (nombre_ + 1) > presentes_.size()) {
        std::vector<Reaction*> ancienne;
        ancienne.swap(presentes_);
        presentes_.assign(ancienne.empty() ? 64 : 2 * ancienne.size(), nullptr);
        const std::size_t masque = presentes_.size() - 1;
        for (Reaction* r : ancienne) {
            if (r == nullptr) continue;
            std::size_t k = position(r, masque);
            while (presentes_[k] != nullptr) k = (k + 1) & masque;
            presentes_[k] = r;
        }
    }
    const std::size_t masque = presentes_.size() - 1;
    std::size_t k = position(reaction, masque);
    while (presentes_[k] != nullptr) k = (k + 1) & masque;
    presentes_[k] = reaction;
    ++nombre_;
}

int ReseauReactions::inserer(Reaction& reaction) {
    if (present(&reaction)) return 1;
    return inserer(reaction, IndexReactions::signature(reaction));
}

int ReseauReactions::inserer(Reaction& reaction, std::uint64_t signature) {
    if (present(&reaction)) return 1;
    if (index_.contientEgale(reaction, signature)) return 0;
    marquer(&reaction);
    index_.ajouter(&reaction, signature);
    return 1;
}

int ReseauReactions::inserer(const std::vector<Reaction*>& reactions) {
    int inserees = 0;
    for (Reaction* reaction : reactions) {
        if (present(reaction)) continue;
        inserees += inserer(*reaction);
    }
    return inserees;
}

std::vector<Reaction*> ReseauReactions::liste() const { return index_.ordre(); }
