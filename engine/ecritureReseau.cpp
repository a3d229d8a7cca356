#include "ecritureReseau.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <mutex>
#include <system_error>
#include <atomic>
#include <charconv>
#include <cstring>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

#include "ArretExecution.h"
#include "ecritureBlocs.h"
#include "fonctions.h"
#include "parallele.h"

namespace {

const char* const NAMESPACE_SBML = "http://www.sbml.org/sbml/level2/version4";

// Appends the UTF-8 form of a code point below U+10000.
void ajouterUtf8(std::string& sortie, unsigned int point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

const unsigned int REMPLACEMENT = 0xFFFD;

// Length of the UTF-8 sequence that starts at `i`, or 0 when the bytes there
// do not form one (bad lead byte, missing or bad continuation byte, overlong
// form, beyond U+10FFFF). Surrogates encoded this way are accepted here and
// replaced by the caller. `point` receives the code point.
std::size_t sequenceUtf8(const std::string& texte, std::size_t i, unsigned int& point) {
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
    const unsigned char tete = octet(i);
    std::size_t longueur = 0;
    unsigned char min = 0x80, max = 0xBF;  // range of the second byte
    if (tete >= 0xC2 && tete <= 0xDF) {
        longueur = 2;
        point = tete & 0x1F;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
        longueur = 3;
        point = tete & 0x0F;
        if (tete == 0xE0) min = 0xA0;
    } else if (tete >= 0xF0 && tete <= 0xF4) {
        longueur = 4;
        point = tete & 0x07;
        if (tete == 0xF0) min = 0x90;
        if (tete == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    if (i + longueur > texte.size()) return 0;
    for (std::size_t k = 1; k < longueur; ++k) {
        const unsigned char suite = octet(i + k);
        const unsigned char bas = k == 1 ? min : 0x80;
        const unsigned char haut = k == 1 ? max : 0xBF;
        if (suite < bas || suite > haut) return 0;
        point = (point << 6) | (suite & 0x3F);
    }
    return longueur;
}

// A name or path as the text of an XML attribute: the markup characters and
// tab, line feed and carriage return as references, every other character
// as UTF-8. Bytes that are not valid UTF-8 are taken as Latin-1; characters
// that XML 1.0 does not allow (other C0 controls, surrogates, U+FFFE, U+FFFF)
// become U+FFFD. The result is always a well-formed attribute value.
std::string texteXml(const std::string& texte) {
    std::string sortie;
    sortie.reserve(texte.size() + 8);
    std::size_t i = 0;
    while (i < texte.size()) {
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': sortie += "&amp;"; break;
                case '<': sortie += "&lt;"; break;
                case '>': sortie += "&gt;"; break;
                case '"': sortie += "&quot;"; break;
                case '\'': sortie += "&apos;"; break;
                case '\t': sortie += "&#9;"; break;
                case '\n': sortie += "&#10;"; break;
                case '\r': sortie += "&#13;"; break;
                default:
                    if (c < 0x20) {
                        ajouterUtf8(sortie, REMPLACEMENT);
                    } else {
                        sortie += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        unsigned int point = 0;
        const std::size_t longueur = sequenceUtf8(texte, i, point);
        if (longueur == 0) {
            ajouterUtf8(sortie, c);  // Latin-1
            ++i;
        } else {
            if ((point >= 0xD800 && point <= 0xDFFF) || point == 0xFFFE || point == 0xFFFF) {
                ajouterUtf8(sortie, REMPLACEMENT);
            } else {
                sortie.append(texte, i, longueur);
            }
            i += longueur;
        }
    }
    return sortie;
}

// The working directory, whatever its length.
std::string repertoireCourant() {
    std::string tampon(512, '\0');
    for (;;) {
#ifdef _WIN32
        const char* lu = ::_getcwd(&tampon[0], static_cast<int>(tampon.size()));
#else
        const char* lu = ::getcwd(&tampon[0], tampon.size());
#endif
        if (lu != nullptr) {
            tampon.resize(std::char_traits<char>::length(tampon.c_str()));
            return tampon;
        }
        if (errno != ERANGE) break;
        tampon.assign(tampon.size() * 2, '\0');
    }
    throw ArretExecution("/!\\ impossible d'obtenir le chemin absolu du fichier de sortie");
}

// Key of the equivalence that Reaction::memeReaction tests: the substrate
// names and the product names, each as a multiset. Each name is preceded by
// its length, so that no two different lists give the same key.
std::string cleMetabolites(const Reaction& reaction) {
    std::string cle;
    std::vector<const std::string*> noms;
    const auto ajouterCote = [&](const std::vector<std::string>& cote) {
        noms.clear();
        for (const std::string& nom : cote) noms.push_back(&nom);
        std::sort(noms.begin(), noms.end(),
                  [](const std::string* a, const std::string* b) { return *a < *b; });
        cle += itos(static_cast<int>(noms.size()));
        cle += ';';
        for (const std::string* nom : noms) {
            cle += itos(static_cast<int>(nom->size()));
            cle += ':';
            cle += *nom;
        }
    };
    ajouterCote(reaction.substrats);
    ajouterCote(reaction.produits);
    return cle;
}

// Hash of the inhibitor names of a list, in list order.
std::uint64_t hacherNoms(const ListeInhibiteurs& liste) {
    std::uint64_t h = 1469598103934665603ULL ^ liste.size();
    for (const Inhibiteur& inhibiteur : liste) {
        h = (h ^ std::hash<std::string_view>()(inhibiteur.nom)) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
    }
    return h;
}

// The hash of each list, computed once for all the reactions that share it.
// The map holds a reference to each list it has hashed: its address cannot
// be taken by another list while the map lives.
class HachagesListes {
public:
    std::uint64_t hachage(const ListeInhibiteurs& liste) {
        if (liste.empty()) return 0;
        auto [place, nouveau] = hachages_.try_emplace(liste.identite());
        if (nouveau) place->second = {liste, hacherNoms(liste)};
        return place->second.second;
    }
    // Hash of the inhibitor names of both lists of a reaction.
    std::uint64_t hachage(const Reaction& reaction) {
        return (hachage(reaction.inhibiteursA) * 0x9E3779B97F4A7C15ULL) ^ hachage(reaction.inhibiteursB);
    }

private:
    std::unordered_map<const void*, std::pair<ListeInhibiteurs, std::uint64_t>> hachages_;
};

bool memesNomsEnOrdre(const ListeInhibiteurs& a, const ListeInhibiteurs& b) {
    if (a.size() != b.size()) return false;
    if (a.partage(b)) return true;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (&a[k] != &b[k] && a[k].nom != b[k].nom) return false;
    }
    return true;
}

// The species of the inhibitors of the distinct lists of a network, by slot
// (see listeDe): in list order as the network held them, and for a list
// that the absorption sorted, in sorted order too.
struct EspecesDesListes {
    std::vector<std::uint32_t> numero;  // per slot, its distinct list
    std::vector<std::size_t> slots;     // per distinct list, its first slot
    std::vector<std::size_t> debuts;    // per distinct list, one more at the end
    // Left uninitialised here: the registration fills it, its pages touched
    // first by the threads that do.
    std::unique_ptr<std::uint32_t[]> especes;
    // Per distinct list, whether the absorption's sort moved its names; the
    // species of those lists in sorted order, at the places of `especes`
    // (the rest left uninitialised).
    std::vector<char> deplacees;
    std::unique_ptr<std::uint32_t[]> triees;

    std::size_t taille(std::size_t k) const { return debuts[k + 1] - debuts[k]; }
    // Whether the list of slot s first appears there.
    bool premiere(std::size_t s) const { return slots[numero[s]] == s; }
    const std::uint32_t* debut(std::size_t k, bool triee) const {
        return (triee && deplacees[k] ? triees.get() : especes.get()) + debuts[k];
    }
};

// What the absorption of ecritureReactions_xml makes of a list: which
// positions are absorbed, and for each position that is written, the
// positions it absorbs, in list order.
//
// Comparing each reaction with every later one still in the list (memeReaction,
// then memeInhibiteurs) comes to this: memeReaction and memeInhibiteurs
// together are an equivalence (same substrate and product names, same
// inhibitor names in each of the two lists, all as multisets), and the first
// reaction of each class absorbs every later one of it. memeInhibiteurs sorts
// the four lists once their lengths agree; a reaction is thus sorted exactly
// when another position with the same metabolites has lists of the same two
// lengths, and always before its inhibitors are written. The classes are
// found by grouping on those keys, in time proportional to the list.
struct Absorption {
    std::vector<char> absorbee;
    std::vector<std::size_t> classe;                 // per position, the index of its class
    std::vector<std::vector<std::size_t>> absorbees;  // per class, the absorbed positions
    // Filled by absorptionEnParallele only: per position, whether its lists
    // were compared (and thus sorted); the species of the lists; per class,
    // its first position; for each distinct list that the sort moved, the
    // places of its names in sorted order, at the places of its species.
    std::vector<char> comparee;
    EspecesDesListes inhibiteurs;
    std::vector<std::size_t> premieres;
    std::unique_ptr<std::uint32_t[]> ordres;
};

Absorption calculerAbsorption(const std::vector<Reaction*>& reseau) {
    const std::size_t n = reseau.size();
    Absorption resultat;
    resultat.absorbee.assign(n, 0);
    resultat.classe.assign(n, 0);

    // Groups of positions with the same metabolites.
    std::vector<std::size_t> groupe(n);
    {
        std::unordered_map<std::string, std::size_t> groupes;
        groupes.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            groupe[i] = groupes.emplace(cleMetabolites(*reseau[i]), groupes.size()).first->second;
        }
    }

    struct CleLongueurs {
        std::size_t groupe, a, b;
        bool operator==(const CleLongueurs& o) const {
            return groupe == o.groupe && a == o.a && b == o.b;
        }
    };
    struct HachageLongueurs {
        std::size_t operator()(const CleLongueurs& c) const {
            return (c.groupe * 0x9E3779B97F4A7C15ULL) ^ (c.a * 0xff51afd7ed558ccdULL) ^
                   (c.b * 0xc4ceb9fe1a85ec53ULL) ^ (c.a << 32);
        }
    };
    // Positions per metabolite group and list lengths: with two or more,
    // each of them is compared with another of equal lengths, and sorted.
    std::unordered_map<CleLongueurs, std::size_t, HachageLongueurs> memesLongueurs;
    memesLongueurs.reserve(n);
    const auto cleLongueurs = [&](std::size_t i) {
        return CleLongueurs{groupe[i], reseau[i]->inhibiteursA.size(),
                            reseau[i]->inhibiteursB.size()};
    };
    for (std::size_t i = 0; i < n; ++i) ++memesLongueurs[cleLongueurs(i)];

    struct CleClasse {
        std::size_t groupe;
        std::uint64_t inhibiteurs;
        bool operator==(const CleClasse& o) const {
            return groupe == o.groupe && inhibiteurs == o.inhibiteurs;
        }
    };
    struct HachageClasse {
        std::size_t operator()(const CleClasse& c) const {
            return static_cast<std::size_t>((c.groupe * 0x9E3779B97F4A7C15ULL) ^ c.inhibiteurs);
        }
    };
    // The first position of each class met so far, by group and a hash of the
    // sorted inhibitor names (different classes may share a hash).
    std::unordered_map<CleClasse, std::vector<std::size_t>, HachageClasse> premieres;
    HachagesListes hachages;
    for (std::size_t i = 0; i < n; ++i) {
        Reaction* reaction = reseau[i];
        if (memesLongueurs[cleLongueurs(i)] < 2) {
            // Compared with no position of equal lengths: never sorted, never
            // absorbed, absorbs nothing.
            resultat.classe[i] = resultat.absorbees.size();
            resultat.absorbees.emplace_back();
            continue;
        }
        // Inhibitors of the same name stay in their order, the order that the
        // sort of a short list keeps; it cannot change the written text,
        // which names each inhibitor once.
        reaction->inhibiteursA.trierParNomStable();
        reaction->inhibiteursB.trierParNomStable();
        std::vector<std::size_t>& candidates =
            premieres[CleClasse{groupe[i], hachages.hachage(*reaction)}];
        bool trouvee = false;
        for (std::size_t premiere : candidates) {
            const Reaction* autre = reseau[premiere];
            if (memesNomsEnOrdre(autre->inhibiteursA, reaction->inhibiteursA) &&
                memesNomsEnOrdre(autre->inhibiteursB, reaction->inhibiteursB)) {
                resultat.absorbee[i] = 1;
                resultat.classe[i] = resultat.classe[premiere];
                resultat.absorbees[resultat.classe[i]].push_back(i);
                trouvee = true;
                break;
            }
        }
        if (!trouvee) {
            candidates.push_back(i);
            resultat.classe[i] = resultat.absorbees.size();
            resultat.absorbees.emplace_back();
        }
    }
    return resultat;
}

// The positions i that are the first of their class (premiers[i] == i, as
// premiersEquivalents gives them) numbered in order, by parts of the
// positions side by side: each part counts its first positions and the sum
// of their poids(i), then numbers them past the parts before it.
// preparer(nombre, somme) is called with the totals, then numeroter(i,
// numero, cumul) for each first position, where cumul is the sum of the
// poids of the first positions before it. The other positions are left to
// the caller: their first position is numbered when this returns.
template <class Poids, class Preparer, class Numeroter>
void numeroterPremiers(const std::vector<std::size_t>& premiers, Poids poids, Preparer preparer,
                       Numeroter numeroter) {
    constexpr std::size_t TRANCHE = 8192;
    const std::size_t n = premiers.size();
    const std::size_t parts = (n + TRANCHE - 1) / TRANCHE;
    std::vector<std::size_t> nombres(parts + 1, 0), sommes(parts + 1, 0);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::size_t nombre = 0, somme = 0;
        for (std::size_t i = debut; i < fin; ++i) {
            if (premiers[i] != i) continue;
            ++nombre;
            somme += poids(i);
        }
        nombres[debut / TRANCHE + 1] = nombre;
        sommes[debut / TRANCHE + 1] = somme;
    });
    for (std::size_t p = 0; p < parts; ++p) {
        nombres[p + 1] += nombres[p];
        sommes[p + 1] += sommes[p];
    }
    preparer(nombres[parts], sommes[parts]);
    pourTranches(n, TRANCHE, [&](std::size_t debut, std::size_t fin) {
        std::size_t numero = nombres[debut / TRANCHE], cumul = sommes[debut / TRANCHE];
        for (std::size_t i = debut; i < fin; ++i) {
            if (premiers[i] != i) continue;
            numeroter(i, numero, cumul);
            ++numero;
            cumul += poids(i);
        }
    });
}

// The inhibitor lists of a network by slot: 2i is list A of position i,
// 2i + 1 its list B.
const ListeInhibiteurs& listeDe(const std::vector<Reaction*>& reseau, std::size_t s) {
    const Reaction* reaction = reseau[s / 2];
    return s % 2 == 0 ? reaction->inhibiteursA : reaction->inhibiteursB;
}

// The distinct lists of a network (lists that share their elements are one
// list, and so are all empty lists), numbered in the order of the slot where
// each first appears, with room for their species. The identity and length
// of each slot's list are read once: the reactions lie far apart in memory.
EspecesDesListes numeroterListes(const std::vector<Reaction*>& reseau) {
    const std::size_t n = reseau.size();
    // Left uninitialised: the threads that read the reactions fill them.
    const std::unique_ptr<const void*[]> identites(new const void*[2 * n]);
    const std::unique_ptr<std::size_t[]> tailles(new std::size_t[2 * n]);
    pourTranches(n, 8192, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t i = debut; i < fin; ++i) {
            const Reaction& reaction = *reseau[i];
            identites[2 * i] = reaction.inhibiteursA.identite();
            identites[2 * i + 1] = reaction.inhibiteursB.identite();
            tailles[2 * i] = reaction.inhibiteursA.size();
            tailles[2 * i + 1] = reaction.inhibiteursB.size();
        }
    });
    const std::vector<std::size_t> premieres = premiersEquivalents(
        2 * n,
        [&](std::size_t s) {
            return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(identites[s]));
        },
        [&](std::size_t a, std::size_t b) { return identites[a] == identites[b]; });

    // The lists are numbered side by side by parts of the slots; the
    // other slots then take the number of the first slot of their list.
    EspecesDesListes listes;
    listes.numero.resize(2 * n);
    numeroterPremiers(
        premieres, [&](std::size_t s) { return tailles[s]; },
        [&](std::size_t nombre, std::size_t noms) {
            listes.slots.resize(nombre);
            listes.debuts.resize(nombre + 1);
            listes.debuts[nombre] = noms;
        },
        [&](std::size_t s, std::size_t liste, std::size_t debut) {
            listes.numero[s] = static_cast<std::uint32_t>(liste);
            listes.slots[liste] = s;
            listes.debuts[liste] = debut;
        });
    pourTranches(2 * n, 8192, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t s = debut; s < fin; ++s) {
            if (premieres[s] != s) listes.numero[s] = listes.numero[premieres[s]];
        }
    });
    listes.especes.reset(new std::uint32_t[listes.debuts.back()]);
    listes.deplacees.assign(listes.slots.size(), 0);
    return listes;
}

