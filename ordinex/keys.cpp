#include "ordinex/keys.h"

#include <array>

#include "ordinex/utf8.h"

namespace ordinex {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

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

std::optional<Key> KeyDecoder::feed(unsigned char byte) {
    switch (state_) {
    case State::Ground:
        if (byte == 27) {
            state_ = State::Escape;
            return std::nullopt;
        }
        if (byte == '\r' || byte == '\n') return Key{Key::Enter, 0};
        if (byte == '\t') return Key{Key::Tab, 0};
        if (byte == 127 || byte == 8) return Key{Key::Backspace, 0};
        if (byte < 0x20) return Key{Key::Other, byte};
        if (byte < 0x80) return Key::character(byte);
        if ((byte & 0xE0) == 0xC0) { code_ = byte & 0x1F; remaining_ = 1; }
        else if ((byte & 0xF0) == 0xE0) { code_ = byte & 0x0F; remaining_ = 2; }
        else if ((byte & 0xF8) == 0xF0) { code_ = byte & 0x07; remaining_ = 3; }
        else return Key::character(0xDC00 + byte);
        state_ = State::Utf8;
        return std::nullopt;
    case State::Utf8:
        if ((byte & 0xC0) != 0x80) {
            state_ = State::Ground;
            return Key::character(0xFFFD);
        }
        code_ = (code_ << 6) | (byte & 0x3F);
        if (--remaining_ > 0) return std::nullopt;
        state_ = State::Ground;
        return Key::character(code_);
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
            state_ = State::Escape;
            return Key{Key::Escape, 0};
        }
        return Key{Key::Other, byte};  // Alt with a key
    case State::Csi:
        if (byte >= 0x40 && byte <= 0x7E) {
            state_ = State::Ground;
            return fromFinal(static_cast<char>(byte), params_);
        }
        if (params_.size() < 16) params_.push_back(static_cast<char>(byte));
        return std::nullopt;
    case State::Ss3:
        state_ = State::Ground;
        return fromFinal(static_cast<char>(byte), "");
    }
    return std::nullopt;
}

std::optional<Key> KeyDecoder::flush() {
    const State was = state_;
    state_ = State::Ground;
    if (was == State::Escape) return Key{Key::Escape, 0};
    if (was == State::Ground) return std::nullopt;
    return Key{Key::Other, 0};
}

Key parseScriptKey(std::string_view line) {
    if (line.empty()) return {Key::Enter, 0};
    for (const NamedKey &named : kScriptKeys)
        if (line == named.name) return named.key;
    const std::u32string text = decodeUtf8(line);
    return Key::character(text[0]);
}

}  // namespace ordinex
