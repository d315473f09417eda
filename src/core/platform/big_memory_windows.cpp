// Large buffers straight from the system (Windows): committed pages are zeroed on first use.

#include "big_memory.h"

#include <new>
#include <windows.h>

namespace halvek {

namespace {

// Below this the heap serves.
constexpr std::size_t Prah = std::size_t{4} << 20;

} // namespace

void* VezmiPamet(std::size_t bajtu) {
    if (bajtu < Prah) {
        return ::operator new(bajtu);
    }
    void* p = ::VirtualAlloc(nullptr, bajtu, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Large pages need a privilege that users do not have.
void NabidniVelkeStranky(void*, std::size_t) noexcept {}

void VratPamet(void* pamet, std::size_t bajtu) noexcept {
    if (pamet == nullptr) {
        return;
    }
    if (bajtu < Prah) {
        ::operator delete(pamet);
        return;
    }
    ::VirtualFree(pamet, 0, MEM_RELEASE);
}

} // namespace halvek
