/*
 * Builds the table of sequences a terminal understands, either from fixed ANSI strings or from its
 * terminfo entry. The terminfo path loads the entry, rejects terminals that cannot place a cursor,
 * formats every position and colour into strings of its own, and then frees the entry. Callers
 * must look at the problem text first, because an early return leaves the table unfilled.
 */
#include "ordinex/terminfo.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

// terminfo's header defines many short lower-case macros: it is included last and nothing
// below names anything it could shadow.
#include <curses.h>
#include <term.h>

namespace ordinex {

namespace {

// A string capability without its padding ("$<2>"), which only slow terminals of old needed.
std::string capability(const char *name) {
    char *value = tigetstr(name);
    // Null means the capability is absent, and -1 that the name is not a string capability; both
    // become empty text, which adds nothing when joined.
    if (value == nullptr || value == reinterpret_cast<char *>(-1)) return "";
    std::string text = value;
    for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const size_t end = text.find('>', at);
        // An unclosed padding mark stays in the text; without the break the search would find it
        // forever.
        if (end == std::string::npos) break;
        text.erase(at, end - at + 1);
    }
    return text;
}

std::string formatted(const std::string &cap, int a, int b = 0) {
    if (cap.empty()) return "";
    const char *text = tiparm(cap.c_str(), a, b);
    return text == nullptr ? "" : text;
}

// Console colour (bit 0 blue, 1 green, 2 red, 3 bright) to the ANSI colour index.
int ansiIndex(int colour) { return ((colour & 1) ? 4 : 0) | (colour & 2) | ((colour & 4) ? 1 : 0); }

// Same index as at(): column 5 of row 2 is entry 84 with 80 columns, holding "\x1b[2;5H".
void fillAnsiPositions(TerminalAbilities &a) {
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            a.moveTo[static_cast<size_t>((row - 1) * kColumns + col - 1)] =
                "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

TerminalAbilities makeAnsi() {
    TerminalAbilities a;
    a.combinedColours = true;
    // Alternate screen, cursor hidden, no wrapping at the right edge (a narrower window cuts
    // the rows instead of breaking them), cleared; and the way back.
    a.takeOver = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
    a.giveBack = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
    a.pause = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H";
    a.plain = "\x1b[0m";
    a.reverse = "\x1b[7m";
    a.showCursor = "\x1b[?25h";
    a.hideCursor = "\x1b[?25l";
    a.clear = "\x1b[2J";
    for (int c = 0; c < 16; ++c) {
        // Only the numbers, since appendLook adds the escape around the pair: bright blue, 9,
        // gives 94 here and 104 as background.
        a.foreground[static_cast<size_t>(c)] = std::to_string(((c & 8) ? 90 : 30) + ansiIndex(c));
        a.background[static_cast<size_t>(c)] = std::to_string(((c & 8) ? 100 : 40) + ansiIndex(c));
    }
    fillAnsiPositions(a);
    return a;
}

}  // namespace

const TerminalAbilities &ansiAbilities() {
    static const TerminalAbilities abilities = makeAnsi();
    return abilities;
}

bool localeIsUtf8() {
    // Until this call a program runs in the "C" locale, whose codeset says nothing of the user's
    // terminal.
    std::setlocale(LC_CTYPE, "");
    const char *codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

TerminalAbilities readTerminalAbilities(const char *term, int fd, bool utf8) {
    TerminalAbilities a;
    a.utf8 = utf8;
    const std::string name = term == nullptr ? "" : term;
    if (name.empty()) {
        a.problem = "TERM is not set, so the terminal's abilities are not known";
        return a;
    }
    int error = 0;
    // With an error pointer setupterm returns its failure; given null it would print a message and
    // exit.
    if (setupterm(name.c_str(), fd, &error) != OK) {
        a.problem = "the terminal type TERM=" + name + " is not known to terminfo";
        return a;
    }
    const std::string cup = capability("cup");
    // tigetflag gives -1 for a name that is not a flag, hence the comparison with 0.
    const bool hardCopy = tigetflag("hc") > 0;
    if (cup.empty() || hardCopy) {
        del_curterm(cur_term);
        a.problem = "this terminal (TERM=" + name + ") cannot place the cursor, which the screens need";
        return a;
    }
    // cup counts from 0, the screens from 1.
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            a.moveTo[static_cast<size_t>((row - 1) * kColumns + col - 1)] = formatted(cup, row - 1, col - 1);
    a.plain = capability("sgr0");
    a.reverse = capability("rev");
    a.showCursor = capability("cnorm");
    a.hideCursor = capability("civis");
    a.clear = capability("clear");
    const int colourCount = tigetnum("colors");
    std::string setaf = capability("setaf"), setab = capability("setab");
    // An absent colour count is negative and so fails the test as well.
    a.colours = colourCount >= 8 && !setaf.empty() && !setab.empty();
    // Bright red, 12, becomes index 9 with 16 colours and 1 with 8.
    for (int c = 0; a.colours && c < 16; ++c) {
        // Eight colours: the bright ones are shown as their plain kin.
        const int index = ansiIndex(c) + (colourCount >= 16 && (c & 8) ? 8 : 0);
        a.foreground[static_cast<size_t>(c)] = formatted(setaf, index);
        a.background[static_cast<size_t>(c)] = formatted(setab, index);
    }
    const std::string wrapOff = capability("rmam"), wrapOn = capability("smam");
    // The alternate screen is entered before clearing, so the user's own screen keeps its text.
    a.takeOver = capability("smcup") + a.hideCursor + wrapOff + a.plain + a.clear;
    a.giveBack = a.plain + wrapOn + a.showCursor + capability("rmcup");
    // Needs the positions filled in above. rmcup is left out, which keeps the screen in view.
    a.pause = a.plain + wrapOn + a.showCursor + a.at(1, kRows);
    del_curterm(cur_term);
    return a;
}

}  // namespace ordinex
