// The one place for signals (POSIX).

#include "interrupt.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace halvek {

namespace {

// A handler may read only what is already in place: a fixed buffer and a lock-free flag.
char g_cesta[4096];
std::atomic<bool> g_platna{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void PriPreruseni(int signal) {
    SmazRozepsanySoubor();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void OznacRozepsanySoubor(const char* cesta) {
    g_platna.store(false);
    if (cesta && std::strlen(cesta) < sizeof g_cesta) {
        std::strcpy(g_cesta, cesta);
        g_platna.store(true);
    }
}

void SmazRozepsanySoubor() {
    if (g_platna.exchange(false)) {
        ::unlink(g_cesta);
    }
}

void SmazRozepsanyPriPreruseni() {
    struct sigaction akce {};
    akce.sa_handler = PriPreruseni;
    sigemptyset(&akce.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &akce, nullptr);
    }
}

} // namespace halvek
