#include "Choix.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Menu_Item.H>

Choix::Choix(int x, int y, int w, int h, const char* legende) : Fl_Menu_Button(x, y, w, h) {
    color(FL_WHITE);
    etiquette = new Fl_Input(x, y, 0, h, legende);
}

void listChoix(Fl_Widget*, void* donnees) {
    Choix* choix = static_cast<Choix*>(donnees);
    const Fl_Menu_Item* choisi = choix->mvalue();
    // The label points at the item's own text, which lives as long as the menu.
    choix->label(choisi ? choisi->label() : nullptr);
}
