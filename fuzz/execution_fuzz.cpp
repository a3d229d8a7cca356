// A whole run on a small fuzzed bank and query, writing all three files.
//
// Input, as text:
//   line 1: the depth (one character, given as -p unless it is blank), then
//           any of the letters p (-pi), i (-i), z (the reaction bank
//           gzip-compressed), y (the inhibition bank gzip-compressed);
//   line 2: the -in value; line 3: the -out value;
//   lines 4, 5, 6: the -km, -kcat and -ph values (an empty line: not given);
//   then the reaction bank, up to a line "%%", then the inhibition bank.
//
// The run goes as from the command line: the query from an argument vector,
// the search, the assembly, then the SBML network, the Metatool network and
// the reaction list, each into a file of its own.
//
// Checks: only ArretExecution stops the run; each writer reports success;
// the SBML document is well-formed XML (read back with libxml2); the Metatool
// file and the list hold one whole line per reaction of the network, each
// list line of nine columns.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ArretExecution.h"
#include "Recherche.h"
#include "Requete.h"
#include "Traitement.h"
#include "commun.h"
#include "ecritureReseau.h"
#include "renacle.h"

namespace {

// The next line of the text (without its "\n"), or the rest when there is
// no further "\n".
std::string_view ligneSuivante(std::string_view& texte) {
    const std::size_t fin = texte.find('\n');
    std::string_view ligne = texte.substr(0, fin);
    texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
    return ligne;
}

void verifierListe(const std::string& liste, std::size_t reactions) {
    if (fuzz::lignesCompletes(liste, "reaction list") != reactions) {
        fuzz::echec("reaction list without one line per reaction");
    }
    std::size_t tabs = 0;
    for (char c : liste) {
        if (c == '\t') {
            ++tabs;
        } else if (c == '\n') {
            if (tabs != 8) fuzz::echec("reaction list line without nine columns");
            tabs = 0;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::faireTaire();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    std::string_view reste = fuzz::texte(donnees, taille);
    const std::string_view options = ligneSuivante(reste);
    const std::string_view entrees = ligneSuivante(reste);
    const std::string_view sorties = ligneSuivante(reste);
    const std::string_view bornes[3] = {ligneSuivante(reste), ligneSuivante(reste), ligneSuivante(reste)};

    std::string_view banqueReactions = reste;
    std::string_view banqueInhibitions;
    if (reste.substr(0, 3) == "%%\n") {
        banqueReactions = std::string_view();
        banqueInhibitions = reste.substr(3);
    } else if (const std::size_t separation = reste.find("\n%%\n"); separation != std::string_view::npos) {
        banqueReactions = reste.substr(0, separation + 1);
        banqueInhibitions = reste.substr(separation + 4);
    }

    const bool gzReactions = options.find('z') != std::string_view::npos;
    const bool gzInhibitions = options.find('y') != std::string_view::npos;
    fuzz::FichierMemoire reactions(gzReactions ? fuzz::gzip(banqueReactions) : std::string(banqueReactions));
    fuzz::FichierMemoire inhibitions(gzInhibitions ? fuzz::gzip(banqueInhibitions, true)
                                                   : std::string(banqueInhibitions));
    const std::string& dossier = fuzz::dossierTravail();
    const std::string fichierSbml = dossier + "/reseau.xml";
    const std::string fichierMto = dossier + "/reseau.mto";
    const std::string fichierListe = dossier + "/liste.tsv";

    std::vector<std::string> arguments = {"renacle", "-in", std::string(entrees), "-out", std::string(sorties),
                                          "-br", reactions.chemin(), "-bi", inhibitions.chemin(),
                                          "-o", fichierSbml, "-l", fichierListe};
    if (!options.empty() && options[0] != ' ') {
        arguments.push_back("-p");
        arguments.push_back(std::string(options.substr(0, 1)));
    }
    if (options.find('p', 1) != std::string_view::npos) arguments.push_back("-pi");
    if (options.find('i', 1) != std::string_view::npos) arguments.push_back("-i");
    const char* const optionsBornes[3] = {"-km", "-kcat", "-ph"};
    for (int k = 0; k < 3; ++k) {
        if (bornes[k].empty()) continue;
        arguments.push_back(optionsBornes[k]);
        arguments.push_back(std::string(bornes[k]));
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    char** const argvConstant = argv.data();

    try {
        Requete requete(argc, argvConstant);
        Recherche recherche(requete);
        Traitement traitement(recherche);
        const std::size_t taille = traitement.reseau.size();

        if (!ecritureReseau_xml(traitement.reseau, fichierSbml)) fuzz::echec("SBML file not written");
        if (!ecritureReseau_mto(traitement.reseau, fichierMto)) fuzz::echec("Metatool file not written");
        if (!ecritureListeReaction(traitement.reseau, fichierListe)) fuzz::echec("reaction list not written");
        if (traitement.reseau.size() != taille) fuzz::echec("the writers changed the network");

        fuzz::verifierXml(fuzz::lireFichier(fichierSbml));
        if (fuzz::lignesCompletes(fuzz::lireFichier(fichierMto), "Metatool file") != taille) {
            fuzz::echec("Metatool file without one line per reaction");
        }
        verifierListe(fuzz::lireFichier(fichierListe), taille);
    } catch (const ArretExecution& arret) {
        // A value "-h" asks for the help text: status 0 and no message.
        if ((arret.statut() == 0) != arret.message().empty()) fuzz::echec("an error stop without its message");
    }
    std::remove(fichierSbml.c_str());
    std::remove(fichierMto.c_str());
    std::remove(fichierListe.c_str());
    return 0;
}
