#include "ReseauReactions.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "Reaction.h"
#include "TableNoms.h"
#include "parallele.h"

namespace {

std::size_t position(std::uint64_t signature, std::size_t masque) {
    return static_cast<std::size_t>(melanger(signature)) & masque;
}

// The same reaction, or an equal one.
bool equivalentes(const Reaction& a, const Reaction& b) { return &a == &b || !(a != b); }

// Reactions per block of the passes over the network.
constexpr std::size_t TRANCHE = 16384;
// EC numbers per block of the sort of their groups.
constexpr std::size_t GROUPES = 64;

// What the list order compares: the key as ranks and counts, then the
// insertion rank, the newest first.
struct Place {
    std::uint64_t rangs;  // rank of the EC number, then of the origine
    std::size_t substrats;
    std::size_t produits;
    std::size_t rang;
};

bool avant(const Place& a, const Place& b) {
    if (a.rangs != b.rangs) return a.rangs < b.rangs;
    if (a.substrats != b.substrats) return a.substrats < b.substrats;
    if (a.produits != b.produits) return a.produits < b.produits;
    return a.rang > b.rang;
}

// The reactions in the order of their places; `rangsEC`, when
// given, receives the EC rank of each.
std::vector<Reaction*> enOrdre(const VecteurBrut<Reaction*>& reactions, const VecteurBrut<Place>& places,
                               std::vector<std::uint32_t>* rangsEC) {
    const std::size_t n = places.size();
    // Put into groups by the rank of their EC number, the groups in rank
    // order; then each group sorted, the groups side by side on several
    // threads. A strict order, since the insertion ranks differ: this gives
    // what std::sort gives, whatever the order within a group before its
    // sort.
    const auto rang = [&](std::size_t k) { return static_cast<std::size_t>(places[k].rangs >> 32); };
    std::vector<std::size_t> maxima((n + TRANCHE - 1) / TRANCHE, 0);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::size_t maximum = 0;
        for (std::size_t k = debut; k < fin; ++k) maximum = std::max(maximum, rang(k) + 1);
        maxima[debut / TRANCHE] = maximum;
    });
    const std::size_t nombreGroupes = maxima.empty() ? 0 : *std::max_element(maxima.begin(), maxima.end());
    // The places counted per group by blocks on several threads, the counts
    // made into each block's first place in each group, then the places put
    // there by the same blocks. The blocks' counts take no more room than
    // the places.
    const std::size_t blocs =
        std::max<std::size_t>(1, std::min(maxima.size(), n / std::max<std::size_t>(1, nombreGroupes)));
    const std::size_t tranche = std::max<std::size_t>(1, (n + blocs - 1) / blocs);
    std::vector<std::size_t> suivantes(blocs * nombreGroupes, 0);  // per block, per group
    pourTranches(n, tranche, [&](std::size_t debut, std::size_t fin) {
        std::size_t* const comptes = &suivantes[debut / tranche * nombreGroupes];
        for (std::size_t k = debut; k < fin; ++k) ++comptes[rang(k)];
    });
    // Of each rank's group, then the end.
    const std::vector<std::size_t> debuts = placesParGroupe(suivantes, blocs, nombreGroupes);
    VecteurBrut<Place> groupes(n);
    pourTranches(n, tranche, [&](std::size_t debut, std::size_t fin) {
        std::size_t* const prochaines = &suivantes[debut / tranche * nombreGroupes];
        for (std::size_t k = debut; k < fin; ++k) groupes[prochaines[rang(k)]++] = places[k];
    });
    pourTranches(nombreGroupes, GROUPES, [&](std::size_t premier, std::size_t dernier) {
        for (std::size_t g = premier; g < dernier; ++g) {
            std::sort(groupes.begin() + static_cast<std::ptrdiff_t>(debuts[g]),
                      groupes.begin() + static_cast<std::ptrdiff_t>(debuts[g + 1]), avant);
        }
    });
    std::vector<Reaction*> liste(n);
    if (rangsEC != nullptr) rangsEC->assign(n, 0);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            liste[k] = reactions[groupes[k].rang];
            if (rangsEC != nullptr) (*rangsEC)[k] = static_cast<std::uint32_t>(groupes[k].rangs >> 32);
        }
    });
    return liste;
}

}  // namespace

Reaction* ReseauReactions::egale(const Reaction& reaction, std::uint64_t signature) const {
    if (table_.empty()) return nullptr;
    const std::size_t masque = table_.size() - 1;
    for (std::size_t k = position(signature, masque);; k = (k + 1) & masque) {
        const Entree& entree = table_[k];
        if (entree.reaction == nullptr) return nullptr;
        if (entree.signature == signature && equivalentes(*entree.reaction, reaction)) return entree.reaction;
    }
}

