// Ordered insertion into a level and into the network, merging of metabolite
// records, filing of a level's inhibitors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "IndexReactions.h"
#include "Inhibiteur.h"
#include "Metabolite.h"
#include "NiveauReactions.h"
#include "Reaction.h"
#include "ReseauReactions.h"
#include "TableNoms.h"
#include "renacle.h"
#include "support.h"

namespace {

// A reaction from a full nine-column line; the enzyme name tells objects of
// equal reactions apart.
Reaction reaction(const std::string& ec, const std::string& origine, const std::string& substrats,
                  const std::string& produits, const std::string& enzyme = "enz") {
    return Reaction(std::vector<std::string>{ec, enzyme, origine, substrats, produits, "r", "", "",
                                             "7"});
}

// "EC/origine/enzyme" of each reaction of a finished level.
std::vector<std::string> resume(const std::vector<Reaction>& niveau) {
    std::vector<std::string> noms;
    for (const Reaction& r : niveau) noms.push_back(r.numeroEC + "/" + r.origine + "/" + r.nomEnzyme);
    return noms;
}

std::vector<std::string> resume(const std::vector<Reaction*>& reseau) {
    std::vector<std::string> noms;
    for (const Reaction* r : reseau) noms.push_back(r->numeroEC + "/" + r->origine + "/" + r->nomEnzyme);
    return noms;
}

Inhibiteur inhibiteur(const std::string& ec, const std::string& origine, const std::string& nom) {
    return Inhibiteur(std::vector<std::string>{ec, origine, nom, "?", "?"});
}

template <class Inhibiteurs>
std::vector<std::string> noms(const Inhibiteurs& liste) {
    std::vector<std::string> resultat;
    for (const Inhibiteur& i : liste) resultat.push_back(i.numeroEC + "/" + i.origine + "/" + i.nom);
    return resultat;
}

}  // namespace

// A, A2 and B share one key; A2 equals A (same names in another order), B
// differs from both.
TEST(InsertionNiveau, EqualReactionRefusedWhereverItStands) {
    const Reaction a = reaction("1.1", "X", "S-+-T", "P", "a");
    const Reaction a2 = reaction("1.1", "X", "T-+-S", "P", "a2");
    const Reaction b = reaction("1.1", "X", "S-+-U", "P", "b");

    NiveauReactions derriere;  // A first, then B goes in front of it
    EXPECT_EQ(insertReaction(derriere, a), 1);
    EXPECT_EQ(insertReaction(derriere, b), 1);
    EXPECT_EQ(insertReaction(derriere, a2), 0);  // A stands behind B: still refused
    EXPECT_EQ(resume(derriere.extraire()),
              (std::vector<std::string>{"1.1/X/b", "1.1/X/a"}));

    NiveauReactions devant;  // B first, then A: A is the first of the key
    EXPECT_EQ(insertReaction(devant, b), 1);
    EXPECT_EQ(insertReaction(devant, a), 1);
    EXPECT_EQ(insertReaction(devant, Reaction(a2)), 0);  // the moving form refuses alike
    EXPECT_EQ(resume(devant.extraire()), (std::vector<std::string>{"1.1/X/a", "1.1/X/b"}));
}

// Room reserved in the index, before any reaction and between them, changes
// neither what it finds nor the order it gives.
TEST(InsertionNiveau, IndexWithRoomReservedFindsAndOrdersAsThePlainOne) {
    std::vector<Reaction> reactions;
    for (int k = 0; k < 300; ++k) {
        reactions.push_back(reaction("1." + std::to_string(k % 7), "O" + std::to_string(k % 3),
                                     "S" + std::to_string(k % 11), "P" + std::to_string(k % 5),
                                     "e" + std::to_string(k)));
    }
    IndexReactions plain;
    IndexReactions reserve;
    reserve.reserver(3);
    for (std::size_t k = 0; k < reactions.size(); ++k) {
        if (k == 10) reserve.reserver(500);
        if (k == 100) reserve.reserver(50);  // less than held: nothing to do
        ASSERT_EQ(reserve.contientEgale(reactions[k]), plain.contientEgale(reactions[k])) << k;
        if (plain.contientEgale(reactions[k])) continue;
        plain.ajouter(&reactions[k]);
        reserve.ajouter(&reactions[k]);
    }
    EXPECT_EQ(reserve.taille(), plain.taille());
    EXPECT_EQ(reserve.rangsEnOrdre(), plain.rangsEnOrdre());
}

