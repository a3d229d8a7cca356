#pragma once
#include <string>
#include <vector>

namespace essai {

// What a run of the program left: its exit status and both output streams.
struct Resultat {
    int statut = -1;
    std::string sortie;   // standard output
    std::string erreurs;  // standard error
};

// Runs the renacle program with the arguments (not the program's name), in the
// given working directory (the current one when empty), with stdin empty.
Resultat lancer(const std::vector<std::string>& arguments, const std::string& repertoire = "");

// Path of a file of the source tree, from its root ("examples/reactions.tsv").
std::string source(const std::string& chemin);

// A new empty directory under the build's temporary area, removed by nobody:
// each test gets its own.
std::string repertoireTemporaire();

std::string lireFichier(const std::string& chemin);
void ecrireFichier(const std::string& chemin, const std::string& contenu);
bool existe(const std::string& chemin);

// What the bank loader makes of a text: each line without one final carriage
// return, each ended by "\n" (a last line without "\n" is a line too).
std::string lignesChargees(const std::string& texte);

// Compares a produced text with a golden file of tests/data. With the
// environment variable RENACLE_MAJ_GOLDEN=1 the golden file is rewritten
// instead, and the comparison passes.
std::string golden(const std::string& nom, const std::string& produit);

}  // namespace essai
