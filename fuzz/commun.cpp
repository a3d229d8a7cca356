/*
 * Small services shared by the fuzz targets. They can stop a run loudly, silence the C++ console
 * streams, wrap text into one or two gzip members with zlib, hold a bank in an anonymous memory
 * file reachable by path, and keep a scratch folder for the process. The remaining helpers read
 * back what the engine wrote and check it: whether the SBML output parses with libxml2, and
 * whether a text ends on a whole line. Each check ends in echec(), so a failed check aborts and
 * libFuzzer keeps the input.
 */
#include "commun.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>

namespace fuzz {

void echec(const std::string& message) {
    // The flush comes before abort(), which need not flush stdio streams, so the message reaches
    // the log before the process dies.
    std::fprintf(stderr, "\n*** %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

namespace {

class TamponNul : public std::streambuf {
protected:
    // Returning not_eof(c) counts each character as written and never signals EOF, so the stream
    // never sets badbit and later writes keep going to nowhere.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

void faireTaire() {
    // Static, so the buffer outlives every later write through std::cout and std::cerr until the
    // process exits.
    static TamponNul nul;
    std::cout.rdbuf(&nul);
    std::cerr.rdbuf(&nul);
}

std::string_view texte(const std::uint8_t* donnees, std::size_t taille) {
    // No copy is made: the view is valid only while the fuzzer's input buffer is.
    return std::string_view(reinterpret_cast<const char*>(donnees), taille);
}

namespace {

void ajouterMembre(std::string& sortie, std::string_view texte) {
    // Appends one complete gzip member after whatever sortie already holds.
    z_stream flux{};
    // 15 + 16: a deflate window of 32 KiB, written with a gzip header and trailer.
    if (deflateInit2(&flux, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        echec("deflateInit2");
    }
    const std::size_t debut = sortie.size();
    // deflateBound gives the worst-case compressed size, and 32 bytes are added as margin, so one
    // deflate call with Z_FINISH has room to reach Z_STREAM_END; any other result goes to echec.
    sortie.resize(debut + deflateBound(&flux, static_cast<uLong>(texte.size())) + 32);
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texte.data()));
    flux.avail_in = static_cast<uInt>(texte.size());
    flux.next_out = reinterpret_cast<Bytef*>(&sortie[debut]);
    flux.avail_out = static_cast<uInt>(sortie.size() - debut);
    if (deflate(&flux, Z_FINISH) != Z_STREAM_END) echec("deflate");
    // total_out counts only this stream's bytes, so the string is trimmed to debut plus what was
    // actually written.
    sortie.resize(debut + flux.total_out);
    deflateEnd(&flux);
}

}  // namespace

std::string gzip(std::string_view texte, bool deuxMembres) {
    std::string sortie;
    if (deuxMembres) {
        // For 7 bytes the members hold 3 and 4 bytes; an empty text gives two empty members.
        const std::size_t moitie = texte.size() / 2;
        ajouterMembre(sortie, texte.substr(0, moitie));
        ajouterMembre(sortie, texte.substr(moitie));
    } else {
        ajouterMembre(sortie, texte);
    }
    return sortie;
}

FichierMemoire::FichierMemoire(std::string_view contenu) {
    descripteur_ = memfd_create("banque", MFD_CLOEXEC);
    if (descripteur_ < 0) echec("memfd_create");
    std::size_t ecrits = 0;
    // write() may write fewer bytes than asked, so the loop resumes from ecrits; a result of 0 or
    // less stops the run.
    while (ecrits < contenu.size()) {
        const ssize_t n = ::write(descripteur_, contenu.data() + ecrits, contenu.size() - ecrits);
        if (n <= 0) echec("write to a memory file");
        ecrits += static_cast<std::size_t>(n);
    }
    chemin_ = "/proc/self/fd/" + std::to_string(descripteur_);
}

// Closing the only descriptor frees the memory file, after which the path no longer names it.
FichierMemoire::~FichierMemoire() { ::close(descripteur_); }

namespace {

// Stays empty until the first call to dossierTravail(), which uses emptiness to tell whether the
// folder exists.
std::string dossierCree;

void effacerDossier() {
    std::error_code erreur;
    // The error_code overload reports failure without throwing, since this runs during exit.
    std::filesystem::remove_all(dossierCree, erreur);
}

}  // namespace

const std::string& dossierTravail() {
    if (dossierCree.empty()) {
        std::string modele = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        modele += "/renacle-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
        if (::mkdtemp(&modele[0]) == nullptr) echec("mkdtemp");
        dossierCree = modele;
        // Registered only once, inside the branch that creates the folder.
        std::atexit(effacerDossier);
    }
    return dossierCree;
}

std::string lireFichier(const std::string& chemin) {
    // Binary mode gives the bytes back unchanged, carriage returns included.
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) echec("cannot read back " + chemin);
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

void verifierXml(const std::string& document) {
    xmlParserCtxtPtr contexte = xmlNewParserCtxt();
    if (contexte == nullptr) echec("xmlNewParserCtxt");
    // HUGE: a long name is one long attribute, which is no XML error.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    xmlDocPtr arbre = xmlCtxtReadMemory(contexte, document.data(), static_cast<int>(document.size()),
                                        "reseau.xml", nullptr, options);
    std::string probleme;
    // A returned tree is not enough on its own: the context's well-formedness and namespace flags
    // must also hold.
    if (arbre == nullptr || !contexte->wellFormed || !contexte->nsWellFormed) {
        const xmlError* erreur = xmlCtxtGetLastError(contexte);
        probleme = "SBML document is not well-formed XML";
        if (erreur != nullptr && erreur->message != nullptr) {
            probleme += std::string(": line ") + std::to_string(erreur->line) + ": " + erreur->message;
        }
    } else {
        const xmlNode* racine = xmlDocGetRootElement(arbre);
        if (racine == nullptr || std::strcmp(reinterpret_cast<const char*>(racine->name), "sbml") != 0) {
            probleme = "SBML document without an sbml root element";
        }
    }
    if (arbre != nullptr) xmlFreeDoc(arbre);
    xmlFreeParserCtxt(contexte);
    if (!probleme.empty()) {
        // Only documents under 20000 bytes are appended, so that the report stays readable.
        if (document.size() < 20000) probleme += "\n--- document ---\n" + document;
        echec(probleme);
    }
}

std::size_t lignesCompletes(const std::string& texte, const char* quoi) {
    // An empty text passes with 0 lines. For example, "a\nb\n" gives 2, while "a\nb" fails.
    if (!texte.empty() && texte.back() != '\n') echec(std::string(quoi) + ": last line cut short");
    std::size_t lignes = 0;
    for (char c : texte) lignes += c == '\n';
    return lignes;
}

}  // namespace fuzz
