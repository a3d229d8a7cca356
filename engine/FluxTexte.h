#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Tampon.h"

// An in-memory text stream of lines, written by appending and read line by
// line from a read position, like a string stream but without copying lines
// out of it: a bank of 150 MB is held once.
class FluxTexte {
public:
    FluxTexte() = default;
    FluxTexte(const FluxTexte& autre);
    FluxTexte(FluxTexte&& autre) noexcept;
    FluxTexte& operator=(const FluxTexte& autre);
    FluxTexte& operator=(FluxTexte&& autre) noexcept;
    ~FluxTexte() = default;

    // Appends text at the end.
    void ecrire(std::string_view texte);
    void ecrire(char c) {
        char* p = texte_.place(1);
        *p = c;
        texte_.finir(p + 1);
    }
    void reserver(std::size_t taille) {
        if (taille > texte_.size()) texte_.place(taille - texte_.size());
    }
    // Appends `taille` bytes to be filled through the pointer returned, which
    // stays valid until the next write; raccourcir() then drops what was not
    // used. The bytes are not set: a bank of 150 MB is inflated straight
    // into them.
    char* ajouterPlace(std::size_t taille) {
        char* place = texte_.place(taille);
        texte_.finir(place + taille);
        return place;
    }
    void raccourcir(std::size_t taille) {
        if (taille < texte_.size()) texte_.finir(texte_.data() + taille);
    }

    // Reads the next line (up to "\n", which is consumed and not returned; a
    // last line without "\n" is read too). At the end of the text the read
    // fails: returns false and the stream is at its end until rembobiner().
    // The view stays valid until the next write.
    bool lireLigne(std::string_view& ligne);
    bool getline(std::string& ligne);

    // Clears the end state and sets the read position to the start.
    void rembobiner();
    // Leaves the stream as reading its lines until the read fails would:
    // at its end, in the end state.
    void allerALaFin();

    // What is left to read, cut into pieces of about `taille` bytes (at least
    // one byte), each ending after a line end or at the end of the text: the
    // offsets [debut, fin) of each. Nothing at the end of the stream.
    std::vector<std::pair<std::size_t, std::size_t>> blocsRestants(std::size_t taille) const;

    bool fin() const { return fin_; }
    std::size_t position() const { return position_; }
    // The whole text; the view stays valid until the next write.
    std::string_view str() const { return std::string_view(texte_.data(), texte_.size()); }
    bool vide() const { return texte_.size() == 0; }

private:
    Tampon texte_;
    std::size_t position_ = 0;
    bool fin_ = false;
};

// Calls f(position, ligne) for each line of texte[debut, fin) as lireLigne
// reads it (without its "\n"), `debut` being the start of a line and `fin`
// the end of one or of the text: the pieces of blocsRestants.
template <class F>
void parcourirLignes(std::string_view texte, std::size_t debut, std::size_t fin, F&& f) {
    while (debut < fin) {
        std::size_t finLigne = texte.find('\n', debut);
        if (finLigne == std::string_view::npos || finLigne > fin) finLigne = fin;
        f(debut, texte.substr(debut, finLigne - debut));
        debut = finLigne + 1;
    }
}
