/*
 * Runs the lecteur_sbml program as a child process with its standard output sent to a file, waits
 * for it, then parses that file line by line into a DocumentLu. Each line is dispatched on its
 * first word. Reactant, product and modifier lines attach to the reaction read last and name their
 * species through nomParId, so a species line must come before any reference to it.
 */
#include "sbml_lu.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <stdexcept>

#include "support.h"

extern char** environ;

namespace essai {

namespace {

// lecteur_sbml writes every text as "x" followed by its bytes in hex.
std::string dehex(const std::string& champ) {
    std::string texte;
    // Skips the leading "x" and turns each pair of hex digits into one byte: "x414a" gives "AJ",
    // and "x" alone gives "". A lone final digit is ignored.
    for (std::size_t k = 1; k + 1 < champ.size(); k += 2) {
        texte += static_cast<char>(std::stoi(champ.substr(k, 2), nullptr, 16));
    }
    return texte;
}

}  // namespace

DocumentLu lireSbml(const std::string& fichier) {
    // Each call writes into a fresh temporary directory, so two reads never share an output file.
    const std::string sortie = repertoireTemporaire() + "/lecture";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 1 opens on that file, truncated, before the program starts.
    posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string programme = RENACLE_LECTEUR_SBML;
    std::string argument = fichier;
    // posix_spawn takes non-const char*, hence the mutable copies.
    char* argv[] = {programme.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int lance = posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (lance != 0) throw std::runtime_error("cannot start lecteur_sbml");
    int etat = 0;
    // The file is complete only once the child has ended.
    waitpid(pid, &etat, 0);
    if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) throw std::runtime_error("lecteur_sbml failed");

    DocumentLu document;
    std::istringstream lignes(lireFichier(sortie));
    std::string ligne;
    while (std::getline(lignes, ligne)) {
        std::istringstream champs(ligne);
        std::string genre, a, b, c, d;
        // Missing fields stay empty; an erreur line's message is the fifth field.
        champs >> genre >> a >> b >> c >> d;
        if (genre == "erreur") {
            // Keeps only XML or fatal errors, as code and decoded message: "erreur 10201 0 1 x41"
            // gives "10201 A".
            if (b == "1" || c == "1") document.erreurs.push_back(a + " " + dehex(d));
        } else if (genre == "modele") {
            document.modele = dehex(a);
        } else if (genre == "espece") {
            document.especes.emplace_back(dehex(a), dehex(b));
            // A repeated id overwrites the map's name, while especes keeps both entries.
            document.nomParId[dehex(a)] = dehex(b);
        } else if (genre == "reaction") {
            document.reactions.emplace_back();
            document.reactions.back().id = dehex(a);
            document.reactions.back().reversible = b == "1";
        } else {
            // at throws std::out_of_range for an id no espece line declared.
            const std::string nom = document.nomParId.at(dehex(a));
            ReactionLue& reaction = document.reactions.back();
            if (genre == "reactif") {
                reaction.reactifs.push_back(nom);
            } else if (genre == "produit") {
                reaction.produits.push_back(nom);
            } else if (dehex(b) == "SBO:0000460") {
                reaction.catalyseurs.push_back(nom);
            } else if (dehex(b) == "SBO:0000020") {
                reaction.inhibiteurs.push_back(nom);
            } else {
                ADD_FAILURE() << "modifier without a known sboTerm: " << ligne;
            }
        }
    }
    return document;
}

}  // namespace essai
