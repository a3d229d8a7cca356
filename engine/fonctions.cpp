#include "fonctions.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>

std::vector<std::string> split(const std::string& texte, char separateur) {
    std::vector<std::string> pieces;
    if (texte.empty()) return pieces;
    const auto separateurs = std::count(texte.begin(), texte.end(), separateur);
    pieces.reserve(static_cast<std::size_t>(separateurs) + 1);
    parcourirPieces(texte, separateur, [&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

std::vector<std::string> split(const std::string& texte, const std::string& separateur) {
    std::vector<std::string> pieces;
    parcourirPieces(texte, std::string_view(separateur),
                    [&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

namespace {

bool parAdresseDeTexte(const std::string* x, const std::string* y) { return *x < *y; }

// Sorts pointers to the elements of both lists and compares the pointed texts
// position by position; `tampon` holds 2 * n pointers.
bool comparerTries(const std::vector<std::string>& a, const std::vector<std::string>& b,
                   const std::string** tampon) {
    const std::size_t n = a.size();
    const std::string** pa = tampon;
    const std::string** pb = tampon + n;
    for (std::size_t i = 0; i < n; ++i) {
        pa[i] = &a[i];
        pb[i] = &b[i];
    }
    std::sort(pa, pa + n, parAdresseDeTexte);
    std::sort(pb, pb + n, parAdresseDeTexte);
    for (std::size_t i = 0; i < n; ++i) {
        if (*pa[i] != *pb[i]) return false;
    }
    return true;
}

}  // namespace

bool memeContenu(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    // Lists in the same order are the common case and need no sort.
    if (std::equal(a.begin(), a.end(), b.begin())) return true;
    const std::size_t n = a.size();
    if (n == 2) return a[0] == b[1] && a[1] == b[0];
    constexpr std::size_t petit = 16;
    if (n <= petit) {
        std::array<const std::string*, 2 * petit> tampon;
        return comparerTries(a, b, tampon.data());
    }
    std::vector<const std::string*> tampon(2 * n);
    return comparerTries(a, b, tampon.data());
}

bool elementCommun(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& x : a) {
        for (const std::string& y : b) {
            if (x == y) return true;
        }
    }
    return false;
}

bool estPresent(const std::string& s, const std::vector<std::string>& liste) {
    return std::find(liste.begin(), liste.end(), s) != liste.end();
}

bool estNumerique(const char& c) { return c >= '0' && c <= '9'; }

std::string itos(int n) {
    // to_chars writes plain decimal digits whatever the locale: no grouping.
    char tampon[16];
    const auto resultat = std::to_chars(tampon, tampon + sizeof tampon, n);
    return std::string(tampon, resultat.ptr);
}

bool estFloat(const std::string& texte) {
    std::istringstream flux(texte);
    flux.imbue(std::locale::classic());
    flux >> std::noskipws;
    float valeur;
    flux >> valeur;
    return flux.eof() && !flux.fail() && !flux.bad();
}

int index(char** const& argv, int argc, const char* option) {
    if (argv == nullptr || option == nullptr) return -1;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], option) == 0) return i;
    }
    return -1;
}

namespace {

#ifdef _WIN32
using LocaleC = _locale_t;
LocaleC creerLocaleC() { return _create_locale(LC_ALL, "C"); }
float strtofC(const char* texte, char** fin, LocaleC locale) {
    return _strtof_l(texte, fin, locale);
}
#else
using LocaleC = locale_t;
LocaleC creerLocaleC() { return newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)); }
float strtofC(const char* texte, char** fin, LocaleC locale) {
    return strtof_l(texte, fin, locale);
}
#endif

// The "C" locale, created once and kept for the life of the process, so that
// numbers read the same whatever locale the window toolkit installs.
LocaleC localeC() {
    static const LocaleC locale = creerLocaleC();
    return locale;
}

bool estBlanc(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

namespace {

// A text made only of an optional sign, digits and at most one decimal point
// (at least one digit), whose digits form an integer below 2^24 with at most
// ten of them after the point: the integer and the power of ten are both
// exact floats, so their quotient, rounded once, is the nearest float to the
// number, which is what strtof gives. Most bank values are such; false for
// any other text, which strtof then reads.
bool lireFloatCourt(std::string_view texte, float& valeur) {
    static constexpr float PUISSANCES[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                           1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    std::size_t i = 0;
    const bool negatif = !texte.empty() && texte[0] == '-';
    if (!texte.empty() && (texte[0] == '-' || texte[0] == '+')) i = 1;
    std::uint32_t entier = 0;
    std::size_t chiffres = 0;
    std::size_t decimales = 0;
    bool point = false;
    for (; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        entier = entier * 10 + static_cast<std::uint32_t>(c - '0');
        if (entier >= (std::uint32_t{1} << 24)) return false;
        ++chiffres;
        if (point) ++decimales;
    }
    if (chiffres == 0 || decimales >= sizeof PUISSANCES / sizeof PUISSANCES[0]) return false;
    const float lu = static_cast<float>(entier) / PUISSANCES[decimales];
    valeur = negatif ? -lu : lu;
    return true;
}

}  // namespace

bool lireFloat(std::string_view texte, float& valeur) {
    if (lireFloatCourt(texte, valeur)) return true;
    // strtof needs a terminated text; bank values are short, so a buffer on
    // the stack serves nearly always.
    char local[128];
    std::string copie;
    const char* debut;
    if (texte.size() < sizeof local) {
        std::memcpy(local, texte.data(), texte.size());
        local[texte.size()] = '\0';
        debut = local;
    } else {
        copie.assign(texte);
        debut = copie.c_str();
    }
    char* fin = nullptr;
    const int errnoAvant = errno;
    errno = 0;
    const float lu = strtofC(debut, &fin, localeC());
    const bool horsLimites = errno == ERANGE;
    errno = errnoAvant;
    if (fin == debut || horsLimites) return false;
    valeur = lu;
    return true;
}

bool lireInt(std::string_view texte, int& valeur) {
    std::size_t i = 0;
    while (i < texte.size() && estBlanc(texte[i])) ++i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) {
        negatif = texte[i] == '-';
        ++i;
    }
    const std::size_t premierChiffre = i;
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long cumul = 0;
    for (; i < texte.size() && estNumerique(texte[i]); ++i) {
        cumul = cumul * 10 - (texte[i] - '0');
        if (cumul < static_cast<long long>(INT_MIN)) return false;
    }
    if (i == premierChiffre) return false;
    if (!negatif) {
        if (-cumul > static_cast<long long>(INT_MAX)) return false;
        cumul = -cumul;
    }
    valeur = static_cast<int>(cumul);
    return true;
}