TEST(InsertionNiveau, KeysAscendingNewestFirstWithinAKey) {
    NiveauReactions niveau;
    // Inserted out of order: keys compare by EC (bytes), origine, number of
    // substrates, number of products.
    const std::vector<Reaction> reactions = {
        reaction("2.9", "X", "A", "B", "e29"),
        reaction("2.10", "X", "A", "B", "e210"),  // "2.10" < "2.9" in byte order
        reaction("2.9", "Ab", "A", "B", "Ab"),
        reaction("2.9", "ab", "A", "B", "ab"),     // "Ab" < "X" < "ab"
        reaction("2.9", "X", "A-+-C", "B", "deux"),  // two substrates after one
        reaction("2.9", "X", "C", "B-+-D", "p2"),   // one substrate, two products
        reaction("2.9", "X", "C", "B", "recente"),  // same key as e29, other names
        reaction("2.1", "X", "A", "B", "e21"),
        reaction("\xC3\xA9.1", "X", "A", "B", "haut"),     // bytes above 0x7F after ASCII
        reaction("2.9", std::string("X\0", 2), "A", "B", "nul"),  // "X" < "X\0" < "ab"
    };
    for (const Reaction& r : reactions) EXPECT_EQ(insertReaction(niveau, r), 1);
    EXPECT_EQ(niveau.taille(), reactions.size());
    EXPECT_EQ(resume(niveau.extraire()),
              (std::vector<std::string>{"2.1/X/e21", "2.10/X/e210", "2.9/Ab/Ab", "2.9/X/recente",
                                        "2.9/X/e29", "2.9/X/p2", "2.9/X/deux",
                                        std::string("2.9/X\0/nul", 10), "2.9/ab/ab",
                                        "\xC3\xA9.1/X/haut"}));
    EXPECT_EQ(niveau.taille(), 0u);
}

// Keys whose EC numbers and origines were numbered as the reactions came in
// are put in the order of the same keys given by their texts, with the same
// runs of EC numbers.
TEST(InsertionNiveau, NumberedKeysInTheOrderOfTheirTexts) {
    struct Texte {
        std::string ec, origine;
        std::size_t substrats, produits;
    };
    const std::vector<Texte> textes = {
        {"2.9", "X", 1, 1}, {"2.10", "X", 1, 1}, {"2.9", "Ab", 1, 1}, {"2.9", "ab", 1, 1},
        {"2.9", "X", 2, 1}, {"2.9", "X", 1, 2},  {"2.9", "X", 1, 1},  {"2.1", "X", 1, 1},
        {"\xC3\xA9.1", "X", 1, 1}, {"2.9", std::string("X\0", 2), 1, 1}, {"2.10", "Ab", 1, 1},
    };
    std::vector<IndexReactions::Cle> cles;
    std::vector<IndexReactions::CleNumerotee> numerotees;
    TableNoms ecs, origines;
    for (const Texte& t : textes) {
        cles.push_back(IndexReactions::Cle{t.ec, t.origine, TableNoms::hacher(t.ec), TableNoms::hacher(t.origine),
                                           t.substrats, t.produits});
        numerotees.push_back(IndexReactions::CleNumerotee{static_cast<std::uint32_t>(ecs.ajouter(t.ec)),
                                                          static_cast<std::uint32_t>(origines.ajouter(t.origine)),
                                                          t.substrats, t.produits});
    }
    std::vector<std::size_t> debuts, debutsNumerotes;
    const std::vector<std::size_t> ordre = IndexReactions::rangsEnOrdre(cles, &debuts);
    EXPECT_EQ(ordre, (std::vector<std::size_t>{7, 10, 1, 2, 6, 0, 5, 4, 9, 3, 8}));
    EXPECT_EQ(debuts, (std::vector<std::size_t>{0, 1, 3, 10}));
    EXPECT_EQ(IndexReactions::rangsEnOrdre(numerotees, ecs.rangs(), origines.rangs(), &debutsNumerotes), ordre);
    EXPECT_EQ(debutsNumerotes, debuts);
}

