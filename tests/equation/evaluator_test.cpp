// The evaluator's grammar: precedence, the number forms the engine prints, malformed texts
// and their reported positions, and the bounds on what it reads and how deep it goes.
#include "equation/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using equation::check;
using equation::evaluate;

// These values are exact in binary, so x*y+z/t is -3 + 16 = 13 with no rounding.
constexpr double kX = 1.5, kY = -2.0, kZ = 4.0, kT = 0.25;

double eval(std::string_view text) { return evaluate(text, kX, kY, kZ, kT); }

// The engine's number text: "%-16.9f" cut at the first blank.
std::string printed(double v) {
    // Large enough for the biggest double: 309 digits before the point, the point, nine decimals
    // and a sign.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%-16.9f", v);
    std::string s(buffer);
    // Short texts are padded to 16 characters on the right. A longer one has no blank, so find
    // returns npos and substr keeps it whole.
    return s.substr(0, s.find(' '));
}

struct Case {
    const char *text;
    double expected;
};

TEST(Evaluator, PrecedenceAndAssociativity) {
    // Power groups from the right and binds tighter than a sign before it: 2^3^2 is 2^9 = 512 and
    // -2^2 is -4. A sign in the exponent covers the power after it, so 2^-1^2 is 2^-(1^2) = 0.5.
    const Case cases[] = {
        {"1+2*3", 7},          {"(1+2)*3", 9},       {"10-4-3", 3},         {"64/4/2", 8},
        {"2/4*8", 4},          {"1-2+3", 2},         {"2^3^2", 512},        {"(2^3)^2", 64},
        {"-2^2", -4},          {"(-2)^2", 4},        {"2^-1", 0.5},         {"-2^-2", -0.25},
        {"2^-1^2", 0.5},       {"--3", 3},           {"+-3", -3},           {"- - -3", -3},
        {"2*-3", -6},          {"2--3", 5},          {"2^3*2", 16},         {"2*3^2", 18},
        {"10-2^2*3", -2},      {"-x^2", -2.25},      {"x*y+z/t", 13},       {"2^x*2", 2 * std::pow(2, 1.5)},
        {"((((7))))", 7},      {"-(1+2)", -3},       {"3*(2-(1-4))/5", 3},  {"8/-2/-2", 2},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(eval(c.text), c.expected) << c.text;
        EXPECT_TRUE(check(c.text).ok) << c.text << ": " << check(c.text).message;
    }
}

TEST(Evaluator, VariablesAndBlanks) {
    // Variables are accepted in either case, and tabs and line ends count as blanks, also between
    // a function name and its parenthesis.
    const Case cases[] = {
        {"x", kX},       {"y", kY},         {"z", kZ},          {"t", kT},
        {"X+Y+Z+T", kX + kY + kZ + kT},     {" t * 2 ", 0.5},   {"\tx\n*\r2", 3},
        {"sin (t)", std::sin(kT)},          {"atan2( y , x )", std::atan2(kY, kX)},
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(eval(c.text), c.expected) << c.text;
}

TEST(Evaluator, PlainNumbersAndExponents) {
    // Values out of range become infinity or zero and are not faults. In the long fraction the
    // exponent alone would still fit; only together with the leading zeros does the value drop
    // below the smallest double.
    const Case cases[] = {
        {"3", 3},          {"0", 0},        {".5", 0.5},          {"5.", 5},
        {"1e3", 1000},     {"1E-3", 0.001}, {"2.5e+2", 250},      {"007", 7},
        {"1e400", std::numeric_limits<double>::infinity()},       {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},   {"0.000000000000000000000000000000001e-300", 0.0},
        {"123456789012345678901234567890.000000000", 123456789012345678901234567890.0},
    };
    // Compared exactly: EXPECT_DOUBLE_EQ would also accept the largest finite double in place of
    // infinity.
    for (const Case &c : cases) EXPECT_EQ(eval(c.text), c.expected) << c.text;
}

// Every value printed as the engine prints it reads back as the C library reads that text.
TEST(Evaluator, NumbersAsTheEnginePrintsThem) {
    // The fixed seed gives the same generator output on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 30);
    // The list includes values that nine decimals cannot hold: -0.0000000004 prints as
    // -0.000000000 and the smallest denormal as 0.000000000.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, -12.5, 0.000000001, -0.0000000004, 1e300, -1e300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (int i = 0; i < 5000; ++i) values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    for (double v : values) {
        std::string text = printed(v);
        // The expected value comes from the printed text and not from v, because printing has
        // already dropped digits.
        double expected = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(eval(text), expected) << text;
        // as the engine splices them into the remaining arithmetic
        EXPECT_EQ(eval(text + "*2"), expected * 2) << text;
        // For negative values this puts a sign right after an operator, as in "1+-12.500000000".
        EXPECT_EQ(eval("1+" + text), 1 + expected) << text;
        EXPECT_EQ(eval("abs(" + text + ")"), std::fabs(expected)) << text;
    }
    EXPECT_EQ(printed(-12.5), "-12.500000000");
    EXPECT_EQ(eval("-12.500000000"), -12.5);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of zero needs its own check.
    EXPECT_TRUE(std::signbit(eval(printed(-0.0))));
}

