#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "IndexReactions.h"
#include "VecteurBrut.h"

class Reaction;

// The final network while the assembly builds it: addresses of reactions that
// the search's levels own, in the order of ordered insertion (keys ascending,
// newest first within a key), never the same address twice and never two
// equal reactions.
//
// The network keeps its reactions in insertion order with their signatures
// (IndexReactions::signature), and sorts them once, when the list is asked
// for. A whole batch of insertions is decided on several threads; single
// insertions go through a table of the reactions by signature, made again
// after a batch when one is asked for.
class ReseauReactions {
public:
    // One reaction's address: 1 when inserted or already present, 0 when an
    // equal reaction is present.
    int inserer(Reaction& reaction);
    // The same with the reaction's IndexReactions::signature given.
    int inserer(Reaction& reaction, std::uint64_t signature);

    // Each address in turn: counts the addresses actually inserted (an address
    // already present counts 0).
    int inserer(const std::vector<Reaction*>& reactions);

    // The insertions of reactions[0], reactions[1], ... in turn, decided on
    // several threads with the result of inserting them one after the other:
    // reactions[i], whose IndexReactions::signature is signatures[i], is
    // inserted as one reaction when seules[i] != 0 (an address already
    // present counts 1), else as an element of a list (it counts 0). The
    // three vectors have one size. The insertions come in parts that end at
    // the ascending positions `fins`, the last at the vectors' size: the sum
    // of the counts of each part.
    std::vector<int> insererLot(const std::vector<Reaction*>& reactions,
                                const std::vector<std::uint64_t>& signatures, const std::vector<char>& seules,
                                const std::vector<std::size_t>& fins);

    // Tells whether two reactions of different addresses are equal (not
    // Reaction::operator!=); called from several threads at once.
    using Egalite = std::function<bool(const Reaction&, const Reaction&)>;
    // The same with the signatures of another function, under which equal
    // reactions have equal signatures, and their equality told by `egales`:
    // every insertion into this network then goes through this form, with
    // the same two functions.
    std::vector<int> insererLot(const std::vector<Reaction*>& reactions,
                                const std::vector<std::uint64_t>& signatures, const std::vector<char>& seules,
                                const std::vector<std::size_t>& fins, const Egalite& egales);

    // The same, where classes[i] numbers reactions[i] below `borne`, equal
    // numbers for equal reactions (of the same address or not) and
    // different numbers for different ones: the reactions of one number take
    // the fate of the first of them, which alone is compared, with the
    // network's reactions only.
    std::vector<int> insererLot(const std::vector<Reaction*>& reactions,
                                const std::vector<std::uint64_t>& signatures, const std::vector<char>& seules,
                                const std::vector<std::size_t>& fins, const Egalite& egales,
                                const std::vector<std::uint32_t>& classes, std::size_t borne);
    // The same, the batch given as arrays of n elements; without classes
    // when `classes` is nullptr.
    std::vector<int> insererLot(std::size_t n, Reaction* const* reactions, const std::uint64_t* signatures,
                                const char* seules, const std::vector<std::size_t>& fins, const Egalite& egales,
                                const std::uint32_t* classes, std::size_t borne);

    // The addresses in list order; when `rangsEC` is given, it receives for
    // each of them the rank of its EC number among the network's EC numbers
    // in byte order.
    std::vector<Reaction*> liste(std::vector<std::uint32_t>* rangsEC = nullptr) const;

    // What the list order compares of a reaction: the rank of its EC number
    // among the network's EC numbers in byte order, shifted 32 bits up, plus
    // the rank of its origine among a set of origines that holds the
    // network's, in byte order; then its numbers of substrates and products.
    struct CleOrdre {
        std::uint64_t rangs;
        std::size_t substrats;
        std::size_t produits;
    };
    // Gives the key of a reaction of the network; called from several
    // threads at once.
    using Cles = std::function<CleOrdre(const Reaction&)>;
    // The same with the keys given.
    std::vector<Reaction*> liste(const Cles& cles, std::vector<std::uint32_t>* rangsEC = nullptr) const;

    // The addresses in insertion order.
    const VecteurBrut<Reaction*>& reactions() const { return reactions_; }

    std::size_t taille() const { return reactions_.size(); }

private:
    struct Entree {
        std::uint64_t signature = 0;
        Reaction* reaction = nullptr;  // nullptr: a free slot
    };

    // The network's reaction equal to the given one (the same address, or an
    // equal reaction), or nullptr; the table is up to date.
    Reaction* egale(const Reaction& reaction, std::uint64_t signature) const;
    void placer(const Entree& entree);
    // Makes the table up to date.
    void indexer();

    // What becomes of a reaction of a batch.
    enum Sort : char {
        AUTRE,    // an equal reaction of another address is in the network before it
        INSEREE,  // inserted
        PRESENTE  // its address is in the network before it
    };
    // The fate of each reaction of the batch, when inserted one after the
    // other; appends those inserted to the network. When `premieres` is
    // given, position i is equal to position premieres[i] <= i, the
    // positions p with premieres[p] == p being pairwise different, and only
    // these are compared, with the network's reactions; else every position
    // is compared.
    VecteurBrut<Sort> decider(std::size_t n, Reaction* const* reactions, const std::uint64_t* signatures,
                              const Egalite& egales, const std::uint32_t* premieres);
    // The counts of the parts of the batch ending at `fins`: an inserted
    // reaction counts 1, a reaction on its own already present too.
    static std::vector<int> compter(const VecteurBrut<Sort>& sorts, const char* seules,
                                    const std::vector<std::size_t>& fins);

    VecteurBrut<Reaction*> reactions_;      // insertion order
    VecteurBrut<std::uint64_t> signatures_;  // of reactions_, by position
    // The reactions by signature, in an open-addressing table a power of two
    // long and at most half full; it holds reactions_[0 .. indexees_).
    std::vector<Entree> table_;
    std::size_t indexees_ = 0;
};