void ajouterModificateur(std::string& texte, const std::string& id, const char* sbo) {
    texte += "<speciesReference species=\"";
    texte += id;
    texte += "\" sboTerm=\"";
    texte += sbo;
    texte += "\" />\n";
}

const char* const SBO_CATALYSEUR = "SBO:0000460";
const char* const SBO_INHIBITEUR = "SBO:0000020";

// Species ids from the map that remplirEspeceToId_xml fills.
class EspecesCarte {
public:
    explicit EspecesCarte(const std::map<std::string, std::string>& carte) : carte_(carte) {}
    const std::string& id(const std::string& nom) const { return carte_.at(nom); }
    void nouvelleReaction() { ecrits_.clear(); }
    // The modifier of each inhibitor of the list that the current reaction
    // has not named yet.
    void ecrireInhibiteurs(std::string& texte, const ListeInhibiteurs& liste) {
        for (const Inhibiteur& inhibiteur : liste) {
            const std::string& id = carte_.at(inhibiteur.nom);
            if (ecrits_.insert(id).second) ajouterModificateur(texte, id, SBO_INHIBITEUR);
        }
    }

private:
    const std::map<std::string, std::string>& carte_;
    std::unordered_set<std::string_view> ecrits_;
};

// The same registration as remplirEspeceToId_xml (ids "s1", "s2"... in the
// order in which names first appear), hashed instead of ordered: the species
// list is sorted once at the end.
class EspecesIndex {
public:
    explicit EspecesIndex(int& compteur) : compteur_(compteur) {}

