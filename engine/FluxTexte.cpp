#include "FluxTexte.h"

void FluxTexte::ecrire(std::string_view texte) { texte_.append(texte.data(), texte.size()); }

bool FluxTexte::lireLigne(std::string_view& ligne) {
    if (fin_ || position_ >= texte_.size()) {
        fin_ = true;
        return false;
    }
    const std::size_t debut = position_;
    const std::size_t finLigne = texte_.find('\n', debut);
    if (finLigne == std::string::npos) {
        ligne = std::string_view(texte_).substr(debut);
        position_ = texte_.size();
    } else {
        ligne = std::string_view(texte_).substr(debut, finLigne - debut);
        position_ = finLigne + 1;
    }
    return true;
}

bool FluxTexte::getline(std::string& ligne) {
    std::string_view vue;
    if (!lireLigne(vue)) return false;
    ligne.assign(vue.data(), vue.size());
    return true;
}

void FluxTexte::rembobiner() {
    position_ = 0;
    fin_ = false;
}

std::vector<std::pair<std::size_t, std::size_t>> FluxTexte::blocsRestants(std::size_t taille) const {
    if (taille == 0) taille = 1;
    std::vector<std::pair<std::size_t, std::size_t>> blocs;
    std::size_t debut = fin_ ? texte_.size() : position_;
    while (debut < texte_.size()) {
        std::size_t fin = texte_.size();
        if (texte_.size() - debut > taille) {
            const std::size_t finLigne = texte_.find('\n', debut + taille);
            if (finLigne != std::string::npos) fin = finLigne + 1;
        }
        blocs.emplace_back(debut, fin);
        debut = fin;
    }
    return blocs;
}
