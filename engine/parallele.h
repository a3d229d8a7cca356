#pragma once
// Work on blocks read side by side by several threads and taken in order.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ReserveFils.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Runs lire(k) for the blocks k = 0 .. n - 1 on the threads that can be had
// (the calling one included), and retenir(k) on the calling thread in block
// order, each once lire(k) is done. The threads read at most a few blocks
// ahead of retenir, which bounds the memory that read blocks hold. An
// exception of lire(k) is rethrown on the calling thread in place of
// retenir(k); every thread has stopped when the function returns or throws.
// The calling thread, whose taking bounds the whole (a writer), sees a read
// block by a flag of its own and sleeps only for a block not read yet; each
// block taken lets one waiting thread go on: it is neither woken late nor
// kept in line behind the threads it lets go.
template <class Lire, class Retenir>
inline void traiterEnOrdre(std::size_t n, Lire lire, Retenir retenir) {
    struct Bloc {
        std::atomic<bool> lu{false};
        std::exception_ptr erreur;
    };
    std::vector<Bloc> blocs(n);
    std::atomic<std::size_t> suivant{0};
    std::atomic<std::size_t> retenus{0};
    // The block the calling thread sleeps for, n when it does not.
    std::atomic<std::size_t> attendu{n};
    std::mutex verrou;
    std::condition_variable place;
    std::condition_variable pret;
    bool arret = false;

    const unsigned coeurs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::size_t fils = n < 2 ? 0 : std::min<std::size_t>(coeurs - 1, n - 1);
    const std::size_t avance = 2 * (fils + 1);

    const auto lireBloc = [&](std::size_t k) {
        try {
            lire(k);
        } catch (...) {
            blocs[k].erreur = std::current_exception();
        }
        blocs[k].lu.store(true);
        // Read after the flag is set: either the calling thread sees the
        // flag, or this thread sees it waiting and wakes it under the lock.
        if (attendu.load() == k) {
            { std::lock_guard<std::mutex> garde(verrou); }
            pret.notify_one();
        }
    };
    const auto travailler = [&] {
        for (;;) {
            {
                std::unique_lock<std::mutex> garde(verrou);
                place.wait(garde, [&] { return arret || suivant.load() < retenus.load() + avance; });
                if (arret) return;
            }
            const std::size_t k = suivant.fetch_add(1);
            if (k >= n) return;
            lireBloc(k);
        }
    };

    std::vector<Fil> threads;
    // Stops and waits for the threads however the reading ends.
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
        // Fewer threads, or none: the calling thread reads what is left.
    }

    for (std::size_t k = 0; k < n; ++k) {
        std::size_t libre = k;
        if (suivant.compare_exchange_strong(libre, k + 1)) lireBloc(k);
        if (!blocs[k].lu.load()) {
            std::unique_lock<std::mutex> garde(verrou);
            attendu.store(k);
            pret.wait(garde, [&] { return blocs[k].lu.load(); });
            attendu.store(n);
        }
        if (blocs[k].erreur) std::rethrow_exception(blocs[k].erreur);
        retenir(k);
        {
            std::lock_guard<std::mutex> garde(verrou);
            retenus.store(k + 1);
        }
        place.notify_one();
    }
}

// Runs f(debut, fin) on the ranges of `tranche` consecutive indexes (the last
// one shorter) that cover 0 .. n - 1, side by side on the threads that can be
// had (the calling one included), each thread taking the next range as soon
// as it is done with one. The first exception of f, in range order, is
// rethrown, after which no further range is begun; every thread has stopped
// when the function returns or throws.
template <class F>
inline void pourTranches(std::size_t n, std::size_t tranche, F f) {
    const std::size_t blocs = (n + tranche - 1) / tranche;
    std::atomic<std::size_t> suivant{0};
    std::atomic<bool> arret{false};
    std::mutex verrou;
    std::size_t blocErreur = blocs;
    std::exception_ptr erreur;
    const auto travailler = [&] {
        while (!arret.load()) {
            const std::size_t k = suivant.fetch_add(1);
            if (k >= blocs) return;
            try {
                f(k * tranche, std::min(n, (k + 1) * tranche));
            } catch (...) {
                std::lock_guard<std::mutex> garde(verrou);
                if (k < blocErreur) {
                    blocErreur = k;
                    erreur = std::current_exception();
                }
                arret = true;
            }
        }
    };

    const unsigned coeurs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::size_t fils = blocs < 2 ? 0 : std::min<std::size_t>(coeurs - 1, blocs - 1);
    std::vector<Fil> threads;
    try {
        for (std::size_t k = 0; k < fils; ++k) threads.emplace_back(travailler);
    } catch (const std::system_error&) {
        // Fewer threads, or none: the calling thread does what is left.
    }
    travailler();
    for (Fil& t : threads) t.join();
    if (erreur) std::rethrow_exception(erreur);
}