    // A name with its hash, std::hash<std::string_view>.
    struct NomHache {
        const std::string* nom;
        std::uint64_t hachage;
    };

    // The species of the name, a new one when it has none.
    std::size_t enregistrer(const std::string& nom) {
        const std::uint64_t hachage = hacher(nom);
        const std::size_t s = place(nom, hachage);
        if (index_[s].second != 0) return index_[s].second - 1;
        noms_.push_back(nom);
        ++compteur_;
        ids_.push_back("s" + itos(compteur_));
        index_[s] = {hachage, ids_.size()};
        if (2 * ids_.size() > index_.size()) agrandir(index_.size() * 2);
        return ids_.size() - 1;
    }
    // Registers names that have no species yet, distinct, in their order;
    // the copies are made on several threads.
    void enregistrerNouveaux(const std::vector<NomHache>& nouveaux) {
        const std::size_t avant = ids_.size();
        const int premier = compteur_;
        noms_.resize(avant + nouveaux.size());
        ids_.resize(avant + nouveaux.size());
        compteur_ += static_cast<int>(nouveaux.size());
        pourTranches(nouveaux.size(), 1024, [&](std::size_t debut, std::size_t fin) {
            for (std::size_t t = debut; t < fin; ++t) {
                noms_[avant + t] = *nouveaux[t].nom;
                ids_[avant + t] = "s" + itos(premier + static_cast<int>(t) + 1);
            }
        });
        std::size_t capacite = index_.size();
        while (2 * ids_.size() > capacite) capacite *= 2;
        if (capacite != index_.size()) agrandir(capacite);
        const std::size_t masque = index_.size() - 1;
        for (std::size_t t = 0; t < nouveaux.size(); ++t) {
            std::size_t s = static_cast<std::size_t>(melanger(nouveaux[t].hachage)) & masque;
            while (index_[s].second != 0) s = (s + 1) & masque;
            index_[s] = {nouveaux[t].hachage, avant + t + 1};
        }
    }
    void enregistrer(const Reaction& reaction) {
        enregistrer(reaction.nomEnzyme);
        for (const std::string& nom : reaction.substrats) enregistrer(nom);
        for (const std::string& nom : reaction.produits) enregistrer(nom);
        // A list met before has nothing new to register.
        for (const ListeInhibiteurs* liste : {&reaction.inhibiteursA, &reaction.inhibiteursB}) {
            if (liste->empty() || !listesVues_.insert(liste->identite()).second) continue;
            for (const Inhibiteur& inhibiteur : *liste) enregistrer(inhibiteur.nom);
        }
    }

    const std::string& id(const std::string& nom) const { return ids_[indice(nom)]; }
    void nouvelleReaction() {
        if (marques_.size() != ids_.size()) marques_.assign(ids_.size(), 0);
        ++reaction_;
    }
    // The modifier of each inhibitor of the list that the current reaction
    // has not named yet.
    void ecrireInhibiteurs(std::string& texte, const ListeInhibiteurs& liste) {
        for (std::size_t k : especesDe(liste)) {
            if (marques_[k] == reaction_) continue;
            marques_[k] = reaction_;
            ajouterModificateur(texte, ids_[k], SBO_INHIBITEUR);
        }
    }

    // The species of the list's inhibitors, in list order, looked up once
    // for all the lists that share their elements.
    const std::vector<std::size_t>& especesDe(const ListeInhibiteurs& liste) {
        if (liste.empty()) return aucune_;
        auto [place, nouvelle] = especesListes_.try_emplace(liste.identite());
        if (nouvelle) place->second = {liste, chercherEspeces(liste)};
        return place->second.second;
    }
    // (name, id) in byte order of the names, as the ordered map holds them.
    std::vector<std::size_t> ordre() const {
        std::vector<std::pair<std::string_view, std::size_t>> noms(noms_.size());
        for (std::size_t k = 0; k < noms.size(); ++k) noms[k] = {noms_[k], k};
        // The names are distinct: their order is the one of the map.
        trierEnParallele(noms, [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::size_t> ordre(noms.size());
        for (std::size_t k = 0; k < ordre.size(); ++k) ordre[k] = noms[k].second;
        return ordre;
    }
    // The species of the list's inhibitors, in list order; safe on any thread.
    std::vector<std::size_t> chercherEspeces(const ListeInhibiteurs& liste) const {
        std::vector<std::size_t> especes;
        especes.reserve(liste.size());
        for (const Inhibiteur& inhibiteur : liste) especes.push_back(indice(inhibiteur.nom));
        return especes;
    }
    const std::string& nom(std::size_t k) const { return noms_[k]; }
    const std::string& idDe(std::size_t k) const { return ids_[k]; }
    std::size_t taille() const { return noms_.size(); }

    std::size_t indice(const std::string& nom) const {
        const std::size_t s = place(nom, hacher(nom));
        if (index_[s].second == 0) throw std::out_of_range("espece inconnue: " + nom);
        return index_[s].second - 1;
    }

private:
    static std::uint64_t hacher(std::string_view nom) { return std::hash<std::string_view>()(nom); }
    // The slot of the name in the index, or the free slot where it would go.
    std::size_t place(std::string_view nom, std::uint64_t hachage) const {
        const std::size_t masque = index_.size() - 1;
        for (std::size_t s = static_cast<std::size_t>(melanger(hachage)) & masque;; s = (s + 1) & masque) {
            const auto& [h, k] = index_[s];
            if (k == 0 || (h == hachage && noms_[k - 1] == nom)) return s;
        }
    }
    void agrandir(std::size_t capacite) {
        std::vector<std::pair<std::uint64_t, std::size_t>> index(capacite, {0, 0});
        const std::size_t masque = capacite - 1;
        for (const auto& entree : index_) {
            if (entree.second == 0) continue;
            std::size_t s = static_cast<std::size_t>(melanger(entree.first)) & masque;
            while (index[s].second != 0) s = (s + 1) & masque;
            index[s] = entree;
        }
        index_ = std::move(index);
    }

    int& compteur_;
    std::deque<std::string> noms_;
    // Open addressing by hash: (hash, 1 + species), (0, 0) when free; never
    // more than half full.
    std::vector<std::pair<std::uint64_t, std::size_t>> index_ =
        std::vector<std::pair<std::uint64_t, std::size_t>>(1024, {0, 0});
    std::vector<std::string> ids_;
    std::vector<std::uint64_t> marques_;  // for each species, the last reaction that wrote it
    std::uint64_t reaction_ = 0;
    std::unordered_set<const void*> listesVues_;  // lists whose names are registered
    // The species of each list's inhibitors; the map holds a reference to the
    // list, whose address no other list can take meanwhile.
    std::unordered_map<const void*, std::pair<ListeInhibiteurs, std::vector<std::size_t>>> especesListes_;
    const std::vector<std::size_t> aucune_;
};

}  // namespace

std::string ecritureEntete_xml(const std::string& fichier) {
    const std::string chemin = nomAbsolu_xml(fichier);
    std::string texte;
    texte.reserve(900 + chemin.size());
    texte += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    texte += "<sbml xmlns=\"";
    texte += NAMESPACE_SBML;
    texte += "\" level=\"2\" version=\"4\">\n";
    texte += "<model id=\"";
    texte += texteXml(chemin);
    texte += "\">\n";
    texte += "<listOfUnitDefinitions>\n";
    const char* const unites[][2] = {
        {"substance", "mole"}, {"volume", "litre"}, {"length", "metre"}, {"time", "second"}};
    for (const auto& unite : unites) {
        texte += "<unitDefinition id=\"";
        texte += unite[0];
        texte += "\" name=\"";
        texte += unite[0];
        texte += "\">\n<listOfUnits>\n<unit kind=\"";
        texte += unite[1];
        texte += "\"/>\n</listOfUnits>\n</unitDefinition>\n";
    }
    texte += "</listOfUnitDefinitions>\n";
    return texte;
}

std::string nomAbsolu_xml(const std::string& chemin) {
    // Read first: a working directory that cannot be obtained stops the write
    // whatever the path.
    const std::string repertoire = repertoireCourant();

    const std::vector<std::string> parties = split(chemin, SEP);
    std::size_t remontees = 0;
    for (const std::string& partie : parties) {
        if (partie == "..") ++remontees;
    }
    if (remontees == 0 && parties.size() >= 2) return chemin;

    // Each ".." drops one trailing part of the working directory; with more
    // ".." than the directory has parts nothing of it is kept. The first
    // parts of the path are dropped in their place, whatever they are.
    const std::vector<std::string> dossiers = split(repertoire, SEP);
    std::string resultat;
    if (remontees < dossiers.size()) {
        for (std::size_t k = 0; k < dossiers.size() - remontees; ++k) {
            resultat += dossiers[k];
            resultat += SEP;
        }
    }
    for (std::size_t k = remontees; k < parties.size(); ++k) {
        if (k > remontees) resultat += SEP;
        resultat += parties[k];
    }
    return resultat;
}

std::string ecritureCompartiment_xml() {
    return "<listOfCompartments>\n"
           "<compartment id=\"default\" size=\"1\" units=\"volume\">\n"
           "</compartment>\n"
           "</listOfCompartments>\n";
}

namespace {

// The species references of the reactants or of the products; the first one
// ends with `finPremier`, which flags it as the main one.
template <class Especes>
void ajouterReferences(std::string& texte, const std::vector<std::string>& noms, Especes& especes,
                       const char* finPremier) {
    bool premier = true;
    for (const std::string& nom : noms) {
        texte += "<speciesReference species=\"";
        texte += especes.id(nom);
        texte += premier ? finPremier : "\">\n";
        texte += "</speciesReference>\n";
        premier = false;
    }
}

// Calls f(k) for each absorbed position k, in order, whose EC number is
// neither that of `courante` nor that of an absorbed position before it.
template <class F>
void pourNumerosECNouveaux(const Reaction& courante, const std::vector<Reaction*>& reseau,
                           const std::vector<std::size_t>& absorbees, F f) {
    if (absorbees.empty()) return;
    std::vector<std::string_view> numerosEC(1, courante.numeroEC);
    std::unordered_set<std::string_view> dejaVus;
    for (std::size_t k : absorbees) {
        const std::string_view numero = reseau[k]->numeroEC;
        bool nouveau;
        if (dejaVus.empty() && numerosEC.size() < 32) {
            nouveau = std::find(numerosEC.begin(), numerosEC.end(), numero) == numerosEC.end();
        } else {
            if (dejaVus.empty()) dejaVus.insert(numerosEC.begin(), numerosEC.end());
            nouveau = dejaVus.insert(numero).second;
        }
        if (nouveau) {
            numerosEC.push_back(numero);
            f(k);
        }
    }
}

// The element of the reaction at position i of the network, the numero-th
// reaction element of the list.
template <class Especes>
void ecrireReaction(std::string& texte, const std::vector<Reaction*>& reseau,
                    const Absorption& absorption, std::size_t i, int numero, Especes& especes) {
    const Reaction* courante = reseau[i];
    texte += "<reaction id=\"re";
    texte += itos(numero);
    texte += courante->reversible ? "\" reversible=\"true\">\n" : "\" reversible=\"false\">\n";

    texte += "<listOfReactants>\n";
    ajouterReferences(texte, courante->substrats, especes, "\" mainsubstract=\"true\">\n");
    texte += "</listOfReactants>\n";

    texte += "<listOfProducts>\n";
    ajouterReferences(texte, courante->produits, especes, "\" mainproduct=\"true\">\n");
    texte += "</listOfProducts>\n";

    texte += "<listOfModifiers>\n";
    ajouterModificateur(texte, especes.id(courante->nomEnzyme), SBO_CATALYSEUR);

    // The absorbed reactions add their enzyme when their EC number is new.
    const std::vector<std::size_t>& absorbees = absorption.absorbees[absorption.classe[i]];
    pourNumerosECNouveaux(*courante, reseau, absorbees, [&](std::size_t k) {
        ajouterModificateur(texte, especes.id(reseau[k]->nomEnzyme), SBO_CATALYSEUR);
    });

    // Each inhibitor name once, the second list first.
    especes.nouvelleReaction();
    especes.ecrireInhibiteurs(texte, courante->inhibiteursB);
    especes.ecrireInhibiteurs(texte, courante->inhibiteursA);

    texte += "</listOfModifiers>\n</reaction>\n";
}

// The reaction list (ecritureReactions_xml) with the species ids of `especes`
// and the absorption of the list, appended to `texte`.
template <class Especes>
void ecrireReactions(const std::vector<Reaction*>& reseau, const Absorption& absorption,
                     Especes& especes, std::vector<Reaction*>& ecrites, int& compteur,
                     std::string& texte) {
    texte += "<listOfReactions>\n";
    for (std::size_t i = 0; i < reseau.size(); ++i) {
        if (absorption.absorbee[i]) continue;
        ecrites.push_back(reseau[i]);
        ecrireReaction(texte, reseau, absorption, i, ++compteur, especes);
    }
    texte += "</listOfReactions>\n";
}

// The reaction list as one text.
template <class Especes>
std::string texteReactions(const std::vector<Reaction*>& reseau, Especes& especes,
                           std::vector<Reaction*>& ecrites, int& compteur) {
    const Absorption absorption = calculerAbsorption(reseau);
    std::size_t taille = 64;
    for (const Reaction* reaction : reseau) {
        taille += 160 + 50 * (reaction->substrats.size() + reaction->produits.size()) +
                  50 * (reaction->inhibiteursA.size() + reaction->inhibiteursB.size());
    }
    std::string texte;
    texte.reserve(taille);
    ecrireReactions(reseau, absorption, especes, ecrites, compteur, texte);
    return texte;
}

// Every reaction's names get a species, also those of reactions that the
// reaction list absorbs into an earlier one.
void enregistrerEspeces(const std::vector<Reaction*>& reseau, EspecesIndex& especes) {
    for (const Reaction* reaction : reseau) especes.enregistrer(*reaction);
}

// The species of the enzyme, substrate and product names of each position
// of a network: those of position i are especes[debuts[i]] (the enzyme),
// then its substrates, then its products.
struct EspecesDesPositions {
    // Left uninitialised here: the registration fills them, their pages
    // touched first by the threads that do.
    std::unique_ptr<std::size_t[]> debuts;  // one more than the positions
    std::unique_ptr<std::uint32_t[]> especes;
    std::vector<std::uint32_t> substrats;  // per position, the number of its substrates

