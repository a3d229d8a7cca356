// The SBML and Metatool network writers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Reaction.h"
#include "ecritureReseau.h"
#include "fonctions.h"
#include "reseau_essai.h"
#include "support.h"

namespace {

using essai::inhibiteurs;
using essai::reaction;

// Collects pointers to every element. They stay valid only while the vector is neither resized nor
// destroyed, which every test below respects.
std::vector<Reaction*> pointeurs(std::vector<Reaction>& reactions) {
    std::vector<Reaction*> liste;
    for (Reaction& r : reactions) liste.push_back(&r);
    return liste;
}

// Copies the nom of each inhibitor in list order. Tests can then compare a list, sorted or not,
// with plain names.
template <class Inhibiteurs>
std::vector<std::string> noms(const Inhibiteurs& liste) {
    std::vector<std::string> resultat;
    for (const Inhibiteur& i : liste) resultat.push_back(i.nom);
    return resultat;
}

// Species and reaction texts of lecture_xml, with what it printed.
struct Lecture {
    std::string especes;
    std::string reactions;
    std::string console;
};

// Runs lecture_xml and keeps what it printed. Its species and reaction texts are the reference
// that tests compare the written document against, and its console text is compared with the
// writer's.
Lecture lire(const std::vector<Reaction*>& reseau) {
    Lecture lecture;
    testing::internal::CaptureStdout();
    lecture_xml(reseau, lecture.especes, lecture.reactions);
    lecture.console = testing::internal::GetCapturedStdout();
    return lecture;
}

// Paths built from this are absolute, because the filesystem library reports the working directory
// in full.
std::string courant() { return std::filesystem::current_path().string(); }

// Runs a test body in another working directory and comes back.
class DansRepertoire {
public:
    // The constructor throws when chdir fails. The destructor, which returns to the saved
    // directory, then runs only after a successful change.
    explicit DansRepertoire(const std::string& dossier) : ancien_(courant()) {
        if (::chdir(dossier.c_str()) != 0) throw std::runtime_error("chdir " + dossier);
    }
    // The result of chdir is discarded on purpose, since a destructor has no way to report it.
    ~DansRepertoire() { (void)::chdir(ancien_.c_str()); }

private:
    // The working directory at construction, saved as an absolute path before the change.
    std::string ancien_;
};

// The unit definitions and the default compartment expected right after the model line in every
// document. The comparison is byte for byte, so any change in the writer's header spacing or order
// shows here.
const std::string ENTETE_FIXE =
    "<listOfUnitDefinitions>\n"
    "<unitDefinition id=\"substance\" name=\"substance\">\n<listOfUnits>\n<unit kind=\"mole\"/>\n"
    "</listOfUnits>\n</unitDefinition>\n"
    "<unitDefinition id=\"volume\" name=\"volume\">\n<listOfUnits>\n<unit kind=\"litre\"/>\n"
    "</listOfUnits>\n</unitDefinition>\n"
    "<unitDefinition id=\"length\" name=\"length\">\n<listOfUnits>\n<unit kind=\"metre\"/>\n"
    "</listOfUnits>\n</unitDefinition>\n"
    "<unitDefinition id=\"time\" name=\"time\">\n<listOfUnits>\n<unit kind=\"second\"/>\n"
    "</listOfUnits>\n</unitDefinition>\n"
    "</listOfUnitDefinitions>\n"
    "<listOfCompartments>\n"
    "<compartment id=\"default\" size=\"1\" units=\"volume\">\n"
    "</compartment>\n"
    "</listOfCompartments>\n";

// Builds the XML declaration, the sbml element and the model line, whose id is the path it is
// given. Tests pass the absolute form that the writer is expected to put in the model id.
std::string debutDocument(const std::string& modele) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<sbml xmlns=\"http://www.sbml.org/sbml/level2/version4\" level=\"2\" version=\"4\">\n"
           "<model id=\"" + modele + "\">\n" + ENTETE_FIXE;
}

// The catalyst and inhibitor modifier lines differ only in their sboTerm. The tests tell the two
// roles apart by that text.
std::string catalyseur(const std::string& id) {
    return "<speciesReference species=\"" + id + "\" sboTerm=\"SBO:0000460\" />\n";
}
std::string inhibiteur(const std::string& id) {
    return "<speciesReference species=\"" + id + "\" sboTerm=\"SBO:0000020\" />\n";
}

// The modifier lines of each reaction element, in document order.
std::vector<std::vector<std::string>> modificateurs(const std::string& reactions) {
    std::vector<std::vector<std::string>> resultat;
    bool dedans = false;
    for (const std::string& ligne : split(reactions, '\n')) {
        if (ligne == "<listOfModifiers>") {
            resultat.emplace_back();
            dedans = true;
        } else if (ligne == "</listOfModifiers>") {
            dedans = false;
        } else if (dedans) {
            resultat.back().push_back(ligne + "\n");
        }
    }
    return resultat;
}

