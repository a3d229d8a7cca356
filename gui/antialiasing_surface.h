#pragma once
// The anti-aliased drawing itself, independent of the window system: it works
// on a SurfaceAntialias, which the graphics driver implements on the current
// window or offscreen and the tests implement on an image in memory.
#include <vector>

struct CouleurRGB {
    unsigned char r;
    unsigned char g;
    unsigned char b;

    bool operator==(const CouleurRGB& autre) const {
        return r == autre.r && g == autre.g && b == autre.b;
    }
    bool operator!=(const CouleurRGB& autre) const { return !(*this == autre); }
};

// What the anti-aliased drawing needs from the surface it draws on: its
// pixels, the toolkit's pen (current colour, line width and style) and the
// toolkit's own drawing for the parts that are not anti-aliased.
class SurfaceAntialias {
public:
    virtual ~SurfaceAntialias() = default;

    // One pixel of the surface, in device coordinates. A pixel outside the
    // surface reads as black and is not written.
    virtual CouleurRGB lirePixel(int x, int y) = 0;
    virtual void ecrirePixel(int x, int y, CouleurRGB couleur) = 0;

    // The toolkit's current drawing colour as red, green and blue; setting it
    // makes that red, green and blue triple the toolkit's colour.
    virtual CouleurRGB couleurCourante() = 0;
    virtual void couleurCourante(CouleurRGB couleur) = 0;

    // The toolkit's current line style and width (0 is the thin line).
    virtual int styleTrait() = 0;
    virtual int epaisseurTrait() = 0;
    virtual void styleTrait(int style, int epaisseur) = 0;

    // The toolkit's own drawing of a pie, a line and a point, in the current
    // colour.
    virtual void camembertBoiteOutils(int x, int y, int w, int h, double a1, double a2) = 0;
    virtual void ligneBoiteOutils(int x0, int y0, int x1, int y1) = 0;
    virtual void pointBoiteOutils(int x, int y) = 0;
};

struct PointAA {
    int x;
    int y;
};

// The switch: when false, polylines and full arcs are the toolkit's own and
// pies get no anti-aliased outline.
extern bool is_antialiased;

// The pen colour: the toolkit's current colour as saved by the last begin
// operation or at the start of the last ellipse.
extern unsigned char current_r;
extern unsigned char current_g;
extern unsigned char current_b;

// Blends the pixel (x, y) with the pen colour: intensity 0 gives the pen
// colour, 1 leaves the pixel as it is; intensities outside 0 to 1 count as
// the nearer end.
void dla_plot(SurfaceAntialias& surface, int x, int y, float intensite);

// Anti-aliased segment from (x0, y0) to (x1, y1), both end points included,
// of the surface's current line width.
void drawAAline(SurfaceAntialias& surface, int x0, int y0, int x1, int y1);

// Anti-aliased outline of the ellipse inscribed in the box from (x, y) to
// (x + w, y + h), both corners included, in the current colour, which it
// leaves as the current colour (set from its red, green and blue). A box of
// zero width or height is a segment; a box of negative width or height
// draws nothing.
void drawAAellipse(SurfaceAntialias& surface, int x, int y, int w, int h);

// The bodies of the graphics driver's changed operations.

// Start of a polyline, loop or polygon: saves the current colour as the pen
// colour.
void beginAA(SurfaceAntialias& surface);

// End of a polyline: with the switch on and two vertices or more, draws each
// segment anti-aliased and makes the pen colour current again, then returns
// true; otherwise draws nothing and returns false (the toolkit draws it).
bool endLineAA(SurfaceAntialias& surface, const std::vector<PointAA>& sommets);

// Arc of the box (x, y, w, h) from angle a1 to a2 (degrees): returns false
// when the toolkit's own arc is to be drawn instead (switch off, or a span
// below 360 degrees). An empty box draws nothing; a full arc draws one
// ellipse per unit of line width, none below width 1.
bool arcAA(SurfaceAntialias& surface, int x, int y, int w, int h, double a1, double a2);

// Pie of the box (x, y, w, h) from angle a1 to a2 (degrees): the toolkit's
// pie one pixel inside the box with a thin pen, and with the switch on two
// anti-aliased ellipse outlines over its border. The line style is left at
// its former style and width.
void pieAA(SurfaceAntialias& surface, int x, int y, int w, int h, double a1, double a2);
