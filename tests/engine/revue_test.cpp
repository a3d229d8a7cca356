// The search and the assembly against a plain model of both: linear scans,
// sorted copies and ordered sets instead of the engine's hash indexes, shared
// upstream lists and skipped offers. Random small banks, with names drawn from
// a small alphabet so that matches, equal reactions and shared keys are
// frequent, are run through both and every observable result is compared:
// the levels (order, inhibitor lists, upstream links), the metabolite records,
// the inhibitor levels, the network, the connection metabolites, the inhibitors
// attached, the lines printed and the lines reported. The conversion of raw
// export lines is compared with a plain model of it the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Inhibiteur.h"
#include "Reaction.h"
#include "Recherche.h"
#include "Requete.h"
#include "Traitement.h"
#include "fonctions.h"
#include "support.h"

namespace {

// ---------------------------------------------------------------------------
// The model.

struct Parametres {
    // Query inputs and outputs as plain names; the model accepts duplicates in either list and a
    // name that is both an input and an output.
    std::vector<std::string> entrees;
    std::vector<std::string> sorties;
    // The model assembles only depths 1 to 4; the constructor searches one level of each side for
    // depths 1 and 2 and two levels for depths 3 and 4.
    int profondeur = 1;
    bool inferieures = false;
    bool toutesInhibitions = false;
    // The pair -99999 and 99999 means no bound, and dansBornes skips a quantity only when both of
    // its bounds keep exactly these values; moving just one bound turns the check on for every
    // value.
    float kmMin = -99999.0f, kmMax = 99999.0f;
    float kcatMin = -99999.0f, kcatMax = 99999.0f;
    float phMin = -99999.0f, phMax = 99999.0f;
    // Whole banks as text, one entry per line, cut on tabs later.
    std::string reactions;
    std::string inhibitions;
};

// Compares two name lists as multisets by sorting the copies taken by value. Order does not count
// but repeats do: {"A","B"} matches {"B","A"}, while {"A","A","B"} differs from {"A","B","B"}.
bool memesNoms(std::vector<std::string> a, std::vector<std::string> b) {
    if (a.size() != b.size()) return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

struct ReactionModele {
    Reaction lue;  // the fields read from the line; its own amont is not used
    // Reactions of the level before that this one is linked to, taken from the records of its
    // side; the pointers stay valid because the levels never move once stored.
    std::vector<const ReactionModele*> amont;
};

// Two reactions are equal when EC number, origine and both name lists match as multisets; the
// label and the kinetic values are ignored, so two bank lines can give equal reactions.
bool egales(const ReactionModele& a, const ReactionModele& b) {
    return a.lue.numeroEC == b.lue.numeroEC && a.lue.origine == b.lue.origine &&
           memesNoms(a.lue.substrats, b.lue.substrats) && memesNoms(a.lue.produits, b.lue.produits);
}

// The reaction order: the key, then "less" exactly when the reactions are equal.
bool avant(const ReactionModele& a, const ReactionModele& b) {
    // Ties on EC number, origine and both list sizes fall through to the name check. Within
    // inserer and insererAdresse no stored element is equal to the new one, so that check is false
    // there and the new reaction goes ahead of the first element whose key ties with it.
    if (a.lue.numeroEC != b.lue.numeroEC) return a.lue.numeroEC < b.lue.numeroEC;
    if (a.lue.origine != b.lue.origine) return a.lue.origine < b.lue.origine;
    if (a.lue.substrats.size() != b.lue.substrats.size())
        return a.lue.substrats.size() < b.lue.substrats.size();
    if (a.lue.produits.size() != b.lue.produits.size())
        return a.lue.produits.size() < b.lue.produits.size();
    return memesNoms(a.lue.substrats, b.lue.substrats) && memesNoms(a.lue.produits, b.lue.produits);
}

// Refused when an equal reaction stands anywhere in the list; otherwise
// inserted where the scan over the smaller elements stops.
int inserer(std::vector<ReactionModele>& liste, const ReactionModele& r) {
    // Returns 0 when refused and 1 when inserted. Example: with [E1/o 1:1 named X, E2/o] and a new
    // E1/o 1:1 reaction with other names, the scan stops at X (key tie), so the new one lands
    // before X.
    for (const ReactionModele& e : liste) {
        if (egales(e, r)) return 0;
    }
    auto position = liste.begin();
    while (position != liste.end() && avant(*position, r)) ++position;
    liste.insert(position, r);
    return 1;
}

// Inserts an address into the network. The very same address already present counts 1 when joined
// directly but 0 when reached through an upstream list, so a reaction joined directly again still
// adds to a depth's count. A distinct but equal reaction is refused with 0; otherwise the
// insertion follows inserer's ordered scan.
int insererAdresse(std::vector<ReactionModele*>& reseau, ReactionModele* r, bool depuisUneListe) {
    if (std::find(reseau.begin(), reseau.end(), r) != reseau.end()) return depuisUneListe ? 0 : 1;
    for (const ReactionModele* e : reseau) {
        if (egales(*e, *r)) return 0;
    }
    auto position = reseau.begin();
    while (position != reseau.end() && avant(**position, *r)) ++position;
    reseau.insert(position, r);
    return 1;
}

struct Enregistrement {
    // A metabolite name with the reactions of earlier levels that produce it (entry side) or
    // consume it (exit side); the set drops repeats and orders the reactions by address.
    std::string nom;
    std::set<const ReactionModele*> reactions;
};

// Linear scan by name, so records keep the order in which each name first appears, across all
// levels, since the lists are never cleared.
void ajouter(std::vector<Enregistrement>& liste, const std::string& nom, const ReactionModele* r) {
    for (Enregistrement& e : liste) {
        if (e.nom == nom) {
            e.reactions.insert(r);
            return;
        }
    }
    liste.push_back(Enregistrement{nom, {r}});
}

std::vector<std::string> lignesDe(const std::string& banque) {
    // getline cuts on '\n' only, so a final newline adds no empty line, blank lines inside stay as
    // "", and a '\r' stays in the line; the index of a line here is the index used in the reports.
    std::vector<std::string> lignes;
    std::istringstream flux(banque);
    std::string ligne;
    while (std::getline(flux, ligne)) lignes.push_back(ligne);
    return lignes;
}

bool contient(const std::vector<std::string>& liste, const std::string& nom) {
    return std::find(liste.begin(), liste.end(), nom) != liste.end();
}

// Builds the expected result entirely in its constructor, with plain scans over the bank lines and
// ordered containers in place of indexes.
struct Modele {
    Parametres p;
    std::vector<std::string> lignesReactions;
    std::vector<std::string> lignesInhibitions;
    // Stored levels never move: a deque of levels, each level moved in whole.
    std::deque<std::vector<ReactionModele>> entrees;
    std::deque<std::vector<ReactionModele>> sorties;
    // One list of inhibitors per searched level, indexed like the levels; the entry and exit lists
    // are built from the same bank.
    std::vector<std::vector<Inhibiteur>> inhibiteursEntrees;
    std::vector<std::vector<Inhibiteur>> inhibiteursSorties;
    std::vector<Enregistrement> enregistrementsEntrees;
    std::vector<Enregistrement> enregistrementsSorties;
    // Addresses into the levels, ordered as in inserer; attacherInhibiteurs writes through them,
    // so the attached inhibitors also show in the level descriptions.
    std::vector<ReactionModele*> reseau;
    // Connection metabolites, sorted and without repeats.
    std::set<std::string> connexions;
    // What the engine is expected to write to standard output (sortie) and standard error
    // (erreurs).
    std::string sortie;
    std::string erreurs;
    // Indexes of bank lines already reported, so each faulty line is reported once even when
    // reached at several levels, on both sides, or again while inhibitors are attached.
    std::set<std::size_t> reactionsSignalees;
    std::set<std::size_t> inhibitionsSignalees;

    explicit Modele(const Parametres& parametres)
        : p(parametres),
          lignesReactions(lignesDe(parametres.reactions)),
          lignesInhibitions(lignesDe(parametres.inhibitions)) {
        // Inhibitors of a level must come first: chercherReactions(i) reads inhibiteursEntrees[i],
        // and both searches for level i read level i-1 stored by the previous turn. Example: depth
        // 3 gives 1.5 > 0 and 1.5 > 1, so levels 0 and 1; depth 2 stops after level 0.
        for (int i = 0; p.profondeur * 0.5 > i; ++i) {
            chercherInhibiteurs(i);
            chercherReactions(i);
        }
        assembler();
        attacherInhibiteurs();
    }

    void signalerReaction(std::size_t k) {
        // insert().second is false for an index seen before, so reports keep the order of first
        // detection.
        if (reactionsSignalees.insert(k).second)
            erreurs += "Ligne ignoree dans la banque de reactions: " + lignesReactions[k] + "\n";
    }
    void signalerInhibition(std::size_t k) {
        if (inhibitionsSignalees.insert(k).second)
            erreurs += "Ligne ignoree dans la banque d'inhibitions: " + lignesInhibitions[k] + "\n";
    }

    // The entry side of level 0 comes from the query inputs and its exit side is empty; later
    // levels take the products of the previous entry and exit levels. An inhibition line joins the
    // entry list when its third field is on the entry side, else the exit list, never both.
    void chercherInhibiteurs(int i) {
        std::set<std::string> coteEntree, coteSortie;
        if (i == 0) {
            coteEntree.insert(p.entrees.begin(), p.entrees.end());
        } else {
            for (const ReactionModele& r : entrees[i - 1])
                coteEntree.insert(r.lue.produits.begin(), r.lue.produits.end());
            for (const ReactionModele& r : sorties[i - 1])
                coteSortie.insert(r.lue.produits.begin(), r.lue.produits.end());
        }
        std::vector<Inhibiteur> e, s;
        for (std::size_t k = 0; k < lignesInhibitions.size(); ++k) {
            const std::vector<std::string> champs = split(lignesInhibitions[k], '\t');
            // Lines with fewer than three fields are skipped without a report; only lines that
            // match a side and then fail to parse are reported.
            if (champs.size() < 3) continue;
            std::vector<Inhibiteur>* cible = coteEntree.count(champs[2])    ? &e
                                             : coteSortie.count(champs[2]) ? &s
                                                                           : nullptr;
            if (cible == nullptr) continue;
            try {
                cible->push_back(Inhibiteur(champs));
            } catch (const LigneInvalide&) {
                signalerInhibition(k);
            }
        }
        inhibiteursEntrees.push_back(e);
        inhibiteursSorties.push_back(s);
    }

    // An empty list passes any bounds. A value outside [min, max] fails, and so does one that
    // compares false with both bounds, such as NaN, since the test is negated. Example: kmMin 0,
    // kmMax 10 accept km {1.5, 3} but reject {20}.
    bool dansBornes(const std::vector<float>& valeurs, float min, float max) const {
        if (min == -99999.0f && max == 99999.0f) return true;
        for (float v : valeurs) {
            if (!(min <= v && v <= max)) return false;
        }
        return true;
    }

    // Rejects a reaction that consumes a query output or produces a query input, or that names "?"
    // on either side, then checks km, kcat and pH against the bounds.
    bool valide(const Reaction& r) const {
        for (const std::string& s : r.substrats)
            if (contient(p.sorties, s) || s == "?") return false;
        for (const std::string& s : r.produits)
            if (contient(p.entrees, s) || s == "?") return false;
        return dansBornes(r.km, p.kmMin, p.kmMax) && dansBornes(r.kcat, p.kcatMin, p.kcatMax) &&
               dansBornes(r.pH, p.phMin, p.phMax);
    }

    // Used only with toutesInhibitions: a line whose EC number has inhibitors in this level is
    // added with them, those of the same origine (column 2) in the first list and the rest in the
    // second, without the validity check or upstream links.
    void inhibee(std::size_t k, const std::vector<std::string>& colonnes,
                 const std::vector<Inhibiteur>& niveauInhibiteurs, std::vector<ReactionModele>& niveau) {
        std::vector<Inhibiteur> meme, autre;
        for (const Inhibiteur& inh : niveauInhibiteurs) {
            if (inh.numeroEC != colonnes[0]) continue;
            (inh.origine == colonnes[2] ? meme : autre).push_back(inh);
        }
        if (meme.empty() && autre.empty()) return;
        ReactionModele r;
        try {
            r.lue = Reaction(colonnes, meme, autre);
        } catch (const LigneInvalide&) {
            signalerReaction(k);
            return;
        }
        // Runs before cote for the same line, so when inserted the inhibited version is the one
        // kept and cote's equal plain version is then refused.
        inserer(niveau, r);
    }

    void cote(std::size_t k, const std::vector<std::string>& colonnes, bool entree,
              const std::set<std::string>& frontiere, std::vector<ReactionModele>& niveau) {
        // Items are raw column pieces split on "-+-" and compared with the frontier as they stand.
        // The first item found there decides: the line is parsed once and the function returns, so
        // a line enters a side's level at most once however many of its items match.
        for (const std::string& item : split(colonnes[entree ? 3 : 4], std::string("-+-"))) {
            if (frontiere.count(item) == 0) continue;
            ReactionModele r;
            try {
                r.lue = Reaction(colonnes);
            } catch (const LigneInvalide&) {
                // A parse failure is reported; a parsed reaction that fails valide is dropped
                // without a report.
                signalerReaction(k);
                return;
            }
            if (valide(r.lue)) {
                std::set<const ReactionModele*> liens;
                const std::vector<Enregistrement>& enregistrements =
                    entree ? enregistrementsEntrees : enregistrementsSorties;
                // Upstream links gather every recorded reaction under any substrate (entry) or
                // product (exit) of the new reaction; at level 0 the records are empty, so no
                // links.
                for (const std::string& nom : entree ? r.lue.substrats : r.lue.produits) {
                    for (const Enregistrement& e : enregistrements) {
                        if (e.nom == nom) liens.insert(e.reactions.begin(), e.reactions.end());
                    }
                }
                r.amont.assign(liens.begin(), liens.end());
                inserer(niveau, r);
            }
            return;
        }
    }

    // At level 0 the frontiers are the query inputs and outputs; later ones are the products of
    // the previous entry level and the substrates of the previous exit level. The records are
    // filled before the scan so that cote can link to them.
    void chercherReactions(int i) {
        std::set<std::string> frontiereEntree, frontiereSortie;
        if (i == 0) {
            frontiereEntree.insert(p.entrees.begin(), p.entrees.end());
            frontiereSortie.insert(p.sorties.begin(), p.sorties.end());
        } else {
            for (const ReactionModele& r : entrees[i - 1]) {
                for (const std::string& produit : r.lue.produits) {
                    ajouter(enregistrementsEntrees, produit, &r);
                    frontiereEntree.insert(produit);
                }
            }
            for (const ReactionModele& r : sorties[i - 1]) {
                for (const std::string& substrat : r.lue.substrats) {
                    ajouter(enregistrementsSorties, substrat, &r);
                    frontiereSortie.insert(substrat);
                }
            }
        }
        std::vector<ReactionModele> niveauEntree, niveauSortie;
        for (std::size_t k = 0; k < lignesReactions.size(); ++k) {
            const std::vector<std::string> colonnes = split(lignesReactions[k], '\t');
            // Lines with fewer than five columns, empty lines included, are skipped without a
            // report.
            if (colonnes.size() < 5) continue;
            if (p.toutesInhibitions) {
                inhibee(k, colonnes, inhibiteursEntrees[i], niveauEntree);
                inhibee(k, colonnes, inhibiteursSorties[i], niveauSortie);
            }
            cote(k, colonnes, true, frontiereEntree, niveauEntree);
            cote(k, colonnes, false, frontiereSortie, niveauSortie);
        }
        entrees.push_back(std::move(niveauEntree));
        sorties.push_back(std::move(niveauSortie));
    }

    // Joins a reaction, then, when asked, each of its upstream reactions; the count adds the
    // direct join and only the upstream ones newly added.
    int joindre(ReactionModele& r, bool avecAmont) {
        int n = insererAdresse(reseau, &r, false);
        if (avecAmont) {
            for (const ReactionModele* amont : r.amont)
                n += insererAdresse(reseau, const_cast<ReactionModele*>(amont), true);
        }
        return n;
    }

    // Connects entry level c to exit level k, ignoring "H2O". Each exit reaction with a substrate
    // among the entry products is joined once, while every such substrate becomes a connection;
    // then each entry reaction with a product among the exit substrates is joined once. Example:
    // entry A→B, exit B→D gives connection B and a count of 2.
    int entreNiveaux(int c, int k) {
        std::set<std::string> produits;
        for (const ReactionModele& r : entrees[c])
            for (const std::string& nom : r.lue.produits)
                if (nom != "H2O") produits.insert(nom);
        int n = 0;
        std::set<std::string> substrats;
        for (ReactionModele& r : sorties[k]) {
            bool jointe = false;
            for (const std::string& s : r.lue.substrats) {
                if (s == "H2O") continue;
                substrats.insert(s);
                if (produits.count(s) == 0) continue;
                connexions.insert(s);
                // Upstream lists are joined only from level 1 on (k > 0); level-0 reactions have
                // none.
                if (!jointe) n += joindre(r, k > 0);
                jointe = true;
            }
        }
        for (ReactionModele& r : entrees[c]) {
            bool jointe = false;
            for (const std::string& nom : r.lue.produits) {
                if (nom == "H2O" || substrats.count(nom) == 0 || jointe) continue;
                n += joindre(r, c > 0);
                jointe = true;
            }
        }
        return n;
    }

    // Counts the level-0 entry reactions for which elementCommun holds between their products and
    // the query outputs, using the network's counting rules.
    void profondeur1() {
        int n = 0;
        for (ReactionModele& r : entrees[0]) {
            if (elementCommun(r.lue.produits, p.sorties)) n += insererAdresse(reseau, &r, false);
        }
        sortie += "Profondeur 1: " + std::to_string(n) + "\n";
    }

    void assembler() {
        auto etape = [&](int profondeur) {
            // Depth 2 connects the two level-0 sides, depth 3 entry level 0 to exit level 1, depth
            // 4 the two level-1 sides.
            switch (profondeur) {
                case 1: profondeur1(); break;
                case 2: sortie += "Profondeur 2: " + std::to_string(entreNiveaux(0, 0)) + "\n"; break;
                case 3: sortie += "Profondeur 3: " + std::to_string(entreNiveaux(0, 1)) + "\n"; break;
                case 4: sortie += "Profondeur 4: " + std::to_string(entreNiveaux(1, 1)) + "\n"; break;
            }
        };
        // A depth outside 1 to 4 prints no depth line and leaves the network empty.
        if (p.profondeur < 1 || p.profondeur > 4) return;
        // The asked depth runs first; with inferieures each lower depth follows, so depth 3 prints
        // the lines for 3, 2 and 1 in that order into one shared network.
        for (int d = p.profondeur; d >= 1; --d) {
            etape(d);
            if (!p.inferieures) break;
        }
    }

    // Prints the network's EC numbers, sorted and without repeats, after the depth lines. An
    // inhibition line is parsed only when it names a network EC number and a network metabolite,
    // then appended to every network reaction with that EC number: to inhibiteursA when the
    // origine differs, to inhibiteursB when it matches.
    void attacherInhibiteurs() {
        std::set<std::string> numeros, metabolites;
        for (const ReactionModele* r : reseau) {
            numeros.insert(r->lue.numeroEC);
            metabolites.insert(r->lue.substrats.begin(), r->lue.substrats.end());
            metabolites.insert(r->lue.produits.begin(), r->lue.produits.end());
        }
        for (const std::string& numero : numeros) sortie += numero + "\n";
        for (std::size_t k = 0; k < lignesInhibitions.size(); ++k) {
            const std::vector<std::string> champs = split(lignesInhibitions[k], '\t');
            // Lines with fewer than three fields, or naming nothing in the network, are passed
            // over without a report.
            if (champs.size() < 3 || numeros.count(champs[0]) == 0 ||
                metabolites.count(champs[2]) == 0)
                continue;
            Inhibiteur inh;
            try {
                inh = Inhibiteur(champs);
            } catch (const LigneInvalide&) {
                signalerInhibition(k);
                continue;
            }
            for (ReactionModele* r : reseau) {
                if (r->lue.numeroEC != champs[0]) continue;
                (r->lue.origine != champs[1] ? r->lue.inhibiteursA : r->lue.inhibiteursB).push_back(inh);
            }
        }
    }
};

// ---------------------------------------------------------------------------
// Descriptions that both sides can be compared by.

std::string decrire(const Inhibiteur& i) {
    // Fields separated by '/', the numbers written with the stream's default formatting, so both
    // sides print them alike.
    std::ostringstream texte;
    texte << i.numeroEC << "/" << i.origine << "/" << i.nom << "/" << i.ki << "/" << i.ic50;
    return texte.str();
}

// Each inhibitor followed by a comma; the template accepts any container of Inhibiteur, the
// model's vectors and whatever type the engine stores.
template <class Inhibiteurs>
std::string decrire(const Inhibiteurs& liste) {
    std::string texte;
    for (const Inhibiteur& i : liste) texte += decrire(i) + ",";
    return texte;
}

// The position of a reaction in the levels: side, level, index.
template <class Niveaux, class R>
std::string position(const Niveaux& entrees, const Niveaux& sorties, const R* r) {
    // The first match wins and a pointer outside every level gives "?"; the template serves both
    // the model's deque and the engine's vector of levels.
    for (std::size_t n = 0; n < entrees.size(); ++n)
        for (std::size_t k = 0; k < entrees[n].size(); ++k)
            if (&entrees[n][k] == r) return "E" + std::to_string(n) + ":" + std::to_string(k);
    for (std::size_t n = 0; n < sorties.size(); ++n)
        for (std::size_t k = 0; k < sorties[n].size(); ++k)
            if (&sorties[n][k] == r) return "S" + std::to_string(n) + ":" + std::to_string(k);
    return "?";
}

// Every part is kept in order and compared as a whole, so an order difference counts as a
// difference.
struct Observation {
    std::vector<std::string> niveaux;
    std::vector<std::string> enregistrements;
    std::vector<std::string> inhibiteurs;
    std::vector<std::string> reseau;
    std::vector<std::string> connexions;
    std::string sortie;
    std::string erreurs;
};

// A level reads "E0: label[inhibitors|other inhibitors|upstream positions,]"; the label tells
// apart reactions that egales calls equal, so it shows which line was kept. The records of both
// sides follow, each side closed by "--".
Observation observer(const Modele& m) {
    Observation o;
    auto niveaux = [&](const std::deque<std::vector<ReactionModele>>& cote, const char* nom) {
        for (std::size_t n = 0; n < cote.size(); ++n) {
            std::string texte = nom + std::to_string(n) + ":";
            for (const ReactionModele& r : cote[n]) {
                texte += " " + r.lue.nomEnzyme + "[" + decrire(r.lue.inhibiteursA) + "|" +
                         decrire(r.lue.inhibiteursB) + "|";
                for (const ReactionModele* a : r.amont) texte += position(m.entrees, m.sorties, a) + ",";
                texte += "]";
            }
            o.niveaux.push_back(texte);
        }
    };
    niveaux(m.entrees, "E");
    niveaux(m.sorties, "S");
    for (const auto* liste : {&m.enregistrementsEntrees, &m.enregistrementsSorties}) {
        for (const Enregistrement& e : *liste) {
            std::string texte = e.nom + ":";
            for (const ReactionModele* r : e.reactions) texte += position(m.entrees, m.sorties, r) + ",";
            o.enregistrements.push_back(texte);
        }
        o.enregistrements.push_back("--");
    }
    for (const auto& niveau : m.inhibiteursEntrees) o.inhibiteurs.push_back("E" + decrire(niveau));
    for (const auto& niveau : m.inhibiteursSorties) o.inhibiteurs.push_back("S" + decrire(niveau));
    for (const ReactionModele* r : m.reseau) o.reseau.push_back(position(m.entrees, m.sorties, r));
    o.connexions.assign(m.connexions.begin(), m.connexions.end());
    o.sortie = m.sortie;
    o.erreurs = m.erreurs;
    return o;
}

// Redirects a standard stream into a string for the life of the object.
class Capture {
public:
    explicit Capture(std::ostream& flux) : flux_(flux), ancien_(flux.rdbuf(tampon_.rdbuf())) {}
    ~Capture() { flux_.rdbuf(ancien_); }
    std::string texte() const { return tampon_.str(); }

private:
    std::ostream& flux_;
    std::ostringstream tampon_;
    std::streambuf* ancien_;
};

// Copies the query into a Requete, writes both banks into its streams, and runs the search and the
// assembly while both standard streams are captured, then describes the engine's result in the
// same form as observer.
Observation executerMoteur(const Parametres& p) {
    Requete q;
    q.entrees = p.entrees;
    q.sorties = p.sorties;
    q.profondeur = p.profondeur;
    q.rechercheProfondeursInferieures = p.inferieures;
    q.rechercheToutesInhibitions = p.toutesInhibitions;
    q.kmMin = p.kmMin;
    q.kmMax = p.kmMax;
    q.kcatMin = p.kcatMin;
    q.kcatMax = p.kcatMax;
    q.phMin = p.phMin;
    q.phMax = p.phMax;
    q.fluxReactions.ecrire(p.reactions);
    q.fluxInhibitions.ecrire(p.inhibitions);

    Observation o;
    // The captures start before Recherche is built, so everything the search and the assembly
    // print is caught; they end when the function returns, after their text has been read.
    Capture sortie(std::cout);
    Capture erreurs(std::cerr);
    Recherche recherche(q);
    Traitement traitement(recherche);

    const auto& E = recherche.reactionsEntrees;
    const auto& S = recherche.reactionsSorties;
    auto niveaux = [&](const std::vector<std::vector<Reaction>>& cote, const char* nom) {
        for (std::size_t n = 0; n < cote.size(); ++n) {
            std::string texte = nom + std::to_string(n) + ":";
            for (const Reaction& r : cote[n]) {
                texte += " " + r.nomEnzyme + "[" + decrire(r.inhibiteursA) + "|" +
                         decrire(r.inhibiteursB) + "|";
                for (const Reaction* a : r.amont) texte += position(E, S, a) + ",";
                texte += "]";
            }
            o.niveaux.push_back(texte);
        }
    };
    niveaux(E, "E");
    niveaux(S, "S");
    // The engine's Metabolite records are described like the model's Enregistrement, so their
    // order and contents are compared one for one.
    for (const auto* liste : {&recherche.metabolitesEntrees, &recherche.metabolitesSorties}) {
        for (const Metabolite& e : *liste) {
            std::string texte = e.nom + ":";
            for (const Reaction* r : e.reactions) texte += position(E, S, r) + ",";
            o.enregistrements.push_back(texte);
        }
        o.enregistrements.push_back("--");
    }
    for (const auto& niveau : recherche.inhibiteursEntrees) o.inhibiteurs.push_back("E" + decrire(niveau));
    for (const auto& niveau : recherche.inhibiteursSorties) o.inhibiteurs.push_back("S" + decrire(niveau));
    for (const Reaction* r : traitement.reseau) o.reseau.push_back(position(E, S, r));
    o.connexions.assign(traitement.metabolitesConnexion.begin(), traitement.metabolitesConnexion.end());
    o.sortie = sortie.texte();
    o.erreurs = erreurs.texte();
    return o;
}

// ---------------------------------------------------------------------------
// Random banks.

class Tirage {
public:
    // A fixed seed makes each test draw the same banks on every run.
    explicit Tirage(unsigned graine) : alea_(graine) {}

    // Uniform in 0..n-1; n must be at least 1.
    int entier(int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea_); }
    bool chance(int surCent) { return entier(100) < surCent; }
    template <class T>
    const T& parmi(const std::vector<T>& v) { return v[static_cast<std::size_t>(entier(static_cast<int>(v.size())))]; }

    // 8% of names come from the rare set: "?", which valide rejects, coefficient forms such as
    // "2|B", "H20", which is not the "H2O" the assembly skips, and the empty name.
    std::string item() {
        static const std::vector<std::string> courants = {"A", "B", "C", "D", "E", "H2O"};
        static const std::vector<std::string> rares = {"?", "2|B", "3|H20", "H20", "2|C", "2|A", ""};
        return chance(8) ? parmi(rares) : parmi(courants);
    }

    std::string colonneMetabolites() {
        // 8% of columns are empty; the others hold one to three names joined by "-+-".
        const int n = chance(8) ? 0 : 1 + entier(3);
        std::string texte;
        for (int k = 0; k < n; ++k) texte += (k ? "-+-" : "") + item();
        return texte;
    }

    std::string ligneReaction(int numero) {
        if (chance(3)) return "";
        // A four-column line, short of the five that reaction searches need.
        if (chance(3)) return parmi(numeros_) + "\tcourte\to\t" + colonneMetabolites();
        static const std::vector<std::string> kms = {"", "?", "2", "2;?", "20", "1.5;3"};
        static const std::vector<std::string> kcats = {"", "?", "4"};
        static const std::vector<std::string> phs = {"7", "?", "6-8", "9"};
        Cle cle;
        // 25% of full lines reuse a key drawn earlier in the same bank, so equal reactions with
        // different labels are frequent.
        if (!cles_.empty() && chance(25)) {
            // An equal reaction under another label: the same EC number,
            // origine and names, the substrates possibly in another order.
            cle = parmi(cles_);
            std::vector<std::string> substrats = split(cle.substrats, std::string("-+-"));
            if (substrats.size() > 1 && chance(50)) {
                std::reverse(substrats.begin(), substrats.end());
                cle.substrats.clear();
                for (std::size_t k = 0; k < substrats.size(); ++k)
                    cle.substrats += (k ? "-+-" : "") + substrats[k];
            }
        } else {
            // An empty EC number meets the inhibitors read from short lines.
            cle = Cle{chance(3) ? std::string() : parmi(numeros_), parmi(origines_),
                      colonneMetabolites(), colonneMetabolites()};
            cles_.push_back(cle);
        }
        // Columns: EC number, label, origine, substrates, products, "r" or "?", km (2% "x"), kcat,
        // then pH, sometimes followed by an extra column.
        std::string ligne = cle.numeroEC + "\tL" + std::to_string(numero) + "\t" + cle.origine +
                            "\t" + cle.substrats + "\t" + cle.produits + "\t" +
                            (chance(50) ? "r" : "?") + "\t" +
                            (chance(2) ? std::string("x") : parmi(kms)) + "\t" + parmi(kcats);
        if (chance(3)) return ligne + "\t";  // no pH column: eight columns once cut
        ligne += "\t" + parmi(phs);
        if (chance(5)) ligne += "\tplus";
        return ligne;
    }

    // "E9" is not among the reaction EC numbers, so those inhibitors never attach; the numbered
    // cases give empty lines, lines of two or three fields, lines with too few or too many values
    // and a non-numeric value.
    std::string ligneInhibition() {
        static const std::vector<std::string> numeros = {"E1", "E2", "E10", "E9"};
        std::string debut = parmi(numeros) + "\t" + parmi(origines_) + "\t" + item();
        switch (entier(30)) {
            case 0: return "";
            case 1: return parmi(numeros) + "\t" + parmi(origines_);
            case 2: return debut;
            case 3: return debut + "\t?";
            case 4: return debut + "\t?\t?\tplus";
            case 5: return debut + "\tabc\t?";
            default: return debut + "\t" + (chance(50) ? "?" : "1.5") + "\t" + (chance(50) ? "?" : "2");
        }
    }

    // A query and two banks, with up to `lignes` reaction lines.
    Parametres parametres(int lignes) {
        // Inputs and outputs are drawn with repeats allowed; "C" can be both an input and an
        // output, and "H2O" can be an output.
        Parametres p;
        static const std::vector<std::string> entrees = {"A", "B", "C"};
        static const std::vector<std::string> sorties = {"C", "D", "E", "H2O"};
        p.entrees.push_back(parmi(entrees));
        if (chance(30)) p.entrees.push_back(parmi(entrees));
        p.sorties.push_back(parmi(sorties));
        if (chance(30)) p.sorties.push_back(parmi(sorties));
        p.profondeur = 1 + entier(4);
        p.inferieures = chance(50);
        p.toutesInhibitions = chance(40);
        if (chance(20)) { p.kmMin = 0; p.kmMax = 10; }
        if (chance(10)) { p.kcatMin = -99999.0f; p.kcatMax = 3; }
        if (chance(15)) { p.phMin = 6.5f; p.phMax = 7.5f; }
        // Keys are reused only within the bank being drawn.
        cles_.clear();
        // Between 0 and `lignes` reaction lines and between 0 and 11 inhibition lines.
        const int nombreReactions = entier(lignes + 1);
        for (int k = 0; k < nombreReactions; ++k) p.reactions += ligneReaction(k) + "\n";
        const int nombreInhibitions = entier(12);
        for (int k = 0; k < nombreInhibitions; ++k) p.inhibitions += ligneInhibition() + "\n";
        return p;
    }

private:
    struct Cle {
        std::string numeroEC, origine, substrats, produits;
    };
    std::mt19937 alea_;
    std::vector<Cle> cles_;  // the reactions drawn for the current bank
    const std::vector<std::string> numeros_ = {"E1", "E2", "E10"};
    const std::vector<std::string> origines_ = {"o", "p"};
};

// Each element on its own line, so a failed comparison shows a line-by-line difference.
std::string joindre(const std::vector<std::string>& v) {
    std::string texte;
    for (const std::string& s : v) texte += s + "\n";
    return texte;
}


// Runs the query through the model and the engine; on the first difference,
// reports it with the query and the banks and returns false. `obtenu`
// receives what the engine gave.
bool comparer(const Parametres& p, const std::string& nom, Observation& obtenu) {
    // The model writes only to its own strings, so building it outside any capture leaves the
    // captured text to the engine alone.
    const Observation attendu = observer(Modele(p));
    obtenu = executerMoteur(p);
    const bool pareil = attendu.niveaux == obtenu.niveaux &&
                        attendu.enregistrements == obtenu.enregistrements &&
                        attendu.inhibiteurs == obtenu.inhibiteurs && attendu.reseau == obtenu.reseau &&
                        attendu.connexions == obtenu.connexions && attendu.sortie == obtenu.sortie &&
                        attendu.erreurs == obtenu.erreurs;
    // The query text is built only for a case that differs.
    if (pareil) return true;
    std::ostringstream requete;
    requete << nom << ": in " << joindre(p.entrees) << "out " << joindre(p.sorties) << "depth "
            << p.profondeur << " -pi " << p.inferieures << " -i " << p.toutesInhibitions << " km "
            << p.kmMin << ":" << p.kmMax << " kcat " << p.kcatMin << ":" << p.kcatMax << " ph "
            << p.phMin << ":" << p.phMax << "\nreactions:\n" << p.reactions << "inhibitions:\n"
            << p.inhibitions;
    // SCOPED_TRACE attaches the query and both banks to every failure reported below it.
    SCOPED_TRACE(requete.str());
    EXPECT_EQ(joindre(attendu.niveaux), joindre(obtenu.niveaux));
    EXPECT_EQ(joindre(attendu.enregistrements), joindre(obtenu.enregistrements));
    EXPECT_EQ(joindre(attendu.inhibiteurs), joindre(obtenu.inhibiteurs));
    EXPECT_EQ(joindre(attendu.reseau), joindre(obtenu.reseau));
    EXPECT_EQ(joindre(attendu.connexions), joindre(obtenu.connexions));
    EXPECT_EQ(attendu.sortie, obtenu.sortie);
    EXPECT_EQ(attendu.erreurs, obtenu.erreurs);
    return false;
}

}  // namespace

