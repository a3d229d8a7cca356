#pragma once
#include <ostream>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Inhibiteur.h"
#include "ListeInhibiteurs.h"
#include "Metabolite.h"
#include "NiveauReactions.h"
#include "Reaction.h"
#include "ReseauReactions.h"

// Ordered insertion of a reaction value into a level under construction:
// 1 when a copy was inserted, 0 when an equal reaction is already held. The
// reaction goes first among the reactions of its key.
int insertReaction(NiveauReactions& niveau, const Reaction& reaction);
int insertReaction(NiveauReactions& niveau, Reaction&& reaction);

// Ordered insertion of one reaction's address into the network: 1 when
// inserted or already present, 0 when an equal reaction is present.
int insertReaction(ReseauReactions& reseau, Reaction& reaction);

// Ordered insertion of each address of a list: the number actually inserted.
int insertReaction(ReseauReactions& reseau, const std::vector<Reaction*>& reactions);

// Adds a metabolite record to the end of a list, or merges its reactions into
// the record of the same name (the pointers already there stay once).
// `positions` maps each name of `liste` to its index there, so that the lookup
// does not scan the list; it is kept up to date, and rebuilt from the list
// when it does not describe it.
void ajoutMetabolite(std::vector<Metabolite>& liste, const Metabolite& metabolite,
                     std::unordered_map<std::string, std::size_t>& positions);

// Appends copies of the inhibitors of EC number `numeroEC`, in list order, to
// `memeOrigine` when their origine is `origine`, to `autreOrigine` otherwise.
// Neither list is emptied first.
void estInhibee(std::string_view numeroEC, std::string_view origine,
                const std::vector<Inhibiteur>& inhibiteurs, std::vector<Inhibiteur>& memeOrigine,
                std::vector<Inhibiteur>& autreOrigine);

// The same, visiting only the inhibitors at `positions` (ascending indices in
// `inhibiteurs`, typically those of one EC number taken from an index of the
// list): a level's inhibitors are filed without scanning the whole level.
void estInhibee(std::string_view numeroEC, std::string_view origine,
                const std::vector<Inhibiteur>& inhibiteurs,
                const std::vector<std::size_t>& positions, std::vector<Inhibiteur>& memeOrigine,
                std::vector<Inhibiteur>& autreOrigine);

// The same into reaction lists, which refer to the inhibitors of the shared
// list instead of copying them.
void estInhibee(std::string_view numeroEC, std::string_view origine,
                const std::shared_ptr<const std::vector<Inhibiteur>>& inhibiteurs,
                const std::vector<std::size_t>& positions, ListeInhibiteurs& memeOrigine,
                ListeInhibiteurs& autreOrigine);

// Writes the network's reactions as reaction lines (names only, "?" for a
// missing value, a pH range as its midpoint). An unopenable file or a failed
// write prints "Impossible d'ecrire dans le fichier " + name on standard output
// and returns false.
bool ecritureListeReaction(std::vector<Reaction*> reseau, std::string fichier);

// The same without the message: false when the file could not be written whole.
bool ecritureListeReactionSansMessage(const std::vector<Reaction*>& reseau, const std::string& fichier);
// The message of a list that was not written whole, when `ecrite` is false;
// returns `ecrite`.
bool signalerListe(bool ecrite, const std::string& fichier);

// Writes the network file (Metatool notation when `mto`, else SBML) and,
// unless `fichierListe` is empty, the reaction list, as ecritureReseau_mto,
// ecritureReseau_xml and ecritureListeReaction do one after the other, with
// their messages in that order. Next to an SBML file, the list is made at the
// same time, unless the two names may be one file. True when every file was
// written whole. What the network writer throws propagates once the list is
// done; a working directory that cannot be obtained is found before either
// file is touched.
bool ecritureSorties(const std::vector<Reaction*>& reseau, bool mto, const std::string& fichierSortie,
                     const std::string& fichierListe);

// Writes the strings joined by the separator.
void ajout_vecteur_flux(const std::vector<std::string>& elements, std::ostream& flux,
                        const std::string& separateur);

// Writes the values joined by the separator, 100000 as "?", other values in
// the stream's default float form widened to double.
void ajout_vecteur_flux(const std::vector<float>& elements, std::ostream& flux,
                        const std::string& separateur);
