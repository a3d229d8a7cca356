// The anti-aliasing graphics driver on a real X display: a polyline, a closed
// loop, a full circle and a pie drawn through the toolkit's calls into an
// offscreen and into a window must give, pixel for pixel, what the same
// drawing gives on an image in memory; and so must the visible part of a
// window partly off the screen.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "antialiasing.h"
#include "antialiasing_surface.h"
#include "antialiasing_test_image.h"

namespace {

const int LARGEUR = 120;
const int HAUTEUR = 90;

// Connects the toolkit to the X display once and keeps the connection: closing
// a probe connection would let a server started without -noreset reset
// itself, and the toolkit's own connection right after could then be refused.
bool ecranDisponible() {
    static const bool ouvert = [] {
        Display* affichage = XOpenDisplay(nullptr);
        if (affichage == nullptr) {
            return false;
        }
        fl_open_display(affichage);
        return true;
    }();
    return ouvert;
}

CouleurRGB rgb(Fl_Color couleur) {
    CouleurRGB c{0, 0, 0};
    Fl::get_color(couleur, c.r, c.g, c.b);
    return c;
}

// After each anti-aliased operation the current colour is its red, green and
// blue triple, no longer the colour map entry it was given as.
void verifierCouleur(Fl_Color donnee) {
    const CouleurRGB c = rgb(donnee);
    EXPECT_EQ(fl_color(), fl_rgb_color(c.r, c.g, c.b));
}

// The scene, on a white background: a polyline, a closed loop, a full circle,
// a pie and an ellipse. Without anti-aliasing only the pie's filled inside is
// drawn.
void dessinerScene(bool toutesLesFormes) {
    fl_color(FL_WHITE);
    fl_rectf(0, 0, LARGEUR, HAUTEUR);
    if (toutesLesFormes) {
        fl_line_style(FL_SOLID, 0);
        fl_color(FL_RED);
        fl_begin_line();
        fl_vertex(5, 5);
        fl_vertex(40, 12);
        fl_vertex(20, 40);
        fl_end_line();
        verifierCouleur(FL_RED);

        fl_line_style(FL_SOLID, 1);
        fl_color(FL_DARK_BLUE);
        fl_begin_loop();
        fl_vertex(50, 5);
        fl_vertex(80, 20);
        fl_vertex(55, 35);
        fl_end_loop();
        verifierCouleur(FL_DARK_BLUE);

        fl_line_style(FL_SOLID, 2);
        fl_color(FL_DARK_GREEN);
        fl_arc(85, 5, 30, 24, 0, 360);
        verifierCouleur(FL_DARK_GREEN);
    }
    fl_line_style(FL_SOLID, 0);
    fl_color(FL_DARK_MAGENTA);
    fl_pie(10, 50, 34, 30, 20, 250);
    if (toutesLesFormes) {
        verifierCouleur(FL_DARK_MAGENTA);
        fl_color(FL_BLACK);
        drawAAellipse(60, 45, 50, 40);
        verifierCouleur(FL_BLACK);
    }
    fl_line_style(0);
}

// The same scene on an image in memory, over the given pixels, which already
// hold the pie's filled inside.
std::vector<unsigned char> sceneEnMemoire(const std::vector<unsigned char>& fond) {
    ImageAntialias image(LARGEUR, HAUTEUR, CouleurRGB{0, 0, 0});
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = CouleurRGB{fond[3 * i], fond[3 * i + 1], fond[3 * i + 2]};
    }
    image.epaisseur = 0;
    image.couleur = rgb(FL_RED);
    beginAA(image);
    endLineAA(image, {{5, 5}, {40, 12}, {20, 40}});
    image.epaisseur = 1;
    image.couleur = rgb(FL_DARK_BLUE);
    beginAA(image);
    endLineAA(image, {{50, 5}, {80, 20}, {55, 35}, {50, 5}});
    image.epaisseur = 2;
    image.couleur = rgb(FL_DARK_GREEN);
    arcAA(image, 85, 5, 30, 24, 0, 360);
    image.epaisseur = 0;
    image.couleur = rgb(FL_DARK_MAGENTA);
    pieAA(image, 10, 50, 34, 30, 20, 250);
    image.couleur = rgb(FL_BLACK);
    drawAAellipse(image, 60, 45, 50, 40);

    std::vector<unsigned char> octets;
    for (const CouleurRGB& c : image.pixels) {
        octets.insert(octets.end(), {c.r, c.g, c.b});
    }
    return octets;
}

std::vector<unsigned char> dessinerDansOffscreen(bool toutesLesFormes) {
    std::vector<unsigned char> octets(3 * LARGEUR * HAUTEUR);
    Fl_Offscreen offscreen = fl_create_offscreen(LARGEUR, HAUTEUR);
    fl_begin_offscreen(offscreen);
    dessinerScene(toutesLesFormes);
    fl_read_image(octets.data(), 0, 0, LARGEUR, HAUTEUR);
    fl_end_offscreen();
    fl_delete_offscreen(offscreen);
    return octets;
}

