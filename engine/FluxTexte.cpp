/*
 * Keeps text in one growing buffer with a read position and an end flag. Writes append to the
 * buffer, and reads return views into it and move the position past each line end. The end flag is
 * set by a failing read and holds until rembobiner(). Copies and moves carry the position and the
 * flag along.
 */
#include "FluxTexte.h"

#include <cstring>
#include <functional>
#include <utility>

// The text is appended through ecrire, so the copy gets its own bytes while keeping the source's
// read position and end state.
FluxTexte::FluxTexte(const FluxTexte& autre) : position_(autre.position_), fin_(autre.fin_) {
    ecrire(autre.str());
}

FluxTexte::FluxTexte(FluxTexte&& autre) noexcept
    : texte_(std::move(autre.texte_)),
      position_(std::exchange(autre.position_, 0)),
      fin_(std::exchange(autre.fin_, false)) {}

FluxTexte& FluxTexte::operator=(const FluxTexte& autre) {
    if (this != &autre) {
        // The copy is made first and then moved in, so a copy that throws leaves this stream
        // unchanged.
        FluxTexte copie(autre);
        *this = std::move(copie);
    }
    return *this;
}

FluxTexte& FluxTexte::operator=(FluxTexte&& autre) noexcept {
    if (this != &autre) {
        texte_ = std::move(autre.texte_);
        position_ = std::exchange(autre.position_, 0);
        fin_ = std::exchange(autre.fin_, false);
    }
    return *this;
}

void FluxTexte::ecrire(std::string_view texte) {
    if (texte.empty()) return;
    // The text may be a view of this stream's own bytes: where it lies is
    // taken before the room is made, which may move them.
    const char* const debut = texte_.data();
    // std::less orders any two pointers, even into unrelated buffers, where the built-in
    // comparison gives no specified result.
    const bool propre = debut != nullptr && !std::less<const char*>()(texte.data(), debut) &&
                        std::less<const char*>()(texte.data(), debut + texte_.size());
    const std::size_t decalage = propre ? static_cast<std::size_t>(texte.data() - debut) : 0;
    char* const place = texte_.place(texte.size());
    std::memmove(place, propre ? texte_.data() + decalage : texte.data(), texte.size());
    texte_.finir(place + texte.size());
}

bool FluxTexte::lireLigne(std::string_view& ligne) {
    const std::string_view texte = str();
    // "a\n" reads "a" and then fails, while "\n\n" reads two empty lines before failing.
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

void FluxTexte::allerALaFin() {
    // A stream already in its end state keeps its position, as a failing read would, even if text
    // was written since.
    if (!fin_ && position_ < texte_.size()) position_ = texte_.size();
    fin_ = true;
}

std::vector<std::pair<std::size_t, std::size_t>> FluxTexte::blocsRestants(std::size_t taille) const {
    if (taille == 0) taille = 1;
    const std::string_view texte = str();
    std::vector<std::pair<std::size_t, std::size_t>> blocs;
    // In the end state nothing is left, even if text was written after the end was reached.
    std::size_t debut = fin_ ? texte.size() : position_;
    while (debut < texte.size()) {
        std::size_t fin = texte.size();
        // A piece runs to the first line end found at least taille bytes on. With taille 10 and
        // the text "aaaaaaaaaaaa\nbb\n", the pieces are [0,13) and [13,16).
        if (texte.size() - debut > taille) {
            const std::size_t finLigne = texte.find('\n', debut + taille);
            if (finLigne != std::string_view::npos) fin = finLigne + 1;
        }
        blocs.emplace_back(debut, fin);
        debut = fin;
    }
    return blocs;
}
