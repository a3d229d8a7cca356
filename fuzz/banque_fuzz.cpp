// The bank loader on any file: plain or gzip, reaction bank (with raw-export
// conversion) or inhibition bank.
//
// Input: one mode byte, then the file's bytes. Mode bit 0: reaction bank
// (otherwise inhibition bank); bit 1: the bytes are gzip-compressed here first
// (bit 2: in two gzip members), so that the loader sees a sound gzip file of
// them; without bit 1 the bytes are the file (a damaged gzip file included).
// Bit 3: lines of "x" are put after the first line, so that the rest starts
// up to 255 bytes (the next input byte) before the end of the loader's first
// read of 999999 bytes, and lines and line ends straddle two reads.
//
// Checks: only ArretExecution leaves the loader, and only for a file that is
// not sound; the loaded stream is whole lines; a copied bank is the file's
// lines without their final carriage return; a converted raw export is
// reaction lines of nine columns that the reaction reader never stops on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ArretExecution.h"
#include "Reaction.h"
#include "Requete.h"
#include "commun.h"
#include "fonctions.h"

namespace {

constexpr std::string_view ENTETE_BKMS =
    "ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
    "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
    "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
    "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark";

// The file's lines as the loader copies them: each without one final "\r",
// followed by "\n"; a last line without "\n" is a line too.
std::string lignesCopiees(std::string_view texte) {
    std::string copie;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        std::string_view ligne = texte.substr(debut, fin - debut);
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        copie.append(ligne.data(), ligne.size());
        copie += '\n';
        debut = fin + 1;
    }
    return copie;
}

std::string_view premiereLigne(std::string_view texte) {
    std::string_view ligne = texte.substr(0, texte.find('\n'));
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    return ligne;
}

void verifierConversion(const std::string& flux, std::string_view texte) {
    std::size_t lignesBrutes = 0;
    for (char c : texte) lignesBrutes += c == '\n';
    std::size_t lignes = 0;
    std::size_t debut = 0;
    while (debut < flux.size()) {
        const std::size_t fin = flux.find('\n', debut);
        const std::string ligne = flux.substr(debut, fin - debut);
        debut = fin + 1;
        ++lignes;
        std::size_t tabs = 0;
        for (char c : ligne) tabs += c == '\t';
        if (tabs != 8) fuzz::echec("converted line without nine columns: " + ligne);
        try {
            const Reaction reaction(split(ligne, '\t'));
            if (reaction.pH.size() != 1 || reaction.reversible) fuzz::echec("converted line misread: " + ligne);
        } catch (const LigneInvalide&) {
            // A coefficient beyond the int range: skipped by the search.
        } catch (const ArretExecution&) {
            fuzz::echec("converted line stops the run: " + ligne);
        }
    }
    // The header is dropped and no raw line gives more than one reaction line.
    if (lignes > lignesBrutes) fuzz::echec("more reaction lines than raw lines");
}

// The text with lines of "x" after its first line, so that what follows them
// starts `avance` bytes before the end of the loader's first read.
std::string remplissage(std::string_view texte, std::size_t avance) {
    constexpr std::size_t PREMIERE_LECTURE = 999999;
    const std::size_t finPremiere = texte.find('\n');
    const std::size_t coupe = finPremiere == std::string_view::npos ? texte.size() : finPremiere + 1;
    std::string fichier(texte.substr(0, coupe));
    if (finPremiere == std::string_view::npos) fichier += '\n';
    if (fichier.size() + avance < PREMIERE_LECTURE) {
        std::size_t reste = PREMIERE_LECTURE - avance - fichier.size();
        while (reste > 0) {
            const std::size_t ligne = reste < 100 ? reste : 100;
            fichier.append(ligne - 1, 'x');
            fichier += '\n';
            reste -= ligne;
        }
    }
    fichier.append(texte.substr(coupe));
    return fichier;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::faireTaire();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille == 0) return 0;
    const std::uint8_t mode = donnees[0];
    std::string_view octets = fuzz::texte(donnees + 1, taille - 1);
    std::string rallonge;
    if ((mode & 8) != 0 && !octets.empty()) {
        const std::size_t avance = static_cast<unsigned char>(octets[0]);
        octets.remove_prefix(1);
        rallonge = remplissage(octets, avance);
        octets = rallonge;
    }
    const bool reactions = (mode & 1) != 0;
    const bool compresse = (mode & 2) != 0;
    const std::string fichier = compresse ? fuzz::gzip(octets, (mode & 4) != 0) : std::string(octets);
    // A file that zlib reads through unchanged: not compressed here, and not
    // starting as a gzip file.
    const bool enClair = !compresse && !(octets.size() >= 2 && octets[0] == '\x1f' && octets[1] == '\x8b');

    fuzz::FichierMemoire memoire(fichier);
    Requete requete;
    try {
        requete.decompression(memoire.chemin(), reactions ? "reactions" : "inhibitions");
    } catch (const ArretExecution& arret) {
        if (compresse || enClair) fuzz::echec("a sound file was refused: " + arret.message());
        return 0;
    }

    const std::string flux(reactions ? requete.fluxReactions.str() : requete.fluxInhibitions.str());
    const std::string_view autre = reactions ? requete.fluxInhibitions.str() : requete.fluxReactions.str();
    if (!autre.empty()) fuzz::echec("the other bank's stream was written");
    fuzz::lignesCompletes(flux, "loaded bank");
    if (!compresse && !enClair) return 0;  // a gzip file that happened to be sound

    if (requete.formatBKMS) {
        if (!reactions || premiereLigne(octets) != ENTETE_BKMS) fuzz::echec("raw export wrongly recognised");
        verifierConversion(flux, octets);
    } else {
        if (reactions && premiereLigne(octets) == ENTETE_BKMS) fuzz::echec("raw export not recognised");
        if (flux != lignesCopiees(octets)) fuzz::echec("the loaded lines differ from the file's lines");
    }
    return 0;
}
