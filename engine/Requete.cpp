#include "Requete.h"

#include <zlib.h>
#ifdef RENACLE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <atomic>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "ArretExecution.h"
#include "ReserveFils.h"
#include "parallele.h"
#include "fonctions.h"

namespace {

// The header line of a raw BKMS export (nineteen columns, no final tab).
constexpr std::string_view ENTETE_BKMS =
    "ID\tEC_Number\tRecommended_Name\tReaction\tReaction_ID_BRENDA\tReaction_ID_KEGG\t"
    "Reaction_ID_MetaCyc\tReaction_ID_SABIO_RK\tBRENDA_Pathway_Name\tKEGG_Pathway_ID\t"
    "KEGG_Pathway_Name\tMetaCyc_Pathway_ID\tMetaCyc_Pathway_Name\tStoichiometry_Check\t"
    "Missing_Substrate\tMissing_Product\tCommentary_KEGG\tCommentary_MetaCyc\tRemark";

// One read of a bank: a fixed buffer, filled with at most one byte less than
// its size per read.
constexpr std::size_t TAILLE_TAMPON = 1000000;
constexpr unsigned LECTURE_MAX = 999999;

// Deflate cannot expand data by more than this factor; a gzip trailer that
// announces more than this is not trusted for the reservation.
constexpr std::uintmax_t RAPPORT_DEFLATE_MAX = 1032;

const char* const AIDE =
    "DESCRIPTION\n"
    "    Renacle permet de construire un reseau enzymatique reliant des elements\n"
    "    d'entree et de sorties avec un ensemble de reactions enzymatique.\n"
    "    Le reseau est ecrit dans un fichier XML au format SBML de niveau 2\n"
    "\n"
    "OPTIONS\n"
    "    -h     Afficher l'aide\n"
    "\n"
    "    -in    Metabolite-s d'entree du reseau\n"
    "           -in \"e1;e2\"\n"
    "\n"
    "    -out   Metabolite-s de sortie du reseau\n"
    "           -out \"s1;s2\"\n"
    "\n"
    "    -p     Profondeur du reseau, soit le nombre maximal de reaction pour aller d'une\n"
    "           entree a une sortie. de 1 a 4\n"
    "           -p 1\n"
    "\n"
    "    -pi    Recherche de connexions au profondeur inf\xC3\xA9rieures a p\n"
    "\n"
    "    -i     Faire la recherche de toutes les inhibitions possibles\n"
    "           [DEFAUT] ne le fait pas\n"
    "           -i\n"
    "\n"
    "    -br    Chemin vers la banque de reactions (fichier compresse ou non)\n"
    "           -br .\\BrendaReactions.gz [DEFAUT]\n"
    "\n"
    "    -bi    Chemin vers la banque d'inhibitions (fichier compresse ou non)\n"
    "           -bi .\\BrendaInhibitions.gz [DEFAUT]\n"
    "\n"
    "    -km    Definir les valeurs limites du km\n"
    "           -km \"min:max\"\n"
    "\n"
    "    -kcat  Definir les valeurs limites du km\n"
    "           -km \"min:max\"\n"
    "\n"
    "    -ph    Definir les valeurs limites du ph\n"
    "           -ph \"min:max\"\n"
    "\n"
    "    -ki    Definir les valeurs limites du ki\n"
    "           -ki \"min:max\"\n"
    "\n"
    "    -ic50  Definir les valeurs limites du ic50\n"
    "           -ic50 \"min:max\"\n"
    "\n"
    "    -o     Nom du fichier de sortie contenant le reseau\n"
    "           -o output.xml [DEFAUT]\n"
    "\n"
    "    -l     Nom du fichier de sortiecontenant la liste des reactions\n"
    "           -l liste.csv [DEFAUT]\n"
    "\n";

// The two bound fields of a bound type (0 Km, 1 Kcat, 2 pH, 3 Ki, 4 IC50);
// false for any other type.
bool bornesDuType(Requete& requete, int type, float*& min, float*& max) {
    switch (type) {
        case 0: min = &requete.kmMin; max = &requete.kmMax; return true;
        case 1: min = &requete.kcatMin; max = &requete.kcatMax; return true;
        case 2: min = &requete.phMin; max = &requete.phMax; return true;
        case 3: min = &requete.kiMin; max = &requete.kiMax; return true;
        case 4: min = &requete.ic50Min; max = &requete.ic50Max; return true;
        default: return false;
    }
}

// A bound text as a float: the whole text must be one number, and its value
// must fit a float (an overflow or an underflow is refused).
bool lireBorne(const std::string& texte, float& valeur) {
    return estFloat(texte) && lireFloat(texte, valeur);
}

// A depth: only digits, at least one, and a value from 1 to 4.
bool lireProfondeur(const std::string& texte, int& profondeur) {
    if (texte.empty()) return false;
    for (const char& c : texte) {
        if (!estNumerique(c)) return false;
    }
    int valeur = 0;
    if (!lireInt(texte, valeur) || valeur < 1 || valeur > 4) return false;
    profondeur = valeur;
    return true;
}

// Cuts a text at a separator string into views of the text, by the rules of
// split(): a separator at position 0 (or none at all) leaves the whole text as
// the only piece, a final separator adds no empty piece, an empty text gives
// no piece.
void couper(std::string_view texte, std::string_view separateur, std::vector<std::string_view>& pieces) {
    pieces.clear();
    if (texte.empty()) return;
    std::size_t trouve = separateur.empty() ? 0 : texte.find(separateur);
    if (trouve == std::string_view::npos || trouve == 0) {
        pieces.push_back(texte);
        return;
    }
    std::size_t position = 0;
    while (trouve != std::string_view::npos) {
        pieces.push_back(texte.substr(position, trouve - position));
        position = trouve + separateur.size();
        trouve = texte.find(separateur, position);
    }
    if (position < texte.size()) pieces.push_back(texte.substr(position));
}

// Column 3 (the equation) and columns 1 and 2 of a raw line, cut at tabs as
// split() would. False when the line has fewer than four columns.
bool colonnesBKMS(std::string_view ligne, std::string_view& ec, std::string_view& nom,
                  std::string_view& equation) {
    std::size_t tabs[4];
    std::size_t debut = 0;
    int trouves = 0;
    while (trouves < 4) {
        const std::size_t tab = ligne.find('\t', debut);
        if (tab == std::string_view::npos) break;
        tabs[trouves++] = tab;
        debut = tab + 1;
    }
    // Column 3 exists after a fourth tab, or when text follows the third one
    // (a tab that ends the line adds no column).
    if (trouves < 3) return false;
    const std::size_t debutEquation = tabs[2] + 1;
    if (trouves == 3 && debutEquation >= ligne.size()) return false;
    const std::size_t finEquation = trouves == 4 ? tabs[3] : ligne.size();
    ec = ligne.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1);
    nom = ligne.substr(tabs[1] + 1, tabs[2] - tabs[1] - 1);
    equation = ligne.substr(debutEquation, finEquation - debutEquation);
    return true;
}

