// The query built from the window's form.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Requete.h"
#include "fonctions.h"
#include "gui.h"

namespace {

// Network file name: a last piece "mto" (pieces cut at ".") selects the
// Metatool notation and keeps the name; otherwise SBML, with ".xml" appended
// unless the last piece is "xml". An empty name stays empty, so the SBML
// writer reports it as a file it cannot write, as a command line without "-o"
// does, instead of writing a hidden ".xml" in the working directory.
void regleFormat(std::string& fichier, bool& formatMto) {
    const std::vector<std::string> morceaux = split(fichier, '.');
    formatMto = !morceaux.empty() && morceaux.back() == "mto";
    if (!formatMto && !morceaux.empty() && morceaux.back() != "xml") fichier += ".xml";
}

std::string texte(const char* valeur) { return valeur ? std::string(valeur) : std::string(); }

}  // namespace

Requete::Requete(RenacleGUI* gui) {
    for (int ligne = 1; ligne <= gui->listeEntrees->size(); ++ligne) {
        entrees.push_back(texte(gui->listeEntrees->text(ligne)));
    }
    for (int ligne = 1; ligne <= gui->listeSorties->size(); ++ligne) {
        sorties.push_back(texte(gui->listeSorties->text(ligne)));
    }
    // The choice offers only "1" to "4" and always has a picked item.
    profondeur = std::atoi(texte(gui->choixProfondeur->text()).c_str());
    rechercheProfondeursInferieures = gui->caseProfondeursInferieures->value() != 0;

    const std::string banqueReactions = texte(gui->selectionneurReactions->saisie->value());
    const std::string banqueInhibitions = texte(gui->selectionneurInhibitions->saisie->value());
    std::cout << banqueReactions << std::endl;

    // A list written over the network file would leave the list alone in it:
    // such a form is refused before the banks are loaded.
    std::string reseau = texte(gui->selectionneurReseau->saisie->value());
    bool mto = false;
    regleFormat(reseau, mto);
    const std::string liste = texte(gui->selectionneurListe->saisie->value());
    if (!reseau.empty() && !liste.empty() && memeFichier(reseau, liste)) {
        throw ArretExecution("Le fichier de la liste et le fichier du reseau sont le meme fichier: " +
                             liste + "\n");
    }

    decompression(banqueReactions, "reactions");
    decompression(banqueInhibitions, "inhibitions");

    fichierSortie = texte(gui->selectionneurReseau->saisie->value());
    fichierListe = texte(gui->selectionneurListe->saisie->value());
    regleFormat(fichierSortie, formatMto);

    rechercheToutesInhibitions = gui->caseInhibition->value() != 0;
    // The box's value as one raw byte, then the option as a digit.
    std::cout << gui->caseInhibition->value() << '\t' << rechercheToutesInhibitions << std::endl;

    for (int type = 0; type < 5; ++type) {
        intervalleConstante(type, texte(gui->constantes[2 * type]->value()),
                            texte(gui->constantes[2 * type + 1]->value()));
    }
}