TEST(EcritureSbml, ExempleTravailleOctetPourOctet) {
    const std::string dossier = essai::repertoireTemporaire();
    DansRepertoire dans(dossier);
    std::vector<Reaction> reactions = {
        reaction("EC1", "E1", {"A", "B"}, {"P"}, true, {}, {"I"}),
        reaction("EC2", "E2", {"B", "A"}, {"P"}, false, {}, {"I"}),
    };
    const std::vector<Reaction*> reseau = pointeurs(reactions);

    testing::internal::CaptureStdout();
    const bool ecrit = ecritureReseau_xml(reseau, "reseau.xml");
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(ecrit);
    // One element is written for two input reactions. The count is of written elements, not of
    // input reactions.
    EXPECT_EQ(console, "\nNombre de reactions ecrites: 1\n");
    const std::string attendu =
        debutDocument(courant() + "/reseau.xml") +
        "<listOfSpecies>\n"
        "<species id=\"s2\" name=\"A\" compartment=\"default\">\n</species>\n"
        "<species id=\"s3\" name=\"B\" compartment=\"default\">\n</species>\n"
        "<species id=\"s1\" name=\"E1\" compartment=\"default\">\n</species>\n"
        "<species id=\"s6\" name=\"E2\" compartment=\"default\">\n</species>\n"
        "<species id=\"s5\" name=\"I\" compartment=\"default\">\n</species>\n"
        "<species id=\"s4\" name=\"P\" compartment=\"default\">\n</species>\n"
        "</listOfSpecies>\n"
        "<listOfReactions>\n"
        "<reaction id=\"re7\" reversible=\"true\">\n"
        "<listOfReactants>\n"
        "<speciesReference species=\"s2\" mainsubstract=\"true\">\n</speciesReference>\n"
        "<speciesReference species=\"s3\">\n</speciesReference>\n"
        "</listOfReactants>\n"
        "<listOfProducts>\n"
        "<speciesReference species=\"s4\" mainproduct=\"true\">\n</speciesReference>\n"
        "</listOfProducts>\n"
        "<listOfModifiers>\n" +
        catalyseur("s1") + catalyseur("s6") + inhibiteur("s5") +
        "</listOfModifiers>\n"
        "</reaction>\n"
        "</listOfReactions>\n"
        "</model>\n"
        "</sbml>\n";
    EXPECT_EQ(essai::lireFichier(dossier + "/reseau.xml"), attendu);
    EXPECT_EQ(reseau.size(), 2u);  // the caller's list keeps the absorbed reaction

    // With the same EC number the second enzyme adds no catalyst, yet keeps its species.
    reactions[1].numeroEC = "EC1";
    const Lecture memeEC = lire(reseau);
    EXPECT_EQ(modificateurs(memeEC.reactions),
              (std::vector<std::vector<std::string>>{{catalyseur("s1"), inhibiteur("s5")}}));
    EXPECT_NE(memeEC.especes.find("<species id=\"s6\" name=\"E2\""), std::string::npos);
}

// For an empty network both lists are still opened and closed, and the count is 0. The model id is
// the name as passed, which is already absolute here.
TEST(EcritureSbml, ReseauVide) {
    const std::string fichier = essai::repertoireTemporaire() + "/vide.xml";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ecritureReseau_xml({}, fichier));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nNombre de reactions ecrites: 0\n");
    EXPECT_EQ(essai::lireFichier(fichier),
              debutDocument(fichier) +
                  "<listOfSpecies>\n</listOfSpecies>\n<listOfReactions>\n</listOfReactions>\n"
                  "</model>\n</sbml>\n");
}

TEST(EcritureSbml, EspecesParPremiereApparitionEtLignesParOrdreDesOctets) {
    // Enzyme, substrates, products, first list, second list; a name shared by
    // several roles has one id; names differing by case are distinct; an empty
    // name is a species like any other.
    std::vector<Reaction> reactions = {
        reaction("1", "b", {"a", "B"}, {}, false, {"ab"}, {"b"}),
        reaction("2", "", {}, {"a", "A"}, true, {}, {"B"}),
    };
    const Lecture lecture = lire(pointeurs(reactions));
    // Species lines are sorted by the bytes of their names: "" comes first, then uppercase, then
    // lowercase, and "a" comes before "ab". The ids keep registration order: b s1, a s2, B s3, ab
    // s4, "" s5, A s6.
    EXPECT_EQ(lecture.especes,
              "<listOfSpecies>\n"
              "<species id=\"s5\" name=\"\" compartment=\"default\">\n</species>\n"
              "<species id=\"s6\" name=\"A\" compartment=\"default\">\n</species>\n"
              "<species id=\"s3\" name=\"B\" compartment=\"default\">\n</species>\n"
              "<species id=\"s2\" name=\"a\" compartment=\"default\">\n</species>\n"
              "<species id=\"s4\" name=\"ab\" compartment=\"default\">\n</species>\n"
              "<species id=\"s1\" name=\"b\" compartment=\"default\">\n</species>\n"
              "</listOfSpecies>\n");
    // Reaction ids continue after the species; empty lists are still opened.
    EXPECT_EQ(lecture.reactions,
              "<listOfReactions>\n"
              "<reaction id=\"re7\" reversible=\"false\">\n"
              "<listOfReactants>\n"
              "<speciesReference species=\"s2\" mainsubstract=\"true\">\n</speciesReference>\n"
              "<speciesReference species=\"s3\">\n</speciesReference>\n"
              "</listOfReactants>\n"
              "<listOfProducts>\n</listOfProducts>\n"
              "<listOfModifiers>\n" +
                  catalyseur("s1") + inhibiteur("s1") + inhibiteur("s4") +
                  "</listOfModifiers>\n</reaction>\n"
                  "<reaction id=\"re8\" reversible=\"true\">\n"
                  "<listOfReactants>\n</listOfReactants>\n"
                  "<listOfProducts>\n"
                  "<speciesReference species=\"s2\" mainproduct=\"true\">\n</speciesReference>\n"
                  "<speciesReference species=\"s6\">\n</speciesReference>\n"
                  "</listOfProducts>\n"
                  "<listOfModifiers>\n" +
                  catalyseur("s5") + inhibiteur("s3") +
                  "</listOfModifiers>\n</reaction>\n"
                  "</listOfReactions>\n");
    // Neither reaction absorbs the other, so both are written and counted.
    EXPECT_EQ(lecture.console, "\nNombre de reactions ecrites: 2\n");
}

