#include "equation/evaluator.h"

#include "equation/vocabulary.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace equation {
namespace {

using detail::Constant;
using detail::Function;

constexpr const char *kEmpty = "Empty expression";
constexpr const char *kUnexpectedEnd = "Unexpected end of expression";
constexpr const char *kValueExpected = "Number, name or ( expected";
constexpr const char *kOperatorExpected = "Operator expected";
constexpr const char *kUnexpectedCharacter = "Unexpected character";
constexpr const char *kUnmatchedClose = "Unmatched )";
constexpr const char *kUnclosed = "Unclosed (";
constexpr const char *kStrayComma = "Comma outside a function call";
constexpr const char *kBadNumber = "Malformed number";
constexpr const char *kUnknownName = "Unknown name";
constexpr const char *kUnknownFunction = "Unknown function";
constexpr const char *kNotAFunction = "Not a function";
constexpr const char *kCallNeedsArguments = "( expected after function name";
constexpr const char *kTooFewArguments = "Too few arguments";
constexpr const char *kTooManyArguments = "Too many arguments";
constexpr const char *kTooDeep = "Expression nested too deeply";

// Longest name looked up; longer names are unknown.
constexpr std::size_t kMaxName = 32;

struct Variable {
    std::string_view name;
    int index;  // into Parser::variables
};
constexpr std::array<Variable, 4> kVariables = {{{"t", 3}, {"x", 0}, {"y", 1}, {"z", 2}}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameChar(char c) { return isAlpha(c) || isDigit(c) || c == '_'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const Variable *findVariable(std::string_view name) {
    for (const Variable &v : kVariables)
        if (v.name == name) return &v;
    return nullptr;
}

// from_chars leaves the value alone when it is out of range; decide between overflow and
// underflow from the decimal magnitude of the digits [s, e).
double outOfRangeValue(const char *s, const char *e) {
    constexpr long kCap = 1000000;
    long intDigits = 0, fracZeros = 0;
    bool intNonZero = false, fracNonZero = false, inFraction = false;
    const char *q = s;
    for (; q < e && *q != 'e' && *q != 'E'; ++q) {
        if (*q == '.') {
            inFraction = true;
        } else if (!inFraction) {
            if ((intNonZero || *q != '0') && intDigits < kCap) { intNonZero = true; ++intDigits; }
        } else if (!intNonZero && !fracNonZero) {
            if (*q != '0') fracNonZero = true;
            else if (fracZeros < kCap) ++fracZeros;
        }
    }
    long magnitude = intNonZero ? intDigits - 1 : -(fracZeros + 1);
    long exponent = 0;
    if (q < e) {
        ++q;
        bool negative = q < e && *q == '-';
        if (q < e && (*q == '-' || *q == '+')) ++q;
        for (; q < e && isDigit(*q); ++q)
            if (exponent < kCap) exponent = exponent * 10 + (*q - '0');
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Recursive descent that computes as it parses. On the first fault it records where and why
// and jumps to the end of the text, so every loop ends at once.
class Parser {
public:
    Parser(std::string_view text, double x, double y, double z, double t)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), variables_{x, y, z, t} {}

    double run() {
        skipBlanks();
        if (p_ == end_) {
            fail(begin_, kEmpty);
            return 0.0;
        }
        double v = sum();
        skipBlanks();
        if (p_ != end_) unexpected(p_);
        return error_ ? 0.0 : v;
    }

    CheckResult result() const {
        if (!error_) return {};
        return {false, static_cast<std::size_t>(errorAt_ - begin_), error_};
    }

private:
    void fail(const char *at, const char *message) {
        if (!error_) {
            error_ = message;
            errorAt_ = at;
        }
        p_ = end_;
    }

    // What stands where an operator or the end was expected.
    void unexpected(const char *at) {
        char c = *at;
        if (c == ')') fail(at, kUnmatchedClose);
        else if (c == ',') fail(at, kStrayComma);
        else if (isNameChar(c) || c == '(' || c == '.') fail(at, kOperatorExpected);
        else fail(at, kUnexpectedCharacter);
    }

    void skipBlanks() {
        while (p_ < end_ && isBlank(*p_)) ++p_;
    }

    bool enter() {
        if (++depth_ <= kMaxDepth) return true;
        fail(p_, kTooDeep);
        return false;
    }

    double sum() {
        if (!enter()) return 0.0;
        double v = product();
        for (;;) {
            skipBlanks();
            if (p_ == end_) break;
            if (*p_ == '+') { ++p_; v += product(); }
            else if (*p_ == '-') { ++p_; v -= product(); }
            else break;
        }
        --depth_;
        return v;
    }

    double product() {
        double v = signedPower();
        for (;;) {
            skipBlanks();
            if (p_ == end_) break;
            if (*p_ == '*') { ++p_; v *= signedPower(); }
            else if (*p_ == '/') { ++p_; v /= signedPower(); }
            else break;
        }
        return v;
    }

    // Signs bind looser than '^': -2^2 = -(2^2).
    double signedPower() {
        bool negative = false;
        for (;;) {
            skipBlanks();
            if (p_ == end_ || (*p_ != '-' && *p_ != '+')) break;
            if (*p_ == '-') negative = !negative;
            ++p_;
        }
        double v = power();
        return negative ? -v : v;
    }

    double power() {
        double base = primary();
        skipBlanks();
        if (p_ == end_ || *p_ != '^') return base;
        ++p_;
        if (!enter()) return 0.0;
        double exponent = signedPower();  // right-associative, and 2^-1 is allowed
        --depth_;
        return std::pow(base, exponent);
    }

    double primary() {
        skipBlanks();
        if (p_ == end_) {
            fail(p_, kUnexpectedEnd);
            return 0.0;
        }
        char c = *p_;
        if (isDigit(c) || c == '.') return number();
        if (isAlpha(c) || c == '_') return name();
        if (c == '(') {
            const char *open = p_++;
            double v = sum();
            skipBlanks();
            if (p_ < end_ && *p_ == ')') {
                ++p_;
                return v;
            }
            if (p_ == end_) fail(open, kUnclosed);
            else unexpected(p_);
            return 0.0;
        }
        if (c == ')' || c == '*' || c == '/' || c == '^' || c == ',') fail(p_, kValueExpected);
        else fail(p_, kUnexpectedCharacter);
        return 0.0;
    }

    double number() {
        double v = 0.0;
        auto [next, ec] = std::from_chars(p_, end_, v);
        if (ec == std::errc::invalid_argument) {
            fail(p_, kBadNumber);
            return 0.0;
        }
        if (ec == std::errc::result_out_of_range) v = outOfRangeValue(p_, next);
        // "1.2.3" and "1.5e" are one broken number, not a number followed by something else.
        if (next < end_ && (*next == '.' || *next == 'e' || *next == 'E')) {
            fail(p_, kBadNumber);
            return 0.0;
        }
        p_ = next;
        return v;
    }

    double name() {
        const char *start = p_;
        char buffer[kMaxName];
        std::size_t length = 0;
        for (; p_ < end_ && isNameChar(*p_); ++p_, ++length)
            if (length < kMaxName) buffer[length] = lower(*p_);
        std::string_view lowered(buffer, length <= kMaxName ? length : 0);

        const char *afterName = p_;
        skipBlanks();
        if (p_ < end_ && *p_ == '(') return call(start, lowered);
        p_ = afterName;

        if (const Variable *v = findVariable(lowered)) return variables_[v->index];
        if (const Constant *k = detail::findConstant(lowered)) return k->value;
        if (detail::findFunction(lowered)) fail(afterName, kCallNeedsArguments);
        else fail(start, kUnknownName);
        return 0.0;
    }

    double call(const char *start, std::string_view lowered) {
        const Function *f = detail::findFunction(lowered);
        if (!f) {
            bool known = findVariable(lowered) || detail::findConstant(lowered);
            fail(start, known ? kNotAFunction : kUnknownFunction);
            return 0.0;
        }
        const char *open = p_++;
        if (!enter()) return 0.0;
        double args[detail::kMaxArity] = {};
        int count = 0;
        skipBlanks();
        if (p_ < end_ && *p_ == ')') {
            fail(p_, kTooFewArguments);
            return 0.0;
        }
        for (;;) {
            double v = sum();
            args[count++] = v;
            skipBlanks();
            if (p_ == end_) {
                fail(open, kUnclosed);
                return 0.0;
            }
            if (*p_ == ')') break;
            if (*p_ != ',') {
                unexpected(p_);
                return 0.0;
            }
            if (count == f->arity) {
                fail(p_, kTooManyArguments);
                return 0.0;
            }
            ++p_;
        }
        if (count < f->arity) {
            fail(p_, kTooFewArguments);
            return 0.0;
        }
        ++p_;
        --depth_;
        return f->call(args);
    }

    const char *begin_;
    const char *p_;
    const char *end_;
    double variables_[4];
    int depth_ = 0;
    const char *error_ = nullptr;
    const char *errorAt_ = nullptr;
};

// A NUL ends the text, as it does for the host's C strings.
std::string_view untilNul(std::string_view text) {
    if (text.empty()) return text;
    if (const void *nul = std::memchr(text.data(), '\0', text.size()))
        return text.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - text.data()));
    return text;
}

}  // namespace

double evaluate(std::string_view text, double x, double y, double z, double t) noexcept {
    Parser parser(untilNul(text), x, y, z, t);
    return parser.run();
}

CheckResult check(std::string_view text) noexcept {
    Parser parser(untilNul(text), 0.0, 0.0, 0.0, 0.0);
    parser.run();
    return parser.result();
}

int vocabularySize() noexcept {
    return static_cast<int>(detail::functionTable().size() + detail::constantTable().size());
}

}  // namespace equation
