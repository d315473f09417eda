// Ctrl+C, Ctrl+Break and a closed console window (Windows).

#include "interrupt.h"

#include <atomic>
#include <windows.h>

namespace halvek {

namespace {

// The handler runs on a thread of its own; it reads only what is already in place.
wchar_t g_cesta[32768];
std::atomic<bool> g_platna{false};

BOOL WINAPI PriPreruseni(DWORD) {
    SmazRozepsanySoubor();
    return FALSE; // the default handler then ends the program
}

} // namespace

void OznacRozepsanySoubor(const char* cesta) {
    g_platna.store(false);
    if (cesta && ::MultiByteToWideChar(CP_UTF8, 0, cesta, -1, g_cesta, 32768) > 0) {
        g_platna.store(true);
    }
}

void SmazRozepsanySoubor() {
    if (g_platna.exchange(false)) {
        ::DeleteFileW(g_cesta);
    }
}

void SmazRozepsanyPriPreruseni() {
    ::SetConsoleCtrlHandler(PriPreruseni, TRUE);
}

} // namespace halvek
