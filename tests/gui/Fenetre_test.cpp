// The main window through the toolkit: its form, its callbacks, the query it
// builds and the runs it starts, with the error box replaced by a recorder.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include "Requete.h"
#include "gui.h"
#include "evenements.h"
#include "support.h"

namespace {

using essai::attendreAffichage;
using essai::taper;
using essai::touche;

// Every message passed to Fl::error while enregistrerRapport is installed ends up here, one entry
// per call; SetUp and the tests clear it before the step they check.
std::vector<std::string> rapports;

// Stands in for the error box: it formats the message printf-style and records it, so a refused or
// failing run shows no modal box. vsnprintf cuts anything past 4095 characters, and the cut text
// is what gets stored.
void enregistrerRapport(const char* format, ...) {
    char tampon[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(tampon, sizeof tampon, format, arguments);
    va_end(arguments);
    rapports.push_back(tampon);
}

// Standard output and standard error of the test, kept while it lives.
struct Console {
    std::ostringstream sortie;
    std::ostringstream erreurs;
    // sortie and erreurs are declared before these pointers, so they already exist when the
    // initializer list hands their buffers to cout and cerr.
    std::streambuf* ancienneSortie;
    std::streambuf* anciennesErreurs;
    Console()
        : ancienneSortie(std::cout.rdbuf(sortie.rdbuf())),
          anciennesErreurs(std::cerr.rdbuf(erreurs.rdbuf())) {}
    // Gives the original buffers back before the members are destroyed, so output after the test
    // never lands in a freed stream.
    ~Console() {
        std::cout.rdbuf(ancienneSortie);
        std::cerr.rdbuf(anciennesErreurs);
    }
};

// Fl_Browser lines are numbered from 1, hence the loop from 1 to size(); an empty list gives an
// empty vector.
std::vector<std::string> lignes(Fl_Browser* liste) {
    std::vector<std::string> resultat;
    for (int i = 1; i <= liste->size(); ++i) resultat.push_back(liste->text(i));
    return resultat;
}

// A change of a bound field by the user: the text, then its callback.
void saisirBorne(Input_Numeric* champ, const char* texte) {
    // Setting value() from code does not fire the widget's callback, and the callback is what
    // updates the field's valide flag, so both steps are needed.
    champ->value(texte);
    champ->do_callback();
}

// Two reactions, A to C and C to B, so only their chain links input A to output B, with C as the
// connecting metabolite printed at the end of a run.
const char* const BANQUE_REACTIONS =
    "1.1.1.1\te1\tORG\tA\tC\t?\t1\t1\t7\n"
    "2.2.2.2\te2\tORG\tC\tB\t?\t1\t1\t7\n";
const char* const BANQUE_INHIBITIONS = "1.1.1.1\tORG\tB\t?\t?\n";

// Each test gets a new window and a new temporary folder holding both banks, so no state carries
// over between tests.
class FenetreTest : public ::testing::Test {
protected:
    RenacleGUI* fenetre = nullptr;
    std::string dossier;
    std::string reactions;
    std::string inhibitions;

    void SetUp() override {
        fenetre = new RenacleGUI();
        // Must come after the window is built: the constructor installs its own error box as
        // Fl::error, and this replaces it with the recorder.
        Fl::error = enregistrerRapport;
        rapports.clear();
        dossier = essai::repertoireTemporaire();
        reactions = dossier + "/reactions.tsv";
        inhibitions = dossier + "/inhibitions.tsv";
        essai::ecrireFichier(reactions, BANQUE_REACTIONS);
        essai::ecrireFichier(inhibitions, BANQUE_INHIBITIONS);
    }

    void TearDown() override {
        // Hidden before deletion so the toolkit no longer holds it as a shown window.
        fenetre->hide();
        delete fenetre;
    }

    // A form that runs: A to B through C, both banks, an SBML network file.
    void remplir() {
        fenetre->listeEntrees->add("A");
        fenetre->listeSorties->add("B");
        fenetre->selectionneurReactions->saisie->value(reactions.c_str());
        fenetre->selectionneurInhibitions->saisie->value(inhibitions.c_str());
        // No extension on purpose: the query appends ".xml", so a run writes dossier/res.xml as
        // SBML.
        fenetre->selectionneurReseau->saisie->value((dossier + "/res").c_str());
        // An empty list field means no list file is written.
        fenetre->selectionneurListe->saisie->value("");
    }
};

TEST_F(FenetreTest, LayoutAtStart) {
    RenacleGUI& f = *fenetre;
    EXPECT_EQ(600, f.w());
    EXPECT_EQ(370, f.h());
    EXPECT_STREQ("Quivane", f.label());
    EXPECT_EQ(fl_rgb_color(240, 240, 240), f.color());
    EXPECT_EQ(nullptr, f.resizable());

    // One expected child: its place, size and label, where nullptr means the widget must have no
    // label at all.
    struct Rangee {
        Fl_Widget* widget;
        int x, y, w, h;
        const char* libelle;
    };
    // Must follow the window's child order exactly. The rows from y 375 down lie below the
    // 370-pixel starting height and only come into view once '+' enlarges the window to 550.
    const Rangee rangees[] = {
        {f.saisieEntree, 85, 10, 200, 30, "INPUT  "},
        {f.saisieSortie, 368, 10, 200, 30, "OUTPUT"},
        {f.listeEntrees, 35, 50, 250, 150, nullptr},
        {f.listeSorties, 318, 50, 250, 150, nullptr},
        {f.selectionneurReseau, 255, 210, 30, 30, nullptr},
        {f.selectionneurReseau->saisie, 85, 210, 169, 30, "Réseau "},
        {f.selectionneurListe, 538, 210, 30, 30, nullptr},
        {f.selectionneurListe->saisie, 368, 210, 169, 30, "Liste "},
        {f.selectionneurReactions, 255, 250, 30, 30, nullptr},
        {f.selectionneurReactions->saisie, 85, 250, 169, 30, "Reactions "},
        {f.selectionneurInhibitions, 538, 250, 30, 30, nullptr},
        {f.selectionneurInhibitions->saisie, 368, 250, 169, 30, "Inhibitions "},
        {f.choixProfondeur, 95, 290, 190, 30, "2"},
        {f.choixProfondeur->etiquette, 95, 290, 0, 30, "Profondeur "},
        {f.caseProfondeursInferieures, 300, 290, 17, 17, "Recherche aux profondeurs inférieures"},
        {f.boutonAffichage, 10, 330, 30, 30, "+"},
        {f.boutonReinitialiser, 45, 330, 120, 30, " Réinitialiser"},
        {f.progression, 175, 331, 325, 30, nullptr},
        {f.boutonLancer, 510, 330, 80, 30, "LANCER"},
        {f.separateur, 10, 375, 581, 1, nullptr},
        {f.constantes[0], 85, 390, 75, 30, "KM min="},
        {f.constantes[1], 205, 390, 75, 30, "max="},
        {f.constantes[2], 373, 390, 75, 30, "Kcat min="},
        {f.constantes[3], 493, 390, 75, 30, "max="},
        {f.constantes[4], 85, 430, 75, 30, "PH min="},
        {f.constantes[5], 205, 430, 75, 30, "max="},
        {f.caseInhibition, 85, 470, 17, 17, "Inhibition "},
        {f.constantes[6], 85, 497, 75, 30, "Ki min="},
        {f.constantes[7], 205, 497, 75, 30, "max="},
        {f.constantes[8], 373, 497, 75, 30, "IC50 min="},
        {f.constantes[9], 493, 497, 75, 30, "max="},
    };
    // ASSERT rather than EXPECT, so a different child count stops the test before rangees is read
    // past its end.
    ASSERT_EQ(static_cast<int>(std::size(rangees)), f.children());
    for (int i = 0; i < f.children(); ++i) {
        const Rangee& r = rangees[i];
        SCOPED_TRACE("child " + std::to_string(i));
        EXPECT_EQ(r.widget, f.child(i));
        // Compared as vectors so that a failure prints all four numbers at once.
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                  (std::vector<int>{r.widget->x(), r.widget->y(), r.widget->w(), r.widget->h()}));
        if (r.libelle) {
            EXPECT_STREQ(r.libelle, r.widget->label());
        } else {
            EXPECT_EQ(nullptr, r.widget->label());
        }
    }

    // The names that refusal reports use, which spell "KI" where the label reads "Ki".
    const char* const noms[10] = {"KM min", "KM max", "Kcat min", "Kcat max", "PH min",
                                  "PH max", "KI min", "KI max",   "IC50 min", "IC50 max"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(noms[i], f.constantes[i]->nom);
        EXPECT_TRUE(f.constantes[i]->valide);
    }
    // Index 1 is the item labelled "2", the default depth. size() counts the menu's closing empty
    // item too, so 5 means four depths, 1 to 4.
    EXPECT_EQ(1, f.choixProfondeur->value());
    ASSERT_EQ(5, f.choixProfondeur->size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::to_string(i + 1), f.choixProfondeur->menu()[i].label());
    EXPECT_EQ(0, f.caseInhibition->value());
    EXPECT_EQ(0, f.caseProfondeursInferieures->value());
    EXPECT_EQ(0.0f, f.progression->minimum());
    EXPECT_EQ(1.0f, f.progression->maximum());
    EXPECT_EQ(0.0f, f.progression->value());
    EXPECT_EQ(fl_rgb_color(136, 136, 136), f.progression->color());
    EXPECT_EQ(fl_rgb_color(68, 68, 255), f.progression->selection_color());
    EXPECT_EQ(FL_WHITE, f.progression->labelcolor());
    for (Fl_Widget* bouton : {static_cast<Fl_Widget*>(f.boutonAffichage),
                              static_cast<Fl_Widget*>(f.boutonReinitialiser),
                              static_cast<Fl_Widget*>(f.boutonLancer)}) {
        EXPECT_EQ(fl_rgb_color(220, 220, 220), bouton->color());
    }
    for (Fl_Input* champ : {f.selectionneurReseau->saisie, f.selectionneurListe->saisie,
                            f.selectionneurReactions->saisie, f.selectionneurInhibitions->saisie}) {
        EXPECT_STREQ("", champ->value());
    }
    // FL_WHEN_ENTER_KEY makes both name fields call back only on Enter, not on each keystroke.
    EXPECT_EQ(FL_WHEN_ENTER_KEY, f.saisieEntree->when());
    EXPECT_EQ(FL_WHEN_ENTER_KEY, f.saisieSortie->when());
}

TEST_F(FenetreTest, EnterMovesTheNameIntoItsList) {
    // The window must be shown and drawn, since taper and touche deliver real events through it.
    fenetre->show();
    attendreAffichage();

    taper(fenetre->saisieEntree, "ATP");
    touche(fenetre, FL_Enter, "");
    EXPECT_EQ((std::vector<std::string>{"ATP"}), lignes(fenetre->listeEntrees));
    EXPECT_STREQ("", fenetre->saisieEntree->value());
    // Nothing has changed since: Enter adds nothing.
    touche(fenetre, FL_Enter, "");
    EXPECT_EQ(1, fenetre->listeEntrees->size());
    // The same name again, then a field emptied by editing.
    taper(fenetre->saisieEntree, "ATP");
    touche(fenetre, FL_Enter, "");
    // Typing and then erasing marks the field as changed though it is empty, so Enter adds an
    // empty line; the lists also accept duplicates.
    taper(fenetre->saisieEntree, "x");
    touche(fenetre, FL_BackSpace, "");
    touche(fenetre, FL_Enter, "");
    EXPECT_EQ((std::vector<std::string>{"ATP", "ATP", ""}), lignes(fenetre->listeEntrees));

    taper(fenetre->saisieSortie, "pyruvate");
    // The keypad Enter key adds the name the same way.
    touche(fenetre, FL_KP_Enter, "");
    taper(fenetre->saisieSortie, "B");
    touche(fenetre, FL_Enter, "");
    EXPECT_EQ((std::vector<std::string>{"pyruvate", "B"}), lignes(fenetre->listeSorties));
    EXPECT_STREQ("", fenetre->saisieSortie->value());
    // Names entered as outputs never reach the input list.
    EXPECT_EQ(3, fenetre->listeEntrees->size());
}

TEST_F(FenetreTest, ReleaseOnAListRemovesTheSelectedLine) {
    for (const char* nom : {"s1", "s2", "s3", "s4"}) fenetre->listeSorties->add(nom);
    fenetre->listeEntrees->add("e1");

    // value(0) means no line is selected, and the callback then removes nothing.
    fenetre->listeSorties->value(0);
    fenetre->listeSorties->do_callback();
    EXPECT_EQ(4, fenetre->listeSorties->size()) << "no line selected";

    // Lines are numbered from 1, so 3 is "s3"; the other list is untouched.
    fenetre->listeSorties->value(3);
    fenetre->listeSorties->do_callback();
    EXPECT_EQ((std::vector<std::string>{"s1", "s2", "s4"}), lignes(fenetre->listeSorties));
    EXPECT_EQ(1, fenetre->listeEntrees->size());

    fenetre->listeEntrees->value(1);
    fenetre->listeEntrees->do_callback();
    EXPECT_EQ(0, fenetre->listeEntrees->size());
}

TEST_F(FenetreTest, PlusAndMinusShowAndHideTheBounds) {
    fenetre->show();
    attendreAffichage();
    // '+' switches from 370 to 550 pixels high and relabels itself "-".
    fenetre->boutonAffichage->do_callback();
    EXPECT_EQ(550, fenetre->h());
    EXPECT_EQ(600, fenetre->w());
    EXPECT_STREQ("-", fenetre->boutonAffichage->label());
    // The widgets keep their places: the bounds come into view, unscaled.
    EXPECT_EQ(497, fenetre->constantes[9]->y());
    EXPECT_EQ(30, fenetre->constantes[9]->h());
    EXPECT_EQ(375, fenetre->separateur->y());
    EXPECT_EQ(330, fenetre->boutonLancer->y());

    fenetre->boutonAffichage->do_callback();
    EXPECT_EQ(370, fenetre->h());
    EXPECT_STREQ("+", fenetre->boutonAffichage->label());

    // The toggle acts only at 370 or 550 pixels; at 400 it changes neither the height nor its
    // label.
    fenetre->resize(fenetre->x(), fenetre->y(), 600, 400);
    fenetre->boutonAffichage->do_callback();
    EXPECT_EQ(400, fenetre->h()) << "any other height is left alone";
    EXPECT_STREQ("+", fenetre->boutonAffichage->label());
}

// The dark pixels of a strip of the window, as drawn on the screen.
int pixelsSombres(RenacleGUI* f, int x, int y, int l, int h) {
    // make_current makes the read use this window's coordinates.
    f->make_current();
    // With a null buffer, fl_read_image allocates 3 bytes per pixel for RGB, which the caller
    // frees with delete[].
    unsigned char* image = fl_read_image(nullptr, x, y, l, h);
    int sombres = 0;
    for (int i = 0; i < l * h; ++i) {
        // A pixel is dark when its three channels sum below 384, an average under 128: black text
        // at 0,0,0 counts, the 240,240,240 background (sum 720) does not.
        if (image[3 * i] + image[3 * i + 1] + image[3 * i + 2] < 3 * 128) ++sombres;
    }
    delete[] image;
    return sombres;
}

TEST_F(FenetreTest, CheckBoxCaptionsComeBackAfterAPartialExpose) {
    // Enlarged first so the Inhibition row at y 470 is inside the window when it is shown.
    fenetre->boutonAffichage->do_callback();
    // Away from the corner where other test windows open, since the pixels
    // are read from the screen.
    fenetre->position(640, 420);
    fenetre->show();
    attendreAffichage();
    // The captions stand right of their 17 pixel boxes; a window that covered
    // only the captions and goes away must not leave them blank.
    struct Bande {
        int x, y, l, h;
    };
    // The first strip covers the caption of caseProfondeursInferieures, right of its box at x 300.
    // The second covers the caption of caseInhibition, right of its box at x 85.
    for (Bande b : {Bande{400, 290, 150, 17}, Bande{110, 470, 60, 17}}) {
        // A loaded display server may take a while to map and draw the window.
        for (int essai = 0; essai < 250 && pixelsSombres(fenetre, b.x, b.y, b.l, b.h) <= 20; ++essai) {
            Fl::wait(0.02);
        }
        ASSERT_GT(pixelsSombres(fenetre, b.x, b.y, b.l, b.h), 20);
        // Damages only the caption's rectangle and flushes, so the redraw covers the caption but
        // not its box; the text must still be there afterwards.
        fenetre->damage(FL_DAMAGE_EXPOSE, b.x, b.y, b.l, b.h);
        Fl::flush();
        EXPECT_GT(pixelsSombres(fenetre, b.x, b.y, b.l, b.h), 20) << b.x << "," << b.y;
    }
}

TEST_F(FenetreTest, ResetEmptiesTheFormAndKeepsFilesBarAndHeight) {
    RenacleGUI& f = *fenetre;
    f.saisieEntree->value("a");
    f.saisieSortie->value("b");
    f.listeEntrees->add("A");
    f.listeSorties->add("B");
    // All ten bounds are made valid first, then bound 3 is made invalid, so the reset has to
    // restore its valide flag as well as its text.
    for (int i = 0; i < 10; ++i) saisirBorne(f.constantes[i], "5");
    saisirBorne(f.constantes[3], "x");
    ASSERT_FALSE(f.constantes[3]->valide);
    f.caseInhibition->value(1);
    f.caseProfondeursInferieures->value(1);
    // picked() selects item 3, labelled "4", and the choice shows the pick as its own label.
    f.choixProfondeur->picked(&f.choixProfondeur->menu()[3]);
    ASSERT_STREQ("4", f.choixProfondeur->label());
    f.selectionneurReactions->saisie->value("r.tsv");
    f.selectionneurReseau->saisie->value("res.mto");
    f.progression->label("Fin");
    f.progression->value(1.0f);
    f.boutonAffichage->do_callback();

    // Resetting clears names, lists, bounds, validity, both boxes and the depth. It keeps the file
    // fields, the progress bar and the enlarged height.
    f.boutonReinitialiser->do_callback();

    EXPECT_STREQ("", f.saisieEntree->value());
    EXPECT_STREQ("", f.saisieSortie->value());
    EXPECT_EQ(0, f.listeEntrees->size());
    EXPECT_EQ(0, f.listeSorties->size());
    for (Input_Numeric* c : f.constantes) {
        EXPECT_STREQ("", c->value());
        EXPECT_TRUE(c->valide);
    }
    EXPECT_EQ(0, f.caseInhibition->value());
    EXPECT_EQ(0, f.caseProfondeursInferieures->value());
    EXPECT_STREQ("2", f.choixProfondeur->label());
    EXPECT_EQ(1, f.choixProfondeur->value());
    EXPECT_STREQ("r.tsv", f.selectionneurReactions->saisie->value());
    EXPECT_STREQ("res.mto", f.selectionneurReseau->saisie->value());
    EXPECT_STREQ("Fin", f.progression->label());
    EXPECT_EQ(1.0f, f.progression->value());
    EXPECT_EQ(550, f.h());
}

TEST_F(FenetreTest, QueryFromTheForm) {
    RenacleGUI& f = *fenetre;
    // A duplicate and an empty name are kept in the query as they stand.
    for (const char* nom : {"A", "A", ""}) f.listeEntrees->add(nom);
    for (const char* nom : {"B", "D"}) f.listeSorties->add(nom);
    // Item 2 is labelled "3", so the query's depth is 3.
    f.choixProfondeur->picked(&f.choixProfondeur->menu()[2]);
    f.caseProfondeursInferieures->value(1);
    f.caseInhibition->value(1);
    f.selectionneurReactions->saisie->value(reactions.c_str());
    f.selectionneurInhibitions->saisie->value(inhibitions.c_str());
    f.selectionneurReseau->saisie->value("res.xml");
    f.selectionneurListe->saisie->value("liste");
    const char* bornes[10] = {"1.5", "", "-", "7.", "6", "8", "", "0.5", "abc", "-2"};
    for (int i = 0; i < 10; ++i) f.constantes[i]->value(bornes[i]);

    // Captures stdout before the query is built, since its constructor prints lines that are
    // checked below.
    Console console;
    Requete requete(&f);

    EXPECT_EQ((std::vector<std::string>{"A", "A", ""}), requete.entrees);
    EXPECT_EQ((std::vector<std::string>{"B", "D"}), requete.sorties);
    EXPECT_EQ(3, requete.profondeur);
    EXPECT_TRUE(requete.rechercheProfondeursInferieures);
    EXPECT_TRUE(requete.rechercheToutesInhibitions);
    // The streams hold the contents of the bank files, not their paths.
    EXPECT_EQ(BANQUE_REACTIONS, requete.fluxReactions.str());
    EXPECT_EQ(BANQUE_INHIBITIONS, requete.fluxInhibitions.str());
    EXPECT_FALSE(requete.formatBKMS);
    EXPECT_EQ("res.xml", requete.fichierSortie);
    EXPECT_FALSE(requete.formatMto);
    EXPECT_EQ("liste", requete.fichierListe);
    // A text that is no whole number keeps the bound's default.
    EXPECT_EQ((std::vector<float>{1.5f, 99999.0f, -99999.0f, 7.0f, 6.0f, 8.0f, -99999.0f, 0.5f,
                                  -99999.0f, -2.0f}),
              (std::vector<float>{requete.kmMin, requete.kmMax, requete.kcatMin, requete.kcatMax,
                                  requete.phMin, requete.phMax, requete.kiMin, requete.kiMax,
                                  requete.ic50Min, requete.ic50Max}));
    // The reaction bank's path, then the box's value as a raw byte, a tab and
    // the option.
    EXPECT_EQ(reactions + "\n\x01\t1\n", console.sortie.str());

    // Default form: depth 2, no option, no list file, unfiltered bounds.
    reinitialisation(nullptr, &f);
    // The reset keeps the file fields, so the list field is emptied by hand.
    f.selectionneurListe->saisie->value("");
    // str("") drops what the first query printed, so only the second query's lines are compared.
    console.sortie.str("");
    Requete parDefaut(&f);
    EXPECT_TRUE(parDefaut.entrees.empty());
    EXPECT_EQ(2, parDefaut.profondeur);
    EXPECT_FALSE(parDefaut.rechercheProfondeursInferieures);
    EXPECT_FALSE(parDefaut.rechercheToutesInhibitions);
    EXPECT_EQ("", parDefaut.fichierListe);
    EXPECT_EQ(-99999.0f, parDefaut.kmMin);
    EXPECT_EQ(99999.0f, parDefaut.ic50Max);
    // An unticked box prints as a NUL byte followed by a tab and 0.
    EXPECT_EQ(reactions + "\n" + std::string(1, '\0') + "\t0\n", console.sortie.str());
}

TEST_F(FenetreTest, NetworkFileNameChoosesTheFormat) {
    remplir();
    struct Cas {
        const char* saisi;
        const char* nom;
        bool mto;
    };
    // Going by these cases, a lowercase ".xml" name is kept; a name holding a lowercase ".mto",
    // even followed by a dot, is kept and chooses Metatool; any other name gets ".xml" appended,
    // with case mattering ("res.MTO" becomes "res.MTO.xml").
    const Cas cas[] = {
        {"res.xml", "res.xml", false},     {"res", "res.xml", false},
        {"res.mto", "res.mto", true},      {"res.mto.", "res.mto.", true},
        {"res.XML", "res.XML.xml", false}, {"a.", "a..xml", false},
        {"res.MTO", "res.MTO.xml", false}, {"v1.2/res", "v1.2/res.xml", false},
        {"/tmp/x.y/r.mto", "/tmp/x.y/r.mto", true},
        // No name at all stays empty: the SBML writer then reports it.
        {"", "", false},
    };
    // Each query prints its lines on stdout, so they are captured for the whole loop.
    Console console;
    for (const Cas& c : cas) {
        fenetre->selectionneurReseau->saisie->value(c.saisi);
        Requete requete(fenetre);
        EXPECT_EQ(c.nom, requete.fichierSortie) << "'" << c.saisi << "'";
        EXPECT_EQ(c.mto, requete.formatMto) << "'" << c.saisi << "'";
    }
}

TEST_F(FenetreTest, LaunchRefusesAnIncompleteForm) {
    struct Cas {
        std::vector<const char*> entrees;
        std::vector<const char*> sorties;
        std::vector<int> invalides;  // indices of bounds holding an invalid text
        const char* rapport;
    };
    // Missing lists are reported alone, ahead of any invalid bound (the fourth case), and invalid
    // bounds are listed in index order whatever order they were entered (9, 6, 3 gives Kcat max,
    // KI min, IC50 max).
    const Cas cas[] = {
        {{}, {}, {}, "INPUT manquant(s)\nOUTPUT manquant(s)\n"},
        {{"A"}, {}, {}, "OUTPUT manquant(s)\n"},
        {{}, {"B"}, {}, "INPUT manquant(s)\n"},
        {{}, {"B"}, {0}, "INPUT manquant(s)\n"},
        {{"A"}, {"B"}, {0, 5}, "Valeur(s) invalide(s) pour:\n- KM min\n- PH max\n"},
        {{"A"}, {"B"}, {9, 6, 3}, "Valeur(s) invalide(s) pour:\n- Kcat max\n- KI min\n- IC50 max\n"},
    };
    remplir();
    fenetre->show();
    attendreAffichage();
    // The hidden bounds are still checked on launch.
    ASSERT_EQ(370, fenetre->h()) << "the bounds are hidden";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.rapport);
        // Each case starts from a reset form; the file fields, which the reset keeps, stay as
        // remplir set them.
        reinitialisation(nullptr, fenetre);
        for (const char* nom : c.entrees) fenetre->listeEntrees->add(nom);
        for (const char* nom : c.sorties) fenetre->listeSorties->add(nom);
        // Bound 5 gets a text with two points, showing that it is refused like plain letters.
        for (int i : c.invalides) saisirBorne(fenetre->constantes[i], i == 5 ? "1.2.3" : "x");
        // Cleared after the form is filled, so only what the launch itself reports is compared.
        rapports.clear();
        Console console;

