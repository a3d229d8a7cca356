#include "Recherche.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "ArretExecution.h"
#include "TableNoms.h"
#include "VecteurBrut.h"
#include "fonctions.h"
#include "parallele.h"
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

// Where a line ends and where its first columns end: the positions of its
// first tabs, at most TABULATIONS of them (the nine columns of a reaction
// line). Every line of the bank is cut so in every pass, most only to find
// that no way takes them.
struct DecoupeLigne {
    static constexpr std::size_t TABULATIONS = 9;
    std::size_t fin = 0;  // the line's "\n", or the end of the piece read
    std::size_t tabulations[TABULATIONS] = {};
    std::size_t nombre = 0;  // tabs found
};

// Cuts the line that starts at `debut` of texte[.., fin), `fin` being the end
// of a line or of the text, finding at most `maximum` tabs (up to
// TABULATIONS).
void decouperLigne(const char* texte, std::size_t debut, std::size_t fin, std::size_t maximum,
                   DecoupeLigne& decoupe) {
    decoupe.nombre = 0;
    std::size_t p = debut;
#if defined(__SSE2__)
    // Sixteen bytes at a time: one pass over the line finds its tabs and
    // its end.
    const __m128i tabulation = _mm_set1_epi8('\t');
    const __m128i finDeLigne = _mm_set1_epi8('\n');
    while (p + 16 <= fin && decoupe.nombre < maximum) {
        const __m128i octets = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texte + p));
        unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(octets, tabulation)));
        const unsigned fins = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(octets, finDeLigne)));
        if (fins != 0) tabs &= (fins & (0u - fins)) - 1;  // the tabs before the line's end
        while (tabs != 0 && decoupe.nombre < maximum) {
            decoupe.tabulations[decoupe.nombre++] = p + static_cast<std::size_t>(__builtin_ctz(tabs));
            tabs &= tabs - 1;
        }
        if (fins != 0) {
            decoupe.fin = p + static_cast<std::size_t>(__builtin_ctz(fins));
            return;
        }
        p += 16;
    }
#endif
    for (; p < fin && decoupe.nombre < maximum; ++p) {
        if (texte[p] == '\n') {
            decoupe.fin = p;
            return;
        }
        if (texte[p] == '\t') decoupe.tabulations[decoupe.nombre++] = p;
    }
    const void* finLigne = p < fin ? std::memchr(texte + p, '\n', fin - p) : nullptr;
    decoupe.fin = finLigne == nullptr ? fin : static_cast<std::size_t>(static_cast<const char*>(finLigne) - texte);
}

// The first `nombre` columns of the cut line (nombre at most the tabs looked
// for), as premieresColonnes gives them. Returns how many of them the line has.
std::size_t colonnesDecoupees(const char* texte, std::size_t debut, const DecoupeLigne& decoupe,
                              std::string_view* colonnes, std::size_t nombre) {
    std::size_t trouvees = 0;
    std::size_t debutColonne = debut;
    while (trouvees < nombre && debutColonne < decoupe.fin) {
        const std::size_t finColonne = trouvees < decoupe.nombre ? decoupe.tabulations[trouvees] : decoupe.fin;
        colonnes[trouvees++] = std::string_view(texte + debutColonne, finColonne - debutColonne);
        if (finColonne == decoupe.fin) break;
        debutColonne = finColonne + 1;
    }
    return trouvees;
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
    // A query names a few metabolites: comparing each name with them costs
    // less than hashing it.
    if (liste.size() <= 8) {
        for (const std::string& nom : noms) {
            for (const std::string& element : liste) {
                if (nom == element) return true;
            }
        }
        return false;
    }
    for (const std::string& nom : noms) {
        if (liste.count(nom) != 0) return true;
    }
    return false;
}

bool nommeInconnu(const std::vector<std::string>& noms) {
    return std::find(noms.begin(), noms.end(), "?") != noms.end();
}

}  // namespace

namespace {

// The number of the last records' pass begun, in any search.
std::atomic<std::uint64_t> generations{0};

}  // namespace

bool EnsembleNoms::inserer(std::string_view nom) {
    const std::uint64_t hachage = TableNoms::hacher(nom);
    if (table_.trouver(nom, hachage) != TableNoms::ABSENT) return false;
    noms_.emplace_back(nom);
    return insererVue(noms_.back(), hachage);
}

bool EnsembleNoms::insererVue(std::string_view nom, std::uint64_t hachage) {
    const std::size_t avant = table_.taille();
    if (table_.ajouter(nom, hachage) == avant) {
        const std::size_t trace = empreinte(nom);
        empreintes_[trace / 64] |= std::uint64_t{1} << (trace % 64);
        return true;
    }
    return false;
}

namespace {

// The ways of a pass that may take a line, in the order in which they take
// it: the inhibited reactions of each side (with -i), then each side's test.
enum Voie : unsigned {
    INHIBEE_ENTREE = 1,
    INHIBEE_SORTIE = 2,
    ENTREE = 4,
    SORTIE = 8,
};

// Pieces of the bank that the threads of a pass read: about this many bytes,
// each ending after a line end (the last one at the end of the text).
constexpr std::size_t TAILLE_BLOC = std::size_t{1} << 20;

// A level of at least this many reactions is put in list order on several
// threads.
constexpr std::size_t LIGNES_PAR_FIL = 512;

// A level naming at least this many names adds them to its records on
// several threads.
constexpr std::size_t NOMS_EN_PARALLELE = 1 << 14;

std::size_t nombreDeNoms(const std::vector<Reaction>& niveau, std::vector<std::string> Reaction::*noms) {
    std::size_t total = 0;
    for (const Reaction& reaction : niveau) total += (reaction.*noms).size();
    return total;
}

}  // namespace

namespace {

// Makes the pages of the room [debut, debut + taille) present on several
// threads, where the system can: one thread writing into new room waits for
// the pages one by one. Nothing is written; a failure only leaves the pages
// to be made present when they are written.
void rendrePresente(void* debut, std::size_t taille) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::size_t PIECE = std::size_t{1} << 21;
    conseillerEnParallele(debut, taille, MADV_POPULATE_WRITE, PIECE, 2 * PIECE);
#else
    (void)debut;
    (void)taille;
#endif
}

}  // namespace

// The names of a level's reactions (`noms`: their substrates or their
// products), reaction after reaction, with the reaction of each and the
// position of its first occurrence; the positions of first occurrences, in
// level order. Positions and reactions are numbered on 32 bits: `complet` is
// false, and the vectors empty, for a level that names too many names for
// that.
struct Recherche::NomsDuNiveau {
    bool complet = true;
    VecteurBrut<const std::string*> noms;
    VecteurBrut<std::uint32_t> reactions;
    VecteurBrut<std::uint32_t> premiers;
    std::vector<std::uint32_t> differents;
};