// The uncompressed size that the last four bytes of a gzip file of `taille`
// bytes record, or 0 when deflate could not reach it from that many bytes.
std::uintmax_t tailleAnnoncee(const unsigned char* fin, std::uintmax_t taille) {
    const std::uintmax_t annoncee = static_cast<std::uintmax_t>(fin[0]) |
                                    static_cast<std::uintmax_t>(fin[1]) << 8 |
                                    static_cast<std::uintmax_t>(fin[2]) << 16 |
                                    static_cast<std::uintmax_t>(fin[3]) << 24;
    return annoncee <= taille * RAPPORT_DEFLATE_MAX ? annoncee : 0;
}

// The size that the loaded bank will roughly take: the file's size when it is
// plain, the size recorded in the gzip trailer when that is plausible. Zero
// when it cannot be told (a pipe, a missing file): the stream then grows as it
// is filled.
std::uintmax_t tailleEstimee(const std::string& chemin) {
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return 0;
    const std::uintmax_t taille = std::filesystem::file_size(chemin, erreur);
    if (erreur || taille < 18) return erreur ? 0 : taille;
    std::ifstream fichier(chemin, std::ios::binary);
    unsigned char magique[2] = {0, 0};
    unsigned char fin[4] = {0, 0, 0, 0};
    if (!fichier.read(reinterpret_cast<char*>(magique), 2)) return 0;
    if (magique[0] != 0x1f || magique[1] != 0x8b) return taille;
    if (!fichier.seekg(-4, std::ios::end) || !fichier.read(reinterpret_cast<char*>(fin), 4)) return 0;
    return tailleAnnoncee(fin, taille);
}

