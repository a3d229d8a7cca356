#include "Recherche.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "ArretExecution.h"
#include "fonctions.h"
#include "renacle.h"

namespace {

constexpr std::string_view SEPARATEUR_METABOLITES = "-+-";
constexpr float BORNE_MIN_INACTIVE = -99999.0f;
constexpr float BORNE_MAX_INACTIVE = 99999.0f;

// The first `nombre` columns of a tab-separated line, cut as split by
// character cuts it (a final tab adds no empty column), as views into the
// line. Returns how many of them the line has.
std::size_t premieresColonnes(std::string_view texte, std::string_view* colonnes,
                              std::size_t nombre) {
    std::size_t trouvees = 0;
    std::size_t debut = 0;
    while (trouvees < nombre && debut < texte.size()) {
        const std::size_t fin = texte.find('\t', debut);
        if (fin == std::string_view::npos) {
            colonnes[trouvees++] = texte.substr(debut);
            break;
        }
        colonnes[trouvees++] = texte.substr(debut, fin - debut);
        debut = fin + 1;
    }
    return trouvees;
}

std::vector<std::string> toutesLesColonnes(std::string_view texte) {
    std::vector<std::string> colonnes;
    parcourirPieces(texte, '\t', [&](std::string_view colonne) { colonnes.emplace_back(colonne); });
    return colonnes;
}

// One item of the column (cut at "-+-" as the reaction reader cuts it, codes
// kept) is a name of the set.
bool nommeUnElement(std::string_view colonne, const EnsembleNoms& noms) {
    bool trouve = false;
    parcourirPieces(colonne, SEPARATEUR_METABOLITES, [&](std::string_view item) {
        if (!trouve && noms.contient(item)) trouve = true;
    });
    return trouve;
}

bool dansBornes(const std::vector<float>& valeurs, float min, float max) {
    if (min == BORNE_MIN_INACTIVE && max == BORNE_MAX_INACTIVE) return true;
    for (float valeur : valeurs) {
        if (!(min <= valeur && valeur <= max)) return false;
    }
    return true;
}

bool nommeUnDe(const std::vector<std::string>& noms, const std::unordered_set<std::string>& liste) {
    for (const std::string& nom : noms) {
        if (liste.count(nom) != 0) return true;
    }
    return false;
}

bool nommeInconnu(const std::vector<std::string>& noms) {
    return std::find(noms.begin(), noms.end(), "?") != noms.end();
}

}  // namespace

bool EnsembleNoms::inserer(std::string_view nom) {
    if (contient(nom)) return false;
    noms_.emplace_back(nom);
    vues_.insert(noms_.back());
    const std::size_t trace = empreinte(nom);
    empreintes_[trace / 64] |= std::uint64_t{1} << (trace % 64);
    return true;
}

// A line of the reaction bank as the tests of a pass see it: its first five
// columns as views, its reaction read from views of its columns, and all its
// columns as strings once a test needs them.
struct Recherche::LigneBanque {
    std::string_view texte;
    std::size_t position;  // offset of the line in the bank, which identifies it
    std::string_view colonnes[5];
    bool lisible;  // the line has the five columns the tests read

    LigneBanque(std::string_view texteLigne, std::size_t positionLigne)
        : texte(texteLigne),
          position(positionLigne),
          lisible(premieresColonnes(texteLigne, colonnes, 5) == 5) {}

    // The reaction of the line, read from its columns as views. Throws what
    // the reaction reader throws.
    Reaction reaction() const {
        std::string_view neuf[9];
        const std::size_t nombre = premieresColonnes(texte, neuf, 9);
        return Reaction(neuf, nombre);
    }

    const std::vector<std::string>& toutes() {
        if (!decoupee_) {
            toutes_ = toutesLesColonnes(texte);
            decoupee_ = true;
        }
        return toutes_;
    }

private:
    std::vector<std::string> toutes_;
    bool decoupee_ = false;
};

namespace {

// The reaction of a line, or none when the line is beyond what the reaction
// reader accepts; `signaler` reports such a line. A malformed pH column
// (ArretExecution) is not caught.
template <class Signaler, class... Listes>
std::optional<Reaction> lireReaction(const std::vector<std::string>& colonnes, Signaler&& signaler,
                                     Listes&&... listes) {
    try {
        return Reaction(colonnes, std::forward<Listes>(listes)...);
    } catch (const LigneInvalide&) {
        signaler();
        return std::nullopt;
    }
}

}  // namespace

