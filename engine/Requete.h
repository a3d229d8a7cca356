#pragma once
#include <string>
#include <vector>

#include "FluxTexte.h"

class RenacleGUI;

// The two names designate one file that writing both would overwrite: the
// same path once made absolute and normalised, or the same existing file
// reached through links. A device or a pipe (/dev/null, /dev/stdout) can take
// both.
bool memeFichier(const std::string& premier, const std::string& second);

// The query: inputs and outputs, depth and options, output files and format,
// the kinetic bounds, and both banks loaded into memory as text streams.
//
// A bound pair of exactly (-99999, 99999) means that the constant is not
// filtered (100000 is the missing value, not a bound).
class Requete {
public:
    std::vector<std::string> entrees;
    std::vector<std::string> sorties;
    int profondeur = 1;
    FluxTexte fluxReactions;
    bool formatBKMS = false;
    FluxTexte fluxInhibitions;
    std::string fichierSortie;
    bool formatMto = false;
    std::string fichierListe;
    bool rechercheProfondeursInferieures = false;
    bool rechercheToutesInhibitions = false;
    float kmMin = -99999.0f;
    float kmMax = 99999.0f;
    float kcatMin = -99999.0f;
    float kcatMax = 99999.0f;
    float phMin = -99999.0f;
    float phMax = 99999.0f;
    float kiMin = -99999.0f;
    float kiMax = 99999.0f;
    float ic50Min = -99999.0f;
    float ic50Max = 99999.0f;

    // The initial values, no option read and no bank loaded.
    Requete() = default;

    // From the command line: examines the fifteen options in their order and
    // loads both banks. Throws ArretExecution with every message of the
    // command line (status 1), or after writing the help text (status 0).
    Requete(int& argc, char** const& argv);

    // From the window's form (built with the window).
    explicit Requete(RenacleGUI* gui);

    Requete(const Requete&) = delete;
    Requete& operator=(const Requete&) = delete;

    // Writes the help text on standard output and throws ArretExecution with
    // status 0.
    [[noreturn]] void afficher_aide();

    // "min:max" of a bound option; type 0 Km, 1 Kcat, 2 pH, 3 Ki, 4 IC50.
    // Throws ArretExecution on a malformed value.
    void intervalleConstante(int type, std::string valeur);

    // Sets each bound whose text is a float; never fails.
    void intervalleConstante(int type, std::string min, std::string max);

    // Loads one bank, gzip-compressed or plain: kind "reactions" into
    // fluxReactions (converting a raw export), anything else into
    // fluxInhibitions. Throws ArretExecution when the file cannot be read.
    void decompression(std::string chemin, std::string type);

    // Writes one side of a raw-export equation as a reaction-line column
    // followed by a tab ("2 H2O" becomes "2|H2O", items joined by "-+-").
    void traitement_substrats_produits_BKMS(const std::vector<std::string>& participants,
                                            FluxTexte* flux);
};
