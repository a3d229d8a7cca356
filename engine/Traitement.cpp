#include "Traitement.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ArretExecution.h"
#include "Inhibiteur.h"
#include "Reaction.h"
#include "Requete.h"
#include "TableNoms.h"
#include "fonctions.h"
#include "parallele.h"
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

// The address that tells a reaction's amont list apart from the others: that
// of the union's sets for a list given as a union, that of the shared list
// else; nullptr for an empty list.
const void* identiteAmont(const Reaction& reaction) {
    if (const std::vector<ListeAmont::Composante>* composantes = reaction.amont.composantes()) return composantes;
    const std::vector<Reaction*>& liens = reaction.amont.liste();
    return liens.empty() ? nullptr : &liens;
}

void afficherCompte(const char* libelle, int compte) {
    std::cout << libelle << compte << std::endl;
}

// Bytes of the inhibition bank below which a block is not worth a thread.
constexpr std::size_t OCTETS_BLOC_MIN = 256;

// Blocks of the inhibition bank's pass.
constexpr std::size_t BLOCS_BANQUE = 64;

// EC numbers that a thread attaches inhibitors to at a time.
constexpr std::size_t EC_PAR_TACHE = 16;

// Reactions of a level that one thread numbers at a time.
constexpr std::size_t TRANCHE_NUMEROS = 16384;

// Asks the processor to fetch the reaction itself, then its lists of names,
// then the texts of its origine and names: reading a reaction's texts
// otherwise waits for memory at each of them. A level's reactions lie one
// after the other, each a few cache lines long: the processor does not fetch
// them far enough ahead on its own.
void preparerReaction(const Reaction& reaction) {
    // Its texts' fields, from the start of the object to its lists of names.
    const char* const debut = reinterpret_cast<const char*>(&reaction);
    const char* const fin = reinterpret_cast<const char*>(&reaction.produits + 1);
    for (const char* p = debut; p < fin; p += 64) precharger(p);
    precharger(fin - 1);
}
void preparerListes(const Reaction& reaction) {
    precharger(reaction.origine.data());
    precharger(reaction.substrats.data());
    precharger(reaction.produits.data());
}
void preparerTextes(const Reaction& reaction) {
    for (const std::string& nom : reaction.substrats) precharger(nom.data());
    for (const std::string& nom : reaction.produits) precharger(nom.data());
}
// Reactions read ahead by each step.
constexpr std::size_t AVANCE = 4;

// Reactions per block of the passes over reactions.
constexpr std::size_t TRANCHE_REACTIONS = 8192;

// Blocks of the joined reactions of a step that their insertions are written
// by, and the fewest joined reactions of a block.
constexpr std::size_t BLOCS_JOINTES = 256;
constexpr std::size_t JOINTES_MIN = 16;

// Blocks of the joined reactions of a step that their amont lists are first
// told apart by, the fewest joined reactions of a block, and the parts of
// the lists' addresses that the blocks' lists are then merged by.
constexpr std::size_t BLOCS_CANDIDATES = 64;
constexpr std::size_t TRANCHE_CANDIDATES = 4096;
constexpr std::size_t PARTIES_CANDIDATES = 16;

// Runs f(debut, fin) on blocks of [0, n) on several threads.
template <class F>
void parTranches(std::size_t n, F f) {
    pourTranches(n, TRANCHE_REACTIONS, f);
}

// Copies of texts, side by side in large blocks that never move: the tables
// of numbered texts compare the texts they meet with these copies instead of
// reaching into a reaction somewhere in memory.
class Arene {
public:
    std::string_view copier(std::string_view texte) {
        if (texte.size() > reste_) {
            const std::size_t taille = std::max(BLOC, texte.size());
            blocs_.push_back(std::make_unique<char[]>(taille));
            libre_ = blocs_.back().get();
            reste_ = taille;
        }
        char* const copie = libre_;
        std::copy(texte.begin(), texte.end(), copie);
        libre_ += texte.size();
        reste_ -= texte.size();
        return std::string_view(copie, texte.size());
    }

private:
    static constexpr std::size_t BLOC = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocs_;
    char* libre_ = nullptr;
    std::size_t reste_ = 0;
};

// The text's number in the table, a copy of the text put into the arena and
// into the table when it is new.
std::size_t numeroter(TableNoms& table, Arene& arene, std::string_view texte, std::uint64_t hachage) {
    const std::size_t numero = table.trouver(texte, hachage);
    return numero != TableNoms::ABSENT ? numero : table.ajouter(arene.copier(texte), hachage);
}

// One flag per number, set from several threads at once.
class Marques {
public:
    explicit Marques(std::size_t nombre) : marques_(new std::atomic<unsigned char>[nombre]()) {}
    void marquer(std::size_t n) {
        if (marques_[n].load(std::memory_order_relaxed) == 0) marques_[n].store(1, std::memory_order_relaxed);
    }
    bool operator[](std::size_t n) const { return marques_[n].load(std::memory_order_relaxed) != 0; }

private:
    std::unique_ptr<std::atomic<unsigned char>[]> marques_;
};

}  // namespace

// The EC numbers, origines and metabolite names of the search's reactions,
// numbered once in one table, and per reaction its numbers: the assembly
// joins, inserts, sorts and attaches through them, without hashing or
// comparing the texts again. Two texts have the same number exactly when
// they are equal.
class Traitement::Numeros {
public:
    struct Fiche {
        std::uint64_t signature;  // equal reactions have equal signatures
        std::uint32_t numeroEC;
        std::uint32_t origine;
        std::uint32_t substrats;  // how many
        std::uint32_t produits;   // how many
        std::size_t debut;        // of its names' numbers in its chunk's `noms`
    };
    // A reaction's numbers: its fiche, and its names' numbers, the
    // substrates then the products, each side in ascending order.
    struct Vue {
        const Fiche* fiche;
        const std::uint32_t* noms;
        const std::uint32_t* finSubstrats() const { return noms + fiche->substrats; }
        const std::uint32_t* fin() const { return noms + fiche->substrats + fiche->produits; }
    };

    // Numbers the reactions of every level of both sides, on several threads.
    explicit Numeros(Recherche& recherche);
    ~Numeros() { viderEnParallele(tranches_); }

    // Numbers 0 .. nombreReactions() - 1 for the reactions of the levels;
    // ABSENT for the others.
    std::size_t indice(const Reaction& reaction) const {
        const Niveau* niveau = dansNiveau(reaction);
        return niveau == nullptr ? TableNoms::ABSENT
                                 : niveau->premierIndice + static_cast<std::size_t>(&reaction - niveau->debut);
    }
    std::size_t nombreReactions() const { return nombreReactions_; }

    // Per indice, the indice of the first reaction of the levels equal to
    // it; empty until classer() has made it, or when the indices do not hold
    // in 32 bits.
    const std::vector<std::uint32_t>& classes() const { return classes_; }
    // Makes classes(), once, on several threads.
    void classer();