TEST(InsertionNiveau, CopiesKeepTheirAmontAndInhibitors) {
    Reaction r = reaction("1.1", "X", "A", "B");
    r.inhibiteursA.push_back(inhibiteur("1.1", "X", "i"));
    NiveauReactions niveau;
    ASSERT_EQ(insertReaction(niveau, r), 1);
    const std::vector<Reaction> fini = niveau.extraire();
    ASSERT_EQ(fini.size(), 1u);
    EXPECT_EQ(noms(fini[0].inhibiteursA), (std::vector<std::string>{"1.1/X/i"}));
    EXPECT_EQ(r.inhibiteursA.size(), 1u);  // the inserted reaction is copied, not taken
}

TEST(InsertionReseau, AddressesAndEqualReactions) {
    Reaction a = reaction("1.1", "X", "A", "B", "a");
    Reaction a2 = reaction("1.1", "X", "A", "B", "a2");  // another object equal to a
    Reaction b = reaction("1.1", "X", "C", "B", "b");
    Reaction c = reaction("0.5", "X", "A", "B", "c");

    ReseauReactions reseau;
    EXPECT_EQ(insertReaction(reseau, a), 1);
    EXPECT_EQ(insertReaction(reseau, a), 1);   // same address: 1, list unchanged
    EXPECT_EQ(insertReaction(reseau, a2), 0);  // equal reaction: refused
    EXPECT_EQ(insertReaction(reseau, b), 1);
    // The list form counts only what it inserts: a present address counts 0,
    // an equal reaction is refused.
    std::vector<Reaction*> liste = {&a, &c, &a2, &c};
    EXPECT_EQ(insertReaction(reseau, liste), 1);
    EXPECT_EQ(resume(reseau.liste()),
              (std::vector<std::string>{"0.5/X/c", "1.1/X/b", "1.1/X/a"}));
    EXPECT_EQ(reseau.taille(), 3u);
}

// Batches large enough to be decided on several threads, against a plain
// model of inserting one reaction after the other: a reaction is refused when
// an equal one is in the network; a present address counts 1 alone and 0 in
// a list; the list stands in key order, the newest first within a key.
TEST(InsertionReseau, BatchesGiveWhatInsertingOneAfterTheOtherGives) {
    std::mt19937 alea(2024u);
    const auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
    // Many objects of few classes: the same names in another order make an
    // equal reaction; the enzyme tells the objects apart.
    std::vector<Reaction> pool;
    for (int k = 0; k < 3000; ++k) {
        const std::string a = "m" + std::to_string(tirer(6));
        const std::string b = "m" + std::to_string(tirer(6));
        const bool inverse = tirer(2) == 0;
        pool.push_back(reaction("1." + std::to_string(tirer(40)), tirer(2) == 0 ? "X" : "Y",
                                inverse ? b + "-+-" + a : a + "-+-" + b, "p" + std::to_string(tirer(3)),
                                "e" + std::to_string(k)));
    }

    std::vector<Reaction*> modele;  // insertion order
    const auto inserer = [&](Reaction* r, bool seule) {
        if (std::find(modele.begin(), modele.end(), r) != modele.end()) return seule ? 1 : 0;
        for (const Reaction* present : modele) {
            if (!(*present != *r)) return 0;
        }
        modele.push_back(r);
        return 1;
    };

    ReseauReactions reseau;
    for (int lot = 0; lot < 2; ++lot) {
        std::vector<Reaction*> reactions;
        std::vector<std::uint64_t> signatures;
        std::vector<char> seules;
        std::vector<std::size_t> fins;
        std::vector<int> attendus;
        for (int partie = 0; partie < 3; ++partie) {
            int compte = 0;
            for (int k = 0; k < 15000; ++k) {
                // Few objects per part at first, all of them later.
                Reaction* r = &pool[static_cast<std::size_t>(tirer(lot == 0 ? 500 * (partie + 1) : 3000))];
                const bool seule = tirer(2) == 0;
                reactions.push_back(r);
                signatures.push_back(IndexReactions::signature(*r));
                seules.push_back(seule ? 1 : 0);
                compte += inserer(r, seule);
            }
            fins.push_back(reactions.size());
            attendus.push_back(compte);
        }
        EXPECT_EQ(reseau.insererLot(reactions, signatures, seules, fins), attendus) << "batch " << lot;
    }
    // Single insertions after a batch go on from where it left the network.
    for (int k = 0; k < 200; ++k) {
        Reaction* r = &pool[static_cast<std::size_t>(tirer(3000))];
        EXPECT_EQ(insertReaction(reseau, *r), inserer(r, true));
    }

    std::vector<Reaction*> attendue(modele.rbegin(), modele.rend());
    std::stable_sort(attendue.begin(), attendue.end(), [](const Reaction* a, const Reaction* b) {
        if (a->numeroEC != b->numeroEC) return a->numeroEC < b->numeroEC;
        if (a->origine != b->origine) return a->origine < b->origine;
        if (a->substrats.size() != b->substrats.size()) return a->substrats.size() < b->substrats.size();
        return a->produits.size() < b->produits.size();
    });
    std::vector<std::uint32_t> rangsEC;
    const std::vector<Reaction*> liste = reseau.liste(&rangsEC);
    EXPECT_EQ(liste, attendue);
    EXPECT_EQ(reseau.taille(), modele.size());
    // The ranks of the EC numbers follow the list: equal for one number, one
    // more for the next.
    ASSERT_EQ(rangsEC.size(), liste.size());
    for (std::size_t k = 0; k < liste.size(); ++k) {
        const std::uint32_t attendu =
            k == 0 ? 0 : rangsEC[k - 1] + (liste[k]->numeroEC != liste[k - 1]->numeroEC ? 1 : 0);
        EXPECT_EQ(rangsEC[k], attendu) << k;
    }
}

