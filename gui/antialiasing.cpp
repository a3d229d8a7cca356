// Anti-aliased lines and ellipses: error-term walks in which each pixel is
// blended with the pen colour according to its distance to the ideal curve.
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "antialiasing.h"
#include "antialiasing_surface.h"

bool is_antialiased = true;
unsigned char current_r = 0;
unsigned char current_g = 0;
unsigned char current_b = 0;

void fl_antialiasing(bool actif) { is_antialiased = actif; }

namespace {

void sauverCrayon(SurfaceAntialias& surface) {
    const CouleurRGB couleur = surface.couleurCourante();
    current_r = couleur.r;
    current_g = couleur.g;
    current_b = couleur.b;
}

void restaurerCrayon(SurfaceAntialias& surface) {
    surface.couleurCourante(CouleurRGB{current_r, current_g, current_b});
}

unsigned char melange(float intensite, unsigned char present, unsigned char crayon) {
    return static_cast<unsigned char>(
        static_cast<int>(intensite * present + (1.0f - intensite) * crayon));
}

}  // namespace

void dla_plot(SurfaceAntialias& surface, int x, int y, float intensite) {
    // The blend is only defined from 0 to 1: beyond, a channel would leave
    // the range 0 to 255. A thin line's walk can ask for more than 1 for a
    // pixel farther than half a pixel from the ideal line; it keeps its colour.
    intensite = std::min(1.0f, std::max(0.0f, intensite));
    const CouleurRGB present = surface.lirePixel(x, y);
    surface.ecrirePixel(x, y,
                        CouleurRGB{melange(intensite, present.r, current_r),
                                   melange(intensite, present.g, current_g),
                                   melange(intensite, present.b, current_b)});
}

void drawAAline(SurfaceAntialias& surface, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int sx = x0 < x1 ? 1 : -1;
    const int dy = std::abs(y1 - y0);
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    const float ed =
        dx + dy == 0 ? 1.0f
                     : std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
    // Half the line width plus one half: the distance, relative to ed, at
    // which a pixel stops being drawn.
    const float wd = (surface.epaisseurTrait() + 1) / 2.0f;

    for (;;) {
        dla_plot(surface, x0, y0, std::max(0.0f, std::abs(err - dx + dy) / ed - wd + 1));
        const int e2 = err;
        const int x2 = x0;
        if (2 * e2 >= -dx) {  // step in x, with the pixels above or below
            int y2 = y0;
            for (int e = e2 + dy; e < ed * wd && (y2 != y1 || dx > dy); e += dx) {
                y2 += sy;
                dla_plot(surface, x0, y2, std::max(0.0f, std::abs(e) / ed - wd + 1));
            }
            if (x0 == x1) {
                break;
            }
            err -= dy;
            x0 += sx;
        }
        if (2 * e2 <= dy) {  // step in y, with the pixels beside
            int x3 = x2;
            for (int e = dx - e2; e < ed * wd && (x3 != x1 || dx < dy); e += dy) {
                x3 += sx;
                dla_plot(surface, x3, y0, std::max(0.0f, std::abs(e) / ed - wd + 1));
            }
            if (y0 == y1) {
                break;
            }
            err += dx;
            y0 += sy;
        }
    }
}

