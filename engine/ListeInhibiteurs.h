#pragma once
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "Inhibiteur.h"
#include "fonctions.h"

// The inhibitors of a reaction, in list order.
//
// All reactions of one EC number are inhibited by the same inhibitors, split
// only by origine: on full-size banks a network of hundreds of thousands of
// reactions would otherwise hold tens of millions of copies of a few hundred
// thousand inhibitors. A list therefore refers to inhibitor records owned
// elsewhere (kept alive by the list), and whole lists are shared between the
// reactions that hold the same one until one of them changes its own (copy on
// write). A copied list is a new reference to the same records.
class ListeInhibiteurs {
public:
    // Keeps the records that a list's elements point to alive.
    using Proprietaire = std::shared_ptr<const void>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Inhibiteur;
        using difference_type = std::ptrdiff_t;
        using pointer = const Inhibiteur*;
        using reference = const Inhibiteur&;

        const_iterator() = default;
        explicit const_iterator(const Inhibiteur* const* p) : p_(p) {}
        reference operator*() const { return **p_; }
        pointer operator->() const { return *p_; }
        reference operator[](difference_type n) const { return *p_[n]; }
        const_iterator& operator++() { ++p_; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++p_; return t; }
        const_iterator& operator--() { --p_; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --p_; return t; }
        const_iterator& operator+=(difference_type n) { p_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { p_ -= n; return *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.p_ - b.p_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.p_ == b.p_; }
        friend bool operator!=(const_iterator a, const_iterator b) { return a.p_ != b.p_; }
        friend bool operator<(const_iterator a, const_iterator b) { return a.p_ < b.p_; }
        friend bool operator>(const_iterator a, const_iterator b) { return a.p_ > b.p_; }
        friend bool operator<=(const_iterator a, const_iterator b) { return a.p_ <= b.p_; }
        friend bool operator>=(const_iterator a, const_iterator b) { return a.p_ >= b.p_; }

    private:
        const Inhibiteur* const* p_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = Inhibiteur;
    using size_type = std::size_t;

    ListeInhibiteurs() = default;
    // Lists of their own copies of the given inhibitors.
    ListeInhibiteurs(std::initializer_list<Inhibiteur> inhibiteurs);
    ListeInhibiteurs(std::vector<Inhibiteur> inhibiteurs);  // NOLINT: a list of values converts

    std::size_t size() const { return bloc_ ? bloc_->elements.size() : 0; }
    bool empty() const { return size() == 0; }
    const Inhibiteur& operator[](std::size_t i) const { return *bloc_->elements[i]; }
    const_iterator begin() const { return const_iterator(donnees()); }
    const_iterator end() const { return const_iterator(donnees() + size()); }

    // Appends a copy of the inhibitor.
    void push_back(const Inhibiteur& inhibiteur);
    // Appends a record that `proprietaire` keeps alive.
    void ajouter(const Inhibiteur* inhibiteur, const Proprietaire& proprietaire);
    // Appends the elements of another list.
    void ajouter(const ListeInhibiteurs& autre);
    // The elements of `debut` followed by those of `suite`: the list that
    // `debut.ajouter(suite)` makes of a copy of `debut`, built in one block
    // sized once.
    static ListeInhibiteurs jointes(const ListeInhibiteurs& debut, const ListeInhibiteurs& suite);
    // The list that jointes(debut, suite) makes, the records of the two
    // lists kept alive by relais(p) for each owner p of them instead of p
    // itself, relais(p) being an owner that keeps alive what p keeps alive:
    // threads that make many lists of the same owners then count their
    // references each to its own relays.
    template <class Relais>
    static ListeInhibiteurs jointes(const ListeInhibiteurs& debut, const ListeInhibiteurs& suite, Relais relais);
    // The list of the given records, in this order, that `proprietaire`
    // keeps alive: the list that ajouter(inhibiteur, proprietaire) makes of
    // each of them in turn.
    static ListeInhibiteurs enregistres(std::vector<const Inhibiteur*> inhibiteurs, const Proprietaire& proprietaire);
    void reserve(std::size_t nombre);
    void clear() { bloc_.reset(); }

    // Sorts by name exactly as std::sort sorts the values (inhibitors of the
    // same name may change places).
    void trierParNom();
    // Sorts by name, inhibitors of the same name in their order. Lists that
    // share their elements share the sorted result too: it is computed once.
    void trierParNomStable();

    // The same elements in the same order, without comparing them (lists that
    // share them): true for two empty lists.
    bool partage(const ListeInhibiteurs& autre) const {
        return bloc_ == autre.bloc_ || (empty() && autre.empty());
    }
    // Asks the processor to fetch what size() and identite() read.
    void preparer() const {
        if (bloc_) precharger(bloc_.get());
    }
    // Identifies the shared elements while the list is unchanged (nullptr for
    // an empty list): a key for caches of per-list results.
    const void* identite() const { return empty() ? nullptr : bloc_.get(); }

private:
    struct Bloc {
        std::vector<const Inhibiteur*> elements;
        std::vector<Proprietaire> proprietaires;
        // The stable sort of these elements by name, once computed.
        std::shared_ptr<Bloc> trieStable;
        bool trie = false;  // known to be in name order
    };

    const Inhibiteur* const* donnees() const { return bloc_ ? bloc_->elements.data() : nullptr; }
    // The list's own block, copied first when shared.
    Bloc& modifiable();
    static void ajouterProprietaire(Bloc& bloc, const Proprietaire& proprietaire);

    std::shared_ptr<Bloc> bloc_;
};

template <class Relais>
ListeInhibiteurs ListeInhibiteurs::jointes(const ListeInhibiteurs& debut, const ListeInhibiteurs& suite,
                                           Relais relais) {
    if (suite.empty()) return debut;
    if (debut.empty()) return suite;
    ListeInhibiteurs liste;
    liste.bloc_ = std::make_shared<Bloc>();
    Bloc& bloc = *liste.bloc_;
    const Bloc& premier = *debut.bloc_;
    const Bloc& second = *suite.bloc_;
    bloc.elements.reserve(premier.elements.size() + second.elements.size());
    bloc.elements.insert(bloc.elements.end(), premier.elements.begin(), premier.elements.end());
    bloc.elements.insert(bloc.elements.end(), second.elements.begin(), second.elements.end());
    bloc.proprietaires.reserve(premier.proprietaires.size() + second.proprietaires.size());
    for (const Proprietaire& proprietaire : premier.proprietaires) ajouterProprietaire(bloc, relais(proprietaire));
    for (const Proprietaire& proprietaire : second.proprietaires) ajouterProprietaire(bloc, relais(proprietaire));
    return liste;
}
