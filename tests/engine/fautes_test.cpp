// The program on damaged banks and on outputs that cannot be written: what it
// says, its exit status, and that no file it leaves passes for complete when
// it is not.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

const std::string DEBUT = "-> Gestion des parametres\n";
const std::string FIN = "\nFIN\n";

bool finitPar(const std::string& texte, const std::string& fin) {
    return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

std::string reaction(const std::string& ec, const std::string& enzyme, const std::string& substrat,
                     const std::string& produit) {
    return ec + "\t" + enzyme + "\tO\t" + substrat + "\t" + produit + "\t?\t?\t?\t7\n";
}

std::string gzip(const std::string& texte) {
    uLongf taille = compressBound(static_cast<uLong>(texte.size())) + 32;
    std::string sortie(taille, '\0');
    z_stream flux{};
    deflateInit2(&flux, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texte.data()));
    flux.avail_in = static_cast<uInt>(texte.size());
    flux.next_out = reinterpret_cast<Bytef*>(&sortie[0]);
    flux.avail_out = static_cast<uInt>(sortie.size());
    deflate(&flux, Z_FINISH);
    sortie.resize(flux.total_out);
    deflateEnd(&flux);
    return sortie;
}

std::string aleatoire(std::size_t taille, unsigned graine) {
    std::mt19937 alea(graine);
    std::string texte(taille, '\0');
    for (char& c : texte) c = static_cast<char>(alea() & 0xFF);
    return texte;
}

// Every byte is part of a valid UTF-8 sequence, and the only control
// character is the line feed: what an XML 1.0 document may hold as raw text.
bool texteXmlValide(const std::string& texte) {
    for (std::size_t i = 0; i < texte.size();) {
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\n') return false;
            ++i;
            continue;
        }
        const std::size_t longueur = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (longueur == 0 || i + longueur > texte.size()) return false;
        for (std::size_t k = 1; k < longueur; ++k) {
            if ((static_cast<unsigned char>(texte[i + k]) & 0xC0) != 0x80) return false;
        }
        i += longueur;
    }
    return true;
}

// Runs the program in `dossier` with standard output on the file `sortie`
// and standard error on `dossier`/erreurs; with a `limite`, every file the
// program writes stops growing at that many bytes, as on a disk that fills
// up. Returns the exit status.
int lancerSur(const std::vector<std::string>& arguments, const std::string& dossier, const std::string& sortie,
              rlim_t limite = RLIM_INFINITY) {
    std::vector<std::string> copies = {RENACLE_BINARY};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    const std::string erreurs = dossier + "/erreurs";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fdSortie = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErreurs = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fdSortie < 0 || fdErreurs < 0 || ::chdir(dossier.c_str()) != 0) ::_exit(127);
        ::dup2(fdSortie, 1);
        ::dup2(fdErreurs, 2);
        // A write past the limit then fails with EFBIG instead of a signal.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit taille = {limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &taille);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
}

// X gives b, b gives Y: a network of two reactions at depth 2.
class Fautes : public testing::Test {
protected:
    void SetUp() override {
        dossier_ = essai::repertoireTemporaire();
        reactions_ = dossier_ + "/reactions.tsv";
        inhibitions_ = dossier_ + "/inhibitions.tsv";
        essai::ecrireFichier(reactions_, reaction("1.1.1.1", "E1", "X", "b") + reaction("1.1.1.2", "E2", "b", "Y"));
        essai::ecrireFichier(inhibitions_, "1.1.1.1\tO\tY\t?\t?\n");
    }

    std::vector<std::string> requete(const std::string& reactions, const std::string& inhibitions,
                                     std::vector<std::string> autres) const {
        std::vector<std::string> arguments = {"-in", "X", "-out", "Y", "-p", "2", "-br", reactions, "-bi", inhibitions};
        arguments.insert(arguments.end(), autres.begin(), autres.end());
        return arguments;
    }

    std::string chemin(const std::string& nom) const { return dossier_ + "/" + nom; }

    std::string dossier_;
    std::string reactions_;
    std::string inhibitions_;
};

