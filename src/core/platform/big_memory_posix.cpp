// Large buffers in transparent huge pages where Linux offers them (POSIX).

#include "big_memory.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace halvek {

namespace {

constexpr std::size_t VelkaStranka = std::size_t{2} << 20;

std::size_t Zaokrouhli(std::size_t bajtu) {
    return (bajtu + VelkaStranka - 1) & ~(VelkaStranka - 1);
}

} // namespace

void* VezmiStrankyOdSystemu(std::size_t bajtu) {
    const std::size_t velikost = Zaokrouhli(bajtu);
    if (velikost < bajtu || velikost + VelkaStranka < velikost) {
        throw std::bad_alloc();
    }
    // Mapped with room to spare and trimmed, so the buffer starts on a 2 MB boundary.
    void* p = ::mmap(nullptr, velikost + VelkaStranka, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto zacatek = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t zarovnany = (zacatek + VelkaStranka - 1) & ~(VelkaStranka - 1);
    if (zarovnany > zacatek) {
        ::munmap(p, zarovnany - zacatek);
    }
    const std::size_t zbytek = VelkaStranka - (zarovnany - zacatek);
    if (zbytek > 0) {
        ::munmap(reinterpret_cast<void*>(zarovnany + velikost), zbytek);
    }
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(zarovnany), velikost, MADV_HUGEPAGE); // only a hint
#endif
    return reinterpret_cast<void*>(zarovnany);
}

void NabidniVelkeStranky(void* pamet, std::size_t bajtu) noexcept {
#ifdef MADV_HUGEPAGE
    const auto zacatek = reinterpret_cast<std::uintptr_t>(pamet);
    const std::uintptr_t od = (zacatek + VelkaStranka - 1) & ~(VelkaStranka - 1);
    const std::uintptr_t po = (zacatek + bajtu) & ~(VelkaStranka - 1);
    if (bajtu >= 2 * VelkaStranka && po > od) { // a smaller buffer is not worth a huge page
        ::madvise(reinterpret_cast<void*>(od), po - od, MADV_HUGEPAGE);
    }
#else
    static_cast<void>(pamet);
    static_cast<void>(bajtu);
#endif
}

void VratStrankySystemu(void* pamet, std::size_t bajtu) noexcept {
    ::munmap(pamet, Zaokrouhli(bajtu));
}

} // namespace halvek