// Networks of pairwise different reactions, large enough for the list order
// to be grouped by EC number in several blocks, with few or many EC numbers
// and keys shared by many reactions: the list is the plain model's, keys
// ascending and the newest first within a key.
TEST(InsertionReseau, ListOfALargeNetworkGivesThePlainOrder) {
    struct Cas {
        int reactions;
        int numerosEC;
        int origines;
    };
    for (const Cas& cas : {Cas{10, 3, 2}, Cas{40000, 5, 3}, Cas{60000, 20000, 2}, Cas{50000, 60000, 1}}) {
        std::mt19937 alea(static_cast<unsigned>(cas.reactions + cas.numerosEC));
        const auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
        std::vector<Reaction> pool;
        pool.reserve(static_cast<std::size_t>(cas.reactions));
        for (int k = 0; k < cas.reactions; ++k) {
            // The substrate names the reaction: no two are equal.
            pool.push_back(reaction("1." + std::to_string(tirer(cas.numerosEC)), "o" + std::to_string(tirer(cas.origines)),
                                    "s" + std::to_string(k) + (tirer(2) == 0 ? "" : "-+-t"), "p", "e" + std::to_string(k)));
        }
        ReseauReactions reseau;
        std::vector<Reaction*> reactions;
        std::vector<std::uint64_t> signatures;
        for (Reaction& r : pool) {
            reactions.push_back(&r);
            signatures.push_back(IndexReactions::signature(r));
        }
        const std::vector<char> seules(reactions.size(), 1);
        reseau.insererLot(reactions, signatures, seules, {reactions.size()});

        std::vector<Reaction*> attendue(reactions.rbegin(), reactions.rend());
        std::stable_sort(attendue.begin(), attendue.end(), [](const Reaction* a, const Reaction* b) {
            if (a->numeroEC != b->numeroEC) return a->numeroEC < b->numeroEC;
            if (a->origine != b->origine) return a->origine < b->origine;
            return a->substrats.size() < b->substrats.size();
        });
        EXPECT_TRUE(reseau.liste() == attendue) << cas.reactions << " reactions, " << cas.numerosEC << " EC numbers";
    }
}

