/*
 * Keeps a list of pointers to inhibitors, together with the owners that keep them alive, in a
 * block that copies of the list share. Every change goes through modifiable(), which copies the
 * pointer and owner lists when another list holds the block, so a shared block is not changed.
 * Owners are added without repeats where that is cheap to check. A stable sort by name is cached
 * on the block it came from, so lists sharing that block reuse it.
 */
#include "ListeInhibiteurs.h"

#include <algorithm>
#include <utility>

namespace {

bool nomAvant(const Inhibiteur* a, const Inhibiteur* b) { return a->nom < b->nom; }

}  // namespace

ListeInhibiteurs::ListeInhibiteurs(std::initializer_list<Inhibiteur> inhibiteurs)
    : ListeInhibiteurs(std::vector<Inhibiteur>(inhibiteurs)) {}

// An empty vector leaves the list without a block. Otherwise the inhibitors move into one const
// shared vector that owns every element pointed to.
ListeInhibiteurs::ListeInhibiteurs(std::vector<Inhibiteur> inhibiteurs) {
    if (inhibiteurs.empty()) return;
    auto valeurs = std::make_shared<const std::vector<Inhibiteur>>(std::move(inhibiteurs));
    bloc_ = std::make_shared<Bloc>();
    bloc_->elements.reserve(valeurs->size());
    for (const Inhibiteur& inhibiteur : *valeurs) bloc_->elements.push_back(&inhibiteur);
    bloc_->proprietaires.push_back(std::move(valeurs));
}

// Only the pointers and owners are copied, never the inhibitors themselves.
ListeInhibiteurs::Bloc& ListeInhibiteurs::modifiable() {
    if (!bloc_) {
        bloc_ = std::make_shared<Bloc>();
    } else if (bloc_.use_count() > 1) {
        auto copie = std::make_shared<Bloc>();
        copie->elements = bloc_->elements;
        copie->proprietaires = bloc_->proprietaires;
        bloc_ = std::move(copie);
    }
    // The elements are about to change: a sorted form of them is out of date.
    bloc_->trieStable.reset();
    bloc_->trie = false;
    return *bloc_;
}

void ListeInhibiteurs::ajouterProprietaire(Bloc& bloc, const Proprietaire& proprietaire) {
    // Lists have a handful of owners: the records of a level, of the
    // assembly, or copies made one by one.
    auto& liste = bloc.proprietaires;
    if (!liste.empty() && liste.back() == proprietaire) return;
    // Past 33 owners the scan is skipped, so a long owner list may hold repeats. For example, with
    // owners [A, B], adding A is skipped.
    if (liste.size() <= 32 && std::find(liste.begin(), liste.end(), proprietaire) != liste.end()) {
        return;
    }
    liste.push_back(proprietaire);
}

void ListeInhibiteurs::push_back(const Inhibiteur& inhibiteur) {
    // The copy is held by its own shared pointer, kept as an owner, so the element pointer stays
    // valid.
    auto copie = std::make_shared<const Inhibiteur>(inhibiteur);
    Bloc& bloc = modifiable();
    bloc.elements.push_back(copie.get());
    bloc.proprietaires.push_back(std::move(copie));
}

void ListeInhibiteurs::ajouter(const Inhibiteur* inhibiteur, const Proprietaire& proprietaire) {
    Bloc& bloc = modifiable();
    bloc.elements.push_back(inhibiteur);
    ajouterProprietaire(bloc, proprietaire);
}

void ListeInhibiteurs::ajouter(const ListeInhibiteurs& autre) {
    if (autre.empty()) return;
    // The empty list shares the other block without copying it. A later change copies it through
    // modifiable().
    if (empty()) {
        bloc_ = autre.bloc_;
        return;
    }
    // Held apart first: `autre` may be this very list.
    const std::shared_ptr<Bloc> source = autre.bloc_;
    // When autre is this list, source raises the use count to at least two, so modifiable() copies
    // and the insert reads from a vector it does not grow.
    Bloc& bloc = modifiable();
    bloc.elements.insert(bloc.elements.end(), source->elements.begin(), source->elements.end());
    for (const Proprietaire& proprietaire : source->proprietaires) {
        ajouterProprietaire(bloc, proprietaire);
    }
}

ListeInhibiteurs ListeInhibiteurs::jointes(const ListeInhibiteurs& debut, const ListeInhibiteurs& suite) {
    return jointes(debut, suite, [](const Proprietaire& proprietaire) -> const Proprietaire& { return proprietaire; });
}

ListeInhibiteurs ListeInhibiteurs::enregistres(std::vector<const Inhibiteur*> inhibiteurs,
                                               const Proprietaire& proprietaire) {
    ListeInhibiteurs liste;
    // An empty input gives a list with no block, and its owner is not kept.
    if (inhibiteurs.empty()) return liste;
    liste.bloc_ = std::make_shared<Bloc>();
    liste.bloc_->elements = std::move(inhibiteurs);
    liste.bloc_->proprietaires.push_back(proprietaire);
    return liste;
}

void ListeInhibiteurs::reserve(std::size_t nombre) {
    if (nombre <= size()) return;
    modifiable().elements.reserve(nombre);
}

// This is an unstable sort. It goes through modifiable(), so a shared block is copied first and
// the cached sorted form is dropped.
void ListeInhibiteurs::trierParNom() {
    if (size() < 2) return;
    std::vector<const Inhibiteur*>& elements = modifiable().elements;
    std::sort(elements.begin(), elements.end(), nomAvant);
}

void ListeInhibiteurs::trierParNomStable() {
    if (size() < 2 || bloc_->trie) return;
    const std::vector<const Inhibiteur*>& elements = bloc_->elements;
    // An already sorted list is only marked, with no copy made.
    if (std::is_sorted(elements.begin(), elements.end(), nomAvant)) {
        bloc_->trie = true;
        return;
    }
    if (!bloc_->trieStable) {
        auto triee = std::make_shared<Bloc>();
        triee->elements = elements;
        triee->proprietaires = bloc_->proprietaires;
        std::stable_sort(triee->elements.begin(), triee->elements.end(), nomAvant);
        triee->trie = true;
        bloc_->trieStable = std::move(triee);
    }
    // Another reference to the sorted elements: changing this list later
    // copies them first.
    bloc_ = std::shared_ptr<Bloc>(bloc_->trieStable);
}