void ReseauReactions::placer(const Entree& entree) {
    const std::size_t masque = table_.size() - 1;
    std::size_t k = position(entree.signature, masque);
    while (table_[k].reaction != nullptr) k = (k + 1) & masque;
    table_[k] = entree;
}

void ReseauReactions::indexer() {
    if (indexees_ == reactions_.size() && 2 * (reactions_.size() + 1) <= table_.size()) return;
    std::size_t taille = table_.empty() ? 64 : table_.size();
    while (2 * (reactions_.size() + 1) > taille) taille *= 2;
    if (taille != table_.size()) {
        table_.assign(taille, Entree{});
        indexees_ = 0;
    }
    for (; indexees_ < reactions_.size(); ++indexees_) {
        placer(Entree{signatures_[indexees_], reactions_[indexees_]});
    }
}

int ReseauReactions::inserer(Reaction& reaction) {
    return inserer(reaction, IndexReactions::signature(reaction));
}

int ReseauReactions::inserer(Reaction& reaction, std::uint64_t signature) {
    indexer();
    if (const Reaction* presente = egale(reaction, signature)) return presente == &reaction ? 1 : 0;
    reactions_.push_back(&reaction);
    signatures_.push_back(signature);
    indexer();
    return 1;
}

int ReseauReactions::inserer(const std::vector<Reaction*>& reactions) {
    int inserees = 0;
    for (Reaction* reaction : reactions) {
        const std::uint64_t signature = IndexReactions::signature(*reaction);
        indexer();
        if (egale(*reaction, signature) != nullptr) continue;
        inserees += inserer(*reaction, signature);
    }
    return inserees;
}

std::vector<int> ReseauReactions::insererLot(const std::vector<Reaction*>& reactions,
                                             const std::vector<std::uint64_t>& signatures,
                                             const std::vector<char>& seules,
                                             const std::vector<std::size_t>& fins) {
    return insererLot(reactions, signatures, seules, fins,
                      [](const Reaction& a, const Reaction& b) { return !(a != b); });
}

std::vector<int> ReseauReactions::insererLot(const std::vector<Reaction*>& reactions,
                                             const std::vector<std::uint64_t>& signatures,
                                             const std::vector<char>& seules,
                                             const std::vector<std::size_t>& fins, const Egalite& egales) {
    return compter(decider(reactions.size(), reactions.data(), signatures.data(), egales, nullptr), seules.data(),
                   fins);
}

std::vector<int> ReseauReactions::insererLot(const std::vector<Reaction*>& reactions,
                                             const std::vector<std::uint64_t>& signatures,
                                             const std::vector<char>& seules,
                                             const std::vector<std::size_t>& fins, const Egalite& egales,
                                             const std::vector<std::uint32_t>& classes, std::size_t borne) {
    if (classes.size() != reactions.size()) return insererLot(reactions, signatures, seules, fins, egales);
    return insererLot(reactions.size(), reactions.data(), signatures.data(), seules.data(), fins, egales,
                      classes.data(), borne);
}

std::vector<int> ReseauReactions::insererLot(std::size_t n, Reaction* const* reactions,
                                             const std::uint64_t* signatures, const char* seules,
                                             const std::vector<std::size_t>& fins, const Egalite& egales,
                                             const std::uint32_t* classes, std::size_t borne) {
    // The first position of each number, found by blocks on several
    // threads; positions are held in 32 bits.
    constexpr std::uint32_t AUCUNE = static_cast<std::uint32_t>(-1);
    std::atomic<bool> horsBorne{classes == nullptr};
    if (n < AUCUNE && classes != nullptr) {
        pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
            if (std::any_of(classes + debut, classes + fin, [&](std::uint32_t c) { return c >= borne; })) {
                horsBorne.store(true, std::memory_order_relaxed);
            }
        });
    }
    if (n >= AUCUNE || horsBorne.load()) {
        return compter(decider(n, reactions, signatures, egales, nullptr), seules, fins);
    }
    const std::unique_ptr<std::atomic<std::uint32_t>[]> premiere(new std::atomic<std::uint32_t>[borne]);
    pourTranches(borne, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t c = debut; c < fin; ++c) premiere[c].store(AUCUNE, std::memory_order_relaxed);
    });
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            std::atomic<std::uint32_t>& p = premiere[classes[k]];
            std::uint32_t vue = p.load(std::memory_order_relaxed);
            while (k < vue && !p.compare_exchange_weak(vue, static_cast<std::uint32_t>(k), std::memory_order_relaxed)) {
            }
        }
    });
    VecteurBrut<std::uint32_t> premieres(n);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) premieres[k] = premiere[classes[k]].load(std::memory_order_relaxed);
    });
    return compter(decider(n, reactions, signatures, egales, premieres.data()), seules, fins);
}

