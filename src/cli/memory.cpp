#include "memory.h"

#include "big_memory.h"

#include <cstddef> // defines __GLIBC__ with the C library's headers
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#endif

namespace halvek::cli {

#if defined(__linux__) && defined(__GLIBC__)

// A large batch costs mostly page faults on fresh memory (about 10 µs each on a virtual
// machine). The heap keeps what it gets instead of mapping and unmapping the big buffers, and
// its first 256 MB are marked for transparent huge pages: one fault per 2 MB, not per 4 kB.
void PripravPamet() {
    constexpr std::size_t Rezerva = std::size_t{256} << 20;
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    void* p = std::malloc(Rezerva);
    if (p == nullptr) {
        return;
    }
    NabidniVelkeStranky(p, Rezerva);
    std::free(p); // stays in the heap: the trim threshold is above it
}

#else

void PripravPamet() {}

#endif

} // namespace halvek::cli
