/*
 * Builds a metabolite from its first reaction and compares metabolites by name only.
 */
#include "Metabolite.h"

#include <utility>

Metabolite::Metabolite(std::string nom, Reaction* reaction)
    : nom(std::move(nom)), reactions{reaction} {}

bool Metabolite::operator==(const Metabolite& autre) const { return nom == autre.nom; }
