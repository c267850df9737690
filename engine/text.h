// Fixed-capacity texts. Every write cuts at the capacity and keeps the terminating NUL inside
// the buffer, whatever the input; texts stay plain NUL-terminated bytes for the host side.
#ifndef VANTRIX_ENGINE_TEXT_H
#define VANTRIX_ENGINE_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace vantrix {

// memcpy for the few bytes of an expression's pieces, without a library call below 17 bytes:
// every source byte is loaded before any is stored.
inline void copyBytes(char *to, const char *from, std::size_t n) noexcept {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
        const char a = from[0], b = from[n / 2], c = from[n - 1];
        to[0] = a;
        to[n / 2] = b;
        to[n - 1] = c;
    }
}

// A view of a buffer of capacity + 1 bytes holding a NUL-terminated text of at most
// `capacity` characters. Operations that would grow the text past capacity cut it.
class TextSpan {
public:
    constexpr TextSpan(char *data, std::size_t capacity) noexcept : data_(data), capacity_(capacity) {}

    std::size_t capacity() const noexcept { return capacity_; }
    char *data() noexcept { return data_; }
    const char *c_str() const noexcept { return data_; }
    std::size_t size() const noexcept { return strnlen(data_, capacity_); }
    bool empty() const noexcept { return data_[0] == '\0'; }
    std::string_view view() const noexcept { return {data_, size()}; }
    operator std::string_view() const noexcept { return view(); }

    void clear() noexcept { data_[0] = '\0'; }
    void assign(std::string_view text) noexcept { replace(0, size(), text); }
    void append(std::string_view text) noexcept { replace(size(), 0, text); }
    void truncate(std::size_t length) noexcept {
        if (length < size()) data_[length] = '\0';
    }
    // Replaces `count` characters at `pos` by `with`; the result is cut at capacity.
    // `with` may point into this buffer.
    void replace(std::size_t pos, std::size_t count, std::string_view with) noexcept;

private:
    char *data_;
    std::size_t capacity_;
};

// A text of at most N characters stored in place (N + 1 bytes, no other member), so a record
// of texts keeps the byte layout the host side expects.
template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t kCapacity = N;

    FixedText() noexcept = default;
    FixedText(std::string_view text) noexcept { assign(text); }  // NOLINT: cuts like assign

    TextSpan span() noexcept { return {buf_, N}; }
    char *data() noexcept { return buf_; }
    const char *c_str() const noexcept { return buf_; }
    std::size_t size() const noexcept { return strnlen(buf_, N); }
    bool empty() const noexcept { return buf_[0] == '\0'; }
    std::string_view view() const noexcept { return {buf_, size()}; }
    operator std::string_view() const noexcept { return view(); }

    void clear() noexcept { buf_[0] = '\0'; }
    void assign(std::string_view text) noexcept { span().assign(text); }
    void append(std::string_view text) noexcept { span().append(text); }
    void replace(std::size_t pos, std::size_t count, std::string_view with) noexcept {
        span().replace(pos, count, with);
    }
    FixedText &operator=(std::string_view text) noexcept {
        assign(text);
        return *this;
    }

    friend bool operator==(const FixedText &a, std::string_view b) noexcept { return a.view() == b; }

private:
    char buf_[N + 1] = {};
};

// A work copy of a text, N + 1 bytes in place: only the copied text and its NUL are written
// (a copy made at every evaluation need not clear the whole buffer). Edited through its span.
template <std::size_t N>
class WorkText {
public:
    explicit WorkText(std::string_view text) noexcept {
        const std::size_t n = text.size() < N ? text.size() : N;
        std::memcpy(buf_, text.data(), n);
        buf_[n] = '\0';
    }
    TextSpan span() noexcept { return {buf_, N}; }
    const char *c_str() const noexcept { return buf_; }
    std::string_view view() const noexcept { return {buf_, strnlen(buf_, N)}; }

private:
    char buf_[N + 1];
};

// Reads of a HeldText that holds nothing: enough zero bytes for a word-at-a-time scan.
alignas(16) inline constexpr char kNoText[16] = {};

// A text of at most N characters that holds only the bytes it needs: nothing while empty,
// as many as its text when assigned, all N + 1 once it is edited in place (span, data,
// append, replace). The same operations and cuts as FixedText. For records that hold many
// texts of which most stay empty or short (an instance's expressions).
template <std::size_t N>
class HeldText {
    static_assert(N < 65535);

public:
    static constexpr std::size_t kCapacity = N;

