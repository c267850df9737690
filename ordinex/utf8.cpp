/*
 * Converts between UTF-8 bytes and code points without losing malformed input: a byte that cannot
 * be decoded becomes a code point from U+DC80 to U+DCFF, and encoding turns it back into that
 * byte.
 */
#include "ordinex/utf8.h"

namespace ordinex {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses at least one byte, so this never has to grow.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t c = 0;
        if (b < 0x80) { length = 1; c = b; }
        else if ((b & 0xE0) == 0xC0) { length = 2; c = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { length = 3; c = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { length = 4; c = b & 0x07; }
        // A sequence cut off by the end of the text is invalid, and the loop below never reads
        // past it.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) valid = false;
            else c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (valid) {
            // Smallest value for each length: C0 80 decodes to 0, below 0x80, and is refused.
            static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
            valid = c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        }
        if (!valid) {
            // Bytes below 0x80 are always valid, so b is at least 0x80 here. Only this byte is
            // consumed; decoding resumes at the next one.
            out.push_back(0xDC00 + b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

void appendUtf8(std::string &out, char32_t c) {
    // Must precede the three-byte case, which would otherwise encode these as surrogates.
    if (c >= 0xDC80 && c <= 0xDCFF) {
        out.push_back(static_cast<char>(c - 0xDC00));
    } else if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+2500 gives E2 94 80.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    // A lower bound; longer characters make the string grow.
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

}  // namespace ordinex
