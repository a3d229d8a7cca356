// What the fuzz targets share: quiet engine streams, banks held in memory
// files, a scratch folder for written files, and the checks of what was
// written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Stops the run with a message on the standard error stream: libFuzzer takes
// the abort for a crash and keeps the input.
[[noreturn]] void echec(const std::string& message);

// Sends std::cout and std::cerr to nowhere: the engine's progress and skip
// messages would drown libFuzzer's own output (which goes through stdio).
void faireTaire();

// The input as text.
std::string_view texte(const std::uint8_t* donnees, std::size_t taille);

// The text as a gzip file; in two gzip members when `deuxMembres` (zlib reads
// concatenated members as one file).
std::string gzip(std::string_view texte, bool deuxMembres = false);

// A file that exists in memory only, for as long as the object: chemin() opens
// it anew from its start.
class FichierMemoire {
public:
    explicit FichierMemoire(std::string_view contenu);
    ~FichierMemoire();
    FichierMemoire(const FichierMemoire&) = delete;
    FichierMemoire& operator=(const FichierMemoire&) = delete;
    const std::string& chemin() const { return chemin_; }

private:
    int descripteur_;
    std::string chemin_;
};

// A folder of the process for written files (in memory when /dev/shm exists),
// created on the first call and removed when the process exits.
const std::string& dossierTravail();

std::string lireFichier(const std::string& chemin);

// The document is well-formed XML (libxml2 reads it without an error) and its
// root is an SBML element; otherwise echec() with libxml2's message.
void verifierXml(const std::string& document);

// Number of "\n" in the text; echec() when the text does not end with "\n"
// (or is not empty).
std::size_t lignesCompletes(const std::string& texte, const char* quoi);

}  // namespace fuzz
