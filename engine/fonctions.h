#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Path separator used to form absolute paths.
#ifdef _WIN32
inline constexpr char SEP = '\\';
#else
inline constexpr char SEP = '/';
#endif

// Asks the processor to bring the memory at `p` into its caches ahead of use.
inline void precharger(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Cuts a text at a separator character, as repeated getline calls would: a
// separator ends the piece before it, a final separator adds no empty piece,
// an empty text gives no piece.
std::vector<std::string> split(const std::string& texte, char separateur);

// Calls f(piece) for each piece that split by character would give, as a view
// into the text, without building the list.
template <class F>
void parcourirPieces(std::string_view texte, char separateur, F&& f) {
    std::size_t debut = 0;
    while (debut < texte.size()) {
        const std::size_t fin = texte.find(separateur, debut);
        if (fin == std::string_view::npos) {
            f(texte.substr(debut));
            return;
        }
        f(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
}

// The first occurrence of the separator at or after `debut`, as
// string_view::find gives it. A separator of three characters is looked for
// by its middle one: in the banks' "-+-" that one is rare, where "-" fills the
// metabolite names and would start a comparison at every one of them.
inline std::size_t trouverSeparateur(std::string_view texte, std::string_view separateur,
                                     std::size_t debut) {
    if (separateur.size() != 3) return texte.find(separateur, debut);
    const char* const octets = texte.data();
    const std::size_t n = texte.size();
    // The middle character of an occurrence that starts at or after `debut`
    // stands at debut + 1 or later, and before the last character.
    for (std::size_t p = debut + 1; p + 1 < n; ++p) {
        const void* trouve = std::memchr(octets + p, separateur[1], n - 1 - p);
        if (trouve == nullptr) return std::string_view::npos;
        p = static_cast<std::size_t>(static_cast<const char*>(trouve) - octets);
        if (octets[p - 1] == separateur[0] && octets[p + 1] == separateur[2]) return p - 1;
    }
    return std::string_view::npos;
}

// Calls f(piece) for each piece that split by string would give, as a view
// into the text, without building the list.
template <class F>
void parcourirPieces(std::string_view texte, std::string_view separateur, F&& f) {
    if (texte.empty()) return;
    std::size_t occurrence = trouverSeparateur(texte, separateur, 0);
    if (occurrence == std::string_view::npos || occurrence == 0) {
        f(texte);
        return;
    }
    f(texte.substr(0, occurrence));
    std::size_t position = occurrence + separateur.size();
    for (;;) {
        occurrence = trouverSeparateur(texte, separateur, position);
        if (occurrence == std::string_view::npos) {
            if (position < texte.size()) f(texte.substr(position));
            return;
        }
        f(texte.substr(position, occurrence - position));
        position = occurrence + separateur.size();
    }
}

// Cuts a text at a separator string. A separator found at position 0 (or an
// empty separator) leaves the whole text as the only piece; a final separator
// adds no empty piece; occurrences do not overlap.
std::vector<std::string> split(const std::string& texte, const std::string& separateur);

// Same elements with the same multiplicities, in any order. The lists are not
// copied: the comparison sorts pointers to their elements.
bool memeContenu(const std::vector<std::string>& a, const std::vector<std::string>& b);

// At least one element of the first list equals an element of the second.
bool elementCommun(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The string equals an element of the list.
bool estPresent(const std::string& s, const std::vector<std::string>& liste);

// The character is one of "0" to "9".
bool estNumerique(const char& c);

// Decimal text of an integer.
std::string itos(int n);

// The whole text reads as one float (stream extraction, classic locale, no
// leading blanks, nothing after the number).
bool estFloat(const std::string& texte);

// Position of the first argument equal to the option, or -1.
int index(char** const& argv, int argc, const char* option);

// The standard stof rules without exceptions and without the process locale:
// leading blanks skipped, the longest leading decimal number read with "." as
// the decimal point, the rest ignored. False when no number starts the text or
// the value is out of single-precision range.
bool lireFloat(std::string_view texte, float& valeur);

// The standard stoi rules (base 10) without exceptions: false when no number
// starts the text or the value is out of the int range.
bool lireInt(std::string_view texte, int& valeur);