    std::size_t produits(std::size_t i) const {
        return debuts[i + 1] - debuts[i] - 1 - substrats[i];
    }
};

// Brings ahead the parts of a reaction that the registration reads, in two
// steps: the reaction itself, and some iterations later the names and lists
// it points to. The reactions lie far apart in memory.
void prechargerReaction(const Reaction& reaction) {
    precharger(&reaction.nomEnzyme);
    precharger(&reaction.substrats);
    precharger(&reaction.inhibiteursA);
}
void prechargerNoms(const Reaction& reaction) {
    precharger(reaction.nomEnzyme.data());
    precharger(reaction.substrats.data());
    precharger(reaction.produits.data());
}

// The distinct names of a block of reactions in the order in which they
// first appear, each with its hash, found by hash in a table of their places.
class NomsDuBloc {
public:
    using Nom = EspecesIndex::NomHache;

    // The place of the name in the list, added when it is not there yet.
    std::uint32_t ajouter(const std::string& nom) {
        const std::uint64_t hachage = std::hash<std::string_view>()(nom);
        if (2 * (liste_.size() + 1) > places_.size()) agrandir();
        const std::size_t masque = places_.size() - 1;
        for (std::size_t s = static_cast<std::size_t>(hachage) & masque;; s = (s + 1) & masque) {
            if (places_[s] == 0) {
                liste_.push_back({&nom, hachage});
                places_[s] = static_cast<std::uint32_t>(liste_.size());
                return places_[s] - 1;
            }
            const Nom& autre = liste_[places_[s] - 1];
            if (autre.hachage == hachage && *autre.nom == nom) return places_[s] - 1;
        }
    }
    std::vector<Nom> liste() && { return std::move(liste_); }

private:
    void agrandir() {
        std::vector<std::uint32_t> places(std::max<std::size_t>(1024, 2 * places_.size()), 0);
        const std::size_t masque = places.size() - 1;
        for (std::size_t j = 0; j < liste_.size(); ++j) {
            std::size_t s = static_cast<std::size_t>(liste_[j].hachage) & masque;
            while (places[s] != 0) s = (s + 1) & masque;
            places[s] = static_cast<std::uint32_t>(j + 1);
        }
        places_ = std::move(places);
    }

