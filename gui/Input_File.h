#pragma once
#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Pixmap.H>

// A file name field with a square icon button at the right end of its box.
// The button opens the platform's open dialog and puts the chosen path into
// the field.
class Load_File : public Fl_Button {
public:
    Fl_Input* saisie;    // the file name; child of the enclosing group
    std::string filtre;  // put before the dialog's own filters

    // The box x, y, w, h holds the field (w - h - 1 wide) and the button (h by
    // h, at its right end). The icon is shared, not owned.
    Load_File(int x, int y, int w, int h, const char* legende, Fl_Pixmap* icone,
              std::string filtre);
};

// The same with the platform's save dialog.
class Save_File : public Fl_Button {
public:
    Fl_Input* saisie;
    std::string filtre;

    Save_File(int x, int y, int w, int h, const char* legende, Fl_Pixmap* icone,
              std::string filtre);
};

// Filters of the two dialogs, after the widget's prefix.
extern const char* const FILTRES_OUVERTURE;
extern const char* const FILTRES_ENREGISTREMENT;

// Callbacks of the buttons; the user data is the widget itself. The field gets
// the dialog's file name: the chosen path, or nothing when the dialog was
// cancelled.
void load_file_cb(Fl_Widget* widget, void* donnees);
void save_file_cb(Fl_Widget* widget, void* donnees);
