/*
 * Reads the number at the front of a text and stops at the first character that does not belong to
 * it, without telling the caller where that was.
 */
#include "ordinex/numbers.h"

#include <limits>

namespace ordinex {

long leadingDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    constexpr long kMax = std::numeric_limits<long>::max();
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, so the sum cannot overflow; once at kMax, further digits
        // leave it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

uint64_t leadingHex(std::string_view text, bool &overflow) {
    overflow = false;
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        // The shift would push out set bits, as with a 17th digit after a nonzero first.
        if (value >> 60) overflow = true;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

}  // namespace ordinex