Recherche::Recherche(Requete& requeteSource)
    : requete(&requeteSource),
      entreesRequete_(requeteSource.entrees.begin(), requeteSource.entrees.end()),
      sortiesRequete_(requeteSource.sorties.begin(), requeteSource.sorties.end()) {
    for (int i = 0; requete->profondeur * 0.5 > i; ++i) {
        rechercheInhibitions(i);
        rechercheReactions(i);
    }
}

void Recherche::rechercheReactions(int i) {
    EnsembleNoms frontiereEntrees;
    EnsembleNoms frontiereSorties;
    rechercheSubstratsProduits(i, frontiereEntrees, frontiereSorties);

    // The records may have grown since the last pass: amont lists computed
    // then are out of date.
    suiviEntrees_.amontCalcules.clear();
    suiviSorties_.amontCalcules.clear();
    suiviEntrees_.instantanes.clear();
    suiviSorties_.instantanes.clear();
    liensDUnNiveau_ = i <= 1;

    const bool inhibees = requete->rechercheToutesInhibitions && i >= 0 &&
                          static_cast<std::size_t>(i) < inhibiteursEntrees.size() &&
                          static_cast<std::size_t>(i) < inhibiteursSorties.size();
    if (inhibees) {
        indexerInhibiteurs(inhibiteursEntrees[i], indexInhibiteursEntrees_);
        indexerInhibiteurs(inhibiteursSorties[i], indexInhibiteursSorties_);
    }

    NiveauReactions niveauEntrees;
    NiveauReactions niveauSorties;
    FluxTexte& flux = requete->fluxReactions;
    std::size_t position = flux.position();
    std::string_view texte;
    while (flux.lireLigne(texte)) {
        LigneBanque ligne(texte, position);
        if (inhibees) rechercheReactionsInhibees(i, ligne, niveauEntrees, niveauSorties);
        rechercheReactionCotes(ligne, frontiereEntrees, frontiereSorties, niveauEntrees,
                               niveauSorties);
        position = flux.position();
    }

    reactionsEntrees.push_back(niveauEntrees.extraire());
    reactionsSorties.push_back(niveauSorties.extraire());

    indexInhibiteursEntrees_.clear();
    indexInhibiteursSorties_.clear();
    suiviEntrees_.amontCalcules.clear();
    suiviSorties_.amontCalcules.clear();
    suiviEntrees_.instantanes.clear();
    suiviSorties_.instantanes.clear();
    flux.rembobiner();
}

void Recherche::rechercheSubstratsProduits(int i, EnsembleNoms& frontiereEntrees,
                                           EnsembleNoms& frontiereSorties) {
    if (i == 0) {
        for (const std::string& nom : requete->entrees) frontiereEntrees.inserer(nom);
        for (const std::string& nom : requete->sorties) frontiereSorties.inserer(nom);
        return;
    }
    if (i < 0 || static_cast<std::size_t>(i) > reactionsEntrees.size() ||
        static_cast<std::size_t>(i) > reactionsSorties.size()) {
        return;
    }
    for (Reaction& reaction : reactionsEntrees[i - 1]) {
        for (const std::string& produit : reaction.produits) {
            ajoutMetabolite(metabolitesEntrees, Metabolite(produit, &reaction),
                            suiviEntrees_.positions);
            frontiereEntrees.inserer(produit);
        }
    }
    for (Reaction& reaction : reactionsSorties[i - 1]) {
        for (const std::string& substrat : reaction.substrats) {
            ajoutMetabolite(metabolitesSorties, Metabolite(substrat, &reaction),
                            suiviSorties_.positions);
            frontiereSorties.inserer(substrat);
        }
    }
}

void Recherche::rechercheReactionCotes(LigneBanque& ligne, const EnsembleNoms& frontiereEntrees,
                                       const EnsembleNoms& frontiereSorties,
                                       NiveauReactions& niveauEntrees,
                                       NiveauReactions& niveauSorties) {
    if (!ligne.lisible) return;
    const bool entree = nommeUnElement(ligne.colonnes[3], frontiereEntrees);
    const bool sortie = nommeUnElement(ligne.colonnes[4], frontiereSorties);
    if (!entree && !sortie) return;
    std::optional<Reaction> reaction;
    try {
        reaction = ligne.reaction();
    } catch (const LigneInvalide&) {
        signalerLigneReactions(ligne);
        return;
    }
    if (!reactionValide(*reaction)) return;
    // A side that holds an equal reaction refuses it anyway: its links need
    // not be computed.
    const std::uint64_t signature = IndexReactions::signature(*reaction);
    const bool pourEntrees = entree && !niveauEntrees.contientEgale(*reaction, signature);
    const bool pourSorties = sortie && !niveauSorties.contientEgale(*reaction, signature);
    if (pourEntrees) {
        // Copied only when both sides take it.
        Reaction copie = pourSorties ? Reaction(*reaction) : std::move(*reaction);
        ajouterAuNiveau(std::move(copie), signature, &Reaction::substrats, metabolitesEntrees,
                        suiviEntrees_, niveauEntrees);
    }
    if (pourSorties) {
        ajouterAuNiveau(std::move(*reaction), signature, &Reaction::produits, metabolitesSorties,
                        suiviSorties_, niveauSorties);
    }
}

