/*
 * Implements SurfaceAntialias over a row-major vector of colours, so that code drawing through the
 * surface runs without a display. Pixel reads and writes outside the image are clipped: a read
 * gives black and a write is dropped. The pen's colour, style and width are public fields that the
 * getters return. Setting style and width through styleTrait, and each call to the toolkit's pie,
 * line and point primitives, adds one text line to journal instead of drawing. Assigning a field
 * directly adds no line.
 */
#pragma once
// An image in memory on which the anti-aliased drawing runs in the tests: its
// pixels, a pen like the toolkit's, and a journal of what it asked of the
// toolkit's own drawing.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "antialiasing_surface.h"

class ImageAntialias : public SurfaceAntialias {
public:
    // Every pixel starts as fond.
    ImageAntialias(int largeur, int hauteur, CouleurRGB fond)
        : largeur(largeur), hauteur(hauteur), pixels(static_cast<std::size_t>(largeur * hauteur), fond) {}

    int largeur;
    int hauteur;
    std::vector<CouleurRGB> pixels;
    CouleurRGB couleur{0, 0, 0};
    int style = 0;
    int epaisseur = 0;
    std::vector<std::string> journal;

    bool dedans(int x, int y) const { return x >= 0 && y >= 0 && x < largeur && y < hauteur; }
    // There is no bounds check, so callers must first pass dedans(x, y); in a 120-wide image, (3,
    // 2) is index 2*120+3 = 243.
    CouleurRGB& pixel(int x, int y) { return pixels[static_cast<std::size_t>(y * largeur + x)]; }

    CouleurRGB lirePixel(int x, int y) override {
        return dedans(x, y) ? pixel(x, y) : CouleurRGB{0, 0, 0};
    }
    void ecrirePixel(int x, int y, CouleurRGB c) override {
        if (dedans(x, y)) {
            pixel(x, y) = c;
        }
    }
    CouleurRGB couleurCourante() override { return couleur; }
    void couleurCourante(CouleurRGB c) override { couleur = c; }
    int styleTrait() override { return style; }
    int epaisseurTrait() override { return epaisseur; }
    void styleTrait(int s, int e) override {
        style = s;
        epaisseur = e;
        noter("style", {s, e});
    }
    void camembertBoiteOutils(int x, int y, int w, int h, double a1, double a2) override {
        std::ostringstream texte;
        // The angles use the stream's default formatting, so 20.0 prints as "20" and 0.5 as "0.5".
        texte << "camembert " << x << ' ' << y << ' ' << w << ' ' << h << ' ' << a1 << ' ' << a2;
        journal.push_back(texte.str());
    }
    void ligneBoiteOutils(int x0, int y0, int x1, int y1) override {
        noter("ligne", {x0, y0, x1, y1});
    }
    void pointBoiteOutils(int x, int y) override { noter("point", {x, y}); }

private:
    // Joins the words with single spaces: noter("ligne", {0, 5, 9, -1}) gives "ligne 0 5 9 -1".
    void noter(const std::string& quoi, const std::vector<int>& valeurs) {
        std::string texte = quoi;
        for (int v : valeurs) {
            texte += ' ' + std::to_string(v);
        }
        journal.push_back(texte);
    }
};

// How the tests print a colour.
inline void PrintTo(const CouleurRGB& c, std::ostream* os) {
    *os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}