// Empties v, its elements freed side by side on several threads:
// vider(element) first frees what an element holds, so that the elements'
// own destruction then costs next to nothing.
template <class T, class Vider>
void viderEnParallele(std::vector<T>& v, Vider vider) {
    constexpr std::size_t TRANCHE = 4096;
    if (v.size() >= 2 * TRANCHE) {
        try {
            pourTranches(v.size(), TRANCHE, [&](std::size_t debut, std::size_t fin) {
                for (std::size_t k = debut; k < fin; ++k) vider(v[k]);
            });
        } catch (...) {
            // What is left is freed below.
        }
    }
    std::vector<T>().swap(v);
}

// The same, each element replaced by a new T().
template <class T>
void viderEnParallele(std::vector<T>& v) {
    viderEnParallele(v, [](T& element) {
        T vide{};
        std::swap(element, vide);
    });
}

// Sorts v by comp as std::sort does: parts of it are sorted side by side on
// several threads, then merged, pairs of parts side by side. Elements that
// comp does not order (equivalent ones) may come out in another order than
// std::sort gives them.
template <class T, class Comp>
void trierEnParallele(std::vector<T>& v, Comp comp) {
    constexpr std::size_t TRANCHE = 4096;
    const std::size_t n = v.size();
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::sort(v.begin() + static_cast<std::ptrdiff_t>(debut),
                  v.begin() + static_cast<std::ptrdiff_t>(fin), comp);
    });
    for (std::size_t largeur = TRANCHE; largeur < n; largeur *= 2) {
        pourTranches(n, 2 * largeur, [&](std::size_t debut, std::size_t fin) {
            const std::size_t milieu = std::min(fin, debut + largeur);
            std::inplace_merge(v.begin() + static_cast<std::ptrdiff_t>(debut),
                               v.begin() + static_cast<std::ptrdiff_t>(milieu),
                               v.begin() + static_cast<std::ptrdiff_t>(fin), comp);
        });
    }
}

// A 64-bit mix in which each bit of x changes about half the bits of the
// result: hashes made of sums or of small numbers become evenly spread.
inline std::uint64_t melanger(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Counts of positions per block and group, comptes[b * groupes + g] for
// `blocs` blocks, made into the place of each block's first position in each
// group when the positions are put in group order, the blocks in order within
// a group: returns the place of each group's first position, then their
// number.
inline std::vector<std::size_t> placesParGroupe(std::vector<std::size_t>& comptes, std::size_t blocs,
                                                std::size_t groupes) {
    std::vector<std::size_t> debuts(groupes + 1, 0);
    std::size_t total = 0;
    for (std::size_t g = 0; g < groupes; ++g) {
        debuts[g] = total;
        for (std::size_t b = 0; b < blocs; ++b) {
            const std::size_t compte = comptes[b * groupes + g];
            comptes[b * groupes + g] = total;
            total += compte;
        }
    }
    debuts[groupes] = total;
    return debuts;
}

// For each position i < n, the first position j <= i equivalent to i.
// egal(j, i), called with j < i, tells whether two positions are equivalent
// (an equivalence relation), and equivalent positions have the same
// hachage(i). Both are called from several threads at once. The positions
// are shared out among the threads by their hash, each thread taking its
// own in increasing order, so that the result is the one of a single pass
// over the positions: what the threads find does not depend on their pace.
template <class Hachage, class Egal>
std::vector<std::size_t> premiersEquivalents(std::size_t n, Hachage hachage, Egal egal) {
    constexpr std::size_t TRANCHE = 8192;
    // Small inputs stay in one part: a thread per part would cost more.
    const unsigned bits = n < 4 * TRANCHE ? 0 : 6;
    const std::size_t parts = std::size_t{1} << bits;
    const std::size_t blocs = (n + TRANCHE - 1) / TRANCHE;

    std::vector<std::uint64_t> hachages(n);
    const auto part = [&](std::size_t i) -> std::size_t {
        return bits == 0 ? 0 : static_cast<std::size_t>(melanger(hachages[i]) >> (64 - bits));
    };
    // The positions of each part, block after block: in increasing order.
    std::vector<std::size_t> places(blocs * parts, 0);  // per block and part
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::size_t* effectifs = &places[debut / TRANCHE * parts];
        for (std::size_t i = debut; i < fin; ++i) {
            hachages[i] = hachage(i);
            ++effectifs[part(i)];
        }
    });
    const std::vector<std::size_t> debuts = placesParGroupe(places, blocs, parts);
    std::vector<std::size_t> ordre(n);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::size_t* place = &places[debut / TRANCHE * parts];
        for (std::size_t i = debut; i < fin; ++i) ordre[place[part(i)]++] = i;
    });

    // Each part: a table of the first position of each class met so far,
    // found by hash; positions of equal hashes that are not equivalent take
    // the next free slots.
    std::vector<std::size_t> premiers(n);
    pourTranches(parts, 1, [&](std::size_t p, std::size_t) {
        const std::size_t debut = debuts[p], fin = debuts[p + 1];
        std::size_t capacite = 16;
        while (capacite < 2 * (fin - debut)) capacite *= 2;
        const std::size_t masque = capacite - 1;
        std::vector<std::pair<std::uint64_t, std::size_t>> table(capacite, {0, n});  // n: free
        for (std::size_t k = debut; k < fin; ++k) {
            const std::size_t i = ordre[k];
            const std::uint64_t h = hachages[i];
            for (std::size_t s = static_cast<std::size_t>(melanger(h)) & masque;; s = (s + 1) & masque) {
                const std::size_t j = table[s].second;
                if (j == n) {
                    table[s] = {h, i};
                    premiers[i] = i;
                    break;
                }
                if (table[s].first == h && egal(j, i)) {
                    premiers[i] = j;
                    break;
                }
            }
        }
    });
    return premiers;
}