    std::vector<Nom> liste_;
    std::vector<std::uint32_t> places_;  // 1 + place in the list, 0 when free
};

// enregistrerEspeces with the work spread over several threads: each block of
// reactions lists its names in the order in which they first appear in it
// (a list's names where the list first appears in the network, as
// numeroterListes gives it), and the blocks' lists are registered in block
// order. Each name is hashed once for its block; the species of the names of
// each position, and those of the names of each list, come out of the
// registration.
EspecesDesPositions enregistrerEspecesEnBlocs(const std::vector<Reaction*>& reseau,
                                              EspecesIndex& especes, EspecesDesListes& listes) {
    const std::size_t n = reseau.size();
    const std::size_t tranche = std::max<std::size_t>(1024, (n + 63) / 64);
    const std::size_t blocs = (n + tranche - 1) / tranche;
    const auto finBloc = [&](std::size_t k) { return std::min(n, (k + 1) * tranche); };

    // Where the names of each position start: within its block, then past
    // the blocks before it.
    EspecesDesPositions resultat;
    resultat.debuts.reset(new std::size_t[n + 1]);
    resultat.substrats.resize(n);
    std::vector<std::size_t> debutsBlocs(blocs + 1, 0);
    pourTranches(blocs, 1, [&](std::size_t k, std::size_t) {
        std::size_t total = 0;
        for (std::size_t i = k * tranche; i < finBloc(k); ++i) {
            resultat.debuts[i] = total;
            resultat.substrats[i] = static_cast<std::uint32_t>(reseau[i]->substrats.size());
            total += 1 + reseau[i]->substrats.size() + reseau[i]->produits.size();
        }
        debutsBlocs[k + 1] = total;
    });
    for (std::size_t k = 0; k < blocs; ++k) debutsBlocs[k + 1] += debutsBlocs[k];
    resultat.debuts[n] = debutsBlocs[blocs];
    resultat.especes.reset(new std::uint32_t[debutsBlocs[blocs]]);

    // Each block lists its names in the order in which they first appear in
    // it, each with its hash, and gives the positions' names their place in
    // that list.
    using Nom = NomsDuBloc::Nom;
    std::vector<std::vector<Nom>> noms(blocs);
    pourTranches(blocs, 1, [&](std::size_t k, std::size_t) {
        NomsDuBloc vus;
        const auto ajouter = [&](const std::string& nom) { return vus.ajouter(nom); };
        // The lists share their inhibitor records: a record met before in
        // the block has its name there already.
        std::vector<std::pair<const Inhibiteur*, std::uint32_t>> recents(std::size_t{1} << 15,
                                                                          {nullptr, 0});
        const auto ajouterInhibiteur = [&](const Inhibiteur& inhibiteur) {
            auto& recent =
                recents[static_cast<std::size_t>(melanger(reinterpret_cast<std::uintptr_t>(&inhibiteur))) &
                        (recents.size() - 1)];
            if (recent.first != &inhibiteur) recent = {&inhibiteur, ajouter(inhibiteur.nom)};
            return recent.second;
        };
        for (std::size_t i = k * tranche; i < finBloc(k); ++i) {
            if (i + 8 < finBloc(k)) prechargerReaction(*reseau[i + 8]);
            if (i + 4 < finBloc(k)) prechargerNoms(*reseau[i + 4]);
            const Reaction& reaction = *reseau[i];
            resultat.debuts[i] += debutsBlocs[k];
            std::uint32_t* especesNoms = &resultat.especes[resultat.debuts[i]];
            *especesNoms++ = ajouter(reaction.nomEnzyme);
            for (const std::string& nom : reaction.substrats) *especesNoms++ = ajouter(nom);
            for (const std::string& nom : reaction.produits) *especesNoms++ = ajouter(nom);
            for (const std::size_t s : {2 * i, 2 * i + 1}) {
                if (!listes.premiere(s)) continue;
                // The places of the list's names, made species below.
                std::uint32_t* especesListe = &listes.especes[listes.debuts[listes.numero[s]]];
                for (const Inhibiteur& inhibiteur : listeDe(reseau, s)) {
                    *especesListe++ = ajouterInhibiteur(inhibiteur);
                }
            }
        }
        noms[k] = std::move(vus).liste();
    });

    // Where each name of a block's list first appears in the network: the
    // names are shared out among parts by their hash, each part going
    // through its names block after block.
    constexpr unsigned BITS = 6;
    constexpr std::size_t PARTS = std::size_t{1} << BITS;
    const auto part = [](std::uint64_t hachage) {
        return static_cast<std::size_t>(melanger(hachage) >> (64 - BITS));
    };
    std::vector<std::vector<std::uint32_t>> premiers(blocs);  // (block << 32 | place), or itself
    std::vector<std::vector<std::uint32_t>> parParts(blocs);  // the places of each part, in order
    std::vector<std::vector<std::uint32_t>> debutsParts(blocs);
    pourTranches(blocs, 1, [&](std::size_t k, std::size_t) {
        const std::vector<Nom>& liste = noms[k];
        std::vector<std::uint32_t>& debuts = debutsParts[k];
        debuts.assign(PARTS + 1, 0);
        for (const Nom& nom : liste) ++debuts[part(nom.hachage) + 1];
        for (std::size_t p = 0; p < PARTS; ++p) debuts[p + 1] += debuts[p];
        std::vector<std::uint32_t> places(debuts.begin(), debuts.end() - 1);
        parParts[k].resize(liste.size());
        for (std::size_t j = 0; j < liste.size(); ++j) {
            parParts[k][places[part(liste[j].hachage)]++] = static_cast<std::uint32_t>(j);
        }
    });
    std::vector<std::vector<std::uint64_t>> premieres_(blocs);
    for (std::size_t k = 0; k < blocs; ++k) premieres_[k].resize(noms[k].size());
    pourTranches(PARTS, 1, [&](std::size_t p, std::size_t) {
        std::size_t nombre = 0;
        for (std::size_t k = 0; k < blocs; ++k) nombre += debutsParts[k][p + 1] - debutsParts[k][p];
        std::size_t capacite = 16;
        while (capacite < 2 * nombre) capacite *= 2;
        const std::size_t masque = capacite - 1;
        constexpr std::uint64_t LIBRE = ~std::uint64_t{0};
        std::vector<std::uint64_t> table(capacite, LIBRE);  // (block << 32 | place) of first ones
        for (std::size_t k = 0; k < blocs; ++k) {
            for (std::uint32_t r = debutsParts[k][p]; r < debutsParts[k][p + 1]; ++r) {
                const std::uint32_t j = parParts[k][r];
                const Nom& nom = noms[k][j];
                const std::uint64_t ici = (std::uint64_t{k} << 32) | j;
                for (std::size_t s = static_cast<std::size_t>(nom.hachage) & masque;; s = (s + 1) & masque) {
                    if (table[s] == LIBRE) {
                        table[s] = ici;
                        premieres_[k][j] = ici;
                        break;
                    }
                    const Nom& autre = noms[table[s] >> 32][table[s] & 0xFFFFFFFFu];
                    if (autre.hachage == nom.hachage && *autre.nom == *nom.nom) {
                        premieres_[k][j] = table[s];
                        break;
                    }
                }
            }
        }
    });

    // The names new to the network get their species in order, the others
    // that of their first appearance.
    const auto nouveau = [&](std::size_t k, std::size_t j) {
        return premieres_[k][j] == ((std::uint64_t{k} << 32) | j);
    };
    std::vector<Nom> nouveaux;
    std::vector<std::vector<std::uint32_t>> globales(blocs);
    const std::size_t avant = especes.taille();
    for (std::size_t k = 0; k < blocs; ++k) {
        globales[k].resize(noms[k].size());
        for (std::size_t j = 0; j < noms[k].size(); ++j) {
            if (!nouveau(k, j)) continue;
            globales[k][j] = static_cast<std::uint32_t>(avant + nouveaux.size());
            nouveaux.push_back(noms[k][j]);
        }
    }
    especes.enregistrerNouveaux(nouveaux);
    pourTranches(blocs, 1, [&](std::size_t k, std::size_t) {
        for (std::size_t j = 0; j < noms[k].size(); ++j) {
            const std::uint64_t premier = premieres_[k][j];
            if (premier >> 32 != k) globales[k][j] = globales[premier >> 32][premier & 0xFFFFFFFFu];
        }
        // From the places in the block's list to the species.
        for (std::size_t o = debutsBlocs[k]; o < debutsBlocs[k + 1]; ++o) {
            resultat.especes[o] = globales[k][resultat.especes[o]];
        }
        // The same for the names of the lists that first appear in the block.
        for (std::size_t slot = 2 * k * tranche; slot < 2 * finBloc(k); ++slot) {
            if (!listes.premiere(slot)) continue;
            const std::size_t liste = listes.numero[slot];
            for (std::size_t o = listes.debuts[liste]; o < listes.debuts[liste + 1]; ++o) {
                listes.especes[o] = globales[k][listes.especes[o]];
            }
        }
    });
    return resultat;
}

// Hash of the species of the substrates and of the products of position i,
// each side as a multiset (a sum, which the order of the names does not
// change), and of the lengths of its two inhibitor lists.
std::uint64_t hacherCellule(const EspecesDesPositions& positions, const EspecesDesListes& listes,
                            std::size_t i) {
    const std::uint32_t* especes = &positions.especes[positions.debuts[i]];
    const auto cote = [&especes](std::size_t nombre) {
        std::uint64_t somme = nombre;
        for (std::size_t k = 0; k < nombre; ++k) somme += melanger(*especes++ + std::uint64_t{1});
        return somme;
    };
    ++especes;  // the enzyme
    std::uint64_t h = melanger(cote(positions.substrats[i]));
    h = melanger(h * 0x9E3779B97F4A7C15ULL + cote(positions.produits(i)));
    return melanger(h ^ (listes.taille(listes.numero[2 * i]) * 0xff51afd7ed558ccdULL) ^
                    (listes.taille(listes.numero[2 * i + 1]) << 32));
}

// The same species as a multiset in both arrays of `nombre`.
bool memesEspeces(const std::uint32_t* a, const std::uint32_t* b, std::size_t nombre) {
    if (std::equal(a, a + nombre, b)) return true;
    std::vector<std::uint32_t> x(a, a + nombre), y(b, b + nombre);
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

// Same substrate names and same product names at positions a and b, each
// side as a multiset, as Reaction::memeReaction tells, from the species of
// the positions' names.
bool memesMetabolites(const EspecesDesPositions& positions, std::size_t a, std::size_t b) {
    const std::size_t substrats = positions.substrats[a];
    const std::size_t produits = positions.produits(a);
    const std::uint32_t* especesA = &positions.especes[positions.debuts[a]];
    const std::uint32_t* especesB = &positions.especes[positions.debuts[b]];
    return substrats == positions.substrats[b] && produits == positions.produits(b) &&
           memesEspeces(especesA + 1, especesB + 1, substrats) &&
           memesEspeces(especesA + 1 + substrats, especesB + 1 + substrats, produits);
}

// Hash of the names of a list, in list order, from their species.
std::uint64_t hacherEspeces(const std::uint32_t* especes, std::size_t nombre) {
    std::uint64_t h = 1469598103934665603ULL ^ nombre;
    for (std::size_t k = 0; k < nombre; ++k) {
        h = (h ^ melanger(especes[k])) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
    }
    return h;
}

// The order that trierParNomStable gives a list of `nombre` names, from the
// rank of each name in byte order: a stable sort by rank is the stable sort
// by name, without comparing strings. `especes` holds the species of the
// list's names. False when the list is already in order; otherwise
// `triees` receives them in the sorted order and `ordre` the places of the
// sorted names in the list, `nombre` each. `cles` is room for the work, kept
// from one list to the next.
bool trierParRang(std::size_t nombre, const std::uint32_t* especes, const std::vector<std::uint32_t>& rangs,
                  std::uint32_t* triees, std::uint32_t* ordre, std::vector<std::uint64_t>& cles) {
    std::size_t k = 1;
    while (k < nombre && rangs[especes[k - 1]] <= rangs[especes[k]]) ++k;
    if (k >= nombre) return false;
    // The rank, then the position: equal ranks stay in list order.
    cles.resize(nombre);
    for (std::size_t j = 0; j < nombre; ++j) cles[j] = (std::uint64_t{rangs[especes[j]]} << 32) | j;
    std::sort(cles.begin(), cles.end());
    for (std::size_t j = 0; j < nombre; ++j) {
        const auto place = static_cast<std::uint32_t>(cles[j] & 0xFFFFFFFFu);
        ordre[j] = place;
        triees[j] = especes[place];
    }
    return true;
}

// The list with its records in the given order. The sorted list refers to
// the same records; the source list, held by the sorted one, keeps them
// alive.
ListeInhibiteurs listeDansOrdre(const ListeInhibiteurs& liste, const std::uint32_t* ordre) {
    std::vector<const Inhibiteur*> elements(liste.size());
    for (std::size_t k = 0; k < elements.size(); ++k) elements[k] = &liste[ordre[k]];
    return ListeInhibiteurs::enregistres(std::move(elements), std::make_shared<const ListeInhibiteurs>(liste));
}

// For each position, the first position of its cell: same substrate and
// product species, each side as a multiset, and lists of the same lengths.
std::vector<std::size_t> cellulesDesPositions(const EspecesDesPositions& positions,
                                              const EspecesDesListes& listes) {
    const auto taille = [&](std::size_t s) { return listes.taille(listes.numero[s]); };
    return premiersEquivalents(
        positions.substrats.size(), [&](std::size_t i) { return hacherCellule(positions, listes, i); },
        [&](std::size_t j, std::size_t i) {
            return taille(2 * j) == taille(2 * i) && taille(2 * j + 1) == taille(2 * i + 1) &&
                   memesMetabolites(positions, j, i);
        });
}

// calculerAbsorption with the work spread over several threads; the
// species of the lists are those that enregistrerEspecesEnBlocs gives. The
// same classes come out and the same lists are sorted: the positions are
// grouped into cells of the same metabolites and list lengths; the
// positions of cells of two or more are compared, so that each list that one
// of them holds is sorted, once; the classes are the compared positions of a
// cell with the same sorted names. The cells are those of
// cellulesDesPositions; the names are compared by their species, from
// `especesListes`, and sorted by the rank of the species in byte order of
// the names (`rangs`). The species of the lists come out with the
// absorption, for the writing of the reactions.
Absorption absorptionEnParallele(const std::vector<Reaction*>& reseau,
                                 EspecesDesListes especesListes,
                                 const std::vector<std::uint32_t>& rangs,
                                 const std::vector<std::size_t>& cellule) {
    const std::size_t n = reseau.size();
    Absorption resultat;
    std::vector<std::size_t> effectifs(n, 0);
    for (std::size_t i = 0; i < n; ++i) ++effectifs[cellule[i]];
    resultat.comparee.resize(n);
    for (std::size_t i = 0; i < n; ++i) resultat.comparee[i] = effectifs[cellule[i]] >= 2;
    const auto comparee = [&](std::size_t i) { return resultat.comparee[i] != 0; };

    resultat.inhibiteurs = std::move(especesListes);
    EspecesDesListes& listes = resultat.inhibiteurs;
    const std::size_t nombre = listes.slots.size();

    // Each list that a compared position holds is sorted once, with the
    // hash of its sorted names. Inhibitors of the same name stay in their
    // order (see calculerAbsorption).
    std::vector<char> aTrier(nombre, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!comparee(i)) continue;
        aTrier[listes.numero[2 * i]] = 1;
        aTrier[listes.numero[2 * i + 1]] = 1;
    }
    // Left uninitialised: only the places of the lists that the sort moves
    // are written, and read.
    listes.triees.reset(new std::uint32_t[listes.debuts.back()]);
    resultat.ordres.reset(new std::uint32_t[listes.debuts.back()]);
    std::vector<std::uint64_t> hachages(nombre, 0);
    pourTranches(nombre, 64, [&](std::size_t debut, std::size_t fin) {
        std::vector<std::uint64_t> cles;
        for (std::size_t k = debut; k < fin; ++k) {
            if (!aTrier[k]) continue;
            const std::size_t place = listes.debuts[k];
            listes.deplacees[k] = trierParRang(listes.taille(k), &listes.especes[place], rangs,
                                               &listes.triees[place], &resultat.ordres[place], cles);
            hachages[k] = hacherEspeces(listes.debut(k, true), listes.taille(k));
        }
    });
    const auto memesNomsTries = [&](std::size_t a, std::size_t b) {
        const std::size_t k = listes.numero[a], l = listes.numero[b];
        if (k == l) return true;
        const std::size_t taille = listes.taille(k);
        const std::uint32_t* especes = listes.debut(k, true);
        return taille == listes.taille(l) && std::equal(especes, especes + taille, listes.debut(l, true));
    };

    const std::vector<std::size_t> premiere = premiersEquivalents(
        n,
        [&](std::size_t i) -> std::uint64_t {
            if (!comparee(i)) return i;
            return (cellule[i] * 0x9E3779B97F4A7C15ULL) ^ hachages[listes.numero[2 * i]] ^
                   melanger(hachages[listes.numero[2 * i + 1]]);
        },
        [&](std::size_t j, std::size_t i) {
            return comparee(i) && cellule[j] == cellule[i] && memesNomsTries(2 * j, 2 * i) &&
                   memesNomsTries(2 * j + 1, 2 * i + 1);
        });

    // The classes are numbered in the order of their first positions, side
    // by side by parts of the positions; each absorbed position then takes
    // the class of its first one.
    resultat.absorbee.resize(n);
    resultat.classe.resize(n);
    numeroterPremiers(
        premiere, [](std::size_t) { return std::size_t{0}; },
        [&](std::size_t nombre, std::size_t) {
            resultat.premieres.resize(nombre);
            resultat.absorbees.resize(nombre);
        },
        [&](std::size_t i, std::size_t classe, std::size_t) {
            resultat.classe[i] = classe;
            resultat.premieres[classe] = i;
        });
    pourTranches(n, 8192, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t i = debut; i < fin; ++i) {
            resultat.absorbee[i] = premiere[i] != i;
            if (premiere[i] != i) resultat.classe[i] = resultat.classe[premiere[i]];
        }
    });
    // The absorbed positions of each class, in order: the classes are
    // shared out in ranges among threads, each going through the positions
    // from the first one of its range on.
    const std::size_t classes = resultat.premieres.size();
    constexpr std::size_t PLAGES = 32;
    const std::size_t plage = std::max<std::size_t>(1, (classes + PLAGES - 1) / PLAGES);
    pourTranches(classes, plage, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t i = resultat.premieres[debut]; i < n; ++i) {
            const std::size_t c = resultat.classe[i];
            if (c >= debut && c < fin && resultat.absorbee[i]) resultat.absorbees[c].push_back(i);
        }
    });
    return resultat;
}