// "%f" prints inf and nan as words; they carry through instead of turning into 0.
TEST(Evaluator, NonFiniteNumbersAsTheEnginePrintsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(eval(printed(inf)), inf);
    EXPECT_EQ(eval(printed(-inf)), -inf);
    // NaN is unequal even to itself, so it can only be tested with isnan.
    EXPECT_TRUE(std::isnan(eval(printed(std::nan("")))));
    EXPECT_TRUE(std::isnan(eval("-nan")));
    EXPECT_EQ(eval("INF*-1"), -inf);
    EXPECT_TRUE(check("nan+1").ok);
}

TEST(Evaluator, DivisionByZeroAndDomainErrorsFollowIeee) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(eval("1/0"), inf);
    EXPECT_EQ(eval("-1/0"), -inf);
    // t is exactly 0.25, so the divisor is a true zero.
    EXPECT_EQ(eval("1/(t-0.25)"), inf);
    EXPECT_EQ(eval("ln(0)"), -inf);
    // A power with a negative base and a fractional exponent is NaN, not the real cube root -2.
    // Such results are values and not syntax faults, so check still accepts the texts.
    for (const char *text : {"0/0", "sqrt(-1)", "acos(2)", "log(-1)", "(-8)^(1/3)", "fact(-1)", "inf-inf"}) {
        EXPECT_TRUE(std::isnan(eval(text))) << text;
        EXPECT_TRUE(check(text).ok) << text;
    }
}

struct Fault {
    const char *text;
    // Counted in bytes from 0. A text that ends too early reports its own length, as "1+" does
    // with 2.
    std::size_t offset;
    const char *message;
};

TEST(Evaluator, MalformedTextsGiveZeroAndTheFirstFault) {
    // The offset marks the piece at fault: the open parenthesis for an unclosed call, the surplus
    // comma for too many arguments, the closing parenthesis for too few, and the first character
    // of a malformed number.
    const Fault faults[] = {
        {"", 0, "Empty expression"},
        {"   ", 0, "Empty expression"},
        {"1+", 2, "Unexpected end of expression"},
        {"2*(3+", 5, "Unexpected end of expression"},
        {"(1+2", 0, "Unclosed ("},
        {"1+(2*(3)", 2, "Unclosed ("},
        {"sin(1", 3, "Unclosed ("},
        {"1)", 1, "Unmatched )"},
        {"(1))+2", 3, "Unmatched )"},
        {"()", 1, "Number, name or ( expected"},
        {"1+*2", 2, "Number, name or ( expected"},
        {"^2", 0, "Number, name or ( expected"},
        {"1,2", 1, "Comma outside a function call"},
        {"(1,2)", 2, "Comma outside a function call"},
        {"2 3", 2, "Operator expected"},
        {"2x", 1, "Operator expected"},
        {"x(2)", 0, "Not a function"},
        {"_pi(2)", 0, "Not a function"},
        {"1.2.3", 0, "Malformed number"},
        {"1+1.5e", 2, "Malformed number"},
        {".", 0, "Malformed number"},
        {"foo", 0, "Unknown name"},
        {"1+_nope*2", 2, "Unknown name"},
        {"a_name_far_longer_than_any_known_name", 0, "Unknown name"},
        {"foo(1)", 0, "Unknown function"},
        {"MOVEVEC(1,t)", 0, "Unknown function"},
        {"sin", 3, "( expected after function name"},
        {"2*cos+1", 5, "( expected after function name"},
        {"sin()", 4, "Too few arguments"},
        {"atan2(1)", 7, "Too few arguments"},
        {"bessj(0)", 7, "Too few arguments"},
        {"sin(1,2)", 5, "Too many arguments"},
        {"jroot(1,2,3)", 9, "Too many arguments"},
        {"#a*2", 0, "Unexpected character"},
        {"%000*2", 0, "Unexpected character"},
        {"1+@", 2, "Unexpected character"},
        {"2 % 3", 2, "Unexpected character"},
        {"1 \x01", 2, "Unexpected character"},
        {"sin(1;2)", 5, "Unexpected character"},
    };
    for (const Fault &f : faults) {
        // Zero is also a valid result, so only check can tell a fault from an expression that
        // equals 0.
        EXPECT_EQ(eval(f.text), 0.0) << f.text;
        equation::CheckResult r = check(f.text);
        EXPECT_FALSE(r.ok) << f.text;
        EXPECT_EQ(r.offset, f.offset) << f.text;
        EXPECT_STREQ(r.message, f.message) << f.text;
    }
}

