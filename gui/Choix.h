#pragma once
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>

// A drop-down menu button that shows its picked item as its own label. Its
// caption is the label of a zero-width text field placed at the same position:
// the field itself is invisible, and the toolkit draws its label to its left.
class Choix : public Fl_Menu_Button {
public:
    Fl_Input* etiquette;  // child of the enclosing group, which deletes it

    // A button without items; the owner adds them.
    Choix(int x, int y, int w, int h, const char* legende);
};

// Sets the choice's label to its picked item's text (no label when nothing is
// picked). The user data is the choice itself.
void listChoix(Fl_Widget* widget, void* donnees);