// The form of the batch that takes its own signatures and equality, and the
// list made from given keys, against the plain forms on the same insertions:
// the same counts and the same list.
TEST(InsertionReseau, BatchWithItsOwnSignaturesAndKeysGivesWhatThePlainFormGives) {
    std::mt19937 alea(77u);
    const auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
    std::vector<Reaction> pool;
    for (int k = 0; k < 2000; ++k) {
        const std::string a = "m" + std::to_string(tirer(4));
        const std::string b = "m" + std::to_string(tirer(4));
        pool.push_back(reaction("2." + std::to_string(tirer(12)), "O" + std::to_string(tirer(2)),
                                tirer(2) == 0 ? a + "-+-" + b : b + "-+-" + a, "p" + std::to_string(tirer(2)),
                                "e" + std::to_string(k)));
    }
    // Another signature: the sorted names, joined; equal reactions by their
    // sorted names.
    const auto triees = [](const Reaction& r) {
        std::vector<std::string> s = r.substrats;
        std::vector<std::string> p = r.produits;
        std::sort(s.begin(), s.end());
        std::sort(p.begin(), p.end());
        std::string texte = r.numeroEC + "|" + r.origine;
        for (const std::string& n : s) texte += "|s" + n;
        for (const std::string& n : p) texte += "|p" + n;
        return texte;
    };
    const ReseauReactions::Egalite egales = [&](const Reaction& a, const Reaction& b) {
        return triees(a) == triees(b);
    };

    ReseauReactions simple;
    ReseauReactions propre;
    for (int lot = 0; lot < 2; ++lot) {
        std::vector<Reaction*> reactions;
        std::vector<std::uint64_t> signatures;
        std::vector<std::uint64_t> autres;
        std::vector<char> seules;
        for (int k = 0; k < 40000; ++k) {
            Reaction* r = &pool[static_cast<std::size_t>(tirer(2000))];
            reactions.push_back(r);
            signatures.push_back(IndexReactions::signature(*r));
            autres.push_back(std::hash<std::string>()(triees(*r)));
            seules.push_back(tirer(2) == 0 ? 1 : 0);
        }
        const std::vector<std::size_t> fins = {15000, reactions.size()};
        EXPECT_EQ(propre.insererLot(reactions, autres, seules, fins, egales),
                  simple.insererLot(reactions, signatures, seules, fins))
            << "batch " << lot;
    }

    // The keys from the ranks of the EC numbers and origines in byte order.
    std::vector<std::string> numerosEC;
    std::vector<std::string> origines;
    for (const Reaction* r : propre.reactions()) {
        numerosEC.push_back(r->numeroEC);
        origines.push_back(r->origine);
    }
    for (std::vector<std::string>* textes : {&numerosEC, &origines}) {
        std::sort(textes->begin(), textes->end());
        textes->erase(std::unique(textes->begin(), textes->end()), textes->end());
    }
    const auto rang = [](const std::vector<std::string>& textes, const std::string& texte) {
        return static_cast<std::uint64_t>(std::lower_bound(textes.begin(), textes.end(), texte) - textes.begin());
    };
    std::vector<std::uint32_t> rangsSimples;
    std::vector<std::uint32_t> rangsPropres;
    const std::vector<Reaction*> attendue = simple.liste(&rangsSimples);
    EXPECT_EQ(propre.liste(
                  [&](const Reaction& r) {
                      return ReseauReactions::CleOrdre{rang(numerosEC, r.numeroEC) << 32 | rang(origines, r.origine),
                                                       r.substrats.size(), r.produits.size()};
                  },
                  &rangsPropres),
              attendue);
    EXPECT_EQ(rangsPropres, rangsSimples);
}

// The form of the batch that takes classes of equal reactions, against the
// plain form on the same insertions, into an empty network and into one that
// already holds reactions: the same counts, the same network in the same
// order.
TEST(InsertionReseau, BatchByClassesGivesWhatThePlainFormGives) {
    std::mt19937 alea(31u);
    const auto tirer = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
    std::vector<Reaction> pool;
    for (int k = 0; k < 3000; ++k) {
        const std::string a = "m" + std::to_string(tirer(5));
        const std::string b = "m" + std::to_string(tirer(5));
        pool.push_back(reaction("3." + std::to_string(tirer(30)), tirer(2) == 0 ? "X" : "Y",
                                tirer(2) == 0 ? a + "-+-" + b : b + "-+-" + a, "p" + std::to_string(tirer(3)),
                                "e" + std::to_string(k)));
    }
    // The class of a reaction: the first reaction of the pool equal to it.
    std::vector<std::uint32_t> classe(pool.size());
    for (std::size_t k = 0; k < pool.size(); ++k) {
        std::size_t premiere = 0;
        while (pool[premiere] != pool[k]) ++premiere;
        classe[k] = static_cast<std::uint32_t>(premiere);
    }

    ReseauReactions simple;
    ReseauReactions parClasses;
    for (int lot = 0; lot < 3; ++lot) {
        std::vector<Reaction*> reactions;
        std::vector<std::uint64_t> signatures;
        std::vector<std::uint32_t> classes;
        std::vector<char> seules;
        for (int k = 0; k < 40000; ++k) {
            const std::size_t i = static_cast<std::size_t>(tirer(lot == 0 ? 1000 : 3000));
            reactions.push_back(&pool[i]);
            signatures.push_back(IndexReactions::signature(pool[i]));
            classes.push_back(classe[i]);
            seules.push_back(tirer(3) == 0 ? 0 : 1);
        }
        const std::vector<std::size_t> fins = {10000, 25000, reactions.size()};
        const auto egales = [](const Reaction& a, const Reaction& b) { return !(a != b); };
        EXPECT_EQ(parClasses.insererLot(reactions, signatures, seules, fins, egales, classes, pool.size()),
                  simple.insererLot(reactions, signatures, seules, fins))
            << "batch " << lot;
        EXPECT_EQ(parClasses.reactions(), simple.reactions()) << "batch " << lot;
    }
    EXPECT_EQ(parClasses.liste(), simple.liste());
}