TEST(EcritureSbml, Absorption) {
    std::vector<Reaction> reactions = {
        reaction("EC1", "E1", {"A", "B"}, {"P"}, false, {"X"}),
        reaction("EC9", "E9", {"C"}, {"P"}),                   // other metabolites
        reaction("EC2", "E2", {"B", "A"}, {"P"}, true, {"X"}),  // new EC: second catalyst
        reaction("EC1", "E3", {"A", "B"}, {"P"}, true, {"X"}),  // known EC: nothing
        reaction("EC2", "E1", {"A", "B"}, {"P"}, true, {"Y"}),  // other inhibitor: own element
        reaction("EC3", "E1", {"A", "B"}, {"P"}, true, {"X"}),  // new EC, same enzyme as current
        reaction("EC4", "E4", {"A", "B"}, {"P"}, true, {"Y"}),  // absorbed by the Y reaction
        reaction("EC5", "E5", {"A", "B", "B"}, {"P"}, false, {"X"}),  // other multiset
    };
    // The caller's vector is compared before and after. The writer may skip absorbed reactions in
    // its output, but it must not reorder or remove entries in this vector.
    std::vector<Reaction*> reseau = pointeurs(reactions);
    const std::vector<Reaction*> avant = reseau;
    const Lecture lecture = lire(reseau);
    EXPECT_EQ(reseau, avant);
    // Eight reactions give four elements. Reactions 2, 3 and 5 join reaction 0, reaction 6 joins
    // reaction 4, and reactions 1, 4 and 7 stand alone.
    EXPECT_EQ(lecture.console, "\nNombre de reactions ecrites: 4\n");

    // E1 s1, A s2, B s3, P s4, X s5, E9 s6, C s7, E2 s8, E3 s9, Y s10, E4 s11, E5 s12.
    EXPECT_NE(lecture.especes.find("name=\"E3\""), std::string::npos);
    // Catalyst lines are added per new EC number, not per enzyme. That is why EC3, whose enzyme is
    // E1, writes s1 a second time in the first element, while E3 with EC1 adds nothing.
    EXPECT_EQ(modificateurs(lecture.reactions),
              (std::vector<std::vector<std::string>>{
                  {catalyseur("s1"), catalyseur("s8"), catalyseur("s1"), inhibiteur("s5")},
                  {catalyseur("s6")},
                  {catalyseur("s1"), catalyseur("s11"), inhibiteur("s10")},
                  {catalyseur("s12"), inhibiteur("s5")}}));
    // Ids without gaps from N+1; the absorbing reaction's reversibility is kept.
    const std::vector<std::string> lignes = split(lecture.reactions, '\n');
    std::vector<std::string> entetes;
    for (const std::string& ligne : lignes) {
        // rfind with position 0 only looks at the start of the line, so this is a starts-with
        // test.
        if (ligne.rfind("<reaction ", 0) == 0) entetes.push_back(ligne);
    }
    // The elements are numbered re13 to re16, right after the 12 species. The first element stays
    // "false" although the reactions absorbed into it are reversible.
    EXPECT_EQ(entetes, (std::vector<std::string>{"<reaction id=\"re13\" reversible=\"false\">",
                                                 "<reaction id=\"re14\" reversible=\"false\">",
                                                 "<reaction id=\"re15\" reversible=\"true\">",
                                                 "<reaction id=\"re16\" reversible=\"false\">"}));
}

TEST(EcritureSbml, InhibiteursSecondeListeDAbordEtUneFoisChacun) {
    std::vector<Reaction> reactions = {
        reaction("1", "E", {"S"}, {"P"}, false, {"K", "I", "E", "K"}, {"J", "I", "J"}),
    };
    const Lecture lecture = lire(pointeurs(reactions));
    // E s1, S s2, P s3, K s4, I s5, J s6.
    EXPECT_EQ(modificateurs(lecture.reactions),
              (std::vector<std::vector<std::string>>{{catalyseur("s1"), inhibiteur("s6"),
                                                      inhibiteur("s5"), inhibiteur("s4"),
                                                      inhibiteur("s1")}}));
}