// The compared positions of absorptionEnParallele take their sorted lists (a
// list already in order is left as it is). The sorted lists are made first,
// once for all the positions that hold the same list, while the positions
// still hold the lists they were sorted from. All positions of a reaction
// are in one class, so that each reaction is changed by one thread only.
// Only the inhibitor lists of the reactions change: the reaction elements,
// made from the species of the lists, may be written meanwhile.
void garderListesTriees(const std::vector<Reaction*>& reseau, const Absorption& absorption) {
    const EspecesDesListes& listes = absorption.inhibiteurs;
    std::vector<ListeInhibiteurs> triees(listes.slots.size());
    pourTranches(triees.size(), 256, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            if (!listes.deplacees[k]) continue;
            triees[k] = listeDansOrdre(listeDe(reseau, listes.slots[k]), &absorption.ordres[listes.debuts[k]]);
        }
    });
    pourTranches(absorption.premieres.size(), 1024, [&](std::size_t debut, std::size_t fin) {
        const auto garder = [&](ListeInhibiteurs& liste, std::size_t s) {
            const std::size_t k = listes.numero[s];
            if (listes.deplacees[k]) liste = triees[k];
        };
        const auto garderTriees = [&](std::size_t i) {
            if (!absorption.comparee[i]) return;
            garder(reseau[i]->inhibiteursA, 2 * i);
            garder(reseau[i]->inhibiteursB, 2 * i + 1);
        };
        for (std::size_t c = debut; c < fin; ++c) {
            garderTriees(absorption.premieres[c]);
            for (std::size_t i : absorption.absorbees[c]) garderTriees(i);
        }
    });
}

