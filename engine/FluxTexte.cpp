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