// memeInhibiteurs sorts the inhibitor lists of both reactions as soon as the
// lengths agree, and the modifiers follow the sorted order.
TEST(EcritureSbml, OrdreDesInhibiteursApresComparaison) {
    // Ids: E s1, S s2, P s3 then the inhibitors in order of appearance.
    struct Cas {
        const char* nom;
        std::vector<std::string> premiereB;
        std::vector<std::string> secondeB;
        std::vector<std::string> secondeA;
        std::vector<std::string> attenduPremiere;  // inhibitor names written for the first reaction
        std::vector<std::string> listeSeconde;      // second reaction's B list afterwards
    };
    // When the second lists differ in length, neither moves. In the last case the first lists
    // differ in length ({} against {"q"}), and the second lists stay unsorted although their
    // lengths match.
    const std::vector<Cas> cas = {
        {"absorbee: les deux listes triees", {"y", "x"}, {"x", "y"}, {}, {"x", "y"}, {"x", "y"}},
        {"noms differents, longueurs egales: triees", {"y", "x"}, {"b", "a"}, {}, {"x", "y"}, {"a", "b"}},
        {"longueurs differentes: rien ne bouge", {"y", "x"}, {"b", "a", "c"}, {}, {"y", "x"}, {"b", "a", "c"}},
        {"premieres listes de longueurs differentes", {"y", "x"}, {"b", "a"}, {"q"}, {"y", "x"}, {"b", "a"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<Reaction> reactions = {
            reaction("1", "E", {"S"}, {"P"}, false, {}, c.premiereB),
            reaction("1", "E", {"S"}, {"P"}, false, c.secondeA, c.secondeB),
            reaction("3", "E", {"T"}, {"P"}, false, {}, {"z", "w"}),  // compared with no one
        };
        // The ids as registration gives them, before any list is sorted.
        std::map<std::string, std::string> ids;
        // The ids are registered into a separate map before writing. The test relies on this
        // numbering by first appearance matching the one the writer makes itself, so ids[nom]
        // gives the id the document uses.
        int compteur = 0;
        for (Reaction& r : reactions) {
            Reaction* p = &r;
            remplirEspeceToId_xml(p, ids, compteur);
        }
        const Lecture lecture = lire(pointeurs(reactions));
        std::vector<std::string> attendu = {catalyseur("s1")};
        for (const std::string& nom : c.attenduPremiere) attendu.push_back(inhibiteur(ids[nom]));
        const auto mods = modificateurs(lecture.reactions);
        EXPECT_EQ(mods.front(), attendu);
        // The third reaction has another EC number and other substrates, so its list {z, w} is
        // written unsorted, in its own order.
        EXPECT_EQ(mods.back(), (std::vector<std::string>{catalyseur("s1"), inhibiteur(ids["z"]),
                                                         inhibiteur(ids["w"])}));
        // The sort stays in the network's reactions.
        EXPECT_EQ(noms(reactions[0].inhibiteursB), c.attenduPremiere);
        EXPECT_EQ(noms(reactions[1].inhibiteursB), c.listeSeconde);
    }
}

// The straightforward algorithm: every reaction compared with every later one
// still in the list, absorbed reactions erased from it.
std::string reactionsReference(std::vector<Reaction*> liste,
                               const std::map<std::string, std::string>& ids,
                               std::vector<Reaction*>& ecrites, int& compteur) {
    // compteur arrives holding the number of species, so the first reaction id is one past it, as
    // the writer gives.
    std::string texte = "<listOfReactions>\n";
    for (std::size_t i = 0; i < liste.size(); ++i) {
        Reaction* r = liste[i];
        // Records each reaction that becomes an element, in output order. Repeated addresses and
        // absorbed reactions never reach this list.
        ecrites.push_back(r);
        ++compteur;
        texte += "<reaction id=\"re" + itos(compteur) + "\" reversible=\"" +
                 (r->reversible ? "true" : "false") + "\">\n<listOfReactants>\n";
        // Only the first substrate and the first product carry the main mark.
        for (std::size_t k = 0; k < r->substrats.size(); ++k) {
            texte += "<speciesReference species=\"" + ids.at(r->substrats[k]) +
                     (k == 0 ? "\" mainsubstract=\"true\">\n" : "\">\n") + "</speciesReference>\n";
        }
        texte += "</listOfReactants>\n<listOfProducts>\n";
        for (std::size_t k = 0; k < r->produits.size(); ++k) {
            texte += "<speciesReference species=\"" + ids.at(r->produits[k]) +
                     (k == 0 ? "\" mainproduct=\"true\">\n" : "\">\n") + "</speciesReference>\n";
        }
        texte += "</listOfProducts>\n<listOfModifiers>\n" + catalyseur(ids.at(r->nomEnzyme));
        // Holds the EC numbers already written as catalysts. It starts with this reaction's own
        // number, so an absorbed reaction with the same EC adds no catalyst line.
        std::vector<std::string> ecs = {r->numeroEC};
        // j advances only when nothing was erased, because erasing shifts the next candidate into
        // position j. Erased reactions never reach the outer loop, so they get no element of their
        // own.
        for (std::size_t j = i + 1; j < liste.size();) {
            // memeReaction is tested before memeInhibiteurs. With &&, memeInhibiteurs, which the
            // ordering test shows may sort lists in place, only runs on pairs that memeReaction
            // accepts, and the writer is expected to keep the same order.
            if (r->memeReaction(liste[j]) && r->memeInhibiteurs(liste[j])) {
                if (!estPresent(liste[j]->numeroEC, ecs)) {
                    texte += catalyseur(ids.at(liste[j]->nomEnzyme));
                    ecs.push_back(liste[j]->numeroEC);
                }
                // The index is cast to a signed type for the iterator arithmetic.
                liste.erase(liste.begin() + static_cast<long>(j));
            } else {
                ++j;
            }
        }
        // Ids already written as inhibitors for this element. The second list is walked before the
        // first, and each id is written once, so {J, I, J} then {K, I, E, K} gives J, I, K, E.
        std::vector<std::string> ecrits;
        for (const auto* l : {&r->inhibiteursB, &r->inhibiteursA}) {
            for (const Inhibiteur& inh : *l) {
                const std::string& id = ids.at(inh.nom);
                if (!estPresent(id, ecrits)) {
                    ecrits.push_back(id);
                    texte += inhibiteur(id);
                }
            }
        }
        texte += "</listOfModifiers>\n</reaction>\n";
    }
    // The text closes the reaction list exactly as the writer does. It can then be compared whole
    // with ecritureReactions_xml output.
    return texte + "</listOfReactions>\n";
}

// Each reaction of the two copies holds inhibitors of the same names in the
// same order, same-named ones told apart by their EC number.
void memesListes(const std::vector<Reaction>& copieA, const std::vector<Reaction>& copieB) {
    // ASSERT in a void helper only leaves the helper. The caller goes on, but the failure is still
    // recorded.
    ASSERT_EQ(copieA.size(), copieB.size());
    for (std::size_t k = 0; k < copieA.size(); ++k) {
        // A pointer to member walks both lists of each reaction. Comparing numeroEC, which marks
        // same-named inhibitors, makes any different reordering of equal names between the two
        // runs fail here.
        for (auto liste : {&Reaction::inhibiteursA, &Reaction::inhibiteursB}) {
            const auto& a = copieA[k].*liste;
            const auto& b = copieB[k].*liste;
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t n = 0; n < a.size(); ++n) {
                EXPECT_EQ(a[n].nom, b[n].nom);
                EXPECT_EQ(a[n].numeroEC, b[n].numeroEC);
            }
        }
    }
}

// Small alphabets (3 metabolites, 4 inhibitor names, 5 EC numbers, 4 enzymes) make many of the 300
// reactions per seed match and be absorbed. "A" is both a metabolite and an inhibitor name, so one
// id serves both roles.
TEST(EcritureSbml, AbsorptionIdentiqueALAlgorithmeDirect) {
    const std::vector<std::string> metabolites = {"A", "B", "C"};
    const std::vector<std::string> nomsInhibiteurs = {"x", "y", "z", "A"};
    for (unsigned graine = 1; graine <= 30; ++graine) {
        SCOPED_TRACE(graine);
        std::mt19937 alea(graine);
        const auto tirage = [&alea](std::size_t n) {
            // The draw is uniform over 0 to n−1. Callers always pass n of at least 1.
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(alea);
        };
        std::vector<Reaction> modele;
        for (int k = 0; k < 300; ++k) {
            std::vector<std::string> s, p, ia, ib;
            for (std::size_t n = tirage(3); n > 0; --n) s.push_back(metabolites[tirage(3)]);
            for (std::size_t n = tirage(3); n > 0; --n) p.push_back(metabolites[tirage(3)]);
            for (std::size_t n = tirage(3); n > 0; --n) ia.push_back(nomsInhibiteurs[tirage(4)]);
            for (std::size_t n = tirage(4); n > 0; --n) ib.push_back(nomsInhibiteurs[tirage(4)]);
            modele.push_back(reaction("EC" + itos(static_cast<int>(tirage(5))),
                                      "E" + itos(static_cast<int>(tirage(4))), s, p, tirage(2) == 1,
                                      ia, ib));
            // Same-named inhibitors told apart by their EC number, so an
            // unstable sort that differs between the two runs would show.
            std::vector<Inhibiteur> marquees(modele.back().inhibiteursA.begin(),
                                             modele.back().inhibiteursA.end());
            // Each first-list inhibitor gets its position as its numeroEC. Equal names then stay
            // distinguishable after any sort.
            for (std::size_t n = 0; n < marquees.size(); ++n) {
                marquees[n].numeroEC = itos(static_cast<int>(n));
            }
            modele.back().inhibiteursA = marquees;
        }
        // A few positions repeat an earlier reaction's address.
        std::vector<std::size_t> positions;
        for (std::size_t k = 0; k < modele.size(); ++k) {
            // Every 37th position (k = 36, 73, …) repeats the address of an earlier reaction drawn
            // from 0 to k−1. The same record then appears twice in the list.
            positions.push_back(k % 37 == 36 ? tirage(k) : k);
        }

        // Both runs may sort inhibitor lists in place. Each therefore works on its own copy with
        // the same pointer layout, and memesListes compares the copies afterwards.
        std::vector<Reaction> copieA = modele, copieB = modele;
        std::vector<Reaction*> listeA, listeB;
        for (std::size_t k : positions) {
            listeA.push_back(&copieA[k]);
            listeB.push_back(&copieB[k]);
        }
        std::map<std::string, std::string> ids;
        int compteurA = 0;
        // Ids are registered once, through listeA, and shared by both runs. compteurB starts from
        // the same value so the reaction ids line up.
        for (Reaction* r : listeA) remplirEspeceToId_xml(r, ids, compteurA);
        int compteurB = compteurA;

        std::vector<Reaction*> ecritesA, ecritesB;
        const std::string texteA = ecritureReactions_xml(listeA, ids, ecritesA, compteurA);
        const std::string texteB = reactionsReference(listeB, ids, ecritesB, compteurB);
        ASSERT_EQ(texteA, texteB);
        EXPECT_EQ(compteurA, compteurB);
        ASSERT_EQ(ecritesA.size(), ecritesB.size());
        // At least one reaction must be absorbed, so the seed really exercises absorption.
        EXPECT_LT(ecritesA.size(), listeA.size());  // the draw does absorb
        for (std::size_t k = 0; k < ecritesA.size(); ++k) {
            // Offsets into each copy are compared rather than raw pointers, since the copies are
            // separate arrays.
            EXPECT_EQ(ecritesA[k] - copieA.data(), ecritesB[k] - copieB.data());
        }
        memesListes(copieA, copieB);
    }
}

// Networks of hundreds of thousands of reactions: few of them share their
// metabolites, and one large family is absorbed into its first reaction.
TEST(EcritureSbml, GrandReseau) {
    std::vector<Reaction> reactions;
    const int n = 200000;
    reactions.reserve(n);
    for (int k = 0; k < n; ++k) {
        if (k % 4 == 0) {
            reactions.push_back(reaction("EC" + itos(k % 7), "E", {"S"}, {"P"}, false, {"i"}));
        } else {
            reactions.push_back(reaction("EC1", "E", {"M" + itos(k)}, {"M" + itos(k + 1)}));
        }
    }
    const Lecture lecture = lire(pointeurs(reactions));
    // The count is 200000 − 50000 + 1 = 150001: the 150000 distinct reactions plus the one element
    // for the family.
    EXPECT_EQ(lecture.console, "\nNombre de reactions ecrites: " + itos(n - n / 4 + 1) + "\n");
    // The family's element has 7 catalyst lines, one per EC number, and 1 inhibitor line.
    EXPECT_EQ(modificateurs(lecture.reactions).front().size(), 7u + 1u);  // 7 EC numbers, 1 inhibitor

    // The file takes the reaction list in many pieces: it is the document of
    // those texts all the same.
    const std::string dossier = essai::repertoireTemporaire();
    DansRepertoire dans(dossier);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ecritureReseau_xml(pointeurs(reactions), "reseau.xml"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), lecture.console);
    // The expected file is the header, then lecture_xml's species and reactions, then the closing
    // tags. The comparison uses == to avoid printing a multi-megabyte difference on failure.
    const std::string document = debutDocument(courant() + "/reseau.xml") + lecture.especes +
                                 lecture.reactions + "</model>\n</sbml>\n";
    EXPECT_TRUE(essai::lireFichier(dossier + "/reseau.xml") == document);

    // Written in many pieces to a device that takes none: the first piece
    // that fails stops the writing, and the file is reported.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The count is still printed on standard output before the failure. The network writer reports
    // the failed write on standard error, unlike the list writer, which uses standard output.
    EXPECT_FALSE(ecritureReseau_xml(pointeurs(reactions), "/dev/full"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), lecture.console);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Impossible d'ecrire dans le fichier /dev/full\n");
}

