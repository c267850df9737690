// The evaluator on arbitrary text: evaluate and check never crash, never read outside the
// bytes given, and agree with each other (a text that fails the check evaluates to 0.0); a
// text evaluated again through its kept program gives the bits of reading it.
#include "equation/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // An exact-size copy without a NUL after it, so any read past the end is caught.
    auto bytes = std::make_unique<char[]>(size ? size : 1);
    if (size) std::memcpy(bytes.get(), data, size);
    std::string_view text(bytes.get(), size);

    double v = equation::evaluate(text, 1.5, -2.0, 0.25, 3.0);
    equation::CheckResult r = equation::check(text);
    if (r.message == nullptr) __builtin_trap();
    if (r.offset > size) __builtin_trap();
    if (!r.ok && (v != 0.0 || std::signbit(v))) __builtin_trap();
    if (r.ok && *r.message != '\0') __builtin_trap();
    // Same text, same variables: the same bits, whether the text is read, compiled or kept.
    const double read = equation::evaluateUncached(text, 1.5, -2.0, 0.25, 3.0);
    for (int round = 0; round < 3; ++round) {
        const double again = equation::evaluate(text, 1.5, -2.0, 0.25, 3.0);
        if (std::memcmp(&again, &read, sizeof read) != 0 || std::memcmp(&v, &read, sizeof read) != 0) __builtin_trap();
    }
    return 0;
}
