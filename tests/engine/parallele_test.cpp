// Blocks read by several threads and taken in order.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "parallele.h"

TEST(TraiterEnOrdre, EveryBlockReadOnceAndTakenInOrder) {
    for (std::size_t n : {0u, 1u, 2u, 7u, 300u}) {
        std::vector<std::atomic<int>> lectures(n);
        std::vector<std::size_t> valeurs(n, 0);
        std::vector<std::size_t> ordre;
        traiterEnOrdre(
            n,
            [&](std::size_t k) {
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