    // True when the reaction has its numbers.
    bool numerotee(const Reaction& reaction) const {
        return dansNiveau(reaction) != nullptr || positionsIsolees_.count(&reaction) != 0;
    }
    // Numbers a reaction that stands in no level.
    void numeroterIsolee(const Reaction& reaction);
    // The numbers of a numbered reaction.
    // The fiche of a reaction of the levels, or nullptr for another one:
    // found without reading it.
    const Fiche* ficheNiveau(const Reaction& reaction) const {
        const Niveau* niveau = dansNiveau(reaction);
        if (niveau == nullptr) return nullptr;
        const std::size_t k = static_cast<std::size_t>(&reaction - niveau->debut);
        return &tranches_[niveau->premiere + k / TRANCHE_NUMEROS].fiches[k % TRANCHE_NUMEROS];
    }
    Vue vue(const Reaction& reaction) const {
        if (const Niveau* niveau = dansNiveau(reaction)) {
            const std::size_t k = static_cast<std::size_t>(&reaction - niveau->debut);
            const Tranche& tranche = tranches_[niveau->premiere + k / TRANCHE_NUMEROS];
            const Fiche& fiche = tranche.fiches[k % TRANCHE_NUMEROS];
            return Vue{&fiche, tranche.noms.data() + fiche.debut};
        }
        const Fiche& fiche = isolees_.fiches[positionsIsolees_.at(&reaction)];
        return Vue{&fiche, isolees_.noms.data() + fiche.debut};
    }

    // Two reactions are equal (not Reaction::operator!=).
    static bool egales(const Vue& a, const Vue& b) {
        return a.fiche->numeroEC == b.fiche->numeroEC && a.fiche->origine == b.fiche->origine &&
               a.fiche->substrats == b.fiche->substrats && a.fiche->produits == b.fiche->produits &&
               std::equal(a.noms, a.fin(), b.noms);
    }

    std::size_t taille() const { return textes_.taille(); }
    std::string_view operator[](std::size_t numero) const { return textes_[numero]; }
    // The text's number, or TableNoms::ABSENT.
    std::size_t trouver(std::string_view texte) const { return textes_.trouver(texte, TableNoms::hacher(texte)); }

private:
    // The numbers of consecutive reactions of a level.
    struct Tranche {
        const Reaction* debut;
        std::size_t nombre;
        std::vector<Fiche> fiches;
        std::vector<std::uint32_t> noms;
    };
    // A level: its reactions, its first chunk and the indice of its first
    // reaction.
    struct Niveau {
        const Reaction* debut;
        const Reaction* fin;
        std::size_t premiere;
        std::size_t premierIndice;
    };

    // The numbers of the reaction of the given indice.
    Vue vueIndice(std::size_t i) const {
        const Niveau* niveau = &niveaux_.front();
        for (const Niveau& n : niveaux_) {
            if (n.premierIndice <= i) niveau = &n;
        }
        const std::size_t k = i - niveau->premierIndice;
        const Tranche& tranche = tranches_[niveau->premiere + k / TRANCHE_NUMEROS];
        const Fiche& fiche = tranche.fiches[k % TRANCHE_NUMEROS];
        return Vue{&fiche, tranche.noms.data() + fiche.debut};
    }

    const Niveau* dansNiveau(const Reaction& reaction) const {
        const std::less<const Reaction*> avant;
        for (const Niveau& niveau : niveaux_) {
            if (!avant(&reaction, niveau.debut) && avant(&reaction, niveau.fin)) return &niveau;
        }
        return nullptr;
    }
    // Fills the fiche from the reaction, numbering its texts with `numeroter`,
    // and appends its names' numbers to `noms`.
    template <class Numeroter>
    static void lire(const Reaction& reaction, Fiche& fiche, std::vector<std::uint32_t>& noms, Numeroter numeroter) {
        lire(reaction, fiche, noms, numeroter, [&](std::string_view texte, std::size_t) { return numeroter(texte); });
    }
    // The same, the EC number and the origine numbered by cle(texte, 0) and
    // cle(texte, 1).
    template <class Numeroter, class Cle>
    static void lire(const Reaction& reaction, Fiche& fiche, std::vector<std::uint32_t>& noms, Numeroter numeroter,
                     Cle cle) {
        fiche.numeroEC = cle(reaction.numeroEC, 0);
        fiche.origine = cle(reaction.origine, 1);
        fiche.substrats = static_cast<std::uint32_t>(reaction.substrats.size());
        fiche.produits = static_cast<std::uint32_t>(reaction.produits.size());
        fiche.debut = noms.size();
        for (const std::string& nom : reaction.substrats) noms.push_back(numeroter(nom));
        for (const std::string& nom : reaction.produits) noms.push_back(numeroter(nom));
    }
    // Puts each side of the fiche's names in ascending order and makes its
    // signature, from the hashes of its texts: it does not depend on the
    // numbering.
    void completer(Fiche& fiche, std::uint32_t* noms) const;

    std::vector<Niveau> niveaux_;
    std::size_t nombreReactions_ = 0;
    std::vector<Tranche> tranches_;
    TableNoms textes_;
    // The texts of `textes_`: those of the levels by part of their hashes,
    // those numbered after.
    static constexpr std::size_t BITS_PARTIES = 6;
    static constexpr std::size_t PARTIES = std::size_t{1} << BITS_PARTIES;
    std::vector<Arene> copiesParties_;
    Arene copies_;
    Tranche isolees_{nullptr, 0, {}, {}};  // the reactions that stand in no level
    std::unordered_map<const Reaction*, std::size_t> positionsIsolees_;  // their fiches
    std::vector<std::uint32_t> classes_;
};

void Traitement::Numeros::classer() {
    if (!classes_.empty() || nombreReactions_ == 0 ||
        nombreReactions_ > std::numeric_limits<std::uint32_t>::max()) {
        return;
    }
    // The reactions are put into parts by their signature, chunk by chunk on
    // several threads, each with its indice; then each part finds the first
    // of each class on a thread of its own, going through its reactions by
    // ascending indice: the first of a class is the reaction of the lowest
    // indice equal to it, whatever the threads' pace. The parts read their
    // reactions' signatures one after the other, not from the fiches.
    const std::size_t nombreTranches = tranches_.size();
    // Few reactions stay in one part: a thread per part would cost more.
    const unsigned bits = nombreReactions_ < 4 * TRANCHE_NUMEROS ? 0 : BITS_PARTIES;
    const std::size_t parties = std::size_t{1} << bits;
    const auto partie = [&](std::uint64_t signature) {
        return bits == 0 ? 0 : static_cast<std::size_t>(melanger(signature) >> (64 - bits));
    };
    std::vector<std::size_t> premiersIndices(nombreTranches);  // the chunks follow the indices
    for (std::size_t k = 0, indice = 0; k < nombreTranches; indice += tranches_[k++].nombre) {
        premiersIndices[k] = indice;
    }
    std::vector<std::size_t> places(nombreTranches * parties, 0);  // per chunk and part
    pourTranches(nombreTranches, 1, [&](std::size_t k, std::size_t) {
        std::size_t* const effectifs = &places[k * parties];
        for (const Fiche& fiche : tranches_[k].fiches) ++effectifs[partie(fiche.signature)];
    });
    const std::vector<std::size_t> debuts = placesParGroupe(places, nombreTranches, parties);
    struct Place {
        std::uint64_t signature;
        std::uint32_t indice;
    };
    constexpr std::uint32_t LIBRE = std::numeric_limits<std::uint32_t>::max();
    VecteurBrut<Place> ordre(nombreReactions_);
    pourTranches(nombreTranches, 1, [&](std::size_t k, std::size_t) {
        std::size_t* const suivantes = &places[k * parties];
        const std::vector<Fiche>& fiches = tranches_[k].fiches;
        for (std::size_t r = 0; r < fiches.size(); ++r) {
            ordre[suivantes[partie(fiches[r].signature)]++] =
                Place{fiches[r].signature, static_cast<std::uint32_t>(premiersIndices[k] + r)};
        }
    });
    classes_.resize(nombreReactions_);
    // Each part: a table of the first reaction of each class met so far,
    // found by signature; reactions of equal signatures that differ take the
    // next free slots. The slots and the fiches of the next reactions are
    // fetched ahead.
    pourTranches(parties, 1, [&](std::size_t p, std::size_t) {
        const std::size_t debut = debuts[p], fin = debuts[p + 1];
        std::size_t capacite = 16;
        while (capacite < 2 * (fin - debut)) capacite *= 2;
        const std::size_t masque = capacite - 1;
        const auto case_ = [&](std::uint64_t signature) {
            return static_cast<std::size_t>(melanger(signature)) & masque;
        };
        std::vector<Place> table(capacite, Place{0, LIBRE});
        for (std::size_t k = debut; k < fin; ++k) {
            if (k + 2 * AVANCE < fin) precharger(&table[case_(ordre[k + 2 * AVANCE].signature)]);
            if (k + AVANCE < fin) precharger(vueIndice(ordre[k + AVANCE].indice).fiche);
            const Place courante = ordre[k];
            for (std::size_t s = case_(courante.signature);; s = (s + 1) & masque) {
                const Place premiere = table[s];
                if (premiere.indice == LIBRE) {
                    table[s] = courante;
                    classes_[courante.indice] = courante.indice;
                    break;
                }
                if (premiere.signature == courante.signature &&
                    egales(vueIndice(premiere.indice), vueIndice(courante.indice))) {
                    classes_[courante.indice] = premiere.indice;
                    break;
                }
            }
        }
    });
}