void drawAAellipse(SurfaceAntialias& surface, int x, int y, int w, int h) {
    sauverCrayon(surface);
    // A box of negative size has no ellipse; the walk below assumes x + w and
    // y + h are not left of and above (x, y).
    if (w < 0 || h < 0) {
        restaurerCrayon(surface);
        return;
    }
    if (w == 0 || h == 0) {
        drawAAline(surface, x, y, x + w, y + h);
        restaurerCrayon(surface);
        return;
    }

    // The four quadrants are walked together from the ends of the horizontal
    // axis; an odd height has two middle rows, y1 and y0.
    int x0 = x;
    int x1 = x + w;
    const int b1 = h % 2;
    int y0 = y + (h + 1) / 2;
    int y1 = y0 - b1;
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    float dx = 4.0f * (fw - 1.0f) * fh * fh;
    float dy = 4.0f * (b1 + 1) * fw * fw;
    float err = b1 * fw * fw - dx + dy;
    const float A = 8.0f * fw * fw;
    const float B = 8.0f * fh * fh;

    for (;;) {
        const float i = std::min(dx, dy);
        const float m = std::max(dx, dy);
        float ed;
        if (y0 == y1 + 1 && err > dy && w > h) {  // tip of a flat ellipse
            ed = 4.0f / A;
        } else {  // 1 / the approximate length of the gradient (dx, dy)
            ed = 1.0f / (m + 2.0f * m * i * i / (4.0f * m * m + i * i));
        }
        float v = ed * std::fabs(err + dx - dy);
        dla_plot(surface, x0, y0, v);
        dla_plot(surface, x0, y1, v);
        dla_plot(surface, x1, y0, v);
        dla_plot(surface, x1, y1, v);

        const bool f = 2 * err + dy >= 0;
        if (f) {  // step in x; the errors are updated below, once both tests are done
            if (x0 >= x1) {
                break;
            }
            v = ed * (err + dx);
            if (v < 1) {
                dla_plot(surface, x0, y0 + 1, v);
                dla_plot(surface, x0, y1 - 1, v);
                dla_plot(surface, x1, y0 + 1, v);
                dla_plot(surface, x1, y1 - 1, v);
            }
        }
        if (2 * err <= dx) {  // step in y
            v = ed * (dy - err);
            if (v < 1) {
                dla_plot(surface, x0 + 1, y0, v);
                dla_plot(surface, x1 - 1, y0, v);
                dla_plot(surface, x0 + 1, y1, v);
                dla_plot(surface, x1 - 1, y1, v);
            }
            y0 += 1;
            y1 -= 1;
            dy += A;
            err += dy;
        }
        if (f) {
            x0 += 1;
            x1 -= 1;
            dx -= B;
            err -= dx;
        }
    }

    // A flat ellipse stops before reaching its top and bottom: finish the
    // two tips column by column.
    x0 -= 1;
    if (x0 == x1) {
        x1 += 1;
        while (y0 - y1 < h) {
            const float v = 4.0f * std::fabs(err + dx) / B;
            y0 += 1;
            dla_plot(surface, x0, y0, v);
            dla_plot(surface, x1, y0, v);
            y1 -= 1;
            dla_plot(surface, x0, y1, v);
            dla_plot(surface, x1, y1, v);
            dy += A;
            err += dy;
        }
    }
    restaurerCrayon(surface);
}

void beginAA(SurfaceAntialias& surface) { sauverCrayon(surface); }

bool endLineAA(SurfaceAntialias& surface, const std::vector<PointAA>& sommets) {
    if (!is_antialiased || sommets.size() < 2) {
        return false;
    }
    for (std::size_t i = 1; i < sommets.size(); ++i) {
        drawAAline(surface, sommets[i - 1].x, sommets[i - 1].y, sommets[i].x, sommets[i].y);
    }
    restaurerCrayon(surface);
    return true;
}

bool arcAA(SurfaceAntialias& surface, int x, int y, int w, int h, double a1, double a2) {
    if (w < 1 || h < 1) {
        return true;
    }
    if (!is_antialiased || a2 - a1 < 360) {
        return false;
    }
    // One ellipse per unit of width, centred on the box: width 1 is the box
    // itself, width 2 adds the box grown by one pixel, width 3 also the box
    // shrunk by one pixel, and so on.
    const int largeur = surface.epaisseurTrait();
    for (int k = largeur - largeur / 2 - 1; k >= -(largeur / 2); --k) {
        drawAAellipse(surface, x + k, y + k, w - 2 * k, h - 2 * k);
    }
    return true;
}

void pieAA(SurfaceAntialias& surface, int x, int y, int w, int h, double a1, double a2) {
    if (h < 1 || a1 == a2 || w < 1) {
        return;
    }
    const int style = surface.styleTrait();
    const int largeur = surface.epaisseurTrait();
    surface.styleTrait(FL_SOLID, 0);

    // The filled pie one pixel inside the box. When both radial end points
    // fall on the same pixel of a narrow pie, it is a single radius.
    const int xi = x + 1;
    const int yi = y + 1;
    const int wi = w - 2;
    const int hi = h - 2;
    const int cx = xi + wi / 2;
    const int cy = yi + hi / 2;
    const double radians = 3.14159265358979323846 / 180.0;
    const int xa = cx + static_cast<int>(wi * std::cos(a1 * radians));
    const int ya = cy - static_cast<int>(hi * std::sin(a1 * radians));
    const int xb = cx + static_cast<int>(wi * std::cos(a2 * radians));
    const int yb = cy - static_cast<int>(hi * std::sin(a2 * radians));
    if (std::fabs(a1 - a2) < 90 && xa == xb && ya == yb) {
        surface.ligneBoiteOutils(cx, cy, xa, ya);
        surface.pointBoiteOutils(xa, ya);
    } else {
        surface.camembertBoiteOutils(xi, yi, wi, hi, a1, a2);
    }

    // Its border: two complete outlines, whatever the angles.
    if (is_antialiased) {
        drawAAellipse(surface, x + 1, y + 1, w - 2, h - 2);
        drawAAellipse(surface, x, y, w - 1, h - 1);
    }
    surface.styleTrait(style, largeur);
}