// The reaction elements of ecrireReaction, made by the threads that write
// blocks of reactions side by side: the species of the positions' names are
// those of EspecesDesPositions, the species of an inhibitor is found by the
// address of its record, and the text of each reference is made once per
// species.
class RedacteurReactions {
public:
    RedacteurReactions(const std::vector<Reaction*>& reseau, const Absorption& absorption,
                       const EspecesIndex& especes, const EspecesDesPositions& positions)
        : reseau_(reseau), absorption_(absorption), especes_(especes), positions_(positions) {
        const std::size_t nombre = especes.taille();
        debutsIds_.resize(nombre + 1);
        debutsInhibiteurs_.resize(nombre + 1);
        for (std::size_t k = 0; k < nombre; ++k) {
            debutsIds_[k] = ids_.size();
            ids_ += especes.idDe(k);
            debutsInhibiteurs_[k] = inhibiteurs_.size();
            ajouterModificateur(inhibiteurs_, especes.idDe(k), SBO_INHIBITEUR);
        }
        debutsIds_[nombre] = ids_.size();
        debutsInhibiteurs_[nombre] = inhibiteurs_.size();
    }

    // Appends the element of the reaction at position i, the numero-th
    // reaction element of the list. Several threads may call it at once,
    // each on its own text.
    void ecrire(Tampon& texte, std::size_t i, int numero) const {
        const Reaction& courante = *reseau_[i];
        const std::vector<std::size_t>& absorbees = absorption_.absorbees[absorption_.classe[i]];
        const EspecesDesListes& listes = absorption_.inhibiteurs;
        const std::size_t listeA = listes.numero[2 * i], listeB = listes.numero[2 * i + 1];
        // The text is made in place, in room made first for the longest
        // element the reaction can have. The reaction's inhibitor lists are
        // not read: they may be taking their sorted form meanwhile.
        const std::size_t borne =
            256 + 128 * (courante.substrats.size() + courante.produits.size()) +
            128 * (1 + absorbees.size()) +
            (listes.taille(listeA) + listes.taille(listeB)) * LIGNE_MAX;
        char* p = texte.place(borne);

        p = copier(p, "<reaction id=\"re");
        p = std::to_chars(p, p + 16, numero).ptr;
        p = courante.reversible ? copier(p, "\" reversible=\"true\">\n")
                                : copier(p, "\" reversible=\"false\">\n");
        const std::uint32_t* especesNoms = &positions_.especes[positions_.debuts[i]];
        const std::uint32_t enzyme = *especesNoms++;
        p = copier(p, "<listOfReactants>\n");
        for (std::size_t k = 0; k < courante.substrats.size(); ++k) {
            p = reference(p, *especesNoms++);
            p = k == 0 ? copier(p, "\" mainsubstract=\"true\">\n") : copier(p, "\">\n");
            p = copier(p, "</speciesReference>\n");
        }
        p = copier(p, "</listOfReactants>\n<listOfProducts>\n");
        for (std::size_t k = 0; k < courante.produits.size(); ++k) {
            p = reference(p, *especesNoms++);
            p = k == 0 ? copier(p, "\" mainproduct=\"true\">\n") : copier(p, "\">\n");
            p = copier(p, "</speciesReference>\n");
        }
        p = copier(p, "</listOfProducts>\n<listOfModifiers>\n");
        p = catalyseur(p, enzyme);

        // The absorbed reactions add their enzyme when their EC number is new.
        pourNumerosECNouveaux(courante, reseau_, absorbees, [&](std::size_t k) {
            p = catalyseur(p, positions_.especes[positions_.debuts[k]]);
        });

        // Each inhibitor name once, the second list first.
        Fil& fil = fil_();
        if (fil.marques.size() < especes_.taille()) fil.marques.resize(especes_.taille(), 0);
        const std::uint64_t reaction = ++fil.reaction;
        for (const std::size_t liste : {listeB, listeA}) {
            const std::uint32_t* especes = listes.debut(liste, absorption_.comparee[i] != 0);
            for (std::size_t j = 0; j < listes.taille(liste); ++j) {
                const std::uint32_t k = especes[j];
                if (fil.marques[k] == reaction) continue;
                fil.marques[k] = reaction;
                const std::size_t longueur = debutsInhibiteurs_[k + 1] - debutsInhibiteurs_[k];
                std::memcpy(p, inhibiteurs_.data() + debutsInhibiteurs_[k], longueur);
                p += longueur;
            }
        }
        p = copier(p, "</listOfModifiers>\n</reaction>\n");
        texte.finir(p);
    }

private:
    // Room for a modifier line: an id is "s" and at most 10 digits.
    static constexpr std::size_t LIGNE_MAX = 96;

    template <std::size_t N>
    static char* copier(char* p, const char (&litteral)[N]) {
        std::memcpy(p, litteral, N - 1);
        return p + N - 1;
    }
    char* reference(char* p, std::uint32_t k) const {
        p = copier(p, "<speciesReference species=\"");
        const std::size_t longueur = debutsIds_[k + 1] - debutsIds_[k];
        std::memcpy(p, ids_.data() + debutsIds_[k], longueur);
        return p + longueur;
    }
    char* catalyseur(char* p, std::uint32_t k) const {
        p = reference(p, k);
        p = copier(p, "\" sboTerm=\"");
        const std::size_t longueur = std::char_traits<char>::length(SBO_CATALYSEUR);
        std::memcpy(p, SBO_CATALYSEUR, longueur);
        return copier(p + longueur, "\" />\n");
    }

    // Per thread: for each species, the last reaction that named it. The
    // reaction number only grows, so marks left by an earlier writing never
    // match.
    struct Fil {
        std::vector<std::uint64_t> marques;
        std::uint64_t reaction = 0;
    };
    static Fil& fil_() {
        thread_local Fil parFil;
        return parFil;
    }

    const std::vector<Reaction*>& reseau_;
    const Absorption& absorption_;
    const EspecesIndex& especes_;
    const EspecesDesPositions& positions_;
    std::string ids_;  // the species ids one after the other
    std::vector<std::size_t> debutsIds_;
    std::string inhibiteurs_;  // the inhibitor modifier line of each species
    std::vector<std::size_t> debutsInhibiteurs_;
};

// The species list; `ordre` gives the species in byte order of the names.
std::string texteEspeces(const EspecesIndex& especeToId, const std::vector<std::size_t>& ordre) {
    std::size_t taille = 32;
    for (std::size_t k : ordre) {
        taille += especeToId.nom(k).size() + especeToId.idDe(k).size() + 60;
    }
    std::string especes;
    especes.reserve(taille);
    especes += "<listOfSpecies>\n";
    for (std::size_t k : ordre) {
        especes += "<species id=\"";
        especes += especeToId.idDe(k);
        especes += "\" name=\"";
        especes += texteXml(especeToId.nom(k));
        especes += "\" compartment=\"default\">\n</species>\n";
    }
    especes += "</listOfSpecies>\n";
    return especes;
}

// Lets `ecrire` write into `sortie`, opened on `fichier` (unless it could
// not be), and closes it. False, after the message, when the file could not
// be written whole.
template <class Ecrire>
bool ecrireFichier(std::ofstream& sortie, const std::string& fichier, Ecrire&& ecrire) {
    if (sortie.is_open()) {
        ecrire(sortie);
        sortie.flush();
        sortie.close();
        if (!sortie.fail()) return true;
    }
    std::cerr << "Impossible d'ecrire dans le fichier " << fichier << std::endl;
    return false;
}

// Creates or truncates the file and lets `ecrire` write into it. False, after
// the message, when the file could not be written whole.
template <class Ecrire>
bool ecrireFichier(const std::string& fichier, Ecrire&& ecrire) {
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    return ecrireFichier(sortie, fichier, std::forward<Ecrire>(ecrire));
}

// Creates or truncates a file on a thread of the reserve while the caller
// goes on: truncating a large file takes a while. The stream is had once the
// opening is done; it is closed when the opening failed. Whether the file
// held something before is known then too.
class Ouverture {
public:
    explicit Ouverture(const std::string& fichier) : fichier_(fichier) {
        try {
            fil_ = std::make_unique<Fil>([this] { ouvrir(); });
        } catch (const std::system_error&) {
            ouvrir();
        }
    }
    ~Ouverture() { attendre(); }
    Ouverture(const Ouverture&) = delete;
    Ouverture& operator=(const Ouverture&) = delete;

    std::ofstream& attendre() {
        if (fil_) {
            fil_->join();
            fil_.reset();
        }
        return sortie_;
    }
    // contenuARemplacer before the opening; known once attendre() returned.
    bool remplace() const { return remplace_; }

private:
    void ouvrir() {
        try {
            remplace_ = contenuARemplacer(fichier_);
            sortie_.open(fichier_, std::ios::out | std::ios::trunc);
        } catch (...) {
            // Left closed: the writing reports the file.
        }
    }

    const std::string fichier_;
    std::ofstream sortie_;
    bool remplace_ = false;
    std::unique_ptr<Fil> fil_;
};