// Drops, in place, each carriage return of [debut, fin) that a line feed
// follows, and one that ends the text (then `crFinal` is set): returns the
// new end.
char* retirerRetoursChariot(char* debut, char* fin, bool& crFinal) {
    crFinal = false;
    char* ecrit = debut;
    const char* lu = debut;
    for (;;) {
        const char* cr = static_cast<const char*>(std::memchr(lu, '\r', static_cast<std::size_t>(fin - lu)));
        const char* finCopie = cr == nullptr ? fin : cr;
        if (ecrit != lu) std::memmove(ecrit, lu, static_cast<std::size_t>(finCopie - lu));
        ecrit += finCopie - lu;
        if (cr == nullptr) break;
        if (cr + 1 == fin) {
            crFinal = true;
            break;
        }
        if (cr[1] != '\n') *ecrit++ = '\r';
        lu = cr + 1;
    }
    return ecrit;
}

#ifdef RENACLE_LIBDEFLATE
// The first line of a gzip file is the raw export's header: its first bytes
// are inflated to tell.
bool commenceParEnteteBKMS(const unsigned char* octets, std::size_t taille) {
    z_stream flux{};
    if (inflateInit2(&flux, 16 + MAX_WBITS) != Z_OK) return false;
    char debut[ENTETE_BKMS.size() + 2];
    flux.next_in = const_cast<unsigned char*>(octets);
    flux.avail_in = static_cast<uInt>(std::min<std::size_t>(taille, 1u << 30));
    flux.next_out = reinterpret_cast<unsigned char*>(debut);
    flux.avail_out = sizeof debut;
    int etat = Z_OK;
    while (etat == Z_OK && flux.avail_out > 0) etat = inflate(&flux, Z_NO_FLUSH);
    const std::size_t lus = sizeof debut - flux.avail_out;
    inflateEnd(&flux);
    std::string_view ligne(debut, lus);
    const std::size_t finLigne = ligne.find('\n');
    if (finLigne != std::string_view::npos) {
        ligne = ligne.substr(0, finLigne);
    } else if (lus == sizeof debut) {
        return false;  // a longer first line
    }
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    return ligne == ENTETE_BKMS;
}

// Makes the pages of a fresh block of memory present, on a few threads, while
// the caller writes into it from its start: inflating a bank of 150 MB into
// untouched memory would otherwise stop at each of its 40 000 pages for the
// kernel, on one thread. The threads take pieces from the start on, ahead of
// the writing. Only the pages are made present; the bytes are left as they
// are. Where the system cannot do it, nothing is done. The threads are
// waited for when the object goes.
class PreparationPages {
public:
    PreparationPages(char* debut, std::size_t taille) {
#if defined(MADV_POPULATE_WRITE)
        const long page = ::sysconf(_SC_PAGESIZE);
        if (page <= 0 || taille == 0) return;
        const auto taillePage = static_cast<std::uintptr_t>(page);
        premier_ = (reinterpret_cast<std::uintptr_t>(debut) + taillePage - 1) / taillePage * taillePage;
        fin_ = (reinterpret_cast<std::uintptr_t>(debut) + taille) / taillePage * taillePage;
        if (fin_ <= premier_) return;
        piece_ = (PIECE + taillePage - 1) / taillePage * taillePage;
        for (std::size_t k = 0; k < FILS; ++k) {
            try {
                fils_.emplace_back([this] { preparer(); });
            } catch (const std::system_error&) {
                break;  // the rest is made present as it is written
            }
        }
#else
        (void)debut;
        (void)taille;
#endif
    }
    ~PreparationPages() {
        arret_ = true;
        for (Fil& fil : fils_) fil.join();
    }
    PreparationPages(const PreparationPages&) = delete;
    PreparationPages& operator=(const PreparationPages&) = delete;

private:
    static constexpr std::size_t FILS = 4;
    static constexpr std::uintptr_t PIECE = std::uintptr_t{1} << 21;

    void preparer() {
#if defined(MADV_POPULATE_WRITE)
        while (!arret_) {
            const std::uintptr_t a = premier_ + suivante_.fetch_add(1) * piece_;
            if (a >= fin_) return;
            ::madvise(reinterpret_cast<void*>(a), static_cast<std::size_t>(std::min(piece_, fin_ - a)),
                      MADV_POPULATE_WRITE);
        }
#endif
    }

    std::uintptr_t premier_ = 0;
    std::uintptr_t fin_ = 0;
    std::uintptr_t piece_ = 0;
    std::atomic<std::uintptr_t> suivante_{0};
    std::atomic<bool> arret_{false};
    std::vector<Fil> fils_;
};

