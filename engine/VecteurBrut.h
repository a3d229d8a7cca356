#pragma once
#include <memory>
#include <new>
#include <utility>
#include <vector>

// An allocator whose elements made without a value are default-initialized:
// those of a trivial type keep what the memory holds. A large vector sized
// this way and then filled on several threads is first touched by those
// threads, instead of being zeroed first, page after page, by the thread
// that sized it.
template <class T>
class AllocateurBrut : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = AllocateurBrut<U>;
    };

    AllocateurBrut() noexcept = default;
    template <class U>
    AllocateurBrut(const AllocateurBrut<U>&) noexcept {}

    template <class U>
    void construct(U* place) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

// A vector whose new elements of a trivial type are left unset by resize()
// and by the constructor that takes a size: each must be written before it
// is read.
template <class T>
using VecteurBrut = std::vector<T, AllocateurBrut<T>>;
