#include "Traitement.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "ArretExecution.h"
#include "Inhibiteur.h"
#include "Reaction.h"
#include "Requete.h"
#include "fonctions.h"
#include "renacle.h"

namespace {

// Water is produced and consumed everywhere; it never connects two levels.
constexpr std::string_view EAU = "H2O";

// The level of the given number, or nullptr when the search has no such level.
std::vector<Reaction>* niveau(std::vector<std::vector<Reaction>>& niveaux, int numero) {
    if (numero < 0 || static_cast<std::size_t>(numero) >= niveaux.size()) return nullptr;
    return &niveaux[static_cast<std::size_t>(numero)];
}

// Fields 0 to 2 of an inhibition line, cut at tabs the way split() cuts it (a
// final tab adds no empty field). False when the line has fewer than three.
bool troisPremiersChamps(std::string_view ligne, std::string_view (&champs)[3]) {
    std::size_t debut = 0;
    for (std::string_view& champ : champs) {
        if (debut >= ligne.size()) return false;
        std::size_t fin = ligne.find('\t', debut);
        if (fin == std::string_view::npos) fin = ligne.size();
        champ = ligne.substr(debut, fin - debut);
        debut = fin + 1;
    }
    return true;
}

void afficherCompte(const char* libelle, int compte) {
    std::cout << libelle << compte << std::endl;
}

}  // namespace

Traitement::Traitement(Recherche& recherche) : rechercheSource(&recherche) {
    connexion();
    rechercheInhibition();
}

void Traitement::connexion() {
    const Requete& requete = *rechercheSource->requete;
    switch (requete.profondeur) {
        case 4:
            prodondeur4();
            if (!requete.rechercheProfondeursInferieures) break;
            [[fallthrough]];
        case 3:
            prodondeur3();
            if (!requete.rechercheProfondeursInferieures) break;
            [[fallthrough]];
        case 2:
            prodondeur2();
            if (!requete.rechercheProfondeursInferieures) break;
            [[fallthrough]];
        case 1:
            prodondeur1();
            break;
        default:
            break;
    }
    reseau = construction_.liste();
}

void Traitement::prodondeur1() {
    int compte = 0;
    std::vector<Reaction>* entrees = niveau(rechercheSource->reactionsEntrees, 0);
    if (entrees != nullptr) {
        const std::vector<std::string>& sorties = rechercheSource->requete->sorties;
        std::unordered_set<std::string_view> nomsSorties(sorties.begin(), sorties.end());
        for (Reaction& reaction : *entrees) {
            const bool produitUneSortie =
                std::any_of(reaction.produits.begin(), reaction.produits.end(),
                            [&](const std::string& p) { return nomsSorties.count(p) != 0; });
            if (produitUneSortie) compte += insertReaction(construction_, reaction);
        }
    }
    afficherCompte("Profondeur 1: ", compte);
}

void Traitement::prodondeur2() { afficherCompte("Profondeur 2: ", connexionEntreNiveau(0, 0)); }

void Traitement::prodondeur3() { afficherCompte("Profondeur 3: ", connexionEntreNiveau(0, 1)); }

void Traitement::prodondeur4() { afficherCompte("Profondeur 4: ", connexionEntreNiveau(1, 1)); }

int Traitement::joindre(Reaction& reaction, bool avecAmont) {
    int compte = insertReaction(construction_, reaction);
    if (avecAmont) compte += offrirAmont(reaction);
    return compte;
}

