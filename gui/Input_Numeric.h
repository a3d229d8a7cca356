#pragma once
#include <FL/Fl_Input.H>

// A one-line field for one kinetic bound. Every change by the user checks the
// text: the field keeps a validity flag for the run button and shows an
// invalid text in red.
class Input_Numeric : public Fl_Input {
public:
    bool valide;      // the text is empty or a number
    const char* nom;  // display name in the run button's report; not copied

    Input_Numeric(const char* nom, int x, int y, int w, int h, const char* legende);
};

// The number test: empty, or a "-" or a digit followed by digits with at most
// one ".". A pure syntax test: "-", "7." and "-.5" pass.
bool texteNumerique(const char* texte);

// Callback of every change: sets `valide` and the text colour, then redraws.
void valeurValide(Fl_Widget* widget, void* donnees);
