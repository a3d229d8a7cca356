/*
 * Moves and grows the text's room: a move leaves the source empty, and growing copies only the
 * written characters into a new block.
 */
#include "Tampon.h"

#include <algorithm>
#include <cstring>
#include <utility>

Tampon::Tampon(Tampon&& autre) noexcept
    : donnees_(std::move(autre.donnees_)),
      taille_(std::exchange(autre.taille_, 0)),
      capacite_(std::exchange(autre.capacite_, 0)) {}

Tampon& Tampon::operator=(Tampon&& autre) noexcept {
    if (this != &autre) {
        donnees_ = std::move(autre.donnees_);
        taille_ = std::exchange(autre.taille_, 0);
        capacite_ = std::exchange(autre.capacite_, 0);
    }
    return *this;
}

void Tampon::agrandir(std::size_t besoin) {
    // At least 64 KiB: with no room and 100 needed, 65536; with 65536 and 70000 needed, 131072.
    const std::size_t capacite = std::max({besoin, 2 * capacite_, std::size_t{1} << 16});
    std::unique_ptr<char[]> donnees(new char[capacite]);
    if (taille_ > 0) std::memcpy(donnees.get(), donnees_.get(), taille_);
    donnees_ = std::move(donnees);
    capacite_ = capacite;
}