Traitement::Numeros::Numeros(Recherche& recherche) {
    for (const std::vector<std::vector<Reaction>>* cote : {&recherche.reactionsEntrees, &recherche.reactionsSorties}) {
        for (const std::vector<Reaction>& niveau : *cote) {
            if (niveau.empty()) continue;
            niveaux_.push_back(Niveau{niveau.data(), niveau.data() + niveau.size(), tranches_.size(), nombreReactions_});
            nombreReactions_ += niveau.size();
            for (std::size_t debut = 0; debut < niveau.size(); debut += TRANCHE_NUMEROS) {
                tranches_.push_back(
                    Tranche{niveau.data() + debut, std::min(TRANCHE_NUMEROS, niveau.size() - debut), {}, {}});
            }
        }
    }
    // Each chunk numbers its texts in a table of its own, on several
    // threads. The chunks' texts are then numbered in parts by their hash,
    // the parts side by side, each going through the chunks in order; the
    // parts' texts go into the common table part after part, each by the
    // hash its chunk made; then the chunks take the common numbers.
    const auto partie = [](std::uint64_t hachage) { return static_cast<std::size_t>(hachage >> (64 - BITS_PARTIES)); };
    struct Locale {
        TableNoms textes;
        Arene copies;                        // the texts of `textes`
        std::vector<std::uint32_t> parPartie;  // the numbers of `textes`, by part
        std::array<std::uint32_t, PARTIES + 1> debuts;  // of each part in parPartie
        std::vector<std::uint32_t> communs;  // per number of `textes`, its number in its part, then the common one
    };
    std::vector<Locale> locales(tranches_.size());
    pourTranches(tranches_.size(), 1, [&](std::size_t k, std::size_t) {
        Tranche& tranche = tranches_[k];
        Locale& locale = locales[k];
        TableNoms& textes = locale.textes;
        Arene& copies = locale.copies;
        tranche.fiches.resize(tranche.nombre);
        tranche.noms.reserve(6 * tranche.nombre);
        const auto numeroterLocal = [&](std::string_view texte) {
            return static_cast<std::uint32_t>(numeroter(textes, copies, texte, TableNoms::hacher(texte)));
        };
        // A level's reactions come by EC number and origine: those of the
        // reaction before are numbered again without a table.
        std::string_view derniers[2];
        std::uint32_t numerosDerniers[2] = {0, 0};
        for (std::size_t r = 0; r < tranche.nombre; ++r) {
            // The texts of a reaction lie apart from it in memory: the next
            // reactions, then their texts, are fetched ahead, in three steps.
            if (r + 4 * AVANCE < tranche.nombre) preparerReaction(tranche.debut[r + 4 * AVANCE]);
            if (r + 2 * AVANCE < tranche.nombre) preparerListes(tranche.debut[r + 2 * AVANCE]);
            if (r + AVANCE < tranche.nombre) preparerTextes(tranche.debut[r + AVANCE]);
            lire(tranche.debut[r], tranche.fiches[r], tranche.noms, numeroterLocal,
                 [&](std::string_view texte, std::size_t champ) {
                     if (r == 0 || texte != derniers[champ]) {
                         derniers[champ] = texte;
                         numerosDerniers[champ] = numeroterLocal(texte);
                     }
                     return numerosDerniers[champ];
                 });
        }
        const std::size_t nombre = textes.taille();
        locale.debuts.fill(0);
        for (std::size_t t = 0; t < nombre; ++t) ++locale.debuts[partie(textes.hachage(t)) + 1];
        for (std::size_t p = 0; p < PARTIES; ++p) locale.debuts[p + 1] += locale.debuts[p];
        std::array<std::uint32_t, PARTIES> places;
        std::copy(locale.debuts.begin(), locale.debuts.begin() + PARTIES, places.begin());
        locale.parPartie.resize(nombre);
        for (std::size_t t = 0; t < nombre; ++t) {
            locale.parPartie[places[partie(textes.hachage(t))]++] = static_cast<std::uint32_t>(t);
        }
        locale.communs.resize(nombre);
    });
    std::vector<TableNoms> parties(PARTIES);
    copiesParties_.resize(PARTIES);
    pourTranches(PARTIES, 1, [&](std::size_t p, std::size_t) {
        for (Locale& locale : locales) {
            for (std::uint32_t i = locale.debuts[p]; i < locale.debuts[p + 1]; ++i) {
                const std::uint32_t t = locale.parPartie[i];
                locale.communs[t] = static_cast<std::uint32_t>(
                    numeroter(parties[p], copiesParties_[p], locale.textes[t], locale.textes.hachage(t)));
            }
        }
    });
    std::array<std::uint32_t, PARTIES> decalages;
    for (std::size_t p = 0; p < PARTIES; ++p) {
        decalages[p] = static_cast<std::uint32_t>(textes_.taille());
        for (std::size_t t = 0; t < parties[p].taille(); ++t) textes_.ajouter(parties[p], t);
    }
    pourTranches(tranches_.size(), 1, [&](std::size_t k, std::size_t) {
        Tranche& tranche = tranches_[k];
        std::vector<std::uint32_t>& communs = locales[k].communs;
        for (std::size_t t = 0; t < communs.size(); ++t) communs[t] += decalages[partie(locales[k].textes.hachage(t))];
        for (std::uint32_t& nom : tranche.noms) nom = communs[nom];
        for (Fiche& fiche : tranche.fiches) {
            fiche.numeroEC = communs[fiche.numeroEC];
            fiche.origine = communs[fiche.origine];
            completer(fiche, tranche.noms.data() + fiche.debut);
        }
        locales[k] = Locale();
    });
}

void Traitement::Numeros::numeroterIsolee(const Reaction& reaction) {
    if (numerotee(reaction)) return;
    isolees_.fiches.emplace_back();
    Fiche& fiche = isolees_.fiches.back();
    lire(reaction, fiche, isolees_.noms, [&](std::string_view texte) {
        return static_cast<std::uint32_t>(numeroter(textes_, copies_, texte, TableNoms::hacher(texte)));
    });
    completer(fiche, isolees_.noms.data() + fiche.debut);
    positionsIsolees_.emplace(&reaction, isolees_.fiches.size() - 1);
}

