#pragma once
#include <cstddef>
#include <memory>

// A text that grows without filling the room it makes: a block of an output
// file is made in place, and a bank of 150 MB is inflated straight into it.
class Tampon {
public:
    Tampon() = default;
    // A moved-from text is empty and has no room.
    Tampon(Tampon&& autre) noexcept;
    Tampon& operator=(Tampon&& autre) noexcept;
    Tampon(const Tampon&) = delete;
    Tampon& operator=(const Tampon&) = delete;

    // Room for n more characters after the text.
    char* place(std::size_t n) {
        if (n > capacite_ - taille_) agrandir(taille_ + n);
        return donnees_.get() + taille_;
    }
    // The text ends at `fin`, in the room that place() made.
    void finir(const char* fin) { taille_ = static_cast<std::size_t>(fin - donnees_.get()); }
    char* data() { return donnees_.get(); }
    const char* data() const { return donnees_.get(); }
    std::size_t size() const { return taille_; }
    // Empties the text, keeping its room.
    void vider() { taille_ = 0; }

private:
    // Room for at least `besoin` characters, the room doubled at least.
    void agrandir(std::size_t besoin);

    std::unique_ptr<char[]> donnees_;
    std::size_t taille_ = 0;
    std::size_t capacite_ = 0;
};
