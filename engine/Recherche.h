#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "IndexReactions.h"
#include "Inhibiteur.h"
#include "ListeAmont.h"
#include "Metabolite.h"
#include "Reaction.h"
#include "Requete.h"
#include "TableNoms.h"

// A set of names, looked up by view so that a piece of a bank line is tested
// without building a string for it. Only membership matters.
class EnsembleNoms {
public:
    // True when the name was not in the set yet. The set keeps a copy of it.
    bool inserer(std::string_view nom);
    // The same for a name whose text outlives the set, given with its hash
    // (TableNoms::hacher): the set keeps the view.
    bool insererVue(std::string_view nom, std::uint64_t hachage);
    bool contient(std::string_view nom) const {
        const std::size_t trace = empreinte(nom);
        if ((empreintes_[trace / 64] >> (trace % 64) & 1) == 0) return false;
        return table_.trouver(nom, TableNoms::hacher(nom)) != TableNoms::ABSENT;
    }
    std::size_t taille() const { return table_.taille(); }
    // Room for this many names in all, made at once.
    void reserver(std::size_t nombre) { table_.reserver(nombre); }

private:
    // A few bits of each name (its length, its first and last bytes): a name
    // whose bit is clear is not in the set, which spares most lookups when the
    // set is small. Every bank item is tested, so this is the hot path.
    static std::size_t empreinte(std::string_view nom) {
        std::uint32_t debut = 0;
        std::uint32_t fin = 0;
        const std::size_t n = nom.size() < 4 ? nom.size() : 4;
        for (std::size_t k = 0; k < n; ++k) {
            debut = debut << 8 | static_cast<unsigned char>(nom[k]);
            fin = fin << 8 | static_cast<unsigned char>(nom[nom.size() - 1 - k]);
        }
        const std::uint64_t h = (debut * 0x9E3779B1ULL) ^ (fin * 0x85EBCA77ULL) ^ (nom.size() * 0xC2B2AE3DULL);
        return static_cast<std::size_t>((h ^ (h >> 29)) & (BITS - 1));
    }
    static constexpr std::size_t BITS = 1 << 14;

    std::deque<std::string> noms_;  // owns the copied texts; a deque never moves them
    TableNoms table_;
    std::uint64_t empreintes_[BITS / 64] = {};
};

// The level-by-level search: level i of the input side holds the valid
// reactions that consume a product of input level i - 1 (level 0: an input of
// the query); level i of the output side those that produce a substrate of
// output level i - 1 (level 0: an output). The constructor runs every pass.
//
// Stored levels never move their reactions: the metabolite records, the amont
// lists and the assembly's network point into them.
class Recherche {
public:
    Requete* requete;
    std::vector<std::vector<Reaction>> reactionsEntrees;
    std::vector<std::vector<Reaction>> reactionsSorties;
    std::vector<std::vector<Inhibiteur>> inhibiteursEntrees;
    std::vector<std::vector<Inhibiteur>> inhibiteursSorties;
    std::vector<Metabolite> metabolitesEntrees;
    std::vector<Metabolite> metabolitesSorties;

    // Runs the passes: as many as half the depth, rounded up (none for a depth
    // of 0 or less). Each pass is the inhibitor search followed by the
    // reaction search. Both bank streams are left at their start.
    // ArretExecution (a malformed pH column) propagates.
    explicit Recherche(Requete& requete);
    // Frees the levels and the records on several threads.
    ~Recherche();

    Recherche(const Recherche&) = delete;
    Recherche& operator=(const Recherche&) = delete;

    // One pass of the reaction search: reads the reaction bank once and
    // appends level i to both sides, then rewinds the bank.
    void rechercheReactions(int i);

    // The frontier names of pass i: the query's inputs and outputs in pass 0,
    // afterwards the products of input level i - 1 and the substrates of
    // output level i - 1, which also become metabolite records.
    void rechercheSubstratsProduits(int i, EnsembleNoms& frontiereEntrees,
                                    EnsembleNoms& frontiereSorties);

    // The reaction consumes no output, produces no input, names no "?"
    // metabolite, and its Km, Kcat and pH values lie within the query's bounds
    // (a bound pair left at -99999, 99999 checks nothing).
    bool reactionValide(const Reaction& reaction) const;

    // The inhibitor search of pass i: keeps the inhibition lines whose
    // inhibitor is a name the pass counts as present, per side, as level i of
    // inhibiteursEntrees and inhibiteursSorties, then rewinds the bank.
    void rechercheInhibitions(int i);
    void recherchePotentielsInhibiteurs(int i, EnsembleNoms& potentielsEntrees,
                                        EnsembleNoms& potentielsSorties);
    void rechercheInhibitions_2(const EnsembleNoms& potentielsEntrees,
                                const EnsembleNoms& potentielsSorties);

