// The window's own widgets, driven through the toolkit: typing, picking,
// dialogs and drawing, in real windows of the test's display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "Choix.h"
#include "Input_File.h"
#include "Input_Numeric.h"
#include "Ligne.h"
#include "selectionneur_fichier.h"
#include "evenements.h"
#include "support.h"

namespace {

using essai::attendreAffichage;
using essai::taper;
using essai::touche;

// The callback is fired by hand after each value(), because a text set by the program does not
// reach it. The table gives the accepted form: an optional leading '-', digits, and at most one
// '.' that may follow the '-' but may not open the text. The empty text and a lone '-' pass. Signs
// elsewhere, spaces, commas and exponents are rejected.
TEST(InputNumeric, SyntaxOfEveryText) {
    Fl_Window fenetre(200, 50);
    // The first argument is kept as the field's name, apart from its label. FL_WHEN_CHANGED makes
    // the check run on every edit, which the typing test depends on.
    Input_Numeric champ("KM min", 60, 10, 75, 30, "KM min=");
    fenetre.end();
    EXPECT_TRUE(champ.valide);
    EXPECT_STREQ("KM min", champ.nom);
    EXPECT_STREQ("KM min=", champ.label());
    EXPECT_EQ(FL_WHEN_CHANGED, champ.when());

    struct Cas {
        const char* texte;
        bool valide;
    };
    const Cas cas[] = {
        {"", true},      {"12", true},    {"-", true},     {"-3.5", true},  {"7.", true},
        {"-.", true},    {"0012", true},  {"-.5", true},   {".5", false},   {"+1", false},
        {"1e5", false},  {"1,5", false},  {" 2", false},   {"2 ", false},   {"1.2.3", false},
        {"--1", false},  {"5-", false},   {"a", false},    {"1..", false},
    };
    // Each verdict also sets the text colour: FL_FOREGROUND_COLOR when valid, FL_RED when not.
    for (const Cas& c : cas) {
        champ.value(c.texte);
        champ.do_callback();
        EXPECT_EQ(c.valide, champ.valide) << "'" << c.texte << "'";
        EXPECT_EQ(c.valide ? FL_FOREGROUND_COLOR : FL_RED, champ.textcolor()) << "'" << c.texte << "'";
    }
}

TEST(InputNumeric, TypingChecksAtEveryKey) {
    Fl_Window fenetre(200, 50);
    Input_Numeric champ("PH max", 60, 10, 75, 30, "max=");
    fenetre.end();
    fenetre.show();
    // The window must be shown and mapped before the simulated keys can reach the focused field.
    attendreAffichage();

    // Each typed character runs the callback, so validity is known after every key and not only at
    // the end.
    taper(&champ, "1.2");
    EXPECT_TRUE(champ.valide);
    taper(&champ, ".");
    EXPECT_STREQ("1.2.", champ.value());
    EXPECT_FALSE(champ.valide);
    EXPECT_EQ(FL_RED, champ.textcolor());
    // Deleting the character that made it invalid makes it valid again.
    touche(&fenetre, FL_BackSpace, "");
    EXPECT_STREQ("1.2", champ.value());
    EXPECT_TRUE(champ.valide);
    EXPECT_EQ(FL_FOREGROUND_COLOR, champ.textcolor());
    // A text set by the program is not examined.
    champ.value("x");
    EXPECT_TRUE(champ.valide);
}

// The caption goes to a separate zero-width box named etiquette, added to the window just after
// the choice, with the choice's x, y and height. The choice's own label stays free. listChoix
// fills it with the picked item's text and leaves it null while nothing is picked.
TEST(Choix, CaptionFieldAndPickedItemAsLabel) {
    Fl_Window fenetre(300, 50);
    Choix choix(95, 10, 190, 30, "Profondeur ");
    fenetre.end();

    ASSERT_EQ(2, fenetre.children());
    EXPECT_EQ(&choix, fenetre.child(0));
    EXPECT_EQ(choix.etiquette, fenetre.child(1));
    EXPECT_EQ(95, choix.etiquette->x());
    EXPECT_EQ(10, choix.etiquette->y());
    EXPECT_EQ(0, choix.etiquette->w());
    EXPECT_EQ(30, choix.etiquette->h());
    EXPECT_STREQ("Profondeur ", choix.etiquette->label());
    EXPECT_EQ(FL_WHITE, choix.color());
    EXPECT_EQ(nullptr, choix.label());
    EXPECT_EQ(0, choix.size());

    choix.add("1");
    choix.add("2");
    choix.add("3");
    choix.callback(listChoix, &choix);
    listChoix(&choix, &choix);
    EXPECT_EQ(nullptr, choix.label()) << "nothing picked yet";
    // The item count, the label and this callback show that picked() runs listChoix through the
    // widget's callback.
    choix.picked(&choix.menu()[1]);
    EXPECT_STREQ("2", choix.label());
    choix.picked(&choix.menu()[2]);
    EXPECT_STREQ("3", choix.label());
}

// Each file widget is the square button. It adds its text field, saisie, to the window right after
// itself. For a box at x 85 and width 200, the button covers 255 to 284 (200 - 30 = 170 from the
// left). The field covers 85 to 253, 169 wide, which leaves one pixel between them.
TEST(FileWidgets, FieldAndSquareButtonShareTheBox) {
    Fl_Window fenetre(600, 100);
    Fl_Pixmap icone(selectionneur_fichier_xpm);
    Save_File enregistrer(85, 10, 200, 30, "Réseau ", &icone, "");
    Load_File ouvrir(368, 50, 200, 30, "Reactions ", &icone, "pref");
    fenetre.end();

    ASSERT_EQ(4, fenetre.children());
    EXPECT_EQ(&enregistrer, fenetre.child(0));
    EXPECT_EQ(enregistrer.saisie, fenetre.child(1));
    EXPECT_EQ(&ouvrir, fenetre.child(2));
    EXPECT_EQ(ouvrir.saisie, fenetre.child(3));

    struct Boite {
        Fl_Widget* w;
        int x, y, l, h;
    };
    const Boite boites[] = {
        {&enregistrer, 255, 10, 30, 30}, {enregistrer.saisie, 85, 10, 169, 30},
        {&ouvrir, 538, 50, 30, 30},      {ouvrir.saisie, 368, 50, 169, 30},
    };
    for (const Boite& b : boites) {
        EXPECT_EQ(b.x, b.w->x());
        EXPECT_EQ(b.y, b.w->y());
        EXPECT_EQ(b.l, b.w->w());
        EXPECT_EQ(b.h, b.w->h());
    }
    // The caption moves to the field, the icon goes on the button, and the filter string is kept
    // as given.
    EXPECT_EQ(nullptr, enregistrer.label());
    EXPECT_STREQ("Réseau ", enregistrer.saisie->label());
    EXPECT_STREQ("Reactions ", ouvrir.saisie->label());
    EXPECT_EQ(&icone, enregistrer.image());
    EXPECT_EQ(&icone, ouvrir.image());
    EXPECT_EQ("", enregistrer.filtre);
    EXPECT_EQ("pref", ouvrir.filtre);
    // Each button passes itself as user data, so the shared callback can find its own field and
    // filter.
    EXPECT_EQ(reinterpret_cast<Fl_Callback*>(save_file_cb), enregistrer.callback());
    EXPECT_EQ(reinterpret_cast<Fl_Callback*>(load_file_cb), ouvrir.callback());
    EXPECT_EQ(&enregistrer, enregistrer.user_data());
    EXPECT_EQ(&ouvrir, ouvrir.user_data());
}

// What the test does with a dialog once it is open: it sees the filters it
// offers, then closes it, choosing a file or cancelling.
struct Dialogue {
    // The filter entries read from the dialog's choice, filled by repondre.
    std::vector<std::string> filtres;
    std::string choix;  // empty: cancel
    // How many times repondre has polled for the dialog so far.
    int essais = 0;
};

// Depth-first, parent before children, so widgets nested in subgroups of the dialog are visited
// too.
void parcourir(Fl_Group* groupe, const std::function<void(Fl_Widget*)>& visite) {
    for (int i = 0; i < groupe->children(); ++i) {
        Fl_Widget* enfant = groupe->child(i);
        visite(enfant);
        if (Fl_Group* g = enfant->as_group()) parcourir(g, visite);
    }
}

// Timer callback that runs inside the dialog's own event loop while the button's callback waits
// for the dialog. It polls every 0.05 s for a modal window. After 200 tries, about 10 s, it ends
// the process, since a test stuck there could not fail on its own.
void repondre(void* donnees) {
    Dialogue* d = static_cast<Dialogue*>(donnees);
    Fl_Window* modale = Fl::modal();
    if (modale == nullptr) {
        if (++d->essais > 200) {
            std::fprintf(stderr, "the file dialog never opened\n");
            std::_Exit(1);
        }
        Fl::repeat_timeout(0.05, repondre, donnees);
        return;
    }
    Fl_Choice* filtres = nullptr;
    Fl_File_Input* nom = nullptr;
    Fl_Widget* ok = nullptr;
    Fl_Widget* annuler = nullptr;
    // Only the last choice and the last file field met in traversal order are kept. The buttons
    // are found by their labels.
    parcourir(modale, [&](Fl_Widget* w) {
        if (auto* c = dynamic_cast<Fl_Choice*>(w)) filtres = c;
        if (auto* f = dynamic_cast<Fl_File_Input*>(w)) nom = f;
        if (w->label() && std::strcmp(w->label(), "OK") == 0) ok = w;
        if (w->label() && std::strcmp(w->label(), "Cancel") == 0) annuler = w;
    });
    if (!filtres || !nom || !ok || !annuler) {
        std::fprintf(stderr, "unexpected file dialog\n");
        std::_Exit(1);
    }
    d->filtres.clear();
    // size() counts the menu's terminating item, hence the - 1. Items without text are skipped.
    for (int i = 0; i < filtres->size() - 1; ++i) {
        if (filtres->text(i)) d->filtres.push_back(filtres->text(i));
    }
    // Closing the dialog through its own button callbacks ends its loop, which lets the button's
    // callback go on and fill the field.
    if (d->choix.empty()) {
        annuler->do_callback();
    } else {
        nom->value(d->choix.c_str());
        ok->do_callback();
    }
}

// The timer is armed before the callback, because the callback returns only once the dialog is
// closed. The local Dialogue must stay alive until repondre has closed it. The field is read after
// the callback, to see what the widget wrote into it.
std::vector<std::string> ouvrirDialogue(Fl_Widget* bouton, const std::string& choix,
                                        Fl_Input* saisie, std::string& resultat) {
    Dialogue d;
    d.choix = choix;
    Fl::add_timeout(0.05, repondre, &d);
    bouton->do_callback();
    resultat = saisie->value();
    return d.filtres;
}

// Only the first two filters are compared, because the dialog appends entries of its own after
// those the widget gives.
TEST(FileWidgets, DialogsOfferTheirFiltersAndFillTheField) {
    // The toolkit's own dialog, which the test can reach through the widgets.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    Fl_Window fenetre(600, 100);
    Fl_Pixmap icone(selectionneur_fichier_xpm);
    Load_File ouvrir(85, 10, 200, 30, "Reactions ", &icone, "");
    Save_File enregistrer(85, 50, 200, 30, "Réseau ", &icone, "");
    fenetre.end();
    fenetre.show();
    attendreAffichage();

    const std::string dossier = essai::repertoireTemporaire();
    const std::string banque = dossier + "/banque.tsv";
    // A real file, so that the open dialog is given a path that exists.
    essai::ecrireFichier(banque, "x\n");

    // The toolkit's dialog shows each filter as its name and its pattern in
    // brackets, then its own "all files" entry.
    std::string champ;
    const std::vector<std::string> filtresOuverture = {"tous les fichiers(*.*)", "CSV(*.csv)"};
    std::vector<std::string> vus = ouvrirDialogue(&ouvrir, banque, ouvrir.saisie, champ);
    ASSERT_GE(vus.size(), 2u);
    EXPECT_EQ(filtresOuverture, std::vector<std::string>(vus.begin(), vus.begin() + 2));
    EXPECT_EQ(banque, champ);

    // The second opening shows the same filters; cancelling empties the field.
    vus = ouvrirDialogue(&ouvrir, "", ouvrir.saisie, champ);
    ASSERT_GE(vus.size(), 2u);
    EXPECT_EQ(filtresOuverture, std::vector<std::string>(vus.begin(), vus.begin() + 2));
    EXPECT_EQ("", champ);
    // Neither opening changes the widget's filtre.
    EXPECT_EQ("", ouvrir.filtre);

    const std::string reseau = dossier + "/reseau.mto";
    const std::vector<std::string> filtresEnregistrement = {"XML(*.xml)", "Metatool(*.mto)"};
    vus = ouvrirDialogue(&enregistrer, reseau, enregistrer.saisie, champ);
    ASSERT_GE(vus.size(), 2u);
    EXPECT_EQ(filtresEnregistrement, std::vector<std::string>(vus.begin(), vus.begin() + 2));
    EXPECT_EQ(reseau, champ);
    vus = ouvrirDialogue(&enregistrer, "", enregistrer.saisie, champ);
    ASSERT_GE(vus.size(), 2u);
    EXPECT_EQ(filtresEnregistrement, std::vector<std::string>(vus.begin(), vus.begin() + 2));
    EXPECT_EQ("", champ);
}

// The first four arguments are the end points x1, y1, x2, y2. The box covers them inclusively:
// width 100 - 10 + 1 = 91, height 15 - 15 + 1 = 1. The last two arguments, both 0 here, end up in
// style and epaisseur.
TEST(Ligne, BoxFromEndPointsAndBlackLine) {
    Fl_Window fenetre(120, 30);
    Ligne ligne(10, 15, 100, 15, 0, 0);
    fenetre.end();
    EXPECT_EQ(10, ligne.x());
    EXPECT_EQ(15, ligne.y());
    EXPECT_EQ(91, ligne.w());
    EXPECT_EQ(1, ligne.h());
    EXPECT_EQ(nullptr, ligne.label());
    EXPECT_EQ((std::vector<int>{0, 0, 10, 100, 15, 15}),
              (std::vector<int>{ligne.style, ligne.epaisseur, ligne.x1, ligne.x2, ligne.y1, ligne.y2}));

    // Drawn into an image of its own, which no other window can cover.
    fenetre.show();
    attendreAffichage();
    // The window must be the current drawing context before the offscreen image is created and
    // drawn into.
    fenetre.make_current();
    Fl_Offscreen image = fl_create_offscreen(120, 30);
    fl_begin_offscreen(image);
    fl_color(FL_WHITE);
    fl_rectf(0, 0, 120, 30);
    ligne.draw();
    // One row at y 15, 3 bytes per pixel, allocated by the toolkit with new[], hence the delete[]
    // at the end.
    unsigned char* pixels = fl_read_image(nullptr, 0, 15, 120, 1);
    fl_end_offscreen();
    fl_delete_offscreen(image);
    ASSERT_NE(nullptr, pixels);
    // The sum of the three channels: 0 for black, 3 × 255 = 765 for the white ground.
    auto gris = [&](int x) { return pixels[3 * x] + pixels[3 * x + 1] + pixels[3 * x + 2]; };
    // Both end points are drawn, so 91 black pixels. Pixels 5 and 110 lie outside the line and
    // keep the white ground.
    for (int x = 10; x <= 100; ++x) EXPECT_EQ(0, gris(x)) << "x = " << x;
    EXPECT_EQ(3 * 255, gris(5));
    EXPECT_EQ(3 * 255, gris(110));
    delete[] pixels;
}

// The header gives width, height, colour count and characters per pixel. Entries 1 to 16 define
// one colour each, keyed by their first character. Entries 17 to 41 are the 25 pixel rows.
TEST(Icone, TwentyFiveSquareXpmWithTransparentGround) {
    EXPECT_STREQ("25 25 16 1", selectionneur_fichier_xpm[0]);
    std::string couleurs;
    int transparentes = 0;
    for (int i = 1; i <= 16; ++i) {
        const std::string ligne = selectionneur_fichier_xpm[i];
        couleurs += ligne[0];
        // Only an entry that is exactly its key followed by " c None" counts as transparent.
        if (ligne.substr(1) == " c None") ++transparentes;
    }
    EXPECT_EQ(1, transparentes);
    for (int i = 17; i < 42; ++i) {
        const std::string rangee = selectionneur_fichier_xpm[i];
        ASSERT_EQ(25u, rangee.size()) << "row " << i - 17;
        for (char c : rangee) EXPECT_NE(std::string::npos, couleurs.find(c)) << "row " << i - 17;
    }
    // The corners are transparent, the middle is not.
    EXPECT_EQ(' ', selectionneur_fichier_xpm[17][0]);
    EXPECT_EQ(' ', selectionneur_fichier_xpm[41][24]);
    // Row 29 is pixel row 12 (29 - 17), the middle row of 25, and column 12 is the middle column.
    EXPECT_NE(' ', selectionneur_fichier_xpm[29][12]);

    Fl_Pixmap icone(selectionneur_fichier_xpm);
    EXPECT_EQ(25, icone.w());
    EXPECT_EQ(25, icone.h());
}

}  // namespace
