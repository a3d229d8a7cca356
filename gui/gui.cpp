#include "gui.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Pixmap.H>
#include <FL/fl_ask.H>

#include "ArretExecution.h"
#include "Recherche.h"
#include "Requete.h"
#include "Traitement.h"
#include "renacle.h"
#include "selectionneur_fichier.h"

namespace {

Fl_Color gris(unsigned char niveau) { return fl_rgb_color(niveau, niveau, niveau); }

// A check box of 17 pixels has no room for its caption inside: drawn from
// inside, the caption is left out of every redraw limited to a region (a
// dialog closing over it) and stays blank. Drawn by the window as an outside
// label it stands at the same place and is redrawn with the region.
void captionADroite(Fl_Check_Button* caseACocher) { caseACocher->align(FL_ALIGN_RIGHT); }

}  // namespace

RenacleGUI::RenacleGUI() : Fl_Window(600, HAUTEUR_REDUITE, "Quivane") {
    color(gris(240));
    Fl::error = boiteErreur;

    // Built once and shared by the file buttons of every window; never deleted.
    static Fl_Pixmap* const icone = new Fl_Pixmap(selectionneur_fichier_xpm);

    saisieEntree = new Fl_Input(85, 10, 200, 30, "INPUT  ");
    saisieSortie = new Fl_Input(368, 10, 200, 30, "OUTPUT");
    listeEntrees = new Fl_Hold_Browser(35, 50, 250, 150);
    listeSorties = new Fl_Hold_Browser(318, 50, 250, 150);
    selectionneurReseau = new Save_File(85, 210, 200, 30, "Réseau ", icone, "");
    selectionneurListe = new Save_File(368, 210, 200, 30, "Liste ", icone, "");
    selectionneurReactions = new Load_File(85, 250, 200, 30, "Reactions ", icone, "");
    selectionneurInhibitions = new Load_File(368, 250, 200, 30, "Inhibitions ", icone, "");

    // Label and picked item are set before the callback is attached, so that
    // building the window runs no callback.
    choixProfondeur = new Choix(95, 290, 190, 30, "Profondeur ");
    choixProfondeur->label("2");
    choixProfondeur->add("1");
    choixProfondeur->add("2");
    choixProfondeur->add("3");
    choixProfondeur->add("4");
    choixProfondeur->value(1);

    caseProfondeursInferieures =
        new Fl_Check_Button(300, 290, 17, 17, "Recherche aux profondeurs inférieures");
    captionADroite(caseProfondeursInferieures);

    boutonAffichage = new Fl_Button(10, 330, 30, 30, "+");
    boutonAffichage->color(gris(220));
    boutonReinitialiser = new Fl_Button(45, 330, 120, 30, " Réinitialiser");
    boutonReinitialiser->color(gris(220));

    progression = new Fl_Progress(175, 331, 325, 30);
    progression->minimum(0);
    progression->maximum(1);
    progression->color(gris(136));
    progression->selection_color(fl_rgb_color(68, 68, 255));
    progression->labelcolor(FL_WHITE);

    boutonLancer = new Fl_Button(510, 330, 80, 30, "LANCER");
    boutonLancer->color(gris(220));

    // Everything from here down lies below the compact height and shows when
    // the window is expanded.
    separateur = new Ligne(10, 375, 590, 375, 0, 0);
    constantes[0] = new Input_Numeric("KM min", 85, 390, 75, 30, "KM min=");
    constantes[1] = new Input_Numeric("KM max", 205, 390, 75, 30, "max=");
    constantes[2] = new Input_Numeric("Kcat min", 373, 390, 75, 30, "Kcat min=");
    constantes[3] = new Input_Numeric("Kcat max", 493, 390, 75, 30, "max=");
    constantes[4] = new Input_Numeric("PH min", 85, 430, 75, 30, "PH min=");
    constantes[5] = new Input_Numeric("PH max", 205, 430, 75, 30, "max=");
    caseInhibition = new Fl_Check_Button(85, 470, 17, 17, "Inhibition ");
    captionADroite(caseInhibition);
    constantes[6] = new Input_Numeric("KI min", 85, 497, 75, 30, "Ki min=");
    constantes[7] = new Input_Numeric("KI max", 205, 497, 75, 30, "max=");
    constantes[8] = new Input_Numeric("IC50 min", 373, 497, 75, 30, "IC50 min=");
    constantes[9] = new Input_Numeric("IC50 max", 493, 497, 75, 30, "max=");

    saisieEntree->when(FL_WHEN_ENTER_KEY);
    saisieEntree->callback(ajoutEntree, this);
    listeEntrees->callback(suppression);
    saisieSortie->when(FL_WHEN_ENTER_KEY);
    saisieSortie->callback(ajoutSortie, this);
    listeSorties->callback(suppression);
    boutonAffichage->callback(affichageRA, this);
    choixProfondeur->callback(listChoix, choixProfondeur);
    boutonReinitialiser->callback(reinitialisation, this);
    boutonLancer->callback(lancement, this);
}

namespace {

void ajout(Fl_Input* saisie, Fl_Hold_Browser* liste) {
    liste->add(saisie->value());
    saisie->value("");
}

}  // namespace

void ajoutEntree(Fl_Widget*, void* donnees) {
    RenacleGUI* fenetre = static_cast<RenacleGUI*>(donnees);
    ajout(fenetre->saisieEntree, fenetre->listeEntrees);
}

void ajoutSortie(Fl_Widget*, void* donnees) {
    RenacleGUI* fenetre = static_cast<RenacleGUI*>(donnees);
    ajout(fenetre->saisieSortie, fenetre->listeSorties);
}