void Traitement::Numeros::completer(Fiche& fiche, std::uint32_t* noms) const {
    std::uint32_t* const finSubstrats = noms + fiche.substrats;
    std::uint32_t* const fin = finSubstrats + fiche.produits;
    std::sort(noms, finSubstrats);
    std::sort(finSubstrats, fin);
    // Each side as the sum of its names' mixed hashes.
    const auto cote = [&](const std::uint32_t* debut, const std::uint32_t* finCote, std::uint64_t graine) {
        std::uint64_t somme = static_cast<std::uint64_t>(finCote - debut);
        for (const std::uint32_t* n = debut; n != finCote; ++n) somme += melanger(textes_.hachage(*n) ^ graine);
        return somme;
    };
    std::uint64_t h = melanger(textes_.hachage(fiche.numeroEC) ^ 0x9E3779B97F4A7C15ULL);
    h = melanger(h ^ textes_.hachage(fiche.origine));
    h = melanger(h ^ cote(noms, finSubstrats, 0xff51afd7ed558ccdULL));
    fiche.signature = melanger(h ^ cote(finSubstrats, fin, 0xc4ceb9fe1a85ec53ULL));
}

Traitement::Traitement(Recherche& recherche) : rechercheSource(&recherche) {
    // The joining, and side by side the reading of the inhibition bank's
    // lines that may concern the network; then the network's texts, then its
    // sort, and side by side the printing of its EC numbers, the taking of
    // its inhibitors from the lines read and their attaching, which do not
    // depend on the network's order.
    numeros();
    LignesBanque lignes;
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 0) {
            joindre();
        } else {
            lignes = lireBanque();
        }
    });
    const NomsReseau noms = nomsReseau(construction_.reactions().data(), construction_.reactions().size());
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 0) {
            reseau = listeReseau(noms);
            return;
        }
        Inhibitions inhibitions;
        std::vector<std::vector<Reaction*>> parNumeroEC;
        pourChaque(2, true, [&](std::size_t u) {
            if (u == 0) {
                inhibitions = retenirInhibitions(lignes, noms);
            } else {
                parNumeroEC = reactionsParEC(construction_.reactions().data(), construction_.reactions().size(), noms);
            }
        });
        attacherInhibiteurs(inhibitions, parNumeroEC);
    });
    numeros_.reset();
}

Traitement::~Traitement() = default;

const Traitement::Numeros& Traitement::numeros() {
    if (!numeros_) {
        numeros_ = std::make_unique<Numeros>(*rechercheSource);
        numeroterIsolees(construction_.reactions().data(), construction_.reactions().size());
    }
    return *numeros_;
}

void Traitement::numeroterIsolees(Reaction* const* reactions, std::size_t n) {
    // Found by blocks on several threads, then numbered in their order.
    std::vector<std::vector<std::size_t>> isolees((n + TRANCHE_REACTIONS - 1) / TRANCHE_REACTIONS);
    parTranches(n, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            if (!numeros_->numerotee(*reactions[k])) isolees[debut / TRANCHE_REACTIONS].push_back(k);
        }
    });
    for (const std::vector<std::size_t>& bloc : isolees) {
        for (std::size_t k : bloc) numeros_->numeroterIsolee(*reactions[k]);
    }
}

void Traitement::connexion() {
    joindre();
    reseau = listeReseau(nomsReseau(construction_.reactions().data(), construction_.reactions().size()));
    numeros_.reset();
}

void Traitement::joindre() {
    const Requete& requete = *rechercheSource->requete;
    // The steps that the depth calls for, in this order; their insertions are
    // made as one batch, each step's after the previous one's, and their
    // counts printed in step order.
    Tentatives tentatives;
    std::vector<std::size_t> fins;
    std::vector<const char*> libelles;
    numeros();
    // Room for every insertion the steps can list, taken once: a step
    // offers each reaction of its two levels at most once on its own, and
    // the reactions of the levels are offered at most once each as elements
    // of lists. Only the room written to is touched.
    {
        const auto taille = [](const std::vector<std::vector<Reaction>>& cote, int numero) {
            return numero < static_cast<int>(cote.size()) ? cote[static_cast<std::size_t>(numero)].size() : 0;
        };
        const auto& entrees = rechercheSource->reactionsEntrees;
        const auto& sorties = rechercheSource->reactionsSorties;
        const std::size_t place = numeros_->nombreReactions() + taille(entrees, 1) + taille(sorties, 1) +
                                  taille(entrees, 0) + taille(sorties, 1) + taille(entrees, 0) +
                                  taille(sorties, 0) + taille(entrees, 0);
        tentatives.reactions.reserve(place);
        tentatives.seules.reserve(place);
    }
    const auto etape = [&](const char* libelle, int niveauEntree, int niveauSortie) {
        if (niveauEntree < 0) {
            tentativesProfondeur1(tentatives);
        } else {
            tentativesEntreNiveaux(niveauEntree, niveauSortie, tentatives);
        }
        fins.push_back(tentatives.reactions.size());
        libelles.push_back(libelle);
        return requete.rechercheProfondeursInferieures;
    };
    // The classes of the levels' reactions, which the insertions take, are
    // made side by side with the steps.
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 1) {
            numeros_->classer();
            return;
        }
        switch (requete.profondeur) {
            case 4:
                if (!etape("Profondeur 4: ", 1, 1)) break;
                [[fallthrough]];
            case 3:
                if (!etape("Profondeur 3: ", 0, 1)) break;
                [[fallthrough]];
            case 2:
                if (!etape("Profondeur 2: ", 0, 0)) break;
                [[fallthrough]];
            case 1:
                etape("Profondeur 1: ", -1, -1);
                break;
            default:
                break;
        }
    });
    const std::vector<int> comptes = inserer(tentatives, fins);
    for (std::size_t k = 0; k < comptes.size(); ++k) afficherCompte(libelles[k], comptes[k]);
}

void Traitement::prodondeur1() {
    Tentatives tentatives;
    tentativesProfondeur1(tentatives);
    afficherCompte("Profondeur 1: ", inserer(tentatives, {tentatives.reactions.size()}).front());
}

void Traitement::tentativesProfondeur1(Tentatives& tentatives) {
    std::vector<Reaction>* entrees = niveau(rechercheSource->reactionsEntrees, 0);
    if (entrees != nullptr) {
        const Numeros& numeros = this->numeros();
        std::vector<char> estSortie(numeros.taille(), 0);
        for (const std::string& sortie : rechercheSource->requete->sorties) {
            const std::size_t numero = numeros.trouver(sortie);
            if (numero != TableNoms::ABSENT) estSortie[numero] = 1;
        }
        std::vector<char> produitUneSortie(entrees->size(), 0);
        parTranches(entrees->size(), [&](std::size_t debut, std::size_t fin) {
            for (std::size_t r = debut; r < fin; ++r) {
                const Numeros::Vue vue = numeros.vue((*entrees)[r]);
                produitUneSortie[r] = std::any_of(vue.finSubstrats(), vue.fin(),
                                                  [&](std::uint32_t p) { return estSortie[p] != 0; });
            }
        });
        for (std::size_t r = 0; r < entrees->size(); ++r) {
            if (produitUneSortie[r] != 0) tentatives.ajouter(&(*entrees)[r], true);
        }
    }
}

void Traitement::prodondeur2() { afficherCompte("Profondeur 2: ", connexionEntreNiveau(0, 0)); }

void Traitement::prodondeur3() { afficherCompte("Profondeur 3: ", connexionEntreNiveau(0, 1)); }

