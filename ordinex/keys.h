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
// Escape key when no further byte follows at once (`flush`). A byte that is not part of a
// UTF-8 character is kept as the key U+DC00 + byte (so a typed Latin-1 name survives); without
// UTF-8 every byte from 0x80 on is kept so.
class KeyDecoder {
public:
    // The first key the byte completes; further ones (the bytes of a sequence that turned out
    // not to be UTF-8) wait in `takeQueued`.
    std::optional<Key> feed(unsigned char byte);
    // The key held back while waiting for the rest of a sequence, when none came.
    std::optional<Key> flush();
    // A key decoded earlier and not returned yet.
    std::optional<Key> takeQueued();
    bool pending() const { return state_ != State::Ground; }
    void setUtf8(bool utf8) { utf8_ = utf8; }

private:
    enum class State { Ground, Escape, Csi, Ss3, Utf8 };
    // The bytes of an unfinished UTF-8 character as keys of their own.
    void queueRawBytes();
    std::optional<Key> ground(unsigned char byte);

    State state_ = State::Ground;
    std::string params_;
    char32_t code_ = 0;
    int remaining_ = 0;
    bool utf8_ = true;
    std::string raw_;          // the bytes of the UTF-8 character being read
    std::string queue_;        // keys waiting, as the bytes they stand for (U+DC00 + byte) ...
    std::optional<Key> last_;  // ... followed by this key
};

// A key written in a script line: "<ESC>", "<ENTER>" (or an empty line), "<SPACE>",
// "<TAB>", "<UP>", "<DOWN>", "<BACKSPACE>", else the line's first character.
Key parseScriptKey(std::string_view line);

}  // namespace ordinex
