/*
 * Keeps a numeric field's validity flag and text colour current: the constructor hooks
 * valeurValide to every edit, and valeurValide tests the text with texteNumerique.
 */
#include "Input_Numeric.h"

#include <FL/Enumerations.H>

Input_Numeric::Input_Numeric(const char* nom, int x, int y, int w, int h, const char* legende)
    : Fl_Input(x, y, w, h, legende), valide(true), nom(nom) {
    // Fires the callback on each keystroke, so valide never lags the text.
    when(FL_WHEN_CHANGED);
    callback(valeurValide);
}

namespace {
bool chiffre(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool texteNumerique(const char* texte) {
    if (texte == nullptr || *texte == '\0') return true;
    // Only the first character may be "-", since the loop starts after it: "1-2" fails.
    if (*texte != '-' && !chiffre(*texte)) return false;
    bool point = false;
    for (const char* c = texte + 1; *c != '\0'; ++c) {
        if (*c == '.' && !point) {
            point = true;
        } else if (!chiffre(*c)) {
            return false;
        }
    }
    return true;
}

void valeurValide(Fl_Widget* widget, void*) {
    Input_Numeric* champ = static_cast<Input_Numeric*>(widget);
    champ->valide = texteNumerique(champ->value());
    champ->textcolor(champ->valide ? FL_FOREGROUND_COLOR : FL_RED);
    champ->redraw();
}