TEST(RevueModele, SearchAndAssemblyMatchAPlainModelOnRandomBanks) {
    // Fixed seed: a failing case number always names the same banks.
    Tirage tirage(20240611u);
    int reseauxNonVides = 0;
    int avecLiens = 0;
    // Many small banks, then fewer large ones, whose levels share more keys
    // and whose upstream lists are shared by more reactions.
    for (int cas = 0; cas < 2200; ++cas) {
        // Cases 0 to 1999 draw up to 25 reaction lines, cases 2000 to 2199 up to 150.
        const Parametres p = tirage.parametres(cas < 2000 ? 25 : 150);
        Observation obtenu;
        // Stops at the first differing case so that one case is reported.
        if (!comparer(p, "case " + std::to_string(cas), obtenu)) break;
        // What the draw gives to compare: networks, level-1 reactions linked
        // to level 0.
        if (!obtenu.reseau.empty()) ++reseauxNonVides;
        // Four level descriptions mean two levels per side (depth 3 or 4); "E0:" in the E1
        // description means a level-1 entry reaction lists a level-0 entry reaction upstream.
        if (obtenu.niveaux.size() == 4 && obtenu.niveaux[1].find("E0:") != std::string::npos) ++avecLiens;
    }
    // These thresholds check that the draw reaches non-empty networks and upstream links often
    // enough for the comparison to cover them.
    EXPECT_GT(reseauxNonVides, 500);
    EXPECT_GT(avecLiens, 200);
}

