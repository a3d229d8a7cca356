#pragma once
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include "Choix.h"
#include "Input_File.h"
#include "Input_Numeric.h"
#include "Ligne.h"

// The program's window: the form of a query (metabolites, banks, output
// files, depth, options, kinetic bounds) and the button that runs it. Every
// widget is a child of the window, which deletes them.
class RenacleGUI : public Fl_Window {
public:
    Fl_Button* boutonLancer;
    Fl_Button* boutonAffichage;
    Fl_Button* boutonReinitialiser;
    Choix* choixProfondeur;
    Ligne* separateur;
    Fl_Check_Button* caseInhibition;
    Fl_Check_Button* caseProfondeursInferieures;
    Fl_Progress* progression;
    Fl_Input* saisieEntree;
    Fl_Input* saisieSortie;
    Fl_Hold_Browser* listeEntrees;
    Fl_Hold_Browser* listeSorties;
    Save_File* selectionneurReseau;
    Save_File* selectionneurListe;
    Load_File* selectionneurReactions;
    Load_File* selectionneurInhibitions;
    // KM min, KM max, Kcat min, Kcat max, PH min, PH max, KI min, KI max,
    // IC50 min, IC50 max: the order of the query's bound types, minimum first.
    Input_Numeric* constantes[10];

    // Builds the whole window, 600 by 370, not yet shown, and installs the
    // error box as the toolkit's error handler.
    RenacleGUI();
};

// Heights of the window without and with the kinetic bounds.
constexpr int HAUTEUR_REDUITE = 370;
constexpr int HAUTEUR_ETENDUE = 550;

// Moves the INPUT (OUTPUT) field's text to the end of its list and empties
// the field. The user data is the window.
void ajoutEntree(Fl_Widget* widget, void* donnees);
void ajoutSortie(Fl_Widget* widget, void* donnees);

// Removes the selected line of the list that called.
void suppression(Fl_Widget* widget);

// Empties the metabolites and the bounds, unticks both boxes and sets the
// depth back to 2. File names, progress bar and height stay.
void reinitialisation(Fl_Widget* widget, void* donnees);

// Shows or hides the kinetic bounds by switching the height 370 <-> 550.
void affichageRA(Fl_Widget* widget, void* donnees);

// The "LANCER" button: checks that both lists are filled and every bound is
// valid, then runs; otherwise reports what is wrong in the error box.
void lancement(Fl_Widget* widget, void* donnees);

// One run of the engine from the form, with the progress bar. An error that
// stops the engine is written on the standard error stream and shown in the
// error box; the bar is cleared and the form stays as it was.
void execution(RenacleGUI* fenetre);

// The toolkit's error handler installed by the window: writes the message on
// the standard error stream (ending it with a line end when it has none) and
// shows it in an alert box.
void boiteErreur(const char* format, ...);
