// Transparent huge pages where Linux offers them (POSIX).

#include "big_memory.h"

#include <cstdint>
#include <sys/mman.h>

namespace halvek {

void NabidniVelkeStranky(void* pamet, std::size_t bajtu) noexcept {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t VelkaStranka = std::size_t{2} << 20;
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

} // namespace halvek