// Banks of tens of thousands of lines, many of them repeated: blocks of
// many wanted lines, whose parts the levels take on threads of their own;
// inhibition banks of several blocks.
TEST(RevueModele, SearchAndAssemblyMatchAPlainModelOnBanksOfManyBlocks) {
    Tirage tirage(31337u);
    std::mt19937 melange(5u);
    int reseauxNonVides = 0;
    for (int cas = 0; cas < 6; ++cas) {
        // Each bank is drawn with up to 60 lines, then inflated by repeating its lines.
        Parametres p = tirage.parametres(60);
        std::vector<std::string> lignes;
        std::istringstream flux(p.reactions);
        for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
        // An empty bank is replaced by one empty line so that the draw below has a line to pick.
        if (lignes.empty()) lignes.push_back("");
        std::string banque;
        // 5 << 19 is 2,621,440 characters; lines are drawn with replacement until the bank reaches
        // that size.
        while (banque.size() < (std::size_t{5} << 19)) {
            banque += lignes[std::uniform_int_distribution<std::size_t>(0, lignes.size() - 1)(melange)] + "\n";
        }
        p.reactions = banque;
        // The inhibition lines far apart, in blocks of their own, between
        // lines that name nothing.
        std::istringstream inhibitions(p.inhibitions);
        p.inhibitions.clear();
        for (std::string ligne; std::getline(inhibitions, ligne);) {
            // Each inhibition line is followed by an "E9" line whose metabolite is 1,200,000 'z'
            // characters; neither that EC number nor that name appears in the drawn reaction
            // banks.
            p.inhibitions += ligne + "\nE9\to\t" + std::string(1200000, 'z') + "\t?\t?\n";
        }
        Observation obtenu;
        // ASSERT stops the test at the first differing case.
        ASSERT_TRUE(comparer(p, "large case " + std::to_string(cas), obtenu));
        if (!obtenu.reseau.empty()) ++reseauxNonVides;
    }
    EXPECT_GT(reseauxNonVides, 0);
}