VecteurBrut<ReseauReactions::Sort> ReseauReactions::decider(std::size_t n, Reaction* const* reactions,
                                                           const std::uint64_t* signatures, const Egalite& egales,
                                                           const std::uint32_t* premieres) {
    // The network's reactions, then the batch's compared ones: each meets,
    // in the first position of its class, the reaction that the network
    // holds when its turn comes. The network's reactions are of distinct
    // classes.
    const std::size_t presentes = reactions_.size();
    VecteurBrut<Sort> sorts(n);
    // With `premieres`, the positions compared, found by blocks on several
    // threads, in order.
    VecteurBrut<std::size_t> comparees;
    if (premieres != nullptr) {
        const std::size_t blocs = (n + TRANCHE - 1) / TRANCHE;
        std::vector<std::size_t> debuts(blocs + 1, 0);
        pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
            std::size_t nombre = 0;
            for (std::size_t k = debut; k < fin; ++k) nombre += premieres[k] == k;
            debuts[debut / TRANCHE + 1] = nombre;
        });
        for (std::size_t b = 0; b < blocs; ++b) debuts[b + 1] += debuts[b];
        comparees.resize(debuts[blocs]);
        pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
            std::size_t place = debuts[debut / TRANCHE];
            for (std::size_t k = debut; k < fin; ++k) {
                if (premieres[k] == k) comparees[place++] = k;
            }
        });
        if (presentes == 0) {
            // Pairwise different reactions in an empty network: all of them
            // inserted; the others are their very addresses or refused.
            const std::size_t m = comparees.size();
            reactions_.resize(m);
            signatures_.resize(m);
            pourTranches(m, TRANCHE, [&](std::size_t debut, std::size_t fin) {
                for (std::size_t c = debut; c < fin; ++c) {
                    reactions_[c] = reactions[comparees[c]];
                    signatures_[c] = signatures[comparees[c]];
                }
            });
            pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
                for (std::size_t k = debut; k < fin; ++k) {
                    const std::size_t p = premieres[k];
                    sorts[k] = p == k ? INSEREE : reactions[p] == reactions[k] ? PRESENTE : AUTRE;
                }
            });
            return sorts;
        }
    }
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::fill(sorts.begin() + static_cast<std::ptrdiff_t>(debut), sorts.begin() + static_cast<std::ptrdiff_t>(fin),
                  AUTRE);
    });
    const std::size_t m = premieres != nullptr ? comparees.size() : n;
    const auto position = [&](std::size_t c) { return premieres != nullptr ? comparees[c] : c; };
    const auto reaction = [&](std::size_t i) -> const Reaction& {
        return i < presentes ? *reactions_[i] : *reactions[position(i - presentes)];
    };
    const std::vector<std::size_t> premiers = premiersEquivalents(
        presentes + m,
        [&](std::size_t i) { return i < presentes ? signatures_[i] : signatures[position(i - presentes)]; },
        [&](std::size_t j, std::size_t i) {
            const Reaction& a = reaction(j);
            const Reaction& b = reaction(i);
            return &a == &b || egales(a, b);
        });

    std::size_t nouvelles = 0;
    for (std::size_t c = 0; c < m; ++c) nouvelles += premiers[presentes + c] == presentes + c;
    reactions_.reserve(presentes + nouvelles);
    signatures_.reserve(presentes + nouvelles);
    // With `premieres`, per compared position, the reaction of its class
    // that the network holds after it.
    std::vector<const Reaction*> tetes(premieres != nullptr ? n : 0, nullptr);
    for (std::size_t c = 0; c < m; ++c) {
        const std::size_t i = presentes + c;
        const std::size_t k = position(c);
        if (premiers[i] == i) {
            reactions_.push_back(reactions[k]);
            signatures_.push_back(signatures[k]);
            sorts[k] = INSEREE;
        } else if (&reaction(premiers[i]) == reactions[k]) {
            sorts[k] = PRESENTE;
        }
        if (premieres != nullptr) tetes[k] = &reaction(premiers[i]);
    }
    // The others: present when the network holds their very address.
    if (premieres != nullptr) {
        pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
            for (std::size_t k = debut; k < fin; ++k) {
                const std::size_t p = premieres[k];
                if (p != k) sorts[k] = tetes[p] == reactions[k] ? PRESENTE : AUTRE;
            }
        });
    }
    return sorts;
}

