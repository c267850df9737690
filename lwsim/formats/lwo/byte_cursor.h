// Bounded big-endian reads over one chunk's bytes. Every read checks what remains and throws
// Corrupt with a plain description; the chunk loop adds the file, chunk and offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lwsim::lwo {

struct Corrupt : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ByteCursor {
public:
    ByteCursor(const uint8_t *begin, size_t size) : p_(begin), end_(begin + size) {}

    size_t remaining() const { return size_t(end_ - p_); }
    bool atEnd() const { return p_ == end_; }

    void need(size_t n, const char *what) const {
        if (remaining() < n)
            throw Corrupt(std::string("truncated ") + what + " (" + std::to_string(n) + " bytes needed, " +
                          std::to_string(remaining()) + " left)");
    }
    uint8_t u1(const char *what) {
        need(1, what);
        return *p_++;
    }
    uint16_t u2(const char *what) {
        need(2, what);
        uint16_t v = uint16_t((p_[0] << 8) | p_[1]);
        p_ += 2;
        return v;
    }
    uint32_t u4(const char *what) {
        need(4, what);
        uint32_t v = (uint32_t(p_[0]) << 24) | (uint32_t(p_[1]) << 16) | (uint32_t(p_[2]) << 8) | p_[3];
        p_ += 4;
        return v;
    }
    float f4(const char *what) {
        uint32_t bits = u4(what);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Index of a point or polygon: 2 bytes below 0xFF00, else 4 bytes led by 0xFF.
    uint32_t vx(const char *what) {
        need(2, what);
        if (p_[0] != 0xFF) return u2(what);
        return u4(what) & 0x00FFFFFFu;
    }
    // A NUL-terminated string padded to an even length.
    std::string_view s0(const char *what) {
        const void *nul = std::memchr(p_, 0, remaining());
        if (!nul) throw Corrupt(std::string(what) + " has no terminating zero byte");
        size_t len = size_t(static_cast<const uint8_t *>(nul) - p_);
        std::string_view s(reinterpret_cast<const char *>(p_), len);
        size_t padded = (len + 2) & ~size_t(1);
        p_ += padded <= remaining() ? padded : remaining();
        return s;
    }
    void skip(size_t n) { p_ += n <= remaining() ? n : remaining(); }

private:
    const uint8_t *p_;
    const uint8_t *end_;
};

}  // namespace lwsim::lwo
