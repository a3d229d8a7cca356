#pragma once
// Events sent to the window's widgets as the toolkit delivers them, for the
// window tests.
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <string>

namespace essai {

// Lets the display server map and draw what was shown.
inline void attendreAffichage() {
    for (int i = 0; i < 20; ++i) Fl::wait(0.02);
}

// One key press sent to the focused widget.
inline void touche(Fl_Window* fenetre, int code, const char* texte) {
    Fl::e_keysym = code;
    Fl::e_text = const_cast<char*>(texte);
    Fl::e_length = static_cast<int>(std::strlen(texte));
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, fenetre);
}

// The text typed into a field, key by key.
inline void taper(Fl_Widget* champ, const std::string& texte) {
    Fl::focus(champ);
    for (char c : texte) {
        const char lettre[2] = {c, '\0'};
        touche(champ->window(), static_cast<unsigned char>(c), lettre);
    }
}

}  // namespace essai
