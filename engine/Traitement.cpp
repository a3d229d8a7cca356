#include "Traitement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ArretExecution.h"
#include "IndexReactions.h"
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

// Items below which a block is not worth a thread.
constexpr std::size_t TAILLE_BLOC_MIN = 16;

// The number of blocks parBlocs cuts n items into.
std::size_t nombreBlocs(std::size_t n, std::size_t blocs) {
    return std::min(blocs, (n + TAILLE_BLOC_MIN - 1) / TAILLE_BLOC_MIN);
}

// Runs lire(k, debut, fin) for the blocks k of [0, n) on several threads, and
// retenir(k) in block order on the calling thread (traiterEnOrdre). At most
// `blocs` blocks of about equal size: the block tables that retenir merges
// stay few.
template <class Lire, class Retenir>
void parBlocs(std::size_t n, std::size_t blocs, Lire lire, Retenir retenir) {
    const std::size_t nombre = nombreBlocs(n, blocs);
    traiterEnOrdre(
        nombre, [&](std::size_t k) { lire(k, k * n / nombre, (k + 1) * n / nombre); },
        [&](std::size_t k) { retenir(k); });
}

// Blocks of a pass whose blocks fill name tables: about two per thread.
constexpr std::size_t BLOCS_TABLES = 16;
// Bytes of the inhibition bank below which a block is not worth a thread.
constexpr std::size_t OCTETS_BLOC_MIN = 256;

// Blocks of a pass that only writes per-reaction results.
constexpr std::size_t BLOCS_REACTIONS = 64;

}  // namespace

Traitement::Traitement(Recherche& recherche) : rechercheSource(&recherche) {
    joindre();
    // The network's sort, and side by side the tables of its names, the
    // printing of its EC numbers and the reading of the inhibition bank,
    // which do not depend on the network's order.
    std::vector<std::uint32_t> rangsEC;
    Inhibitions inhibitions;
    pourChaque(2, true, [&](std::size_t t) {
        if (t == 0) {
            reseau = construction_.liste(&rangsEC);
        } else {
            inhibitions = lireInhibitions(nomsReseau(construction_.reactions()));
        }
    });
    // Only the joining reads the signatures.
    std::vector<SignaturesNiveau>().swap(signatures_);
    attacherInhibiteurs(inhibitions, rangsEC);
}

void Traitement::connexion() {
    joindre();
    reseau = construction_.liste();
    std::vector<SignaturesNiveau>().swap(signatures_);
}

void Traitement::joindre() {
    const Requete& requete = *rechercheSource->requete;
    // The steps that the depth calls for, in this order; their insertions are
    // made as one batch, each step's after the previous one's, and their
    // counts printed in step order.
    Tentatives tentatives;
    std::vector<std::size_t> fins;
    std::vector<const char*> libelles;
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
        const std::vector<std::string>& sorties = rechercheSource->requete->sorties;
        const std::unordered_set<std::string_view> nomsSorties(sorties.begin(), sorties.end());
        std::vector<char> produitUneSortie(entrees->size(), 0);
        parBlocs(
            entrees->size(), BLOCS_REACTIONS,
            [&](std::size_t, std::size_t debut, std::size_t fin) {
                for (std::size_t r = debut; r < fin; ++r) {
                    const std::vector<std::string>& produits = (*entrees)[r].produits;
                    produitUneSortie[r] = std::any_of(produits.begin(), produits.end(), [&](const std::string& p) {
                        return nomsSorties.count(p) != 0;
                    });
                }
            },
            [](std::size_t) {});
        for (std::size_t r = 0; r < entrees->size(); ++r) {
            if (produitUneSortie[r] != 0) tentatives.ajouter(&(*entrees)[r], true);
        }
    }
}

void Traitement::prodondeur2() { afficherCompte("Profondeur 2: ", connexionEntreNiveau(0, 0)); }

void Traitement::prodondeur3() { afficherCompte("Profondeur 3: ", connexionEntreNiveau(0, 1)); }

void Traitement::prodondeur4() { afficherCompte("Profondeur 4: ", connexionEntreNiveau(1, 1)); }