// A network of thousands of reactions, some sharing their inhibitor lists:
// the document, whose species, absorption and reaction elements are made in
// blocks by several threads, is the one that lecture_xml describes, and the
// reactions keep the same lists. The network may also hold some reactions at
// several positions.
TEST(EcritureSbml, DocumentEnBlocsCommeLaLecture) {
    // Both passes use seed 11, so the network is the same; the second also repeats addresses. Its
    // 9000 reactions draw from 40 metabolites, 30 inhibitor names, 20 EC numbers and 50 enzymes.
    for (const bool repetees : {false, true}) {
        SCOPED_TRACE(repetees);
        std::mt19937 alea(11);
        const auto tirage = [&alea](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(alea);
        };
        std::vector<Reaction> modele;
        for (int k = 0; k < 9000; ++k) {
            std::vector<std::string> s, p, ia, ib;
            for (std::size_t n = 1 + tirage(2); n > 0; --n) s.push_back("M" + itos(static_cast<int>(tirage(40))));
            for (std::size_t n = 1 + tirage(2); n > 0; --n) p.push_back("M" + itos(static_cast<int>(tirage(40))));
            for (std::size_t n = tirage(4); n > 0; --n) ia.push_back("I" + itos(static_cast<int>(tirage(30))));
            for (std::size_t n = tirage(3); n > 0; --n) ib.push_back("I" + itos(static_cast<int>(tirage(30))));
            modele.push_back(reaction("EC" + itos(static_cast<int>(tirage(20))),
                                      "E" + itos(static_cast<int>(tirage(50))), s, p, tirage(2) == 1, ia, ib));
            // Same-named inhibitors told apart by their EC number: a sort
            // that orders them otherwise than lecture_xml would show.
            std::vector<Inhibiteur> marquees(modele.back().inhibiteursA.begin(),
                                             modele.back().inhibiteursA.end());
            for (std::size_t n = 0; n < marquees.size(); ++n) marquees[n].numeroEC = itos(static_cast<int>(n));
            modele.back().inhibiteursA = marquees;
            // Reactions of one EC number share their lists, as the search gives them.
            if (k > 0 && tirage(3) == 0) {
                const Reaction& autre = modele[tirage(modele.size() - 1)];
                modele.back().inhibiteursA = autre.inhibiteursA;
                modele.back().inhibiteursB = autre.inhibiteursB;
            }
        }
        std::vector<std::size_t> positions;
        for (std::size_t k = 0; k < modele.size(); ++k) {
            // With repetees, every seventh position points to any reaction, possibly a later one
            // or its own.
            positions.push_back(repetees && k % 7 == 6 ? tirage(modele.size()) : k);
        }
        std::vector<Reaction> copieEcrite = modele, copieLue = modele;
        std::vector<Reaction*> ecrite, lue;
        for (std::size_t k : positions) {
            ecrite.push_back(&copieEcrite[k]);
            lue.push_back(&copieLue[k]);
        }

        const std::string dossier = essai::repertoireTemporaire();
        DansRepertoire dans(dossier);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ecritureReseau_xml(ecrite, "grand.xml"));
        const std::string console = testing::internal::GetCapturedStdout();

        const Lecture lecture = lire(lue);
        EXPECT_EQ(console, lecture.console);
        const std::string document = essai::lireFichier(dossier + "/grand.xml");
        // Compared whole: a difference listed line by line would not fit in memory.
        EXPECT_TRUE(document == ecritureEntete_xml("grand.xml") + ecritureCompartiment_xml() +
                                    lecture.especes + lecture.reactions + "</model>\n</sbml>\n");
        // Enough reaction elements for several blocks.
        std::size_t elements = 0;
        for (std::size_t k = document.find("<reaction "); k != std::string::npos;
             k = document.find("<reaction ", k + 1)) {
            ++elements;
        }
        // More than 6144 reaction elements must be present.
        EXPECT_GT(elements, 3u * 2048u);
        // The writer and lecture_xml must leave their copies' inhibitor lists in the same order.
        memesListes(copieEcrite, copieLue);
    }
}

