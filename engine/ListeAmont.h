#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class Reaction;

// The upstream links of a reaction: the earlier-level reactions it continues,
// in ascending address order. Reactions that continue the same metabolites
// share one list, so a level of many reactions fed by a hub metabolite does
// not hold that hub's producers once per reaction. Read-only once built.
//
// A list is either given whole, or as the union of the reaction sets of the
// metabolites it continues (each set in ascending address order): a reaction
// that consumes several hubs is then linked to their producers without a
// union of hundreds of thousands of addresses being formed per combination of
// hubs. The union is formed on first reading only, and kept.
class ListeAmont {
public:
    using Composante = std::shared_ptr<const std::vector<Reaction*>>;
    using const_iterator = std::vector<Reaction*>::const_iterator;

    ListeAmont() = default;
    explicit ListeAmont(std::shared_ptr<const std::vector<Reaction*>> liens)
        : liens_(std::move(liens)) {}
    // The union of the sets, which hold reactions of one level (never two
    // equal reactions, so the order in which the network takes them in
    // decides nothing but their order among reactions of one key).
    explicit ListeAmont(std::vector<Composante> composantes)
        : union_(std::make_shared<Union>(std::move(composantes))) {}

    const std::vector<Reaction*>& liste() const {
        if (union_) return union_->liste();
        return liens_ ? *liens_ : vide();
    }
    // The sets of a list given as a union; nullptr for a list given whole.
    const std::vector<Composante>* composantes() const {
        return union_ ? &union_->composantes : nullptr;
    }

    const_iterator begin() const { return liste().begin(); }
    const_iterator end() const { return liste().end(); }
    std::size_t size() const { return liste().size(); }
    bool empty() const { return liste().empty(); }
    Reaction* operator[](std::size_t i) const { return liste()[i]; }

private:
    struct Union {
        explicit Union(std::vector<Composante> c) : composantes(std::move(c)) {}
        const std::vector<Reaction*>& liste() const {
            if (!calculee) {
                for (const Composante& c : composantes) union_.insert(union_.end(), c->begin(), c->end());
                if (composantes.size() > 1) {
                    std::sort(union_.begin(), union_.end(), std::less<Reaction*>());
                    union_.erase(std::unique(union_.begin(), union_.end()), union_.end());
                }
                calculee = true;
            }
            return union_;
        }
        std::vector<Composante> composantes;
        mutable std::vector<Reaction*> union_;
        mutable bool calculee = false;
    };

    static const std::vector<Reaction*>& vide() {
        static const std::vector<Reaction*> liste;
        return liste;
    }
    std::shared_ptr<const std::vector<Reaction*>> liens_;
    std::shared_ptr<const Union> union_;
};