void Traitement::prodondeur4() { afficherCompte("Profondeur 4: ", connexionEntreNiveau(1, 1)); }

std::vector<int> Traitement::inserer(const Tentatives& tentatives, const std::vector<std::size_t>& fins) {
    numeros();
    numeroterIsolees(tentatives.reactions.data(), tentatives.reactions.size());
    const Numeros& numeros = *numeros_;
    numeros_->classer();
    const std::vector<std::uint32_t>& classes = numeros.classes();
    // The reactions of the levels are inserted by their classes: those of
    // one class take the fate of the first of them.
    const std::size_t n = tentatives.reactions.size();
    VecteurBrut<std::uint64_t> signatures(n);
    VecteurBrut<std::uint32_t> classesTentatives(classes.empty() ? 0 : n);
    std::atomic<bool> isolee{false};
    parTranches(n, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            const Reaction& reaction = *tentatives.reactions[k];
            signatures[k] = numeros.vue(reaction).fiche->signature;
            if (classesTentatives.empty()) continue;
            const std::size_t indice = numeros.indice(reaction);
            if (indice == TableNoms::ABSENT) {
                classesTentatives[k] = 0;
                isolee.store(true, std::memory_order_relaxed);
            } else {
                classesTentatives[k] = classes[indice];
            }
        }
    });
    const ReseauReactions::Egalite egales = [&](const Reaction& a, const Reaction& b) {
        return Numeros::egales(numeros.vue(a), numeros.vue(b));
    };
    return construction_.insererLot(n, tentatives.reactions.data(), signatures.data(), tentatives.seules.data(), fins,
                                    egales, classesTentatives.empty() || isolee ? nullptr : classesTentatives.data(),
                                    numeros.nombreReactions());
}

bool Traitement::Adresses::ajouter(const void* adresse) {
    if (2 * (nombre_ + 1) > cases_.size()) {
        std::vector<const void*> anciennes(cases_.empty() ? 64 : 2 * cases_.size(), nullptr);
        anciennes.swap(cases_);
        nombre_ = 0;
        for (const void* a : anciennes) {
            if (a != nullptr) ajouter(a);
        }
    }
    const void*& place = cases_[case_(adresse)];
    if (place == adresse) return false;
    place = adresse;
    ++nombre_;
    return true;
}

bool Traitement::Adresses::contient(const void* adresse) const {
    return !cases_.empty() && cases_[case_(adresse)] == adresse;
}

std::size_t Traitement::Adresses::case_(const void* adresse) const {
    const std::size_t masque = cases_.size() - 1;
    std::size_t k = static_cast<std::size_t>(melanger(reinterpret_cast<std::uintptr_t>(adresse))) & masque;
    while (cases_[k] != adresse && cases_[k] != nullptr) k = (k + 1) & masque;
    return k;
}

void Traitement::offrir(const VecteurBrut<Jointe>& jointes, Tentatives& tentatives) {
    // The amont lists offered for the first time, found in the joined
    // reactions' order, each with its parts not offered before.
    struct Nouvelle {
        std::size_t jointe;
        std::vector<const std::vector<Reaction*>*> parties;
        std::vector<Reaction*> union_;              // made when there are several parts
        const std::vector<Reaction*>* reactions;  // offered
    };
    // The first joined reaction of each list not offered before the step is
    // found on several threads: by blocks of joined reactions, the lists not
    // in the set, each once per block; then by parts of their addresses, the
    // first block of each. Only these are taken in order on one thread.
    const std::size_t largeur =
        std::max(TRANCHE_CANDIDATES, (jointes.size() + BLOCS_CANDIDATES - 1) / BLOCS_CANDIDATES);
    const std::size_t nombreBlocs = (jointes.size() + largeur - 1) / largeur;
    const std::size_t parties = nombreBlocs < 2 ? 1 : PARTIES_CANDIDATES;
    const auto partie = [&](const void* identite) {
        return static_cast<std::size_t>(melanger(reinterpret_cast<std::uintptr_t>(identite)) % parties);
    };
    std::vector<std::vector<std::size_t>> candidates(nombreBlocs * parties);  // per block and part
    pourTranches(jointes.size(), largeur, [&](std::size_t debut, std::size_t fin) {
        std::vector<std::size_t>* const parPartie = &candidates[debut / largeur * parties];
        Adresses vues;
        const void* derniere = nullptr;
        for (std::size_t j = debut; j < fin; ++j) {
            const void* identite = jointes[j].identite;
            if (identite == nullptr || identite == derniere) continue;
            derniere = identite;
            if (offertes_.contient(identite) || !vues.ajouter(identite)) continue;
            parPartie[partie(identite)].push_back(j);
        }
    });
    std::vector<std::vector<std::size_t>> premieres(parties);
    pourTranches(parties, 1, [&](std::size_t p, std::size_t) {
        Adresses vues;
        for (std::size_t b = 0; b < nombreBlocs; ++b) {
            for (std::size_t j : candidates[b * parties + p]) {
                if (vues.ajouter(jointes[j].identite)) premieres[p].push_back(j);
            }
        }
    });
    std::vector<std::size_t> ordre;
    for (const std::vector<std::size_t>& liste : premieres) ordre.insert(ordre.end(), liste.begin(), liste.end());
    std::sort(ordre.begin(), ordre.end());

    // A list may still have been offered by an earlier one, as a part of a
    // union.
    std::vector<Nouvelle> nouvelles;
    for (std::size_t j : ordre) {
        if (!offertes_.ajouter(jointes[j].identite)) continue;
        Nouvelle nouvelle{j, {}, {}, nullptr};
        const ListeAmont& amont = jointes[j].reaction->amont;
        if (const std::vector<ListeAmont::Composante>* composantes = amont.composantes()) {
            for (const ListeAmont::Composante& composante : *composantes) {
                if (offertes_.ajouter(composante.get())) nouvelle.parties.push_back(composante.get());
            }
        } else {
            nouvelle.parties.push_back(&amont.liste());
        }
        if (!nouvelle.parties.empty()) nouvelles.push_back(std::move(nouvelle));
    }
    // The union of reaction sets of one level, which never holds two equal
    // reactions: whether the network takes one in does not depend on the
    // others. They are offered in ascending address order, the order of the
    // list, which decides their order within a key. The unions are made on
    // several threads.
    pourTranches(nouvelles.size(), 1, [&](std::size_t k, std::size_t) {
        Nouvelle& nouvelle = nouvelles[k];
        if (nouvelle.parties.size() == 1) {
            nouvelle.reactions = nouvelle.parties.front();
            return;
        }
        std::size_t taille = 0;
        for (const std::vector<Reaction*>* partie : nouvelle.parties) taille += partie->size();
        nouvelle.union_.reserve(taille);
        for (const std::vector<Reaction*>* partie : nouvelle.parties) {
            nouvelle.union_.insert(nouvelle.union_.end(), partie->begin(), partie->end());
        }
        std::sort(nouvelle.union_.begin(), nouvelle.union_.end(), std::less<Reaction*>());
        nouvelle.union_.erase(std::unique(nouvelle.union_.begin(), nouvelle.union_.end()), nouvelle.union_.end());
        nouvelle.reactions = &nouvelle.union_;
    });

    // Each joined reaction on its own, followed by its list when the list is
    // new: placed by blocks of joined reactions, written on several threads.
    // The lists are of very different sizes: the blocks are small.
    const std::size_t tranche = std::max(JOINTES_MIN, jointes.size() / BLOCS_JOINTES);
    const std::size_t blocs = (jointes.size() + tranche - 1) / tranche;
    std::vector<std::size_t> debuts(blocs + 1, 0);
    for (std::size_t b = 0; b < blocs; ++b) debuts[b + 1] = std::min(jointes.size(), (b + 1) * tranche) - b * tranche;
    for (const Nouvelle& nouvelle : nouvelles) debuts[nouvelle.jointe / tranche + 1] += nouvelle.reactions->size();
    debuts[0] = tentatives.reactions.size();
    for (std::size_t b = 0; b < blocs; ++b) debuts[b + 1] += debuts[b];
    tentatives.reactions.resize(debuts[blocs]);
    tentatives.seules.resize(debuts[blocs]);
    pourTranches(jointes.size(), tranche, [&](std::size_t debut, std::size_t fin) {
        std::size_t place = debuts[debut / tranche];
        auto nouvelle = std::lower_bound(nouvelles.begin(), nouvelles.end(), debut,
                                         [](const Nouvelle& n, std::size_t j) { return n.jointe < j; });
        for (std::size_t j = debut; j < fin; ++j) {
            tentatives.reactions[place] = jointes[j].reaction;
            tentatives.seules[place++] = 1;
            if (nouvelle == nouvelles.end() || nouvelle->jointe != j) continue;
            const std::vector<Reaction*>& liste = *nouvelle->reactions;
            std::copy(liste.begin(), liste.end(), tentatives.reactions.begin() + static_cast<std::ptrdiff_t>(place));
            std::fill_n(tentatives.seules.begin() + static_cast<std::ptrdiff_t>(place), liste.size(), 0);
            place += liste.size();
            ++nouvelle;
        }
    });
}

