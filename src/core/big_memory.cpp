#include "big_memory.h"

#include <new>

namespace halvek {

namespace {

// Below this the heap serves: pages of the system's own for a small table would cost more than
// they save.
constexpr std::size_t Prah = std::size_t{4} << 20;

} // namespace

void* VezmiPamet(std::size_t bajtu) {
    return bajtu < Prah ? ::operator new(bajtu) : VezmiStrankyOdSystemu(bajtu);
}

void VratPamet(void* pamet, std::size_t bajtu) noexcept {
    if (pamet == nullptr) {
        return;
    }
    if (bajtu < Prah) {
        ::operator delete(pamet);
    } else {
        VratStrankySystemu(pamet, bajtu);
    }
}

} // namespace halvek