Recherche::NomsDuNiveau Recherche::nomsDuNiveau(const std::vector<Reaction>& niveau,
                                                std::vector<std::string> Reaction::*noms) {
    // The level is cut into parts of consecutive reactions. Each part, on a
    // thread of its own, lists its names and finds the first occurrence of
    // each within the part, comparing names while they are at hand. The
    // parts' first occurrences are then matched across the parts, in part
    // order, shared out among threads by their hash; last, each name takes
    // the first occurrence in the level of its part's first one.
    constexpr std::size_t REACTIONS_PAR_PARTIE = 8192;
    constexpr unsigned BITS_GROUPES = 6;
    constexpr std::size_t GROUPES = std::size_t{1} << BITS_GROUPES;
    constexpr std::uint32_t LIBRE = static_cast<std::uint32_t>(-1);
    const std::size_t parties =
        std::max<std::size_t>(1, (niveau.size() + REACTIONS_PAR_PARTIE - 1) / REACTIONS_PAR_PARTIE);
    const auto reactionsDe = [&](std::size_t p) {
        return std::make_pair(niveau.size() * p / parties, niveau.size() * (p + 1) / parties);
    };
    struct Premier {
        std::uint64_t hachage;
        std::size_t position;
    };
    struct Partie {
        std::size_t debut = 0;  // position of its first name
        std::size_t taille = 0;
        // Its first occurrences, by group of their hash, in the order in
        // which the part names them; per group, where they start.
        std::vector<Premier> premiers;
        std::size_t debutsGroupes[GROUPES + 1] = {};
        // Per first occurrence, in the same order, the first one of the level.
        std::vector<std::size_t> dansLeNiveau;
    };
    const auto groupe = [](std::uint64_t hachage) {
        return static_cast<std::size_t>(melanger(hachage) >> (64 - BITS_GROUPES));
    };
    std::vector<Partie> lesParties(parties);
    pourTranches(parties, 1, [&](std::size_t p, std::size_t) {
        const auto [debut, fin] = reactionsDe(p);
        for (std::size_t r = debut; r < fin; ++r) lesParties[p].taille += (niveau[r].*noms).size();
    });
    for (std::size_t p = 1; p < parties; ++p) {
        lesParties[p].debut = lesParties[p - 1].debut + lesParties[p - 1].taille;
    }
    const std::size_t total = lesParties.back().debut + lesParties.back().taille;
    NomsDuNiveau tous;
    if (total >= std::numeric_limits<std::uint32_t>::max() || niveau.size() >= std::numeric_limits<std::uint32_t>::max()) {
        tous.complet = false;
        return tous;
    }
    // Three large vectors that the parts fill, each its own piece: new
    // memory is slow to touch the first time, so it is first touched there,
    // by many threads. Until the end, `premiers` holds the number of each
    // name's first occurrence in its part.
    tous.noms.resize(total);
    tous.reactions.resize(total);
    tous.premiers.resize(total);
    pourTranches(parties, 1, [&](std::size_t p, std::size_t) {
        Partie& partie = lesParties[p];
        std::size_t capacite = 16;
        while (capacite < 2 * partie.taille) capacite *= 2;
        const std::size_t masque = capacite - 1;
        std::vector<std::uint32_t> table(capacite, LIBRE);  // numbers of first occurrences
        std::vector<Premier> premiers;
        std::vector<std::size_t> effectifs(GROUPES, 0);
        const auto [debut, fin] = reactionsDe(p);
        std::size_t position = partie.debut;
        // The names of a reaction lie apart from it: the vector of names of
        // a reaction a few reactions ahead is fetched, then their texts.
        constexpr std::size_t AVANCE = 8;
        for (std::size_t r = debut; r < fin; ++r) {
            if (r + AVANCE < fin) precharger((niveau[r + AVANCE].*noms).data());
            if (r + AVANCE / 2 < fin) {
                for (const std::string& nom : niveau[r + AVANCE / 2].*noms) precharger(nom.data());
            }
            for (const std::string& nom : niveau[r].*noms) {
                tous.noms[position] = &nom;
                tous.reactions[position] = static_cast<std::uint32_t>(r);
                const std::uint64_t h = std::hash<std::string_view>()(nom);
                for (std::size_t s = static_cast<std::size_t>(melanger(h)) & masque;; s = (s + 1) & masque) {
                    const std::uint32_t numero = table[s];
                    if (numero == LIBRE) {
                        table[s] = static_cast<std::uint32_t>(premiers.size());
                        tous.premiers[position] = static_cast<std::uint32_t>(premiers.size());
                        premiers.push_back(Premier{h, position});
                        ++effectifs[groupe(h)];
                        break;
                    }
                    if (premiers[numero].hachage == h && *tous.noms[premiers[numero].position] == nom) {
                        tous.premiers[position] = numero;
                        break;
                    }
                }
                ++position;
            }
        }
        // The first occurrences by group, each group in the part's order;
        // the names' numbers follow them.
        for (std::size_t g = 0; g < GROUPES; ++g) {
            partie.debutsGroupes[g + 1] = partie.debutsGroupes[g] + effectifs[g];
        }
        std::vector<std::uint32_t> numeros(premiers.size());
        std::vector<std::size_t> places(partie.debutsGroupes, partie.debutsGroupes + GROUPES);
        partie.premiers.resize(premiers.size());
        for (std::size_t k = 0; k < premiers.size(); ++k) {
            const std::size_t place = places[groupe(premiers[k].hachage)]++;
            partie.premiers[place] = premiers[k];
            numeros[k] = static_cast<std::uint32_t>(place);
        }
        for (std::size_t k = partie.debut; k < partie.debut + partie.taille; ++k) {
            tous.premiers[k] = numeros[tous.premiers[k]];
        }
        partie.dansLeNiveau.resize(premiers.size());
    });
    // Each group: the parts' first occurrences in part order, the first of
    // each name kept in a table.
    pourTranches(GROUPES, 1, [&](std::size_t g, std::size_t) {
        std::size_t nombre = 0;
        for (const Partie& partie : lesParties) {
            nombre += partie.debutsGroupes[g + 1] - partie.debutsGroupes[g];
        }
        std::size_t capacite = 16;
        while (capacite < 2 * nombre) capacite *= 2;
        const std::size_t masque = capacite - 1;
        std::vector<Premier> table(capacite, Premier{0, total});  // total: free
        // The names of the parts lie all over the level: each one's string
        // is fetched ahead, then its text.
        constexpr std::size_t AVANCE = 16;
        for (Partie& partie : lesParties) {
            const std::size_t fin = partie.debutsGroupes[g + 1];
            for (std::size_t k = partie.debutsGroupes[g]; k < fin; ++k) {
                if (k + AVANCE < fin) precharger(tous.noms[partie.premiers[k + AVANCE].position]);
                if (k + AVANCE / 2 < fin) precharger(tous.noms[partie.premiers[k + AVANCE / 2].position]->data());
                const Premier& premier = partie.premiers[k];
                for (std::size_t s = static_cast<std::size_t>(melanger(premier.hachage)) & masque;;
                     s = (s + 1) & masque) {
                    if (table[s].position == total) {
                        table[s] = premier;
                        partie.dansLeNiveau[k] = premier.position;
                        break;
                    }
                    if (table[s].hachage == premier.hachage &&
                        *tous.noms[table[s].position] == *tous.noms[premier.position]) {
                        partie.dansLeNiveau[k] = table[s].position;
                        break;
                    }
                }
            }
        }
    });
    // Per part, the first occurrences in the level that it holds.
    std::vector<std::vector<std::uint32_t>> differents(parties);
    pourTranches(parties, 1, [&](std::size_t p, std::size_t) {
        const Partie& partie = lesParties[p];
        for (std::size_t k = partie.debut; k < partie.debut + partie.taille; ++k) {
            tous.premiers[k] = static_cast<std::uint32_t>(partie.dansLeNiveau[tous.premiers[k]]);
            if (tous.premiers[k] == k) differents[p].push_back(static_cast<std::uint32_t>(k));
        }
    });
    std::size_t nombreDifferents = 0;
    for (const std::vector<std::uint32_t>& partie : differents) nombreDifferents += partie.size();
    tous.differents.reserve(nombreDifferents);
    for (const std::vector<std::uint32_t>& partie : differents) {
        tous.differents.insert(tous.differents.end(), partie.begin(), partie.end());
    }
    return tous;
}

// What the ways of a pass want of the bank: the frontier names of each side
// and, with -i, the index of each side's inhibitors (nullptr without).
struct Recherche::Voies {
    const EnsembleNoms* frontiereEntrees;
    const EnsembleNoms* frontiereSorties;
    const IndexEC* indexEntrees;
    const IndexEC* indexSorties;
};

// A line that a way wants, as read by any thread: its reaction, read once for
// both sides, which compare it in place until the pass ends.
//
// What the parts read of every line they take comes first, in its first
// hundred bytes, ahead of the reaction: a part takes lines that other
// threads have just written, and each cache line it reads waits for memory.
struct Recherche::LigneLue {
    std::uint64_t signature = 0;       // IndexReactions::signature(*reaction)
    std::uint64_t hachageEC = 0;       // TableNoms::hacher of columns 0 and 2
    std::uint64_t hachageOrigine = 0;
    std::string_view numeroEC;  // columns 0 and 2 of the line
    std::string_view origine;
    // The amont list of the records that the reaction continues on each side
    // (its substrates' for the input side, its products' for the output
    // side), for the side tests that take it: found by the reading threads,
    // which the sides then do not wait for.
    const ListeAmont* amontEntrees = nullptr;
    const ListeAmont* amontSorties = nullptr;
    // The reaction's numbers of substrates and products, for the parts' keys.
    std::size_t substrats = 0;
    std::size_t produits = 0;
    unsigned voies = 0;
    bool lue = false;     // the reaction is read (while the parts take lines)
    bool valide = false;  // reactionValide(*reaction)
    // Each side took the line: written by that side only. A line that both
    // sides took gives its reaction to one level and a copy to the other.
    bool retenueEntrees = false;
    bool retenueSorties = false;
    // For a line that both sides took, while the levels are filled: the
    // first side to reach it copies the reaction (COPIE), then marks it
    // copied (COPIEE); the other side then moves it, or copies it too if it
    // comes while the first still copies.
    enum : unsigned char { LIBRE, COPIE, COPIEE };
    struct Partage {
        std::atomic<unsigned char> etat{LIBRE};
        Partage() = default;
        Partage(const Partage& autre) : etat(autre.etat.load()) {}
        Partage& operator=(const Partage& autre) {
            etat = autre.etat.load();
            return *this;
        }
    } partage;
    std::size_t position = 0;  // offset of the line in the bank, which identifies it
    std::string_view texte;
    std::exception_ptr arret;          // the reader stopped the run on this line
    std::optional<Reaction> reaction;  // none: the reaction reader refused the line
};

struct Recherche::BlocLu {
    std::vector<LigneLue> lignes;
    // Per side (input, output) and part of its level, the positions of the
    // lines that the side's ways want in `lignes`.
    std::vector<std::uint32_t> parPartie[2][PARTIES];
    // The positions of the lines that the reaction reader refused, and of
    // the first one on which it stopped the run (none: SIZE_MAX): the
    // messages are written without going through every line read.
    std::vector<std::uint32_t> refusees;
    std::size_t premierArret = static_cast<std::size_t>(-1);
};

// A line that one side took, with what the way that took it gives the
// reaction: the inhibitor lists (inhibited way) or the amont list.
struct Recherche::Prise {
    LigneLue* ligne = nullptr;
    const ListesInhibiteurs* listes = nullptr;
    const ListeAmont* amont = nullptr;  // none: no record is continued
};

// One part of a side's level while the pass builds it: the index of the
// reactions it took (in their lines) and, in the same order, what it took.
struct Recherche::PartieNiveau {
    IndexReactions index;
    std::vector<Prise> prises;
    // The keys of the reactions taken, in the same order: their EC numbers
    // and origines are numbered in the part's tables as they are taken,
    // while their texts are fresh in memory, so that the list order then
    // compares numbers only.
    std::vector<IndexReactions::CleNumerotee> cles;
    TableNoms numerosEC;
    TableNoms numerosOrigine;
    // The texts that the tables number, copied there: a lookup compares the
    // line's text with a copy that the part keeps at hand, not with a line
    // read long before.
    std::deque<std::string> textes;
    std::string_view dernierEC;  // the EC number of the part's last line, in that line
    std::string_view derniereOrigine;  // and its origine
    // The inhibitor lists given to the part's last inhibited line, and its
    // EC number and origine, in that line.
    const ListesInhibiteurs* listesInhibees = nullptr;
    std::string_view ecInhibe;
    std::string_view origineInhibee;

    // The number of the text in the table, copied in when new.
    std::size_t numero(TableNoms& table, std::string_view texte, std::uint64_t hachage) {
        const std::size_t trouve = table.trouver(texte, hachage);
        if (trouve != TableNoms::ABSENT) return trouve;
        textes.emplace_back(texte);
        return table.ajouter(textes.back(), hachage);
    }
    // Once the part has taken its lines: the ranks of its reactions in list
    // order, and where the runs of its EC numbers begin in that order.
    bool ordonnee = false;
    std::vector<std::size_t> ordre;
    std::vector<std::size_t> debutsEC;

    // Puts the part's reactions in list order once it has taken its lines,
    // and frees its index, which only served to take them.
    void ordonner() {
        index = IndexReactions();
        ordre = IndexReactions::rangsEnOrdre(cles, numerosEC.rangs(), numerosOrigine.rangs(), &debutsEC);
        ordonnee = true;
    }
};

Recherche::Recherche(Requete& requeteSource)
    : requete(&requeteSource),
      entreesRequete_(requeteSource.entrees.begin(), requeteSource.entrees.end()),
      sortiesRequete_(requeteSource.sorties.begin(), requeteSource.sorties.end()) {
    for (int i = 0; requete->profondeur * 0.5 > i; ++i) {
        rechercheInhibitions(i);
        rechercheReactions(i);
    }
}

Recherche::~Recherche() {
    // A full-size search holds about a million reactions of a dozen blocks
    // each: freed one by one on one thread, they would take most of a second.
    for (std::vector<std::vector<Reaction>>* cote : {&reactionsEntrees, &reactionsSorties}) {
        for (std::vector<Reaction>& niveau : *cote) viderEnParallele(niveau);
    }
    for (std::vector<Metabolite>* metabolites : {&metabolitesEntrees, &metabolitesSorties}) {
        viderEnParallele(*metabolites, [](Metabolite& metabolite) {
            std::set<Reaction*>().swap(metabolite.reactions);
            std::string().swap(metabolite.nom);
        });
    }
}

