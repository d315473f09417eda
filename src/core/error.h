#pragma once

#include <stdexcept>
#include <string>

namespace halvek {

// Every failure the core reports carries a Czech text fit to be shown to the user as it is.
// A NUL byte would cut the text where it is shown, so none is kept.
class Chyba : public std::runtime_error {
public:
    explicit Chyba(const std::string& zprava) : std::runtime_error(BezNul(zprava)) {}

private:
    static std::string BezNul(std::string zprava) {
        for (auto i = zprava.find('\0'); i != std::string::npos; i = zprava.find('\0', i)) {
            zprava.replace(i, 1, "\\x00");
        }
        return zprava;
    }
};

// Writing a cell outside the order table.
class ChybaRozsahu : public Chyba {
public:
    using Chyba::Chyba;
};

// The strict number conversion refused its text.
class ChybaPrevodu : public Chyba {
public:
    using Chyba::Chyba;
};

} // namespace halvek