// Networks written one after the other, each freed before the next is made:
// the records of a later one may take the addresses of earlier ones under
// other names, and each document is still the one that lecture_xml describes.
TEST(EcritureSbml, ReseauxEcritsLUnApresLAutre) {
    const std::string dossier = essai::repertoireTemporaire();
    DansRepertoire dans(dossier);
    // Each round's names include the round number, so no name repeats across rounds. The vectors
    // are freed at the end of each round, so a later round's records may reuse earlier addresses.
    for (int tour = 0; tour < 3; ++tour) {
        SCOPED_TRACE(tour);
        std::vector<Reaction> ecrites;
        for (int k = 0; k < 5000; ++k) {
            // Names use k % 60, so each round has 60 enzymes, substrates and list names, and
            // products use k % 500. Many reactions therefore share species.
            const std::string nom = itos(tour) + "_" + itos(k % 60);
            ecrites.push_back(reaction("EC" + itos(k % 9), "E" + nom, {"S" + nom}, {"P" + itos(k % 500)},
                                       false, {"IA" + nom, "IA" + itos(tour) + "_" + itos(k % 4)},
                                       {"IB" + nom}));
        }
        // lecture_xml gets its own copy, because writing may reorder the inhibitor lists of the
        // records it is given.
        std::vector<Reaction> lues = ecrites;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ecritureReseau_xml(pointeurs(ecrites), "r.xml"));
        const std::string console = testing::internal::GetCapturedStdout();
        const Lecture lecture = lire(pointeurs(lues));
        EXPECT_EQ(console, lecture.console);
        EXPECT_TRUE(essai::lireFichier(dossier + "/r.xml") ==
                    ecritureEntete_xml("r.xml") + ecritureCompartiment_xml() + lecture.especes +
                        lecture.reactions + "</model>\n</sbml>\n");
    }
}

// Documents of several blocks written over longer files, reached by their
// name or through a symbolic link: each file then holds the document alone,
// what is started while it is written to take it to the disk notwithstanding.
TEST(EcritureSbml, DocumentsParDessusDeFichiersPlusLongs) {
    std::vector<Reaction> ecrites;
    for (int k = 0; k < 10000; ++k) {
        ecrites.push_back(reaction("EC" + itos(k % 13), "E" + itos(k % 5), {"M" + itos(k)}, {"M" + itos(k + 1)},
                                   k % 2 == 0, {"I" + itos(k % 3)}));
    }
    std::vector<Reaction> lues = ecrites;
    const Lecture lecture = lire(pointeurs(lues));
    std::string lignes;
    for (const Reaction& r : ecrites) {
        // Each reaction has exactly one substrate and one product. The expected Metatool line is
        // "EC : S = P" for a reversible reaction, or with " => " otherwise.
        lignes += r.numeroEC + " : " + r.substrats[0] + (r.reversible ? " = " : " => ") + r.produits[0] + "\n";
    }

    const std::string dossier = essai::repertoireTemporaire();
    DansRepertoire dans(dossier);
    // The old files hold 16 MiB of 'x', much longer than either document. Any leftover tail would
    // break the equality.
    const std::string ancien(std::size_t{16} << 20, 'x');
    essai::ecrireFichier("cible.xml", ancien);
    essai::ecrireFichier("cible.mto", ancien);
    std::filesystem::create_symlink("cible.xml", "lien.xml");
    std::filesystem::create_symlink("cible.mto", "lien.mto");
    // The first pass writes through the links and the second writes the targets directly. The old
    // content is restored after each pass, so both passes overwrite a longer file.
    for (const std::string nom : {"lien", "cible"}) {
        SCOPED_TRACE(nom);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ecritureReseau_xml(pointeurs(ecrites), nom + ".xml"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), lecture.console);
        // The model id is built from the name as given, so "lien.xml" and "cible.xml" give
        // different headers over the same target.
        EXPECT_TRUE(essai::lireFichier(dossier + "/cible.xml") ==
                    ecritureEntete_xml(nom + ".xml") + ecritureCompartiment_xml() + lecture.especes +
                        lecture.reactions + "</model>\n</sbml>\n");
        EXPECT_TRUE(ecritureReseau_mto(pointeurs(ecrites), nom + ".mto"));
        EXPECT_TRUE(essai::lireFichier(dossier + "/cible.mto") == lignes);
        essai::ecrireFichier("cible.xml", ancien);
        essai::ecrireFichier("cible.mto", ancien);
    }
    // After writing through them, the links are still links. The target was written, not the link
    // replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink("lien.xml"));
    EXPECT_TRUE(std::filesystem::is_symlink("lien.mto"));
}

