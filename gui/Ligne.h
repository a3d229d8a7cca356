#pragma once
#include <FL/Fl_Widget.H>

// A straight black line between two points; its box spans from the first
// point to the second.
class Ligne : public Fl_Widget {
public:
    int style;      // toolkit line style, 0 for a solid line
    int epaisseur;  // width in pixels, 0 for the toolkit's thin line
    int x1;
    int x2;
    int y1;
    int y2;

    Ligne(int x1, int y1, int x2, int y2, int style, int epaisseur);

    void draw() override;
};
