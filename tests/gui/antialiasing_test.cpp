// The anti-aliased drawing on an image in memory: the pixel blend, segments,
// ellipses, and the bodies of the polyline, full arc and pie operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "antialiasing.h"
#include "antialiasing_surface.h"
#include "antialiasing_test_image.h"

namespace {

const CouleurRGB BLANC{255, 255, 255};
const CouleurRGB NOIR{0, 0, 0};

// The pixels of an image that are no longer white, by position.
std::map<std::pair<int, int>, CouleurRGB> changes(ImageAntialias& image) {
    // Keyed by (x, y), so two maps are equal only when the same pixels changed to the same
    // colours.
    std::map<std::pair<int, int>, CouleurRGB> resultat;
    for (int y = 0; y < image.hauteur; ++y) {
        for (int x = 0; x < image.largeur; ++x) {
            if (image.pixel(x, y) != BLANC) {
                resultat[{x, y}] = image.pixel(x, y);
            }
        }
    }
    return resultat;
}

CouleurRGB gris(unsigned char v) { return CouleurRGB{v, v, v}; }

// The switch is global state. Setting it on before and after each test keeps a test that turns it
// off from affecting the next one.
class Antialiasing : public ::testing::Test {
protected:
    void SetUp() override { fl_antialiasing(true); }
    void TearDown() override { fl_antialiasing(true); }
};

// dla_plot weighs the present pixel by the intensity and the pen, taken from the global
// current_r/g/b, by the rest. With 0.25 the green becomes 100 × 0.25 + 50 × 0.75 = 62.5, kept as
// 62. The intensity is held to 0..1, so 1.45 acts as 1 and -0.3 as 0.
TEST_F(Antialiasing, BlendMixesPixelAndPenAndKeepsIntensityWithinZeroAndOne) {
    struct Cas {
        float intensite;
        CouleurRGB attendu;
    };
    // Present pixel (200, 100, 0), pen (0, 50, 250); values are truncated.
    const std::vector<Cas> cas = {
        {0.0f, {0, 50, 250}},   {1.0f, {200, 100, 0}},  {0.5f, {100, 75, 125}},
        {0.25f, {50, 62, 187}}, {1.45f, {200, 100, 0}}, {-0.3f, {0, 50, 250}},
    };
    for (const Cas& c : cas) {
        ImageAntialias image(3, 3, CouleurRGB{200, 100, 0});
        current_r = 0;
        current_g = 50;
        current_b = 250;
        dla_plot(image, 1, 1, c.intensite);
        EXPECT_EQ(image.pixel(1, 1), c.attendu) << "intensity " << c.intensite;
    }
}

// Width 0 blends at intensity 0.5: 255 × 0.5 = 127.5, kept as 127. Width 3 covers rows 3 and 2,
// only two rows, and widens only upward. The direction of drawing does not change the result.
TEST_F(Antialiasing, HorizontalSegmentDependsOnLineWidth) {
    struct Cas {
        int largeur;
        int x0, x1;
        std::vector<std::pair<int, unsigned char>> lignes;  // row offset from y = 3, grey value
    };
    const std::vector<Cas> cas = {
        {0, 2, 8, {{0, 127}}},         // an even mix of pen and background
        {0, 8, 2, {{0, 127}}},         // drawn right to left
        {1, 2, 8, {{0, 0}}},           // the pen colour
        {3, 2, 8, {{0, 0}, {-1, 0}}},  // widened towards the top
    };
    for (const Cas& c : cas) {
        ImageAntialias image(12, 8, BLANC);
        image.epaisseur = c.largeur;
        current_r = current_g = current_b = 0;
        drawAAline(image, c.x0, 3, c.x1, 3);
        std::map<std::pair<int, int>, CouleurRGB> attendu;
        for (const auto& ligne : c.lignes) {
            for (int x = 2; x <= 8; ++x) {
                attendu[{x, 3 + ligne.first}] = gris(ligne.second);
            }
        }
        EXPECT_EQ(changes(image), attendu) << "width " << c.largeur << " from x " << c.x0;
    }
}

// A neighbour lies 0.707 from the line, so 255 × 0.707 ≈ 180 is drawn on each side of every step,
// except past the last pixel.
TEST_F(Antialiasing, DiagonalSegmentHasBlendedNeighbours) {
    ImageAntialias image(10, 10, BLANC);
    image.epaisseur = 1;
    current_r = current_g = current_b = 0;
    drawAAline(image, 2, 2, 6, 6);
    // The pixels beside the diagonal lie 1 / sqrt(2) from the ideal line.
    std::map<std::pair<int, int>, CouleurRGB> attendu;
    for (int i = 2; i <= 6; ++i) {
        attendu[{i, i}] = NOIR;
    }
    for (int i = 2; i <= 5; ++i) {
        attendu[{i + 1, i}] = gris(180);
        attendu[{i, i + 1}] = gris(180);
    }
    EXPECT_EQ(changes(image), attendu);
}

// The segments are shallow and steep, drawn in both directions. distance() is the cross product
// divided by the length. t is the projection onto the segment, so only pixels beside it are
// required. 0.999 leaves out pixels exactly 1 away, whose intensity 1 would leave them white. The
// 1.0 tolerance allows for truncation.
TEST_F(Antialiasing, SlopedSegmentBlendsByDistanceToTheLine) {
    struct Segment {
        int x0, y0, x1, y1;
    };
    const std::vector<Segment> segments = {
        {1, 1, 12, 4}, {1, 1, 4, 12}, {12, 1, 1, 8}, {1, 1, 4, 3}, {2, 11, 13, 1}, {3, 10, 5, 1}};
    for (const Segment& s : segments) {
        SCOPED_TRACE(::testing::Message() << s.x0 << ',' << s.y0 << " to " << s.x1 << ',' << s.y1);
        ImageAntialias image(16, 14, BLANC);
        image.epaisseur = 1;
        current_r = current_g = current_b = 0;
        drawAAline(image, s.x0, s.y0, s.x1, s.y1);
        const double dx = s.x1 - s.x0;
        const double dy = s.y1 - s.y0;
        const double longueur = std::sqrt(dx * dx + dy * dy);
        auto distance = [&](int x, int y) {
            return std::fabs((x - s.x0) * dy - (y - s.y0) * dx) / longueur;
        };
        // At width 1 a pixel's intensity is its distance to the ideal line.
        const auto dessin = changes(image);
        for (const auto& p : dessin) {
            const double attendu = 255.0 * distance(p.first.first, p.first.second);
            EXPECT_NEAR(p.second.r, attendu, 1.0) << "pixel " << p.first.first << ',' << p.first.second;
        }
        // Every pixel alongside the segment and nearer than 1 to its line
        // is drawn; both ends are in the pen colour.
        for (int y = 0; y < image.hauteur; ++y) {
            for (int x = 0; x < image.largeur; ++x) {
                const double t = ((x - s.x0) * dx + (y - s.y0) * dy) / (longueur * longueur);
                if (t >= 0 && t <= 1 && distance(x, y) < 0.999) {
                    EXPECT_EQ(dessin.count({x, y}), 1u) << "pixel " << x << ',' << y;
                }
            }
        }
        EXPECT_EQ(image.pixel(s.x0, s.y0), NOIR);
        EXPECT_EQ(image.pixel(s.x1, s.y1), NOIR);
    }
}

// Unlike the horizontal segment, a single point does not widen: any width of 1 or more gives one
// pen-coloured pixel, and width 0 gives a half blend.
TEST_F(Antialiasing, SegmentWithCoincidingEndsPlotsOnePixel) {
    const std::vector<std::pair<int, unsigned char>> cas = {{0, 127}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& c : cas) {
        ImageAntialias image(7, 7, BLANC);
        image.epaisseur = c.first;
        current_r = current_g = current_b = 0;
        drawAAline(image, 3, 4, 3, 4);
        const std::map<std::pair<int, int>, CouleurRGB> attendu = {{{3, 4}, gris(c.second)}};
        EXPECT_EQ(changes(image), attendu) << "width " << c.first;
    }
}

// The box is inclusive: x to x + w. A pixel at px mirrors to 2x + w - px. With x 1 and w 10,
// column 1 mirrors to 11. The 1-by-1 box thus spans columns and rows 1 to 2.
TEST_F(Antialiasing, EllipseFillsItsBoxSymmetrically) {
    struct Boite {
        int x, y, w, h;
    };
    // A circle, odd sizes, flat ellipses, a tall one, the smallest box, and
    // one a pixel wide, whose top and bottom are reached after the main walk.
    const std::vector<Boite> boites = {{1, 1, 10, 10}, {1, 1, 11, 9}, {1, 2, 22, 3},
                                       {1, 3, 22, 1},  {1, 1, 4, 16}, {1, 1, 1, 1},
                                       {2, 1, 1, 12}};
    for (const Boite& b : boites) {
        SCOPED_TRACE(::testing::Message() << "box " << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h);
        ImageAntialias image(28, 20, BLANC);
        image.couleur = CouleurRGB{0, 0, 0};
        drawAAellipse(image, b.x, b.y, b.w, b.h);
        const auto dessin = changes(image);
        ASSERT_FALSE(dessin.empty());
        int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
        for (const auto& p : dessin) {
            x0 = std::min(x0, p.first.first);
            x1 = std::max(x1, p.first.first);
            y0 = std::min(y0, p.first.second);
            y1 = std::max(y1, p.first.second);
            // Mirrored about both axes of the box.
            const int mx = 2 * b.x + b.w - p.first.first;
            const int my = 2 * b.y + b.h - p.first.second;
            EXPECT_EQ(image.pixel(mx, p.first.second), p.second);
            EXPECT_EQ(image.pixel(p.first.first, my), p.second);
        }
        // Both corners of the box are included, and nothing lies outside it.
        EXPECT_EQ(x0, b.x);
        EXPECT_EQ(y0, b.y);
        EXPECT_EQ(x1, b.x + b.w);
        EXPECT_EQ(y1, b.y + b.h);
        // Each side of the box is touched by at least half the pen colour.
        auto plusSombre = [&](int xa, int ya, int xb, int yb) {
            int minimum = 255;
            for (int y = ya; y <= yb; ++y) {
                for (int x = xa; x <= xb; ++x) {
                    minimum = std::min(minimum, static_cast<int>(image.pixel(x, y).r));
                }
            }
            return minimum;
        };
        EXPECT_LT(plusSombre(b.x, b.y, b.x, b.y + b.h), 128);
        EXPECT_LT(plusSombre(b.x + b.w, b.y, b.x + b.w, b.y + b.h), 128);
        EXPECT_LT(plusSombre(b.x, b.y, b.x + b.w, b.y), 128);
        EXPECT_LT(plusSombre(b.x, b.y + b.h, b.x + b.w, b.y + b.h), 128);
    }
}

TEST_F(Antialiasing, CircleBlendsByDistanceToTheCircle) {
    // The box starts at 3 and is 2r wide, so the centre is 3 + r and the image keeps a 3-pixel
    // margin on each side.
    for (int rayon : {3, 10, 37}) {
        const int cote = 2 * rayon + 6;
        ImageAntialias image(cote, cote, BLANC);
        image.couleur = NOIR;
        drawAAellipse(image, 3, 3, 2 * rayon, 2 * rayon);
        // Pixels nearer than 1 to the circle are drawn, about at their
        // distance to it as intensity; the others are left alone.
        for (int y = 0; y < cote; ++y) {
            for (int x = 0; x < cote; ++x) {
                const double d = std::fabs(std::hypot(x - 3 - rayon, y - 3 - rayon) - rayon);
                SCOPED_TRACE(::testing::Message() << "radius " << rayon << " pixel " << x << ',' << y);
                // Pixels between 0.95 and 1.05 from the circle are not checked, since they may be
                // drawn faintly or left white.
                if (d < 0.95) {
                    EXPECT_NEAR(image.pixel(x, y).r / 255.0, d, 0.1);
                } else if (d > 1.05) {
                    EXPECT_EQ(image.pixel(x, y), BLANC);
                }
            }
        }
    }
}

TEST_F(Antialiasing, FlatEllipseTipsAreHalfBlends) {
    // A box one pixel high starts at its tips, where the error term is w²
    // and the tip's scale is 1 / (2 w²).
    for (int w : {3, 10, 22}) {
        ImageAntialias image(28, 8, BLANC);
        image.couleur = NOIR;
        // Height 1 spans rows 3 and 4, and the tips are the columns 2 and 2 + w. The scale gives
        // w² / (2 w²) = 0.5, so each tip is 127.
        drawAAellipse(image, 2, 3, w, 1);
        for (int x : {2, 2 + w}) {
            for (int y : {3, 4}) {
                EXPECT_EQ(image.pixel(x, y), gris(127)) << "width " << w << " pixel " << x << ',' << y;
            }
        }
    }
}

// A zero side gives the segment along the other side, inclusive at half blend: h 6 from y 2 gives
// 7 pixels, 2 to 8. Any negative side draws nothing. The image's colour is left unchanged.
TEST_F(Antialiasing, EllipseOfEmptyOrNegativeBox) {
    struct Cas {
        int x, y, w, h;
        std::vector<std::pair<int, int>> pixels;  // drawn at intensity 0.5
    };
    const std::vector<Cas> cas = {
        {5, 2, 0, 6, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}}},  // vertical segment
        {2, 5, 6, 0, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}},  // horizontal segment
        {5, 5, -1, 4, {}},
        {5, 5, 4, -1, {}},
        {5, 5, -3, -3, {}},
    };
    for (const Cas& c : cas) {
        ImageAntialias image(12, 12, BLANC);
        image.couleur = NOIR;
        drawAAellipse(image, c.x, c.y, c.w, c.h);
        std::map<std::pair<int, int>, CouleurRGB> attendu;
        for (const auto& p : c.pixels) {
            attendu[p] = gris(127);
        }
        EXPECT_EQ(changes(image), attendu) << "box " << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h;
        EXPECT_EQ(image.couleur, NOIR);
    }
}

