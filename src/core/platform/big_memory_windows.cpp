// Large buffers straight from the system (Windows): committed pages are zeroed on first use.

#include "big_memory.h"

#include <new>
#include <windows.h>

namespace halvek {

void* VezmiStrankyOdSystemu(std::size_t bajtu) {
    void* p = ::VirtualAlloc(nullptr, bajtu, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Large pages need a privilege that users do not have.
void NabidniVelkeStranky(void*, std::size_t) noexcept {}

void VratStrankySystemu(void* pamet, std::size_t) noexcept {
    ::VirtualFree(pamet, 0, MEM_RELEASE);
}

} // namespace halvek
