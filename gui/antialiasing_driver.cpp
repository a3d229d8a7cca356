// The graphics driver that draws polylines, closed loops, full circles and
// pie outlines anti-aliased: it derives from the toolkit's driver for the
// platform, changes seven of its operations and gives the anti-aliased
// drawing the pixels of the current window or offscreen.
//
// On X11 the pixels an operation may touch are read once as one image,
// blended there and written back once, in place of a server round trip per
// pixel. Writing back goes through the toolkit's graphics context, so its
// clip region still applies.
#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "antialiasing.h"
#include "antialiasing_surface.h"

#if !defined(WIN32) && !defined(__APPLE__)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#endif

#if !defined(__APPLE__)

namespace {

#if defined(WIN32)

using PiloteNatif = Fl_GDI_Graphics_Driver;

// On Windows every pixel is read and written on the toolkit's device context.
class ZonePixels {
public:
    ZonePixels(int, int, int, int) {}

    CouleurRGB lire(int x, int y) {
        const COLORREF c = GetPixel(fl_gc, x, y);
        if (c == CLR_INVALID) {
            return CouleurRGB{0, 0, 0};
        }
        return CouleurRGB{GetRValue(c), GetGValue(c), GetBValue(c)};
    }
    void ecrire(int x, int y, CouleurRGB c) { SetPixel(fl_gc, x, y, RGB(c.r, c.g, c.b)); }
    void vider() {}
};

#else

using PiloteNatif = Fl_Xlib_Graphics_Driver;

// XGetImage fails with BadMatch on a window that is not mapped or lies partly
// off the screen; that failure is expected and must not reach the toolkit's
// error handler, while any other error goes on to it.
int (*gestionnairePrecedent)(Display*, XErrorEvent*) = nullptr;
bool lectureRefusee = false;

int gestionnaireLecture(Display* affichage, XErrorEvent* erreur) {
    if (erreur->request_code == X_GetImage) {
        lectureRefusee = true;
        return 0;
    }
    return gestionnairePrecedent != nullptr ? gestionnairePrecedent(affichage, erreur) : 0;
}

// The pixels of a rectangle of the current drawable, or nullptr when the
// server refuses them.
XImage* lireRectangle(int x, int y, int w, int h) {
    lectureRefusee = false;
    gestionnairePrecedent = XSetErrorHandler(gestionnaireLecture);
    XImage* image = XGetImage(fl_display, fl_window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    XSetErrorHandler(gestionnairePrecedent);
    if (lectureRefusee && image != nullptr) {
        XDestroyImage(image);
        image = nullptr;
    }
    return image;
}

// One colour channel of a true-colour pixel value.
unsigned char canal(unsigned long pixel, unsigned long masque) {
    if (masque == 0) {
        return 0;
    }
    int decalage = 0;
    while (((masque >> decalage) & 1UL) == 0) {
        ++decalage;
    }
    const unsigned long maximum = masque >> decalage;
    return static_cast<unsigned char>(((pixel & masque) >> decalage) * 255UL / maximum);
}

CouleurRGB couleurDuPixel(unsigned long pixel) {
    const int classe = fl_visual->c_class;
    if (classe == TrueColor || classe == DirectColor) {
        return CouleurRGB{canal(pixel, fl_visual->red_mask), canal(pixel, fl_visual->green_mask),
                          canal(pixel, fl_visual->blue_mask)};
    }
    XColor couleur;
    couleur.pixel = pixel;
    XQueryColor(fl_display, fl_colormap, &couleur);
    return CouleurRGB{static_cast<unsigned char>(couleur.red >> 8),
                      static_cast<unsigned char>(couleur.green >> 8),
                      static_cast<unsigned char>(couleur.blue >> 8)};
}

// A copy of the rectangle of the current drawable in which one operation
// draws, from (x0, y0) to (x1, y1) inclusive. It is read when the first
// pixel is needed and written back, as far as it changed, by vider().
// Pixels of the drawable outside the copy (when the server refused the
// rectangle) are read and written one by one; pixels outside the drawable
// read as black and are not written.
class ZonePixels {
public:
    ZonePixels(int x0, int y0, int x1, int y1) : zx0(x0), zy0(y0), zx1(x1), zy1(y1) {}
    ZonePixels(const ZonePixels&) = delete;
    ZonePixels& operator=(const ZonePixels&) = delete;
    ~ZonePixels() { vider(); }

    CouleurRGB lire(int x, int y) {
        if (!dansDessin(x, y)) {
            return CouleurRGB{0, 0, 0};
        }
        if (dansImage(x, y)) {
            return couleurDuPixel(XGetPixel(image, x - ix, y - iy));
        }
        XImage* un = lireRectangle(x, y, 1, 1);
        if (un == nullptr) {
            return CouleurRGB{0, 0, 0};
        }
        const CouleurRGB couleur = couleurDuPixel(XGetPixel(un, 0, 0));
        XDestroyImage(un);
        return couleur;
    }

    void ecrire(int x, int y, CouleurRGB c) {
        if (!dansDessin(x, y)) {
            return;
        }
        const unsigned long pixel = fl_xpixel(c.r, c.g, c.b);
        if (dansImage(x, y)) {
            XPutPixel(image, x - ix, y - iy, pixel);
            if (modifie) {
                mx0 = std::min(mx0, x);
                my0 = std::min(my0, y);
                mx1 = std::max(mx1, x);
                my1 = std::max(my1, y);
            } else {
                modifie = true;
                mx0 = mx1 = x;
                my0 = my1 = y;
            }
            return;
        }
        // The graphics context keeps its foreground: it is the toolkit's
        // current colour.
        XGCValues valeurs;
        XGetGCValues(fl_display, fl_gc, GCForeground, &valeurs);
        XSetForeground(fl_display, fl_gc, pixel);
        XDrawPoint(fl_display, fl_window, fl_gc, x, y);
        XSetForeground(fl_display, fl_gc, valeurs.foreground);
    }

    // Writes the changed pixels back and forgets the copy, so that the
    // toolkit may draw there and later reads see its drawing.
    void vider() {
        if (image != nullptr) {
            if (modifie) {
                XPutImage(fl_display, fl_window, fl_gc, image, mx0 - ix, my0 - iy, mx0, my0,
                          static_cast<unsigned>(mx1 - mx0 + 1),
                          static_cast<unsigned>(my1 - my0 + 1));
            }
            XDestroyImage(image);
            image = nullptr;
        }
        lu = false;
        modifie = false;
    }

private:
    // Reads the drawable's size and the copy, once; false when there is no
    // drawable to draw on.
    bool charger() {
        if (lu) {
            return actif;
        }
        lu = true;
        actif = false;
        if (fl_display == nullptr || fl_window == 0 || fl_gc == nullptr) {
            return false;
        }
        Window racine;
        int gx, gy;
        unsigned largeur, hauteur, bord, profondeur;
        if (!XGetGeometry(fl_display, fl_window, &racine, &gx, &gy, &largeur, &hauteur, &bord,
                          &profondeur)) {
            return false;
        }
        actif = true;
        largeurDessin = static_cast<int>(largeur);
        hauteurDessin = static_cast<int>(hauteur);
        const int x0 = std::max(zx0, 0);
        const int y0 = std::max(zy0, 0);
        const int x1 = std::min(zx1, largeurDessin - 1);
        const int y1 = std::min(zy1, hauteurDessin - 1);
        if (x0 <= x1 && y0 <= y1) {
            image = lireRectangle(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
            ix = x0;
            iy = y0;
        }
        return true;
    }

    bool dansDessin(int x, int y) {
        return charger() && x >= 0 && y >= 0 && x < largeurDessin && y < hauteurDessin;
    }

    bool dansImage(int x, int y) const {
        return image != nullptr && x >= ix && y >= iy && x < ix + image->width &&
               y < iy + image->height;
    }

    int zx0, zy0, zx1, zy1;  // the rectangle asked for
    bool lu = false;         // the drawable's size and the copy have been read
    bool actif = false;      // there is a drawable
    int largeurDessin = 0;
    int hauteurDessin = 0;
    XImage* image = nullptr;  // the copy, its top left pixel at (ix, iy)
    int ix = 0;
    int iy = 0;
    bool modifie = false;  // pixels of the copy were changed, all within:
    int mx0 = 0, my0 = 0, mx1 = 0, my1 = 0;
};

#endif

// How far an anti-aliased segment or full arc of the given line width may
// reach beyond the box of its end points.
int marge(int largeur) { return std::abs(largeur) + 2; }

class PiloteAntialiase : public PiloteNatif, private SurfaceAntialias {
public:
    explicit PiloteAntialiase(Fl_Graphics_Driver* remplace) : remplace_(remplace) {}

    using PiloteNatif::arc;
    using PiloteNatif::color;

    void line_style(int style, int width = 0, char* dashes = nullptr) override {
        style_ = style;
        largeur_ = width;
        PiloteNatif::line_style(style, width, dashes);
    }

    void begin_line() override {
        beginAA(*this);
        PiloteNatif::begin_line();
    }
    void begin_loop() override {
        beginAA(*this);
        PiloteNatif::begin_loop();
    }
    void begin_polygon() override {
        beginAA(*this);
        PiloteNatif::begin_polygon();
    }
    void begin_complex_polygon() override {
        beginAA(*this);
        PiloteNatif::begin_complex_polygon();
    }

    void end_line() override {
        const int n = vertex_no();
        if (!is_antialiased || n < 2) {
            PiloteNatif::end_line();
            return;
        }
        std::vector<PointAA> sommets(static_cast<std::size_t>(n));
        const XPOINT* p = vertices();
        int x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
        for (int i = 0; i < n; ++i) {
            const PointAA sommet{static_cast<int>(p[i].x), static_cast<int>(p[i].y)};
            sommets[static_cast<std::size_t>(i)] = sommet;
            x0 = std::min(x0, sommet.x);
            y0 = std::min(y0, sommet.y);
            x1 = std::max(x1, sommet.x);
            y1 = std::max(y1, sommet.y);
        }
        const int m = marge(largeur_);
        Portee portee(*this, x0 - m, y0 - m, x1 + m, y1 + m);
        endLineAA(*this, sommets);
    }

    void arc(int x, int y, int w, int h, double a1, double a2) override {
        bool dessine;
        {
            const int m = marge(largeur_);
            Portee portee(*this, x - m, y - m, x + w + m, y + h + m);
            dessine = arcAA(*this, x, y, w, h, a1, a2);
        }
        if (!dessine) {
            PiloteNatif::arc(x, y, w, h, a1, a2);
        }
    }

    void pie(int x, int y, int w, int h, double a1, double a2) override {
        // The outlines are drawn with the thin pen.
        const int m = marge(0);
        Portee portee(*this, x - m, y - m, x + w + m, y + h + m);
        pieAA(*this, x, y, w, h, a1, a2);
    }

    void ellipse(int x, int y, int w, int h) {
        const int m = marge(largeur_);
        Portee portee(*this, x - m, y - m, x + w + m, y + h + m);
        drawAAellipse(*this, x, y, w, h);
    }

private:
    // The pixels of the operation in progress.
    class Portee {
    public:
        Portee(PiloteAntialiase& pilote, int x0, int y0, int x1, int y1)
            : pilote_(pilote), zone_(x0, y0, x1, y1) {
            pilote_.zone_ = &zone_;
        }
        Portee(const Portee&) = delete;
        Portee& operator=(const Portee&) = delete;
        ~Portee() {
            zone_.vider();
            pilote_.zone_ = nullptr;
        }

    private:
        PiloteAntialiase& pilote_;
        ZonePixels zone_;
    };

    CouleurRGB lirePixel(int x, int y) override {
        return zone_ != nullptr ? zone_->lire(x, y) : CouleurRGB{0, 0, 0};
    }
    void ecrirePixel(int x, int y, CouleurRGB couleur) override {
        if (zone_ != nullptr) {
            zone_->ecrire(x, y, couleur);
        }
    }

    CouleurRGB couleurCourante() override {
        CouleurRGB c{0, 0, 0};
        Fl::get_color(Fl_Graphics_Driver::color(), c.r, c.g, c.b);
        return c;
    }
    void couleurCourante(CouleurRGB c) override { PiloteNatif::color(c.r, c.g, c.b); }

    int styleTrait() override { return style_; }
    int epaisseurTrait() override { return largeur_; }
    void styleTrait(int style, int epaisseur) override { line_style(style, epaisseur, nullptr); }

    // The toolkit draws on the drawable itself: the copy is written back
    // first and read again afterwards.
    void camembertBoiteOutils(int x, int y, int w, int h, double a1, double a2) override {
        viderZone();
        PiloteNatif::pie(x, y, w, h, a1, a2);
    }
    void ligneBoiteOutils(int x0, int y0, int x1, int y1) override {
        viderZone();
        PiloteNatif::line(x0, y0, x1, y1);
    }
    void pointBoiteOutils(int x, int y) override {
        viderZone();
        PiloteNatif::point(x, y);
    }

    void viderZone() {
        if (zone_ != nullptr) {
            zone_->vider();
        }
    }

    // The toolkit's own driver of the display, which this one replaces: kept,
    // as the toolkit created it.
    [[maybe_unused]] Fl_Graphics_Driver* remplace_;
    int style_ = 0;    // the line style last set
    int largeur_ = 0;  // the line width last set
    ZonePixels* zone_ = nullptr;
};

PiloteAntialiase* piloteInstalle = nullptr;

}  // namespace

void drawAAellipse(int x, int y, int w, int h) {
    if (piloteInstalle != nullptr && fl_graphics_driver == piloteInstalle) {
        piloteInstalle->ellipse(x, y, w, h);
    }
}

void installerDessinAntialiase() {
    if (piloteInstalle != nullptr) {
        return;
    }
    // Never deleted: the display keeps using it until the program ends.
    Fl_Display_Device* ecran = Fl_Display_Device::display_device();
    piloteInstalle = new PiloteAntialiase(ecran->driver());
    ecran->driver(piloteInstalle);
    if (Fl_Surface_Device::surface() == ecran) {
        ecran->set_current();
    }
}

#else  // __APPLE__: the toolkit's own drawing is kept.

void drawAAellipse(int, int, int, int) {}
void installerDessinAntialiase() {}

#endif