// The example banks: real names, several organisms per EC number, shared
// cofactors that link nearly everything at depths 3 and 4.
TEST(RevueModele, SearchAndAssemblyMatchAPlainModelOnTheExampleBanks) {
    Parametres base;
    // The example banks are read from the source tree.
    base.reactions = essai::lireFichier(essai::source("examples/reactions.tsv"));
    base.inhibitions = essai::lireFichier(essai::source("examples/inhibitions.tsv"));
    const std::vector<std::vector<std::string>> entrees = {
        {"D-glucose"}, {"ATP"}, {"pyruvate", "NAD+"}, {"D-fructose 6-phosphate"}};
    const std::vector<std::vector<std::string>> sorties = {
        {"pyruvate"}, {"citrate"}, {"H2O"}, {"2-oxoglutarate", "NADH"}};
    int reseauxNonVides = 0;
    for (const auto& in : entrees) {
        for (const auto& out : sorties) {
            for (int profondeur = 1; profondeur <= 4; ++profondeur) {
                // Bit 0 sets inferieures, bit 1 toutesInhibitions: 4 input sets, 4 output sets, 4
                // depths and 4 option sets give 256 runs.
                for (int options = 0; options < 4; ++options) {
                    Parametres p = base;
                    p.entrees = in;
                    p.sorties = out;
                    p.profondeur = profondeur;
                    p.inferieures = options & 1;
                    p.toutesInhibitions = options & 2;
                    // kmMin 0.1 with kmMax left at 99999 breaks the no-bound pair, so every km
                    // value is checked in that run.
                    if (profondeur == 4 && options == 3) p.kmMin = 0.1f;
                    Observation obtenu;
                    ASSERT_TRUE(comparer(p, "example banks", obtenu));
                    if (!obtenu.reseau.empty()) ++reseauxNonVides;
                }
            }
        }
    }
    EXPECT_GT(reseauxNonVides, 80);
}