void Recherche::rechercheReactions(int i) {
    EnsembleNoms frontiereEntrees;
    EnsembleNoms frontiereSorties;
    rechercheSubstratsProduits(i, frontiereEntrees, frontiereSorties);

    // The records may have grown since the last pass: amont lists computed
    // then are out of date.
    liensDUnNiveau_ = i <= 1;
    const bool inhibees = requete->rechercheToutesInhibitions && i >= 0 &&
                          static_cast<std::size_t>(i) < inhibiteursEntrees.size() &&
                          static_cast<std::size_t>(i) < inhibiteursSorties.size();
    // The records' lists and the inhibitors' indexes, side by side. The
    // inhibitor search of the pass most often made the indexes already.
    const bool indexPrets = inhibees && niveauIndexPret_ == static_cast<std::size_t>(i);
    pourChaque(4, inhibees && inhibiteursEntrees[i].size() + inhibiteursSorties[i].size() >= LIGNES_PAR_FIL,
               [&](std::size_t tache) {
                   switch (tache) {
                       case 0: preparerSuivi(metabolitesEntrees, suiviEntrees_); break;
                       case 1: preparerSuivi(metabolitesSorties, suiviSorties_); break;
                       default:
                           if (!inhibees) break;
                           IndexEC& index = tache == 2 ? indexInhibiteursEntrees_ : indexInhibiteursSorties_;
                           if (indexPrets) {
                               index = std::move(tache == 2 ? indexPretEntrees_ : indexPretSorties_);
                           } else {
                               indexerInhibiteurs(*(tache == 2 ? reservesEntrees_ : reservesSorties_)[i], index);
                           }
                           break;
                   }
               });
    niveauIndexPret_ = AUCUN_NIVEAU;
    indexPretEntrees_.clear();
    indexPretSorties_.clear();

    std::vector<PartieNiveau> partiesEntrees(PARTIES);
    std::vector<PartieNiveau> partiesSorties(PARTIES);
    FluxTexte& flux = requete->fluxReactions;
    // The lines are tested and their reactions read by several threads, a
    // block of lines each; the levels take them in bank order. The lines read
    // are kept until the levels are built: the parts' indexes compare the
    // reactions where they were read, and only the reactions that a level
    // takes are then moved into it, once.
    const std::string_view texte = flux.str();
    const std::vector<std::pair<std::size_t, std::size_t>> blocs = flux.blocsRestants(TAILLE_BLOC);
    const bool paralleles = blocs.size() > 1;
    std::vector<BlocLu> lus(blocs.size());
    // The lines read go on many threads when the pass ends, however it ends.
    struct Liberation {
        std::vector<BlocLu>& lus;
        ~Liberation() {
            try {
                pourTranches(lus.size(), 1, [&](std::size_t debut, std::size_t) {
                    std::vector<LigneLue>().swap(lus[debut].lignes);
                });
            } catch (...) {
                // The vector's own destructor frees what is left.
            }
        }
    } liberation{lus};
    const Voies voies{&frontiereEntrees, &frontiereSorties,
                      inhibees ? &indexInhibiteursEntrees_ : nullptr,
                      inhibees ? &indexInhibiteursSorties_ : nullptr};
    // Each side's level is made while the parts take their lines, by
    // whichever part of the side is free after a block: once a quarter of
    // the bank is read, its storage is reserved for what the side may take
    // in the whole bank (judged from the lines its ways wanted so far), and
    // its default reactions are made as the side takes lines. The level is
    // then only filled once the pass ends. A level that outgrows its room is
    // made again then.
    struct NiveauPrepare {
        std::mutex verrou;
        std::vector<Reaction> niveau;
        bool deborde = false;
    };
    NiveauPrepare prepares[2];
    std::atomic<std::size_t> prisesPubliees[2 * PARTIES] = {};  // per part, the lines it took
    // Per part of each side, the lines its ways wanted in the blocks taken.
    std::size_t vouluesEntrees[PARTIES] = {};
    std::size_t vouluesSorties[PARTIES] = {};
    // The lines of one part of one side, up to `fin`.
    const auto retenirPartie = [&](std::size_t k, std::size_t fin, bool entree, std::size_t partie) {
        PartieNiveau& niveau = (entree ? partiesEntrees : partiesSorties)[partie];
        std::vector<LigneLue>& lignes = lus[k].lignes;
        const std::vector<std::uint32_t>& positions = lus[k].parPartie[entree ? 0 : 1][partie];
        // Room for what the part may take in the whole bank, judged from
        // the lines its ways wanted so far: its lists grow a few times in a
        // pass instead of being copied at each doubling. Room never touched
        // costs no memory; the guess is held to four times the need, so that
        // a first block rich in wanted lines does not ask for far too much.
        std::size_t& voulues = (entree ? vouluesEntrees : vouluesSorties)[partie];
        voulues += positions.size();
        const std::size_t besoin = niveau.prises.size() + positions.size();
        if (besoin > niveau.prises.capacity()) {
            const std::size_t place = std::max({besoin, 2 * niveau.prises.capacity(),
                                                std::min(voulues / (k + 1) * blocs.size(), 4 * besoin)});
            niveau.prises.reserve(place);
            niveau.cles.reserve(place);
        }
        // The line twice as far ahead is fetched, then the index's slot of
        // a line a few lines ahead, while the line before them is tested: in
        // a large level each test would otherwise wait for memory.
        constexpr std::size_t AVANCE = 8;
        for (std::size_t n = 0; n < positions.size() && positions[n] < fin; ++n) {
            if (n + 2 * AVANCE < positions.size()) {
                const LigneLue& ligne = lignes[positions[n + 2 * AVANCE]];
                precharger(&ligne);
                precharger(reinterpret_cast<const char*>(&ligne) + 64);
                precharger(&ligne.voies);
            }
            if (n + AVANCE < positions.size() && positions[n + AVANCE] < fin) {
                niveau.index.preparer(lignes[positions[n + AVANCE]].signature);
            }
            retenirLigne(i, lignes[positions[n]], entree, niveau);
        }
    };
    // Each side has its own level, records and inhibitors, and only reads
    // the lines' reactions; each part takes the blocks' lines in bank order,
    // at its own pace, on a thread of its own, as soon as a block is read:
    // parts with fewer lines in a block go on to the next one instead of
    // waiting for the others, and the blocks that hold none of a part's lines
    // are passed for it while it waits, without waking it. A block that stops
    // the run, or whose reading failed, is the last one a part takes from: no
    // line from the stop on. The calling thread reads blocks too and writes
    // the messages in bank order, then stops the run at the first stop.
    constexpr std::size_t TACHES = 2 * PARTIES;
    const std::size_t n = blocs.size();
    std::mutex verrou;
    std::vector<char> prets(n, 0);  // the block is read
    std::vector<std::exception_ptr> erreursLecture(n);
    std::size_t suivants[TACHES] = {};  // per part, the next block it takes
    bool enAttente[TACHES] = {};        // the part waits for its next block
    std::condition_variable signaux[TACHES];
    bool attenteMessages = false;  // the calling thread waits for block blocMessages
    std::size_t blocMessages = 0;
    std::condition_variable signalMessages;
    bool abandon = false;  // the parts stop where they are
    std::atomic<bool> finLecture{false};  // no block is read any more
    std::atomic<std::size_t> prochain{0};  // the next block to read
    std::vector<std::exception_ptr> erreurs(TACHES);
    // The block stops the parts that reach it.
    const auto arrete = [&](std::size_t k) {
        return erreursLecture[k] != nullptr || lus[k].premierArret < lus[k].lignes.size();
    };
    const auto preparerNiveau = [&](std::size_t cote, std::size_t k) {
        NiveauPrepare& prepare = prepares[cote];
        const std::unique_lock<std::mutex> garde(prepare.verrou, std::try_to_lock);
        if (!garde.owns_lock() || prepare.deborde || 4 * (k + 1) < n) return;
        std::size_t prises = 0;
        for (std::size_t p = 0; p < PARTIES; ++p) {
            prises += prisesPubliees[cote * PARTIES + p].load(std::memory_order_relaxed);
        }
        std::vector<Reaction>& niveau = prepare.niveau;
        if (niveau.capacity() == 0) {
            // The lines that the side's ways wanted in the blocks read up to
            // this one (they are all read), as many again in each part of the
            // bank, and some more.
            std::size_t voulues = 0;
            for (std::size_t j = 0; j <= k; ++j) {
                for (const std::vector<std::uint32_t>& positions : lus[j].parPartie[cote]) voulues += positions.size();
            }
            const std::size_t estimation = voulues * n / (k + 1);
            niveau.reserve(estimation + estimation / 4 + 1024);
        }
        if (prises > niveau.capacity()) {
            prepare.deborde = true;
            return;
        }
        // A few thousand at a time: the part soon goes back to its lines.
        niveau.resize(std::max(niveau.size(), std::min(prises, niveau.size() + 8192)));
    };
    const auto prendreBlocs = [&](std::size_t t) {
        try {
            for (;;) {
                std::size_t k = 0;
                {
                    std::unique_lock<std::mutex> garde(verrou);
                    enAttente[t] = true;
                    signaux[t].wait(garde, [&] { return abandon || suivants[t] >= n || prets[suivants[t]] != 0; });
                    enAttente[t] = false;
                    if (abandon) return;
                    if (suivants[t] >= n) break;
                    k = suivants[t];
                }
                if (erreursLecture[k] == nullptr) {
                    retenirPartie(k, std::min(lus[k].premierArret, lus[k].lignes.size()), t < PARTIES,
                                  t % PARTIES);
                    prisesPubliees[t].store((t < PARTIES ? partiesEntrees : partiesSorties)[t % PARTIES].prises.size(),
                                            std::memory_order_relaxed);
                    if (paralleles) preparerNiveau(t < PARTIES ? 0 : 1, k);
                }
                if (arrete(k)) return;
                std::lock_guard<std::mutex> garde(verrou);
                suivants[t] = k + 1;
            }
            // Every line is taken: the part is put in order while the others
            // still take theirs.
            (t < PARTIES ? partiesEntrees : partiesSorties)[t % PARTIES].ordonner();
        } catch (...) {
            erreurs[t] = std::current_exception();
        }
    };
    const auto lireUnBloc = [&](std::size_t k) {
        std::exception_ptr erreur;
        try {
            lireBloc(voies, texte, blocs[k].first, blocs[k].second, lus[k]);
        } catch (...) {
            erreur = std::current_exception();
        }
        unsigned reveils = 0;
        bool reveilMessages = false;
        {
            std::lock_guard<std::mutex> garde(verrou);
            erreursLecture[k] = erreur;
            prets[k] = 1;
            for (std::size_t t = 0; t < TACHES; ++t) {
                if (!enAttente[t]) continue;
                std::size_t& suivant = suivants[t];
                while (suivant < n && prets[suivant] != 0 && !arrete(suivant) &&
                       lus[suivant].parPartie[t < PARTIES ? 0 : 1][t % PARTIES].empty()) {
                    ++suivant;
                }
                if (suivant >= n || prets[suivant] != 0) reveils |= 1u << t;
            }
            reveilMessages = attenteMessages && prets[blocMessages] != 0;
        }
        for (std::size_t t = 0; t < TACHES; ++t) {
            if ((reveils >> t & 1u) != 0) signaux[t].notify_one();
        }
        if (reveilMessages) signalMessages.notify_one();
    };
    const auto lire = [&] {
        while (!finLecture.load()) {
            const std::size_t k = prochain.fetch_add(1);
            if (k >= n) return;
            lireUnBloc(k);
        }
    };
    std::vector<Fil> fils;
    std::size_t partiesLancees = 0;
    // The threads stop and are waited for however the pass ends.
    struct Attente {
        std::vector<Fil>& fils;
        const std::function<void()> arreter;
        ~Attente() {
            arreter();
            for (Fil& fil : fils) fil.join();
        }
    } attente{fils, [&] {
        finLecture = true;
        {
            std::lock_guard<std::mutex> garde(verrou);
            abandon = true;
        }
        for (std::condition_variable& signal : signaux) signal.notify_all();
    }};
    if (paralleles) {
        const unsigned coeurs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        const std::size_t lecteurs = std::min<std::size_t>(coeurs - 1, n - 1);
        try {
            for (; partiesLancees < TACHES; ++partiesLancees) fils.emplace_back(prendreBlocs, partiesLancees);
            for (std::size_t r = 0; r < lecteurs; ++r) fils.emplace_back(lire);
        } catch (const std::system_error&) {
            // The calling thread reads what is left and runs the other parts
            // once every block is read.
        }
    }
    // The messages of the blocks read, in bank order, up to the first block
    // not read yet (or, waiting for them, up to the last block); the stop of
    // the run, or the error of a reading, at its block's turn.
    std::size_t ecrits = 0;
    const auto ecrireMessages = [&](bool attendre) {
        while (ecrits < n) {
            {
                std::unique_lock<std::mutex> garde(verrou);
                if (prets[ecrits] == 0) {
                    if (!attendre) return;
                    attenteMessages = true;
                    blocMessages = ecrits;
                    signalMessages.wait(garde, [&] { return prets[ecrits] != 0; });
                    attenteMessages = false;
                }
            }
            if (erreursLecture[ecrits]) std::rethrow_exception(erreursLecture[ecrits]);
            const BlocLu& bloc = lus[ecrits];
            const std::size_t fin = std::min(bloc.premierArret, bloc.lignes.size());
            for (const std::uint32_t j : bloc.refusees) {
                if (j >= fin) break;
                signalerLigneReactions(bloc.lignes[j].position, bloc.lignes[j].texte);
            }
            if (fin < bloc.lignes.size()) std::rethrow_exception(bloc.lignes[fin].arret);
            ++ecrits;
        }
    };
    for (std::size_t k = prochain.fetch_add(1); k < n; k = prochain.fetch_add(1)) {
        lireUnBloc(k);
        ecrireMessages(false);
    }
    ecrireMessages(true);
    for (std::size_t t = partiesLancees; t < TACHES; ++t) prendreBlocs(t);
    for (Fil& fil : fils) fil.join();
    fils.clear();
    for (const std::exception_ptr& erreur : erreurs) {
        if (erreur) std::rethrow_exception(erreur);
    }

    // Both levels in list order, then filled side by side.
    std::vector<const Prise*> listes[2];
    std::vector<Reaction> niveaux[2];
    // A level holds every line its parts took: what is left of its storage
    // is made while the lines are put in order.
    std::size_t tailles[2] = {0, 0};
    for (std::size_t cote = 0; cote < 2; ++cote) {
        for (const PartieNiveau& partie : cote == 0 ? partiesEntrees : partiesSorties) {
            tailles[cote] += partie.prises.size();
        }
    }
    pourChaque(4, paralleles, [&](std::size_t tache) {
        const std::size_t cote = tache % 2;
        if (tache < 2) {
            listes[cote] = listeEnOrdre(cote == 0 ? partiesEntrees : partiesSorties);
        } else {
            std::vector<Reaction>& niveau = prepares[cote].niveau;
            if (prepares[cote].deborde || niveau.capacity() < tailles[cote]) std::vector<Reaction>().swap(niveau);
            allongerNiveau(niveau, tailles[cote]);
            niveaux[cote] = std::move(niveau);
        }
    });
    remplirNiveaux(listes, niveaux);
    reactionsEntrees.push_back(std::move(niveaux[0]));
    reactionsSorties.push_back(std::move(niveaux[1]));
    // What the pass made for itself goes on several threads, the largest
    // first: the inhibitor indexes, the amont lists by piece, the records'
    // lists and names, the frontiers, the parts and the lines read.
    constexpr std::size_t MORCEAUX = SuiviMetabolites::MORCEAUX_AMONT;
    constexpr std::size_t SUIVI = MORCEAUX + 1;
    pourTranches(2 + 2 * SUIVI + 2 + TACHES + lus.size(), 1, [&](std::size_t tache, std::size_t) {
        if (tache < 2) {
            (tache == 0 ? indexInhibiteursEntrees_ : indexInhibiteursSorties_).clear();
            return;
        }
        tache -= 2;
        if (tache < 2 * SUIVI) {
            SuiviMetabolites& suivi = tache < SUIVI ? suiviEntrees_ : suiviSorties_;
            if (tache % SUIVI < MORCEAUX) {
                suivi.amontCalcules[tache % SUIVI].listes.clear();
            } else {
                suivi.instantanes.clear();
                suivi.noms = TableNoms();
            }
            return;
        }
        tache -= 2 * SUIVI;
        if (tache < 2) {
            (tache == 0 ? frontiereEntrees : frontiereSorties) = EnsembleNoms();
            return;
        }
        tache -= 2;
        if (tache < TACHES) {
            (tache < PARTIES ? partiesEntrees : partiesSorties)[tache % PARTIES] = PartieNiveau();
            return;
        }
        std::vector<LigneLue>().swap(lus[tache - TACHES].lignes);
    });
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
    // The names of the input side's level, and the set of them, when the
    // inhibitor search of the pass made them already: that set is the
    // input side's frontier.
    const bool prets = niveauProduitsEntrees_ == static_cast<std::size_t>(i - 1);
    niveauProduitsEntrees_ = AUCUN_NIVEAU;
    const std::unique_ptr<NomsDuNiveau> produits = prets ? std::move(produitsEntrees_) : nullptr;
    produitsEntrees_.reset();
    const bool frontierePrete = prets && frontiereEntrees_ && frontiereEntrees.taille() == 0;
    if (frontierePrete) frontiereEntrees = std::move(*frontiereEntrees_);
    frontiereEntrees_.reset();
    pourChaque(2, reactionsEntrees[i - 1].size() + reactionsSorties[i - 1].size() >= LIGNES_PAR_FIL,
               [&](std::size_t cote) {
                   if (cote == 0) {
                       ajouterEnregistrements(reactionsEntrees[i - 1], &Reaction::produits,
                                              metabolitesEntrees, suiviEntrees_.positions,
                                              frontiereEntrees, frontierePrete, produits.get(),
                                              i == 1 ? &suiviEntrees_.instantanesPrets : nullptr);
                   } else {
                       ajouterEnregistrements(reactionsSorties[i - 1], &Reaction::substrats,
                                              metabolitesSorties, suiviSorties_.positions,
                                              frontiereSorties, false, nullptr,
                                              i == 1 ? &suiviSorties_.instantanesPrets : nullptr);
                   }
               });
}

