// Blocks read by several threads and taken in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "parallele.h"

TEST(TraiterEnOrdre, EveryBlockReadOnceAndTakenInOrder) {
    // With slow blocks, the taking thread sleeps until they are read, and
    // the others overtake them.
    struct Cas {
        std::size_t n;
        bool lents;
    };
    for (const Cas& cas : {Cas{0, false}, Cas{1, false}, Cas{2, true}, Cas{7, false}, Cas{7, true},
                           Cas{300, false}, Cas{300, true}}) {
        const std::size_t n = cas.n;
        std::vector<std::atomic<int>> lectures(n);
        std::vector<std::size_t> valeurs(n, 0);
        std::vector<std::size_t> ordre;
        traiterEnOrdre(
            n,
            [&](std::size_t k) {
                if (cas.lents && k % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++lectures[k];
                valeurs[k] = k * k;
            },
            [&](std::size_t k) {
                EXPECT_EQ(valeurs[k], k * k);  // read before being taken
                ordre.push_back(k);
            });
        ASSERT_EQ(ordre.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(ordre[k], k);
            EXPECT_EQ(lectures[k].load(), 1);
        }
    }
}

TEST(TraiterEnOrdre, AnErrorStopsAtItsBlock) {
    // An error while reading block 40 comes out after blocks 0 to 39 are
    // taken; one while taking block 60 stops there too.
    for (const bool enLecture : {true, false}) {
        std::vector<std::size_t> pris;
        try {
            traiterEnOrdre(
                200,
                [&](std::size_t k) {
                    if (enLecture && k == 40) throw std::runtime_error("lecture");
                },
                [&](std::size_t k) {
                    if (!enLecture && k == 60) throw std::runtime_error("prise");
                    pris.push_back(k);
                });
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), enLecture ? "lecture" : "prise");
        }
        EXPECT_EQ(pris.size(), enLecture ? 40u : 60u);
    }
}

TEST(PourChaque, AllRunOnceAndTheLowestErrorComesOut) {
    for (const bool paralleles : {false, true}) {
        std::vector<std::atomic<int>> appels(8);
        try {
            pourChaque(8, paralleles, [&](std::size_t t) {
                ++appels[t];
                if (t == 5 || t == 2) throw std::runtime_error("tache " + std::to_string(t));
            });
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "tache 2");
        }
        for (const std::atomic<int>& n : appels) EXPECT_EQ(n.load(), 1);
    }
    int seul = 0;
    pourChaque(1, true, [&](std::size_t) { ++seul; });
    pourChaque(0, true, [&](std::size_t) { ++seul; });
    EXPECT_EQ(seul, 1);
}

