#include "equation/evaluator.h"

#include "equation/program.h"
#include "equation/program_cache.h"
#include "equation/vocabulary.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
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
    int index;  // x 0, y 1, z 2, t 3
};
constexpr std::array<Variable, 4> kVariables = {{{"t", 3}, {"x", 0}, {"y", 1}, {"z", 2}}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameChar(char c) { return isAlpha(c) || isDigit(c) || c == '_'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const Variable *findVariable(std::string_view name) {
    if (name.size() != 1) return nullptr;
    for (const Variable &v : kVariables)
        if (v.name[0] == name[0]) return &v;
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

// What the parser does with what it reads. Compute works out each value at once; Emit
// appends the operation that will work it out to a program. Both see the same calls in the
// same order, so a program repeats exactly what Compute would have computed.
struct Compute {
    using Value = double;
    const double *variables;  // x, y, z, t

    static Value zero() { return 0.0; }
    static Value number(double v) { return v; }
    Value variable(int index) const { return variables[index]; }
    static Value add(Value a, Value b) { return detail::add(a, b); }
    static Value subtract(Value a, Value b) { return detail::subtract(a, b); }
    static Value multiply(Value a, Value b) { return detail::multiply(a, b); }
    static Value divide(Value a, Value b) { return detail::divide(a, b); }
    static Value negate(Value v) { return -v; }
    static Value power(Value base, Value exponent) { return std::pow(base, exponent); }
    static Value call(const Function *f, const Value *args) { return f->call(args); }
};

struct Emit {
    struct Value {};  // the program holds the value
    detail::Program *program;
    bool overflow = false;

    static Value zero() { return {}; }
    Value push(const detail::Op &op) {
        if (program->count < detail::kMaxProgramOps) program->ops[program->count++] = op;
        else overflow = true;
        return {};
    }
    // A number or a variable: the first value of the program is loaded, every later one
    // pushes the value before it.
    Value leaf(detail::Op op, detail::OpCode load, detail::OpCode pushing) {
        op.code = program->count == 0 ? load : pushing;
        return push(op);
    }
    Value number(double v) {
        detail::Op op;
        op.number = v;
        return leaf(op, detail::OpCode::LoadNumber, detail::OpCode::PushNumber);
    }
    Value variable(int index) {
        detail::Op op;
        op.variable = static_cast<std::uint8_t>(index);
        program->variables = static_cast<std::uint8_t>(program->variables | 1u << index);
        return leaf(op, detail::OpCode::LoadVariable, detail::OpCode::PushVariable);
    }
    // When the right operand was a lone number or variable (a push is the last operation),
    // the operation takes it directly instead of stacking the left operand.
    Value binary(detail::Operator op) {
        if (overflow || program->count == 0) return push({});  // only after an error
        detail::Op &last = program->ops[program->count - 1];
        if (last.code == detail::OpCode::PushNumber) last.code = detail::binaryCode(op, detail::Operand::Number);
        else if (last.code == detail::OpCode::PushVariable) last.code = detail::binaryCode(op, detail::Operand::Variable);
        else return unary(detail::binaryCode(op, detail::Operand::Stack));
        return {};
    }
    Value unary(detail::OpCode code) {
        detail::Op op;
        op.code = code;
        return push(op);
    }
    Value add(Value, Value) { return binary(detail::Operator::Add); }
    Value subtract(Value, Value) { return binary(detail::Operator::Subtract); }
    Value multiply(Value, Value) { return binary(detail::Operator::Multiply); }
    Value divide(Value, Value) { return binary(detail::Operator::Divide); }
    Value power(Value, Value) { return binary(detail::Operator::Power); }
    Value negate(Value) { return unary(detail::OpCode::Negate); }
    Value call(const Function *f, const Value *) {
        detail::Op op;
        op.code = f->arity == 1 ? detail::OpCode::Call1 : detail::OpCode::Call2;
        op.function = f->call;
        return push(op);
    }
};
static_assert(detail::kMaxArity == 2, "Emit::call knows calls of one and two arguments");

// Eight ASCII digits at p as their value, or -1 when any of the eight is not a digit.
std::int64_t eightDigits(const char *p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native != std::endian::little) v = __builtin_bswap64(v);
    if (((v + 0x4646464646464646ULL) | (v - 0x3030303030303030ULL)) & 0x8080808080808080ULL) return -1;
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8);  // pairs of digits in every other byte
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<std::int64_t>(v & 0xFFFFFFFFULL);
}

// The numbers the engine prints ("-12.500000000" without its sign): digits, a point and
// digits, no exponent. When all the digits, read as one integer, stay below 2^53 and there are
// at most 22 decimals, that integer and the power of ten are exact doubles and one division
// rounds correctly, so the value is exactly what from_chars reads. Returns the end of the
// number, or null for every other form (from_chars decides those).
const char *plainDecimal(const char *p, const char *end, double &value) {
    constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxDigits = 19;  // any 19 digits fit in 64 bits, and 10^19 is exact
    static_assert(kMaxDigits < static_cast<int>(std::size(kPowersOfTen)));
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    for (; p < end && isDigit(*p); ++p) {
        if (++count > kMaxDigits) return nullptr;
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (p < end && *p == '.') {
        ++p;
        if (end - p >= 8 && count + 8 <= kMaxDigits) {
            if (const std::int64_t eight = eightDigits(p); eight >= 0) {
                digits = digits * 100000000 + static_cast<std::uint64_t>(eight);
                count += 8;
                decimals = 8;
                p += 8;
            }
        }
        for (; p < end && isDigit(*p); ++p) {
            if (++count > kMaxDigits) return nullptr;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++decimals;
        }
    }
    if (count == 0 || digits > (std::uint64_t{1} << 53)) return nullptr;
    if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) return nullptr;
    value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return p;
}

// Recursive descent over the text, handing every value to the policy as it is read. On the
// first fault it records where and why and jumps to the end of the text, so every loop ends
// at once.
template <class Policy>
class Parser {
public:
    using Value = typename Policy::Value;

    Parser(std::string_view text, Policy policy)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), do_(policy) {}

    // The value of the whole text; meaningless when failed().
    Value run() {
        skipBlanks();
        if (p_ == end_) {
            fail(begin_, kEmpty);
            return Policy::zero();
        }
        Value v = sum();
        skipBlanks();
        if (p_ != end_) unexpected(p_);
        return v;
    }

    bool failed() const { return error_ != nullptr; }
    const Policy &policy() const { return do_; }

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

    Value sum() {
        if (!enter()) return Policy::zero();
        Value v = product();
        for (;;) {
            skipBlanks();
            if (p_ == end_) break;
            if (*p_ == '+') { ++p_; Value r = product(); v = do_.add(v, r); }
            else if (*p_ == '-') { ++p_; Value r = product(); v = do_.subtract(v, r); }
            else break;
        }
        --depth_;
        return v;
    }

    Value product() {
        Value v = signedPower();
        for (;;) {
            skipBlanks();
            if (p_ == end_) break;
            if (*p_ == '*') { ++p_; Value r = signedPower(); v = do_.multiply(v, r); }
            else if (*p_ == '/') { ++p_; Value r = signedPower(); v = do_.divide(v, r); }
            else break;
        }
        return v;
    }

    // Signs bind looser than '^': -2^2 = -(2^2).
    Value signedPower() {
        bool negative = false;
        for (;;) {
            skipBlanks();
            if (p_ == end_ || (*p_ != '-' && *p_ != '+')) break;
            if (*p_ == '-') negative = !negative;
            ++p_;
        }
        Value v = power();
        return negative ? do_.negate(v) : v;
    }

    Value power() {
        Value base = primary();
        skipBlanks();
        if (p_ == end_ || *p_ != '^') return base;
        ++p_;
        if (!enter()) return Policy::zero();
        Value exponent = signedPower();  // right-associative, and 2^-1 is allowed
        --depth_;
        return do_.power(base, exponent);
    }

    Value primary() {
        skipBlanks();
        if (p_ == end_) {
            fail(p_, kUnexpectedEnd);
            return Policy::zero();
        }
        char c = *p_;
        if (isDigit(c) || c == '.') return number();
        if (isAlpha(c) || c == '_') return name();
        if (c == '(') {
            const char *open = p_++;
            Value v = sum();
            skipBlanks();
            if (p_ < end_ && *p_ == ')') {
                ++p_;
                return v;
            }
            if (p_ == end_) fail(open, kUnclosed);
            else unexpected(p_);
            return Policy::zero();
        }
        if (c == ')' || c == '*' || c == '/' || c == '^' || c == ',') fail(p_, kValueExpected);
        else fail(p_, kUnexpectedCharacter);
        return Policy::zero();
    }

    Value number() {
        double v = 0.0;
        if (const char *next = plainDecimal(p_, end_, v)) {
            p_ = next;
            return do_.number(v);
        }
        auto [next, ec] = std::from_chars(p_, end_, v);
        if (ec == std::errc::invalid_argument) {
            fail(p_, kBadNumber);
            return Policy::zero();
        }
        if (ec == std::errc::result_out_of_range) v = outOfRangeValue(p_, next);
        // "1.2.3" and "1.5e" are one broken number, not a number followed by something else.
        if (next < end_ && (*next == '.' || *next == 'e' || *next == 'E')) {
            fail(p_, kBadNumber);
            return Policy::zero();
        }
        p_ = next;
        return do_.number(v);
    }

    Value name() {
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

        if (const Variable *v = findVariable(lowered)) return do_.variable(v->index);
        if (const Constant *k = detail::findConstant(lowered)) return do_.number(k->value);
        if (detail::findFunction(lowered)) fail(afterName, kCallNeedsArguments);
        else fail(start, kUnknownName);
        return Policy::zero();
    }

    Value call(const char *start, std::string_view lowered) {
        const Function *f = detail::findFunction(lowered);
        if (!f) {
            bool known = findVariable(lowered) || detail::findConstant(lowered);
            fail(start, known ? kNotAFunction : kUnknownFunction);
            return Policy::zero();
        }
        const char *open = p_++;
        if (!enter()) return Policy::zero();
        Value args[detail::kMaxArity] = {};
        int count = 0;
        skipBlanks();
        if (p_ < end_ && *p_ == ')') {
            fail(p_, kTooFewArguments);
            return Policy::zero();
        }
        for (;;) {
            Value v = sum();
            args[count++] = v;
            skipBlanks();
            if (p_ == end_) {
                fail(open, kUnclosed);
                return Policy::zero();
            }
            if (*p_ == ')') break;
            if (*p_ != ',') {
                unexpected(p_);
                return Policy::zero();
            }
            if (count == f->arity) {
                fail(p_, kTooManyArguments);
                return Policy::zero();
            }
            ++p_;
        }
        if (count < f->arity) {
            fail(p_, kTooFewArguments);
            return Policy::zero();
        }
        ++p_;
        --depth_;
        return do_.call(f, args);
    }

    const char *begin_;
    const char *p_;
    const char *end_;
    Policy do_;
    int depth_ = 0;
    const char *error_ = nullptr;
    const char *errorAt_ = nullptr;
};

}  // namespace

