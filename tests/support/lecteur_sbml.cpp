// Reads an SBML document with libSBML and prints, one item a line, what
// libSBML found in it, for the tests to compare with the network written.
// Every text is printed in hexadecimal, so that any byte comes through.
//
//   erreur <code> <xml 0|1> <fatale 0|1> <message>
//   modele <id>
//   espece <id> <name>
//   reaction <id> <reversible 0|1>
//   reactif <species>  /  produit <species>  /  modificateur <species> <sboTerm>
#include <sbml/SBMLTypes.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::string hex(const std::string& texte) {
    static const char chiffres[] = "0123456789abcdef";
    std::string sortie = "x";  // an empty text is still one field
    for (unsigned char c : texte) {
        sortie += chiffres[c >> 4];
        sortie += chiffres[c & 0x0F];
    }
    return sortie;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lecteur_sbml FILE\n";
        return 2;
    }
    SBMLDocument* document = readSBMLFromFile(argv[1]);
    for (unsigned int k = 0; k < document->getNumErrors(); ++k) {
        const SBMLError* erreur = document->getError(k);
        std::cout << "erreur " << erreur->getErrorId() << ' ' << (erreur->isXML() ? 1 : 0) << ' '
                  << (erreur->isFatal() ? 1 : 0) << ' ' << hex(erreur->getMessage()) << '\n';
    }
    const Model* modele = document->getModel();
    if (modele != nullptr) {
        std::cout << "modele " << hex(modele->getId()) << '\n';
        for (unsigned int k = 0; k < modele->getNumSpecies(); ++k) {
            const Species* espece = modele->getSpecies(k);
            std::cout << "espece " << hex(espece->getId()) << ' ' << hex(espece->getName()) << '\n';
        }
        for (unsigned int k = 0; k < modele->getNumReactions(); ++k) {
            const Reaction* reaction = modele->getReaction(k);
            std::cout << "reaction " << hex(reaction->getId()) << ' '
                      << (reaction->getReversible() ? 1 : 0) << '\n';
            for (unsigned int n = 0; n < reaction->getNumReactants(); ++n) {
                std::cout << "reactif " << hex(reaction->getReactant(n)->getSpecies()) << '\n';
            }
            for (unsigned int n = 0; n < reaction->getNumProducts(); ++n) {
                std::cout << "produit " << hex(reaction->getProduct(n)->getSpecies()) << '\n';
            }
            for (unsigned int n = 0; n < reaction->getNumModifiers(); ++n) {
                const ModifierSpeciesReference* modificateur = reaction->getModifier(n);
                std::cout << "modificateur " << hex(modificateur->getSpecies()) << ' '
                          << hex(modificateur->getSBOTermID()) << '\n';
            }
        }
    }
    delete document;
    return 0;
}
