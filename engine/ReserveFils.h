#pragma once
// Threads kept for the whole process and lent to the parallel loops, so that
// a loop does not pay for starting and ending threads of its own, and the
// allocator's per-thread caches stay warm from one loop to the next.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class ReserveFils {
public:
    // Runs `tache` on a thread of the reserve: an idle one when there is one,
    // else a new one, so that it starts at once whatever the other threads
    // are doing (a task may wait for another one). Throws std::system_error
    // when no idle thread is left and none can be started; `tache` has then
    // not run. An exception that leaves `tache` ends the process, as one that
    // leaves a std::thread does.
    static void lancer(std::function<void()> tache);

    // Threads of the reserve, busy or idle.
    static std::size_t nombre();

private:
    ReserveFils() = default;
    static ReserveFils& instance();
    void attendre(std::unique_lock<std::mutex>& garde);

    std::mutex verrou_;
    std::condition_variable signal_;
    std::deque<std::function<void()>> taches_;
    std::size_t libres_ = 0;  // idle threads not yet given a task
    std::size_t nombre_ = 0;
};

// A task lent to the reserve, waited for with join() as a std::thread is.
class Fil {
public:
    template <class F, class... Arguments>
    explicit Fil(F f, Arguments... arguments) : etat_(std::make_shared<Etat>()) {
        std::shared_ptr<Etat> etat = etat_;
        ReserveFils::lancer([etat, f = std::move(f), arguments...]() mutable {
            f(arguments...);
            {
                std::lock_guard<std::mutex> garde(etat->verrou);
                etat->fini = true;
            }
            etat->signal.notify_all();
        });
    }
    Fil(Fil&&) noexcept = default;
    Fil& operator=(Fil&&) noexcept = default;
    Fil(const Fil&) = delete;
    Fil& operator=(const Fil&) = delete;

    // Returns once the task has ended.
    void join() {
        std::unique_lock<std::mutex> garde(etat_->verrou);
        etat_->signal.wait(garde, [&] { return etat_->fini; });
    }

private:
    struct Etat {
        std::mutex verrou;
        std::condition_variable signal;
        bool fini = false;
    };
    std::shared_ptr<Etat> etat_;
};
