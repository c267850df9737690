// The console on Windows, through the console API: the screen is written cell by cell into
// a screen buffer of its own (the shell's screen comes back untouched), keys are read as
// console input records. The console's own modes come back at the end of the run, on
// Ctrl-C or Ctrl-Break and on a crash.
#include "ordinex/terminal.h"

#include <atomic>
#include <csignal>
#include <io.h>
#include <stdexcept>
#include <windows.h>

#include "ordinex/editor.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

// What the control handler and the crash filter need to give the console back.
struct ConsoleState {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE shell = INVALID_HANDLE_VALUE;   // the screen buffer the program started on
    HANDLE screen = INVALID_HANDLE_VALUE;  // the program's own
    DWORD savedInputMode = 0;
    std::atomic<bool> active{false};
    Key repeated;          // a held key the console reported once for several presses
    WORD repeatsLeft = 0;
};
ConsoleState g_console;

void giveBack() noexcept {
    if (!g_console.active.exchange(false)) return;
    SetConsoleMode(g_console.input, g_console.savedInputMode);
    SetConsoleActiveScreenBuffer(g_console.shell);
}

void takeOver() noexcept {
    // Keys one by one, unechoed; Ctrl-C still reaches the control handler.
    const DWORD raw = (g_console.savedInputMode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_QUICK_EDIT_MODE)) |
                      ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
    SetConsoleMode(g_console.input, raw);
    SetConsoleActiveScreenBuffer(g_console.screen);
    g_console.active.store(true);
}

// Runs on a thread of its own; returning FALSE lets the default handler end the process.
BOOL WINAPI onControl(DWORD) {
    giveBack();
    removePendingTempFile();
    return FALSE;
}

LONG WINAPI onCrash(EXCEPTION_POINTERS *) {
    giveBack();
    endEditorFor(SIGTERM);
    removePendingTempFile();
    return EXCEPTION_CONTINUE_SEARCH;
}

// The key of a press; a record that stands for several presses leaves the rest pending.
Key pressed(const KEY_EVENT_RECORD &record, Key key) {
    if (record.wRepeatCount > 1) {
        g_console.repeated = key;
        g_console.repeatsLeft = WORD(record.wRepeatCount - 1);
    }
    return key;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The keys the program tells apart, by virtual-key code.
struct VirtualKey {
    WORD code;
    Key::Kind kind;
};
constexpr VirtualKey kVirtualKeys[] = {
    {VK_RETURN, Key::Enter}, {VK_ESCAPE, Key::Escape}, {VK_TAB, Key::Tab},   {VK_BACK, Key::Backspace},
    {VK_DELETE, Key::Delete}, {VK_UP, Key::Up},        {VK_DOWN, Key::Down}, {VK_LEFT, Key::Left},
    {VK_RIGHT, Key::Right},  {VK_HOME, Key::Home},     {VK_END, Key::End},
};

// The screen's cell as the console holds it: the colour numbers are the console's own
// attribute bits (foreground low, background high).
CHAR_INFO consoleCell(const Cell &cell) {
    CHAR_INFO out{};
    out.Char.UnicodeChar = cell.ch <= 0xFFFF && (cell.ch < 0xD800 || cell.ch > 0xDFFF) ? WCHAR(cell.ch) : WCHAR(u'?');
    out.Attributes = WORD((cell.fg & 0x0F) | ((cell.bg & 0x0F) << 4));
    return out;
}

}  // namespace

std::unique_ptr<Console> openTerminalConsole(std::string &problem) {
    DWORD mode = 0;
    if (!GetConsoleMode(handleOf(0), &mode) || !GetConsoleMode(handleOf(1), &mode)) {
        problem = "start me in a console (see docs/ordinex.md for scripted runs)";
        return nullptr;
    }
    return std::make_unique<TerminalConsole>(0, 1);
}

