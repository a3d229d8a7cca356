#include "IndexReactions.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "Reaction.h"

namespace {

// Hash of a byte string, mixed with a seed so that sums of hashes stay well
// spread.
std::uint64_t hacher(std::string_view texte, std::uint64_t graine) {
    std::uint64_t h = std::hash<std::string_view>()(texte) ^ (graine * 0x9E3779B97F4A7C15ULL);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// Order-independent hash of a multiset of names.
std::uint64_t hacherMultiensemble(const std::vector<std::string>& noms, std::uint64_t graine) {
    std::uint64_t somme = noms.size();
    for (const auto& nom : noms) somme += hacher(nom, graine);
    return somme;
}

}  // namespace

namespace {

// The first eight bytes of a text, big-endian, zero-padded: when two prefixes
// differ they order the texts as byte order does; when they are equal the
// texts must be compared whole.
std::uint64_t prefixe(std::string_view texte) {
    std::uint64_t p = 0;
    const std::size_t n = texte.size() < 8 ? texte.size() : 8;
    for (std::size_t k = 0; k < n; ++k) {
        p |= static_cast<std::uint64_t>(static_cast<unsigned char>(texte[k])) << (56 - 8 * k);
    }
    return p;
}

// What the list order compares, with the prefixes of the texts at hand.
struct Place {
    std::uint64_t prefixeEC;
    std::uint64_t prefixeOrigine;
    const Reaction* reaction;
    std::size_t rang;  // insertion rank: the newest comes first within a key
};

bool avant(const Place& a, const Place& b) {
    if (a.prefixeEC != b.prefixeEC) return a.prefixeEC < b.prefixeEC;
    const Reaction& x = *a.reaction;
    const Reaction& y = *b.reaction;
    if (const int c = x.numeroEC.compare(y.numeroEC); c != 0) return c < 0;
    if (a.prefixeOrigine != b.prefixeOrigine) return a.prefixeOrigine < b.prefixeOrigine;
    if (const int c = x.origine.compare(y.origine); c != 0) return c < 0;
    if (x.substrats.size() != y.substrats.size()) return x.substrats.size() < y.substrats.size();
    if (x.produits.size() != y.produits.size()) return x.produits.size() < y.produits.size();
    return a.rang > b.rang;
}

std::size_t position(std::uint64_t signature, std::size_t masque) {
    return static_cast<std::size_t>((signature * 0x9E3779B97F4A7C15ULL) >> 20) & masque;
}

}  // namespace

std::uint64_t IndexReactions::signature(const Reaction& reaction) {
    std::uint64_t h = hacher(reaction.numeroEC, 1);
    h = h * 31 + hacher(reaction.origine, 2);
    h = h * 31 + hacherMultiensemble(reaction.substrats, 3);
    h = h * 31 + hacherMultiensemble(reaction.produits, 4);
    return h;
}

bool IndexReactions::contientEgale(const Reaction& reaction) const {
    return contientEgale(reaction, signature(reaction));
}

bool IndexReactions::contientEgale(const Reaction& reaction, std::uint64_t s) const {
    if (table_.empty()) return false;
    const std::size_t masque = table_.size() - 1;
    for (std::size_t k = position(s, masque);; k = (k + 1) & masque) {
        const Entree& entree = table_[k];
        if (entree.reaction == nullptr) return false;
        if (entree.signature == s && !(*entree.reaction != reaction)) return true;
    }
}

void IndexReactions::placer(const Entree& entree) {
    const std::size_t masque = table_.size() - 1;
    std::size_t k = position(entree.signature, masque);
    while (table_[k].reaction != nullptr) k = (k + 1) & masque;
    table_[k] = entree;
}

void IndexReactions::ajouter(Reaction* reaction) { ajouter(reaction, signature(*reaction)); }

void IndexReactions::ajouter(Reaction* reaction, std::uint64_t s) {
    if (2 * (taille_ + 1) > table_.size()) {
        std::vector<Entree> ancienne;
        ancienne.swap(table_);
        table_.assign(ancienne.empty() ? 64 : 2 * ancienne.size(), Entree{});
        for (const Entree& entree : ancienne) {
            if (entree.reaction != nullptr) placer(entree);
        }
    }
    placer(Entree{s, reaction});
    reactions_.push_back(reaction);
    ++taille_;
}

std::vector<Reaction*> IndexReactions::ordre() const {
    std::vector<Place> places;
    places.reserve(reactions_.size());
    for (std::size_t k = 0; k < reactions_.size(); ++k) {
        const Reaction* r = reactions_[k];
        places.push_back(Place{prefixe(r->numeroEC), prefixe(r->origine), r, k});
    }
    // Keys ascending, the newest first within a key: a strict order, since
    // the ranks differ.
    std::sort(places.begin(), places.end(), avant);

    std::vector<Reaction*> liste;
    liste.reserve(places.size());
    for (const Place& place : places) liste.push_back(reactions_[place.rang]);
    return liste;
}