        fenetre->boutonLancer->do_callback();

        EXPECT_EQ(std::vector<std::string>{c.rapport}, rapports);
        // Not even the query's first lines appear, so a refusal happens before the query is built.
        EXPECT_EQ("", console.sortie.str()) << "nothing runs";
        EXPECT_TRUE(fenetre->boutonLancer->active());
        // A refusal leaves the progress bar blank and empty and Lancer active.
        EXPECT_EQ(nullptr, fenetre->progression->label());
        EXPECT_EQ(0.0f, fenetre->progression->value());
        EXPECT_EQ(c.entrees.size(), static_cast<std::size_t>(fenetre->listeEntrees->size()));
    }

    // A "-" alone passes the form's test.
    reinitialisation(nullptr, fenetre);
    remplir();
    rapports.clear();
    // "-" is valid in the form, though the query turns it into the bound's default.
    saisirBorne(fenetre->constantes[0], "-");
    ASSERT_TRUE(fenetre->constantes[0]->valide);
    Console console;
    fenetre->boutonLancer->do_callback();
    EXPECT_TRUE(rapports.empty());
    // The run got past its first step, so the form was accepted.
    EXPECT_NE(std::string::npos, console.sortie.str().find("Gestion des parametres FAIT"));
}

// What the window showed at each moment the run handed control to the
// toolkit, with the console lines written until then.
struct Etape {
    std::string texte;
    float valeur;
    std::string console;
    bool lancerActif;
};

