#pragma once
#include <string>
#include <string_view>
#include <vector>

// Path separator used to form absolute paths.
#ifdef _WIN32
inline constexpr char SEP = '\\';
#else
inline constexpr char SEP = '/';
#endif

// Cuts a text at a separator character, as repeated getline calls would: a
// separator ends the piece before it, a final separator adds no empty piece,
// an empty text gives no piece.
std::vector<std::string> split(const std::string& texte, char separateur);

// Cuts a text at a separator string. A separator found at position 0 (or an
// empty separator) leaves the whole text as the only piece; a final separator
// adds no empty piece; occurrences do not overlap.
std::vector<std::string> split(const std::string& texte, const std::string& separateur);

// Same elements with the same multiplicities, in any order.
bool memeContenu(std::vector<std::string> a, std::vector<std::string> b);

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
