#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Reaction;

// The order and the equality of a list of reactions built by ordered
// insertion, without a linear scan per insertion.
//
// A list built by ordered insertion stands in ascending reaction key
// (numeroEC, origine, number of substrates, number of products), the reactions
// of one key newest first, and never holds two equal reactions (operator!=
// false: same EC number, origine, substrate and product names as multisets).
// The index keeps the reactions in insertion order (they are sorted by key
// once, when the order is asked for) and, in an open-addressing table, a hash
// of each reaction's equality class, so that the test and the insertion cost
// about O(1) instead of O(list), with one cache miss per test on large lists.
//
// The indexed reactions are referred to by address and must not move while
// indexed; their EC number, origine and names must not change.
class IndexReactions {
public:
    // An equal reaction (operator!= false) is indexed.
    bool contientEgale(const Reaction& reaction) const;

    // Indexes the reaction as the newest of its key.
    void ajouter(Reaction* reaction);

    // The same two with the reaction's hash computed once: equal reactions
    // have equal signatures.
    static std::uint64_t signature(const Reaction& reaction);
    // The same from the std::hash of the reaction's EC number, origine,
    // substrate and product names.
    static std::uint64_t signature(std::uint64_t hachageEC, std::uint64_t hachageOrigine,
                                   const std::uint64_t* substrats, std::size_t nombreSubstrats,
                                   const std::uint64_t* produits, std::size_t nombreProduits);
    bool contientEgale(const Reaction& reaction, std::uint64_t signature) const;
    void ajouter(Reaction* reaction, std::uint64_t signature);
    // Room for this many reactions in all, made at once: the table is not
    // made again as they are indexed.
    void reserver(std::size_t nombre);
    // Asks the processor to fetch the table slot of the signature, for a test
    // or an insertion to come shortly.
    void preparer(std::uint64_t signature) const;

    // The insertion ranks of the indexed reactions (0 for the first one
    // indexed) in list order. With `debutsEC`, also the positions in that
    // order at which the reactions of each EC number begin, ascending.
    std::vector<std::size_t> rangsEnOrdre(std::vector<std::size_t>* debutsEC = nullptr) const;

    // What the list order compares of a reaction: its key, with the hashes
    // of its EC number and origine as TableNoms::hacher gives them.
    struct Cle {
        std::string_view numeroEC;
        std::string_view origine;
        std::uint64_t hachageEC;
        std::uint64_t hachageOrigine;
        std::size_t substrats;
        std::size_t produits;
    };
    // The same as rangsEnOrdre for reactions given by their keys in
    // insertion order, without reaching into the reactions.
    static std::vector<std::size_t> rangsEnOrdre(const std::vector<Cle>& cles,
                                                 std::vector<std::size_t>* debutsEC = nullptr);

    // A key whose EC number and origine are numbers of texts (as a table
    // of names numbers them), numbered while the reactions are taken.
    struct CleNumerotee {
        std::uint32_t numeroEC;
        std::uint32_t numeroOrigine;
        std::size_t substrats;
        std::size_t produits;
    };
    // The same for keys so numbered, given the rank in byte order of each
    // EC number's and each origine's text, by number.
    static std::vector<std::size_t> rangsEnOrdre(const std::vector<CleNumerotee>& cles,
                                                 const std::vector<std::uint32_t>& rangsEC,
                                                 const std::vector<std::uint32_t>& rangsOrigine,
                                                 std::vector<std::size_t>* debutsEC = nullptr);

    std::size_t taille() const { return taille_; }

private:
    struct Entree {
        std::uint64_t signature = 0;
        Reaction* reaction = nullptr;  // nullptr: a free slot
    };

    void placer(const Entree& entree);
    // The table made again `cases` long, a power of two.
    void refaire(std::size_t cases);

    std::vector<Entree> table_;         // a power of two long, at most half full
    std::vector<Reaction*> reactions_;  // insertion order
    std::size_t taille_ = 0;
};