// Shared by the test and observer: the watched window, its captured console and the steps seen so
// far.
struct Espion {
    RenacleGUI* fenetre;
    Console* console;
    std::vector<Etape> etapes;
};

// Called by the toolkit each time the event loop runs. Only a change of progress label records a
// new step, so repeated checks during one step collapse into one entry; a missing label counts as
// "".
void observer(void* donnees) {
    Espion* e = static_cast<Espion*>(donnees);
    const char* texte = e->fenetre->progression->label();
    Etape etape{texte ? texte : "", e->fenetre->progression->value(), e->console->sortie.str(),
                e->fenetre->boutonLancer->active() != 0};
    if (e->etapes.empty() || e->etapes.back().texte != etape.texte) e->etapes.push_back(etape);
}

// Suffix test: false when fin is longer than texte, true when fin is empty.
bool finitPar(const std::string& texte, const std::string& fin) {
    return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

TEST_F(FenetreTest, RunShowsItsFiveStepsAndWritesTheFiles) {
    remplir();
    fenetre->selectionneurListe->saisie->value((dossier + "/liste.csv").c_str());
    fenetre->show();
    attendreAffichage();
    Console console;
    Espion espion{fenetre, &console, {}};
    // The check is removed right after the run, since espion is a local that later event loops
    // must not reach.
    Fl::add_check(observer, &espion);
    fenetre->boutonLancer->do_callback();
    Fl::remove_check(observer, &espion);

    EXPECT_TRUE(rapports.empty());
    ASSERT_EQ(5u, espion.etapes.size());
    // Each step's console ends with the line that closed the step before it, and Lancer stays
    // inactive through all five.
    const Etape attendu[] = {
        {"Traitement des informations", 0.2f, "", false},
        {"Recherche de reactions", 0.4f, "Gestion des parametres FAIT\n", false},
        {"Assemblage du réseau", 0.6f, "Recherche des reactions et inhibitions FAIT\n\n", false},
        {"Ecriture des fichiers", 0.8f, "Traitement des reactions trouvees FAIT\n", false},
        {"Fin", 1.0f, "Nombre de reactions finales: 2\n\n\nmetabolite de connexions:\n\tC\n", false},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(attendu[i].texte);
        EXPECT_EQ(attendu[i].texte, espion.etapes[i].texte);
        EXPECT_EQ(attendu[i].valeur, espion.etapes[i].valeur);
        EXPECT_TRUE(finitPar(espion.etapes[i].console, attendu[i].console)) << espion.etapes[i].console;
        EXPECT_FALSE(espion.etapes[i].lancerActif);
    }
    EXPECT_EQ("", espion.etapes[0].console);

    const std::string sortie = console.sortie.str();
    // The run's output opens with the query's two lines, then the first step's FAIT line.
    EXPECT_EQ(0u, sortie.find(reactions + "\n" + std::string(1, '\0') + "\t0\nGestion des parametres FAIT\n"));
    EXPECT_NE(std::string::npos,
              sortie.find("Recherche des reactions et inhibitions FAIT\n\n\nTraitement des reactions trouvees:\n"));
    EXPECT_EQ(std::string::npos, sortie.find("FIN"));
    EXPECT_EQ(std::string::npos, sortie.find("-> "));
    // This line appears because a list file was named, and liste.csv is then written.
    EXPECT_NE(std::string::npos, sortie.find("Nombre de reactions ecrites: "));
    EXPECT_NE(std::string::npos, essai::lireFichier(dossier + "/res.xml").find("<sbml"));
    EXPECT_NE(std::string::npos, essai::lireFichier(dossier + "/liste.csv").find("1.1.1.1"));
    EXPECT_STREQ("Fin", fenetre->progression->label());
    EXPECT_EQ(1.0f, fenetre->progression->value());
    EXPECT_TRUE(fenetre->boutonLancer->active());
}

TEST_F(FenetreTest, EveryRunReloadsTheBanks) {
    remplir();
    // A ".mto" name makes this run write Metatool instead of SBML.
    fenetre->selectionneurReseau->saisie->value((dossier + "/res.mto").c_str());
    Console console;
    fenetre->boutonLancer->do_callback();
    EXPECT_NE(std::string::npos, console.sortie.str().find("Nombre de reactions finales: 2\n"));
    const std::string metatool = essai::lireFichier(dossier + "/res.mto");
    EXPECT_NE(std::string::npos, metatool.find("1.1.1.1"));
    // With no list file named, no list line is printed and no liste.csv is created.
    EXPECT_EQ(std::string::npos, console.sortie.str().find("Nombre de reactions ecrites"));
    EXPECT_FALSE(essai::existe(dossier + "/liste.csv"));

    // Without its second reaction the bank joins nothing any more.
    essai::ecrireFichier(reactions, "1.1.1.1\te1\tORG\tA\tC\t?\t1\t1\t7\n");
    console.sortie.str("");
    // The second launch sees the rewritten bank, showing that it is read again on each run, not
    // kept from the first.
    fenetre->boutonLancer->do_callback();
    const std::string sortie = console.sortie.str();
    EXPECT_NE(std::string::npos, sortie.find("Gestion des parametres FAIT"));
    EXPECT_NE(std::string::npos, sortie.find("Nombre de reactions finales: 0\n"));
    EXPECT_STREQ("Fin", fenetre->progression->label());
    EXPECT_TRUE(rapports.empty());
}

TEST_F(FenetreTest, AnEngineErrorStopsTheRunAndKeepsTheForm) {
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        std::string rapport;
        // nullptr means the run fails before its first FAIT line.
        const char* dernierePartieEcrite;  // the last console line of the run
    };
    const std::string absent = dossier + "/absente.tsv";
    const std::string mtoImpossible = dossier + "/pas/de/dossier.mto";
    const Cas cas[] = {
        {"unreadable bank",
         [&] { fenetre->selectionneurReactions->saisie->value(absent.c_str()); },
         "/!\\ Impossible de lire le fichier " + absent + "\n", nullptr},
        {"unreadable inhibition bank",
         [&] { fenetre->selectionneurInhibitions->saisie->value(absent.c_str()); },
         "/!\\ Impossible de lire le fichier " + absent + "\n", nullptr},
        {"malformed pH",
         [&] { essai::ecrireFichier(reactions, "1.1.1.1\te1\tORG\tA\tB\t?\t1\t1\t5-6-7\n"); },
         "Probleme avec une des valeurs de pH dans la banque de reaction\n",
         "Gestion des parametres FAIT\n"},
        {"unopenable Metatool file",
         [&] { fenetre->selectionneurReseau->saisie->value(mtoImpossible.c_str()); },
         "Impossible d'ouvrir " + mtoImpossible + "\n", "Traitement des reactions trouvees FAIT\n"},
        {"list file over the network file",
         [&] {
             fenetre->selectionneurReseau->saisie->value((dossier + "/res").c_str());
             // Another spelling of the network file's path is still detected as the same file.
             fenetre->selectionneurListe->saisie->value((dossier + "/./res.xml").c_str());
         },
         "Le fichier de la liste et le fichier du reseau sont le meme fichier: " + dossier +
             "/./res.xml\n",
         nullptr},
    };
    fenetre->show();
    attendreAffichage();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reinitialisation(nullptr, fenetre);
        // Rewritten for each case, since the pH case replaces the bank's contents.
        essai::ecrireFichier(reactions, BANQUE_REACTIONS);
        remplir();
        c.preparer();
        rapports.clear();
        Console console;

        fenetre->boutonLancer->do_callback();

        EXPECT_EQ(std::vector<std::string>{c.rapport}, rapports);
        const std::string sortie = console.sortie.str();
        // When a line is named, the output must end there, so nothing after the failing step was
        // printed.
        if (c.dernierePartieEcrite) {
            EXPECT_TRUE(finitPar(sortie, c.dernierePartieEcrite)) << sortie;
        } else {
            EXPECT_EQ(std::string::npos, sortie.find("FAIT")) << sortie;
        }
        EXPECT_EQ(std::string::npos, sortie.find("Nombre de reactions finales"));
        // A failed run resets the progress bar to no label and zero, reactivates Lancer and keeps
        // both lists.
        EXPECT_EQ(nullptr, fenetre->progression->label());
        EXPECT_EQ(0.0f, fenetre->progression->value());
        EXPECT_TRUE(fenetre->boutonLancer->active());
        EXPECT_EQ((std::vector<std::string>{"A"}), lignes(fenetre->listeEntrees));
        EXPECT_EQ((std::vector<std::string>{"B"}), lignes(fenetre->listeSorties));
    }

    // The same window runs again once the form is right.
    essai::ecrireFichier(reactions, BANQUE_REACTIONS);
    fenetre->selectionneurReseau->saisie->value((dossier + "/res").c_str());
    fenetre->selectionneurListe->saisie->value("");
    rapports.clear();
    Console console;
    fenetre->boutonLancer->do_callback();
    EXPECT_TRUE(rapports.empty());
    EXPECT_NE(std::string::npos, console.sortie.str().find("Nombre de reactions finales: 2\n"));
    EXPECT_STREQ("Fin", fenetre->progression->label());
}