// The first carriage return of the text, looked for by several threads
// (nullptr: none): a bank has usually none, and the serial search would
// read its 150 MB on one thread.
char* premierRetourChariot(char* debut, char* fin) {
    const auto taille = static_cast<std::size_t>(fin - debut);
    std::atomic<std::size_t> premier{taille};
    pourTranches(taille, std::size_t{1} << 22, [&](std::size_t a, std::size_t b) {
        if (a >= premier.load()) return;
        const void* cr = std::memchr(debut + a, '\r', b - a);
        if (cr == nullptr) return;
        const auto position = static_cast<std::size_t>(static_cast<const char*>(cr) - debut);
        std::size_t actuel = premier.load();
        while (position < actuel && !premier.compare_exchange_weak(actuel, position)) {
        }
    });
    return premier.load() == taille ? nullptr : debut + premier.load();
}

// Loads a bank that is one gzip member, the usual form, in a single call of
// libdeflate, which inflates about half again as fast as zlib's stream, right
// into the end of the stream: each carriage return before a line feed, and
// one that ends the file, is dropped, and a last line gets its line end, as
// the line-by-line loading does. False, with the stream as it was, for any
// other file (plain, raw export of reactions, several members, a trailer
// that does not give the size, damaged data): zlib then reads it, and
// reports what is wrong with it.
bool chargerGzipEnUneFois(const std::string& chemin, bool banqueReactions, FluxTexte& cible) {
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return false;
    const std::uintmax_t taille = std::filesystem::file_size(chemin, erreur);
    if (erreur || taille < 18 || taille > (std::uintmax_t{1} << 32)) return false;
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) return false;
    // The magic bytes and the size in the trailer come first: the room for
    // the text is then made ready while the file is read.
    unsigned char entete[2] = {0, 0};
    unsigned char queue[4] = {0, 0, 0, 0};
    if (!fichier.read(reinterpret_cast<char*>(entete), 2) ||
        !fichier.seekg(static_cast<std::streamoff>(taille - 4)) ||
        !fichier.read(reinterpret_cast<char*>(queue), 4) || !fichier.seekg(0)) {
        return false;
    }
    if (entete[0] != 0x1f || entete[1] != 0x8b) return false;
    // An empty bank (a trailer of 0) goes through zlib as well.
    const auto annoncee = static_cast<std::size_t>(tailleAnnoncee(queue, taille));
    if (annoncee == 0) return false;

    const std::size_t debut = cible.str().size();
    char* texte = nullptr;
    try {
        cible.reserver(debut + annoncee + 1);
        texte = cible.ajouterPlace(annoncee);
    } catch (const std::exception&) {
        cible.raccourcir(debut);
        return false;
    }
    std::unique_ptr<unsigned char[]> octets;
    try {
        octets.reset(new unsigned char[static_cast<std::size_t>(taille)]);
    } catch (const std::bad_alloc&) {
        cible.raccourcir(debut);
        return false;
    }
    if (!fichier.read(reinterpret_cast<char*>(octets.get()), static_cast<std::streamsize>(taille)) ||
        fichier.gcount() != static_cast<std::streamsize>(taille)) {
        cible.raccourcir(debut);
        return false;
    }
    if (banqueReactions && commenceParEnteteBKMS(octets.get(), static_cast<std::size_t>(taille))) {
        cible.raccourcir(debut);
        return false;
    }
    // A size in the trailer beyond what text commonly compresses from is not
    // trusted with memory made ready in advance.
    std::optional<PreparationPages> preparation;
    preparation.emplace(texte, annoncee <= 32 * taille ? annoncee : 0);

    libdeflate_decompressor* decompresseur = libdeflate_alloc_decompressor();
    if (decompresseur == nullptr) {
        cible.raccourcir(debut);
        return false;
    }
    std::size_t consommes = 0;
    std::size_t produits = 0;
    const libdeflate_result resultat = libdeflate_gzip_decompress_ex(
        decompresseur, octets.get(), static_cast<std::size_t>(taille), texte, annoncee, &consommes, &produits);
    libdeflate_free_decompressor(decompresseur);
    preparation.reset();
    octets.reset();
    if (resultat != LIBDEFLATE_SUCCESS || consommes != taille || produits != annoncee) {
        cible.raccourcir(debut);
        return false;
    }

    bool ligneOuverte = false;
    char* const retour = premierRetourChariot(texte, texte + annoncee);
    char* const ecrit =
        retour == nullptr ? texte + annoncee : retirerRetoursChariot(retour, texte + annoncee, ligneOuverte);
    if (ecrit != texte && ecrit[-1] != '\n') ligneOuverte = true;
    cible.raccourcir(debut + static_cast<std::size_t>(ecrit - texte));
    if (ligneOuverte) cible.ecrire('\n');
    return true;
}
#endif

}  // namespace