namespace detail {

double evaluateText(std::string_view text, double x, double y, double z, double t) noexcept {
    const double variables[4] = {x, y, z, t};
    Parser<Compute> parser(text, Compute{variables});
    const double v = parser.run();
    return parser.failed() ? 0.0 : v;
}

void compileProgram(std::string_view text, Program &out) noexcept {
    out.count = 0;
    out.variables = 0;
    Parser<Emit> parser(text, Emit{&out});
    parser.run();
    if (parser.failed()) out.form = Program::Form::Zero;
    else if (parser.policy().overflow) out.form = Program::Form::TooLong;
    else out.form = Program::Form::Ops;
}

}  // namespace detail

double evaluate(std::string_view text, double x, double y, double z, double t) noexcept {
    double value = 0.0;
    std::string_view read;
    if (detail::answerKept(text, x, y, z, t, value, read)) return value;
    return detail::evaluateText(read, x, y, z, t);
}

// evaluate with a memo is defined beside the store it reads (program_cache.cpp).

double evaluateUncached(std::string_view text, double x, double y, double z, double t) noexcept {
    return detail::evaluateText(detail::untilNul(text), x, y, z, t);
}

CheckResult check(std::string_view text) noexcept {
    const double variables[4] = {};
    Parser<Compute> parser(detail::untilNul(text), Compute{variables});
    parser.run();
    return parser.result();
}

int vocabularySize() noexcept {
    return static_cast<int>(detail::functionTable().size() + detail::constantTable().size());
}

}  // namespace equation
