#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class Reaction;

// The order and the equality of a list of reactions built by ordered
// insertion, without a linear scan per insertion.
//
// A list built by ordered insertion stands in ascending reaction key
// (numeroEC, origine, number of substrates, number of products), the reactions
// of one key newest first, and never holds two equal reactions (operator!=
// false: same EC number, origine, substrate and product names as multisets).
// The index keeps the reactions grouped by key (in a hash table: the keys are
// sorted once, when the order is asked for) and a hash of each reaction's
// equality class, so that the test and the insertion cost about O(1) instead
// of O(list).
//
// The indexed reactions are referred to by address and must not move while
// indexed; their EC number, origine and names must not change.
class IndexReactions {
public:
    // An equal reaction (operator!= false) is indexed.
    bool contientEgale(const Reaction& reaction) const;

    // Indexes the reaction as the newest of its key.
    void ajouter(Reaction* reaction);

    // The indexed reactions in list order.
    std::vector<Reaction*> ordre() const;

    std::size_t taille() const { return taille_; }

private:
    struct Cle {
        std::string_view numeroEC;
        std::string_view origine;
        std::size_t nbSubstrats;
        std::size_t nbProduits;
        bool operator<(const Cle& autre) const;
        bool operator==(const Cle& autre) const;
    };
    struct HachageCle {
        std::size_t operator()(const Cle& cle) const;
    };

    static Cle cle(const Reaction& reaction);
    static std::uint64_t signature(const Reaction& reaction);

    std::unordered_map<Cle, std::vector<Reaction*>, HachageCle> parCle_;  // oldest first within a key
    std::unordered_multimap<std::uint64_t, Reaction*> parSignature_;
    std::size_t taille_ = 0;
};