    // Writes "Ligne ignoree dans la banque d'inhibitions: " and the line on
    // the standard error stream, unless the line at that offset of the
    // inhibition bank was already reported in this run. Later readers of the
    // bank (the assembly) report through it too, so a line is reported once.
    void signalerLigneInhibitions(std::size_t position, std::string_view texte);

private:
    // The names of a level's reactions, listed on several threads.
    struct NomsDuNiveau;
    static NomsDuNiveau nomsDuNiveau(const std::vector<Reaction>& niveau,
                                     std::vector<std::string> Reaction::*noms);

    struct HachageIndices {
        std::size_t operator()(const std::vector<std::size_t>& indices) const;
    };
    // Records of one side: the index of each record's name in its list, and
    // the amont lists computed in the current pass, keyed by the indices of
    // the records they unite.
    struct SuiviMetabolites {
        std::unordered_map<std::string, std::size_t> positions;
        // The parts of a level (see PARTIES) share the amont lists, kept in
        // pieces by the hash of their keys, each piece behind its own lock,
        // so that the parts seldom wait for one another.
        struct AmontCalcules {
            std::mutex verrou;
            std::unordered_map<std::vector<std::size_t>, ListeAmont, HachageIndices> listes;
        };
        static constexpr std::size_t MORCEAUX_AMONT = 64;
        std::array<AmontCalcules, MORCEAUX_AMONT> amontCalcules;
        // The number of the records' pass, from 1 on, unique in the process:
        // what the threads keep of the amont lists serves this pass only.
        std::uint64_t generation = 0;
        void oublierAmont() {
            for (AmontCalcules& morceau : amontCalcules) morceau.listes.clear();
        }
        // Per record, its reaction set as a list, made at the start of a pass
        // whose amont lists are unions of them.
        std::vector<ListeAmont::Composante> instantanes;
        // The same made by ajouterEnregistrements with the records' sets,
        // when it could.
        std::vector<ListeAmont::Composante> instantanesPrets;
        // The records' names during a pass, looked up by a hash that the
        // reading threads compute once per name; per number, the record.
        TableNoms noms;
        std::vector<std::size_t> numerosEnregistrement;
    };
    // Adds the names of each reaction of the level (`noms`: its substrates
    // or its products) to the side's records and to the frontier (unless
    // `frontiereFaite`: it holds them already), as
    // ajoutMetabolite adds records. `dejaFaits`, when not nullptr, holds the
    // level's names already listed, and is taken. `listes`, when not
    // nullptr, is emptied, then given the sets as lists, by record, if the
    // records were all made here.
    static void ajouterEnregistrements(std::vector<Reaction>& niveau,
                                       std::vector<std::string> Reaction::*noms,
                                       std::vector<Metabolite>& metabolites,
                                       std::unordered_map<std::string, std::size_t>& positions,
                                       EnsembleNoms& frontiere, bool frontiereFaite,
                                       NomsDuNiveau* dejaFaits,
                                       std::vector<ListeAmont::Composante>* listes);
    // The same, name after name, on one thread.
    static void ajouterUnParUn(std::vector<Reaction>& niveau,
                               std::vector<std::string> Reaction::*noms,
                               std::vector<Metabolite>& metabolites,
                               std::unordered_map<std::string, std::size_t>& positions,
                               EnsembleNoms& frontiere);
    // Gives every record of the side its list when the pass's amont lists
    // are unions of them; forgets the amont lists of the last pass.
    void preparerSuivi(const std::vector<Metabolite>& metabolites, SuiviMetabolites& suivi) const;

    // The two inhibitor lists of a reaction: same origine, other origines.
    struct ListesInhibiteurs {
        ListeInhibiteurs memeOrigine;
        ListeInhibiteurs autreOrigine;
    };
    // A level's inhibitors of one EC number, and the lists made of them for
    // the reactions of that EC number, shared by reactions of one origine.
    // Reactions of an origine that none of these inhibitors has all get the
    // same lists.
    struct InhibiteursEC {
        std::vector<const Inhibiteur*> positions;  // in the level's reserve, in level order
        // Per position, the number of its inhibitor's origine: the lists of
        // an origine are made without comparing texts.
        std::vector<std::uint32_t> numerosOrigine;
        std::unordered_map<std::string_view, std::uint32_t> origines;  // views into the level
        std::vector<std::unique_ptr<ListesInhibiteurs>> parOrigine;     // by number
        std::optional<ListesInhibiteurs> autreOrigine;
    };
    using IndexEC = std::unordered_map<std::string_view, InhibiteursEC>;
    // The inhibitors of a level of one side, as the blocks of the bank gave
    // them, a vector per block: they never move, the reactions' lists and the
    // index point to them.
    using ReserveInhibiteurs = std::vector<std::vector<Inhibiteur>>;