void suppression(Fl_Widget* widget) {
    Fl_Browser* liste = static_cast<Fl_Browser*>(widget);
    const int ligne = liste->value();
    if (ligne > 0) liste->remove(ligne);
}

void reinitialisation(Fl_Widget*, void* donnees) {
    RenacleGUI* fenetre = static_cast<RenacleGUI*>(donnees);
    fenetre->saisieEntree->value("");
    fenetre->saisieSortie->value("");
    fenetre->listeEntrees->clear();
    fenetre->listeSorties->clear();
    for (Input_Numeric* constante : fenetre->constantes) {
        constante->value("");
        constante->valide = true;
    }
    fenetre->caseInhibition->value(0);
    // picked() runs listChoix, which shows "2" again.
    fenetre->choixProfondeur->picked(&fenetre->choixProfondeur->menu()[1]);
    fenetre->caseProfondeursInferieures->value(0);
}

void affichageRA(Fl_Widget*, void* donnees) {
    RenacleGUI* fenetre = static_cast<RenacleGUI*>(donnees);
    if (fenetre->h() == HAUTEUR_REDUITE) {
        fenetre->resize(fenetre->x(), fenetre->y(), fenetre->w(), HAUTEUR_ETENDUE);
        fenetre->boutonAffichage->label("-");
    } else if (fenetre->h() == HAUTEUR_ETENDUE) {
        fenetre->resize(fenetre->x(), fenetre->y(), fenetre->w(), HAUTEUR_REDUITE);
        fenetre->boutonAffichage->label("+");
    }
}

void lancement(Fl_Widget*, void* donnees) {
    RenacleGUI* fenetre = static_cast<RenacleGUI*>(donnees);
    fenetre->boutonLancer->deactivate();
    if (fenetre->listeEntrees->size() > 0 && fenetre->listeSorties->size() > 0) {
        std::string message = "Valeur(s) invalide(s) pour:\n";
        bool invalide = false;
        for (const Input_Numeric* constante : fenetre->constantes) {
            if (!constante->valide) {
                message += "- ";
                message += constante->nom;
                message += "\n";
                invalide = true;
            }
        }
        if (invalide) {
            Fl::error("%s", message.c_str());
        } else {
            execution(fenetre);
        }
    } else {
        std::string message;
        if (fenetre->listeEntrees->size() == 0) message += "INPUT manquant(s)\n";
        if (fenetre->listeSorties->size() == 0) message += "OUTPUT manquant(s)\n";
        Fl::error("%s", message.c_str());
    }
    fenetre->boutonLancer->activate();
}

namespace {

// Shows where the run is, then lets the toolkit draw the window and handle the
// pending events.
void etape(RenacleGUI* fenetre, const char* texte, float fraction) {
    fenetre->progression->label(texte);
    fenetre->progression->value(fraction);
    Fl::check();
}

void executionMoteur(RenacleGUI* fenetre) {
    etape(fenetre, "Traitement des informations", 0.2f);
    Requete requete(fenetre);
    std::cout << "Gestion des parametres FAIT" << std::endl;

    etape(fenetre, "Recherche de reactions", 0.4f);
    Recherche recherche(requete);
    std::cout << "Recherche des reactions et inhibitions FAIT" << std::endl << std::endl;

    etape(fenetre, "Assemblage du réseau", 0.6f);
    std::cout << std::endl << "Traitement des reactions trouvees:" << std::endl;
    Traitement traitement(recherche);
    std::cout << "Traitement des reactions trouvees FAIT" << std::endl;

    etape(fenetre, "Ecriture des fichiers", 0.8f);
    // A file that could not be written whole has been reported by its writer;
    // the run goes on, as from the command line.
    ecritureSorties(traitement.reseau, requete.formatMto, requete.fichierSortie, requete.fichierListe);

    std::cout << "Nombre de reactions finales: " << traitement.reseau.size() << "\n\n" << std::endl;
    std::cout << "metabolite de connexions:" << std::endl;
    for (const std::string& nom : traitement.metabolitesConnexion) {
        std::cout << '\t' << nom << std::endl;
    }
    etape(fenetre, "Fin", 1.0f);
}

}  // namespace

void execution(RenacleGUI* fenetre) {
    std::string erreur;
    try {
        executionMoteur(fenetre);
        return;
    } catch (const ArretExecution& arret) {
        erreur = arret.message();
    } catch (const std::bad_alloc&) {
        erreur = "/!\\ Memoire insuffisante\n";
    }
    // The run's objects are gone; the form is untouched and can be run again.
    std::cout.flush();
    fenetre->progression->label(nullptr);
    fenetre->progression->value(0);
    fenetre->progression->redraw();
    if (!erreur.empty()) Fl::error("%s", erreur.c_str());
}

void boiteErreur(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copie;
    va_copy(copie, arguments);
    const int longueur = std::vsnprintf(nullptr, 0, format, copie);
    va_end(copie);
    std::string texte;
    if (longueur > 0) {
        std::vector<char> tampon(static_cast<std::size_t>(longueur) + 1);
        std::vsnprintf(tampon.data(), tampon.size(), format, arguments);
        texte.assign(tampon.data(), static_cast<std::size_t>(longueur));
    }
    va_end(arguments);

    std::cerr << texte;
    if (texte.empty() || texte.back() != '\n') std::cerr << '\n';
    std::cerr.flush();

    // The box's label would read an "@" as the start of a symbol and drop the
    // rest of the word; "@@" shows one "@".
    std::string affiche;
    for (char c : texte) {
        if (c == '@') affiche += '@';
        affiche += c;
    }
    while (!affiche.empty() && (affiche.back() == '\n' || affiche.back() == '\r')) affiche.pop_back();
    fl_alert("%s", affiche.c_str());
}
