#pragma once

namespace halvek {

// Makes the encodings a Windows user's XML files declare (windows-1250 and its siblings) known
// to libxml2 where it has no iconv to find them. Call once, after xmlInitParser.
void ZaregistrujKodovaniXML();

} // namespace halvek
