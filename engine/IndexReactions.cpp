#include "IndexReactions.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "Reaction.h"

namespace {

// 64-bit FNV-1a of a byte string, then a final mix so that sums of hashes stay
// well spread.
std::uint64_t hacher(std::string_view texte, std::uint64_t graine) {
    std::uint64_t h = 1469598103934665603ULL ^ graine;
    for (unsigned char c : texte) {
        h ^= c;
        h *= 1099511628211ULL;
    }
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

bool IndexReactions::Cle::operator<(const Cle& autre) const {
    return std::tie(numeroEC, origine, nbSubstrats, nbProduits) <
           std::tie(autre.numeroEC, autre.origine, autre.nbSubstrats, autre.nbProduits);
}

bool IndexReactions::Cle::operator==(const Cle& autre) const {
    return nbSubstrats == autre.nbSubstrats && nbProduits == autre.nbProduits &&
           numeroEC == autre.numeroEC && origine == autre.origine;
}

std::size_t IndexReactions::HachageCle::operator()(const Cle& cle) const {
    std::uint64_t h = hacher(cle.numeroEC, 5);
    h = h * 31 + hacher(cle.origine, 6);
    h = h * 31 + cle.nbSubstrats;
    h = h * 31 + cle.nbProduits;
    return static_cast<std::size_t>(h);
}

IndexReactions::Cle IndexReactions::cle(const Reaction& reaction) {
    return Cle{reaction.numeroEC, reaction.origine, reaction.substrats.size(),
               reaction.produits.size()};
}

std::uint64_t IndexReactions::signature(const Reaction& reaction) {
    std::uint64_t h = hacher(reaction.numeroEC, 1);
    h = h * 31 + hacher(reaction.origine, 2);
    h = h * 31 + hacherMultiensemble(reaction.substrats, 3);
    h = h * 31 + hacherMultiensemble(reaction.produits, 4);
    return h;
}

bool IndexReactions::contientEgale(const Reaction& reaction) const {
    auto [debut, fin] = parSignature_.equal_range(signature(reaction));
    for (auto it = debut; it != fin; ++it) {
        if (!(*it->second != reaction)) return true;
    }
    return false;
}

void IndexReactions::ajouter(Reaction* reaction) {
    parCle_[cle(*reaction)].push_back(reaction);
    parSignature_.emplace(signature(*reaction), reaction);
    ++taille_;
}

std::vector<Reaction*> IndexReactions::ordre() const {
    using Groupe = std::pair<const Cle, std::vector<Reaction*>>;
    std::vector<const Groupe*> groupes;
    groupes.reserve(parCle_.size());
    for (const Groupe& groupe : parCle_) groupes.push_back(&groupe);
    // Keys are distinct, so their order is strict.
    std::sort(groupes.begin(), groupes.end(),
              [](const Groupe* a, const Groupe* b) { return a->first < b->first; });

    std::vector<Reaction*> liste;
    liste.reserve(taille_);
    for (const Groupe* groupe : groupes) {
        liste.insert(liste.end(), groupe->second.rbegin(), groupe->second.rend());
    }
    return liste;
}
