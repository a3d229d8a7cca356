// The query from any command line: the input is the arguments after the
// program's name, each ended by a NUL byte (a last one without it counts too).
//
// The banks named by -br and -bi are looked up in a folder of this process
// that holds small banks under the names "r", "i", "r.gz", "i.gz" and "bkms";
// a command line whose bank path is absolute or climbs with ".." is not tried,
// so that the target reads no other file.
//
// Checks: only ArretExecution leaves the query (status 0 exactly for the help
// text); a query that is built has a depth of 1 to 4 and both banks loaded.
// The two-text bound setter of the window's query never fails.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Requete.h"
#include "commun.h"
#include "fonctions.h"

namespace {

const char* const REACTIONS =
    "1.1.1.1\tE\tO\tX\tb\t?\t1;?\t?\t7\n"
    "1.1.1.2\tE\tO\t2|b\tY\tr\t?\t3\t6-8\n";
const char* const INHIBITIONS = "1.1.1.1\tO\tY\t0.5\t?\n";
const char* const BKMS =
    "ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
    "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
    "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
    "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark\n"
    "1\t1.1.1.1\tE\t2 X + Y = b\n";

std::string dossierBanques;

void ecrire(const std::string& nom, const std::string& contenu) {
    std::ofstream sortie(dossierBanques + "/" + nom, std::ios::binary | std::ios::trunc);
    sortie << contenu;
    if (!sortie.flush()) fuzz::echec("cannot write the bank " + nom);
}

// The bank path of an option as the query takes it, made relative to the
// folder of banks; false when it would leave that folder.
bool placerBanque(std::vector<std::string>& arguments, char** argv, int argc, const char* option,
                  int& position) {
    position = index(argv, argc, option);
    if (position <= 0 || position >= argc - 1) {
        position = -1;
        return true;
    }
    const std::string& valeur = arguments[static_cast<std::size_t>(position) + 1];
    return valeur.empty() || (valeur[0] != '/' && valeur.find("..") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::faireTaire();
    dossierBanques = fuzz::dossierTravail();
    ecrire("r", REACTIONS);
    ecrire("i", INHIBITIONS);
    ecrire("r.gz", fuzz::gzip(REACTIONS));
    ecrire("i.gz", fuzz::gzip(INHIBITIONS, true));
    ecrire("bkms", BKMS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte = fuzz::texte(donnees, taille);
    std::vector<std::string> arguments = {"renacle"};
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\0', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        arguments.emplace_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    if (arguments.size() > 64) return -1;

    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());

    // Both positions are found before either path changes, as the query
    // finds them. A path that is itself an option stays as it is.
    int reactions = -1;
    int inhibitions = -1;
    if (!placerBanque(arguments, argv.data(), argc, "-br", reactions) ||
        !placerBanque(arguments, argv.data(), argc, "-bi", inhibitions)) {
        return -1;
    }
    std::vector<std::string> chemins;
    for (int position : {reactions, inhibitions}) {
        if (position < 0) continue;
        std::string& valeur = arguments[static_cast<std::size_t>(position) + 1];
        if (!valeur.empty() && valeur[0] == '-') continue;
        valeur = dossierBanques + "/" + valeur;
        argv[static_cast<std::size_t>(position) + 1] = &valeur[0];
    }

    char** const argvConstant = argv.data();
    try {
        Requete requete(argc, argvConstant);
        if (requete.profondeur < 1 || requete.profondeur > 4) fuzz::echec("depth out of 1 to 4");
        if (requete.fluxReactions.fin() || requete.fluxInhibitions.fin() || requete.fluxReactions.position() != 0 ||
            requete.fluxInhibitions.position() != 0) {
            fuzz::echec("bank streams not at their start");
        }
    } catch (const ArretExecution& arret) {
        const bool aide = index(argvConstant, argc, "-h") > 0 || argc < 2;
        if ((arret.statut() == 0) != aide) fuzz::echec("status 0 without help, or help with status 1");
        if (aide != arret.message().empty()) fuzz::echec("a help stop with a message, or an error without one");
    }

    // The window's bound setter takes any two texts.
    Requete formulaire;
    for (int type = -1; type <= 5; ++type) {
        formulaire.intervalleConstante(type, arguments.size() > 1 ? arguments[1] : "",
                                       arguments.size() > 2 ? arguments[2] : "");
    }
    return 0;
}