// Reads the text of the open alert box and closes it.
struct Alerte {
    std::string texte;
    int essais = 0;
};

// Timeout callback that runs inside the modal loop of the error box. It polls every 0.05 s and,
// after 200 tries (about 10 s) with no modal window, exits the process with status 1.
void lireAlerte(void* donnees) {
    Alerte* a = static_cast<Alerte*>(donnees);
    Fl_Window* modale = Fl::modal();
    if (modale == nullptr) {
        if (++a->essais > 200) {
            std::fprintf(stderr, "the alert box never opened\n");
            std::_Exit(1);
        }
        Fl::repeat_timeout(0.05, lireAlerte, donnees);
        return;
    }
    for (int i = 0; i < modale->children(); ++i) {
        Fl_Box* boite = dynamic_cast<Fl_Box*>(modale->child(i));
        // Skips boxes with no label or a one-character label, keeping the last longer one as the
        // message.
        if (boite && boite->label() && std::strlen(boite->label()) > 1) a->texte = boite->label();
    }
    // Hiding the modal window ends its loop, so the pending Fl::error call returns.
    modale->hide();
}

TEST_F(FenetreTest, ErrorBoxPrintsAndShowsTheMessage) {
    // The recorder is cleared before a new window is built, to show that the constructor itself
    // installs boiteErreur; it stays installed for this test.
    delete fenetre;
    Fl::error = nullptr;
    fenetre = new RenacleGUI();
    ASSERT_EQ(&boiteErreur, Fl::error) << "the window installs its error box";

    struct Cas {
        const char* message;
        const char* console;
        const char* boite;
    };
    // The console keeps a closing newline or adds a missing one, while the box drops it. The "%"
    // reaches the box unchanged because the message is passed through "%s".
    const Cas cas[] = {
        {"INPUT manquant(s)\nOUTPUT manquant(s)\n", "INPUT manquant(s)\nOUTPUT manquant(s)\n",
         "INPUT manquant(s)\nOUTPUT manquant(s)"},
        {"/!\\ 100% sans fin de ligne", "/!\\ 100% sans fin de ligne\n", "/!\\ 100% sans fin de ligne"},
    };
    for (const Cas& c : cas) {
        Console console;
        Alerte alerte;
        Fl::add_timeout(0.05, lireAlerte, &alerte);
        Fl::error("%s", c.message);
        EXPECT_EQ(c.console, console.erreurs.str());
        EXPECT_EQ(c.boite, alerte.texte);
    }
}

