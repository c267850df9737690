// Keys: what a wait for one key returns, decoded from the terminal's bytes or read from
// the lines of a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordinex {

struct Key {
    enum Kind {
        Char, Enter, Escape, Tab, Backspace, Delete, Up, Down, Left, Right, Home, End,
        Other,   // a function key or sequence the program has no use for
        NoMore,  // the script has no more answers
    };
    Kind kind = Other;
    char32_t ch = 0;  // for Char

    static Key character(char32_t c) { return Key{Char, c}; }
    bool is(char32_t c) const { return kind == Char && ch == c; }
    // "Y"/"y" and the like.
    bool isLetter(char letter) const {
        return kind == Char && (ch == static_cast<char32_t>(letter) || ch == static_cast<char32_t>(letter ^ 0x20));
    }
    bool operator==(const Key &) const = default;
};

// Turns the bytes a terminal sends into keys: escape sequences of the cursor and editing
// keys, UTF-8 characters and control keys. A lone Escape byte is only known to be the
// Escape key when no further byte follows at once (`flush`).
class KeyDecoder {
public:
    std::optional<Key> feed(unsigned char byte);
    // The key held back while waiting for the rest of a sequence, when none came.
    std::optional<Key> flush();
    bool pending() const { return state_ != State::Ground; }

private:
    enum class State { Ground, Escape, Csi, Ss3, Utf8 };
    State state_ = State::Ground;
    std::string params_;
    char32_t code_ = 0;
    int remaining_ = 0;
};

// A key written in a script line: "<ESC>", "<ENTER>" (or an empty line), "<SPACE>",
// "<TAB>", "<UP>", "<DOWN>", "<BACKSPACE>", else the line's first character.
Key parseScriptKey(std::string_view line);

}  // namespace ordinex
