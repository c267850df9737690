// What the terminal can do, read from its terminfo entry (TERM) and the locale: placing the
// cursor, colours, the alternate screen, showing and hiding the cursor, reverse video, and
// whether lines are drawn in UTF-8 or ASCII. Every sequence is formatted once, up front, so
// that drawing and the signal handlers only copy bytes.
#pragma once

#include <array>
#include <string>

#include "ordinex/screen.h"

namespace ordinex {

struct TerminalAbilities {
    std::string problem;  // why the terminal cannot show the screens; "" when it can
    bool utf8 = true;     // characters in UTF-8 (lines drawn as such); else ASCII only
    bool colours = true;  // the 16 console colours (or 8 of them); else reverse video marks the emphasis
    bool combinedColours = false;  // foreground and background in one ANSI sequence
    std::string takeOver;   // alternate screen, cursor hidden, no wrap, plain, cleared
    std::string giveBack;   // back to the terminal's own screen and cursor
    std::string pause;      // the terminal's modes for a child program, the screen left in view
    std::string plain, reverse, showCursor, hideCursor, clear;
    std::array<std::string, 16> foreground, background;
    std::array<std::string, kColumns * kRows> moveTo;  // cursor to (col, row): [(row - 1) * kColumns + col - 1]

    const std::string &at(int col, int row) const { return moveTo[static_cast<size_t>((row - 1) * kColumns + col - 1)]; }
};

// The abilities of the terminal named `term` (the value of TERM; null or empty: none),
// writing to `fd`, with lines in UTF-8 when `utf8`. `problem` is set when the terminal is not
// known or cannot place the cursor.
TerminalAbilities readTerminalAbilities(const char *term, int fd, bool utf8);

// The ANSI terminal (xterm and its kin) without a terminfo lookup: 16 colours, UTF-8.
const TerminalAbilities &ansiAbilities();

// Whether the locale's characters are UTF-8 (sets the character locale from the environment).
bool localeIsUtf8();

}  // namespace ordinex