TEST(Evaluator, CheckReportsOkWithEmptyMessage) {
    equation::CheckResult r = check("sin(t)*2");
    EXPECT_TRUE(r.ok);
    // A fault at the first character has offset 0 too, so ok has to be read before the offset.
    EXPECT_EQ(r.offset, 0u);
    EXPECT_STREQ(r.message, "");
}

TEST(Evaluator, NulEndsTheText) {
    EXPECT_EQ(eval(std::string_view("1+2\0+40", 7)), 3.0);
    // The literal is split because "\02" would be read as a single octal escape. The length is
    // given so that the view includes the NUL and the 2 behind it.
    EXPECT_EQ(eval(std::string_view("1+\0" "2", 4)), 0.0);
    EXPECT_STREQ(check(std::string_view("1+\0" "2", 4)).message, "Unexpected end of expression");
}

// Each text sits in a buffer of exactly its length, with no NUL after it: the address
// sanitizer reports any read past the end.
TEST(Evaluator, NeverReadsPastTheText) {
    const char *texts[] = {"1",    "1.",   "1e",       "1e+",  "12.500000000", "-",     "(",   "sin",
                           "sin(", "sin ", "atan2(1,", "_p",   "_pi",          "x",     "2^",  "inf",
                           "1+",   ".",    "(((",      "1)",   "abs(1)",       "jroot", "%00", "1 "};
    for (const char *text : texts) {
        std::size_t n = std::strlen(text);
        auto exact = std::make_unique<char[]>(n);
        std::memcpy(exact.get(), text, n);
        std::string_view view(exact.get(), n);
        double v = eval(view);
        equation::CheckResult r = check(view);
        // The offset may equal the length, since a missing operand is reported at the end of the
        // text.
        EXPECT_LE(r.offset, n) << text;
        if (!r.ok) {
            EXPECT_EQ(v, 0.0) << text;
        }
    }
}

TEST(Evaluator, NestingIsBoundedByTheDepthGuard) {
    auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    // One level below the limit works and one above fails; the limit itself is not tested here.
    EXPECT_EQ(eval(nested(equation::kMaxDepth - 1)), 1.0);
    EXPECT_STREQ(check(nested(equation::kMaxDepth + 1)).message, "Expression nested too deeply");
    // Deep enough to show that parsing stops at the guard instead of recursing once per
    // parenthesis.
    EXPECT_EQ(eval(nested(100000)), 0.0);

    // Function calls use up the same depth as plain parentheses.
    std::string calls;
    for (int i = 0; i < 5000; ++i) calls += "abs(";
    calls += "1" + std::string(5000, ')');
    EXPECT_STREQ(check(calls).message, "Expression nested too deeply");

    // Power groups from the right, so every further ^ goes one level deeper. The true value would
    // be 1, which makes the 0 below a clear sign of rejection.
    std::string powers = "1";
    for (int i = 0; i < 5000; ++i) powers += "^1";
    EXPECT_STREQ(check(powers).message, "Expression nested too deeply");
    EXPECT_EQ(eval(powers), 0.0);
}

// Signs and long chains are loops, not recursion: any length works.
TEST(Evaluator, LongFlatTextsHaveNoDepthLimit) {
    // An even number of minus signs cancels out, and one more flips the result.
    EXPECT_EQ(eval(std::string(100000, '-') + "2"), 2.0);
    EXPECT_EQ(eval(std::string(100001, '-') + "2"), -2.0);
    std::string sum = "0";
    for (int i = 0; i < 20000; ++i) sum += "+1";
    EXPECT_EQ(eval(sum), 20000.0);
}

}  // namespace
