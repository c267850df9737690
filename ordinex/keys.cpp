/*
 * Turns terminal bytes into keys, and script lines into the same Key values. KeyDecoder is a state
 * machine: feed gets one byte, and state_ tells whether it starts something new or continues an
 * escape sequence or a UTF-8 character. When no more bytes come, flush settles what was begun. One
 * byte can complete several keys, so takeQueued must be emptied before the next feed, or newer
 * keys would overtake the waiting ones.
 */
#include "ordinex/keys.h"

#include <array>

#include "ordinex/utf8.h"

namespace ordinex {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// Names must match exactly, capitals included. A text that is not in the table, such as "<esc>",
// comes out of parseScriptKey as the character "<".
constexpr std::array<NamedKey, 11> kScriptKeys = {{
    {"<ESC>", {Key::Escape, 0}},     {"<ENTER>", {Key::Enter, 0}}, {"<SPACE>", {Key::Char, U' '}},
    {"<TAB>", {Key::Tab, 0}},        {"<UP>", {Key::Up, 0}},       {"<DOWN>", {Key::Down, 0}},
    {"<LEFT>", {Key::Left, 0}},      {"<RIGHT>", {Key::Right, 0}}, {"<BACKSPACE>", {Key::Backspace, 0}},
    {"<HOME>", {Key::Home, 0}},      {"<END>", {Key::End, 0}},
}};

// Final bytes of the CSI and SS3 sequences that name a key.
Key fromFinal(char final, std::string_view params) {
    switch (final) {
    case 'A': return {Key::Up, 0};
    case 'B': return {Key::Down, 0};
    case 'C': return {Key::Right, 0};
    case 'D': return {Key::Left, 0};
    case 'H': return {Key::Home, 0};
    case 'F': return {Key::End, 0};
    case '~':
        if (params == "1" || params == "7") return {Key::Home, 0};
        if (params == "4" || params == "8") return {Key::End, 0};
        if (params == "3") return {Key::Delete, 0};
        return {Key::Other, 0};
    default: return {Key::Other, 0};
    }
}

}  // namespace

// Handles a byte that continues nothing. A UTF-8 lead byte gives no key yet; its low bits go into
// code_ and remaining_ is set to the number of bytes to follow.
std::optional<Key> KeyDecoder::ground(unsigned char byte) {
    if (byte == 27) {
        state_ = State::Escape;
        return std::nullopt;
    }
    if (byte == '\r' || byte == '\n') return Key{Key::Enter, 0};
    if (byte == '\t') return Key{Key::Tab, 0};
    if (byte == 127 || byte == 8) return Key{Key::Backspace, 0};
    if (byte < 0x20) return Key{Key::Other, byte};
    if (byte < 0x80) return Key::character(byte);
    if (!utf8_) return Key::character(0xDC00 + byte);
    if ((byte & 0xE0) == 0xC0) { code_ = byte & 0x1F; remaining_ = 1; }
    else if ((byte & 0xF0) == 0xE0) { code_ = byte & 0x0F; remaining_ = 2; }
    else if ((byte & 0xF8) == 0xF0) { code_ = byte & 0x07; remaining_ = 3; }
    else return Key::character(0xDC00 + byte);
    raw_.assign(1, static_cast<char>(byte));
    state_ = State::Utf8;
    return std::nullopt;
}

// Must run before ground sees the next byte, because ground may overwrite raw_ and set a new
// state.
void KeyDecoder::queueRawBytes() {
    queue_ += raw_;
    raw_.clear();
    state_ = State::Ground;
}

// The waiting bytes go out before last_, which keeps the order in which they arrived.
std::optional<Key> KeyDecoder::takeQueued() {
    if (!queue_.empty()) {
        const unsigned char byte = static_cast<unsigned char>(queue_.front());
        queue_.erase(0, 1);
        return Key::character(0xDC00 + byte);
    }
    std::optional<Key> key = last_;
    last_.reset();
    return key;
}

std::optional<Key> KeyDecoder::feed(unsigned char byte) {
    switch (state_) {
    case State::Ground:
        return ground(byte);
    case State::Utf8: {
        if ((byte & 0xC0) != 0x80) {
            // Not UTF-8 after all: its bytes are keys of their own, then this byte's key.
            queueRawBytes();
            // Example: 0xE9 followed by "t" is no UTF-8 character. This call returns U+DCE9 and
            // the next takeQueued returns "t". If the byte begins a new sequence, last_ stays
            // empty and the new state stands.
            last_ = ground(byte);
            return takeQueued();
        }
        raw_.push_back(static_cast<char>(byte));
        code_ = (code_ << 6) | (byte & 0x3F);
        if (--remaining_ > 0) return std::nullopt;
        // Indexed by the length in bytes, this is the smallest value that needs that length. 0xC3
        // 0xA9 gives 0xE9, which is at least 0x80 and passes; 0xC0 0x80 gives 0 and is refused.
        static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        const bool valid = code_ >= kLeast[raw_.size()] && code_ <= 0x10FFFF && !(code_ >= 0xD800 && code_ <= 0xDFFF);
        if (!valid) {  // an overlong form or a surrogate: bytes, not a character
            queueRawBytes();
            return takeQueued();
        }
        state_ = State::Ground;
        raw_.clear();
        return Key::character(code_);
    }
    case State::Escape:
        if (byte == '[') {
            state_ = State::Csi;
            params_.clear();
            return std::nullopt;
        }
        if (byte == 'O') {
            state_ = State::Ss3;
            return std::nullopt;
        }
        state_ = State::Ground;
        if (byte == 27) {  // Escape pressed twice
            // The first Escape is returned now; the second may itself begin a sequence, so it goes
            // on waiting.
            state_ = State::Escape;
            return Key{Key::Escape, 0};
        }
        return Key{Key::Other, byte};  // Alt with a key
    case State::Csi:
        if (byte >= 0x40 && byte <= 0x7E) {
            state_ = State::Ground;
            return fromFinal(static_cast<char>(byte), params_);
        }
        // Parameters beyond 16 bytes are dropped, but the state holds until the final byte, so the
        // rest of a long sequence is not taken for typing.
        if (params_.size() < 16) params_.push_back(static_cast<char>(byte));
        return std::nullopt;
    case State::Ss3:
        state_ = State::Ground;
        return fromFinal(static_cast<char>(byte), "");
    }
    return std::nullopt;
}

// A lone Escape becomes the Escape key here, while an escape sequence cut short becomes Other.
std::optional<Key> KeyDecoder::flush() {
    const State was = state_;
    if (was == State::Utf8) {
        queueRawBytes();  // a character cut short: its bytes
        return takeQueued();
    }
    state_ = State::Ground;
    if (was == State::Escape) return Key{Key::Escape, 0};
    if (was == State::Ground) return std::nullopt;
    return Key{Key::Other, 0};
}

// Just the first character counts, so "yes" answers as "y".
Key parseScriptKey(std::string_view line) {
    if (line.empty()) return {Key::Enter, 0};
    for (const NamedKey &named : kScriptKeys)
        if (line == named.name) return named.key;
    const std::u32string text = decodeUtf8(line);
    return Key::character(text[0]);
}

}  // namespace ordinex