// The text of the open alert box as the toolkit draws it: the width and height
// of its label measured with the label's symbols interpreted, as a box draws
// them; then the box is closed.
struct AlerteDessinee {
    int largeur = -1;
    int hauteur = -1;
    Fl_Font police = FL_HELVETICA;
    Fl_Fontsize taille = FL_NORMAL_SIZE;
    int essais = 0;
};

// Like lireAlerte, but it measures the label with symbol parsing on, the way the box draws it, in
// the box's own font and size.
void mesurerAlerte(void* donnees) {
    AlerteDessinee* a = static_cast<AlerteDessinee*>(donnees);
    Fl_Window* modale = Fl::modal();
    if (modale == nullptr) {
        if (++a->essais > 200) {
            std::fprintf(stderr, "the alert box never opened\n");
            std::_Exit(1);
        }
        Fl::repeat_timeout(0.05, mesurerAlerte, donnees);
        return;
    }
    for (int i = 0; i < modale->children(); ++i) {
        Fl_Box* boite = dynamic_cast<Fl_Box*>(modale->child(i));
        if (boite && boite->label() && std::strlen(boite->label()) > 1) {
            a->police = boite->labelfont();
            a->taille = boite->labelsize();
            fl_font(a->police, a->taille);
            // Zeroed before measuring, since fl_measure takes the widths in these variables as its
            // wrap limit; the -1 start values also tell whether any label was found.
            a->largeur = a->hauteur = 0;
            fl_measure(boite->label(), a->largeur, a->hauteur, 1);
        }
    }
    modale->hide();
}