// beginAA keeps the colour current at its call. endLineAA draws with that kept colour, then puts
// it back in image.couleur. The corner (5, 0) is shared by both segments and stays in the pen
// colour.
TEST_F(Antialiasing, PolylineDrawsInPenColourSavedAtItsBeginAndRestoresIt) {
    const CouleurRGB crayon{10, 120, 200};
    ImageAntialias image(10, 8, BLANC);
    image.epaisseur = 1;
    image.couleur = crayon;
    beginAA(image);
    image.couleur = CouleurRGB{1, 2, 3};  // changed between the vertices
    EXPECT_TRUE(endLineAA(image, {{0, 0}, {5, 0}, {5, 4}}));

    std::map<std::pair<int, int>, CouleurRGB> attendu;
    for (int x = 0; x <= 5; ++x) {
        attendu[{x, 0}] = crayon;
    }
    for (int y = 1; y <= 4; ++y) {
        attendu[{5, y}] = crayon;
    }
    EXPECT_EQ(changes(image), attendu);
    EXPECT_EQ(image.couleur, crayon);
}

// false means the anti-aliased path declines and the toolkit draws instead: with fewer than two
// points, or with the switch off. In each case the image is untouched.
TEST_F(Antialiasing, PolylineLeftToToolkit) {
    ImageAntialias image(10, 8, BLANC);
    beginAA(image);
    EXPECT_FALSE(endLineAA(image, {}));
    EXPECT_FALSE(endLineAA(image, {{2, 2}}));
    fl_antialiasing(false);
    EXPECT_FALSE(endLineAA(image, {{0, 0}, {5, 3}}));
    EXPECT_TRUE(changes(image).empty());
}

