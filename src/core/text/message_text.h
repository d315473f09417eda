#pragma once

#include <string>
#include <string_view>

namespace halvek {

// Text from outside (a file's content, a file's name) made safe to print: a C0 control
// character or DEL as "\xNN", a C1 control as "\u00NN", a byte that is no UTF-8 as "\xNN".
// No escape sequence, bell or line break of the data then reaches a terminal or splits a message.
void PridejBezRidicich(std::string& cil, std::string_view text);
std::string BezRidicichZnaku(std::string_view text);

// Text from a file, fit to stand in a message: a line break or a tab as a space, other control
// characters shown as above (a NUL would cut the message), and a long text cut to `nejvyse`
// characters.
std::string TextDoZpravy(std::string_view text, std::size_t nejvyse = 80);

} // namespace halvek