// The reaction list is made and written in blocks of this many reactions:
// the document of a large network is never held whole.
constexpr std::size_t REACTIONS_PAR_BLOC = 2048;
// The room first made for a block's text, per reaction element: a little
// more than the elements of full-size networks take on average.
constexpr std::size_t OCTETS_PAR_REACTION = 3072;

// The Metatool lines are made and written in blocks of this many reactions.
constexpr std::size_t LIGNES_PAR_BLOC = 8192;

}  // namespace

bool ecritureReseau_xml(std::vector<Reaction*> reseau, std::string fichier) {
    // What lecture_xml does, with the reaction list written to the file as it
    // is made. Everything that may fail before the file is created is done
    // first, and the console lines come out as lecture_xml prints them.
    const std::string entete = ecritureEntete_xml(fichier);
    const std::string compartiments = ecritureCompartiment_xml();
    Ouverture ouverture(fichier);
    int compteur = 0;
    EspecesIndex especeToId(compteur);
    EspecesDesListes especesListes = numeroterListes(reseau);
    const EspecesDesPositions especesPositions =
        enregistrerEspecesEnBlocs(reseau, especeToId, especesListes);
    // The rank of each species in byte order of the names, by which the
    // absorption sorts, found while the positions are grouped into cells;
    // the species list is made while the rest of the absorption goes on.
    std::vector<std::size_t> ordre;
    std::vector<std::uint32_t> rangs;
    std::vector<std::size_t> cellule;
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 0) {
            cellule = cellulesDesPositions(especesPositions, especesListes);
        } else {
            ordre = especeToId.ordre();
            rangs.resize(ordre.size());
            for (std::size_t r = 0; r < ordre.size(); ++r) rangs[ordre[r]] = static_cast<std::uint32_t>(r);
        }
    });
    // The text of each species' references, of which the reaction elements
    // are made, is prepared meanwhile too: the writer of the elements only
    // keeps a reference to the absorption until it writes.
    Absorption absorption;
    std::string especes;
    std::unique_ptr<const RedacteurReactions> redacteur;
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 0) {
            absorption =
                absorptionEnParallele(reseau, std::move(especesListes), rangs, cellule);
        } else {
            especes = texteEspeces(especeToId, ordre);
            redacteur = std::make_unique<const RedacteurReactions>(reseau, absorption, especeToId,
                                                                   especesPositions);
        }
    });
    const auto nombre = static_cast<std::size_t>(
        std::count(absorption.absorbee.begin(), absorption.absorbee.end(), 0));

    std::cout << "\n";
    std::cout << "Nombre de reactions ecrites: " << nombre << std::endl;

    // The reaction elements are made by several threads, a block of
    // reactions each, and go to the file in order.
    std::vector<std::size_t> positions;
    positions.reserve(nombre);
    for (std::size_t i = 0; i < reseau.size(); ++i) {
        if (!absorption.absorbee[i]) positions.push_back(i);
    }
    const std::size_t blocs = (positions.size() + REACTIONS_PAR_BLOC - 1) / REACTIONS_PAR_BLOC;
    const auto ecrireDocument = [&] {
        std::ofstream& ouvert = ouverture.attendre();
        std::optional<Ecoulement> ecoulement;
        if (ouvert.is_open()) ecoulement.emplace(fichier, ouverture.remplace());
        return ecrireFichier(ouvert, fichier, [&](std::ofstream& sortie) {
            const std::string_view ouvrante = "<listOfReactions>\n";
            sortie << entete << compartiments;
            ecrireParTranches(sortie, especes.data(), especes.size());
            sortie << ouvrante;
            ecoulement->ecrits(entete.size() + compartiments.size() + especes.size() + ouvrante.size());
            ecrireEnBlocs(sortie, *ecoulement, blocs, [&](Tampon& texte, std::size_t k) {
                const std::size_t debut = k * REACTIONS_PAR_BLOC;
                const std::size_t fin = std::min(positions.size(), debut + REACTIONS_PAR_BLOC);
                // Room made once for the usual text of the block: a text
                // grown from nothing is copied at each doubling, into fresh
                // memory each time. Only the room written to is touched.
                texte.place((fin - debut) * OCTETS_PAR_REACTION);
                for (std::size_t j = debut; j < fin; ++j) {
                    redacteur->ecrire(texte, positions[j], compteur + static_cast<int>(j) + 1);
                }
            });
            sortie << "</listOfReactions>\n</model>\n</sbml>\n";
        });
    };
    // The compared reactions take their sorted lists while the document is
    // written: writing it does not read them.
    bool ecrit = false;
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 0) {
            ecrit = ecrireDocument();
        } else {
            garderListesTriees(reseau, absorption);
            // Only the sorted lists needed the orders: their room goes while
            // the document is still written.
            absorption.ordres.reset();
        }
    });
    return ecrit;
}

void lecture_xml(const std::vector<Reaction*>& reseau, std::string& especes,
                 std::string& reactions) {
    int compteur = 0;
    std::vector<Reaction*> ecrites;
    EspecesIndex especeToId(compteur);
    enregistrerEspeces(reseau, especeToId);
    reactions = texteReactions(reseau, especeToId, ecrites, compteur);

    std::cout << "\n";
    especes = texteEspeces(especeToId, especeToId.ordre());
    std::cout << "Nombre de reactions ecrites: " << ecrites.size() << std::endl;
}

void remplirEspeceToId_xml(Reaction*& reaction, std::map<std::string, std::string>& especes,
                           int& compteur) {
    remplirEspeceToId2_xml(reaction->nomEnzyme, especes, compteur);
    for (const std::string& nom : reaction->substrats) remplirEspeceToId2_xml(nom, especes, compteur);
    for (const std::string& nom : reaction->produits) remplirEspeceToId2_xml(nom, especes, compteur);
    for (const Inhibiteur& inhibiteur : reaction->inhibiteursA) {
        remplirEspeceToId2_xml(inhibiteur.nom, especes, compteur);
    }
    for (const Inhibiteur& inhibiteur : reaction->inhibiteursB) {
        remplirEspeceToId2_xml(inhibiteur.nom, especes, compteur);
    }
}

void remplirEspeceToId2_xml(const std::string& nom, std::map<std::string, std::string>& especes,
                            int& compteur) {
    const auto place = especes.lower_bound(nom);
    if (place != especes.end() && place->first == nom) return;
    ++compteur;
    especes.emplace_hint(place, nom, "s" + itos(compteur));
}

std::string ecritureReactions_xml(std::vector<Reaction*> reseau,
                                  std::map<std::string, std::string>& especes,
                                  std::vector<Reaction*>& ecrites, int& compteur) {
    EspecesCarte ids(especes);
    return texteReactions(reseau, ids, ecrites, compteur);
}

bool ecritureReseau_xml(std::string fichier, const std::string& entete,
                        const std::string& compartiments, const std::string& especes,
                        const std::string& reactions) {
    return ecrireFichier(fichier, [&](std::ofstream& sortie) {
        sortie << entete << compartiments;
        ecrireParTranches(sortie, especes.data(), especes.size());
        ecrireParTranches(sortie, reactions.data(), reactions.size());
        sortie << "</model>\n</sbml>\n";
    });
}

bool ecritureReseau_mto(std::vector<Reaction*> reseau, std::string fichier) {
    const bool remplace = contenuARemplacer(fichier);
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    if (!sortie.is_open()) throw ArretExecution("Impossible d'ouvrir " + fichier + "\n");

    // The lines are made by several threads, a block of reactions each, and
    // go to the file in order.
    const auto copier = [](char* p, const std::string& texte) {
        std::memcpy(p, texte.data(), texte.size());
        return p + texte.size();
    };
    const auto ajouterNoms = [&copier](char* p, const std::vector<std::string>& noms) {
        for (std::size_t k = 0; k < noms.size(); ++k) {
            if (k > 0) p = std::copy_n(" + ", 3, p);
            p = copier(p, noms[k]);
        }
        return p;
    };
    const auto longueurNoms = [](const std::vector<std::string>& noms) {
        std::size_t longueur = 3 * noms.size();
        for (const std::string& nom : noms) longueur += nom.size();
        return longueur;
    };
    const std::size_t blocs = (reseau.size() + LIGNES_PAR_BLOC - 1) / LIGNES_PAR_BLOC;
    Ecoulement ecoulement(fichier, remplace);
    ecrireEnBlocs(sortie, ecoulement, blocs, [&](Tampon& texte, std::size_t k) {
        const std::size_t fin = std::min(reseau.size(), (k + 1) * LIGNES_PAR_BLOC);
        for (std::size_t i = k * LIGNES_PAR_BLOC; i < fin; ++i) {
            const Reaction& reaction = *reseau[i];
            char* p = texte.place(reaction.numeroEC.size() + longueurNoms(reaction.substrats) +
                                  longueurNoms(reaction.produits) + 8);
            p = copier(p, reaction.numeroEC);
            p = std::copy_n(" : ", 3, p);
            p = ajouterNoms(p, reaction.substrats);
            p = reaction.reversible ? std::copy_n(" = ", 3, p) : std::copy_n(" => ", 4, p);
            p = ajouterNoms(p, reaction.produits);
            *p++ = '\n';
            texte.finir(p);
        }
    });
    sortie.flush();
    sortie.close();
    if (sortie.fail()) {
        std::cerr << "Impossible d'ecrire dans le fichier " << fichier << std::endl;
        return false;
    }
    return true;
}