// Only a span of 360 or more is taken: 720 is, 359 is not. Width n draws n ellipses. The first
// inset is (n - 1) / 2, rounded down, and each next one is one less: width 4 gives 1, 0, -1, -2.
// Inset k shrinks the box by k on each side: k = 1 gives 9, 10, 10, 8.
TEST_F(Antialiasing, FullArcIsOneEllipsePerUnitOfWidth) {
    struct Cas {
        double a1, a2;
        int largeur;
        bool actif;
        bool traite;             // false: left to the toolkit's own arc
        std::vector<int> retraits;  // inset of each ellipse, in drawing order
    };
    const std::vector<Cas> cas = {
        {0, 360, 0, true, true, {}},  // nothing below width 1
        {0, 360, 1, true, true, {0}},
        {0, 360, 2, true, true, {0, -1}},
        {0, 360, 3, true, true, {1, 0, -1}},
        {-90, 270, 1, true, true, {0}},  // the span counts, not the angles
        {0, 720, 4, true, true, {1, 0, -1, -2}},
        {0, 359, 1, true, false, {}},
        {0, 360, 1, false, false, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.a1 << ".." << c.a2 << " width " << c.largeur
                                          << (c.actif ? "" : " switch off"));
        fl_antialiasing(c.actif);
        const CouleurRGB couleur{30, 60, 90};
        ImageAntialias image(30, 30, BLANC);
        image.epaisseur = c.largeur;
        image.couleur = couleur;
        EXPECT_EQ(arcAA(image, 8, 9, 12, 10, c.a1, c.a2), c.traite);

        ImageAntialias attendu(30, 30, BLANC);
        attendu.couleur = couleur;
        for (int k : c.retraits) {
            drawAAellipse(attendu, 8 + k, 9 + k, 12 - 2 * k, 10 - 2 * k);
        }
        // Whole pixel buffers are compared, since overlapping ellipses blend in the order they are
        // drawn.
        EXPECT_EQ(image.pixels, attendu.pixels);
        EXPECT_EQ(image.couleur, couleur);
    }
    fl_antialiasing(true);
    ImageAntialias image(30, 30, BLANC);
    image.epaisseur = 1;
    EXPECT_TRUE(arcAA(image, 8, 9, 0, 10, 0, 360));  // an empty box draws nothing
    // An empty box is reported as handled even when the span is not a full turn.
    EXPECT_TRUE(arcAA(image, 8, 9, 12, 0, 0, 10));
    EXPECT_TRUE(changes(image).empty());
}

