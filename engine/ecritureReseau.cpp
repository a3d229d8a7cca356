#include "ecritureReseau.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

#include "ArretExecution.h"
#include "fonctions.h"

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
    const auto ajouterCote = [&cle](std::vector<std::string> noms) {
        std::sort(noms.begin(), noms.end());
        cle += itos(static_cast<int>(noms.size()));
        cle += ';';
        for (const std::string& nom : noms) {
            cle += itos(static_cast<int>(nom.size()));
            cle += ':';
            cle += nom;
        }
    };
    ajouterCote(reaction.substrats);
    ajouterCote(reaction.produits);
    return cle;
}

const std::string& idEspece(const std::map<std::string, std::string>& especes,
                            const std::string& nom) {
    return especes.at(nom);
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

}  // namespace

bool ecritureReseau_xml(std::vector<Reaction*> reseau, std::string fichier) {
    const std::string entete = ecritureEntete_xml(fichier);
    const std::string compartiments = ecritureCompartiment_xml();
    std::string especes;
    std::string reactions;
    lecture_xml(reseau, especes, reactions);
    return ecritureReseau_xml(std::move(fichier), entete, compartiments, especes, reactions);
}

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

void lecture_xml(const std::vector<Reaction*>& reseau, std::string& especes,
                 std::string& reactions) {
    std::map<std::string, std::string> especeToId;
    int compteur = 0;
    std::vector<Reaction*> ecrites;

    // Every reaction's names get a species, also those of reactions that the
    // reaction list absorbs into an earlier one.
    for (Reaction* reaction : reseau) {
        remplirEspeceToId_xml(reaction, especeToId, compteur);
    }
    reactions = ecritureReactions_xml(reseau, especeToId, ecrites, compteur);

    std::cout << "\n";

    std::size_t taille = 32;
    for (const auto& entree : especeToId) {
        taille += entree.first.size() + entree.second.size() + 60;
    }
    especes.clear();
    especes.reserve(taille);
    especes += "<listOfSpecies>\n";
    for (const auto& entree : especeToId) {
        especes += "<species id=\"";
        especes += entree.second;
        especes += "\" name=\"";
        especes += texteXml(entree.first);
        especes += "\" compartment=\"default\">\n</species>\n";
    }
    especes += "</listOfSpecies>\n";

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
    // A later reaction can only be absorbed by a reaction with the same
    // substrate and product names, so the reactions are grouped by those
    // names and each reaction is compared with the later members of its
    // group alone. Within a group the comparisons are made in network order
    // on the members still unabsorbed, the same pairs in the same order as a
    // comparison with every later reaction would make; memeInhibiteurs sorts
    // inhibitor lists, so this order decides the order of the modifiers.
    const std::size_t n = reseau.size();
    std::vector<std::size_t> groupeDe(n);
    std::vector<std::vector<std::size_t>> restants;  // per group, unabsorbed positions in order
    {
        std::unordered_map<std::string, std::size_t> groupes;
        groupes.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto place = groupes.emplace(cleMetabolites(*reseau[i]), restants.size());
            if (place.second) restants.emplace_back();
            groupeDe[i] = place.first->second;
            restants[groupeDe[i]].push_back(i);
        }
    }
    std::vector<char> absorbee(n, 0);

    std::size_t taille = 64;
    for (const Reaction* reaction : reseau) {
        taille += 160 + 50 * (reaction->substrats.size() + reaction->produits.size()) +
                  50 * (reaction->inhibiteursA.size() + reaction->inhibiteursB.size());
    }
    std::string texte;
    texte.reserve(taille);
    texte += "<listOfReactions>\n";

    for (std::size_t i = 0; i < n; ++i) {
        if (absorbee[i]) continue;
        Reaction* courante = reseau[i];
        ecrites.push_back(courante);

        ++compteur;
        texte += "<reaction id=\"re";
        texte += itos(compteur);
        texte += courante->reversible ? "\" reversible=\"true\">\n" : "\" reversible=\"false\">\n";

        texte += "<listOfReactants>\n";
        bool premier = true;
        for (const std::string& nom : courante->substrats) {
            texte += "<speciesReference species=\"";
            texte += idEspece(especes, nom);
            texte += premier ? "\" mainsubstract=\"true\">\n" : "\">\n";
            texte += "</speciesReference>\n";
            premier = false;
        }
        texte += "</listOfReactants>\n";

        texte += "<listOfProducts>\n";
        premier = true;
        for (const std::string& nom : courante->produits) {
            texte += "<speciesReference species=\"";
            texte += idEspece(especes, nom);
            texte += premier ? "\" mainproduct=\"true\">\n" : "\">\n";
            texte += "</speciesReference>\n";
            premier = false;
        }
        texte += "</listOfProducts>\n";

        texte += "<listOfModifiers>\n";
        ajouterModificateur(texte, idEspece(especes, courante->nomEnzyme), SBO_CATALYSEUR);

        // Absorption of the later reactions of the group. The current
        // reaction is the first unabsorbed member of its group.
        std::vector<std::size_t>& membres = restants[groupeDe[i]];
        std::unordered_set<std::string> numerosEC{courante->numeroEC};
        std::vector<std::size_t> gardes;
        for (std::size_t k = 1; k < membres.size(); ++k) {
            Reaction* autre = reseau[membres[k]];
            if (courante->memeInhibiteurs(autre)) {
                absorbee[membres[k]] = 1;
                if (numerosEC.insert(autre->numeroEC).second) {
                    ajouterModificateur(texte, idEspece(especes, autre->nomEnzyme), SBO_CATALYSEUR);
                }
            } else {
                gardes.push_back(membres[k]);
            }
        }
        membres.swap(gardes);

        // Each inhibitor name once, the second list first.
        std::unordered_set<std::string> inhibiteursEcrits;
        for (const std::vector<Inhibiteur>* liste : {&courante->inhibiteursB, &courante->inhibiteursA}) {
            for (const Inhibiteur& inhibiteur : *liste) {
                const std::string& id = idEspece(especes, inhibiteur.nom);
                if (inhibiteursEcrits.insert(id).second) ajouterModificateur(texte, id, SBO_INHIBITEUR);
            }
        }

        texte += "</listOfModifiers>\n</reaction>\n";
    }
    texte += "</listOfReactions>\n";
    return texte;
}

