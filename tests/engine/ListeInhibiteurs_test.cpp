// Shared inhibitor lists: a change to one list never shows in a list that
// shared its elements, and sorting gives what sorting the values gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Inhibiteur.h"
#include "ListeInhibiteurs.h"

namespace {

Inhibiteur inhibiteur(const std::string& nom, const std::string& origine = "X") {
    return Inhibiteur({"E", origine, nom, "1", "?"});
}

std::vector<std::string> decrire(const ListeInhibiteurs& liste) {
    std::vector<std::string> v;
    for (const Inhibiteur& i : liste) v.push_back(i.nom + "@" + i.origine);
    return v;
}

using V = std::vector<std::string>;

TEST(ListeInhibiteurs, UneCopieModifieeNeChangePasLOriginal) {
    ListeInhibiteurs a{inhibiteur("b"), inhibiteur("a")};
    ListeInhibiteurs b = a;
    EXPECT_TRUE(a.partage(b));

    b.push_back(inhibiteur("c"));
    a.trierParNom();
    EXPECT_EQ(decrire(a), (V{"a@X", "b@X"}));
    EXPECT_EQ(decrire(b), (V{"b@X", "a@X", "c@X"}));
    EXPECT_FALSE(a.partage(b));

    // Appending a list to itself, and clearing a shared list.
    ListeInhibiteurs c = b;
    c.ajouter(c);
    EXPECT_EQ(decrire(c), (V{"b@X", "a@X", "c@X", "b@X", "a@X", "c@X"}));
    c.clear();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(decrire(b).size(), 3u);
}

TEST(ListeInhibiteurs, LesElementsReferencesViventAvecLaListe) {
    ListeInhibiteurs liste;
    {
        auto reserve = std::make_shared<const std::vector<Inhibiteur>>(
            std::vector<Inhibiteur>{inhibiteur("p"), inhibiteur("q", "Y")});
        liste.ajouter(&(*reserve)[1], reserve);
        liste.ajouter(&(*reserve)[0], reserve);
    }
    ListeInhibiteurs copie = liste;
    liste.clear();
    EXPECT_EQ(decrire(copie), (V{"q@Y", "p@X"}));
}

TEST(ListeInhibiteurs, TriStablePartageEtTriCommeLesValeurs) {
    // Names repeat with different origines: the stable sort keeps their order.
    const std::vector<Inhibiteur> valeurs{inhibiteur("m", "1"), inhibiteur("a", "1"),
                                          inhibiteur("m", "2"), inhibiteur("a", "2"),
                                          inhibiteur("m", "3")};
    ListeInhibiteurs a = valeurs;
    ListeInhibiteurs b = a;
    ListeInhibiteurs c = a;
    a.trierParNomStable();
    b.trierParNomStable();
    EXPECT_EQ(decrire(a), (V{"a@1", "a@2", "m@1", "m@2", "m@3"}));
    EXPECT_TRUE(a.partage(b));                            // sorted once for both
    EXPECT_EQ(decrire(c)[0], "m@1");                      // c left as it was
    b.push_back(inhibiteur("z"));
    EXPECT_EQ(a.size(), 5u);

    // trierParNom places the elements as std::sort places the values, on a
    // list long enough for std::sort to leave insertion sort.
    std::vector<Inhibiteur> longues;
    for (int k = 0; k < 200; ++k) {
        longues.push_back(inhibiteur(std::string(1, static_cast<char>('a' + (k * 7) % 5)),
                                     std::to_string(k)));
    }
    ListeInhibiteurs liste = longues;
    std::sort(longues.begin(), longues.end());
    liste.trierParNom();
    ASSERT_EQ(liste.size(), longues.size());
    for (std::size_t k = 0; k < longues.size(); ++k) {
        EXPECT_EQ(liste[k].origine, longues[k].origine) << k;
    }
}

TEST(ListeInhibiteurs, ConstructionsDUnCoupCommeLesAjoutsUnAUn) {
    auto reserve = std::make_shared<const std::vector<Inhibiteur>>(
        std::vector<Inhibiteur>{inhibiteur("p"), inhibiteur("q", "Y"), inhibiteur("r", "Z")});
    const std::vector<const Inhibiteur*> records{&(*reserve)[2], &(*reserve)[0], &(*reserve)[1]};
    const ListeInhibiteurs vide;
    const ListeInhibiteurs valeurs{inhibiteur("v"), inhibiteur("w", "Y")};

    // enregistres gives what ajouter gives record by record.
    ListeInhibiteurs unAUn;
    for (const Inhibiteur* i : records) unAUn.ajouter(i, reserve);
    const ListeInhibiteurs dunCoup = ListeInhibiteurs::enregistres(records, reserve);
    EXPECT_EQ(decrire(dunCoup), decrire(unAUn));
    EXPECT_TRUE(ListeInhibiteurs::enregistres({}, reserve).empty());

    // jointes gives what ajouter gives on a copy, and leaves both lists as
    // they were; a list joined to an empty one is shared. The same through
    // relays of the owners.
    const auto relais = [](const ListeInhibiteurs::Proprietaire& p) -> ListeInhibiteurs::Proprietaire {
        return std::make_shared<ListeInhibiteurs::Proprietaire>(p);
    };
    struct Cas {
        const ListeInhibiteurs* debut;
        const ListeInhibiteurs* suite;
        bool partageDebut;
        bool partageSuite;
    };
    for (const Cas& cas : {Cas{&valeurs, &dunCoup, false, false}, Cas{&dunCoup, &dunCoup, false, false},
                           Cas{&valeurs, &vide, true, false}, Cas{&vide, &dunCoup, false, true},
                           Cas{&vide, &vide, true, true}}) {
        ListeInhibiteurs attendue = *cas.debut;
        attendue.ajouter(*cas.suite);
        const V debutAvant = decrire(*cas.debut);
        const ListeInhibiteurs jointe = ListeInhibiteurs::jointes(*cas.debut, *cas.suite);
        EXPECT_EQ(decrire(jointe), decrire(attendue));
        EXPECT_EQ(jointe.partage(*cas.debut), cas.partageDebut);
        EXPECT_EQ(jointe.partage(*cas.suite), cas.partageSuite);
        EXPECT_EQ(decrire(*cas.debut), debutAvant);
        const ListeInhibiteurs parRelais = ListeInhibiteurs::jointes(*cas.debut, *cas.suite, relais);
        EXPECT_EQ(decrire(parRelais), decrire(attendue));
        EXPECT_EQ(parRelais.partage(*cas.debut), cas.partageDebut);
        EXPECT_EQ(parRelais.partage(*cas.suite), cas.partageSuite);
    }

    // The records stay alive as long as a list made of them.
    ListeInhibiteurs survivante;
    ListeInhibiteurs survivanteParRelais;
    {
        auto temporaire = std::make_shared<const std::vector<Inhibiteur>>(std::vector<Inhibiteur>{inhibiteur("t")});
        ListeInhibiteurs seule = ListeInhibiteurs::enregistres({&(*temporaire)[0]}, temporaire);
        ListeInhibiteurs debut = valeurs;
        temporaire.reset();
        survivante = ListeInhibiteurs::jointes(valeurs, seule);
        debut.push_back(inhibiteur("u", "Z"));  // records of its own
        survivanteParRelais = ListeInhibiteurs::jointes(debut, seule, relais);
    }
    EXPECT_EQ(decrire(survivante), (V{"v@X", "w@Y", "t@X"}));
    EXPECT_EQ(decrire(survivanteParRelais), (V{"v@X", "w@Y", "u@Z", "t@X"}));
}

}  // namespace
