#pragma once

#include <string>
#include <string_view>

namespace halvek {

// Temporary files of the atomic write are ".NAME.halvek-XXXXXXXX.tmp" beside the file.
inline constexpr std::string_view ZnackaDocasneho = ".halvek-";
inline constexpr std::string_view KonecDocasneho = ".tmp";

// The part before the mark: ".NAME", or for a name too long for that, the name cut and marked
// with its hash, so the temporary name stays within 255 bytes.
std::string ZakladDocasneho(const std::string& nazev);

} // namespace halvek
