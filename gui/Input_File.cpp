/*
 * Two file-field widgets, each an icon button with a text field to its left. A click runs the
 * button's callback, which opens a native chooser: an open dialog for Load_File, a save dialog for
 * Save_File. The chosen path is written into the text field.
 */
#include "Input_File.h"

#include <utility>

#include <FL/Fl_Native_File_Chooser.H>

const char* const FILTRES_OUVERTURE = "tous les fichiers\t*.*\nCSV\t*.csv";
const char* const FILTRES_ENREGISTREMENT = "XML\t*.xml\nMetatool\t*.mto";

// The button is an h-by-h square at the right edge of the area, and the field takes the rest minus
// a one-pixel gap. For example, w=300 and h=25 give a button at x+275 and a field 274 pixels wide.
Load_File::Load_File(int x, int y, int w, int h, const char* legende, Fl_Pixmap* icone,
                     std::string filtre)
    : Fl_Button(x + w - h, y, h, h) {
    saisie = new Fl_Input(x, y, w - h - 1, h, legende);
    this->filtre = std::move(filtre);
    image(icone);
    callback(load_file_cb, this);
}

Save_File::Save_File(int x, int y, int w, int h, const char* legende, Fl_Pixmap* icone,
                     std::string filtre)
    : Fl_Button(x + w - h, y, h, h) {
    saisie = new Fl_Input(x, y, w - h - 1, h, legende);
    this->filtre = std::move(filtre);
    image(icone);
    callback(save_file_cb, this);
}

namespace {

// One modal dialog, built and destroyed at each click.
void choisirFichier(Fl_Input* saisie, const std::string& filtre, int type, const char* filtres) {
    Fl_Native_File_Chooser* dialogue = new Fl_Native_File_Chooser(type);
    // The widget's own filter text comes first, followed by the fixed list.
    const std::string texte = filtre + filtres;
    dialogue->filter(texte.c_str());
    dialogue->show();
    const char* nom = dialogue->filename();
    // When the chooser gives no name, the field is set to empty.
    saisie->value(nom ? nom : "");
    delete dialogue;
}

}  // namespace

void load_file_cb(Fl_Widget*, void* donnees) {
    Load_File* fichier = static_cast<Load_File*>(donnees);
    choisirFichier(fichier->saisie, fichier->filtre, Fl_Native_File_Chooser::BROWSE_FILE,
                   FILTRES_OUVERTURE);
}

void save_file_cb(Fl_Widget*, void* donnees) {
    Save_File* fichier = static_cast<Save_File*>(donnees);
    choisirFichier(fichier->saisie, fichier->filtre, Fl_Native_File_Chooser::BROWSE_SAVE_FILE,
                   FILTRES_ENREGISTREMENT);
}