// The journal lists the calls made on the surface's toolkit side. The style is reset to 0 0, the
// toolkit pie is filled into the box shrunk by one pixel on each side (11, 11, 18, 18), then style
// 2 3 is restored. The two outlines are drawn with the thin pen: one on the inner box and one on
// (10, 10, 19, 19), the box one pixel smaller in size.
TEST_F(Antialiasing, PieIsToolkitPieInsideTheBoxAndTwoOutlines) {
    const CouleurRGB couleur{200, 20, 40};
    ImageAntialias image(40, 40, BLANC);
    image.couleur = couleur;
    image.style = 2;
    image.epaisseur = 3;
    pieAA(image, 10, 10, 20, 20, 0, 90);

    const std::vector<std::string> journal = {"style 0 0", "camembert 11 11 18 18 0 90", "style 2 3"};
    EXPECT_EQ(image.journal, journal);
    ImageAntialias attendu(40, 40, BLANC);
    attendu.couleur = couleur;
    drawAAellipse(attendu, 11, 11, 18, 18);
    drawAAellipse(attendu, 10, 10, 19, 19);
    EXPECT_EQ(image.pixels, attendu.pixels);
    EXPECT_EQ(image.couleur, couleur);
    // The colour and the width in use before the call are back in place afterwards.
    EXPECT_EQ(image.epaisseur, 3);
}