std::uint64_t* Traitement::signaturesACalculer(const std::vector<Reaction>& niveau) {
    if (niveau.empty()) return nullptr;
    for (const SignaturesNiveau& connues : signatures_) {
        if (connues.debut == niveau.data()) return nullptr;
    }
    signatures_.push_back(SignaturesNiveau{niveau.data(), niveau.data() + niveau.size(),
                                           std::vector<std::uint64_t>(niveau.size())});
    return signatures_.back().valeurs.data();
}

void Traitement::preparerSignatures(const std::vector<Reaction>& niveau) {
    std::uint64_t* valeurs = signaturesACalculer(niveau);
    if (valeurs == nullptr) return;
    parBlocs(
        niveau.size(), BLOCS_REACTIONS,
        [&](std::size_t, std::size_t debut, std::size_t fin) {
            for (std::size_t k = debut; k < fin; ++k) valeurs[k] = IndexReactions::signature(niveau[k]);
        },
        [](std::size_t) {});
}

std::uint64_t Traitement::signature(const Reaction& reaction) const {
    const std::less<const Reaction*> avant;
    for (const SignaturesNiveau& connues : signatures_) {
        if (!avant(&reaction, connues.debut) && avant(&reaction, connues.fin)) {
            return connues.valeurs[static_cast<std::size_t>(&reaction - connues.debut)];
        }
    }
    return IndexReactions::signature(reaction);
}

std::vector<int> Traitement::inserer(const Tentatives& tentatives, const std::vector<std::size_t>& fins) {
    std::vector<std::uint64_t> signatures(tentatives.reactions.size());
    parBlocs(
        signatures.size(), BLOCS_REACTIONS,
        [&](std::size_t, std::size_t debut, std::size_t fin) {
            for (std::size_t k = debut; k < fin; ++k) signatures[k] = signature(*tentatives.reactions[k]);
        },
        [](std::size_t) {});
    return construction_.insererLot(tentatives.reactions, signatures, tentatives.seules, fins);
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
    const std::size_t masque = cases_.size() - 1;
    for (std::size_t k = static_cast<std::size_t>(melanger(reinterpret_cast<std::uintptr_t>(adresse))) & masque;;
         k = (k + 1) & masque) {
        if (cases_[k] == adresse) return false;
        if (cases_[k] == nullptr) {
            cases_[k] = adresse;
            ++nombre_;
            return true;
        }
    }
}