int Traitement::connexionEntreNiveau(int niveauEntree, int niveauSortie) {
    Tentatives tentatives;
    tentativesEntreNiveaux(niveauEntree, niveauSortie, tentatives);
    return inserer(tentatives, {tentatives.reactions.size()}).front();
}

void Traitement::tentativesEntreNiveaux(int niveauEntree, int niveauSortie, Tentatives& tentatives) {
    std::vector<Reaction>* entrees = niveau(rechercheSource->reactionsEntrees, niveauEntree);
    std::vector<Reaction>* sorties = niveau(rechercheSource->reactionsSorties, niveauSortie);
    if (entrees == nullptr || sorties == nullptr) return;

    // Which reactions join is decided on several threads, by blocks of each
    // level, through the numbers of the names; the joining itself follows
    // the levels' order.
    const Numeros& numeros = this->numeros();
    const std::size_t eau = numeros.trouver(EAU);
    // The names the input level produces, water excepted.
    Marques produits(numeros.taille());
    parTranches(entrees->size(), [&](std::size_t debut, std::size_t fin) {
        for (std::size_t r = debut; r < fin; ++r) {
            const Numeros::Vue vue = numeros.vue((*entrees)[r]);
            for (const std::uint32_t* p = vue.finSubstrats(); p != vue.fin(); ++p) {
                if (*p != eau) produits.marquer(*p);
            }
        }
    });

    // Every substrate of an output reaction that the input level produces is a
    // connection metabolite; the reaction joins at the first of them.
    std::vector<char> sortiesJointes(sorties->size(), 0);
    // Per joined reaction of a level above 0, identiteAmont.
    std::vector<const void*> amontSorties(niveauSortie > 0 ? sorties->size() : 0, nullptr);
    Marques consommes(numeros.taille());
    parTranches(sorties->size(), [&](std::size_t debut, std::size_t fin) {
        for (std::size_t r = debut; r < fin; ++r) {
            const Numeros::Vue vue = numeros.vue((*sorties)[r]);
            for (const std::uint32_t* s = vue.noms; s != vue.finSubstrats(); ++s) {
                if (!produits[*s]) continue;
                consommes.marquer(*s);
                sortiesJointes[r] = 1;
            }
            if (niveauSortie > 0 && sortiesJointes[r] != 0) amontSorties[r] = identiteAmont((*sorties)[r]);
        }
    });

    // The connection metabolites are recorded on another thread meanwhile.
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 1) {
            for (std::size_t n = 0; n < numeros.taille(); ++n) {
                if (consommes[n]) metabolitesConnexion.emplace(numeros[n]);
            }
            return;
        }
        // An input reaction joins when it produces something that a
        // reaction of the output level consumes.
        std::vector<char> entreesJointes(entrees->size(), 0);
        std::vector<const void*> amontEntrees(niveauEntree > 0 ? entrees->size() : 0, nullptr);
        parTranches(entrees->size(), [&](std::size_t debut, std::size_t fin) {
            for (std::size_t r = debut; r < fin; ++r) {
                const Numeros::Vue vue = numeros.vue((*entrees)[r]);
                if (std::any_of(vue.finSubstrats(), vue.fin(), [&](std::uint32_t p) { return consommes[p]; })) {
                    entreesJointes[r] = 1;
                    if (niveauEntree > 0) amontEntrees[r] = identiteAmont((*entrees)[r]);
                }
            }
        });

        // The output reactions that join, then the input ones, each in level
        // order, each with its amont list on a level above 0: gathered by
        // blocks of the two levels on several threads.
        const std::size_t blocsSorties = (sorties->size() + TRANCHE_REACTIONS - 1) / TRANCHE_REACTIONS;
        const std::size_t blocsEntrees = (entrees->size() + TRANCHE_REACTIONS - 1) / TRANCHE_REACTIONS;
        struct Bloc {
            const std::vector<char>* jointes;
            std::vector<Reaction>* niveau;
            const std::vector<const void*>* amont;  // nullptr on level 0
            std::size_t debut;
            std::size_t fin;
        };
        const auto bloc = [&](std::size_t b) {
            const bool sortie = b < blocsSorties;
            std::vector<Reaction>* niveauBloc = sortie ? sorties : entrees;
            const std::size_t debut = (sortie ? b : b - blocsSorties) * TRANCHE_REACTIONS;
            return Bloc{sortie ? &sortiesJointes : &entreesJointes, niveauBloc,
                        (sortie ? niveauSortie : niveauEntree) > 0 ? (sortie ? &amontSorties : &amontEntrees) : nullptr,
                        debut, std::min(niveauBloc->size(), debut + TRANCHE_REACTIONS)};
        };
        std::vector<std::size_t> places(blocsSorties + blocsEntrees + 1, 0);
        pourTranches(blocsSorties + blocsEntrees, 1, [&](std::size_t b, std::size_t) {
            const Bloc lu = bloc(b);
            places[b + 1] = static_cast<std::size_t>(std::count(lu.jointes->begin() + static_cast<std::ptrdiff_t>(lu.debut),
                                                                lu.jointes->begin() + static_cast<std::ptrdiff_t>(lu.fin), 1));
        });
        for (std::size_t b = 0; b + 1 < places.size(); ++b) places[b + 1] += places[b];
        VecteurBrut<Jointe> jointes(places.back());
        pourTranches(blocsSorties + blocsEntrees, 1, [&](std::size_t b, std::size_t) {
            const Bloc lu = bloc(b);
            std::size_t place = places[b];
            for (std::size_t r = lu.debut; r < lu.fin; ++r) {
                if ((*lu.jointes)[r] != 0) {
                    jointes[place++] = Jointe{&(*lu.niveau)[r], lu.amont != nullptr ? (*lu.amont)[r] : nullptr};
                }
            }
        });
        offrir(jointes, tentatives);
    });
}

