#include "ordinex/terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <stdexcept>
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
    std::atomic<bool> keysRaw{false};  // keys are read one by one (the program's turn)
    std::atomic<bool> screen{false};  // the program's own screen is shown
    volatile sig_atomic_t redraw = 0;
};
TerminalState g_terminal;

// Alternate screen, cursor hidden, no wrapping at the right edge (a narrower window cuts the
// rows instead of breaking them), cleared; and the way back.
constexpr char kTakeOver[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char kGiveBack[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char kPause[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H";
// Asks the terminal for 80 columns and 25 rows; terminals that do not resize ignore it.
constexpr char kResize[] = "\x1b[8;25;80t";

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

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

void giveBack() noexcept {
    if (g_terminal.screen.exchange(false)) writeAll(g_terminal.out, kGiveBack, sizeof kGiveBack - 1);
    if (g_terminal.keysRaw.exchange(false)) ::tcsetattr(g_terminal.in, TCSANOW, &g_terminal.saved);
}

// The editor's turn: the terminal's own mode and cursor, the program's screen still shown
// (a terminal editor puts up its own; a windowed one leaves the waiting message in view).
void pause() noexcept {
    writeAll(g_terminal.out, kPause, sizeof kPause - 1);
    if (g_terminal.keysRaw.exchange(false)) ::tcsetattr(g_terminal.in, TCSANOW, &g_terminal.saved);
}

void takeOver() noexcept {
    ::tcsetattr(g_terminal.in, TCSANOW, &g_terminal.raw);
    writeAll(g_terminal.out, kTakeOver, sizeof kTakeOver - 1);
    g_terminal.screen.store(true);
    g_terminal.keysRaw.store(true);
}

// Installed with SA_RESETHAND | SA_NODEFER: the signal raised again takes its default course.
void onEndingSignal(int sig) {
    const int savedErrno = errno;
    endEditorFor(sig);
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
    installStopHandler();
    if (wasActive) {
        takeOver();
        g_terminal.redraw = 1;
    }
    errno = savedErrno;
}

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

// Console colour (bit 0 blue, 1 green, 2 red, 3 bright) to the ANSI colour index.
int ansiIndex(uint8_t colour) {
    return ((colour & 1) ? 4 : 0) | (colour & 2) | ((colour & 4) ? 1 : 0);
}

void appendColours(std::string &out, uint8_t fg, uint8_t bg) {
    out += "\x1b[";
    out += std::to_string(((fg & 8) ? 90 : 30) + ansiIndex(fg));
    out += ';';
    out += std::to_string(((bg & 8) ? 100 : 40) + ansiIndex(bg));
    out += 'm';
}

}  // namespace

std::string renderScreen(const Screen &screen, const Screen *shown) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        bool same = shown != nullptr;
        for (int col = 1; same && col <= kColumns; ++col) same = screen.at(col, row) == shown->at(col, row);
        if (same) continue;
        out += "\x1b[" + std::to_string(row) + ";1H";
        int fg = -1, bg = -1;
        for (int col = 1; col <= kColumns; ++col) {
            const Cell &cell = screen.at(col, row);
            if (cell.fg != fg || cell.bg != bg) {
                appendColours(out, cell.fg, cell.bg);
                fg = cell.fg;
                bg = cell.bg;
            }
            appendUtf8(out, cell.ch);
        }
    }
    if (!out.empty()) out += "\x1b[0m";
    return out;
}

TerminalConsole::TerminalConsole(int inFd, int outFd) : in_(inFd), out_(outFd) {
    termios saved{};
    if (!::isatty(outFd) || ::tcgetattr(inFd, &saved) != 0) throw std::runtime_error("not a terminal");
    g_terminal.in = inFd;
    g_terminal.out = outFd;
    g_terminal.saved = saved;
    termios raw = saved;
    // Keys arrive one by one and unechoed; Ctrl-C and Ctrl-Z still send their signals.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_terminal.raw = raw;
    winsize size {};
    if (::ioctl(outFd, TIOCGWINSZ, &size) == 0 && size.ws_col != 0 && (size.ws_col < kColumns || size.ws_row < kRows))
        writeAll(outFd, kResize, sizeof kResize - 1);
    installHandlers();
    takeOver();
}

TerminalConsole::~TerminalConsole() {
    giveBack();
    removeHandlers();
}

void TerminalConsole::draw(bool everything) {
    const std::string text = renderScreen(screen_, everything || !shown_ ? nullptr : &*shown_);
    writeAll(out_, text.data(), text.size());
    shown_ = screen_;
}

void TerminalConsole::present() {
    const bool everything = g_terminal.redraw != 0;
    g_terminal.redraw = 0;
    draw(everything);
}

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

Key TerminalConsole::readKey() {
    present();
    while (true) {
        unsigned char byte = 0;
        bool got = false;
        try {
            got = readByte(byte, decoder_.pending() ? 50 : -1);
        } catch (const std::runtime_error &) {
            return Key{Key::NoMore, 0};
        }
        if (!got) {
            if (std::optional<Key> key = decoder_.flush()) return *key;
            continue;
        }
        if (std::optional<Key> key = decoder_.feed(byte)) return *key;
    }
}

void TerminalConsole::releaseTerminal() {
    pause();
}

void TerminalConsole::reclaimTerminal() {
    takeOver();
    shown_.reset();
    present();
}

}  // namespace ordinex
