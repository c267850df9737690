// The console on a terminal: the screen drawn with ANSI sequences in the 16 colours, keys
// read one at a time in raw mode. The terminal's own mode comes back on every way out:
// the end of the run, Ctrl-C and the other ending signals, a crash, and Ctrl-Z.
#pragma once

#include <optional>

#include "ordinex/console.h"

namespace ordinex {

class TerminalConsole : public Console {
public:
    // Takes over the terminal of `inFd` (keys) and `outFd` (screen); both must be terminals.
    TerminalConsole(int inFd, int outFd);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole &) = delete;
    TerminalConsole &operator=(const TerminalConsole &) = delete;

    void present() override;
    Key readKey() override;
    bool interactive() const override { return true; }
    std::optional<std::string> readLine() override { return std::nullopt; }
    void releaseTerminal() override;
    void reclaimTerminal() override;

private:
    void draw(bool everything);
    bool readByte(unsigned char &byte, int timeoutMs);

    int in_, out_;
    KeyDecoder decoder_;
    std::optional<Screen> shown_;  // what the terminal shows, for drawing only what changed
};

// The ANSI text that draws the rows of `screen` that differ from `shown` (all rows when
// `shown` is empty).
std::string renderScreen(const Screen &screen, const Screen *shown);

}  // namespace ordinex