void Recherche::ajouterEnregistrements(std::vector<Reaction>& niveau,
                                       std::vector<std::string> Reaction::*noms,
                                       std::vector<Metabolite>& metabolites,
                                       std::unordered_map<std::string, std::size_t>& positions,
                                       EnsembleNoms& frontiere, bool frontiereFaite,
                                       NomsDuNiveau* dejaFaits,
                                       std::vector<ListeAmont::Composante>* listes) {
    if (listes != nullptr) listes->clear();
    // Large levels are matched to their records on several threads. The map
    // has one entry per record when it is kept by this function alone;
    // otherwise the names go one by one, the map rebuilt as needed.
    const std::size_t nombre = dejaFaits != nullptr ? dejaFaits->noms.size() : nombreDeNoms(niveau, noms);
    // Records and names are numbered on 32 bits below.
    constexpr std::size_t NUMEROS = std::numeric_limits<std::uint32_t>::max();
    if (nombre < NOMS_EN_PARALLELE || positions.size() != metabolites.size() ||
        metabolites.size() >= NUMEROS || nombre >= NUMEROS - metabolites.size()) {
        ajouterUnParUn(niveau, noms, metabolites, positions, frontiere);
        return;
    }
    const NomsDuNiveau tous = dejaFaits != nullptr ? std::move(*dejaFaits) : nomsDuNiveau(niveau, noms);
    if (!tous.complet) {
        ajouterUnParUn(niveau, noms, metabolites, positions, frontiere);
        return;
    }
    const VecteurBrut<const std::string*>& plats = tous.noms;
    const VecteurBrut<std::uint32_t>& reactionDe = tous.reactions;
    const VecteurBrut<std::uint32_t>& premiers = tous.premiers;
    const std::size_t total = plats.size();
    const std::vector<std::uint32_t>& differents = tous.differents;
    // Per name of the level, the record that already holds it.
    constexpr std::uint32_t AUCUN = static_cast<std::uint32_t>(NUMEROS);
    std::vector<std::uint32_t> enregistrementDe(differents.size(), AUCUN);
    std::atomic<bool> incoherent{false};
    pourTranches(differents.size(), 1024, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t d = debut; d < fin; ++d) {
            const std::string& nom = *plats[differents[d]];
            const auto entree = positions.find(nom);
            if (entree == positions.end()) continue;
            if (entree->second >= metabolites.size() || metabolites[entree->second].nom != nom) {
                incoherent = true;
            } else {
                enregistrementDe[d] = static_cast<std::uint32_t>(entree->second);
            }
        }
    });
    if (incoherent) {
        ajouterUnParUn(niveau, noms, metabolites, positions, frontiere);
        return;
    }
    // New records in the order in which the level first names them, each
    // with the reaction that first names it; `nouveaux` holds the name of
    // each, and `textes` a copy of its text.
    const std::size_t anciens = metabolites.size();
    std::vector<std::uint32_t> nouveaux;
    for (std::size_t d = 0; d < differents.size(); ++d) {
        if (enregistrementDe[d] == AUCUN) {
            enregistrementDe[d] = static_cast<std::uint32_t>(anciens + nouveaux.size());
            nouveaux.push_back(static_cast<std::uint32_t>(d));
        }
    }
    // The record of each name, first those of the first occurrences.
    VecteurBrut<std::uint32_t> indices(total);
    std::vector<std::string> textes(nouveaux.size());
    pourTranches(differents.size(), 1024, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t d = debut; d < fin; ++d) indices[differents[d]] = enregistrementDe[d];
    });
    pourTranches(nouveaux.size(), 1024, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t n = debut; n < fin; ++n) textes[n] = *plats[differents[nouveaux[n]]];
    });
    // The names are taken by slices of consecutive names, each by a thread.
    constexpr std::size_t TRANCHES = 32;
    const auto tranche = [&](std::size_t t) {
        return std::make_pair(total * t / TRANCHES, total * (t + 1) / TRANCHES);
    };
    // The records' sets are filled by groups of records, each group by a
    // thread; each slice gives each group its names in level order. Beside
    // the slices, the new records are made on a thread of their own.
    constexpr std::size_t GROUPES = 64;
    const auto groupe = [](std::uint32_t indice) { return static_cast<std::size_t>(indice) % GROUPES; };
    std::vector<std::size_t> places(TRANCHES * GROUPES, 0);  // per slice, per group
    pourTranches(TRANCHES + 1, 1, [&](std::size_t tache, std::size_t) {
        if (tache == 0) {
            metabolites.reserve(anciens + nouveaux.size());
            for (std::size_t n = 0; n < nouveaux.size(); ++n) {
                metabolites.emplace_back(std::move(textes[n]), &niveau[reactionDe[differents[nouveaux[n]]]]);
            }
            return;
        }
        const std::size_t t = tache - 1;
        const auto [debut, fin] = tranche(t);
        std::size_t* effectifs = &places[t * GROUPES];
        for (std::size_t k = debut; k < fin; ++k) {
            if (premiers[k] != k) indices[k] = indices[premiers[k]];
            ++effectifs[groupe(indices[k])];
        }
    });
    const std::vector<std::size_t> debutsGroupes = placesParGroupe(places, TRANCHES, GROUPES);
    VecteurBrut<std::uint32_t> parGroupe(total);  // the names of each group, in level order
    pourTranches(TRANCHES, 1, [&](std::size_t t, std::size_t) {
        const auto [debut, fin] = tranche(t);
        std::size_t* place = &places[t * GROUPES];
        for (std::size_t k = debut; k < fin; ++k) parGroupe[place[groupe(indices[k])]++] = static_cast<std::uint32_t>(k);
    });
    // When every record is new, each record's set is exactly the reactions
    // that name it here: the lists of the sets are made with them.
    const bool avecListes = listes != nullptr && anciens == 0;
    if (avecListes) listes->resize(metabolites.size());
    // The largest groups first; beside them, the map takes the new records
    // and the frontier the level's names.
    std::vector<std::size_t> ordre(GROUPES);
    for (std::size_t g = 0; g < GROUPES; ++g) ordre[g] = g;
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
        return debutsGroupes[a + 1] - debutsGroupes[a] > debutsGroupes[b + 1] - debutsGroupes[b];
    });
    pourTranches(GROUPES + 2, 1, [&](std::size_t tache, std::size_t) {
        if (tache == 0) {
            positions.reserve(positions.size() + nouveaux.size());
            // The names lie all over the level: each one's string is
            // fetched ahead, then its text.
            constexpr std::size_t AVANCE = 16;
            for (std::size_t n = 0; n < nouveaux.size(); ++n) {
                if (n + AVANCE < nouveaux.size()) precharger(plats[differents[nouveaux[n + AVANCE]]]);
                if (n + AVANCE / 2 < nouveaux.size()) precharger(plats[differents[nouveaux[n + AVANCE / 2]]]->data());
                positions.emplace(*plats[differents[nouveaux[n]]], anciens + n);
            }
            return;
        }
        if (tache == 1) {
            if (frontiereFaite) return;
            // The level outlives the frontier: the frontier keeps views.
            for (const std::uint32_t k : differents) frontiere.insererVue(*plats[k], TableNoms::hacher(*plats[k]));
            return;
        }
        const std::size_t g = ordre[tache - 2];
        const std::size_t debut = debutsGroupes[g];
        const std::size_t fin = debutsGroupes[g + 1];
        for (std::size_t n = debut; n < fin; ++n) {
            const std::size_t k = parGroupe[n];
            // The name that made the record: its reaction is in the set.
            if (premiers[k] == k && indices[k] >= anciens) continue;
            // The level's reactions come in ascending address: each one
            // most often goes after the set's last.
            std::set<Reaction*>& reactions = metabolites[indices[k]].reactions;
            reactions.insert(reactions.end(), &niveau[reactionDe[k]]);
        }
        if (avecListes) {
            for (std::size_t m = g; m < metabolites.size(); m += GROUPES) {
                const std::set<Reaction*>& reactions = metabolites[m].reactions;
                (*listes)[m] = std::make_shared<const std::vector<Reaction*>>(reactions.begin(), reactions.end());
            }
        }
    });
}