// A span of only half a degree is drawn as one line from the centre (3, 3) to the rim and a point
// at its end. There is no pie and no outline. The style is restored to the image's own 0 0.
TEST_F(Antialiasing, NarrowPieIsOneRadius) {
    ImageAntialias image(10, 10, BLANC);
    image.couleur = NOIR;
    pieAA(image, 0, 0, 6, 6, 10, 10.5);
    const std::vector<std::string> journal = {"style 0 0", "ligne 3 3 6 3", "point 6 3", "style 0 0"};
    EXPECT_EQ(image.journal, journal);
}

TEST_F(Antialiasing, PieOfOnePixelWidthHasOnlyItsOuterOutline) {
    ImageAntialias image(20, 20, BLANC);
    image.couleur = NOIR;
    image.epaisseur = 2;  // the outlines are drawn with the thin pen
    // Width 1 leaves no inner outline. The outer one has width 1 - 1 = 0, so it becomes a
    // half-blend vertical segment of h - 1 + 1 = 8 pixels, rows 10 to 17.
    pieAA(image, 10, 10, 1, 8, 0, 90);
    std::map<std::pair<int, int>, CouleurRGB> attendu;
    for (int y = 10; y <= 17; ++y) {
        attendu[{10, y}] = gris(127);
    }
    EXPECT_EQ(changes(image), attendu);
}

// An empty or negative box, or a zero span, leads to no toolkit call at all. With the switch off
// only the toolkit pie remains, framed by the style resets, and no outline is drawn.
TEST_F(Antialiasing, PieDrawsNothingOrNoOutline) {
    struct Cas {
        int w, h;
        double a1, a2;
        bool actif;
        std::vector<std::string> journal;
    };
    const std::vector<Cas> cas = {
        {20, 0, 0, 90, true, {}},
        {20, -4, 0, 90, true, {}},
        {0, 20, 0, 90, true, {}},
        {20, 20, 45, 45, true, {}},
        {20, 20, 0, 90, false, {"style 0 0", "camembert 11 11 18 18 0 90", "style 0 0"}},
    };
    for (const Cas& c : cas) {
        fl_antialiasing(c.actif);
        ImageAntialias image(40, 40, BLANC);
        pieAA(image, 10, 10, c.w, c.h, c.a1, c.a2);
        EXPECT_EQ(image.journal, c.journal) << c.w << 'x' << c.h << ' ' << c.a1 << ".." << c.a2;
        EXPECT_TRUE(changes(image).empty());
    }
}

}  // namespace