void Traitement::rechercheInhibition() {
    numeros();
    numeroterIsolees(reseau.data(), reseau.size());
    const NomsReseau noms = nomsReseau(reseau.data(), reseau.size());
    LignesBanque lignes = lireBanque();
    Inhibitions inhibitions = retenirInhibitions(lignes, noms);
    attacherInhibiteurs(inhibitions, reactionsParEC(reseau.data(), reseau.size(), noms));
    numeros_.reset();
}

Traitement::NomsReseau Traitement::nomsReseau(Reaction* const* reactions, std::size_t n) const {
    // Marked by blocks of the network on several threads, then ranked.
    const Numeros& numeros = *numeros_;
    Marques numerosEC(numeros.taille());
    Marques origines(numeros.taille());
    Marques metabolites(numeros.taille());
    parTranches(n, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t r = debut; r < fin; ++r) {
            const Numeros::Vue vue = numeros.vue(*reactions[r]);
            numerosEC.marquer(vue.fiche->numeroEC);
            origines.marquer(vue.fiche->origine);
            for (const std::uint32_t* n = vue.noms; n != vue.fin(); ++n) metabolites.marquer(*n);
        }
    });
    NomsReseau noms;
    const auto ranger = [&](const Marques& marques, std::vector<std::uint32_t>& ordre,
                            std::vector<std::uint32_t>& rangs) {
        for (std::size_t n = 0; n < numeros.taille(); ++n) {
            if (marques[n]) ordre.push_back(static_cast<std::uint32_t>(n));
        }
        std::sort(ordre.begin(), ordre.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return numeros[a] < numeros[b]; });
        rangs.assign(numeros.taille(), NomsReseau::ABSENT);
        for (std::size_t r = 0; r < ordre.size(); ++r) rangs[ordre[r]] = static_cast<std::uint32_t>(r);
    };
    ranger(numerosEC, noms.ordreEC, noms.rangEC);
    std::vector<std::uint32_t> ordreOrigines;
    ranger(origines, ordreOrigines, noms.rangOrigine);
    noms.metabolite.resize(numeros.taille());
    for (std::size_t n = 0; n < numeros.taille(); ++n) noms.metabolite[n] = metabolites[n] ? 1 : 0;
    return noms;
}

std::vector<Reaction*> Traitement::listeReseau(const NomsReseau& noms) const {
    const Numeros& numeros = *numeros_;
    return construction_.liste(
        [&](const Reaction& reaction) {
            const Numeros::Fiche& fiche = *numeros.vue(reaction).fiche;
            return ReseauReactions::CleOrdre{
                std::uint64_t{noms.rangEC[fiche.numeroEC]} << 32 | noms.rangOrigine[fiche.origine],
                fiche.substrats, fiche.produits};
        });
}

Traitement::LignesBanque Traitement::lireBanque() const {
    // One pass over the bank, from where the search left it, by blocks of
    // lines read on several threads. A line is only cut and read in full
    // when its EC number and its inhibitor name are texts of the search's
    // reactions: the network's are among them.
    const Numeros& numeros = *numeros_;
    const FluxTexte& banque = rechercheSource->requete->fluxInhibitions;
    const std::string_view texte = banque.str();
    const std::size_t reste = banque.fin() ? 0 : texte.size() - std::min(banque.position(), texte.size());
    const std::vector<std::pair<std::size_t, std::size_t>> morceaux =
        banque.blocsRestants(std::max(OCTETS_BLOC_MIN, reste / BLOCS_BANQUE));
    const std::size_t nombre = morceaux.size();

    LignesBanque lignes;
    lignes.reserve = std::make_shared<std::vector<std::vector<Inhibiteur>>>(nombre);
    lignes.blocs.resize(nombre);
    pourTranches(nombre, 1, [&](std::size_t k, std::size_t) {
        LignesBanque::Bloc& bloc = lignes.blocs[k];
        std::vector<Inhibiteur>& inhibiteurs = (*lignes.reserve)[k];
        std::string_view champs[3];
        // The columns of the line, as split() cuts it, in strings kept from
        // line to line.
        std::vector<std::string> colonnes;
        const auto couper = [&](std::string_view ligne) {
            std::size_t pieces = 0;
            parcourirPieces(ligne, '\t', [&](std::string_view piece) {
                if (pieces < colonnes.size()) {
                    colonnes[pieces].assign(piece);
                } else {
                    colonnes.emplace_back(piece);
                }
                ++pieces;
            });
            colonnes.resize(pieces);
        };
        parcourirLignes(texte, morceaux[k].first, morceaux[k].second,
                        [&](std::size_t debutLigne, std::string_view ligne) {
            if (bloc.erreur || !troisPremiersChamps(ligne, champs)) return;
            const std::size_t numero = numeros.trouver(champs[0]);
            if (numero == TableNoms::ABSENT) return;
            const std::size_t inhibiteur = numeros.trouver(champs[2]);
            if (inhibiteur == TableNoms::ABSENT) return;
            try {
                couper(ligne);
                LignesBanque::Lu lu{debutLigne, ligne, numero, inhibiteur, TableNoms::ABSENT, TableNoms::ABSENT};
                try {
                    inhibiteurs.emplace_back(colonnes);
                    lu.origine = numeros.trouver(champs[1]);
                    lu.indice = inhibiteurs.size() - 1;
                } catch (const LigneInvalide&) {
                    // Kept beyond the format: reported if it matches.
                }
                bloc.lus.push_back(lu);
            } catch (...) {
                // The block stops here: the error comes out at its turn.
                bloc.erreur = std::current_exception();
            }
        });
    });
    return lignes;
}

Traitement::Inhibitions Traitement::retenirInhibitions(LignesBanque& lignes, const NomsReseau& noms) {
    const Numeros& numeros = *numeros_;
    // The EC numbers in byte order, printed.
    {
        std::string texte;
        for (std::uint32_t numero : noms.ordreEC) texte.append(numeros[numero]).push_back('\n');
        std::cout << texte << std::flush;
    }

    Inhibitions inhibitions;
    if (noms.ordreEC.empty()) return inhibitions;

    // The lines whose EC number and inhibitor name are the network's, taken
    // in bank order; the inhibitors gathered per EC number in bank order.
    // The stream ends where the pass ends: when no block met an error, at
    // its end.
    const bool sansErreur = std::none_of(lignes.blocs.begin(), lignes.blocs.end(),
                                         [](const LignesBanque::Bloc& bloc) { return bool(bloc.erreur); });
    if (sansErreur) finirBanque();
    std::vector<std::vector<Trouve>> trouves(noms.ordreEC.size());  // by rank of the EC number
    for (std::size_t k = 0; k < lignes.blocs.size(); ++k) {
        const LignesBanque::Bloc bloc = std::move(lignes.blocs[k]);
        for (const LignesBanque::Lu& lu : bloc.lus) {
            const std::uint32_t rang = noms.rangEC[lu.numeroEC];
            if (rang == NomsReseau::ABSENT || noms.metabolite[lu.inhibiteur] == 0) continue;
            if (lu.indice == TableNoms::ABSENT) {
                // Reported once per run, also when the search met the line.
                rechercheSource->signalerLigneInhibitions(lu.position, lu.ligne);
                continue;
            }
            trouves[rang].push_back(Trouve{&(*lignes.reserve)[k][lu.indice], lu.origine});
        }
        if (bloc.erreur) std::rethrow_exception(bloc.erreur);
    }
    inhibitions.reserve = lignes.reserve;
    inhibitions.parRangEC = std::move(trouves);
    return inhibitions;
}

void Traitement::finirBanque() { rechercheSource->requete->fluxInhibitions.allerALaFin(); }

