#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// An in-memory text stream of lines, written by appending and read line by
// line from a read position, like a string stream but without copying lines
// out of it: a bank of 150 MB is held once.
class FluxTexte {
public:
    // Appends text at the end.
    void ecrire(std::string_view texte);
    void ecrire(char c) { texte_.push_back(c); }
    void reserver(std::size_t taille) { texte_.reserve(taille); }

    // Reads the next line (up to "\n", which is consumed and not returned; a
    // last line without "\n" is read too). At the end of the text the read
    // fails: returns false and the stream is at its end until rembobiner().
    // The view stays valid until the next write.
    bool lireLigne(std::string_view& ligne);
    bool getline(std::string& ligne);

    // Clears the end state and sets the read position to the start.
    void rembobiner();

    bool fin() const { return fin_; }
    std::size_t position() const { return position_; }
    const std::string& str() const { return texte_; }
    bool vide() const { return texte_.empty(); }

private:
    std::string texte_;
    std::size_t position_ = 0;
    bool fin_ = false;
};
