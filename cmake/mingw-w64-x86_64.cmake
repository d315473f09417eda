# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant,
# which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HALVEK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HALVEK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HALVEK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HALVEK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HALVEK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC for Windows may spill AVX registers to the stack, which Windows aligns to 16 bytes only,
# with aligned moves (GCC bug 54412): simdjson's AVX2 and AVX-512 kernels would then crash. The
# assembler writes every aligned vector move as an unaligned one, as fast on aligned data.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# The programs carry their C and C++ runtimes, so they start without any DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
