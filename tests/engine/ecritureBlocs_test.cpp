// Blocks made side by side by several threads and written in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ecritureBlocs.h"

TEST(FaireEtEcrireEnOrdre, EveryBlockMadeOnceAndWrittenInOrder) {
    // Some blocks take long to make, so that the writer waits for them, and
    // the others overtake them.
    struct Cas {
        std::size_t blocs;
        bool lents;
    };
    for (const Cas& cas : {Cas{0, false}, Cas{1, false}, Cas{2, true}, Cas{7, true}, Cas{300, false},
                           Cas{300, true}}) {
        std::vector<std::atomic<int>> faits(cas.blocs);
        std::vector<std::size_t> valeurs(cas.blocs, 0);
        std::vector<std::size_t> ordre;
        faireEtEcrireEnOrdre(
            cas.blocs,
            [&](std::size_t k) {
                if (cas.lents && k % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++faits[k];
                valeurs[k] = k * k;
            },
            [&](std::size_t k) {
                EXPECT_EQ(valeurs[k], k * k);  // made before being written
                ordre.push_back(k);
            });
        ASSERT_EQ(ordre.size(), cas.blocs);
        for (std::size_t k = 0; k < cas.blocs; ++k) {
            EXPECT_EQ(ordre[k], k);
            EXPECT_EQ(faits[k].load(), 1);
        }
    }
}

TEST(FaireEtEcrireEnOrdre, AnErrorStopsAtItsBlock) {
    // An error while making block 40 comes out after blocks 0 to 39 are
    // written; one while writing block 60 stops there too.
    for (const bool enFaisant : {true, false}) {
        std::vector<std::size_t> ecrits;
        try {
            faireEtEcrireEnOrdre(
                200,
                [&](std::size_t k) {
                    if (enFaisant && k == 40) throw std::runtime_error("faire");
                },
                [&](std::size_t k) {
                    if (!enFaisant && k == 60) throw std::runtime_error("ecrire");
                    ecrits.push_back(k);
                });
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), enFaisant ? "faire" : "ecrire");
        }
        EXPECT_EQ(ecrits.size(), enFaisant ? 40u : 60u);
    }
}
