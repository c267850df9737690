// Numbers inside scene lines, read by the rule of leading digits.
#pragma once

#include <cstdint>
#include <string_view>

namespace ordinex {

// Leading blanks, an optional sign, then the leading decimal digits; no digits read as 0.
// Values beyond the range of `long` saturate.
long leadingDecimal(std::string_view text);

// Leading hexadecimal digits; no digits read as 0. Sets `overflow` past 64 bits.
uint64_t leadingHex(std::string_view text, bool &overflow);

}  // namespace ordinex
