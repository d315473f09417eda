// Large pages need a privilege that users do not have (Windows).

#include "big_memory.h"

namespace halvek {

void NabidniVelkeStranky(void*, std::size_t) noexcept {}

} // namespace halvek