// A bank that cannot be read whole ends the run before any search, with the
// unreadable-file message, and no output file is created.
TEST_F(Fautes, banqueIllisible) {
    std::string lignes;
    for (int i = 0; i < 20000; ++i) lignes += reaction("2.2.2." + std::to_string(i), "E", "X", "Y");
    const std::string complet = gzip(lignes);
    std::string abime = complet;
    for (std::size_t i = abime.size() / 2; i < abime.size() / 2 + 32; ++i) abime[i] = static_cast<char>(~abime[i]);

    const std::vector<std::pair<std::string, std::string>> fichiers = {
        {"tronque.gz", complet.substr(0, complet.size() / 2)},
        {"sansFin.gz", complet.substr(0, complet.size() - 4)},
        {"abime.gz", abime},
        {"faux.gz", "\x1f\x8b" + aleatoire(5000, 1)},
    };
    for (const auto& [nom, contenu] : fichiers) essai::ecrireFichier(chemin(nom), contenu);
    std::filesystem::create_directory(chemin("dossier"));

    for (const std::string nom : {"tronque.gz", "sansFin.gz", "abime.gz", "faux.gz", "dossier", "absent"}) {
        for (const bool banqueReactions : {true, false}) {
            const std::string banque = chemin(nom);
            SCOPED_TRACE(banque + (banqueReactions ? " as -br" : " as -bi"));
            const essai::Resultat resultat =
                essai::lancer(requete(banqueReactions ? banque : reactions_, banqueReactions ? inhibitions_ : banque,
                                      {"-o", "reseau.xml", "-l", "liste.tsv"}),
                              dossier_);
            EXPECT_EQ(resultat.statut, 1);
            EXPECT_EQ(resultat.sortie, DEBUT);
            EXPECT_EQ(resultat.erreurs, "/!\\ Impossible de lire le fichier " + banque + "\n");
            EXPECT_FALSE(essai::existe(chemin("reseau.xml")));
            EXPECT_FALSE(essai::existe(chemin("liste.tsv")));
        }
    }
}

// Banks that hold no usable line: the run goes through to an empty network,
// says nothing of lines that name no input or output, and writes complete
// files.
TEST_F(Fautes, banqueSansLigneUtile) {
    std::string binaire = aleatoire(200000, 2);
    binaire[0] = 'x';  // not a gzip file
    const std::vector<std::pair<std::string, std::string>> banques = {
        {"vide.tsv", ""},
        {"vide.gz", gzip("")},
        {"binaire.bin", binaire},
        {"nuls.tsv", std::string(1000, '\0') + "\n" + std::string(10, '\0')},
        {"longue.tsv", std::string(50u << 20, 'A')},  // one line of 50 MB, no line end
    };
    for (const auto& [nom, contenu] : banques) {
        SCOPED_TRACE(nom);
        essai::ecrireFichier(chemin(nom), contenu);
        const essai::Resultat resultat = essai::lancer(
            requete(chemin(nom), chemin(nom), {"-o", "reseau.xml", "-l", "liste.tsv"}), dossier_);
        EXPECT_EQ(resultat.statut, 0);
        EXPECT_EQ(resultat.erreurs, "");
        EXPECT_TRUE(finitPar(resultat.sortie, "Nombre de reactions finales: 0\n\n\nmetabolite de connexions:\n" + FIN))
            << resultat.sortie;
        EXPECT_TRUE(finitPar(essai::lireFichier(chemin("reseau.xml")), "</listOfReactions>\n</model>\n</sbml>\n"));
        EXPECT_EQ(essai::lireFichier(chemin("liste.tsv")), "");
    }
}

// A reaction line of 50 MB among ordinary ones is read whole and written
// whole; an inhibition line of 50 MB whose Ki is no number is reported and
// skipped.
TEST_F(Fautes, ligneDeCinquanteMegaOctets) {
    const std::string enzyme(50u << 20, 'E');
    const std::string longue = reaction("1.1.1.1", enzyme, "X", "b");
    essai::ecrireFichier(reactions_, longue + reaction("1.1.1.2", "E2", "b", "Y"));
    const std::string inhibition = "1.1.1.1\tO\tY\t" + std::string(50u << 20, '9') + "\t?";
    essai::ecrireFichier(inhibitions_, inhibition + "\n");

    const essai::Resultat resultat =
        essai::lancer(requete(reactions_, inhibitions_, {"-o", "reseau.xml", "-l", "liste.tsv"}), dossier_);
    EXPECT_EQ(resultat.statut, 0);
    EXPECT_TRUE(resultat.erreurs == "Ligne ignoree dans la banque d'inhibitions: " + inhibition + "\n");
    EXPECT_TRUE(finitPar(resultat.sortie, "Nombre de reactions finales: 2\n\n\nmetabolite de connexions:\n\tb\n" + FIN));
    EXPECT_TRUE(essai::lireFichier(chemin("liste.tsv")) == longue + reaction("1.1.1.2", "E2", "b", "Y"));
    EXPECT_NE(essai::lireFichier(chemin("reseau.xml")).find("name=\"" + enzyme + "\""), std::string::npos);
}

