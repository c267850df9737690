/*
 * Drives a terminal in raw mode: present compares the screen with the copy of what was last drawn
 * and writes the rows that changed, and readKey waits for bytes and feeds them to a decoder. Modes
 * and sequences that signal handlers need live in one process-wide state, filled by the
 * constructor before the handlers are installed. Handlers for resize and for continuing after a
 * stop only raise a redraw flag, which the waiting read loop turns into a full redraw. The
 * destructor and the ending signals share one routine that restores the terminal.
 */
#include "ordinex/terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "ordinex/editor.h"
#include "ordinex/endings.h"
#include "ordinex/textfile.h"
#include "ordinex/utf8.h"

namespace ordinex {

namespace {

// What the signal handlers need to give the terminal back; one terminal per process.
struct TerminalState {
    int in = -1, out = -1;
    termios saved{}, raw{};
    std::string takeOver, giveBack, pause;  // set before the handlers are installed
    std::atomic<bool> keysRaw{false};  // keys are read one by one (the program's turn)
    std::atomic<bool> screen{false};  // the program's own screen is shown
    // Raised by handlers, lowered by present; the drawing itself stays outside the handlers.
    volatile sig_atomic_t redraw = 0;
};
TerminalState g_terminal;

// Asks an xterm for 80 columns and 25 rows; terminals that do not resize ignore it.
constexpr char kResize[] = "\x1b[8;25;80t";

// Used both to install and to remove the handlers, so the two sets stay equal.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Continues after partial writes and interruptions; any other error drops the rest silently, since
// a handler has nobody to tell.
void writeAll(int fd, const char *p, size_t n) noexcept {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// The exchanges make a repeated call harmless: each part is undone once per takeOver. After pause
// only the screen flag is still set, so an ending signal during the editor's turn leaves the
// alternate screen but does not touch the modes again.
void giveBack() noexcept {
    if (g_terminal.screen.exchange(false)) writeAll(g_terminal.out, g_terminal.giveBack.data(), g_terminal.giveBack.size());
    if (g_terminal.keysRaw.exchange(false)) ::tcsetattr(g_terminal.in, TCSANOW, &g_terminal.saved);
}

// The editor's turn: the terminal's own mode and cursor, the program's screen still shown
// (a terminal editor puts up its own; a windowed one leaves the waiting message in view).
void pause() noexcept {
    writeAll(g_terminal.out, g_terminal.pause.data(), g_terminal.pause.size());
    if (g_terminal.keysRaw.exchange(false)) ::tcsetattr(g_terminal.in, TCSANOW, &g_terminal.saved);
}

// Raises both flags, so that the next giveBack undoes the screen as well as the key mode.
void takeOver() noexcept {
    ::tcsetattr(g_terminal.in, TCSANOW, &g_terminal.raw);
    writeAll(g_terminal.out, g_terminal.takeOver.data(), g_terminal.takeOver.size());
    g_terminal.screen.store(true);
    g_terminal.keysRaw.store(true);
}

// Installed with SA_RESETHAND | SA_NODEFER: the signal raised again takes its default course.
void onEndingSignal(int sig) {
    const int savedErrno = errno;
    endEditorFor(sig);
    // Has to come before the signal is raised again, because the default action ends the process
    // and no destructor runs.
    giveBack();
    removePendingTempFile();
    endIfInterruptHasStatus(sig);
    ::raise(sig);
    errno = savedErrno;
}

void onStop(int);

void installStopHandler() noexcept {
    struct sigaction action {};
    action.sa_handler = onStop;
    // Without SA_NODEFER the SIGTSTP raised inside onStop would stay blocked until the handler
    // returned, and the process would not stop at that point.
    action.sa_flags = SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped.
void onStop(int) {
    const int savedErrno = errno;
    // While the editor has the terminal, it answers Ctrl-Z for both.
    const bool wasActive = g_terminal.keysRaw.load();
    if (wasActive) giveBack();
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);  // stops here until continued
    // The default action was set for the stop itself; the next Ctrl-Z needs the handler again.
    installStopHandler();
    if (wasActive) {
        takeOver();
        // takeOver cleared the screen, so the rows remembered as shown are no longer there.
        g_terminal.redraw = 1;
    }
    errno = savedErrno;
}

// The signal also interrupts poll in readByte, whose loop then sees the flag and presents at once.
void onResize(int) { g_terminal.redraw = 1; }

void installHandlers() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int sig : kEndingSignals) ::sigaction(sig, &action, nullptr);
    installStopHandler();
    struct sigaction resize {};
    resize.sa_handler = onResize;
    sigemptyset(&resize.sa_mask);
    ::sigaction(SIGWINCH, &resize, nullptr);
}

void removeHandlers() {
    for (int sig : kEndingSignals) ::signal(sig, SIG_DFL);
    ::signal(SIGTSTP, SIG_DFL);
    ::signal(SIGWINCH, SIG_DFL);
}

// The ASCII forms of the code page 437 lines the screens draw.
constexpr std::pair<char32_t, char> kAsciiLines[] = {
    {U'\u2500', '-'}, {U'\u2502', '|'}, {U'\u250C', '+'}, {U'\u2510', '+'}, {U'\u2514', '+'},
    {U'\u2518', '+'}, {U'\u2550', '='}, {U'\u255E', '+'}, {U'\u2561', '+'}, {U'\u25BA', '>'},
};

// Without colours, plain comes first because it ends the reverse video of the preceding cell. With
// combined colours, the ANSI table turns fg 7 on bg 1 into "\x1b[37;44m". The masks keep the
// indexes within the 16 entries.
void appendLook(std::string &out, const Cell &cell, const TerminalAbilities &a) {
    if (!a.colours) {
        out += a.plain;
        if (cell.attributes & Emphasis) out += a.reverse;
        return;
    }
    if (a.combinedColours) {
        out += "\x1b[" + a.foreground[cell.fg & 15] + ";" + a.background[cell.bg & 15] + "m";
        return;
    }
    out += a.foreground[cell.fg & 15];
    out += a.background[cell.bg & 15];
}

}  // namespace