class FenetreScene : public Fl_Window {
public:
    FenetreScene() : Fl_Window(0, 0, LARGEUR, HAUTEUR) { end(); }
    void draw() override {
        dessinerScene(true);
        dessinee = true;
    }
    bool dessinee = false;
};

std::size_t pixelsDifferents(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            ++n;
        }
    }
    return n;
}

TEST(AntialiasingX11, DriverDrawsLikeTheImageInMemory) {
    if (!ecranDisponible()) {
        GTEST_SKIP() << "no X display";
    }
    installerDessinAntialiase();

    fl_antialiasing(false);
    const std::vector<unsigned char> fond = dessinerDansOffscreen(false);
    fl_antialiasing(true);
    const std::vector<unsigned char> offscreen = dessinerDansOffscreen(true);
    const std::vector<unsigned char> attendu = sceneEnMemoire(fond);

    // The shapes are there, anti-aliased: many pixels changed, some of them
    // to a mix of pen and background.
    EXPECT_GT(pixelsDifferents(fond, offscreen), 300u);
    bool melange = false;
    for (std::size_t i = 0; i + 2 < offscreen.size(); i += 3) {
        const bool blanc = offscreen[i] == 255 && offscreen[i + 1] == 255 && offscreen[i + 2] == 255;
        const bool rouge = offscreen[i] == 255 && offscreen[i + 1] == 0 && offscreen[i + 2] == 0;
        melange = melange || (offscreen[i] == 255 && !blanc && !rouge);
    }
    EXPECT_TRUE(melange);
    EXPECT_EQ(pixelsDifferents(offscreen, attendu), 0u);

    FenetreScene fenetre;
    fenetre.show();
    while (!fenetre.dessinee && Fl::first_window() != nullptr) {
        Fl::wait(0.1);
    }
    Fl::flush();
    XSync(fl_display, False);
    std::vector<unsigned char> dansFenetre(3 * LARGEUR * HAUTEUR);
    fenetre.make_current();
    fl_read_image(dansFenetre.data(), 0, 0, LARGEUR, HAUTEUR);
    fenetre.hide();
    EXPECT_EQ(pixelsDifferents(dansFenetre, attendu), 0u);
}

// A window partly off the screen, whose pixels the server refuses to read as
// one rectangle: its visible part is drawn as on the image in memory.
class FenetreDecalee : public Fl_Window {
public:
    FenetreDecalee() : Fl_Window(0, 0, 100, 60) { end(); }
    void draw() override {
        fl_color(FL_WHITE);
        fl_rectf(0, 0, w(), h());
        fl_color(FL_BLACK);
        fl_line_style(FL_SOLID, 1);
        fl_begin_line();
        fl_vertex(2, 20);
        fl_vertex(97, 40);
        fl_end_line();
        fl_arc(5, 5, 90, 50, 0, 360);
        fl_line_style(0);
        dessinee = true;
    }
    bool dessinee = false;
};

TEST(AntialiasingX11, WindowPartlyOffTheScreen) {
    if (!ecranDisponible()) {
        GTEST_SKIP() << "no X display";
    }
    installerDessinAntialiase();
    fl_antialiasing(true);

    FenetreDecalee fenetre;
    fenetre.border(0);
    fenetre.show();
    while (!fenetre.dessinee) {
        Fl::wait(0.1);
    }
    XMoveWindow(fl_display, fl_xid(&fenetre), -50, 10);
    XSync(fl_display, False);
    Fl::wait(0.1);
    fenetre.dessinee = false;
    fenetre.redraw();
    while (!fenetre.dessinee) {
        Fl::wait(0.1);
    }
    XSync(fl_display, False);

    ImageAntialias attendu(100, 60, CouleurRGB{255, 255, 255});
    attendu.epaisseur = 1;
    beginAA(attendu);
    endLineAA(attendu, {{2, 20}, {97, 40}});
    arcAA(attendu, 5, 5, 90, 50, 0, 360);

    // The visible half, read straight from the server (a 24-bit true-colour
    // screen, as Xvfb's default one).
    XImage* visible = XGetImage(fl_display, fl_xid(&fenetre), 50, 0, 50, 60, AllPlanes, ZPixmap);
    ASSERT_NE(visible, nullptr);
    ASSERT_EQ(visible->depth, 24);
    int differents = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 50; x < 100; ++x) {
            const CouleurRGB c = attendu.pixel(x, y);
            const unsigned long pixel = XGetPixel(visible, x - 50, y);
            const CouleurRGB lu{static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                static_cast<unsigned char>(pixel)};
            differents += c != lu;
        }
    }
    XDestroyImage(visible);
    fenetre.hide();
    EXPECT_EQ(differents, 0);
}

}  // namespace
