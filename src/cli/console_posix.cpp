#include "console.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace halvek::cli {

namespace {

// A large batch costs mostly page faults for fresh memory; letting malloc use transparent huge
// pages cuts them about sevenfold. glibc reads that setting only when a program starts, so the
// program starts itself once more with it. Nothing changes when that fails.
void PovolVelkeStranky(char** argv) {
    constexpr const char* Nastaveni = "glibc.malloc.hugetlb=1";
    const char* stavajici = std::getenv("GLIBC_TUNABLES");
    if (stavajici && std::strstr(stavajici, "glibc.malloc.hugetlb")) {
        return;
    }
    const std::string nove =
        stavajici && *stavajici ? std::string(stavajici) + ":" + Nastaveni : Nastaveni;
    if (::setenv("GLIBC_TUNABLES", nove.c_str(), 1) == 0) {
        ::execv("/proc/self/exe", argv);
    }
}

} // namespace

// The arguments are bytes as the user's UTF-8 locale gave them; the streams pass bytes as they
// are.
std::vector<std::string> PripravKonzoli(int argc, char** argv) {
    PovolVelkeStranky(argv);
    return std::vector<std::string>(argv + 1, argv + argc);
}

} // namespace halvek::cli
