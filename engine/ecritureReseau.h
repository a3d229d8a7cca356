#pragma once
#include <map>
#include <string>
#include <vector>

#include "Reaction.h"

// SBML Level 2 Version 4 writer.
//
// Writes the network to `fichier`: every distinct name (enzyme, metabolite,
// inhibitor) is one species; a later reaction with the same substrate and
// product names and the same inhibitor names is absorbed into the first one,
// adding its enzyme as a catalyst when its EC number is new. Names and the
// model path are escaped and written as valid UTF-8. Prints an empty line and
// "Nombre de reactions ecrites: " with the number of reaction elements on
// standard output. Returns false, after writing
// "Impossible d'ecrire dans le fichier " + name on the standard error stream,
// when the file could not be opened or written whole. Throws ArretExecution
// when the working directory cannot be obtained.
bool ecritureReseau_xml(std::vector<Reaction*> reseau, std::string fichier);

// Lines 1 to 25: XML declaration, sbml and model start tags, unit definitions.
std::string ecritureEntete_xml(const std::string& fichier);

// The absolute form of a path, from the working directory: a path of two or
// more parts without ".." is kept; otherwise each ".." drops one trailing part
// of the working directory (all of it when there are more ".." than parts)
// and as many leading parts of the path. Throws ArretExecution when the
// working directory cannot be obtained.
std::string nomAbsolu_xml(const std::string& chemin);

// The compartment list.
std::string ecritureCompartiment_xml();

// Fills the species text and the reaction text; prints the console lines.
void lecture_xml(const std::vector<Reaction*>& reseau, std::string& especes,
                 std::string& reactions);

// Gives a species id to every name of the reaction.
void remplirEspeceToId_xml(Reaction*& reaction, std::map<std::string, std::string>& especes,
                           int& compteur);

// Gives the name the next species id unless it has one.
void remplirEspeceToId2_xml(const std::string& nom, std::map<std::string, std::string>& especes,
                            int& compteur);

// The reaction list, absorbing later reactions with the same metabolites and
// inhibitors into the first of them.
std::string ecritureReactions_xml(std::vector<Reaction*> reseau,
                                  std::map<std::string, std::string>& especes,
                                  std::vector<Reaction*>& ecrites, int& compteur);

// Creates or truncates the file and writes the four texts and the closing.
// False (after the message) when it could not be written whole.
bool ecritureReseau_xml(std::string fichier, const std::string& entete,
                        const std::string& compartiments, const std::string& especes,
                        const std::string& reactions);

// Metatool notation: one line "EC : A + B => P" (" = " when reversible) per
// reaction. Throws ArretExecution ("Impossible d'ouvrir " + name) when the file
// cannot be opened; returns false, after "Impossible d'ecrire dans le fichier "
// + name on the standard error stream, when a write fails.
bool ecritureReseau_mto(std::vector<Reaction*> reseau, std::string fichier);