    static void indexerInhibiteurs(const ReserveInhibiteurs& inhibiteurs, IndexEC& index);
    // The lists of a reaction of the entry's EC number and of the given
    // origine, made on first use.
    static const ListesInhibiteurs& listesInhibiteurs(
        std::string_view origine, const std::shared_ptr<const ReserveInhibiteurs>& inhibiteurs,
        InhibiteursEC& entree);

    // Those of the products of the input side's last level, listed by the
    // inhibitor search of the pass for the records of the same pass, and
    // the set of them that it made, for the input side's frontier. The
    // number of that level, or AUCUN_NIVEAU.
    std::unique_ptr<NomsDuNiveau> produitsEntrees_;
    std::unique_ptr<EnsembleNoms> frontiereEntrees_;
    std::size_t niveauProduitsEntrees_ = AUCUN_NIVEAU;

    // The tests of a pass that need nothing but the line and what the pass
    // read before it; any thread may run them.
    struct Voies;
    struct LigneLue;
    struct BlocLu;
    struct Prise;
    struct PartieNiveau;
    void lireBloc(const Voies& voies, std::string_view texte, std::size_t debut, std::size_t fin,
                  BlocLu& bloc);
    // What one side of the pass does with a line that its ways want, in bank
    // order: the test against the part's level and, for a line that it takes,
    // the inhibitor lists or the amont list of the way that takes it. The
    // line's reaction stays where it was read: both sides only compare it
    // until the pass ends.
    void retenirLigne(int i, LigneLue& lue, bool entree, PartieNiveau& partie);
    // The lines that the parts of one side took, in list order.
    static std::vector<const Prise*> listeEnOrdre(std::vector<PartieNiveau>& parties);
    // Makes the level `taille` default reactions long (never shorter).
    static void allongerNiveau(std::vector<Reaction>& niveau, std::size_t taille);
    // Fills each side's level with the reactions of the lines in its list,
    // moved out of their lines (a line that both sides took gives a copy to
    // one of them), with what their ways gave them.
    static void remplirNiveaux(const std::vector<const Prise*> (&listes)[2], std::vector<Reaction> (&niveaux)[2]);

    // A level is built in this many parts, by EC number, each by a thread of
    // its own: equal reactions, and reactions of one key, have one EC number,
    // so each part decides alone.
    static constexpr std::size_t PARTIES = 4;
    // The inhibitor lists of a reaction of the given EC number and origine.
    const ListesInhibiteurs& listesDe(std::string_view numeroEC, std::string_view origine,
                                      const std::shared_ptr<const ReserveInhibiteurs>& inhibiteurs,
                                      IndexEC& index);

    // The reactions of the given records (their indices, as enregistrementsDe
    // gives them): the union of their sets, ascending address; nullptr for no
    // record. Reactions that continue the same records within a pass share
    // one list, kept until the pass ends.
    const ListeAmont* rechercheAmont(std::vector<std::size_t> enregistrements,
                                     const std::vector<Metabolite>& metabolites,
                                     SuiviMetabolites& suivi);
    // The indices of the records named after the given names (with their
    // std::hash), ascending.
    static std::vector<std::size_t> enregistrementsDe(const std::vector<std::string>& noms,
                                                      const std::uint64_t* hachages,
                                                      const SuiviMetabolites& suivi);

    // Writes the skip message of a reaction bank line the first time that
    // line is skipped in this search.
    void signalerLigneReactions(std::size_t position, std::string_view texte);

    std::unordered_set<std::string> entreesRequete_;
    std::unordered_set<std::string> sortiesRequete_;
    // The inhibitors of each level, which the reactions' lists refer to.
    std::vector<std::shared_ptr<const ReserveInhibiteurs>> reservesEntrees_;
    std::vector<std::shared_ptr<const ReserveInhibiteurs>> reservesSorties_;
    // The inhibitors of the current pass's level by EC number, with -i only.
    IndexEC indexInhibiteursEntrees_;
    IndexEC indexInhibiteursSorties_;
    // The same made by the inhibitor search for the level numbered
    // niveauIndexPret_, taken by the reaction search of that level.
    static constexpr std::size_t AUCUN_NIVEAU = static_cast<std::size_t>(-1);
    IndexEC indexPretEntrees_;
    IndexEC indexPretSorties_;
    std::size_t niveauIndexPret_ = AUCUN_NIVEAU;
    SuiviMetabolites suiviEntrees_;
    SuiviMetabolites suiviSorties_;
    // The records of the current pass hold reactions of level 0 only (pass
    // 1): its amont lists are kept as unions of their sets.
    bool liensDUnNiveau_ = false;
    std::unordered_set<std::size_t> lignesReactionsSignalees_;
    std::unordered_set<std::size_t> lignesInhibitionsSignalees_;
};
