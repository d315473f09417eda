#pragma once

// UTF-8, the program's text, to and from UTF-16, the text of the Windows API.

#include <string>
#include <string_view>
#include <windows.h>

namespace halvek::windows {

inline std::wstring Siroky(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int delka =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring vysledek(static_cast<std::size_t>(delka), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), vysledek.data(),
                          delka);
    return vysledek;
}

inline std::string Utf8(std::wstring_view siroky) {
    if (siroky.empty()) {
        return {};
    }
    const int delka = ::WideCharToMultiByte(
        CP_UTF8, 0, siroky.data(), static_cast<int>(siroky.size()), nullptr, 0, nullptr, nullptr);
    std::string vysledek(static_cast<std::size_t>(delka), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, siroky.data(), static_cast<int>(siroky.size()),
                          vysledek.data(), delka, nullptr, nullptr);
    return vysledek;
}

} // namespace halvek::windows
