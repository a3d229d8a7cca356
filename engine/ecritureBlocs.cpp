#include "ecritureBlocs.h"

#include <system_error>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool contenuARemplacer(const std::string& fichier) {
#ifdef __linux__
    struct stat etat;
    return ::stat(fichier.c_str(), &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size > 0;
#else
    (void)fichier;
    return false;
#endif
}

Ecoulement::Ecoulement(const std::string& fichier, bool remplace) {
#ifdef __linux__
    if (!remplace) return;
    // Non-blocking: should the name have become a pipe meanwhile, the
    // opening fails instead of waiting for a reader.
    descripteur_ = ::open(fichier.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur_ < 0) return;
    struct stat etat;
    if (::fstat(descripteur_, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(descripteur_);
        return;
    }
    try {
        fil_ = std::make_unique<Fil>([this] { ecouler(); });
    } catch (const std::system_error&) {
        ::close(descripteur_);
    }
#else
    (void)fichier;
    (void)remplace;
#endif
}

Ecoulement::~Ecoulement() {
    if (!fil_) return;
    {
        std::lock_guard<std::mutex> garde(verrou_);
        fini_ = true;
    }
    signal_.notify_one();
    fil_->join();
}

void Ecoulement::ecrits(std::size_t octets) {
    if (!fil_) return;
    {
        std::lock_guard<std::mutex> garde(verrou_);
        recus_ += octets;
    }
    signal_.notify_one();
}

// Until the end of the writing, starts writing out each part received, then
// what is left; the descriptor is closed by this thread too.
void Ecoulement::ecouler() {
#ifdef __linux__
    std::size_t partis = 0;
    bool fini = false;
    while (!fini) {
        std::size_t recus;
        {
            std::unique_lock<std::mutex> garde(verrou_);
            signal_.wait(garde, [&] { return fini_ || recus_ > partis; });
            recus = recus_;
            fini = fini_;
        }
        if (recus > partis) {
            ::sync_file_range(descripteur_, static_cast<off_t>(partis), static_cast<off_t>(recus - partis),
                              SYNC_FILE_RANGE_WRITE);
            partis = recus;
        }
    }
    ::close(descripteur_);
#endif
}
