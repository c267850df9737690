// Number texts through std::to_chars: the digits snprintf prints, without its format parsing.
#include "engine/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vantrix {

namespace {

NumberText fixed(double value, int precision) noexcept {
    NumberText out;
    if (std::isnan(value)) {
        // printf's words: the sign of a NaN is printed, to_chars agrees, but say it once here.
        const char *word = std::signbit(value) ? "-nan" : "nan";
        out.length = std::strlen(word);
        std::memcpy(out.text, word, out.length + 1);
        return out;
    }
    const auto result = std::to_chars(out.text, out.text + kNumberTextSize - 1, value, std::chars_format::fixed,
                                      precision);
    out.length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - out.text) : 0;
    out.text[out.length] = '\0';
    return out;
}

}  // namespace

namespace {

__extension__ typedef unsigned __int128 Wide;  // GCC and Clang, on every 64-bit target we build

// "00" to "99": two digits a step, so the nine decimals take a short chain of divisions.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the four digits of n (below 10,000) at `at`.
inline void fourDigits(char *at, std::uint32_t n) noexcept {
    std::memcpy(at, &kDigitPairs[2 * (n / 100)], 2);
    std::memcpy(at + 2, &kDigitPairs[2 * (n % 100)], 2);
}

// Nine decimals of a finite value below 2^34 in magnitude (its scaled value fits 64 bits):
// |value| = m / 2^k exactly, so m * 10^9 / 2^k rounded half to even, computed in 128 bits, is
// exactly what printf prints. False for any other value.
bool fixedNine(double value, NumberText &out) noexcept {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    // Below 2^34, finite: |value| = mantissa / 2^shift with shift >= 19.
    if (biased > 1056) return false;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased ? fraction | std::uint64_t{1} << 52 : fraction;
    const int shift = biased ? 1075 - biased : 1074;
    std::uint64_t scaled = 0;  // round_half_even(|value| * 10^9)
    if (shift < 127) {
        const Wide product = static_cast<Wide>(mantissa) * 1000000000u;
        const Wide one = static_cast<Wide>(1) << shift;
        const Wide rest = product & (one - 1), half = one >> 1;
        scaled = static_cast<std::uint64_t>(product >> shift);
        if (rest > half || (rest == half && (scaled & 1u))) ++scaled;
    }
    char *at = out.text;
    if (bits >> 63) *at++ = '-';
    const auto whole = std::to_chars(at, out.text + kNumberTextSize - 11, scaled / 1000000000u);
    at = whole.ptr;
    *at++ = '.';
    const auto decimals = static_cast<std::uint32_t>(scaled % 1000000000u);
    const std::uint32_t low8 = decimals % 100000000u;
    at[0] = static_cast<char>('0' + decimals / 100000000u);
    fourDigits(at + 1, low8 / 10000u);
    fourDigits(at + 5, low8 % 10000u);
    at += 9;
    *at = '\0';
    out.length = static_cast<std::size_t>(at - out.text);
    return true;
}

}  // namespace

NumberText formatNumber(double value) noexcept {
    NumberText out;  // one return object: no copy of its 336 bytes on the way out
    if (!fixedNine(value, out)) out = fixed(value, 9);
    return out;
}

NumberText formatFixed6(double value) noexcept { return fixed(value, 6); }

NumberText formatInteger(long long value) noexcept {
    NumberText out;
    const auto result = std::to_chars(out.text, out.text + kNumberTextSize - 1, value);
    out.length = static_cast<std::size_t>(result.ptr - out.text);
    out.text[out.length] = '\0';
    return out;
}

}  // namespace vantrix