void Traitement::offrirAmont(const Reaction& reaction, const void* identite, Tentatives& tentatives) {
    if (identite == nullptr || !offertes_.ajouter(identite)) return;
    if (const std::vector<ListeAmont::Composante>* composantes = reaction.amont.composantes()) {
        // The union of reaction sets of one level, which never holds two
        // equal reactions: whether the network takes one in does not depend
        // on the others. They are offered in ascending address order, the
        // order of the list, which decides their order within a key.
        const std::size_t debut = tentatives.reactions.size();
        std::size_t offerts = 0;
        for (const ListeAmont::Composante& composante : *composantes) {
            if (!offertes_.ajouter(composante.get())) continue;
            tentatives.reactions.insert(tentatives.reactions.end(), composante->begin(), composante->end());
            ++offerts;
        }
        if (offerts > 1) {
            const auto premiere = tentatives.reactions.begin() + static_cast<std::ptrdiff_t>(debut);
            std::sort(premiere, tentatives.reactions.end(), std::less<Reaction*>());
            tentatives.reactions.erase(std::unique(premiere, tentatives.reactions.end()),
                                       tentatives.reactions.end());
        }
    } else {
        const std::vector<Reaction*>& liens = reaction.amont.liste();
        tentatives.reactions.insert(tentatives.reactions.end(), liens.begin(), liens.end());
    }
    tentatives.seules.resize(tentatives.reactions.size(), 0);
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

    // The levels below, which the amont lists hold, have their signatures
    // made apart; those of the two levels are made by the passes below,
    // which read their reactions anyway.
    if (niveauEntree > 0) preparerSignatures(*niveau(rechercheSource->reactionsEntrees, niveauEntree - 1));
    if (niveauSortie > 0) preparerSignatures(*niveau(rechercheSource->reactionsSorties, niveauSortie - 1));
    std::uint64_t* const signaturesEntrees = signaturesACalculer(*entrees);
    std::uint64_t* const signaturesSorties = signaturesACalculer(*sorties);

    // Which reactions join is decided on several threads, by blocks of each
    // level, through the names the input level produces (views into the
    // reactions of the levels, which never move), each numbered once; the
    // joining itself follows the levels' order.
    struct BlocEntrees {
        TableNoms noms;                       // the block's products
        std::vector<std::uint32_t> produits;  // per product but water, its number in `noms`
        std::vector<std::size_t> fins;        // per reaction, the end of its products
        std::vector<std::uint32_t> numeros;   // per name of `noms`, its number in `produitsEntrees`
    };
    TableNoms produitsEntrees;
    std::vector<BlocEntrees> blocsEntrees(nombreBlocs(entrees->size(), BLOCS_TABLES));
    parBlocs(
        entrees->size(), BLOCS_TABLES,
        [&](std::size_t k, std::size_t debut, std::size_t fin) {
            BlocEntrees& bloc = blocsEntrees[k];
            bloc.fins.reserve(fin - debut);
            for (std::size_t r = debut; r < fin; ++r) {
                const Reaction& reaction = (*entrees)[r];
                if (signaturesEntrees != nullptr) signaturesEntrees[r] = IndexReactions::signature(reaction);
                for (const std::string& produit : reaction.produits) {
                    if (produit != EAU) bloc.produits.push_back(static_cast<std::uint32_t>(bloc.noms.ajouter(produit)));
                }
                bloc.fins.push_back(bloc.produits.size());
            }
        },
        [&](std::size_t k) {
            BlocEntrees& bloc = blocsEntrees[k];
            bloc.numeros.resize(bloc.noms.taille());
            for (std::size_t n = 0; n < bloc.noms.taille(); ++n) {
                bloc.numeros[n] = static_cast<std::uint32_t>(produitsEntrees.ajouter(bloc.noms, n));
            }
            bloc.noms = TableNoms();
        });

    // Every substrate of an output reaction that the input level produces is a
    // connection metabolite; the reaction joins at the first of them.
    std::vector<char> sortiesJointes(sorties->size(), 0);
    // Per joined reaction of a level above 0, identiteAmont.
    std::vector<const void*> amontSorties(niveauSortie > 0 ? sorties->size() : 0, nullptr);
    std::vector<std::vector<std::uint32_t>> consommesBloc(nombreBlocs(sorties->size(), BLOCS_TABLES));
    std::vector<char> consommes(produitsEntrees.taille(), 0);  // per name of `produitsEntrees`
    parBlocs(
        sorties->size(), BLOCS_TABLES,
        [&](std::size_t k, std::size_t debut, std::size_t fin) {
            for (std::size_t r = debut; r < fin; ++r) {
                const Reaction& reaction = (*sorties)[r];
                if (signaturesSorties != nullptr) signaturesSorties[r] = IndexReactions::signature(reaction);
                for (const std::string& substrat : reaction.substrats) {
                    if (substrat == EAU) continue;
                    const std::size_t numero = produitsEntrees.trouver(substrat, TableNoms::hacher(substrat));
                    if (numero == TableNoms::ABSENT) continue;
                    consommesBloc[k].push_back(static_cast<std::uint32_t>(numero));
                    sortiesJointes[r] = 1;
                }
                if (niveauSortie > 0 && sortiesJointes[r] != 0) amontSorties[r] = identiteAmont(reaction);
            }
        },
        [&](std::size_t k) {
            for (std::uint32_t numero : consommesBloc[k]) {
                if (consommes[numero] != 0) continue;
                consommes[numero] = 1;
                metabolitesConnexion.emplace(produitsEntrees[numero]);
            }
            consommesBloc[k] = std::vector<std::uint32_t>();
        });

    // An input reaction joins when it produces something that a reaction of
    // the output level consumes.
    std::vector<char> entreesJointes(entrees->size(), 0);
    std::vector<const void*> amontEntrees(niveauEntree > 0 ? entrees->size() : 0, nullptr);
    parBlocs(
        entrees->size(), BLOCS_TABLES,
        [&](std::size_t k, std::size_t debut, std::size_t) {
            const BlocEntrees& bloc = blocsEntrees[k];
            std::size_t p = 0;
            for (std::size_t i = 0; i < bloc.fins.size(); ++i) {
                for (; p < bloc.fins[i]; ++p) {
                    if (consommes[bloc.numeros[bloc.produits[p]]] != 0) {
                        entreesJointes[debut + i] = 1;
                        if (niveauEntree > 0) amontEntrees[debut + i] = identiteAmont((*entrees)[debut + i]);
                        p = bloc.fins[i];
                        break;
                    }
                }
            }
        },
        [&](std::size_t k) { blocsEntrees[k] = BlocEntrees(); });

    // The output reactions that join, then the input ones, each in level
    // order, each followed by its amont list on a level above 0.
    const std::size_t jointes = tentatives.reactions.size() +
                                static_cast<std::size_t>(std::count(sortiesJointes.begin(), sortiesJointes.end(), 1)) +
                                static_cast<std::size_t>(std::count(entreesJointes.begin(), entreesJointes.end(), 1));
    tentatives.reactions.reserve(jointes);
    tentatives.seules.reserve(jointes);
    for (std::size_t r = 0; r < sorties->size(); ++r) {
        if (sortiesJointes[r] == 0) continue;
        tentatives.ajouter(&(*sorties)[r], true);
        if (niveauSortie > 0) offrirAmont((*sorties)[r], amontSorties[r], tentatives);
    }
    for (std::size_t r = 0; r < entrees->size(); ++r) {
        if (entreesJointes[r] == 0) continue;
        tentatives.ajouter(&(*entrees)[r], true);
        if (niveauEntree > 0) offrirAmont((*entrees)[r], amontEntrees[r], tentatives);
    }
}