void Recherche::ajouterUnParUn(std::vector<Reaction>& niveau,
                               std::vector<std::string> Reaction::*noms,
                               std::vector<Metabolite>& metabolites,
                               std::unordered_map<std::string, std::size_t>& positions,
                               EnsembleNoms& frontiere) {
    // The map has one entry per record, the first of its name.
    const auto reindexer = [&] {
        positions.clear();
        for (std::size_t k = 0; k < metabolites.size(); ++k) positions.emplace(metabolites[k].nom, k);
    };
    // The records whose name is already in the frontier: most names of a
    // level come back many times.
    std::vector<char> dansFrontiere(metabolites.size(), 0);
    for (Reaction& reaction : niveau) {
        for (const std::string& nom : reaction.*noms) {
            if (positions.size() != metabolites.size()) reindexer();
            auto entree = positions.find(nom);
            if (entree != positions.end() &&
                (entree->second >= metabolites.size() || metabolites[entree->second].nom != nom)) {
                reindexer();
                entree = positions.find(nom);
            }
            if (entree == positions.end()) {
                positions.emplace(nom, metabolites.size());
                metabolites.emplace_back(nom, &reaction);
            } else {
                // The level's reactions come in ascending address: each one
                // most often goes after the set's last.
                std::set<Reaction*>& reactions = metabolites[entree->second].reactions;
                reactions.insert(reactions.end(), &reaction);
            }
            const std::size_t indice = entree == positions.end() ? metabolites.size() - 1 : entree->second;
            if (indice >= dansFrontiere.size()) dansFrontiere.resize(indice + 1, 0);
            if (dansFrontiere[indice] == 0) {
                dansFrontiere[indice] = 1;
                frontiere.inserer(nom);
            }
        }
    }
}

void Recherche::lireBloc(const Voies& voies, std::string_view texte, std::size_t debut,
                         std::size_t fin, BlocLu& bloc) {
    const auto inhibee = [](const IndexEC* index, std::string_view numeroEC) {
        if (index == nullptr || index->empty()) return false;
        const auto trouve = index->find(numeroEC);
        return trouve != index->end() && !trouve->second.positions.empty();
    };
    // The lines that a way wants, found first: the lines read are then made
    // in room for all of them, and never moved (each holds a reaction).
    struct Voulue {
        std::size_t position;
        DecoupeLigne decoupe;  // the line cut at its nine columns
        unsigned voies;
        std::uint64_t hachageEC;
    };
    std::vector<Voulue> voulues;
    // The bank holds the lines of an EC number together: what the EC number
    // decides is looked up once per run of lines.
    std::string_view dernierEC;
    bool ecConnu = false;
    unsigned voiesEC = 0;
    std::uint64_t hachageEC = 0;
    const char* const octets = texte.data();
    DecoupeLigne decoupe;
    for (std::size_t positionLigne = debut; positionLigne < fin; positionLigne = decoupe.fin + 1) {
        // Cut at its nine columns at once: one scan of the line finds them
        // and its end, and a line that a way wants is not cut again.
        decouperLigne(octets, positionLigne, fin, DecoupeLigne::TABULATIONS, decoupe);
        // A line without the five columns that the tests read: no way takes it.
        std::string_view colonnes[5];
        if (colonnesDecoupees(octets, positionLigne, decoupe, colonnes, 5) != 5) continue;
        if (!ecConnu || colonnes[0] != dernierEC) {
            voiesEC = 0;
            if (inhibee(voies.indexEntrees, colonnes[0])) voiesEC |= INHIBEE_ENTREE;
            if (inhibee(voies.indexSorties, colonnes[0])) voiesEC |= INHIBEE_SORTIE;
            hachageEC = TableNoms::hacher(colonnes[0]);
            dernierEC = colonnes[0];
            ecConnu = true;
        }
        unsigned voiesLigne = voiesEC;
        if (nommeUnElement(colonnes[3], *voies.frontiereEntrees)) voiesLigne |= ENTREE;
        if (nommeUnElement(colonnes[4], *voies.frontiereSorties)) voiesLigne |= SORTIE;
        if (voiesLigne == 0) continue;
        voulues.push_back(Voulue{positionLigne, decoupe, voiesLigne, hachageEC});
    }

    bloc.lignes.reserve(voulues.size());
    std::vector<std::uint64_t> hachages;
    // Per side, the reactions of the block's lines that the side may take.
    // A side takes a line only when no equal reaction is in its level yet,
    // and a line of the block that it may take puts one there, its own or
    // an equal one taken before: a later line of the block equal to it is
    // then refused by that side. A line that no side may take so is not
    // kept at all, and its reaction, freed at once, costs no memory to the
    // pass (equal reactions come in runs in the bank).
    IndexReactions prenables[2];
    for (std::size_t cote = 0; cote < 2; ++cote) {
        const unsigned voiesCote = cote == 0 ? (ENTREE | INHIBEE_ENTREE) : (SORTIE | INHIBEE_SORTIE);
        std::size_t nombre = 0;
        for (const Voulue& voulue : voulues) nombre += (voulue.voies & voiesCote) != 0 ? 1 : 0;
        prenables[cote].reserver(nombre);
    }
    for (const Voulue& voulue : voulues) {
        const std::string_view ligne = texte.substr(voulue.position, voulue.decoupe.fin - voulue.position);
        LigneLue& lue = bloc.lignes.emplace_back();
        lue.position = voulue.position;
        lue.texte = ligne;
        lue.voies = voulue.voies;
        // Read from views of its columns: no string per column.
        std::string_view neuf[9];
        const std::size_t nombre = colonnesDecoupees(octets, voulue.position, voulue.decoupe, neuf, 9);
        lue.numeroEC = neuf[0];
        lue.origine = neuf[2];
        lue.hachageEC = voulue.hachageEC;
        lue.hachageOrigine = TableNoms::hacher(lue.origine);
        try {
            lue.reaction.emplace(neuf, nombre);
            const Reaction& reaction = *lue.reaction;
            lue.valide = reactionValide(reaction);
            lue.substrats = reaction.substrats.size();
            lue.produits = reaction.produits.size();
            lue.lue = true;
            // Each name hashed once, for the signature and the records.
            hachages.clear();
            for (const std::string& nom : reaction.substrats) hachages.push_back(TableNoms::hacher(nom));
            for (const std::string& nom : reaction.produits) hachages.push_back(TableNoms::hacher(nom));
            const std::uint64_t* const hachagesProduits = hachages.data() + reaction.substrats.size();
            lue.signature = IndexReactions::signature(lue.hachageEC, lue.hachageOrigine, hachages.data(),
                                                      reaction.substrats.size(), hachagesProduits,
                                                      reaction.produits.size());
            // What retenirLigne lets each side take, and whether the side
            // may still take the line.
            bool prenable[2] = {false, false};
            for (std::size_t cote = 0; cote < 2; ++cote) {
                const unsigned voiesCote = cote == 0 ? (INHIBEE_ENTREE | (lue.valide ? ENTREE : 0u))
                                                     : (INHIBEE_SORTIE | (lue.valide ? SORTIE : 0u));
                prenable[cote] = (lue.voies & voiesCote) != 0 &&
                                 !prenables[cote].contientEgale(reaction, lue.signature);
            }
            if (!prenable[0] && !prenable[1]) {
                bloc.lignes.pop_back();
                continue;
            }
            const std::uint32_t rang = static_cast<std::uint32_t>(bloc.lignes.size() - 1);
            for (std::size_t cote = 0; cote < 2; ++cote) {
                if (!prenable[cote]) continue;
                prenables[cote].ajouter(&*lue.reaction, lue.signature);
                bloc.parPartie[cote][lue.hachageEC % PARTIES].push_back(rang);
            }
            // The records do not change during the pass, nor the list of a
            // set of records, whichever thread makes it first.
            if (prenable[0] && lue.valide && (lue.voies & ENTREE) != 0) {
                lue.amontEntrees = rechercheAmont(enregistrementsDe(reaction.substrats, hachages.data(), suiviEntrees_),
                                                  metabolitesEntrees, suiviEntrees_);
            }
            if (prenable[1] && lue.valide && (lue.voies & SORTIE) != 0) {
                lue.amontSorties = rechercheAmont(enregistrementsDe(reaction.produits, hachagesProduits, suiviSorties_),
                                                  metabolitesSorties, suiviSorties_);
            }
        } catch (const LigneInvalide&) {
            lue.lue = false;
            lue.reaction.reset();
            bloc.refusees.push_back(static_cast<std::uint32_t>(bloc.lignes.size() - 1));
        } catch (...) {
            // A malformed pH column stops the run when the line's turn comes.
            lue.lue = false;
            lue.reaction.reset();
            lue.arret = std::current_exception();
            bloc.premierArret = std::min(bloc.premierArret, bloc.lignes.size() - 1);
            // No line after the stop is taken nor signalled.
            break;
        }
    }
}