TEST(AjoutMetabolite, AppendsNewNamesAndMergesKnownOnes) {
    Reaction r1, r2, r3;
    std::vector<Metabolite> liste;
    std::unordered_map<std::string, std::size_t> positions;

    ajoutMetabolite(liste, Metabolite("ATP", &r2), positions);
    ajoutMetabolite(liste, Metabolite("ADP", &r1), positions);
    ajoutMetabolite(liste, Metabolite("ATP", &r1), positions);
    ajoutMetabolite(liste, Metabolite("ATP", &r2), positions);  // already there: stays once
    ajoutMetabolite(liste, Metabolite("atp", &r3), positions);  // case counts

    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].nom, "ATP");
    EXPECT_EQ(liste[0].reactions, (std::set<Reaction*>{&r1, &r2}));
    EXPECT_EQ(liste[1].nom, "ADP");
    EXPECT_EQ(liste[1].reactions, (std::set<Reaction*>{&r1}));
    EXPECT_EQ(liste[2].nom, "atp");
}

TEST(AjoutMetabolite, MapThatDoesNotDescribeTheListIsRebuilt) {
    Reaction r1, r2, r3;
    std::vector<Metabolite> liste = {Metabolite("A", &r1), Metabolite("B", &r2)};

    std::unordered_map<std::string, std::size_t> vide;  // never filled
    ajoutMetabolite(liste, Metabolite("B", &r3), vide);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[1].reactions, (std::set<Reaction*>{&r2, &r3}));

    std::unordered_map<std::string, std::size_t> faux = {{"A", 1}, {"B", 7}};
    ajoutMetabolite(liste, Metabolite("B", &r1), faux);
    ajoutMetabolite(liste, Metabolite("A", &r3), faux);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].reactions, (std::set<Reaction*>{&r1, &r3}));
    EXPECT_EQ(liste[1].reactions, (std::set<Reaction*>{&r1, &r2, &r3}));
}

TEST(EstInhibee, FilesTheInhibitorsOfTheEcNumberByOrigine) {
    const std::vector<Inhibiteur> niveau = {
        inhibiteur("1.1", "X", "i1"), inhibiteur("2.2", "X", "i2"), inhibiteur("1.1", "Y", "i3"),
        inhibiteur("1.1", "X", "i1"), inhibiteur("1.1 ", "X", "i4"), inhibiteur("1.1", "x", "i5"),
    };
    std::vector<Inhibiteur> meme = {inhibiteur("0", "0", "deja")};
    std::vector<Inhibiteur> autre;
    estInhibee("1.1", "X", niveau, meme, autre);
    // Nothing emptied, list order kept, duplicates kept, exact bytes.
    EXPECT_EQ(noms(meme), (std::vector<std::string>{"0/0/deja", "1.1/X/i1", "1.1/X/i1"}));
    EXPECT_EQ(noms(autre), (std::vector<std::string>{"1.1/Y/i3", "1.1/x/i5"}));

    // The indexed form gives the same from the positions of the EC number;
    // a position of another EC number or beyond the list adds nothing.
    std::vector<Inhibiteur> memeIndex;
    std::vector<Inhibiteur> autreIndex;
    estInhibee("1.1", "X", niveau, std::vector<std::size_t>{0, 1, 2, 3, 5, 99}, memeIndex,
               autreIndex);
    EXPECT_EQ(noms(memeIndex), (std::vector<std::string>{"1.1/X/i1", "1.1/X/i1"}));
    EXPECT_EQ(noms(autreIndex), (std::vector<std::string>{"1.1/Y/i3", "1.1/x/i5"}));

    std::vector<Inhibiteur> rien1, rien2;
    estInhibee("9.9", "X", niveau, rien1, rien2);
    EXPECT_TRUE(rien1.empty());
    EXPECT_TRUE(rien2.empty());
}