void Traitement::rechercheInhibition() {
    const NomsReseau noms = nomsReseau(reseau);
    Inhibitions inhibitions = lireInhibitions(noms);
    const std::vector<std::uint32_t> rangsNumeros = noms.numerosEC.rangs();
    std::vector<std::uint32_t> rangsEC(reseau.size());
    for (std::size_t r = 0; r < reseau.size(); ++r) {
        rangsEC[r] = rangsNumeros[noms.numerosEC.trouver(reseau[r]->numeroEC, TableNoms::hacher(reseau[r]->numeroEC))];
    }
    attacherInhibiteurs(inhibitions, rangsEC);
}

Traitement::NomsReseau Traitement::nomsReseau(const std::vector<Reaction*>& reactions) {
    // Gathered by blocks of the network on several threads. Views into the
    // reactions, whose texts the attaching leaves alone.
    NomsReseau noms;
    std::vector<NomsReseau> blocs(nombreBlocs(reactions.size(), BLOCS_TABLES));
    parBlocs(
        reactions.size(), BLOCS_TABLES,
        [&](std::size_t k, std::size_t debut, std::size_t fin) {
            NomsReseau& bloc = blocs[k];
            for (std::size_t r = debut; r < fin; ++r) {
                const Reaction& reaction = *reactions[r];
                bloc.numerosEC.ajouter(reaction.numeroEC);
                for (const std::string& nom : reaction.substrats) bloc.metabolites.ajouter(nom);
                for (const std::string& nom : reaction.produits) bloc.metabolites.ajouter(nom);
            }
        },
        [&](std::size_t k) {
            const NomsReseau bloc = std::move(blocs[k]);
            for (std::size_t n = 0; n < bloc.numerosEC.taille(); ++n) noms.numerosEC.ajouter(bloc.numerosEC, n);
            for (std::size_t n = 0; n < bloc.metabolites.taille(); ++n) noms.metabolites.ajouter(bloc.metabolites, n);
        });
    return noms;
}

