// Loading a bank copies whole reads once its first line is known: a carriage
// return that ends one read of 999999 bytes must still be dropped when the
// line feed starts the next read, and kept when something else does. The
// reads run ahead on a second thread, and the command line reads both banks
// at once: what is loaded and what is reported must not depend on it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ArretExecution.h"
#include "Requete.h"
#include "support.h"

namespace {

std::string charger(const std::string& contenu, const std::string& type) {
    const std::string chemin = essai::repertoireTemporaire() + "/banque.tsv";
    essai::ecrireFichier(chemin, contenu);
    Requete requete;
    requete.decompression(chemin, type);
    return std::string((type == "reactions" ? requete.fluxReactions : requete.fluxInhibitions).str());
}

}  // namespace

TEST(ChargementParBlocs, RetourChariotEnFinDeLecture) {
    const std::size_t lecture = 999999;
    // "x\n" first, so that the reaction bank is past its first line; the byte
    // at lecture - 1 ends the first read.
    const std::string debut = "x\n" + std::string(lecture - 3, 'a');
    const std::vector<std::string> cas = {
        debut + "\r\nb\r\nc",         // CR LF across the reads: the CR goes
        debut + "\rz\nb\n",           // a CR inside a line across the reads stays
        debut + "\r",                 // the file ends with the read and a CR
        debut + "\r\r\nb",            // one CR of two goes
        debut.substr(0, lecture - 4) + "\r\n\r\n\r",  // an empty last line made of a CR
        "x\n\r",
        "x\r\n\r\n",
    };
    for (const std::string type : {"reactions", "inhibitions"}) {
        for (const std::string& contenu : cas) {
            SCOPED_TRACE(type + " " + std::to_string(contenu.size()) + " " +
                         contenu.substr(contenu.size() > 8 ? contenu.size() - 8 : 0));
            EXPECT_EQ(charger(contenu, type), essai::lignesChargees(contenu));
        }
    }
}

namespace {

std::string gzip(const std::string& contenu) {
    const std::string chemin = essai::repertoireTemporaire() + "/banque.gz";
    gzFile fichier = gzopen(chemin.c_str(), "wb");
    gzwrite(fichier, contenu.data(), static_cast<unsigned>(contenu.size()));
    gzclose(fichier);
    return chemin;
}

// A gzip file cut short: zlib reports it only at the end of the stream.
std::string gzipCoupe(const std::string& contenu) {
    const std::string chemin = gzip(contenu);
    std::string octets = essai::lireFichier(chemin);
    octets.resize(octets.size() / 2);
    essai::ecrireFichier(chemin, octets);
    return chemin;
}

std::string messageDArret(const std::vector<std::string>& arguments) {
    std::vector<std::string> tous = {"renacle"};
    tous.insert(tous.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : tous) argv.push_back(&a[0]);
    int argc = static_cast<int>(argv.size());
    char** pointeurs = argv.data();
    try {
        Requete requete(argc, pointeurs);
    } catch (const ArretExecution& arret) {
        return arret.message();
    }
    return "";
}

// Lines of a bank, with no two alike, over several reads.
std::string banque(const std::string& prefixe, int lignes) {
    std::string texte;
    for (int i = 0; i < lignes; ++i) texte += prefixe + std::to_string(i) + "\tA\tB\t?\t?\r\n";
    return texte;
}

}  // namespace

TEST(ChargementParBlocs, LesDeuxBanquesLuesEnsemble) {
    const std::string reactions = banque("R", 120000);
    const std::string inhibitions = banque("I", 90000);
    const std::string cheminReactions = gzip(reactions);
    const std::string cheminInhibitions = gzip(inhibitions);
    std::vector<std::string> tous = {"renacle", "-in", "A", "-out", "B", "-br", cheminReactions,
                                     "-bi", cheminInhibitions};
    std::vector<char*> argv;
    for (std::string& a : tous) argv.push_back(&a[0]);
    int argc = static_cast<int>(argv.size());
    char** pointeurs = argv.data();
    Requete requete(argc, pointeurs);
    EXPECT_EQ(requete.fluxReactions.str(), essai::lignesChargees(reactions));
    EXPECT_EQ(requete.fluxInhibitions.str(), essai::lignesChargees(inhibitions));

    // Both damaged: the reaction bank is reported, as when it is read first.
    const std::string coupeeR = gzipCoupe(reactions);
    const std::string coupeeI = gzipCoupe(inhibitions);
    EXPECT_EQ(messageDArret({"-in", "A", "-out", "B", "-br", coupeeR, "-bi", coupeeI}),
              "/!\\ Impossible de lire le fichier " + coupeeR + "\n");
    EXPECT_EQ(messageDArret({"-in", "A", "-out", "B", "-br", cheminReactions, "-bi", coupeeI}),
              "/!\\ Impossible de lire le fichier " + coupeeI + "\n");
    EXPECT_EQ(messageDArret({"-in", "A", "-out", "B", "-br", coupeeR, "-bi", cheminInhibitions}),
              "/!\\ Impossible de lire le fichier " + coupeeR + "\n");
}
