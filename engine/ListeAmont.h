#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class Reaction;

// The upstream links of a reaction: the earlier-level reactions it continues,
// in ascending address order. Reactions that continue the same metabolites
// share one list, so a level of many reactions fed by a hub metabolite does
// not hold that hub's producers once per reaction. Read-only once built.
class ListeAmont {
public:
    using const_iterator = std::vector<Reaction*>::const_iterator;

    ListeAmont() = default;
    explicit ListeAmont(std::shared_ptr<const std::vector<Reaction*>> liens)
        : liens_(std::move(liens)) {}

    const std::vector<Reaction*>& liste() const { return liens_ ? *liens_ : vide(); }
    const_iterator begin() const { return liste().begin(); }
    const_iterator end() const { return liste().end(); }
    std::size_t size() const { return liste().size(); }
    bool empty() const { return liste().empty(); }
    Reaction* operator[](std::size_t i) const { return liste()[i]; }

private:
    static const std::vector<Reaction*>& vide() {
        static const std::vector<Reaction*> liste;
        return liste;
    }
    std::shared_ptr<const std::vector<Reaction*>> liens_;
};