std::vector<int> ReseauReactions::compter(const VecteurBrut<Sort>& sorts, const char* seules,
                                          const std::vector<std::size_t>& fins) {
    // Counted by blocks on several threads, each block per part.
    const std::size_t n = sorts.size();
    const std::size_t blocs = (n + TRANCHE - 1) / TRANCHE;
    std::vector<int> parBloc(blocs * fins.size(), 0);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::vector<int> comptes(fins.size(), 0);
        std::size_t partie = static_cast<std::size_t>(std::upper_bound(fins.begin(), fins.end(), debut) - fins.begin());
        for (std::size_t k = debut; k < fin; ++k) {
            while (partie < fins.size() && fins[partie] <= k) ++partie;
            if (partie < fins.size() && (sorts[k] == INSEREE || (sorts[k] == PRESENTE && seules[k] != 0))) {
                ++comptes[partie];
            }
        }
        std::copy(comptes.begin(), comptes.end(), parBloc.begin() + static_cast<std::ptrdiff_t>(debut / TRANCHE * fins.size()));
    });
    std::vector<int> comptes(fins.size(), 0);
    for (std::size_t b = 0; b < blocs; ++b) {
        for (std::size_t partie = 0; partie < fins.size(); ++partie) comptes[partie] += parBloc[b * fins.size() + partie];
    }
    return comptes;
}

std::vector<Reaction*> ReseauReactions::liste(const Cles& cles, std::vector<std::uint32_t>* rangsEC) const {
    const std::size_t n = reactions_.size();
    VecteurBrut<Place> places(n);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            const CleOrdre cle = cles(*reactions_[k]);
            places[k] = Place{cle.rangs, cle.substrats, cle.produits, k};
        }
    });
    return enOrdre(reactions_, places, rangsEC);
}

std::vector<Reaction*> ReseauReactions::liste(std::vector<std::uint32_t>* rangsEC) const {
    // The EC numbers and origines, numbered by blocks of reactions on several
    // threads, then in one table each; the sort compares their ranks in byte
    // order instead of reaching into every reaction.
    const std::size_t n = reactions_.size();
    const std::size_t blocs = (n + TRANCHE - 1) / TRANCHE;
    struct Bloc {
        TableNoms numerosEC;
        TableNoms origines;
        std::vector<std::uint32_t> globauxEC;        // per number in `numerosEC`, its number in all
        std::vector<std::uint32_t> globauxOrigine;  // per number in `origines`, its number in all
    };
    std::vector<Bloc> parBloc(blocs);
    VecteurBrut<Place> places(n);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        Bloc& bloc = parBloc[debut / TRANCHE];
        for (std::size_t k = debut; k < fin; ++k) {
            const Reaction& r = *reactions_[k];
            places[k] = Place{std::uint64_t{bloc.numerosEC.ajouter(r.numeroEC)} << 32 | bloc.origines.ajouter(r.origine),
                              r.substrats.size(), r.produits.size(), k};
        }
    });
    TableNoms numerosEC;
    TableNoms origines;
    for (Bloc& bloc : parBloc) {
        for (std::size_t t = 0; t < bloc.numerosEC.taille(); ++t) {
            bloc.globauxEC.push_back(static_cast<std::uint32_t>(numerosEC.ajouter(bloc.numerosEC, t)));
        }
        for (std::size_t t = 0; t < bloc.origines.taille(); ++t) {
            bloc.globauxOrigine.push_back(static_cast<std::uint32_t>(origines.ajouter(bloc.origines, t)));
        }
    }
    const std::vector<std::uint32_t> rangsNumerosEC = numerosEC.rangs();
    const std::vector<std::uint32_t> rangsOrigine = origines.rangs();
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        const Bloc& bloc = parBloc[debut / TRANCHE];
        for (std::size_t k = debut; k < fin; ++k) {
            const std::uint64_t numeros = places[k].rangs;
            places[k].rangs = std::uint64_t{rangsNumerosEC[bloc.globauxEC[numeros >> 32]]} << 32 |
                              rangsOrigine[bloc.globauxOrigine[numeros & 0xFFFFFFFFu]];
        }
    });
    return enOrdre(reactions_, places, rangsEC);
}
