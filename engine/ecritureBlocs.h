#pragma once
// Texts made in blocks side by side by several threads and written to a file
// in order.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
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

// Runs faire(k) for the blocks k = 0 .. n - 1 on the threads that can be had
// (the calling one included), at most a few blocks ahead of the calling
// thread, which runs ecrire(k) in block order, each once faire(k) is done. An
// exception of faire(k) is rethrown on the calling thread in place of
// ecrire(k); every thread has stopped when the function returns or throws.
// As traiterEnOrdre, but the calling thread, whose writing bounds the whole,
// takes a finished block without the lock that the threads waiting for room
// share, and each written block lets one waiting thread go on: the writer is
// neither woken late nor kept in line behind the threads it lets go.
template <class Faire, class Ecrire>
void faireEtEcrireEnOrdre(std::size_t n, Faire faire, Ecrire ecrire) {
    struct Bloc {
        std::atomic<bool> fait{false};
        std::exception_ptr erreur;
    };
    std::vector<Bloc> blocs(n);
    std::atomic<std::size_t> suivant{0};
    std::atomic<std::size_t> ecrits{0};
    // The block the writer sleeps for, n when it does not.
    std::atomic<std::size_t> attendu{n};
    std::mutex verrou;
    std::condition_variable place;
    std::condition_variable pret;
    bool arret = false;

    const unsigned coeurs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::size_t fils = n < 2 ? 0 : std::min<std::size_t>(coeurs - 1, n - 1);
    const std::size_t avance = 2 * (fils + 1);

    const auto faireBloc = [&](std::size_t k) {
        try {
            faire(k);
        } catch (...) {
            blocs[k].erreur = std::current_exception();
        }
        blocs[k].fait.store(true);
        // Read after the flag is set: either the writer sees the flag, or
        // this thread sees it waiting and wakes it under the lock.
        if (attendu.load() == k) {
            { std::lock_guard<std::mutex> garde(verrou); }
            pret.notify_one();
        }
    };
    const auto travailler = [&] {
        for (;;) {
            {
                std::unique_lock<std::mutex> garde(verrou);
                place.wait(garde, [&] { return arret || suivant.load() < ecrits.load() + avance; });
                if (arret) return;
            }
            const std::size_t k = suivant.fetch_add(1);
            if (k >= n) return;
            faireBloc(k);
        }
    };

    std::vector<Fil> threads;
    // Stops and waits for the threads however the writing ends.
    struct Arret {
        std::mutex& verrou;
        std::condition_variable& place;
        bool& arret;
        std::vector<Fil>& threads;
        ~Arret() {
            {
                std::lock_guard<std::mutex> garde(verrou);
                arret = true;
            }
            place.notify_all();
            for (Fil& t : threads) t.join();
        }
    } arreter{verrou, place, arret, threads};
    try {
        for (std::size_t k = 0; k < fils; ++k) threads.emplace_back(travailler);
    } catch (const std::system_error&) {
        // Fewer threads, or none: the calling thread makes what is left.
    }

    for (std::size_t k = 0; k < n; ++k) {
        std::size_t libre = k;
        if (suivant.compare_exchange_strong(libre, k + 1)) faireBloc(k);
        if (!blocs[k].fait.load()) {
            std::unique_lock<std::mutex> garde(verrou);
            attendu.store(k);
            pret.wait(garde, [&] { return blocs[k].fait.load(); });
            attendu.store(n);
        }
        if (blocs[k].erreur) std::rethrow_exception(blocs[k].erreur);
        ecrire(k);
        {
            std::lock_guard<std::mutex> garde(verrou);
            ecrits.store(k + 1);
        }
        place.notify_one();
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
    faireEtEcrireEnOrdre(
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
            sortie.write(textes[k].data(), static_cast<std::streamsize>(textes[k].size()));
            ecoulement.ecrits(textes[k].size());
            textes[k].vider();
            std::lock_guard<std::mutex> garde(verrouLibres);
            libres.push_back(std::move(textes[k]));
        });
}