bool ecritureReseau_xml(std::string fichier, const std::string& entete,
                        const std::string& compartiments, const std::string& especes,
                        const std::string& reactions) {
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    if (sortie.is_open()) {
        sortie << entete << compartiments << especes << reactions << "</model>\n</sbml>\n";
        sortie.flush();
        sortie.close();
        if (!sortie.fail()) return true;
    }
    std::cerr << "Impossible d'ecrire dans le fichier " << fichier << std::endl;
    return false;
}

bool ecritureReseau_mto(std::vector<Reaction*> reseau, std::string fichier) {
    std::ofstream sortie(fichier, std::ios::out | std::ios::trunc);
    if (!sortie.is_open()) throw ArretExecution("Impossible d'ouvrir " + fichier + "\n");

    std::string ligne;
    const auto ajouterNoms = [&ligne](const std::vector<std::string>& noms) {
        for (std::size_t k = 0; k < noms.size(); ++k) {
            if (k > 0) ligne += " + ";
            ligne += noms[k];
        }
    };
    for (const Reaction* reaction : reseau) {
        ligne.clear();
        ligne += reaction->numeroEC;
        ligne += " : ";
        ajouterNoms(reaction->substrats);
        ligne += reaction->reversible ? " = " : " => ";
        ajouterNoms(reaction->produits);
        ligne += '\n';
        sortie << ligne;
    }
    sortie.flush();
    sortie.close();
    if (sortie.fail()) {
        std::cerr << "Impossible d'ecrire dans le fichier " << fichier << std::endl;
        return false;
    }
    return true;
}
