#include "FluxTexte.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

FluxTexte::FluxTexte(const FluxTexte& autre) : position_(autre.position_), fin_(autre.fin_) {
    ecrire(autre.str());
}

FluxTexte::FluxTexte(FluxTexte&& autre) noexcept
    : donnees_(std::move(autre.donnees_)),
      taille_(std::exchange(autre.taille_, 0)),
      capacite_(std::exchange(autre.capacite_, 0)),
      position_(std::exchange(autre.position_, 0)),
      fin_(std::exchange(autre.fin_, false)) {}

FluxTexte& FluxTexte::operator=(const FluxTexte& autre) {
    if (this != &autre) {
        FluxTexte copie(autre);
        *this = std::move(copie);
    }
    return *this;
}

FluxTexte& FluxTexte::operator=(FluxTexte&& autre) noexcept {
    if (this != &autre) {
        donnees_ = std::move(autre.donnees_);
        taille_ = std::exchange(autre.taille_, 0);
        capacite_ = std::exchange(autre.capacite_, 0);
        position_ = std::exchange(autre.position_, 0);
        fin_ = std::exchange(autre.fin_, false);
    }
    return *this;
}

void FluxTexte::ecrire(std::string_view texte) {
    if (texte.empty()) return;
    // The text may be a view of this stream's own bytes: it is copied before
    // the storage is given up.
    if (texte.size() > capacite_ - taille_) {
        const char* const debut = donnees_.get();
        const bool propre = debut != nullptr && !std::less<const char*>()(texte.data(), debut) &&
                            std::less<const char*>()(texte.data(), debut + taille_);
        const std::size_t decalage = propre ? static_cast<std::size_t>(texte.data() - debut) : 0;
        agrandir(taille_ + texte.size());
        if (propre) texte = std::string_view(donnees_.get() + decalage, texte.size());
    }
    std::memmove(donnees_.get() + taille_, texte.data(), texte.size());
    taille_ += texte.size();
}

void FluxTexte::agrandir(std::size_t taille) {
    if (taille <= capacite_) return;
    reallouer(std::max(taille, capacite_ < 64 ? std::size_t{64} : 2 * capacite_));
}

void FluxTexte::reallouer(std::size_t capacite) {
    std::unique_ptr<char[]> nouvelles(new char[capacite]);
    if (taille_ > 0) std::memcpy(nouvelles.get(), donnees_.get(), taille_);
    donnees_ = std::move(nouvelles);
    capacite_ = capacite;
}

bool FluxTexte::lireLigne(std::string_view& ligne) {
    const std::string_view texte = str();
    if (fin_ || position_ >= texte.size()) {
        fin_ = true;
        return false;
    }
    const std::size_t debut = position_;
    const std::size_t finLigne = texte.find('\n', debut);
    if (finLigne == std::string_view::npos) {
        ligne = texte.substr(debut);
        position_ = texte.size();
    } else {
        ligne = texte.substr(debut, finLigne - debut);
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
    const std::string_view texte = str();
    std::vector<std::pair<std::size_t, std::size_t>> blocs;
    std::size_t debut = fin_ ? texte.size() : position_;
    while (debut < texte.size()) {
        std::size_t fin = texte.size();
        if (texte.size() - debut > taille) {
            const std::size_t finLigne = texte.find('\n', debut + taille);
            if (finLigne != std::string_view::npos) fin = finLigne + 1;
        }
        blocs.emplace_back(debut, fin);
        debut = fin;
    }
    return blocs;
}
