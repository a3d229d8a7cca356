// Ordered insertion of reactions, merging of metabolite records and filing of
// a level's inhibitors. The list writer is in ecritureListeReaction.cpp.
#include "renacle.h"

#include <utility>

int insertReaction(NiveauReactions& niveau, const Reaction& reaction) {
    return niveau.inserer(reaction);
}

// Hands the reaction over as an rvalue, so the level may take its contents instead of copying
// them; the caller should not count on its value afterwards.
int insertReaction(NiveauReactions& niveau, Reaction&& reaction) {
    return niveau.inserer(std::move(reaction));
}

int insertReaction(ReseauReactions& reseau, Reaction& reaction) { return reseau.inserer(reaction); }

int insertReaction(ReseauReactions& reseau, const std::vector<Reaction*>& reactions) {
    return reseau.inserer(reactions);
}

namespace {

// The map describes the list when it has one entry per record and each entry
// names a record of its name; records have distinct names.
void reindexer(const std::vector<Metabolite>& liste,
               std::unordered_map<std::string, std::size_t>& positions) {
    positions.clear();
    // emplace never overwrites, so if two records shared a name the map would keep the first index
    // and end up smaller than the list.
    for (std::size_t i = 0; i < liste.size(); ++i) positions.emplace(liste[i].nom, i);
}

}  // namespace

void ajoutMetabolite(std::vector<Metabolite>& liste, const Metabolite& metabolite,
                     std::unordered_map<std::string, std::size_t>& positions) {
    // A size mismatch means the list changed without the map, for example 3 records but 2 entries,
    // and the whole map is rebuilt before any lookup.
    if (positions.size() != liste.size()) reindexer(liste, positions);
    auto entree = positions.find(metabolite.nom);
    // An entry is used only when its index is in range and the record there equals the incoming
    // one by Metabolite's operator==; otherwise the map is rebuilt and searched again.
    if (entree != positions.end() &&
        (entree->second >= liste.size() || !(liste[entree->second] == metabolite))) {
        reindexer(liste, positions);
        entree = positions.find(metabolite.nom);
    }
    if (entree == positions.end()) {
        // The entry is added before push_back: if push_back throws, the map has one entry more
        // than the list, and the size check on the next call rebuilds it.
        positions.emplace(metabolite.nom, liste.size());
        liste.push_back(metabolite);
        return;
    }
    // Only the reactions are merged into the existing record; every other field of the incoming
    // record is dropped.
    liste[entree->second].reactions.insert(metabolite.reactions.begin(),
                                          metabolite.reactions.end());
}

namespace {

void classer(const Inhibiteur& inhibiteur, std::string_view origine,
             std::vector<Inhibiteur>& memeOrigine, std::vector<Inhibiteur>& autreOrigine) {
    if (inhibiteur.origine == origine) {
        memeOrigine.push_back(inhibiteur);
    } else {
        autreOrigine.push_back(inhibiteur);
    }
}

}  // namespace

void estInhibee(std::string_view numeroEC, std::string_view origine,
                const std::vector<Inhibiteur>& inhibiteurs, std::vector<Inhibiteur>& memeOrigine,
                std::vector<Inhibiteur>& autreOrigine) {
    // Scans the whole list, so the appended copies keep list order.
    for (const Inhibiteur& inhibiteur : inhibiteurs) {
        if (inhibiteur.numeroEC == numeroEC) classer(inhibiteur, origine, memeOrigine, autreOrigine);
    }
}

namespace {

// Files the inhibitors at the positions: both lists are sized first, as an EC
// number can have thousands of inhibitors; `ajouter` appends one.
template <class Liste, class Ajouter>
void classerPositions(std::string_view numeroEC, std::string_view origine,
                      const std::vector<Inhibiteur>& inhibiteurs,
                      const std::vector<std::size_t>& positions, Liste& memeOrigine,
                      Liste& autreOrigine, Ajouter ajouter) {
    std::size_t memes = 0;
    std::size_t autres = 0;
    // A counting pass with the same filters as the filing pass below: an out-of-range position is
    // skipped in both, so the reserves match exactly what is appended. With positions {2, 5, 9}
    // and 8 inhibitors, 9 is skipped and at most two are filed.
    for (std::size_t position : positions) {
        if (position >= inhibiteurs.size()) continue;
        const Inhibiteur& inhibiteur = inhibiteurs[position];
        if (inhibiteur.numeroEC != numeroEC) continue;
        ++(inhibiteur.origine == origine ? memes : autres);
    }
    // Reserving the exact counts means the filing pass never reallocates either list.
    memeOrigine.reserve(memeOrigine.size() + memes);
    autreOrigine.reserve(autreOrigine.size() + autres);
    for (std::size_t position : positions) {
        if (position >= inhibiteurs.size()) continue;
        const Inhibiteur& inhibiteur = inhibiteurs[position];
        if (inhibiteur.numeroEC != numeroEC) continue;
        ajouter(inhibiteur.origine == origine ? memeOrigine : autreOrigine, inhibiteur);
    }
}

}  // namespace

void estInhibee(std::string_view numeroEC, std::string_view origine,
                const std::vector<Inhibiteur>& inhibiteurs,
                const std::vector<std::size_t>& positions, std::vector<Inhibiteur>& memeOrigine,
                std::vector<Inhibiteur>& autreOrigine) {
    classerPositions(numeroEC, origine, inhibiteurs, positions, memeOrigine, autreOrigine,
                     [](std::vector<Inhibiteur>& liste, const Inhibiteur& i) { liste.push_back(i); });
}

void estInhibee(std::string_view numeroEC, std::string_view origine,
                const std::shared_ptr<const std::vector<Inhibiteur>>& inhibiteurs,
                const std::vector<std::size_t>& positions, ListeInhibiteurs& memeOrigine,
                ListeInhibiteurs& autreOrigine) {
    // inhibiteurs must not be null, as it is dereferenced at once; each entry is the inhibitor's
    // address inside that vector, passed along with the shared pointer that owns it.
    classerPositions(numeroEC, origine, *inhibiteurs, positions, memeOrigine, autreOrigine,
                     [&](ListeInhibiteurs& liste, const Inhibiteur& i) { liste.ajouter(&i, inhibiteurs); });
}