void Recherche::retenirLigne(int i, LigneLue& lue, bool entree, PartieNiveau& partie) {
    if (!lue.lue) return;
    const unsigned inhibee = entree ? INHIBEE_ENTREE : INHIBEE_SORTIE;
    const unsigned cote = entree ? ENTREE : SORTIE;
    // The side test also wants a reaction within the query's limits.
    unsigned voies = lue.voies & (inhibee | (lue.valide ? cote : 0u));
    for (const unsigned voie : {inhibee, cote}) {
        if ((voies & voie) == 0) continue;
        voies &= ~voie;
        // Refused anyway: neither its inhibitors nor its links are needed.
        if (partie.index.contientEgale(*lue.reaction, lue.signature)) continue;
        // Once the level holds it, the level's other way would be refused.
        voies = 0;
        Prise& prise = partie.prises.emplace_back();
        prise.ligne = &lue;
        if (voie == inhibee) {
            // The lines of an EC number and origine come together: most take
            // the lists of the part's last inhibited line.
            if (partie.listesInhibees == nullptr || partie.ecInhibe != lue.numeroEC ||
                partie.origineInhibee != lue.origine) {
                partie.listesInhibees = &listesDe(lue.numeroEC, lue.origine,
                                                  entree ? reservesEntrees_[i] : reservesSorties_[i],
                                                  entree ? indexInhibiteursEntrees_ : indexInhibiteursSorties_);
                partie.ecInhibe = lue.numeroEC;
                partie.origineInhibee = lue.origine;
            }
            prise.listes = partie.listesInhibees;
        } else {
            prise.amont = entree ? lue.amontEntrees : lue.amontSorties;
        }
        (entree ? lue.retenueEntrees : lue.retenueSorties) = true;
        partie.index.ajouter(&*lue.reaction, lue.signature);
        // The lines of an EC number come together: most have the EC number
        // of the part's last line.
        const bool memeEC = !partie.cles.empty() &&
                            partie.numerosEC.hachage(partie.cles.back().numeroEC) == lue.hachageEC &&
                            partie.dernierEC == lue.numeroEC;
        const std::size_t numeroEC =
            memeEC ? partie.cles.back().numeroEC : partie.numero(partie.numerosEC, lue.numeroEC, lue.hachageEC);
        partie.dernierEC = lue.numeroEC;
        // Most often the origine of the part's last line too.
        const bool memeOrigine = !partie.cles.empty() &&
                                 partie.numerosOrigine.hachage(partie.cles.back().numeroOrigine) == lue.hachageOrigine &&
                                 partie.derniereOrigine == lue.origine;
        const std::size_t numeroOrigine =
            memeOrigine ? partie.cles.back().numeroOrigine
                        : partie.numero(partie.numerosOrigine, lue.origine, lue.hachageOrigine);
        partie.derniereOrigine = lue.origine;
        partie.cles.push_back(IndexReactions::CleNumerotee{static_cast<std::uint32_t>(numeroEC),
                                                           static_cast<std::uint32_t>(numeroOrigine),
                                                           lue.substrats, lue.produits});
    }
}

std::vector<const Recherche::Prise*> Recherche::listeEnOrdre(std::vector<PartieNiveau>& parties) {
    // Each part in list order, with the runs of its EC numbers, on threads of
    // their own when the parts did not do it.
    std::size_t total = 0;
    bool ordonnees = true;
    for (const PartieNiveau& partie : parties) {
        total += partie.prises.size();
        ordonnees = ordonnees && partie.ordonnee;
    }
    if (!ordonnees) {
        pourChaque(parties.size(), total >= LIGNES_PAR_FIL, [&](std::size_t p) {
            if (!parties[p].ordonnee) parties[p].ordonner();
        });
    }
    // The parts hold EC numbers apart and list order sorts by EC number
    // first: the whole level takes, EC number after EC number, the run of
    // the part that holds it.
    std::vector<const Prise*> liste;
    liste.reserve(total);
    std::vector<std::size_t> suivants(parties.size(), 0);  // per part, its next run
    const auto ec = [&](std::size_t p) {
        const PartieNiveau& partie = parties[p];
        return partie.numerosEC[partie.cles[partie.ordre[partie.debutsEC[suivants[p]]]].numeroEC];
    };
    for (;;) {
        std::size_t premiere = parties.size();
        for (std::size_t p = 0; p < parties.size(); ++p) {
            if (suivants[p] == parties[p].debutsEC.size()) continue;
            if (premiere == parties.size() || ec(p) < ec(premiere)) premiere = p;
        }
        if (premiere == parties.size()) break;
        const std::size_t run = suivants[premiere]++;
        const std::vector<std::size_t>& ordre = parties[premiere].ordre;
        const std::vector<std::size_t>& debuts = parties[premiere].debutsEC;
        const std::size_t fin = run + 1 < debuts.size() ? debuts[run + 1] : ordre.size();
        for (std::size_t k = debuts[run]; k < fin; ++k) {
            liste.push_back(&parties[premiere].prises[ordre[k]]);
        }
    }
    for (PartieNiveau& partie : parties) std::vector<IndexReactions::CleNumerotee>().swap(partie.cles);
    return liste;
}

void Recherche::allongerNiveau(std::vector<Reaction>& niveau, std::size_t taille) {
    if (taille <= niveau.size()) return;
    niveau.reserve(taille);
    // The pages of the new storage are first touched on several threads, the
    // construction of the reactions, which cannot be shared out, then
    // finds them in memory.
    constexpr std::size_t PAGE = 4096;
    unsigned char* const memoire = reinterpret_cast<unsigned char*>(niveau.data() + niveau.size());
    pourTranches((taille - niveau.size()) * sizeof(Reaction), std::size_t{1} << 22,
                 [&](std::size_t debut, std::size_t fin) {
                     for (std::size_t k = debut; k < fin; k += PAGE) memoire[k] = 0;
                 });
    niveau.resize(taille);
}