// NUL bytes, markup characters, controls and invalid UTF-8 in names: the list
// and the Metatool file keep the bytes as they stand, the SBML document holds
// them as escaped, valid UTF-8 text.
TEST_F(Fautes, nomsQuelconques) {
    const std::string nul(1, '\0');
    const std::string bizarre = "<&>\"'" + nul + "\x01\xFF\xC3(\xED\xA0\x80]]>";
    const std::string lignes = reaction("1.1.1.1", "E" + nul + "1", "X", "b" + bizarre) +
                               reaction("1.1.1.2", bizarre, "b" + bizarre, "Y") +
                               reaction("1.1.1.3", "E3", "X" + nul, "Y") + nul + nul + "\t\t\n";
    essai::ecrireFichier(reactions_, lignes);
    essai::ecrireFichier(inhibitions_, "1.1.1.2\tO\tb" + bizarre + "\t?\t?\n");

    const essai::Resultat sbml =
        essai::lancer(requete(reactions_, inhibitions_, {"-o", "reseau.xml", "-l", "liste.tsv"}), dossier_);
    EXPECT_EQ(sbml.statut, 0);
    EXPECT_EQ(sbml.erreurs, "");
    EXPECT_TRUE(finitPar(sbml.sortie, "Nombre de reactions finales: 2\n\n\nmetabolite de connexions:\n\tb" + bizarre +
                                          "\n" + FIN));
    EXPECT_EQ(essai::lireFichier(chemin("liste.tsv")),
              reaction("1.1.1.1", "E" + nul + "1", "X", "b" + bizarre) + reaction("1.1.1.2", bizarre, "b" + bizarre, "Y"));
    const std::string document = essai::lireFichier(chemin("reseau.xml"));
    EXPECT_TRUE(texteXmlValide(document));
    EXPECT_NE(document.find("name=\"b&lt;&amp;&gt;&quot;&apos;"), std::string::npos);
    // The inhibitor, whose name is that of the connection metabolite.
    EXPECT_NE(document.find("sboTerm=\"SBO:0000020\""), std::string::npos);
    EXPECT_TRUE(finitPar(document, "</listOfReactions>\n</model>\n</sbml>\n"));

    const essai::Resultat mto = essai::lancer(requete(reactions_, inhibitions_, {"-o", "reseau.mto", "-mto"}), dossier_);
    EXPECT_EQ(mto.statut, 0);
    EXPECT_EQ(essai::lireFichier(chemin("reseau.mto")),
              "1.1.1.1 : X => b" + bizarre + "\n1.1.1.2 : b" + bizarre + " => Y\n");
}