void Recherche::ajouterAuNiveau(Reaction&& reaction, std::uint64_t signature,
                                std::vector<std::string> Reaction::*noms,
                                const std::vector<Metabolite>& metabolites,
                                SuiviMetabolites& suivi, NiveauReactions& niveau) {
    reaction.amont = rechercheAmont(reaction.*noms, metabolites, suivi);
    niveau.ajouterSansEgale(std::move(reaction), signature);
}

bool Recherche::reactionValide(const Reaction& reaction) const {
    if (nommeUnDe(reaction.substrats, sortiesRequete_)) return false;
    if (nommeUnDe(reaction.produits, entreesRequete_)) return false;
    if (nommeInconnu(reaction.substrats) || nommeInconnu(reaction.produits)) return false;
    return dansBornes(reaction.km, requete->kmMin, requete->kmMax) &&
           dansBornes(reaction.kcat, requete->kcatMin, requete->kcatMax) &&
           dansBornes(reaction.pH, requete->phMin, requete->phMax);
}

std::size_t Recherche::HachageIndices::operator()(const std::vector<std::size_t>& indices) const {
    std::size_t h = indices.size();
    for (std::size_t indice : indices) h = (h ^ indice) * 0x9E3779B97F4A7C15ULL + (h >> 29);
    return h;
}

ListeAmont Recherche::rechercheAmont(const std::vector<std::string>& noms,
                                     const std::vector<Metabolite>& metabolites,
                                     SuiviMetabolites& suivi) {
    std::vector<std::size_t> enregistrements;
    for (const std::string& nom : noms) {
        const auto trouve = suivi.positions.find(nom);
        if (trouve != suivi.positions.end() && trouve->second < metabolites.size()) {
            enregistrements.push_back(trouve->second);
        }
    }
    if (enregistrements.empty()) return ListeAmont();
    std::sort(enregistrements.begin(), enregistrements.end());
    enregistrements.erase(std::unique(enregistrements.begin(), enregistrements.end()),
                          enregistrements.end());

    auto [calcul, nouveau] = suivi.amontCalcules.try_emplace(std::move(enregistrements));
    if (nouveau && liensDUnNiveau_) {
        if (suivi.instantanes.size() < metabolites.size()) suivi.instantanes.resize(metabolites.size());
        std::vector<ListeAmont::Composante> composantes;
        composantes.reserve(calcul->first.size());
        for (std::size_t indice : calcul->first) {
            ListeAmont::Composante& instantane = suivi.instantanes[indice];
            if (!instantane) {
                const std::set<Reaction*>& reactions = metabolites[indice].reactions;
                instantane = std::make_shared<const std::vector<Reaction*>>(reactions.begin(), reactions.end());
            }
            composantes.push_back(instantane);
        }
        calcul->second = ListeAmont(std::move(composantes));
    } else if (nouveau) {
        std::vector<Reaction*> liens;
        for (std::size_t indice : calcul->first) {
            const std::set<Reaction*>& reactions = metabolites[indice].reactions;
            liens.insert(liens.end(), reactions.begin(), reactions.end());
        }
        if (calcul->first.size() > 1) {
            std::sort(liens.begin(), liens.end(), std::less<Reaction*>());
            liens.erase(std::unique(liens.begin(), liens.end()), liens.end());
        }
        calcul->second = ListeAmont(std::make_shared<const std::vector<Reaction*>>(std::move(liens)));
    }
    return calcul->second;
}

void Recherche::rechercheInhibitions(int i) {
    EnsembleNoms potentielsEntrees;
    EnsembleNoms potentielsSorties;
    recherchePotentielsInhibiteurs(i, potentielsEntrees, potentielsSorties);
    rechercheInhibitions_2(potentielsEntrees, potentielsSorties);
}