// The error box shows a message whole, also one holding the toolkit's symbol
// mark "@" (a bank path in a folder "user@host", say).
TEST_F(FenetreTest, ErrorBoxShowsAnAtSignAsItIs) {
    delete fenetre;
    fenetre = new RenacleGUI();
    ASSERT_EQ(&boiteErreur, Fl::error);
    fenetre->show();
    attendreAffichage();

    const char* const messages[] = {
        "/!\\ Impossible de lire le fichier /home/u@serveur/reactions.tsv\n",
        "@debut du message",
        "a@@b et c@d\nligne 2 @x",
    };
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        Console console;
        AlerteDessinee alerte;
        Fl::add_timeout(0.05, mesurerAlerte, &alerte);
        Fl::error("%s", message);
        // Standard error gets the message as given, plus a newline when it lacks one.
        EXPECT_EQ(std::string(message) + (finitPar(message, "\n") ? "" : "\n"), console.erreurs.str());

        std::string texte = message;
        if (finitPar(texte, "\n")) texte.pop_back();
        ASSERT_GE(alerte.largeur, 0) << "no message in the alert box";
        // fl_font and fl_measure need a current window to measure in.
        fenetre->make_current();
        fl_font(alerte.police, alerte.taille);
        int largeur = 0, hauteur = 0;
        // The plain text measured with symbols off. Equal sizes mean the box drew every "@" as a
        // literal character.
        fl_measure(texte.c_str(), largeur, hauteur, 0);
        EXPECT_EQ(largeur, alerte.largeur);
        EXPECT_EQ(hauteur, alerte.hauteur);
    }
}

}  // namespace