// Runs f(0) .. f(n - 1): side by side on threads of their own when
// `paralleles` and threads can be had (f(0) on the calling thread), else one
// after the other. Returns when all are done; the exception of the lowest
// index that threw is rethrown.
template <class F>
inline void pourChaque(std::size_t n, bool paralleles, F f) {
    std::vector<std::exception_ptr> erreurs(n);
    const auto lancer = [&](std::size_t t) {
        try {
            f(t);
        } catch (...) {
            erreurs[t] = std::current_exception();
        }
    };
    std::vector<Fil> threads;
    std::size_t lances = 1;  // f(1) .. f(lances - 1) run on threads
    if (paralleles) {
        try {
            for (; lances < n; ++lances) threads.emplace_back(lancer, lances);
        } catch (const std::system_error&) {
            // The rest runs on the calling thread.
        }
    }
    if (n > 0) lancer(0);
    for (Fil& t : threads) t.join();
    for (std::size_t t = lances; t < n; ++t) lancer(t);
    for (const std::exception_ptr& erreur : erreurs) {
        if (erreur) std::rethrow_exception(erreur);
    }
}

#if defined(__linux__)
// Gives the system the advice `conseil` (of madvise) for the whole pages of
// the room [debut, debut + taille), in pieces of `piece` bytes side by side
// on several threads; nothing when those pages make less than `minimum`
// bytes. A failure only leaves the pages as they were.
inline void conseillerEnParallele(void* debut, std::size_t taille, int conseil, std::size_t piece,
                                  std::size_t minimum = 0) {
    const long pageSysteme = ::sysconf(_SC_PAGESIZE);
    if (pageSysteme <= 0) return;
    const auto page = static_cast<std::uintptr_t>(pageSysteme);
    const auto adresse = reinterpret_cast<std::uintptr_t>(debut);
    const std::uintptr_t premier = (adresse + page - 1) / page * page;
    const std::uintptr_t fin = (adresse + taille) / page * page;
    if (fin <= premier || fin - premier < minimum) return;
    pourTranches(static_cast<std::size_t>(fin - premier), piece, [&](std::size_t a, std::size_t b) {
        ::madvise(reinterpret_cast<void*>(premier + a), b - a, conseil);
    });
}
#endif

// Gives the whole pages of the room [debut, debut + taille) of anonymous
// memory (the allocator's) back to the system, pieces of a large room side
// by side on several threads: the memory they held is free at once, and they
// read as zeros afterwards. The bytes of pages only partly in the room are
// left as they are. Where the system cannot, nothing changes.
inline void rendreAuSysteme(void* debut, std::size_t taille) {
#if defined(__linux__) && defined(MADV_DONTNEED)
    conseillerEnParallele(debut, taille, MADV_DONTNEED, std::size_t{1} << 22);
#else
    (void)debut;
    (void)taille;
#endif
}
