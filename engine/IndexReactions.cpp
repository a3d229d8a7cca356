#include "IndexReactions.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "Reaction.h"
#include "TableNoms.h"
#include "fonctions.h"

namespace {

// The hash of a byte string (std::hash), mixed with a seed so that sums of
// hashes stay well spread.
std::uint64_t melangerGraine(std::uint64_t hachage, std::uint64_t graine) {
    std::uint64_t h = hachage ^ (graine * 0x9E3779B97F4A7C15ULL);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// Order-independent hash of a multiset of names, from their std::hash.
std::uint64_t hacherMultiensemble(const std::uint64_t* hachages, std::size_t nombre, std::uint64_t graine) {
    std::uint64_t somme = nombre;
    for (std::size_t k = 0; k < nombre; ++k) somme += melangerGraine(hachages[k], graine);
    return somme;
}

}  // namespace

namespace {

// For each of n texts, the rank of its value among the distinct values in
// byte order: two texts compare as their ranks do, so that the sort of the
// list compares numbers instead of reaching into every reaction. Runs of one
// text, as the banks hold their EC numbers, are looked up once.
template <class Texte, class Hachage>
std::vector<std::uint32_t> rangs(std::size_t n, Texte&& texte, Hachage&& hachage) {
    TableNoms distincts;
    std::vector<std::uint32_t> resultat(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view valeur = texte(k);
        if (k > 0 && valeur == texte(k - 1)) {
            resultat[k] = resultat[k - 1];
        } else {
            resultat[k] = static_cast<std::uint32_t>(distincts.ajouter(valeur, hachage(k)));
        }
    }
    const std::vector<std::uint32_t> rangDe = distincts.rangs();
    for (std::uint32_t& valeur : resultat) valeur = rangDe[valeur];
    return resultat;
}

// What the list order compares: the key as ranks and counts.
struct Place {
    std::uint32_t rangEC;
    std::uint32_t rangOrigine;
    std::size_t substrats;
    std::size_t produits;
    std::size_t rang;  // insertion rank: the newest comes first within a key
};

bool avant(const Place& a, const Place& b) {
    if (a.rangEC != b.rangEC) return a.rangEC < b.rangEC;
    if (a.rangOrigine != b.rangOrigine) return a.rangOrigine < b.rangOrigine;
    if (a.substrats != b.substrats) return a.substrats < b.substrats;
    if (a.produits != b.produits) return a.produits < b.produits;
    return a.rang > b.rang;
}

std::size_t position(std::uint64_t signature, std::size_t masque) {
    return static_cast<std::size_t>((signature * 0x9E3779B97F4A7C15ULL) >> 20) & masque;
}

// The insertion ranks of n reactions in list order, from the place of each
// (place(k) for the reaction inserted k-th). The reactions are grouped by EC
// number, in EC order, each group in insertion order (a counting sort), then
// each group is sorted: the same order as one sort of the whole list, since
// the order is strict, for the cost of sorting the groups.
template <class Placer>
std::vector<std::size_t> enOrdre(std::size_t n, Placer&& place, std::vector<std::size_t>* debutsEC) {
    std::vector<std::uint32_t> rangsEC(n);
    std::uint32_t nombreEC = 0;
    for (std::size_t k = 0; k < n; ++k) {
        rangsEC[k] = place(k).rangEC;
        nombreEC = std::max(nombreEC, rangsEC[k] + 1);
    }
    std::vector<std::size_t> debuts(static_cast<std::size_t>(nombreEC) + 1, 0);
    for (const std::uint32_t rang : rangsEC) ++debuts[rang + 1];
    for (std::size_t r = 0; r < nombreEC; ++r) debuts[r + 1] += debuts[r];
    std::vector<Place> groupes(n);
    {
        std::vector<std::size_t> suivante(debuts.begin(), debuts.end() - 1);
        for (std::size_t k = 0; k < n; ++k) groupes[suivante[rangsEC[k]]++] = place(k);
    }
    for (std::size_t r = 0; r < nombreEC; ++r) {
        std::sort(groupes.begin() + static_cast<std::ptrdiff_t>(debuts[r]),
                  groupes.begin() + static_cast<std::ptrdiff_t>(debuts[r + 1]), avant);
    }

    std::vector<std::size_t> liste;
    liste.reserve(groupes.size());
    for (const Place& p : groupes) liste.push_back(p.rang);
    if (debutsEC != nullptr) {
        // Every rank stands for an EC number of the list: no group is empty.
        debutsEC->assign(debuts.begin(), debuts.end() - 1);
    }
    return liste;
}

}  // namespace

std::uint64_t IndexReactions::signature(const Reaction& reaction) {
    std::vector<std::uint64_t> hachages;
    hachages.reserve(reaction.substrats.size() + reaction.produits.size());
    for (const std::string& nom : reaction.substrats) hachages.push_back(std::hash<std::string_view>()(nom));
    for (const std::string& nom : reaction.produits) hachages.push_back(std::hash<std::string_view>()(nom));
    return signature(std::hash<std::string_view>()(reaction.numeroEC),
                     std::hash<std::string_view>()(reaction.origine), hachages.data(),
                     reaction.substrats.size(), hachages.data() + reaction.substrats.size(),
                     reaction.produits.size());
}

std::uint64_t IndexReactions::signature(std::uint64_t hachageEC, std::uint64_t hachageOrigine,
                                        const std::uint64_t* substrats, std::size_t nombreSubstrats,
                                        const std::uint64_t* produits, std::size_t nombreProduits) {
    std::uint64_t h = melangerGraine(hachageEC, 1);
    h = h * 31 + melangerGraine(hachageOrigine, 2);
    h = h * 31 + hacherMultiensemble(substrats, nombreSubstrats, 3);
    h = h * 31 + hacherMultiensemble(produits, nombreProduits, 4);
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

void IndexReactions::preparer(std::uint64_t s) const {
    if (!table_.empty()) precharger(&table_[position(s, table_.size() - 1)]);
}

void IndexReactions::placer(const Entree& entree) {
    const std::size_t masque = table_.size() - 1;
    std::size_t k = position(entree.signature, masque);
    while (table_[k].reaction != nullptr) k = (k + 1) & masque;
    table_[k] = entree;
}

void IndexReactions::ajouter(Reaction* reaction) { ajouter(reaction, signature(*reaction)); }

void IndexReactions::refaire(std::size_t cases) {
    std::vector<Entree> ancienne;
    ancienne.swap(table_);
    table_.assign(cases, Entree{});
    for (const Entree& entree : ancienne) {
        if (entree.reaction != nullptr) placer(entree);
    }
}

void IndexReactions::reserver(std::size_t nombre) {
    std::size_t cases = table_.empty() ? 64 : table_.size();
    while (cases < 2 * nombre) cases *= 2;
    if (cases > table_.size()) refaire(cases);
    reactions_.reserve(nombre);
}

void IndexReactions::ajouter(Reaction* reaction, std::uint64_t s) {
    if (2 * (taille_ + 1) > table_.size()) refaire(table_.empty() ? 64 : 2 * table_.size());
    placer(Entree{s, reaction});
    reactions_.push_back(reaction);
    ++taille_;
}

std::vector<std::size_t> IndexReactions::rangsEnOrdre(std::vector<std::size_t>* debutsEC) const {
    std::vector<Cle> cles;
    cles.reserve(reactions_.size());
    for (const Reaction* r : reactions_) {
        cles.push_back(Cle{r->numeroEC, r->origine, TableNoms::hacher(r->numeroEC),
                           TableNoms::hacher(r->origine), r->substrats.size(), r->produits.size()});
    }
    return rangsEnOrdre(cles, debutsEC);
}

std::vector<std::size_t> IndexReactions::rangsEnOrdre(const std::vector<Cle>& cles,
                                                      std::vector<std::size_t>* debutsEC) {
    const std::size_t n = cles.size();
    const std::vector<std::uint32_t> rangsEC =
        rangs(n, [&](std::size_t k) { return cles[k].numeroEC; }, [&](std::size_t k) { return cles[k].hachageEC; });
    const std::vector<std::uint32_t> rangsOrigine =
        rangs(n, [&](std::size_t k) { return cles[k].origine; },
              [&](std::size_t k) { return cles[k].hachageOrigine; });
    return enOrdre(n, [&](std::size_t k) {
        return Place{rangsEC[k], rangsOrigine[k], cles[k].substrats, cles[k].produits, k};
    }, debutsEC);
}

std::vector<std::size_t> IndexReactions::rangsEnOrdre(const std::vector<CleNumerotee>& cles,
                                                      const std::vector<std::uint32_t>& rangsEC,
                                                      const std::vector<std::uint32_t>& rangsOrigine,
                                                      std::vector<std::size_t>* debutsEC) {
    return enOrdre(cles.size(), [&](std::size_t k) {
        const CleNumerotee& cle = cles[k];
        return Place{rangsEC[cle.numeroEC], rangsOrigine[cle.numeroOrigine], cle.substrats, cle.produits, k};
    }, debutsEC);
}