std::vector<std::vector<Reaction*>> Traitement::reactionsParEC(Reaction* const* reactions, std::size_t n,
                                                               const NomsReseau& noms) const {
    const Numeros& numeros = *numeros_;
    std::vector<std::vector<Reaction*>> parNumeroEC(noms.ordreEC.size());
    std::vector<std::uint32_t> rangsEC(n);
    parTranches(n, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t r = debut; r < fin; ++r) rangsEC[r] = noms.rangEC[numeros.vue(*reactions[r]).fiche->numeroEC];
    });
    std::vector<std::size_t> tailles(parNumeroEC.size(), 0);
    for (std::uint32_t rang : rangsEC) ++tailles[rang];
    for (std::size_t rang = 0; rang < tailles.size(); ++rang) parNumeroEC[rang].reserve(tailles[rang]);
    for (std::size_t r = 0; r < n; ++r) parNumeroEC[rangsEC[r]].push_back(reactions[r]);
    return parNumeroEC;
}

void Traitement::attacherInhibiteurs(Inhibitions& inhibitions,
                                     const std::vector<std::vector<Reaction*>>& parNumeroEC) {
    const std::vector<std::vector<Trouve>>& trouves = inhibitions.parRangEC;
    if (trouves.empty()) return;
    const ListeInhibiteurs::Proprietaire proprietaire = inhibitions.reserve;
    const Numeros& numeros = *numeros_;

    // Filed by the line's origine: another origine than the reaction's goes
    // to the first list, the same one to the second. Reactions of one EC
    // number with the same lists and the same origine (or an origine that
    // none of the inhibitors has) get the same longer lists, shared: what a
    // reaction gets does not depend on the order of the reactions. The EC
    // numbers share nothing, and are attached on several threads.
    struct Cle {
        const void* a;
        const void* b;
        bool origineConnue;
        std::size_t origine;
        bool operator==(const Cle& o) const {
            return a == o.a && b == o.b && origineConnue == o.origineConnue && origine == o.origine;
        }
    };
    struct HachageCle {
        std::size_t operator()(const Cle& c) const {
            const std::size_t h = std::hash<const void*>()(c.a) * 0x9E3779B97F4A7C15ULL ^
                                  std::hash<const void*>()(c.b) * 0xff51afd7ed558ccdULL;
            return h ^ melanger(c.origine + c.origineConnue);
        }
    };
    struct Listes {
        ListeInhibiteurs autreOrigine;
        ListeInhibiteurs memeOrigine;
    };
    std::vector<std::size_t> inhibes;  // the EC numbers that inhibitors were found for
    for (std::size_t numero = 0; numero < trouves.size(); ++numero) {
        if (!trouves[numero].empty()) inhibes.push_back(numero);
    }
    // The owners of the records are shared by all the lists: each block of
    // EC numbers makes its lists of relays of its own, so that the threads
    // do not all count references to the same few owners.
    struct Relais {
        std::vector<std::pair<ListeInhibiteurs::Proprietaire, ListeInhibiteurs::Proprietaire>> relais;
        const ListeInhibiteurs::Proprietaire& operator()(const ListeInhibiteurs::Proprietaire& p) {
            for (const auto& [original, relai] : relais) {
                if (!original.owner_before(p) && !p.owner_before(original)) return relai;
            }
            relais.emplace_back(p, std::make_shared<ListeInhibiteurs::Proprietaire>(p));
            return relais.back().second;
        }
    };
    const auto attacher = [&](std::size_t numero, Relais& relais) {
        const std::vector<Trouve>& inhibiteursEC = trouves[numero];
        std::vector<std::size_t> origines;  // of the inhibitors, in ascending order
        for (const Trouve& t : inhibiteursEC) origines.push_back(t.origine);
        std::sort(origines.begin(), origines.end());
        origines.erase(std::unique(origines.begin(), origines.end()), origines.end());
        // What a reaction's lists receive, made once per origine that one of
        // the inhibitors has, and once for the other origines (all of them
        // then go to the first list).
        std::unordered_map<std::size_t, Listes> suites;
        Listes suiteAutres;
        bool suiteAutresFaite = false;
        const auto suite = [&](bool connue, std::size_t origine) -> const Listes& {
            Listes* listes = &suiteAutres;
            if (connue) {
                auto [place, nouvelle] = suites.try_emplace(origine);
                listes = &place->second;
                if (!nouvelle) return *listes;
            } else if (suiteAutresFaite) {
                return suiteAutres;
            } else {
                suiteAutresFaite = true;
            }
            std::size_t memes = 0;
            if (connue) {
                for (const Trouve& t : inhibiteursEC) memes += origine == t.origine;
            }
            // Gathered first, then made lists in one go each: an EC number
            // has up to hundreds of inhibitors and its reactions dozens of
            // origines.
            std::vector<const Inhibiteur*> autres;
            std::vector<const Inhibiteur*> memesOrigine;
            autres.reserve(inhibiteursEC.size() - memes);
            memesOrigine.reserve(memes);
            for (const Trouve& t : inhibiteursEC) {
                (connue && origine == t.origine ? memesOrigine : autres).push_back(t.inhibiteur);
            }
            listes->autreOrigine = ListeInhibiteurs::enregistres(std::move(autres), relais(proprietaire));
            listes->memeOrigine = ListeInhibiteurs::enregistres(std::move(memesOrigine), relais(proprietaire));
            return *listes;
        };
        std::unordered_map<Cle, Listes, HachageCle> faites;
        // A reaction's lists and fiche lie apart from it in memory: those of
        // the next reactions are fetched ahead, in two steps.
        const std::vector<Reaction*>& reactionsEC = parNumeroEC[numero];
        for (std::size_t r = 0; r < reactionsEC.size(); ++r) {
            if (r + 2 * AVANCE < reactionsEC.size()) {
                const Reaction& suivante = *reactionsEC[r + 2 * AVANCE];
                precharger(&suivante.inhibiteursA);
                precharger(&suivante.inhibiteursB);
                if (const Numeros::Fiche* fiche = numeros.ficheNiveau(suivante)) precharger(fiche);
            }
            if (r + AVANCE < reactionsEC.size()) {
                reactionsEC[r + AVANCE]->inhibiteursA.preparer();
                reactionsEC[r + AVANCE]->inhibiteursB.preparer();
            }
            Reaction* reaction = reactionsEC[r];
            const std::size_t origine = numeros.vue(*reaction).fiche->origine;
            const bool connue = std::binary_search(origines.begin(), origines.end(), origine);
            const Cle cle{reaction->inhibiteursA.identite(), reaction->inhibiteursB.identite(),
                          connue, connue ? origine : TableNoms::ABSENT};
            auto [place, nouvelle] = faites.try_emplace(cle);
            Listes& listes = place->second;
            if (nouvelle) {
                const Listes& ajouts = suite(connue, origine);
                listes.autreOrigine = ListeInhibiteurs::jointes(reaction->inhibiteursA, ajouts.autreOrigine, std::ref(relais));
                listes.memeOrigine = ListeInhibiteurs::jointes(reaction->inhibiteursB, ajouts.memeOrigine, std::ref(relais));
            }
            reaction->inhibiteursA = listes.autreOrigine;
            reaction->inhibiteursB = listes.memeOrigine;
        }
    };
    // The EC numbers have very different numbers of reactions: each thread
    // takes a few at a time.
    pourTranches(inhibes.size(), EC_PAR_TACHE, [&](std::size_t debut, std::size_t fin) {
        Relais relais;
        for (std::size_t i = debut; i < fin; ++i) attacher(inhibes[i], relais);
    });
}