void Recherche::remplirNiveaux(const std::vector<const Prise*> (&listes)[2], std::vector<Reaction> (&niveaux)[2]) {
    // Both sides side by side, the threads taking the input side's ranges
    // first.
    pourTranches(listes[0].size() + listes[1].size(), 4096, [&](std::size_t debut, std::size_t fin) {
        for (std::size_t k = debut; k < fin; ++k) {
            const bool entree = k < listes[0].size();
            const std::size_t place = entree ? k : k - listes[0].size();
            const Prise& prise = *listes[entree ? 0 : 1][place];
            LigneLue& lue = *prise.ligne;
            Reaction& reaction = niveaux[entree ? 0 : 1][place];
            bool deplacer = true;
            if (lue.retenueEntrees && lue.retenueSorties) {
                unsigned char etat = LigneLue::LIBRE;
                if (lue.partage.etat.compare_exchange_strong(etat, LigneLue::COPIE, std::memory_order_acq_rel,
                                                             std::memory_order_acquire)) {
                    reaction = *lue.reaction;
                    lue.partage.etat.store(LigneLue::COPIEE, std::memory_order_release);
                    deplacer = false;
                } else if (etat != LigneLue::COPIEE) {
                    reaction = *lue.reaction;
                    deplacer = false;
                }
            }
            if (deplacer) {
                reaction = std::move(*lue.reaction);
                // What the move left is freed while at hand.
                lue.reaction.reset();
            }
            if (prise.listes != nullptr) {
                reaction.inhibiteursA = prise.listes->memeOrigine;
                reaction.inhibiteursB = prise.listes->autreOrigine;
            } else if (prise.amont != nullptr) {
                reaction.amont = *prise.amont;
            }
        }
    });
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

std::vector<std::size_t> Recherche::enregistrementsDe(const std::vector<std::string>& noms,
                                                      const std::uint64_t* hachages,
                                                      const SuiviMetabolites& suivi) {
    std::vector<std::size_t> enregistrements;
    for (std::size_t k = 0; k < noms.size(); ++k) {
        const std::size_t numero = suivi.noms.trouver(noms[k], hachages[k]);
        if (numero != TableNoms::ABSENT) enregistrements.push_back(suivi.numerosEnregistrement[numero]);
    }
    std::sort(enregistrements.begin(), enregistrements.end());
    enregistrements.erase(std::unique(enregistrements.begin(), enregistrements.end()),
                          enregistrements.end());
    return enregistrements;
}

void Recherche::preparerSuivi(const std::vector<Metabolite>& metabolites,
                              SuiviMetabolites& suivi) const {
    suivi.oublierAmont();
    suivi.generation = ++generations;
    suivi.instantanes.clear();
    // The lists that the records' sets were made with, when they are the sets.
    std::vector<ListeAmont::Composante> prets = std::move(suivi.instantanesPrets);
    suivi.instantanesPrets.clear();
    // Each name numbered after its first record, as the positions map has it.
    suivi.noms = TableNoms();
    suivi.numerosEnregistrement.clear();
    for (std::size_t k = 0; k < metabolites.size(); ++k) {
        if (suivi.noms.ajouter(metabolites[k].nom) == suivi.numerosEnregistrement.size()) {
            suivi.numerosEnregistrement.push_back(k);
        }
    }
    if (!liensDUnNiveau_) return;
    if (!metabolites.empty() && prets.size() == metabolites.size()) {
        suivi.instantanes = std::move(prets);
        return;
    }
    // The parts of the level share these lists, made before they start. A
    // hub's set can hold hundreds of thousands of reactions: the large sets
    // go first, each on its own, then the others by blocks.
    constexpr std::size_t GRAND = 1024;
    constexpr std::size_t BLOC = 1024;
    std::vector<std::size_t> grands;
    for (std::size_t k = 0; k < metabolites.size(); ++k) {
        if (metabolites[k].reactions.size() >= GRAND) grands.push_back(k);
    }
    std::sort(grands.begin(), grands.end(), [&](std::size_t a, std::size_t b) {
        return metabolites[a].reactions.size() > metabolites[b].reactions.size();
    });
    suivi.instantanes.resize(metabolites.size());
    const auto faire = [&](std::size_t k) {
        suivi.instantanes[k] = std::make_shared<const std::vector<Reaction*>>(metabolites[k].reactions.begin(),
                                                                              metabolites[k].reactions.end());
    };
    pourTranches(grands.size() + (metabolites.size() + BLOC - 1) / BLOC, 1, [&](std::size_t tache, std::size_t) {
        if (tache < grands.size()) {
            faire(grands[tache]);
            return;
        }
        const std::size_t debut = (tache - grands.size()) * BLOC;
        for (std::size_t k = debut; k < std::min(debut + BLOC, metabolites.size()); ++k) {
            if (metabolites[k].reactions.size() < GRAND) faire(k);
        }
    });
}

const ListeAmont* Recherche::rechercheAmont(std::vector<std::size_t> enregistrements,
                                            const std::vector<Metabolite>& metabolites,
                                            SuiviMetabolites& suivi) {
    if (enregistrements.empty()) return nullptr;
    const std::size_t hachage = HachageIndices()(enregistrements);
    const std::uint64_t melange = melanger(hachage);
    // Most lines of a pass continue a few sets of records: each thread keeps
    // the lists it last found, by the hash of their key, so that it seldom
    // waits for the piece's lock. An entry serves the records' pass that
    // made it only; the lists are kept until that pass ends.
    struct Connue {
        std::uint64_t generation = 0;
        std::size_t hachage = 0;
        const std::vector<std::size_t>* enregistrements = nullptr;
        const ListeAmont* liste = nullptr;
    };
    constexpr std::size_t CONNUES = 4096;
    thread_local std::vector<Connue> connues;
    Connue* connue = nullptr;
    if (suivi.generation != 0) {
        if (connues.empty()) connues.resize(CONNUES);
        connue = &connues[static_cast<std::size_t>(melange / SuiviMetabolites::MORCEAUX_AMONT) % CONNUES];
        if (connue->generation == suivi.generation && connue->hachage == hachage &&
            *connue->enregistrements == enregistrements) {
            return connue->liste;
        }
    }
    SuiviMetabolites::AmontCalcules& morceau =
        suivi.amontCalcules[static_cast<std::size_t>(melange % SuiviMetabolites::MORCEAUX_AMONT)];
    const auto retenir = [&](const std::vector<std::size_t>& cle, const ListeAmont& liste) {
        if (connue != nullptr) *connue = Connue{suivi.generation, hachage, &cle, &liste};
        return &liste;
    };
    {
        std::lock_guard<std::mutex> garde(morceau.verrou);
        const auto calcul = morceau.listes.find(enregistrements);
        if (calcul != morceau.listes.end()) return retenir(calcul->first, calcul->second);
    }
    // A new list is made outside the lock: the threads that make one for the
    // same records at once keep the first one that goes in.
    ListeAmont liste;
    if (liensDUnNiveau_) {
        std::vector<ListeAmont::Composante> composantes;
        composantes.reserve(enregistrements.size());
        for (std::size_t indice : enregistrements) composantes.push_back(suivi.instantanes[indice]);
        liste = ListeAmont(std::move(composantes));
    } else {
        std::vector<Reaction*> liens;
        for (std::size_t indice : enregistrements) {
            const std::set<Reaction*>& reactions = metabolites[indice].reactions;
            liens.insert(liens.end(), reactions.begin(), reactions.end());
        }
        if (enregistrements.size() > 1) {
            std::sort(liens.begin(), liens.end(), std::less<Reaction*>());
            liens.erase(std::unique(liens.begin(), liens.end()), liens.end());
        }
        liste = ListeAmont(std::make_shared<const std::vector<Reaction*>>(std::move(liens)));
    }
    std::lock_guard<std::mutex> garde(morceau.verrou);
    const auto calcul = morceau.listes.try_emplace(std::move(enregistrements), std::move(liste)).first;
    return retenir(calcul->first, calcul->second);
}

void Recherche::rechercheInhibitions(int i) {
    EnsembleNoms potentielsEntrees;
    EnsembleNoms potentielsSorties;
    recherchePotentielsInhibiteurs(i, potentielsEntrees, potentielsSorties);
    rechercheInhibitions_2(potentielsEntrees, potentielsSorties);
    // The input side's names are the frontier of the pass's reaction search.
    if (niveauProduitsEntrees_ != AUCUN_NIVEAU) {
        frontiereEntrees_ = std::make_unique<EnsembleNoms>(std::move(potentielsEntrees));
    }
}

void Recherche::recherchePotentielsInhibiteurs(int i, EnsembleNoms& potentielsEntrees,
                                               EnsembleNoms& potentielsSorties) {
    produitsEntrees_.reset();
    frontiereEntrees_.reset();
    niveauProduitsEntrees_ = AUCUN_NIVEAU;
    if (i == 0) {
        for (const std::string& nom : requete->entrees) potentielsEntrees.inserer(nom);
        return;
    }
    if (i < 0 || static_cast<std::size_t>(i) > reactionsEntrees.size() ||
        static_cast<std::size_t>(i) > reactionsSorties.size()) {
        return;
    }
    niveauProduitsEntrees_ = static_cast<std::size_t>(i - 1);
    // Both sides take the products of the previous level, each on a thread
    // of its own.
    pourChaque(2, reactionsEntrees[i - 1].size() + reactionsSorties[i - 1].size() >= LIGNES_PAR_FIL,
               [&](std::size_t cote) {
                   EnsembleNoms& potentiels = cote == 0 ? potentielsEntrees : potentielsSorties;
                   const std::vector<Reaction>& niveau = (cote == 0 ? reactionsEntrees : reactionsSorties)[i - 1];
                   const auto unParUn = [&] {
                       for (const Reaction& reaction : niveau) {
                           for (const std::string& produit : reaction.produits) potentiels.inserer(produit);
                       }
                   };
                   // A level of many reactions is not counted: its names are
                   // listed on several threads whatever their number.
                   if (niveau.size() < NOMS_EN_PARALLELE &&
                       nombreDeNoms(niveau, &Reaction::produits) < NOMS_EN_PARALLELE) {
                       unParUn();
                       return;
                   }
                   // A large level names most names many times: each goes in once.
                   NomsDuNiveau produits = nomsDuNiveau(niveau, &Reaction::produits);
                   if (!produits.complet) {
                       unParUn();
                       return;
                   }
                   const std::vector<std::uint32_t>& differents = produits.differents;
                   // The names stay in the level as long as the set: it
                   // keeps views, hashed on several threads.
                   std::vector<std::uint64_t> hachages(differents.size());
                   pourTranches(differents.size(), 2048, [&](std::size_t debut, std::size_t fin) {
                       for (std::size_t k = debut; k < fin; ++k) {
                           hachages[k] = TableNoms::hacher(*produits.noms[differents[k]]);
                       }
                   });
                   potentiels.reserver(potentiels.taille() + differents.size());
                   // The names lie all over the level: each one's string is
                   // fetched ahead, then its text.
                   constexpr std::size_t AVANCE = 16;
                   for (std::size_t k = 0; k < differents.size(); ++k) {
                       if (k + AVANCE < differents.size()) precharger(produits.noms[differents[k + AVANCE]]);
                       if (k + AVANCE / 2 < differents.size()) {
                           precharger(produits.noms[differents[k + AVANCE / 2]]->data());
                       }
                       potentiels.insererVue(*produits.noms[differents[k]], hachages[k]);
                   }
                   // The records of the pass take the same names of the
                   // input side's level.
                   if (cote == 0) produitsEntrees_ = std::make_unique<NomsDuNiveau>(std::move(produits));
               });
}

void Recherche::rechercheInhibitions_2(const EnsembleNoms& potentielsEntrees,
                                       const EnsembleNoms& potentielsSorties) {
    FluxTexte& flux = requete->fluxInhibitions;
    // The bank is read by several threads, a block of lines each, in two
    // rounds: the lines that a side takes are found first, then read, each
    // block's inhibitors into vectors of its own that the levels' reserves
    // keep. Once the lines are counted, the room of the levels' copies is
    // made beside the reading: touching that much new memory is the slow
    // part of the copies. The messages are written in bank order at the end.
    struct Trouvee {
        std::size_t position;  // offset of the line in the bank
        std::size_t longueur;
        bool entree;
    };
    struct Ignoree {
        std::size_t position;
        std::string_view texte;
        std::exception_ptr erreur;  // raised by the reader: the run stops at this line
    };
    struct BlocInhibitions {
        std::vector<Trouvee> trouvees;
        std::size_t nombres[2] = {0, 0};  // lines found, per side
        std::vector<Inhibiteur> inhibiteurs[2];
        std::vector<Ignoree> ignorees;  // in bank order
        std::exception_ptr erreur;      // the block could not be read: in place of its messages
    };
    const std::string_view texte = flux.str();
    const std::vector<std::pair<std::size_t, std::size_t>> blocs = flux.blocsRestants(TAILLE_BLOC);
    std::vector<BlocInhibitions> lus(blocs.size());
    pourTranches(blocs.size(), 1, [&](std::size_t k, std::size_t) {
        BlocInhibitions& bloc = lus[k];
        try {
            parcourirLignes(texte, blocs[k].first, blocs[k].second,
                            [&](std::size_t position, std::string_view ligne) {
                std::string_view colonnes[3];
                // A line without an inhibitor name column names nothing.
                if (premieresColonnes(ligne, colonnes, 3) != 3) return;
                const std::string_view nom = colonnes[2];
                const bool entree = potentielsEntrees.contient(nom);
                if (!entree && !potentielsSorties.contient(nom)) return;
                bloc.trouvees.push_back(Trouvee{position, ligne.size(), entree});
                ++bloc.nombres[entree ? 0 : 1];
            });
        } catch (...) {
            bloc.erreur = std::current_exception();
        }
    });
    std::size_t totaux[2] = {0, 0};
    for (const BlocInhibitions& bloc : lus) {
        for (std::size_t cote = 0; cote < 2; ++cote) totaux[cote] += bloc.nombres[cote];
    }

    // The blocks' lines read, each block's inhibitors of each side into a
    // vector of its own; then the levels' reserves made of these vectors
    // and, with -i, the indexes that the reaction search of the pass wants.
    ReserveInhibiteurs reserves[2];
    IndexEC index[2];
    const auto lireInhibiteurs = [&] {
        pourTranches(blocs.size(), 1, [&](std::size_t k, std::size_t) {
            BlocInhibitions& bloc = lus[k];
            if (bloc.erreur) return;
            try {
                for (std::size_t cote = 0; cote < 2; ++cote) bloc.inhibiteurs[cote].reserve(bloc.nombres[cote]);
                for (const Trouvee& trouvee : bloc.trouvees) {
                    const std::string_view ligne = texte.substr(trouvee.position, trouvee.longueur);
                    try {
                        bloc.inhibiteurs[trouvee.entree ? 0 : 1].emplace_back(ligne);
                    } catch (const LigneInvalide&) {
                        bloc.ignorees.push_back(Ignoree{trouvee.position, ligne, nullptr});
                    } catch (...) {
                        bloc.ignorees.push_back(Ignoree{trouvee.position, ligne, std::current_exception()});
                        break;
                    }
                }
            } catch (...) {
                bloc.erreur = std::current_exception();
            }
            std::vector<Trouvee>().swap(bloc.trouvees);
        });
        for (std::size_t cote = 0; cote < 2; ++cote) {
            reserves[cote].reserve(lus.size());
            for (BlocInhibitions& bloc : lus) reserves[cote].push_back(std::move(bloc.inhibiteurs[cote]));
            if (requete->rechercheToutesInhibitions) indexerInhibiteurs(reserves[cote], index[cote]);
        }
    };
    // Beside the reading, the copies' room, sized for every line found: a
    // skipped line leaves one more default inhibitor, dropped below.
    std::vector<Inhibiteur> copies[2];
    std::exception_ptr erreurs[3];  // raised after the messages
    pourChaque(3, blocs.size() > 1, [&](std::size_t tache) {
        try {
            if (tache == 0) {
                lireInhibiteurs();
            } else {
                // Room for hundreds of thousands of inhibitors: its pages
                // are made present side by side before it is filled.
                std::vector<Inhibiteur>& copie = copies[tache - 1];
                copie.reserve(totaux[tache - 1]);
                rendrePresente(copie.data(), copie.capacity() * sizeof(Inhibiteur));
                copie.resize(totaux[tache - 1]);
            }
        } catch (...) {
            erreurs[tache] = std::current_exception();
        }
    });
    for (const BlocInhibitions& bloc : lus) {
        if (bloc.erreur) std::rethrow_exception(bloc.erreur);
        for (const Ignoree& ignoree : bloc.ignorees) {
            if (ignoree.erreur) std::rethrow_exception(ignoree.erreur);
            signalerLigneInhibitions(ignoree.position, ignoree.texte);
        }
    }
    flux.rembobiner();
    for (const std::exception_ptr& erreur : erreurs) {
        if (erreur) std::rethrow_exception(erreur);
    }

    // The levels keep copies, made on several threads, block after block
    // into their places: a level can hold hundreds of thousands of
    // inhibitors.
    std::vector<std::size_t> debuts[2];
    for (std::size_t cote = 0; cote < 2; ++cote) {
        debuts[cote].resize(lus.size() + 1, 0);
        for (std::size_t k = 0; k < lus.size(); ++k) {
            debuts[cote][k + 1] = debuts[cote][k] + reserves[cote][k].size();
        }
        copies[cote].resize(debuts[cote].back());
    }
    pourTranches(lus.size(), 1, [&](std::size_t k, std::size_t) {
        for (std::size_t cote = 0; cote < 2; ++cote) {
            const std::vector<Inhibiteur>& inhibiteurs = reserves[cote][k];
            std::copy(inhibiteurs.begin(), inhibiteurs.end(),
                      copies[cote].begin() + static_cast<std::ptrdiff_t>(debuts[cote][k]));
        }
    });
    inhibiteursEntrees.push_back(std::move(copies[0]));
    inhibiteursSorties.push_back(std::move(copies[1]));
    reservesEntrees_.push_back(std::make_shared<const ReserveInhibiteurs>(std::move(reserves[0])));
    reservesSorties_.push_back(std::make_shared<const ReserveInhibiteurs>(std::move(reserves[1])));
    if (requete->rechercheToutesInhibitions) {
        indexPretEntrees_ = std::move(index[0]);
        indexPretSorties_ = std::move(index[1]);
        niveauIndexPret_ = reservesEntrees_.size() - 1;
    }
}

void Recherche::indexerInhibiteurs(const ReserveInhibiteurs& inhibiteurs, IndexEC& index) {
    index.clear();
    // Each block of the level is indexed on a thread of its own. The bank
    // holds the inhibitors of an EC number together: nearly every EC number
    // is then in one block only, whose entry goes whole into the level's
    // index; the entries of the others are appended in block order.
    std::vector<IndexEC> parBloc(inhibiteurs.size());
    pourTranches(inhibiteurs.size(), 1, [&](std::size_t k, std::size_t) {
        const std::vector<Inhibiteur>& bloc = inhibiteurs[k];
        IndexEC& indexBloc = parBloc[k];
        // Each run of an EC number, and of an origine, is looked up once.
        InhibiteursEC* entree = nullptr;
        std::uint32_t numero = 0;
        for (std::size_t p = 0; p < bloc.size(); ++p) {
            const Inhibiteur& inhibiteur = bloc[p];
            const bool memeEC = entree != nullptr && inhibiteur.numeroEC == bloc[p - 1].numeroEC;
            if (!memeEC) entree = &indexBloc[inhibiteur.numeroEC];
            entree->positions.push_back(&inhibiteur);
            if (!memeEC || inhibiteur.origine != bloc[p - 1].origine) {
                numero = entree->origines
                             .try_emplace(inhibiteur.origine, static_cast<std::uint32_t>(entree->origines.size()))
                             .first->second;
            }
            entree->numerosOrigine.push_back(numero);
        }
        for (auto& [numeroEC, inhibiteursEC] : indexBloc) {
            inhibiteursEC.parOrigine.resize(inhibiteursEC.origines.size());
        }
    });
    // The index is only looked up: room for every entry is made at once.
    std::size_t entrees = 0;
    for (const IndexEC& bloc : parBloc) entrees += bloc.size();
    index.reserve(entrees);
    for (IndexEC& bloc : parBloc) {
        while (!bloc.empty()) {
            auto insertion = index.insert(bloc.extract(bloc.begin()));
            if (insertion.inserted) continue;
            InhibiteursEC& entree = insertion.position->second;
            const InhibiteursEC& suite = insertion.node.mapped();
            // The suite's origines in their order, numbered as the entry's.
            std::vector<std::string_view> origines(suite.origines.size());
            for (const auto& [origine, numero] : suite.origines) origines[numero] = origine;
            std::vector<std::uint32_t> numeros(origines.size());
            for (std::size_t n = 0; n < origines.size(); ++n) {
                numeros[n] = entree.origines
                                 .try_emplace(origines[n], static_cast<std::uint32_t>(entree.origines.size()))
                                 .first->second;
            }
            entree.positions.insert(entree.positions.end(), suite.positions.begin(), suite.positions.end());
            for (const std::uint32_t numero : suite.numerosOrigine) entree.numerosOrigine.push_back(numeros[numero]);
            entree.parOrigine.resize(entree.origines.size());
        }
    }
}

const Recherche::ListesInhibiteurs& Recherche::listesInhibiteurs(
    std::string_view origine, const std::shared_ptr<const ReserveInhibiteurs>& inhibiteurs,
    InhibiteursEC& entree) {
    // The entry's inhibitors in level order, those of the origine in the
    // first list, the others in the second: each list sized first, as an EC
    // number can have thousands of inhibitors.
    const auto remplir = [&](ListesInhibiteurs& listes, std::uint32_t numero) {
        // Converted once per list made, not per inhibitor nor per reaction
        // given lists already made: each conversion counts a reference to
        // the level's inhibitors up and down, on a counter that the threads
        // of every part share.
        const ListeInhibiteurs::Proprietaire proprietaire = inhibiteurs;
        const std::size_t memes = static_cast<std::size_t>(
            std::count(entree.numerosOrigine.begin(), entree.numerosOrigine.end(), numero));
        listes.memeOrigine.reserve(memes);
        listes.autreOrigine.reserve(entree.positions.size() - memes);
        for (std::size_t k = 0; k < entree.positions.size(); ++k) {
            (entree.numerosOrigine[k] == numero ? listes.memeOrigine : listes.autreOrigine)
                .ajouter(entree.positions[k], proprietaire);
        }
    };
    const auto trouvee = entree.origines.find(origine);
    if (trouvee == entree.origines.end()) {
        if (!entree.autreOrigine) remplir(entree.autreOrigine.emplace(), static_cast<std::uint32_t>(-1));
        return *entree.autreOrigine;
    }
    std::unique_ptr<ListesInhibiteurs>& listes = entree.parOrigine[trouvee->second];
    if (!listes) {
        listes = std::make_unique<ListesInhibiteurs>();
        remplir(*listes, trouvee->second);
    }
    return *listes;
}

const Recherche::ListesInhibiteurs& Recherche::listesDe(
    std::string_view numeroEC, std::string_view origine,
    const std::shared_ptr<const ReserveInhibiteurs>& inhibiteurs, IndexEC& index) {
    // The inhibitors of the reaction's own origine make its first list.
    return listesInhibiteurs(origine, inhibiteurs, index.find(numeroEC)->second);
}

void Recherche::signalerLigneReactions(std::size_t position, std::string_view texte) {
    if (!lignesReactionsSignalees_.insert(position).second) return;
    std::cerr << "Ligne ignoree dans la banque de reactions: " << texte << "\n";
}

void Recherche::signalerLigneInhibitions(std::size_t position, std::string_view texte) {
    if (!lignesInhibitionsSignalees_.insert(position).second) return;
    std::cerr << "Ligne ignoree dans la banque d'inhibitions: " << texte << "\n";
}