TEST(PourTranches, EveryIndexOnceAndTheFirstErrorInRangeOrder) {
    for (const std::size_t n : {0u, 1u, 5u, 1000u, 100000u}) {
        std::vector<std::atomic<int>> vus(n);
        pourTranches(n, 64, [&](std::size_t debut, std::size_t fin) {
            EXPECT_LE(fin - debut, 64u);
            for (std::size_t i = debut; i < fin; ++i) ++vus[i];
        });
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(vus[i].load(), 1) << n << " " << i;
    }
    // Ranges 10 and 20 fail: the error of range 10 comes out, whichever
    // thread met its error first.
    try {
        pourTranches(100 * 8, 8, [](std::size_t debut, std::size_t) {
            if (debut == 20 * 8) throw std::runtime_error("20");
            if (debut == 10 * 8) throw std::runtime_error("10");
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // A range after the failing one may not be begun: range 20 may not
        // have run at all.
        EXPECT_EQ(std::string(e.what()), "10");
    }
}

TEST(PremiersEquivalents, FirstOfEachClassWhateverTheHashCollisions) {
    // Position i is in class (i * 7919) % classes; the hash is the class
    // (exact), or a few values shared by several classes, or one value for
    // all. Large inputs are shared out among threads by hash.
    struct Cas {
        const char* nom;
        std::size_t n, classes;
        std::uint64_t (*hachage)(std::size_t classe);
    };
    const std::vector<Cas> cas = {
        {"exact, petit", 1000, 37, [](std::size_t c) { return std::uint64_t{c}; }},
        {"exact, grand", 200000, 5000, [](std::size_t c) { return std::uint64_t{c}; }},
        {"collisions, grand", 200000, 300, [](std::size_t c) { return std::uint64_t{c % 7}; }},
        {"une seule valeur, grand", 50000, 40, [](std::size_t) { return std::uint64_t{42}; }},
        {"toutes distinctes", 100000, 100000, [](std::size_t c) { return std::uint64_t{c}; }},
        {"vide", 0, 1, [](std::size_t c) { return std::uint64_t{c}; }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto classe = [&](std::size_t i) { return (i * 7919) % c.classes; };
        std::vector<std::size_t> attendu(c.n);
        std::vector<std::size_t> premier(c.classes, c.n);
        for (std::size_t i = 0; i < c.n; ++i) {
            if (premier[classe(i)] == c.n) premier[classe(i)] = i;
            attendu[i] = premier[classe(i)];
        }
        const std::vector<std::size_t> premiers = premiersEquivalents(
            c.n, [&](std::size_t i) { return c.hachage(classe(i)); },
            [&](std::size_t j, std::size_t i) {
                EXPECT_LT(j, i);
                return classe(j) == classe(i);
            });
        EXPECT_TRUE(premiers == attendu);
    }
}

TEST(TrierEnParallele, AsStdSort) {
    // Parts of 4096 merged: sizes around and across them, with repeated
    // values (told apart by their position, so that the order is total).
    std::mt19937 alea(3);
    for (const std::size_t n : {0u, 1u, 4095u, 4096u, 4097u, 20000u, 100001u}) {
        std::vector<std::pair<unsigned, std::size_t>> valeurs(n);
        for (std::size_t i = 0; i < n; ++i) valeurs[i] = {static_cast<unsigned>(alea() % 1000), i};
        std::vector<std::pair<unsigned, std::size_t>> attendu = valeurs;
        std::sort(attendu.begin(), attendu.end());
        trierEnParallele(valeurs, [](const auto& a, const auto& b) { return a < b; });
        EXPECT_TRUE(valeurs == attendu) << n;
    }
}

TEST(ReserveFils, TasksStartAtOnceAndThreadsAreReused) {
    // A task that waits for one lent after it still sees it run: a busy
    // reserve starts a thread rather than queue the second task.
    for (int tour = 0; tour < 3; ++tour) {
        std::mutex verrou;
        std::condition_variable signal;
        bool secondeFaite = false;
        Fil premiere([&] {
            std::unique_lock<std::mutex> garde(verrou);
            signal.wait(garde, [&] { return secondeFaite; });
        });
        Fil seconde([&] {
            {
                std::lock_guard<std::mutex> garde(verrou);
                secondeFaite = true;
            }
            signal.notify_all();
        });
        premiere.join();
        seconde.join();
    }
    // Loops one after the other reuse the same threads (a thread that has
    // just ended its task may not be idle yet, so a few more may start).
    pourChaque(8, true, [](std::size_t) {});
    const std::size_t apres = ReserveFils::nombre();
    for (int tour = 0; tour < 20; ++tour) {
        std::atomic<int> faits{0};
        pourChaque(8, true, [&](std::size_t) { ++faits; });
        EXPECT_EQ(faits.load(), 8);
    }
    EXPECT_LT(ReserveFils::nombre(), apres + 70);  // 140 without reuse
}

TEST(ViderEnParallele, EveryElementFreedOnce) {
    // Below and above the size from which threads free the elements.
    for (std::size_t n : {0u, 5u, 100000u}) {
        std::vector<std::shared_ptr<int>> v;
        std::vector<std::weak_ptr<int>> temoins;
        for (std::size_t k = 0; k < n; ++k) {
            v.push_back(std::make_shared<int>(static_cast<int>(k)));
            temoins.push_back(v.back());
        }
        viderEnParallele(v);
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(v.capacity(), 0u);
        for (const std::weak_ptr<int>& temoin : temoins) ASSERT_TRUE(temoin.expired());
    }
}

TEST(RendreAuSysteme, WholePagesZeroedAndTheEdgesKept) {
#if !defined(__linux__)
    GTEST_SKIP() << "pages are given back on Linux only";
#endif
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    struct Cas {
        std::size_t debut;
        std::size_t taille;
    };
    // Within one page, page-aligned, unaligned at both ends, and large
    // enough to be shared out among threads.
    const Cas cas[] = {{100, 3000}, {page, 3 * page}, {100, 5 * page}, {7, 9u << 20}};
    for (const Cas& c : cas) {
        std::vector<unsigned char> octets(c.debut + c.taille + 3 * page, 0xAB);
        unsigned char* const base = octets.data();
        rendreAuSysteme(base + c.debut, c.taille);
        const auto adresse = reinterpret_cast<std::uintptr_t>(base);
        for (std::size_t k = 0; k < octets.size(); ++k) {
            const std::uintptr_t a = adresse + k;
            const bool pageEntiere = k >= c.debut && (a - a % page) >= adresse + c.debut &&
                                     (a - a % page) + page <= adresse + c.debut + c.taille;
            if (pageEntiere) {
                ASSERT_EQ(octets[k], 0) << "case " << c.debut << "+" << c.taille << ", byte " << k;
            } else {
                ASSERT_EQ(octets[k], 0xAB) << "case " << c.debut << "+" << c.taille << ", byte " << k;
            }
        }
    }
}