bool memeFichier(const std::string& premier, const std::string& second) {
    namespace fs = std::filesystem;
    std::error_code erreur;
    const fs::file_status etat = fs::status(premier, erreur);
    if (fs::exists(etat) && !fs::is_regular_file(etat)) return false;
    if (premier == second) return true;
    if (fs::equivalent(premier, second, erreur)) return true;
    std::error_code erreurPremier;
    std::error_code erreurSecond;
    const fs::path cheminPremier = fs::weakly_canonical(fs::absolute(premier, erreurPremier), erreurPremier);
    const fs::path cheminSecond = fs::weakly_canonical(fs::absolute(second, erreurSecond), erreurSecond);
    return !erreurPremier && !erreurSecond && cheminPremier == cheminSecond;
}

namespace {

// Loads the reaction bank, then the inhibition bank. When both are regular
// files the inhibition bank is read on a second thread meanwhile: the two
// loads fill different members, and only the reaction bank writes messages
// (on this thread). An unreadable reaction bank is reported first, as when
// the banks are read one after the other; a pipe or a device is read alone.
void chargerBanques(Requete& requete, const std::string& reactions, const std::string& inhibitions) {
    std::error_code erreur;
    const bool fichiers = std::filesystem::is_regular_file(reactions, erreur) &&
                          std::filesystem::is_regular_file(inhibitions, erreur);
    std::thread lecteur;
    std::exception_ptr echecInhibitions;
    if (fichiers) {
        try {
            lecteur = std::thread([&] {
                try {
                    requete.decompression(inhibitions, "inhibitions");
                } catch (...) {
                    echecInhibitions = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the banks are read one after the other.
        }
    }
    std::exception_ptr echecReactions;
    try {
        requete.decompression(reactions, "reactions");
    } catch (...) {
        echecReactions = std::current_exception();
    }
    if (lecteur.joinable()) {
        lecteur.join();
    } else if (!echecReactions) {
        requete.decompression(inhibitions, "inhibitions");
    }
    if (echecReactions) std::rethrow_exception(echecReactions);
    if (echecInhibitions) std::rethrow_exception(echecInhibitions);
}

// Reads the chunks of a gzip file on a second thread, up to two chunks ahead
// of the one being processed, so that decompressing and cutting lines
// overlap. The chunks come in file order, each of at most LECTURE_MAX bytes
// read by one gzread into a buffer of TAILLE_TAMPON bytes; the last one is
// the read that fails, that returns 0, or that returns less than LECTURE_MAX
// at the end of the file. Without a thread the chunks are read when asked.
class LecteurAvance {
public:
    explicit LecteurAvance(gzFile fichier) : fichier_(fichier) {
        for (auto& tampon : tampons_) tampon.reset(new char[TAILLE_TAMPON]);
        try {
            fil_ = std::thread([this] { lire(); });
        } catch (const std::system_error&) {
            synchrone_ = true;
        }
    }
    ~LecteurAvance() { arreter(); }
    LecteurAvance(const LecteurAvance&) = delete;
    LecteurAvance& operator=(const LecteurAvance&) = delete;

    // The next chunk: the result of its gzread (negative on an error), its
    // data, valid until the next call, and whether it is the last one.
    int suivant(char*& donnees, bool& dernier) {
        if (synchrone_) {
            donnees = tampons_[0].get();
            const int lus = gzread(fichier_, donnees, LECTURE_MAX);
            dernier = estDernier(lus);
            return lus;
        }
        std::unique_lock<std::mutex> verrou(mutex_);
        if (enCours_) {
            ++consommes_;
            enCours_ = false;
            condition_.notify_all();
        }
        condition_.wait(verrou, [this] { return produits_ > consommes_; });
        const std::size_t place = consommes_ % NOMBRE;
        enCours_ = true;
        donnees = tampons_[place].get();
        dernier = derniers_[place];
        return longueurs_[place];
    }

    // Waits for the reading thread; afterwards the file is free for
    // gzerror and gzclose.
    void arreter() {
        if (!fil_.joinable()) return;
        {
            std::lock_guard<std::mutex> verrou(mutex_);
            arret_ = true;
        }
        condition_.notify_all();
        fil_.join();
    }

private:
    static constexpr std::size_t NOMBRE = 3;

    bool estDernier(int lus) const {
        return !(lus > 0 && (static_cast<unsigned>(lus) == LECTURE_MAX || !gzeof(fichier_)));
    }

    void lire() {
        for (;;) {
            std::size_t place;
            {
                std::unique_lock<std::mutex> verrou(mutex_);
                condition_.wait(verrou, [this] { return arret_ || produits_ - consommes_ < NOMBRE; });
                if (arret_) return;
                place = produits_ % NOMBRE;
            }
            const int lus = gzread(fichier_, tampons_[place].get(), LECTURE_MAX);
            const bool dernier = estDernier(lus);
            {
                std::lock_guard<std::mutex> verrou(mutex_);
                longueurs_[place] = lus;
                derniers_[place] = dernier;
                ++produits_;
            }
            condition_.notify_all();
            if (dernier) return;
        }
    }

    gzFile fichier_;
    std::unique_ptr<char[]> tampons_[NOMBRE];
    int longueurs_[NOMBRE] = {};
    bool derniers_[NOMBRE] = {};
    std::size_t produits_ = 0;   // chunks read
    std::size_t consommes_ = 0;  // chunks processed and given back
    bool enCours_ = false;       // the chunk at consommes_ is being processed
    bool arret_ = false;
    bool synchrone_ = false;
    std::mutex mutex_;
    std::condition_variable condition_;
    std::thread fil_;
};

// Closes the gzip file on every way out of the loading.
class FichierGz {
public:
    explicit FichierGz(gzFile fichier) : fichier_(fichier) {}
    ~FichierGz() {
        if (fichier_ != nullptr) gzclose(fichier_);
    }
    FichierGz(const FichierGz&) = delete;
    FichierGz& operator=(const FichierGz&) = delete;

    gzFile get() const { return fichier_; }
    int fermer() {
        const int resultat = gzclose(fichier_);
        fichier_ = nullptr;
        return resultat;
    }

private:
    gzFile fichier_;
};

}  // namespace

Requete::Requete(int& argc, char** const& argv) {
    if (argc < 2) afficher_aide();
    if (index(argv, argc, "-h") != -1) afficher_aide();

    // A match at position 0 is the program's name, not an option.
    auto donnee = [&](const char* option) { return index(argv, argc, option) > 0; };
    // The argument after the option, when the option is given and is not the
    // last argument.
    auto valeur = [&](const char* option, std::string& texte) {
        const int position = index(argv, argc, option);
        if (position <= 0 || position >= argc - 1) return false;
        const char* suivant = argv[position + 1];
        texte = suivant != nullptr ? suivant : "";
        return true;
    };

    // Every problem is reported, in the order of the options, before the run
    // ends: the messages are gathered here and thrown together.
    std::string messages;
    bool erreur = false;
    auto signaler = [&](const char* message) {
        messages += message;
        erreur = true;
    };
    std::string texte;

    if (valeur("-in", texte)) {
        entrees = split(texte, ';');
    } else {
        signaler("Les entrees du reseau sont manquantes\n");
    }

    if (valeur("-out", texte)) {
        sorties = split(texte, ';');
    } else {
        signaler("Les sorties du reseau sont manquantes\n");
    }

    profondeur = 1;
    if (donnee("-p")) {
        if (!valeur("-p", texte) || !lireProfondeur(texte, profondeur)) {
            signaler("Valeur pour la profondeur non valide !\n");
        }
    }

    rechercheProfondeursInferieures = donnee("-pi");

    std::string banqueReactions;
    if (!valeur("-br", banqueReactions)) signaler("La banque de reactions est manquante\n");

    // A list written over the network file would leave the list alone in it:
    // such a command line is refused, and no bank is loaded for it.
    std::string sortie;
    std::string liste;
    valeur("-o", sortie);
    valeur("-l", liste);
    const bool listeSurReseau = !sortie.empty() && !liste.empty() && memeFichier(sortie, liste);

    std::string banqueInhibitions;
    if (valeur("-bi", banqueInhibitions)) {
        // Without an earlier error nothing has been gathered yet, so an
        // unreadable bank ends the run with its own message alone.
        if (!erreur && !listeSurReseau) {
            chargerBanques(*this, banqueReactions, banqueInhibitions);
        }
    } else {
        signaler("La banque d'inhibitions est manquante\n");
    }

    fichierSortie.clear();
    valeur("-o", fichierSortie);

    formatMto = donnee("-mto");

    valeur("-l", fichierListe);
    if (listeSurReseau) {
        messages += "Le fichier de la liste et le fichier du reseau sont le meme fichier: " + fichierListe + "\n";
        erreur = true;
    }

    rechercheToutesInhibitions = donnee("-i");

    static const char* const optionsBornes[5] = {"-km", "-kcat", "-ph", "-ki", "-ic50"};
    static const char* const manquantes[5] = {
        "Valeur du KM manquante\n", "Valeur du Kcat manquante\n", "Valeur du pH manquante\n",
        "Valeur du Ki manquante\n", "Valeur du Ic50 manquante\n"};
    for (int type = 0; type < 5; ++type) {
        if (valeur(optionsBornes[type], texte)) {
            // A malformed bound ends the run at once, after the messages
            // gathered so far.
            try {
                intervalleConstante(type, texte);
            } catch (const ArretExecution& arret) {
                throw ArretExecution(messages + arret.message(), arret.statut());
            }
        } else if (donnee(optionsBornes[type])) {
            signaler(manquantes[type]);
        }
    }

    if (erreur) throw ArretExecution(messages, 1);
}

void Requete::afficher_aide() {
    std::cout << AIDE << std::endl;
    throw ArretExecution("", 0);
}

void Requete::intervalleConstante(int type, std::string valeur) {
    const std::vector<std::string> pieces = split(valeur, ':');
    if (pieces.size() != 2) {
        throw ArretExecution("/!\\ Les valeurs suivantes ne sont pas au bon format: " + valeur + "\n", 1);
    }
    float min = 0.0f;
    float max = 0.0f;
    if (!lireBorne(pieces[0], min) || !lireBorne(pieces[1], max)) {
        throw ArretExecution(
            "/!\\ Les valeurs de " + itos(type) + ": " + valeur + " ne sont pas valides\n", 1);
    }
    float* borneMin = nullptr;
    float* borneMax = nullptr;
    if (!bornesDuType(*this, type, borneMin, borneMax)) return;
    *borneMin = min;
    *borneMax = max;
}

void Requete::intervalleConstante(int type, std::string min, std::string max) {
    float* borneMin = nullptr;
    float* borneMax = nullptr;
    if (!bornesDuType(*this, type, borneMin, borneMax)) return;
    float valeur = 0.0f;
    if (lireBorne(min, valeur)) *borneMin = valeur;
    if (lireBorne(max, valeur)) *borneMax = valeur;
}

void Requete::traitement_substrats_produits_BKMS(const std::vector<std::string>& participants,
                                                 FluxTexte* flux) {
    for (std::size_t i = 0; i < participants.size(); ++i) {
        const std::string& participant = participants[i];
        std::size_t chiffres = 0;
        while (chiffres < participant.size() && estNumerique(participant[chiffres])) ++chiffres;
        if (chiffres > 0 && chiffres < participant.size() && participant[chiffres] == ' ') {
            // "2  H2O" is written "2|H2O": the blanks between the coefficient
            // and the name are dropped.
            std::size_t nom = chiffres;
            while (nom < participant.size() && participant[nom] == ' ') ++nom;
            flux->ecrire(std::string_view(participant).substr(0, chiffres));
            flux->ecrire('|');
            flux->ecrire(std::string_view(participant).substr(nom));
        } else {
            flux->ecrire(participant);
        }
        if (i + 1 < participants.size()) flux->ecrire("-+-");
    }
    // A side without participants is an empty column.
    flux->ecrire('\t');
}

void Requete::decompression(std::string chemin, std::string type) {
    const bool banqueReactions = type == "reactions";
    FluxTexte& cible = banqueReactions ? fluxReactions : fluxInhibitions;
    const std::string illisible = "/!\\ Impossible de lire le fichier " + chemin + "\n";
#ifdef RENACLE_LIBDEFLATE
    if (chargerGzipEnUneFois(chemin, banqueReactions, cible)) return;
#endif

    FichierGz fichier(gzopen(chemin.c_str(), "r"));
    if (fichier.get() == nullptr) throw ArretExecution(illisible, 1);
    // A larger input buffer than zlib's default: fewer system reads.
    gzbuffer(fichier.get(), 1u << 17);

    // Reserving the bank's size at once spares the copies of a growing
    // stream; it is only a hint, dropped when the memory cannot be had.
    const std::uintmax_t estimation = tailleEstimee(chemin);
    if (estimation > 0) {
        try {
            cible.reserver(cible.str().size() + static_cast<std::size_t>(estimation) + 1);
        } catch (const std::exception&) {
        }
    }

    bool premiereLigne = true;
    bool exportBrut = false;
    int numeroLigne = 2;
    std::vector<std::string_view> morceaux;
    std::vector<std::string_view> cote;
    std::vector<std::string> substrats;
    std::vector<std::string> produits;

    auto versParticipants = [&](std::string_view texte, std::vector<std::string>& participants) {
        couper(texte, " + ", cote);
        participants.resize(cote.size());
        for (std::size_t i = 0; i < cote.size(); ++i) participants[i].assign(cote[i].data(), cote[i].size());
    };

    auto erreurFormat = [&](std::string_view ligne) {
        std::cerr.write(ligne.data(), static_cast<std::streamsize>(ligne.size()));
        std::cerr << std::endl;
        std::cerr << " Erreur de format pour la reaction a ligne " << numeroLigne << std::endl;
    };

    // One raw line becomes one reaction line, or nothing when it cannot be
    // converted whole.
    auto convertir = [&](std::string_view ligne) {
        std::string_view ec;
        std::string_view nom;
        std::string_view equation;
        if (!colonnesBKMS(ligne, ec, nom, equation)) {
            erreurFormat(ligne);
            return;
        }
        couper(equation, " = ", morceaux);
        if (morceaux.size() != 2) {
            couper(equation, "<=>", morceaux);
            if (morceaux.size() != 2) erreurFormat(ligne);
            if (morceaux.size() < 2) return;
        }
        versParticipants(morceaux[0], substrats);
        versParticipants(morceaux[1], produits);

        cible.ecrire(ec);
        cible.ecrire('\t');
        cible.ecrire(nom);
        cible.ecrire("\tNA\t");
        traitement_substrats_produits_BKMS(substrats, &cible);
        traitement_substrats_produits_BKMS(produits, &cible);
        cible.ecrire("?\t");
        // One missing Km and Kcat per substrate, at least one.
        for (int colonne = 0; colonne < 2; ++colonne) {
            cible.ecrire('?');
            for (std::size_t i = 1; i < substrats.size(); ++i) cible.ecrire(";?");
            cible.ecrire('\t');
        }
        cible.ecrire("?\n");
    };

    auto traiterLigne = [&](std::string_view ligne) {
        // Banks with CRLF line ends read like those with LF.
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        if (premiereLigne && banqueReactions && ligne == ENTETE_BKMS) {
            exportBrut = true;
            formatBKMS = true;
        }
        if (!exportBrut) {
            cible.ecrire(ligne);
            cible.ecrire('\n');
        } else if (!premiereLigne) {
            convertir(ligne);
            ++numeroLigne;
        }
        premiereLigne = false;
    };

    // Once the first line has told that the bank is not a raw export, the
    // chunks are copied whole: only a carriage return before a line feed is
    // dropped. A carriage return that ends a chunk waits for the next one.
    bool crEnAttente = false;
    bool ligneOuverte = false;  // text was copied after the last line feed
    auto copierBloc = [&](char* debut, char* fin) {
        if (crEnAttente) {
            crEnAttente = false;
            if (*debut != '\n') cible.ecrire('\r');
        }
        char* const ecrit = retirerRetoursChariot(debut, fin, crEnAttente);
        if (ecrit != debut) {
            cible.ecrire(std::string_view(debut, static_cast<std::size_t>(ecrit - debut)));
            ligneOuverte = ecrit[-1] != '\n';
        }
        if (crEnAttente) ligneOuverte = true;
    };

    // Until then the lines are cut as the chunks arrive; the unfinished last
    // line of a chunk is carried over to the next one. A raw export is
    // converted line by line to its end.
    std::string reste;
    {
        LecteurAvance lecteur(fichier.get());
        bool dernier = false;
        do {
            char* debut = nullptr;
            const int lus = lecteur.suivant(debut, dernier);
            if (lus < 0) throw ArretExecution(illisible, 1);
            char* const finTampon = debut + lus;
            while (debut < finTampon && ((premiereLigne && banqueReactions) || exportBrut)) {
                char* finLigne =
                    static_cast<char*>(std::memchr(debut, '\n', static_cast<std::size_t>(finTampon - debut)));
                if (finLigne == nullptr) {
                    reste.append(debut, static_cast<std::size_t>(finTampon - debut));
                    debut = finTampon;
                    break;
                }
                if (reste.empty()) {
                    traiterLigne(std::string_view(debut, static_cast<std::size_t>(finLigne - debut)));
                } else {
                    reste.append(debut, static_cast<std::size_t>(finLigne - debut));
                    traiterLigne(reste);
                    reste.clear();
                }
                debut = finLigne + 1;
            }
            if (debut < finTampon) copierBloc(debut, finTampon);
        } while (!dernier);
        lecteur.arreter();
    }

    // A gzip stream cut short reads as far as it goes without a read error:
    // zlib reports it only through its error state and at closing.
    int etat = Z_OK;
    gzerror(fichier.get(), &etat);
    const int fermeture = fichier.fermer();
    if (etat != Z_OK || fermeture != Z_OK) throw ArretExecution(illisible, 1);

    // The last line, when the file does not end with a line end.
    if (!reste.empty()) traiterLigne(reste);
    if (ligneOuverte) cible.ecrire('\n');
}