void Recherche::recherchePotentielsInhibiteurs(int i, EnsembleNoms& potentielsEntrees,
                                               EnsembleNoms& potentielsSorties) {
    if (i == 0) {
        for (const std::string& nom : requete->entrees) potentielsEntrees.inserer(nom);
        return;
    }
    if (i < 0 || static_cast<std::size_t>(i) > reactionsEntrees.size() ||
        static_cast<std::size_t>(i) > reactionsSorties.size()) {
        return;
    }
    // Both sides take the products of the previous level.
    for (const Reaction& reaction : reactionsEntrees[i - 1]) {
        for (const std::string& produit : reaction.produits) potentielsEntrees.inserer(produit);
    }
    for (const Reaction& reaction : reactionsSorties[i - 1]) {
        for (const std::string& produit : reaction.produits) potentielsSorties.inserer(produit);
    }
}

void Recherche::rechercheInhibitions_2(const EnsembleNoms& potentielsEntrees,
                                       const EnsembleNoms& potentielsSorties) {
    std::vector<Inhibiteur> entrees;
    std::vector<Inhibiteur> sorties;
    FluxTexte& flux = requete->fluxInhibitions;
    std::size_t position = flux.position();
    std::string_view texte;
    while (flux.lireLigne(texte)) {
        std::string_view colonnes[3];
        // A line without an inhibitor name column names nothing.
        if (premieresColonnes(texte, colonnes, 3) == 3) {
            const std::string_view nom = colonnes[2];
            std::vector<Inhibiteur>* cote = potentielsEntrees.contient(nom)   ? &entrees
                                            : potentielsSorties.contient(nom) ? &sorties
                                                                              : nullptr;
            if (cote != nullptr) {
                try {
                    Inhibiteur inhibiteur(toutesLesColonnes(texte));
                    cote->push_back(std::move(inhibiteur));
                } catch (const LigneInvalide&) {
                    signalerLigneInhibitions(position, texte);
                }
            }
        }
        position = flux.position();
    }
    flux.rembobiner();
    inhibiteursEntrees.push_back(std::move(entrees));
    inhibiteursSorties.push_back(std::move(sorties));
}

void Recherche::indexerInhibiteurs(const std::vector<Inhibiteur>& inhibiteurs, IndexEC& index) {
    index.clear();
    for (std::size_t k = 0; k < inhibiteurs.size(); ++k) {
        index[inhibiteurs[k].numeroEC].push_back(k);
    }
}

void Recherche::rechercheReactionsInhibees(int i, LigneBanque& ligne,
                                           NiveauReactions& niveauEntrees,
                                           NiveauReactions& niveauSorties) {
    if (!ligne.lisible) return;
    rechercheReactionsInhibees(ligne, inhibiteursEntrees[i], indexInhibiteursEntrees_,
                               niveauEntrees);
    rechercheReactionsInhibees(ligne, inhibiteursSorties[i], indexInhibiteursSorties_,
                               niveauSorties);
}

void Recherche::rechercheReactionsInhibees(LigneBanque& ligne,
                                           const std::vector<Inhibiteur>& inhibiteurs,
                                           const IndexEC& index, NiveauReactions& niveau) {
    if (index.empty()) return;
    const std::string_view numeroEC = ligne.colonnes[0];
    const auto trouve = index.find(numeroEC);
    if (trouve == index.end()) return;
    // Every inhibitor indexed under the line's EC number has that EC number.
    if (trouve->second.empty()) return;
    std::optional<Reaction> reaction =
        lireReaction(ligne.toutes(), [&] { signalerLigneReactions(ligne); });
    // A reaction that the level would refuse does not need its inhibitors
    // copied: an EC number can have thousands of them.
    if (!reaction || niveau.contientEgale(*reaction)) return;
    // The inhibitors of the reaction's own origine make its first list.
    estInhibee(numeroEC, ligne.colonnes[2], inhibiteurs, trouve->second, reaction->inhibiteursA,
               reaction->inhibiteursB);
    insertReaction(niveau, std::move(*reaction));
}

void Recherche::signalerLigneReactions(const LigneBanque& ligne) {
    if (!lignesReactionsSignalees_.insert(ligne.position).second) return;
    std::cerr << "Ligne ignoree dans la banque de reactions: " << ligne.texte << "\n";
}

void Recherche::signalerLigneInhibitions(std::size_t position, std::string_view texte) {
    if (!lignesInhibitionsSignalees_.insert(position).second) return;
    std::cerr << "Ligne ignoree dans la banque d'inhibitions: " << texte << "\n";
}
