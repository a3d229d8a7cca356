#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace essai {

// A reaction element as libSBML reads it; metabolites and modifiers by
// species name.
struct ReactionLue {
    std::string id;
    bool reversible = false;
    std::vector<std::string> reactifs;
    std::vector<std::string> produits;
    std::vector<std::string> catalyseurs;  // SBO:0000460
    std::vector<std::string> inhibiteurs;  // SBO:0000020
};

// An SBML document as libSBML reads it.
struct DocumentLu {
    std::vector<std::string> erreurs;                          // XML or fatal errors
    std::string modele;                                        // the model id
    std::vector<std::pair<std::string, std::string>> especes;  // id, name, in document order
    std::map<std::string, std::string> nomParId;
    std::vector<ReactionLue> reactions;
};

// Reads the document with the program lecteur_sbml (libSBML cannot share a
// program with the engine). A modifier without a known sboTerm is a test
// failure.
DocumentLu lireSbml(const std::string& fichier);

}  // namespace essai