Traitement::Inhibitions Traitement::lireInhibitions(const NomsReseau& noms) {
    const TableNoms& numerosEC = noms.numerosEC;
    const TableNoms& metabolites = noms.metabolites;
    // The EC numbers in byte order, printed; the rank of each.
    std::vector<std::uint32_t> rangs(numerosEC.taille());
    {
        const std::vector<std::uint32_t> ordre = numerosEC.ordre();
        std::string texte;
        for (std::size_t r = 0; r < ordre.size(); ++r) {
            rangs[ordre[r]] = static_cast<std::uint32_t>(r);
            texte.append(numerosEC[ordre[r]]).push_back('\n');
        }
        std::cout << texte << std::flush;
    }

    Inhibitions inhibitions;
    if (rangs.empty()) return inhibitions;

    // One pass over the bank, from where the search left it, by blocks of
    // lines read on several threads and taken in bank order. A line is only
    // cut and read in full when its EC number and its inhibitor name both
    // belong to the network. The inhibitors are gathered per EC number in
    // bank order, then attached.
    FluxTexte& banque = rechercheSource->requete->fluxInhibitions;
    const std::string_view texte = banque.str();
    const std::size_t reste = banque.fin() ? 0 : texte.size() - std::min(banque.position(), texte.size());
    const std::vector<std::pair<std::size_t, std::size_t>> morceaux =
        banque.blocsRestants(std::max(OCTETS_BLOC_MIN, reste / BLOCS_REACTIONS));
    const std::size_t nombre = morceaux.size();

    // What a block found, line by line: a line beyond the format (rangEC
    // ABSENT) or an inhibitor, the next of the block's records.
    struct Lu {
        std::size_t position;
        std::string_view ligne;
        std::size_t rangEC;
        std::string_view origine;  // view into the bank, which does not change
    };
    struct BlocBanque {
        std::vector<Lu> lus;
        std::exception_ptr erreur;  // stopped the block after `lus`
    };
    const auto reserve = std::make_shared<std::vector<std::vector<Inhibiteur>>>(nombre);
    std::vector<BlocBanque> blocs(nombre);
    std::vector<std::vector<Trouve>> trouves(rangs.size());  // by rank of the EC number
    traiterEnOrdre(
        nombre,
        [&](std::size_t k) {
            BlocBanque& bloc = blocs[k];
            std::vector<Inhibiteur>& inhibiteurs = (*reserve)[k];
            std::string_view champs[3];
            parcourirLignes(texte, morceaux[k].first, morceaux[k].second,
                            [&](std::size_t debutLigne, std::string_view ligne) {
                if (bloc.erreur || !troisPremiersChamps(ligne, champs)) return;
                const std::size_t numero = numerosEC.trouver(champs[0], TableNoms::hacher(champs[0]));
                if (numero == TableNoms::ABSENT || !metabolites.contient(champs[2])) return;
                try {
                    const std::string ligneTexte(ligne);
                    std::vector<std::string> colonnes = split(ligneTexte, '\t');
                    try {
                        inhibiteurs.emplace_back(colonnes);
                    } catch (const LigneInvalide&) {
                        bloc.lus.push_back(Lu{debutLigne, ligne, TableNoms::ABSENT, {}});
                        return;
                    }
                    bloc.lus.push_back(Lu{debutLigne, ligne, rangs[numero], champs[1]});
                } catch (...) {
                    // The block stops here: the error comes out at its turn.
                    bloc.erreur = std::current_exception();
                }
            });
        },
        [&](std::size_t k) {
            BlocBanque bloc = std::move(blocs[k]);
            std::size_t suivant = 0;
            for (const Lu& lu : bloc.lus) {
                if (lu.rangEC == TableNoms::ABSENT) {
                    // Reported once per run, also when the search met the line.
                    rechercheSource->signalerLigneInhibitions(lu.position, lu.ligne);
                    continue;
                }
                trouves[lu.rangEC].push_back(Trouve{&(*reserve)[k][suivant++], lu.origine});
            }
            if (bloc.erreur) std::rethrow_exception(bloc.erreur);
        });
    // The stream ends where the pass ends.
    for (std::string_view ligne; banque.lireLigne(ligne);) {
    }
    inhibitions.reserve = reserve;
    inhibitions.parRangEC = std::move(trouves);
    return inhibitions;
}

