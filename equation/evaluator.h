// The arithmetic evaluator behind the "ExpressEval" global: the text left in an expression
// after the engine's substitutions, computed in one pass without allocation.
//
// Grammar, loosest binding first:
//   sum      := product (('+' | '-') product)*           left-associative
//   product  := signed (('*' | '/') signed)*             left-associative
//   signed   := ('+' | '-')* power                       so -2^2 = -4
//   power    := primary ('^' signed)?                     right-associative: 2^3^2 = 512, 2^-1 = 0.5
//   primary  := number | name | name '(' sum (',' sum)* ')' | '(' sum ')'
// Numbers are decimal with optional fraction and exponent ("-12.500000000", "3", ".5", "1e-3"),
// read with std::from_chars. Names are case-insensitive: the variables x, y, z, t, the function
// vocabulary (sin, atan2, bessj, ...), the named constants (_pi, _c, ...) and the words inf and
// nan, which the engine prints for non-finite values. Blanks are allowed between tokens; a NUL
// character ends the text.
//
// Results follow IEEE arithmetic: 1/0 gives inf, 0/0 and sqrt(-1) give nan, out-of-domain
// arguments give what the C library gives (ln(0) = -inf, acos(2) = nan). A malformed text (or one
// nested deeper than kMaxDepth) evaluates to 0.0; check() tells where and why.
//
// A text evaluated again is not read again: evaluate keeps the programs of recent texts, keyed
// by their exact bytes (x, y, z and t are arguments, so a text that does not change between
// frames is found again). Each thread has its own bounded store, so calls from several
// threads need no lock; the host calls from its one evaluation thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace equation {

// Deepest nesting of parentheses, calls and power exponents accepted.
inline constexpr int kMaxDepth = 200;

// Value of the text with the variables x, y, z and t; 0.0 when the text is malformed.
double evaluate(std::string_view text, double x, double y, double z, double t) noexcept;

// The same value for a NUL-terminated text (null: 0.0) with the caller's memo of it: 0 at
// first, written here, and set to 0 by the caller whenever the text's bytes change. While
// the memo is kept, a text evaluated again is found without reading it.
double evaluate(const char *text, std::uint64_t &memo, double x, double y, double z, double t) noexcept;

// The same value, always computed by reading the text, with nothing kept.
double evaluateUncached(std::string_view text, double x, double y, double z, double t) noexcept;

// Outcome of a syntax check: ok, or the byte offset (0-based) and message of the first fault.
struct CheckResult {
    bool ok = true;
    std::size_t offset = 0;
    const char *message = "";  // static text, never null
};

CheckResult check(std::string_view text) noexcept;

// Number of functions and named constants the evaluator knows.
int vocabularySize() noexcept;

}  // namespace equation