TerminalConsole::TerminalConsole(int inFd, int outFd) : in_(inFd), out_(outFd) {
    HANDLE input = handleOf(inFd);
    HANDLE output = handleOf(outFd);
    DWORD inputMode = 0, outputMode = 0;
    if (!GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode))
        throw std::runtime_error("not a console");
    HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) throw std::runtime_error("the console gives no screen buffer");
    // 80 x 25 where the window allows it; a larger window shows the screen in its corner.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info)) {
        COORD size{SHORT(info.dwSize.X < kColumns ? kColumns : info.dwSize.X),
                   SHORT(info.dwSize.Y < kRows ? kRows : info.dwSize.Y)};
        SetConsoleScreenBufferSize(screen, size);
    }
    CONSOLE_CURSOR_INFO cursor{1, FALSE};
    SetConsoleCursorInfo(screen, &cursor);
    g_console.input = input;
    g_console.shell = output;
    g_console.screen = screen;
    g_console.savedInputMode = inputMode;
    SetConsoleCtrlHandler(onControl, TRUE);
    SetUnhandledExceptionFilter(onCrash);
    takeOver();
}

TerminalConsole::~TerminalConsole() {
    giveBack();
    SetConsoleCtrlHandler(onControl, FALSE);
    SetUnhandledExceptionFilter(nullptr);
    CloseHandle(g_console.screen);
    g_console.screen = INVALID_HANDLE_VALUE;
}

void TerminalConsole::draw(bool everything) {
    for (int row = 1; row <= kRows; ++row) {
        bool same = !everything && shown_;
        for (int col = 1; same && col <= kColumns; ++col) same = screen_.at(col, row) == shown_->at(col, row);
        if (same) continue;
        CHAR_INFO cells[kColumns];
        for (int col = 1; col <= kColumns; ++col) cells[col - 1] = consoleCell(screen_.at(col, row));
        SMALL_RECT area{0, SHORT(row - 1), SHORT(kColumns - 1), SHORT(row - 1)};
        WriteConsoleOutputW(g_console.screen, cells, COORD{SHORT(kColumns), 1}, COORD{0, 0}, &area);
    }
    shown_ = screen_;
}

void TerminalConsole::present() { draw(false); }

// A press waiting in the input that readKey would return (not a release, not Shift alone).
bool TerminalConsole::keyPending() {
    if (g_console.repeatsLeft > 0) return true;
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!PeekConsoleInputW(g_console.input, records, 64, &count)) return false;
    for (DWORD i = 0; i < count; ++i) {
        if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD &key = records[i].Event.KeyEvent;
        if (key.uChar.UnicodeChar != 0) return true;
        for (const VirtualKey &v : kVirtualKeys)
            if (key.wVirtualKeyCode == v.code) return true;
    }
    return false;
}

Key TerminalConsole::readKey() {
    present();
    if (g_console.repeatsLeft > 0) {
        --g_console.repeatsLeft;
        return g_console.repeated;
    }
    char16_t highSurrogate = 0;
    while (true) {
        INPUT_RECORD record{};
        DWORD count = 0;
        if (!ReadConsoleInputW(g_console.input, &record, 1, &count)) return Key{Key::NoMore, 0};
        if (count == 0) continue;
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            draw(true);
            continue;
        }
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD &key = record.Event.KeyEvent;
        for (const VirtualKey &v : kVirtualKeys)
            if (key.wVirtualKeyCode == v.code) return pressed(key, Key{v.kind, 0});
        const char16_t unit = char16_t(key.uChar.UnicodeChar);
        if (unit == 0) continue;  // Shift, Ctrl and the other keys that type nothing
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (!highSurrogate) continue;
            const char32_t c = 0x10000 + ((char32_t(highSurrogate) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
            return pressed(key, Key::character(c));
        }
        if (unit < 0x20) return pressed(key, Key{Key::Other, unit});
        return pressed(key, Key::character(unit));
    }
}

// The editor's turn: a console editor draws on the console's own screen buffer, so that one
// is shown, in the console's own modes.
void TerminalConsole::releaseTerminal() { giveBack(); }

void TerminalConsole::reclaimTerminal() {
    takeOver();
    shown_.reset();
    present();
}

}  // namespace ordinex
