#pragma once
// Texts made in blocks side by side by several threads and written to a file
// in order.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ReserveFils.h"
#include "Tampon.h"
#include "fonctions.h"
#include "parallele.h"

// Whether `fichier` names a regular file that holds something: creating or
// truncating it replaces a content.
bool contenuARemplacer(const std::string& fichier);

// Starts the writing out to disk of what a file that replaces a content has
// received, on a thread of the reserve, as the writing goes on. Linux starts
// writing out a file that was truncated and written again when it is closed,
// and the close returns once all of it is under way: for a text of hundreds
// of megabytes, a long wait at the end of the writing. Started early, beside
// the making of later text, it leaves little to the close. The file is
// opened again for that; for a file that held nothing before (its close does
// not wait), elsewhere than on Linux, or when it cannot be opened again,
// nothing is done. Only when the data reaches the disk changes: never what
// is written.
class Ecoulement {
public:
    // `remplace`: contenuARemplacer(fichier) before the file was opened.
    Ecoulement(const std::string& fichier, bool remplace);
    ~Ecoulement();
    Ecoulement(const Ecoulement&) = delete;
    Ecoulement& operator=(const Ecoulement&) = delete;

    // The file has received `octets` more bytes.
    void ecrits(std::size_t octets);

private:
    void ecouler();

    int descripteur_ = -1;
    std::mutex verrou_;
    std::condition_variable signal_;
    std::size_t recus_ = 0;
    bool fini_ = false;
    std::unique_ptr<Fil> fil_;
};

// Writes the text to the stream in pieces of at most TRANCHE_ECRITURE bytes.
// Linux fills the page cache with folios as large as a single write allows;
// on a virtual machine that hands its free memory back to its host, a file of
// hundreds of megabytes written in pieces of 2 MB or more took from two to
// six times as long as in pieces of 1 MB or less.
constexpr std::size_t TRANCHE_ECRITURE = std::size_t{256} << 10;
inline void ecrireParTranches(std::ofstream& sortie, const char* texte, std::size_t taille) {
    while (taille > 0 && sortie) {
        const std::size_t tranche = std::min(taille, TRANCHE_ECRITURE);
        sortie.write(texte, static_cast<std::streamsize>(tranche));
        texte += tranche;
        taille -= tranche;
    }
}

// Writes to `sortie` the texts that remplir(texte, k) appends to an empty
// text for the blocks k = 0 .. blocs - 1: the blocks are made side by side
// by several threads and written in order, and `ecoulement` told of each.
// The texts written are emptied and made again for later blocks: their
// memory is reused instead of new pages being touched.
template <class Remplir>
void ecrireEnBlocs(std::ofstream& sortie, Ecoulement& ecoulement, std::size_t blocs, Remplir remplir) {
    std::vector<Tampon> textes(blocs);
    std::mutex verrouLibres;
    std::vector<Tampon> libres;
    traiterEnOrdre(
        blocs,
        [&](std::size_t k) {
            {
                std::lock_guard<std::mutex> garde(verrouLibres);
                if (!libres.empty()) {
                    textes[k] = std::move(libres.back());
                    libres.pop_back();
                }
            }
            remplir(textes[k], k);
        },
        [&](std::size_t k) {
            ecrireParTranches(sortie, textes[k].data(), textes[k].size());
            ecoulement.ecrits(textes[k].size());
            textes[k].vider();
            std::lock_guard<std::mutex> garde(verrouLibres);
            libres.push_back(std::move(textes[k]));
        });
}
