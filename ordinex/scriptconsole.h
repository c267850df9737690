// The console of a run without a terminal: keys and prompt answers are the lines of a
// script, and the screen is written out as text at every wait.
#pragma once

#include <istream>
#include <ostream>

#include "ordinex/console.h"

namespace ordinex {

class ScriptConsole : public Console {
public:
    ScriptConsole(std::istream &answers, std::ostream &transcript) : answers_(answers), transcript_(transcript) {}

    void present() override {}
    Key readKey() override;
    bool interactive() const override { return false; }
    std::optional<std::string> readLine() override;

private:
    void showScreen();

    std::istream &answers_;
    std::ostream &transcript_;
};

}  // namespace ordinex
