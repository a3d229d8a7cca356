/*
 * Runs tasks on threads kept for the process: lancer queues a task for an idle thread, or starts a
 * detached thread that runs it and then idles in attendre. The queue, the idle count and the
 * thread count share one mutex.
 */
#include "ReserveFils.h"

#include <exception>
#include <thread>

ReserveFils& ReserveFils::instance() {
    // Never destroyed: its threads wait on it until the process ends.
    static ReserveFils* reserve = new ReserveFils();
    return *reserve;
}

void ReserveFils::lancer(std::function<void()> tache) {
    ReserveFils& reserve = instance();
    std::unique_lock<std::mutex> garde(reserve.verrou_);
    // Each queued task already claims one idle thread: with 2 idle and 1 queued the task is
    // queued, with 1 idle and 1 queued a new thread is started.
    if (reserve.libres_ > reserve.taches_.size()) {
        reserve.taches_.push_back(std::move(tache));
        garde.unlock();
        reserve.signal_.notify_one();
        return;
    }
    // A new thread, busy with this task from its start.
    std::thread fil([&reserve, premiere = std::move(tache)]() mutable {
        try {
            premiere();
        } catch (...) {
            std::terminate();
        }
        // Frees the task's captures before the thread waits with no end.
        premiere = nullptr;
        std::unique_lock<std::mutex> verrou(reserve.verrou_);
        reserve.attendre(verrou);
    });
    fil.detach();
    ++reserve.nombre_;
}

std::size_t ReserveFils::nombre() {
    ReserveFils& reserve = instance();
    std::lock_guard<std::mutex> garde(reserve.verrou_);
    return reserve.nombre_;
}

void ReserveFils::attendre(std::unique_lock<std::mutex>& garde) {
    for (;;) {
        ++libres_;
        signal_.wait(garde, [&] { return !taches_.empty(); });
        --libres_;
        std::function<void()> tache = std::move(taches_.front());
        taches_.pop_front();
        garde.unlock();
        try {
            tache();
        } catch (...) {
            std::terminate();
        }
        tache = nullptr;
        garde.lock();
    }
}