int Traitement::offrirAmont(const Reaction& reaction) {
    if (const std::vector<ListeAmont::Composante>* composantes = reaction.amont.composantes()) {
        // The union of reaction sets of one level, which never holds two
        // equal reactions: whether the network takes one in does not depend
        // on the others. Those not yet in it are offered in ascending address
        // order, the order of the list, which decides their order within a
        // key. A set offered before has nothing left to offer.
        std::vector<Reaction*> nouvelles;
        for (const ListeAmont::Composante& composante : *composantes) {
            if (!composantesOffertes_.insert(composante.get()).second) continue;
            for (Reaction* lien : *composante) {
                if (!construction_.contient(lien)) nouvelles.push_back(lien);
            }
        }
        if (nouvelles.empty()) return 0;
        if (composantes->size() > 1) {
            std::sort(nouvelles.begin(), nouvelles.end(), std::less<Reaction*>());
            nouvelles.erase(std::unique(nouvelles.begin(), nouvelles.end()), nouvelles.end());
        }
        return insertReaction(construction_, nouvelles);
    }
    const std::vector<Reaction*>& liens = reaction.amont.liste();
    if (liens.empty()) return 0;
    if (!amontsOfferts_.insert(&liens).second) return 0;
    return insertReaction(construction_, liens);
}

int Traitement::connexionEntreNiveau(int niveauEntree, int niveauSortie) {
    std::vector<Reaction>* entrees = niveau(rechercheSource->reactionsEntrees, niveauEntree);
    std::vector<Reaction>* sorties = niveau(rechercheSource->reactionsSorties, niveauSortie);
    if (entrees == nullptr || sorties == nullptr) return 0;

    // What each name is in the two levels, by views into the reactions of the
    // levels, which never move: one table answers every test of a name.
    enum : unsigned char { PRODUIT_ENTREE = 1, SUBSTRAT_SORTIE = 2, CONNEXION = 4 };
    std::unordered_map<std::string_view, unsigned char> roles;
    for (const Reaction& reaction : *entrees) {
        for (const std::string& produit : reaction.produits) {
            if (produit != EAU) roles[produit] |= PRODUIT_ENTREE;
        }
    }

    int compte = 0;

    // Every substrate of an output reaction that the input level produces is a
    // connection metabolite; the reaction joins at the first of them.
    for (Reaction& reaction : *sorties) {
        bool jointe = false;
        for (const std::string& substrat : reaction.substrats) {
            if (substrat == EAU) continue;
            unsigned char& role = roles[substrat];
            role |= SUBSTRAT_SORTIE;
            if ((role & PRODUIT_ENTREE) == 0) continue;
            if ((role & CONNEXION) == 0) {
                metabolitesConnexion.insert(substrat);
                role |= CONNEXION;
            }
            if (!jointe) {
                compte += joindre(reaction, niveauSortie > 0);
                jointe = true;
            }
        }
    }

    // An input reaction joins when it produces something that a reaction of
    // the output level consumes.
    for (Reaction& reaction : *entrees) {
        for (const std::string& produit : reaction.produits) {
            if (produit == EAU) continue;
            const auto role = roles.find(produit);
            if (role == roles.end() || (role->second & SUBSTRAT_SORTIE) == 0) continue;
            compte += joindre(reaction, niveauEntree > 0);
            break;
        }
    }
    return compte;
}

