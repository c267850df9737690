// Runs the built program in a real terminal: a tmux server of its own with one window, keys
// sent, the screen (with its attributes) and the cursor read back.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ordinex/textfile.h"

namespace ordinex::test {

inline std::string quote(const std::string &text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Tmux {
public:
    // Each server has a socket of its own (`socket` and a number): one that is ending may
    // still hold its socket when the next one starts.
    explicit Tmux(const std::string &socket) : socket_(socket + "." + std::to_string(++count())) {}
    ~Tmux() { run("kill-server"); }
    Tmux(const Tmux &) = delete;
    Tmux &operator=(const Tmux &) = delete;

    static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    bool start(const std::string &command, int columns = 80, int rows = 25) {
        return run("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
                   quote(command)) == 0;
    }
    void keys(const std::string &keys) { run("send-keys " + keys); }
    void text(const std::string &text) { run("send-keys -l " + quote(text)); }
    // Bytes as the terminal would send them, given in hexadecimal ("e9 41").
    void bytes(const std::string &hex) { run("send-keys -H " + hex); }
    void resize(int columns, int rows) {
        run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    // The screen's text; with `attributes`, with the escape sequences of colours and reverse video.
    std::string screen(bool attributes = false) {
        const std::string out = socket_ + ".pane";
        run(std::string("capture-pane -p ") + (attributes ? "-e " : "") + "> " + quote(out));
        return readFileOrEmpty(out);
    }
    // "x,y,shown" of the terminal's cursor (0-based).
    std::string cursor() {
        const std::string out = socket_ + ".cursor";
        run("display-message -p '#{cursor_x},#{cursor_y},#{cursor_flag}' > " + quote(out));
        std::string text = readFileOrEmpty(out);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Waits (at most `seconds`) until the screen shows `text`.
    bool waitFor(const std::string &text, bool attributes = false, int seconds = 15) {  // generous for busy machines
        for (int i = 0; i < 40 * seconds; ++i) {
            if (screen(attributes).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

private:
    static int &count() {
        static int n = 0;
        return n;
    }
    int run(const std::string &arguments) {
        return std::system(("tmux -S " + quote(socket_) + " " + arguments + " 2>/dev/null").c_str());
    }
    std::string socket_;
};

inline bool waitForFile(const std::string &path, int tenthsOfSeconds = 50) {
    for (int i = 0; i < tenthsOfSeconds * 4; ++i) {
        if (!readFileOrEmpty(path).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

}  // namespace ordinex::test
