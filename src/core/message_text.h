#pragma once

#include <string>
#include <string_view>

namespace halvek {

// Text from a file, fit to stand in a message: control characters shown as "\xNN" (a NUL or
// a line break would cut or split the message) and a long text cut to `nejvyse` characters.
std::string TextDoZpravy(std::string_view text, std::size_t nejvyse = 80);

} // namespace halvek
