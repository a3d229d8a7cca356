#pragma once
#include <set>
#include <string>

class Reaction;

// A metabolite name with the reactions in which the search found it.
class Metabolite {
public:
    std::string nom;
    std::set<Reaction*> reactions;  // address order; not owned

    Metabolite(std::string nom, Reaction* reaction);

    // Names byte-equal; the reaction sets are not compared.
    bool operator==(const Metabolite& autre) const;
};
