/*
 * Draws one black line between stored end points, with a stored style and width.
 */
#include "Ligne.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

// Both end points count: x1 10 and x2 19 give a box 10 wide.
Ligne::Ligne(int x1, int y1, int x2, int y2, int style, int epaisseur)
    : Fl_Widget(x1, y1, x2 - x1 + 1, y2 - y1 + 1),
      style(style),
      epaisseur(epaisseur),
      x1(x1),
      x2(x2),
      y1(y1),
      y2(y2) {}

void Ligne::draw() {
    fl_color(FL_BLACK);
    fl_line_style(style, epaisseur, nullptr);
    fl_line(x1, y1, x2, y2);
}