TEST(EcritureSbml, NomsEchappesEtUtf8Valide) {
    const std::string U_FFFD = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"a&b", "a&amp;b"},
        {"<>\"'", "&lt;&gt;&quot;&apos;"},
        {"a\tb\rc\nd", "a&#9;b&#13;c&#10;d"},
        {"caf\xC3\xA9 \xF0\x9F\x99\x82 \x7F", "caf\xC3\xA9 \xF0\x9F\x99\x82 \x7F"},  // valid UTF-8 kept
        {"caf\xE9", "caf\xC3\xA9"},                                                   // Latin-1
        {"\x85", "\xC2\x85"},                         // lone continuation byte
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},             // overlong form
        {"\xE0\x80\x80", "\xC3\xA0\xC2\x80\xC2\x80"},  // overlong form
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},  // beyond U+10FFFF
        {"x\xE2\x82", "x\xC3\xA2\xC2\x82"},           // cut short at the end
        {"\xE2\x82x", "\xC3\xA2\xC2\x82x"},           // cut short before an ASCII byte
        {std::string("\x01x\x1F\x00", 4), U_FFFD + "x" + U_FFFD + U_FFFD},  // C0 controls
        {"\xED\xA0\x80", U_FFFD},                     // surrogate
        {"\xEF\xBF\xBE\xEF\xBF\xBF", U_FFFD + U_FFFD},  // U+FFFE, U+FFFF
        {U_FFFD, U_FFFD},
    };
    // Each name is the only enzyme of a reaction, so it is always species s1. Only the escaping of
    // its name differs between the cases.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.first);
        std::vector<Reaction> reactions = {reaction("1", c.first, {}, {})};
        EXPECT_EQ(lire(pointeurs(reactions)).especes,
                  "<listOfSpecies>\n<species id=\"s1\" name=\"" + c.second +
                      "\" compartment=\"default\">\n</species>\n</listOfSpecies>\n");
    }

    // Species lines follow the order of the names as they were, not as written:
    // "\xC3\xA9z" comes before "\xE9", though "\xE9" is written "\xC3\xA9".
    std::vector<Reaction> reactions = {reaction("1", "\xE9", {"\xC3\xA9z"}, {})};
    // The raw bytes decide the order: 0xC3 is below 0xE9. The Latin-1 name therefore comes second,
    // although its written form starts with the same bytes as the first.
    EXPECT_EQ(lire(pointeurs(reactions)).especes,
              "<listOfSpecies>\n"
              "<species id=\"s2\" name=\"\xC3\xA9z\" compartment=\"default\">\n</species>\n"
              "<species id=\"s1\" name=\"\xC3\xA9\" compartment=\"default\">\n</species>\n"
              "</listOfSpecies>\n");

    // The model path too.
    const std::string base = essai::repertoireTemporaire();
    // The directory name holds all five characters that XML escapes. The model id built from the
    // absolute path must show each of them escaped.
    const std::string dossier = base + "/a&b<\"'>";
    std::filesystem::create_directory(dossier);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ecritureReseau_xml({}, dossier + "/r.xml"));
    testing::internal::GetCapturedStdout();
    const std::string document = essai::lireFichier(dossier + "/r.xml");
    EXPECT_NE(document.find("<model id=\"" + base + "/a&amp;b&lt;&quot;&apos;&gt;/r.xml\">\n"),
              std::string::npos);
}

TEST(CheminAbsolu, DepuisLeRepertoireDeTravail) {
    const std::string base = essai::repertoireTemporaire();
    DansRepertoire dans(base);
    const std::string rep = courant();
    const std::string parent = rep.substr(0, rep.rfind('/'));
    // The count includes the empty part before the leading "/". remonteeComplete therefore climbs
    // one level more than the directory has.
    const std::size_t m = split(rep, '/').size();  // "/tmp/x" has the parts "", "tmp", "x"
    std::string remonteeComplete;
    for (std::size_t k = 0; k < m; ++k) remonteeComplete += "../";

    // A relative name without "/" is joined to the working directory. A name with a folder is
    // kept, and a name whose ".." climbs past the root loses all directory parts.
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"net.xml", rep + "/net.xml"},
        {"", rep + "/"},
        {"../net.xml", parent + "/net.xml"},
        {"out/net.xml", "out/net.xml"},  // a folder: unchanged
        {"/abs/net.xml", "/abs/net.xml"},
        {"out/", rep + "/out"},  // one part
        {"a/../b.xml", parent + "/../b.xml"},  // the ".." counts, the first part is dropped
        {remonteeComplete + "net.xml", "net.xml"},
        {"../" + remonteeComplete + "net.xml", "net.xml"},  // more ".." than the directory has parts
        {"..", parent + "/"},
        {"C:\\w\\net.xml", rep + "/C:\\w\\net.xml"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(nomAbsolu_xml(c.first), c.second) << "path '" << c.first << "'";
    }

    // From the root, "net.xml" gets a single "/" before it. One ".." already climbs past the root
    // and leaves "net.xml".
    DansRepertoire racine("/");
    EXPECT_EQ(nomAbsolu_xml("net.xml"), "/net.xml");
    EXPECT_EQ(nomAbsolu_xml("../net.xml"), "net.xml");
    EXPECT_EQ(nomAbsolu_xml(""), "/");
}