namespace {

// The header line, with its 19 tab-separated column names, that starts the export file written
// below.
const std::string ENTETE_EXPORT =
    "ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
    "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
    "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
    "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark";

// One side of an equation as a reaction-line column: "2 X" coded "2|X", the
// participants joined by "-+-", a tab after the last.
std::string colonneDuCote(const std::vector<std::string>& participants) {
    std::string colonne;
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const std::string& p = participants[i];
        std::size_t chiffres = 0;
        while (chiffres < p.size() && estNumerique(p[chiffres])) ++chiffres;
        if (chiffres > 0 && chiffres < p.size() && p[chiffres] == ' ') {
            std::size_t nom = chiffres;
            while (nom < p.size() && p[nom] == ' ') ++nom;
            colonne += p.substr(0, chiffres) + "|" + p.substr(nom);
        } else {
            colonne += p;
        }
        if (i + 1 < participants.size()) colonne += "-+-";
    }
    return colonne + "\t";
}

}  // namespace

// The conversion of raw export lines against a plain model of it: equations
// drawn from the separators and their fragments, lines of every number of
// columns, both line ends.
TEST(RevueModele, RawExportConversionMatchesAPlainModel) {
    std::mt19937 alea(77u);
    auto entier = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea); };
    // Fragments of equations, separators, spaces, tabs and carriage returns, so sides, columns and
    // line ends come out malformed as well as well formed.
    const std::vector<std::string> morceaux = {"A", "2", "B", " ", "=", "+", "<", ">", " = ",
                                               " + ", "<=>", "10  ", "\t", "\r", "H2O"};
    const std::string dossier = essai::repertoireTemporaire();
    for (int cas = 0; cas < 200; ++cas) {
        std::string fichier = ENTETE_EXPORT + (entier(2) ? "\r\n" : "\n");
        std::string attendu;
        std::string messages;
        int numero = 2;
        const int lignes = entier(60);
        for (int k = 0; k < lignes; ++k) {
            // Three lines in four get the first three columns, which puts the equation in column
            // 3; the rest start with the equation itself.
            std::string ligne = entier(4) ? "7\tE" + std::to_string(k) + "\tnom\t" : "";
            const int longueur = entier(12);
            for (int m = 0; m < longueur; ++m) ligne += morceaux[static_cast<std::size_t>(entier(15))];
            // One line in three gets 15 extra columns, beyond the 19 of the header.
            if (entier(3) == 0) {
                for (int c = 0; c < 15; ++c) ligne += "\tc";
            }
            // Line ends are chosen line by line, and the header's on its own.
            const bool crlf = entier(2) == 0;
            fichier += ligne + (crlf ? "\r\n" : "\n");

            // The line as read, without one final carriage return.
            if (crlf) ligne += "\r";
            if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
            auto signaler = [&] {
                messages += ligne + "\n Erreur de format pour la reaction a ligne " +
                            std::to_string(numero) + "\n";
            };
            const std::vector<std::string> colonnes = split(ligne, '\t');
            std::vector<std::string> cotes;
            // Fewer than four columns: a message and no output line.
            if (colonnes.size() < 4) {
                signaler();
            } else {
                // " = " is tried first and "<=>" only when it does not split the equation into
                // exactly two sides; for example, "A = B = C" falls back to "<=>" and, failing
                // that too, is reported.
                cotes = split(colonnes[3], std::string(" = "));
                if (cotes.size() != 2) {
                    cotes = split(colonnes[3], std::string("<=>"));
                    if (cotes.size() != 2) signaler();
                }
            }
            if (cotes.size() >= 2) {
                const std::vector<std::string> substrats = split(cotes[0], std::string(" + "));
                // Example: "7\tE0\tnom\tA + B = C" gives "E0\tnom\tNA\tA-+-B\tC\t?\t?;?\t?;?\t?":
                // one "?" per substrate in each of the two following columns.
                attendu += colonnes[1] + "\t" + colonnes[2] + "\tNA\t" + colonneDuCote(substrats) +
                           colonneDuCote(split(cotes[1], std::string(" + "))) + "?\t";
                for (int c = 0; c < 2; ++c) {
                    attendu += "?";
                    for (std::size_t s = 1; s < substrats.size(); ++s) attendu += ";?";
                    attendu += "\t";
                }
                attendu += "?\n";
            }
            ++numero;
        }
        // The same file in the temporary directory is overwritten for each case.
        essai::ecrireFichier(dossier + "/export.tsv", fichier);

        Requete q;
        // The capture starts before decompression so that every message it prints is compared.
        Capture erreurs(std::cerr);
        q.decompression(dossier + "/export.tsv", "reactions");
        SCOPED_TRACE("case " + std::to_string(cas) + ":\n" + fichier);
        EXPECT_TRUE(q.formatBKMS);
        ASSERT_EQ(q.fluxReactions.str(), attendu);
        ASSERT_EQ(erreurs.texte(), messages);
    }
}
