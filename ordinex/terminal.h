// The console on a terminal: the screen drawn with the sequences of the terminal's terminfo
// entry (in the 16 colours, or in reverse video where it has none; lines in UTF-8 or ASCII
// by the locale), keys read one at a time in raw mode. A window smaller than 80 x 25 shows
// one line saying so, and keys typed meanwhile are not acted on. The terminal's own mode
// comes back on every way out: the end of the run, Ctrl-C and the other ending signals, a
// crash, and Ctrl-Z.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ordinex/console.h"
#include "ordinex/terminfo.h"

namespace ordinex {

class TerminalConsole : public Console {
public:
    // Takes over the terminal of `inFd` (keys) and `outFd` (screen); both must be terminals.
    // Without abilities the terminal is taken for an ANSI one.
    TerminalConsole(int inFd, int outFd);
    TerminalConsole(int inFd, int outFd, const TerminalAbilities &abilities);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole &) = delete;
    TerminalConsole &operator=(const TerminalConsole &) = delete;

    void present() override;
    Key readKey() override;
    bool interactive() const override { return true; }
    std::optional<std::string> readLine() override { return std::nullopt; }
    bool keyPending() override;
    void releaseTerminal() override;
    void reclaimTerminal() override;

private:
    void draw(bool everything);
    bool readByte(unsigned char &byte, int timeoutMs);
    // True when the window is at least 80 x 25; else it shows why nothing else is shown.
    bool windowFits();

    int in_, out_;
    const TerminalAbilities abilities_;
    KeyDecoder decoder_;
    std::optional<Screen> shown_;  // what the terminal shows, for drawing only what changed
    bool tooSmall_ = false;        // the window shows the line about its size
};

// The console of an interactive run on this program's standard input and output (a terminal
// read through its terminfo entry; on Windows the console), or nullptr with `problem` set to
// what the user is told: they are no terminal, or one that cannot show the screens.
std::unique_ptr<Console> openTerminalConsole(std::string &problem);

// The text that draws the rows of `screen` that differ from `shown` (all rows when `shown`
// is empty), and places or hides the cursor, for a terminal of `abilities` (ANSI without).
std::string renderScreen(const Screen &screen, const Screen *shown);
std::string renderScreen(const Screen &screen, const Screen *shown, const TerminalAbilities &abilities);

// The character a terminal shows for a cell: "?" for a byte that is not UTF-8, and without
// UTF-8 the ASCII form of the lines ("+", "-", "|", "=", ">") and "?" for anything else.
void appendShown(std::string &out, char32_t c, bool utf8);

// The line shown in a window too small for the screens.
std::string windowTooSmallText(int columns, int rows);

}  // namespace ordinex
