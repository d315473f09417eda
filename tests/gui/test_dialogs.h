#pragma once

#include "dialogs.h"

#include <QStringList>

#include <deque>

namespace halvek::test {

// Answers the windows' questions from a queue and records what they said.
class TestDialogy : public gui::Dialogy {
public:
    std::deque<std::optional<gui::VybranySoubor>> odpovedi;
    std::vector<gui::DotazNaSoubor> dotazy;
    QStringList zpravy;   // plain boxes
    QStringList varovani; // "title: text"

    std::optional<gui::VybranySoubor> OtevritSoubor(QWidget*,
                                                    const gui::DotazNaSoubor& d) override {
        return Odpoved(d);
    }
    std::optional<gui::VybranySoubor> UlozitSoubor(QWidget*, const gui::DotazNaSoubor& d) override {
        return Odpoved(d);
    }
    void Zprava(QWidget*, const QString& text) override { zpravy << text; }
    void Varovani(QWidget*, const QString& titulek, const QString& text) override {
        varovani << titulek + QStringLiteral(": ") + text;
    }

private:
    std::optional<gui::VybranySoubor> Odpoved(const gui::DotazNaSoubor& d) {
        dotazy.push_back(d);
        if (odpovedi.empty()) {
            return std::nullopt;
        }
        auto o = odpovedi.front();
        odpovedi.pop_front();
        return o;
    }
};

} // namespace halvek::test