    HeldText() noexcept = default;
    HeldText(std::string_view text) { assign(text); }  // NOLINT: cuts like assign
    HeldText(const HeldText &other) { assign(other.view()); }
    HeldText &operator=(const HeldText &other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    HeldText(HeldText &&other) noexcept : buf_(std::move(other.buf_)), held_(other.held_) { other.held_ = 0; }
    HeldText &operator=(HeldText &&other) noexcept {
        buf_ = std::move(other.buf_);
        held_ = other.held_;
        other.held_ = 0;
        return *this;
    }

    // Writing through the span or the data pointer needs the whole buffer: it is made here.
    TextSpan span() { return {whole(), N}; }
    char *data() { return whole(); }
    const char *c_str() const noexcept { return buf_ ? buf_.get() : kNoText; }
    std::size_t size() const noexcept { return strnlen(c_str(), N); }
    bool empty() const noexcept { return c_str()[0] == '\0'; }
    std::string_view view() const noexcept { return {c_str(), size()}; }
    operator std::string_view() const noexcept { return view(); }

    void clear() noexcept {
        if (buf_) buf_[0] = '\0';
    }
    void assign(std::string_view text) {
        if (text.size() > N) text = text.substr(0, N);
        if (text.empty() && !buf_) return;
        // A part of this very text fits where it is: the span's own replace moves it.
        if (!inside(text) && text.size() + 1 > held_) reserve(text.size() + 1);
        TextSpan(buf_.get(), held_ - 1).assign(text);
    }
    void append(std::string_view text) {
        if (text.empty()) return;
        replace(size(), 0, text);
    }
    void replace(std::size_t pos, std::size_t count, std::string_view with) {
        if (held_ < N + 1 && inside(with)) {
            // Growing the buffer frees the bytes `with` points at: they are copied first.
            char copy[N + 1];
            const std::size_t n = with.size() < N ? with.size() : N;
            std::memcpy(copy, with.data(), n);
            span().replace(pos, count, std::string_view(copy, n));
            return;
        }
        span().replace(pos, count, with);
    }
    HeldText &operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    // Gives back the bytes the text does not use (after in-place edits that are done).
    void fit() {
        if (!buf_ || held_ <= rounded(size() + 1)) return;
        const std::string_view text = view();
        std::unique_ptr<char[]> smaller = allocate(rounded(text.size() + 1));
        std::memcpy(smaller.get(), text.data(), text.size());
        buf_ = std::move(smaller);
        held_ = static_cast<std::uint16_t>(rounded(text.size() + 1));
    }

    friend bool operator==(const HeldText &a, std::string_view b) noexcept { return a.view() == b; }

private:
    // Whole 16-byte blocks, so a word-at-a-time scan up to the terminating NUL stays inside.
    static constexpr std::size_t rounded(std::size_t bytes) noexcept {
        const std::size_t r = (bytes + 15) / 16 * 16;
        return r < N + 1 ? r : N + 1;
    }
    static std::unique_ptr<char[]> allocate(std::size_t bytes) {
        return std::make_unique<char[]>(bytes < 16 ? 16 : bytes);  // zero-filled
    }
    void reserve(std::size_t bytes) {
        const std::size_t size = rounded(bytes);
        std::unique_ptr<char[]> bigger = allocate(size);
        if (buf_) std::memcpy(bigger.get(), buf_.get(), strnlen(buf_.get(), held_ - 1));
        buf_ = std::move(bigger);
        held_ = static_cast<std::uint16_t>(size);
    }
    bool inside(std::string_view text) const noexcept {
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        const auto begin = reinterpret_cast<std::uintptr_t>(buf_.get());
        return buf_ && !text.empty() && at < begin + held_ && at + text.size() > begin;
    }
    char *whole() {
        if (held_ < N + 1) reserve(N + 1);
        return buf_.get();
    }

    std::unique_ptr<char[]> buf_;
    std::uint16_t held_ = 0;  // bytes of buf_
};

inline void TextSpan::replace(std::size_t pos, std::size_t count, std::string_view with) noexcept {
    const std::size_t length = size();
    if (pos > length) pos = length;
    if (count > length - pos) count = length - pos;
    // A replacement taken from this very buffer is moved out of the way first.
    const auto at = reinterpret_cast<std::uintptr_t>(with.data());
    const auto begin = reinterpret_cast<std::uintptr_t>(data_);
    if (!with.empty() && at < begin + capacity_ + 1 && at + with.size() > begin) {
        char copy[4096];
        const std::size_t n = with.size() < sizeof copy ? with.size() : sizeof copy;
        std::memcpy(copy, with.data(), n);
        replace(pos, count, std::string_view(copy, n));
        return;
    }
    const std::size_t room = capacity_ - pos;
    const std::size_t insert = with.size() < room ? with.size() : room;
    const std::size_t tail = length - pos - count;
    const std::size_t keep = tail < room - insert ? tail : room - insert;
    std::memmove(data_ + pos + insert, data_ + pos + count, keep);
    if (insert) std::memcpy(data_ + pos, with.data(), insert);
    data_[pos + insert + keep] = '\0';
}

}  // namespace vantrix

#endif