void Traitement::attacherInhibiteurs(Inhibitions& inhibitions, const std::vector<std::uint32_t>& rangsEC) {
    const std::vector<std::vector<Trouve>>& trouves = inhibitions.parRangEC;
    if (trouves.empty()) return;
    const ListeInhibiteurs::Proprietaire proprietaire = inhibitions.reserve;
    // The network's reactions by rank of their EC number, each list in
    // network order.
    std::vector<std::vector<Reaction*>> parNumeroEC(trouves.size());
    {
        std::vector<std::size_t> tailles(trouves.size(), 0);
        for (std::uint32_t rang : rangsEC) ++tailles[rang];
        for (std::size_t rang = 0; rang < tailles.size(); ++rang) parNumeroEC[rang].reserve(tailles[rang]);
        for (std::size_t r = 0; r < reseau.size(); ++r) parNumeroEC[rangsEC[r]].push_back(reseau[r]);
    }

    // Filed by the line's origine: another origine than the reaction's goes
    // to the first list, the same one to the second. Reactions of one EC
    // number with the same lists and the same origine (or an origine that
    // none of the inhibitors has) get the same longer lists, shared. The EC
    // numbers share nothing, and are attached on several threads.
    struct Cle {
        const void* a;
        const void* b;
        bool origineConnue;
        std::string_view origine;
        bool operator==(const Cle& o) const {
            return a == o.a && b == o.b && origineConnue == o.origineConnue && origine == o.origine;
        }
    };
    struct HachageCle {
        std::size_t operator()(const Cle& c) const {
            const std::size_t h = std::hash<const void*>()(c.a) * 0x9E3779B97F4A7C15ULL ^
                                  std::hash<const void*>()(c.b) * 0xff51afd7ed558ccdULL;
            return h ^ (std::hash<std::string_view>()(c.origine) + c.origineConnue);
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
    const auto attacher = [&](std::size_t numero) {
        const std::vector<Trouve>& inhibiteursEC = trouves[numero];
        std::unordered_set<std::string_view> origines;
        for (const Trouve& t : inhibiteursEC) origines.insert(t.origine);
        std::unordered_map<Cle, Listes, HachageCle> faites;
        for (Reaction* reaction : parNumeroEC[numero]) {
            const bool connue = origines.count(reaction->origine) != 0;
            const Cle cle{reaction->inhibiteursA.identite(), reaction->inhibiteursB.identite(),
                          connue, connue ? std::string_view(reaction->origine) : std::string_view()};
            auto [place, nouvelle] = faites.try_emplace(cle);
            Listes& listes = place->second;
            if (nouvelle) {
                listes.autreOrigine = reaction->inhibiteursA;
                listes.memeOrigine = reaction->inhibiteursB;
                std::size_t memes = 0;
                for (const Trouve& t : inhibiteursEC) memes += reaction->origine == t.origine;
                listes.autreOrigine.reserve(listes.autreOrigine.size() + inhibiteursEC.size() - memes);
                listes.memeOrigine.reserve(listes.memeOrigine.size() + memes);
                for (const Trouve& t : inhibiteursEC) {
                    ListeInhibiteurs& cote =
                        reaction->origine != t.origine ? listes.autreOrigine : listes.memeOrigine;
                    cote.ajouter(t.inhibiteur, proprietaire);
                }
            }
            reaction->inhibiteursA = listes.autreOrigine;
            reaction->inhibiteursB = listes.memeOrigine;
        }
    };
    parBlocs(
        inhibes.size(), BLOCS_REACTIONS,
        [&](std::size_t, std::size_t debut, std::size_t fin) {
            for (std::size_t i = debut; i < fin; ++i) attacher(inhibes[i]);
        },
        [](std::size_t) {});
}
