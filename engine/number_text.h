// Numbers written into expression texts.
//
// formatNumber prints exactly what snprintf("%-16.9f") followed by a cut at the first blank
// prints, found with std::to_chars (fixed, 9 decimals), which rounds the exact binary value
// half to even like glibc. The same holds where the two could differ in principle:
//   - negative zero and negatives that round to zero print "-0.000000000", as printf does;
//   - huge values print every integer digit (up to 309), never an exponent;
//   - NaN prints "nan" or "-nan", infinities "inf" or "-inf", the words printf writes.
// The evaluator therefore sees the same text whichever formatter wrote it.
#ifndef VANTRIX_ENGINE_NUMBER_TEXT_H
#define VANTRIX_ENGINE_NUMBER_TEXT_H

#include <cstddef>
#include <string_view>

namespace vantrix {

// Room for the longest fixed form: sign, 309 digits, point, 9 decimals.
inline constexpr std::size_t kNumberTextSize = 336;

struct NumberText {
    char text[kNumberTextSize];
    std::size_t length = 0;
    std::string_view view() const noexcept { return {text, length}; }
};

NumberText formatNumber(double value) noexcept;   // "%-16.9f" cut at the first blank
NumberText formatFixed6(double value) noexcept;   // "%f"
NumberText formatInteger(long long value) noexcept;  // "%d"

}  // namespace vantrix

#endif