void appendShown(std::string &out, char32_t c, bool utf8) {
    if (c >= 0xDC80 && c <= 0xDCFF) c = U'?';  // a byte that is not UTF-8
    if (c < 0x80 || utf8) {
        appendUtf8(out, c);
        return;
    }
    // U+2550 becomes "=", for example; a character missing from the table falls through to "?".
    for (const auto &[line, ascii] : kAsciiLines)
        if (line == c) {
            out.push_back(ascii);
            return;
        }
    out.push_back('?');
}

std::string windowTooSmallText(int columns, int rows) {
    return "The window is " + std::to_string(columns) + " x " + std::to_string(rows) + "; ordinex needs " +
           std::to_string(kColumns) + " x " + std::to_string(kRows) + ".";
}

std::string renderScreen(const Screen &screen, const Screen *shown) {
    return renderScreen(screen, shown, ansiAbilities());
}

// Works by whole rows: one differing cell redraws all of its row, and equal screens with an
// unmoved cursor give an empty text.
std::string renderScreen(const Screen &screen, const Screen *shown, const TerminalAbilities &abilities) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        bool same = shown != nullptr;
        for (int col = 1; same && col <= kColumns; ++col) same = screen.at(col, row) == shown->at(col, row);
        if (same) continue;
        out += abilities.at(1, row);
        // Forgotten at each row start, so every drawn row sets its own look and does not depend on
        // which rows were skipped.
        const Cell *look = nullptr;
        for (int col = 1; col <= kColumns; ++col) {
            const Cell &cell = screen.at(col, row);
            if (look == nullptr || cell.fg != look->fg || cell.bg != look->bg || cell.attributes != look->attributes) {
                appendLook(out, cell, abilities);
                look = &cell;
            }
            appendShown(out, cell.ch, abilities.utf8);
        }
    }
    // Keeps the last cell's colours from leaking into whatever is written next.
    if (!out.empty()) out += abilities.plain;
    const bool cursorMoved = shown == nullptr || screen.cursorShown() != shown->cursorShown() ||
                             screen.cursorColumn() != shown->cursorColumn() || screen.cursorRow() != shown->cursorRow();
    // Drawing rows drags the terminal's cursor along, so it is placed again even when its position
    // on the screen is unchanged.
    if (!out.empty() || cursorMoved) {
        if (screen.cursorShown()) out += abilities.at(screen.cursorColumn(), screen.cursorRow()) + abilities.showCursor;
        else out += abilities.hideCursor;
    }
    return out;
}

std::unique_ptr<Console> openTerminalConsole(std::string &problem) {
    // Both ends must be terminals: keys are read from one and the screen goes to the other.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        problem = "start me in a terminal (see docs/ordinex.md for scripted runs)";
        return nullptr;
    }
    const TerminalAbilities abilities = readTerminalAbilities(std::getenv("TERM"), STDOUT_FILENO, localeIsUtf8());
    if (!abilities.problem.empty()) {
        problem = abilities.problem +
                  ".\nUse a terminal that can (xterm, screen, tmux, linux), or run without one:\n"
                  "ORDINEX_SCRIPT=FILE takes the keys and answers from FILE (see ordinex --help).";
        return nullptr;
    }
    return std::make_unique<TerminalConsole>(STDIN_FILENO, STDOUT_FILENO, abilities);
}

TerminalConsole::TerminalConsole(int inFd, int outFd) : TerminalConsole(inFd, outFd, ansiAbilities()) {}