void Traitement::rechercheInhibition() {
    // The network's reactions by EC number, each list in network order, and
    // the names of the network's metabolites. Views into the reactions, whose
    // texts the attaching leaves alone.
    std::unordered_map<std::string_view, std::vector<Reaction*>> parNumeroEC;
    std::unordered_set<std::string_view> metabolites;
    for (Reaction* reaction : reseau) {
        parNumeroEC[reaction->numeroEC].push_back(reaction);
        metabolites.insert(reaction->substrats.begin(), reaction->substrats.end());
        metabolites.insert(reaction->produits.begin(), reaction->produits.end());
    }

    std::vector<std::string_view> numerosEC;
    numerosEC.reserve(parNumeroEC.size());
    for (const auto& entree : parNumeroEC) numerosEC.push_back(entree.first);
    std::sort(numerosEC.begin(), numerosEC.end());
    for (std::string_view numero : numerosEC) std::cout << numero << std::endl;

    if (parNumeroEC.empty()) return;

    // One pass over the bank, from where the search left it. A line is only
    // cut and read in full when its EC number and its inhibitor name both
    // belong to the network. The inhibitors are gathered per EC number in
    // bank order, then attached.
    struct Trouve {
        std::size_t indice;        // in `inhibiteurs`
        std::string_view origine;  // view into the bank, which does not change
    };
    auto inhibiteurs = std::make_shared<std::vector<Inhibiteur>>();
    std::unordered_map<std::string_view, std::vector<Trouve>> trouves;
    FluxTexte& banque = rechercheSource->requete->fluxInhibitions;
    std::string_view ligne;
    std::string_view champs[3];
    std::size_t position = banque.position();
    for (; banque.lireLigne(ligne); position = banque.position()) {
        if (!troisPremiersChamps(ligne, champs)) continue;
        auto cible = parNumeroEC.find(champs[0]);
        if (cible == parNumeroEC.end() || metabolites.count(champs[2]) == 0) continue;

        const std::string texte(ligne);
        std::vector<std::string> colonnes = split(texte, '\t');
        Inhibiteur inhibiteur;
        try {
            inhibiteur = Inhibiteur(colonnes);
        } catch (const LigneInvalide&) {
            // Reported once per run, also when the search met the line.
            rechercheSource->signalerLigneInhibitions(position, texte);
            continue;
        }
        trouves[cible->first].push_back(Trouve{inhibiteurs->size(), champs[1]});
        inhibiteurs->push_back(std::move(inhibiteur));
    }
    const std::shared_ptr<const std::vector<Inhibiteur>> reserve = std::move(inhibiteurs);

    // Filed by the line's origine: another origine than the reaction's goes
    // to the first list, the same one to the second. Reactions of one EC
    // number with the same lists and the same origine (or an origine that
    // none of the inhibitors has) get the same longer lists, shared.
    struct Cle {
        const void* a;
        const void* b;
        bool origineConnue;
        std::string_view origine;
        bool operator==(const Cle& o) const {
            return a == o.a && b == o.b && origineConnue == o.origineConnue && origine == o.origine;
        }
    };
    struct HachageCle {
        std::size_t operator()(const Cle& c) const {
            const std::size_t h = std::hash<const void*>()(c.a) * 0x9E3779B97F4A7C15ULL ^
                                  std::hash<const void*>()(c.b) * 0xff51afd7ed558ccdULL;
            return h ^ (std::hash<std::string_view>()(c.origine) + c.origineConnue);
        }
    };
    struct Listes {
        ListeInhibiteurs autreOrigine;
        ListeInhibiteurs memeOrigine;
    };
    for (const auto& [numero, inhibiteursEC] : trouves) {
        std::unordered_set<std::string_view> origines;
        for (const Trouve& t : inhibiteursEC) origines.insert(t.origine);
        std::unordered_map<Cle, Listes, HachageCle> faites;
        for (Reaction* reaction : parNumeroEC[numero]) {
            const bool connue = origines.count(reaction->origine) != 0;
            const Cle cle{reaction->inhibiteursA.identite(), reaction->inhibiteursB.identite(),
                          connue, connue ? std::string_view(reaction->origine) : std::string_view()};
            auto [place, nouvelle] = faites.try_emplace(cle);
            Listes& listes = place->second;
            if (nouvelle) {
                listes.autreOrigine = reaction->inhibiteursA;
                listes.memeOrigine = reaction->inhibiteursB;
                std::size_t memes = 0;
                for (const Trouve& t : inhibiteursEC) memes += reaction->origine == t.origine;
                listes.autreOrigine.reserve(listes.autreOrigine.size() + inhibiteursEC.size() - memes);
                listes.memeOrigine.reserve(listes.memeOrigine.size() + memes);
                for (const Trouve& t : inhibiteursEC) {
                    ListeInhibiteurs& cote =
                        reaction->origine != t.origine ? listes.autreOrigine : listes.memeOrigine;
                    cote.ajouter(&(*reserve)[t.indice], reserve);
                }
            }
            reaction->inhibiteursA = listes.autreOrigine;
            reaction->inhibiteursB = listes.memeOrigine;
        }
    }
}