TEST(CheminAbsolu, RepertoireDeTravailLong) {
    std::string dossier = essai::repertoireTemporaire();
    // Eight components of 120 characters make the working directory longer than 960 characters,
    // which the last check confirms.
    for (int k = 0; k < 8; ++k) dossier += "/" + std::string(120, static_cast<char>('a' + k));
    std::filesystem::create_directories(dossier);
    DansRepertoire dans(dossier);
    EXPECT_EQ(nomAbsolu_xml("net.xml"), courant() + "/net.xml");
    EXPECT_GT(courant().size(), 960u);
}

TEST(CheminAbsolu, RepertoireDeTravailIntrouvable) {
    const std::string sortie = essai::repertoireTemporaire() + "/reseau.xml";
    const std::string disparu = essai::repertoireTemporaire();
    DansRepertoire dans(disparu);
    // The working directory is removed while the process is inside it, so its absolute path can no
    // longer be found.
    ASSERT_EQ(::rmdir(disparu.c_str()), 0);

    std::vector<Reaction> reactions = {reaction("1", "E", {"S"}, {"P"})};
    testing::internal::CaptureStdout();
    try {
        ecritureReseau_xml(pointeurs(reactions), sortie);
        ADD_FAILURE() << "no ArretExecution";
    } catch (const ArretExecution& arret) {
        EXPECT_EQ(arret.message(),
                  "/!\\ impossible d'obtenir le chemin absolu du fichier de sortie");
    }
    // The failure comes before any output and before the file is opened. Nothing is printed and no
    // file is left.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(essai::existe(sortie));
}

TEST(EcritureSbml, FichierImpossibleAEcrire) {
    std::vector<Reaction> reactions = {reaction("1", "E", {"S"}, {"P"})};
    const std::string absent = essai::repertoireTemporaire() + "/absent/reseau.xml";
    for (const std::string& fichier : {absent, std::string("/dev/full")}) {
        SCOPED_TRACE(fichier);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The count is printed on standard output before the write fails. The failure message goes
        // to standard error.
        EXPECT_FALSE(ecritureReseau_xml(pointeurs(reactions), fichier));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Impossible d'ecrire dans le fichier " + fichier + "\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nNombre de reactions ecrites: 1\n");
    }
}

TEST(EcritureMetatool, Lignes) {
    std::vector<Reaction> reactions = {
        reaction("E1", "x", {"A", "B"}, {"P"}, true),
        reaction("E1", "x", {"A", "B"}, {"P"}, false),
        reaction("E2", "x", {}, {"P", "Q"}, false),
        reaction("E3", "x", {"A b", "C+D"}, {}, true),
        reaction("", "x", {}, {}, false),
    };
    const std::string fichier = essai::repertoireTemporaire() + "/reseau.mto";
    EXPECT_TRUE(ecritureReseau_mto(pointeurs(reactions), fichier));
    // " : " follows the EC number, " + " joins the metabolites, "=" marks a reversible reaction
    // and "=>" an irreversible one. An empty side leaves two spaces around the arrow, as in "E2 :
    // => P + Q".
    EXPECT_EQ(essai::lireFichier(fichier),
              "E1 : A + B = P\n"
              "E1 : A + B => P\n"
              "E2 :  => P + Q\n"
              "E3 : A b + C+D = \n"
              " :  => \n");

    // An empty network gives an empty file.
    EXPECT_TRUE(ecritureReseau_mto({}, fichier));
    EXPECT_EQ(essai::lireFichier(fichier), "");
}

// A network of many reactions: its lines, made in blocks by several threads,
// come out in network order, as one line after the other gives them.
TEST(EcritureMetatool, GrandReseauEnOrdre) {
    std::vector<Reaction> reactions;
    std::string attendu;
    // k % 3 substrates and (k / 3) % 3 products cover all nine pairs of list lengths. Every fifth
    // reaction is reversible.
    for (int k = 0; k < 30000; ++k) {
        std::vector<std::string> substrats, produits;
        for (int n = 0; n < k % 3; ++n) substrats.push_back("S" + itos(k + n));
        for (int n = 0; n < (k / 3) % 3; ++n) produits.push_back("P" + itos(k - n));
        const bool reversible = k % 5 == 0;
        reactions.push_back(reaction("EC" + itos(k % 11), "E", substrats, produits, reversible));
        attendu += "EC" + itos(k % 11) + " : ";
        for (std::size_t n = 0; n < substrats.size(); ++n) attendu += (n > 0 ? " + " : "") + substrats[n];
        attendu += reversible ? " = " : " => ";
        for (std::size_t n = 0; n < produits.size(); ++n) attendu += (n > 0 ? " + " : "") + produits[n];
        attendu += "\n";
    }
    const std::string fichier = essai::repertoireTemporaire() + "/grand.mto";
    EXPECT_TRUE(ecritureReseau_mto(pointeurs(reactions), fichier));
    // The comparison uses == so a failure does not print the whole file.
    EXPECT_TRUE(essai::lireFichier(fichier) == attendu);
}

TEST(EcritureMetatool, FichierImpossibleAEcrire) {
    std::vector<Reaction> reactions = {reaction("1", "E", {"S"}, {"P"})};
    const std::string absent = essai::repertoireTemporaire() + "/absent/reseau.mto";
    for (const std::string& fichier : {absent, std::string()}) {
        // When the file cannot be opened, the Metatool writer throws ArretExecution, and the
        // message ends with a newline.
        try {
            ecritureReseau_mto(pointeurs(reactions), fichier);
            ADD_FAILURE() << "no ArretExecution for '" << fichier << "'";
        } catch (const ArretExecution& arret) {
            EXPECT_EQ(arret.message(), "Impossible d'ouvrir " + fichier + "\n");
        }
    }

    testing::internal::CaptureStderr();
    // /dev/full opens but fails on write. Here the writer returns false with a message on standard
    // error instead of throwing.
    EXPECT_FALSE(ecritureReseau_mto(pointeurs(reactions), "/dev/full"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Impossible d'ecrire dans le fichier /dev/full\n");
}

}  // namespace