// Each writer on a folder that does not exist and on a full disk: the message
// of that writer, status 1, and no file left that passes for complete.
TEST_F(Fautes, sortieImpossible) {
    const std::string absent = chemin("absent/sortie");
    struct Cas {
        std::vector<std::string> options;
        std::string erreurs;  // standard error
        std::string sortie;   // a line that standard output must hold
        bool jusquAuResume;   // the summary and "FIN" are written
    };
    const std::vector<Cas> cas = {
        {{"-o", absent}, "Impossible d'ecrire dans le fichier " + absent + "\n", "", true},
        {{"-o", "/dev/full"}, "Impossible d'ecrire dans le fichier /dev/full\n", "", true},
        {{"-o", absent, "-mto"}, "Impossible d'ouvrir " + absent + "\n", "", false},
        {{"-o", "/dev/full", "-mto"}, "Impossible d'ecrire dans le fichier /dev/full\n", "", true},
        {{"-o", "reseau.xml", "-l", absent}, "", "Impossible d'ecrire dans le fichier " + absent + "\n", true},
        {{"-o", "reseau.xml", "-l", "/dev/full"}, "", "Impossible d'ecrire dans le fichier /dev/full\n", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        const essai::Resultat resultat = essai::lancer(requete(reactions_, inhibitions_, c.options), dossier_);
        EXPECT_EQ(resultat.statut, 1);
        EXPECT_EQ(resultat.erreurs, c.erreurs);
        EXPECT_NE(resultat.sortie.find(c.sortie), std::string::npos) << resultat.sortie;
        EXPECT_EQ(finitPar(resultat.sortie, FIN), c.jusquAuResume) << resultat.sortie;
        EXPECT_FALSE(essai::existe(chemin("absent")));
    }
    // The network is still written whole when only the list fails.
    EXPECT_TRUE(finitPar(essai::lireFichier(chemin("reseau.xml")), "</sbml>\n"));
}

// A disk that fills up in the middle of a file: each writer says so, the
// status is 1, and the file cut short is the only one left short.
TEST_F(Fautes, disquePleinEnCoursDEcriture) {
    std::string lignes;
    for (int k = 0; k < 60; ++k) {
        const std::string m = "m" + std::to_string(k);
        lignes += reaction("1.1." + std::to_string(k), std::string(200, 'e'), "X", m) +
                  reaction("2.2." + std::to_string(k), "E", m, "Y");
    }
    essai::ecrireFichier(reactions_, lignes);
    const rlim_t limite = 12000;
    const std::string console = chemin("console");

    // The SBML file and the list are both larger than the limit.
    EXPECT_EQ(lancerSur(requete(reactions_, inhibitions_, {"-o", "reseau.xml", "-l", "liste.tsv"}), dossier_, console,
                        limite),
              1);
    EXPECT_EQ(essai::lireFichier(chemin("erreurs")), "Impossible d'ecrire dans le fichier reseau.xml\n");
    const std::string sortie = essai::lireFichier(console);
    EXPECT_NE(sortie.find("Impossible d'ecrire dans le fichier liste.tsv\n"), std::string::npos);
    EXPECT_TRUE(finitPar(sortie, FIN));
    EXPECT_EQ(std::filesystem::file_size(chemin("reseau.xml")), limite);
    EXPECT_EQ(std::filesystem::file_size(chemin("liste.tsv")), limite);

    // The Metatool file, with a long second substrate in each input reaction.
    lignes.clear();
    for (int k = 0; k < 60; ++k) {
        const std::string m = "m" + std::to_string(k);
        lignes += reaction("1.1." + std::to_string(k), "E", "X-+-" + std::string(200, 's') + std::to_string(k), m) +
                  reaction("2.2." + std::to_string(k), "E", m, "Y");
    }
    essai::ecrireFichier(reactions_, lignes);
    EXPECT_EQ(lancerSur(requete(reactions_, inhibitions_, {"-o", "reseau.mto", "-mto"}), dossier_, console, limite), 1);
    EXPECT_EQ(essai::lireFichier(chemin("erreurs")), "Impossible d'ecrire dans le fichier reseau.mto\n");
    EXPECT_EQ(std::filesystem::file_size(chemin("reseau.mto")), limite);
}

// The console is an output too: a summary that cannot be written (standard
// output on a full disk) fails the run.
TEST_F(Fautes, sortieStandardPleine) {
    EXPECT_EQ(lancerSur(requete(reactions_, inhibitions_, {"-o", "reseau.xml"}), dossier_, "/dev/full"), 1);
    EXPECT_EQ(essai::lireFichier(chemin("erreurs")), "Impossible d'ecrire sur la sortie standard\n");
    EXPECT_TRUE(finitPar(essai::lireFichier(chemin("reseau.xml")), "</sbml>\n"));
}

// A list file that is the network file would overwrite the network: the
// command line is refused before the banks are read, and the file is left
// as it was. Devices can take both.
TEST_F(Fautes, listeSurLeFichierDuReseau) {
    essai::ecrireFichier(chemin("reseau.xml"), "ancien");
    std::filesystem::create_hard_link(chemin("reseau.xml"), chemin("lien.xml"));
    const std::vector<std::pair<std::string, std::string>> paires = {
        {"reseau.xml", "reseau.xml"},
        {"reseau.xml", "./reseau.xml"},
        {chemin("reseau.xml"), "reseau.xml"},
        {"lien.xml", "reseau.xml"},
        {"nouveau.xml", "../" + std::filesystem::path(dossier_).filename().string() + "/nouveau.xml"},
    };
    for (const auto& [reseau, liste] : paires) {
        SCOPED_TRACE(reseau + " / " + liste);
        const essai::Resultat resultat =
            essai::lancer(requete("absente.tsv", inhibitions_, {"-o", reseau, "-l", liste}), dossier_);
        EXPECT_EQ(resultat.statut, 1);
        EXPECT_EQ(resultat.sortie, DEBUT);
        EXPECT_EQ(resultat.erreurs, "Le fichier de la liste et le fichier du reseau sont le meme fichier: " + liste + "\n");
        EXPECT_EQ(essai::lireFichier(chemin("reseau.xml")), "ancien");
        EXPECT_FALSE(essai::existe(chemin("nouveau.xml")));
    }

    const essai::Resultat nul = essai::lancer(requete(reactions_, inhibitions_, {"-o", "/dev/null", "-l", "/dev/null"}), dossier_);
    EXPECT_EQ(nul.statut, 0);
    EXPECT_EQ(nul.erreurs, "");
}

}  // namespace