TerminalConsole::TerminalConsole(int inFd, int outFd, const TerminalAbilities &abilities)
    : in_(inFd), out_(outFd), abilities_(abilities) {
    decoder_.setUtf8(abilities.utf8);
    termios saved{};
    // Checked before the shared state or the terminal is changed, so a throw leaves nothing to
    // undo.
    if (!::isatty(outFd) || ::tcgetattr(inFd, &saved) != 0) throw std::runtime_error("not a terminal");
    g_terminal.in = inFd;
    g_terminal.out = outFd;
    g_terminal.saved = saved;
    termios raw = saved;
    // Keys arrive one by one and unechoed; Ctrl-C and Ctrl-Z still send their signals.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    // With ICRNL off, Enter arrives as CR; with IXON off, Ctrl-S and Ctrl-Q arrive as keys instead
    // of halting the output.
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
    // A read returns as soon as one byte is there; time limits are left to poll in readByte.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_terminal.raw = raw;
    g_terminal.takeOver = abilities.takeOver;
    g_terminal.giveBack = abilities.giveBack;
    g_terminal.pause = abilities.pause;
    winsize size {};
    const char *term = std::getenv("TERM");
    // A width of 0 means the size is unknown, and then no resize is requested. The terminating NUL
    // of the sequence is not sent.
    if (term != nullptr && std::string_view(term).substr(0, 5) == "xterm" && ::ioctl(outFd, TIOCGWINSZ, &size) == 0 &&
        size.ws_col != 0 && (size.ws_col < kColumns || size.ws_row < kRows))
        writeAll(outFd, kResize, sizeof kResize - 1);
    // The handlers must be in place before the terminal changes mode, or a signal in between would
    // leave it raw.
    installHandlers();
    takeOver();
}

TerminalConsole::~TerminalConsole() {
    // Restored while the handlers still stand; the other way round, a signal between the two steps
    // would end the run with the terminal still raw.
    giveBack();
    removeHandlers();
}

// A null pointer for the old screen makes renderScreen draw every row. The copy kept afterwards is
// the base of the next comparison.
void TerminalConsole::draw(bool everything) {
    const std::string text = renderScreen(screen_, everything || !shown_ ? nullptr : &*shown_, abilities_);
    writeAll(out_, text.data(), text.size());
    shown_ = screen_;
}

bool TerminalConsole::windowFits() {
    winsize size {};
    // An unknown size counts as fitting, so terminals that report none still show the screens.
    if (::ioctl(out_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return true;
    if (size.ws_col >= kColumns && size.ws_row >= kRows) return true;
    std::string line = windowTooSmallText(size.ws_col, size.ws_row);
    // Wrapping is off, but the line is cut anyway: in a window 40 wide, the 45 characters of the
    // message become 40. The text is ASCII, so no character is split.
    if (line.size() > size.ws_col) line.resize(size.ws_col);
    const std::string text = abilities_.plain + abilities_.clear + abilities_.at(1, 1) + line + abilities_.hideCursor;
    writeAll(out_, text.data(), text.size());
    return false;
}

void TerminalConsole::present() {
    bool everything = g_terminal.redraw != 0;
    // Lowered before the size is read and the screen drawn, so a resize during either asks for
    // another round.
    g_terminal.redraw = 0;
    const bool small = !windowFits();
    if (small) {
        tooSmall_ = true;
        return;
    }
    // The size message replaced the picture while shown_ still describes the old one, so comparing
    // rows would leave gaps.
    if (tooSmall_) everything = true;
    tooSmall_ = false;
    draw(everything);
}

// True with a byte, false when timeoutMs passes without one; -1 waits without limit. An
// interrupted wait starts again with the full time. End of input and read errors throw.
bool TerminalConsole::readByte(unsigned char &byte, int timeoutMs) {
    while (true) {
        if (g_terminal.redraw) present();
        pollfd fd{in_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) throw std::runtime_error("the terminal cannot be read");
        if (ready == 0) return false;
        const ssize_t n = ::read(in_, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n == 1) return true;
        throw std::runtime_error("the terminal was closed");
    }
}

// A key may already be under way in the decoder with nothing left on the descriptor, so both are
// asked.
bool TerminalConsole::keyPending() {
    if (decoder_.pending()) return true;
    pollfd fd{in_, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

Key TerminalConsole::readKey() {
    present();
    while (true) {
        // Keys already decoded go first; reading before that could block while one is waiting.
        std::optional<Key> key = decoder_.takeQueued();
        if (!key) {
            unsigned char byte = 0;
            bool got = false;
            try {
                // Once a sequence has begun, its next byte gets 50 ms; after that flush settles
                // what has arrived, so a lone Escape need not wait for another key.
                got = readByte(byte, decoder_.pending() ? 50 : -1);
            } catch (const std::runtime_error &) {
                // A closed terminal gives the same key as the end of a script.
                return Key{Key::NoMore, 0};
            }
            key = got ? decoder_.feed(byte) : decoder_.flush();
            if (!key) continue;
        }
        // Keys typed while the window hides the question are not acted on.
        if (!tooSmall_) return *key;
    }
}

void TerminalConsole::releaseTerminal() {
    pause();
}

void TerminalConsole::reclaimTerminal() {
    takeOver();
    // takeOver wiped the screen, and the editor may have drawn on it, so the next present must
    // draw all rows.
    shown_.reset();
    present();
}

}  // namespace ordinex
