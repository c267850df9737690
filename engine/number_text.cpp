// Number texts through std::to_chars: the digits snprintf prints, without its format parsing.
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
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

NumberText formatNumber(double value) noexcept { return fixed(value, 9); }

NumberText formatFixed6(double value) noexcept { return fixed(value, 6); }

NumberText formatInteger(long long value) noexcept {
    NumberText out;
    const auto result = std::to_chars(out.text, out.text + kNumberTextSize - 1, value);
    out.length = static_cast<std::size_t>(result.ptr - out.text);
    out.text[out.length] = '\0';
    return out;
}

}  // namespace vantrix
