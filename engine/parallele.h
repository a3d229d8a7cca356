#pragma once
// Work on blocks read side by side by several threads and taken in order.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Runs lire(k) for the blocks k = 0 .. n - 1 on the threads that can be had
// (the calling one included), and retenir(k) on the calling thread in block
// order, each once lire(k) is done. The threads read at most a few blocks
// ahead of retenir, which bounds the memory that read blocks hold. An
// exception of lire(k) is rethrown on the calling thread in place of
// retenir(k); every thread has stopped when the function returns or throws.
template <class Lire, class Retenir>
inline void traiterEnOrdre(std::size_t n, Lire lire, Retenir retenir) {
    std::mutex verrou;
    std::condition_variable signal;
    std::vector<char> lus(n, 0);
    std::vector<std::exception_ptr> erreurs(n);
    std::atomic<std::size_t> suivant{0};
    std::size_t retenus = 0;
    bool arret = false;

    const unsigned coeurs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::size_t fils = n < 2 ? 0 : std::min<std::size_t>(coeurs - 1, n - 1);
    const std::size_t avance = 2 * (fils + 1);

    const auto lireBloc = [&](std::size_t k) {
        std::exception_ptr erreur;
        try {
            lire(k);
        } catch (...) {
            erreur = std::current_exception();
        }
        std::lock_guard<std::mutex> garde(verrou);
        erreurs[k] = erreur;
        lus[k] = 1;
        signal.notify_all();
    };
    const auto travailler = [&] {
        for (;;) {
            {
                std::unique_lock<std::mutex> garde(verrou);
                signal.wait(garde, [&] { return arret || suivant.load() < retenus + avance; });
                if (arret) return;
            }
            const std::size_t k = suivant.fetch_add(1);
            if (k >= n) return;
            lireBloc(k);
        }
    };

    std::vector<std::thread> threads;
    // Stops and waits for the threads however the reading ends.
    struct Arret {
        std::mutex& verrou;
        std::condition_variable& signal;
        bool& arret;
        std::vector<std::thread>& threads;
        ~Arret() {
            {
                std::lock_guard<std::mutex> garde(verrou);
                arret = true;
            }
            signal.notify_all();
            for (std::thread& t : threads) t.join();
        }
    } arreter{verrou, signal, arret, threads};
    try {
        for (std::size_t k = 0; k < fils; ++k) threads.emplace_back(travailler);
    } catch (const std::system_error&) {
        // Fewer threads, or none: the calling thread reads what is left.
    }

    for (std::size_t k = 0; k < n; ++k) {
        std::size_t libre = k;
        if (suivant.compare_exchange_strong(libre, k + 1)) {
            lireBloc(k);
        }
        std::exception_ptr erreur;
        {
            std::unique_lock<std::mutex> garde(verrou);
            signal.wait(garde, [&] { return lus[k] != 0; });
            erreur = erreurs[k];
        }
        if (erreur) std::rethrow_exception(erreur);
        retenir(k);
        {
            std::lock_guard<std::mutex> garde(verrou);
            retenus = k + 1;
        }
        signal.notify_all();
    }
}


// Runs a and b side by side, b on another thread when one can be had, and
// returns when both are done. An exception of a, or else of b, is rethrown.
template <class A, class B>
inline void enParallele(A a, B b) {
    std::exception_ptr erreurA;
    std::exception_ptr erreurB;
    const auto lancerB = [&] {
        try {
            b();
        } catch (...) {
            erreurB = std::current_exception();
        }
    };
    std::thread fil;
    try {
        fil = std::thread(lancerB);
    } catch (const std::system_error&) {
        // No thread to be had: b runs after a.
    }
    try {
        a();
    } catch (...) {
        erreurA = std::current_exception();
    }
    if (fil.joinable()) {
        fil.join();
    } else {
        lancerB();
    }
    if (erreurA) std::rethrow_exception(erreurA);
    if (erreurB) std::rethrow_exception(erreurB);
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
    std::vector<std::thread> threads;
    std::size_t lances = 1;  // f(1) .. f(lances - 1) run on threads
    if (paralleles) {
        try {
            for (; lances < n; ++lances) threads.emplace_back(lancer, lances);
        } catch (const std::system_error&) {
            // The rest runs on the calling thread.
        }
    }
    if (n > 0) lancer(0);
    for (std::thread& t : threads) t.join();
    for (std::size_t t = lances; t < n; ++t) lancer(t);
    for (const std::exception_ptr& erreur : erreurs) {
        if (erreur) std::rethrow_exception(erreur);
    }
}
