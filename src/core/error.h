#pragma once

#include <stdexcept>
#include <string>

namespace halvek {

// Every failure the core reports carries a Czech text fit to be shown to the user as it is.
class Chyba : public std::runtime_error {
public:
    explicit Chyba(const std::string& zprava) : std::runtime_error(zprava) {}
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
