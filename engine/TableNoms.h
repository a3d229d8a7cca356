#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// A set of names, views into texts that outlive it, each kept with its hash
// and numbered in the order it came in: the tables that threads fill for
// their blocks go into one without hashing their names again.
class TableNoms {
public:
    static std::uint64_t hacher(std::string_view nom) { return std::hash<std::string_view>()(nom); }

    // The name's number, new or not.
    std::size_t ajouter(std::string_view nom, std::uint64_t hachage) {
        if (2 * (noms_.size() + 1) > cases_.size()) agrandir();
        const std::size_t masque = cases_.size() - 1;
        for (std::size_t k = hachage & masque;; k = (k + 1) & masque) {
            const std::uint32_t c = cases_[k];
            if (c == 0) {
                cases_[k] = static_cast<std::uint32_t>(noms_.size() + 1);
                noms_.push_back(Nom{hachage, nom});
                return noms_.size() - 1;
            }
            if (noms_[c - 1].hachage == hachage && noms_[c - 1].texte == nom) return c - 1;
        }
    }
    std::size_t ajouter(std::string_view nom) { return ajouter(nom, hacher(nom)); }
    // Name n of another table.
    std::size_t ajouter(const TableNoms& autre, std::size_t n) {
        return ajouter(autre.noms_[n].texte, autre.noms_[n].hachage);
    }

    // The name's number, or ABSENT.
    static constexpr std::size_t ABSENT = static_cast<std::size_t>(-1);
    std::size_t trouver(std::string_view nom, std::uint64_t hachage) const {
        if (cases_.empty()) return ABSENT;
        const std::size_t masque = cases_.size() - 1;
        for (std::size_t k = hachage & masque;; k = (k + 1) & masque) {
            const std::uint32_t c = cases_[k];
            if (c == 0) return ABSENT;
            if (noms_[c - 1].hachage == hachage && noms_[c - 1].texte == nom) return c - 1;
        }
    }
    bool contient(std::string_view nom) const { return trouver(nom, hacher(nom)) != ABSENT; }

    std::size_t taille() const { return noms_.size(); }
    // Room for this many names in all, made at once.
    void reserver(std::size_t nombre) {
        std::size_t cases = cases_.empty() ? 64 : cases_.size();
        while (cases < 2 * nombre) cases *= 2;
        if (cases > cases_.size()) refaire(cases);
        noms_.reserve(nombre);
    }

    // The numbers of the names, the names in byte order.
    std::vector<std::uint32_t> ordre() const {
        std::vector<std::uint32_t> numeros(noms_.size());
        for (std::size_t n = 0; n < numeros.size(); ++n) numeros[n] = static_cast<std::uint32_t>(n);
        std::sort(numeros.begin(), numeros.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return noms_[a].texte < noms_[b].texte; });
        return numeros;
    }
    // By number, the rank of each name in byte order.
    std::vector<std::uint32_t> rangs() const {
        const std::vector<std::uint32_t> numeros = ordre();
        std::vector<std::uint32_t> rang(numeros.size());
        for (std::size_t r = 0; r < numeros.size(); ++r) rang[numeros[r]] = static_cast<std::uint32_t>(r);
        return rang;
    }
    std::string_view operator[](std::size_t numero) const { return noms_[numero].texte; }
    // The hash the name came in with.
    std::uint64_t hachage(std::size_t numero) const { return noms_[numero].hachage; }

private:
    struct Nom {
        std::uint64_t hachage;
        std::string_view texte;
    };

    // Twice as many slots, at most half of them taken.
    void agrandir() { refaire(cases_.empty() ? 64 : 2 * cases_.size()); }
    // The slots made again, this many of them (a power of two).
    void refaire(std::size_t cases) {
        cases_.assign(cases, 0);
        const std::size_t masque = cases_.size() - 1;
        for (std::size_t n = 0; n < noms_.size(); ++n) {
            std::size_t k = noms_[n].hachage & masque;
            while (cases_[k] != 0) k = (k + 1) & masque;
            cases_[k] = static_cast<std::uint32_t>(n + 1);
        }
    }

    std::vector<std::uint32_t> cases_;  // 0: free, else the number of a name plus 1
    std::vector<Nom> noms_;
};
