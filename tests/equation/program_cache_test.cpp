// Texts evaluated through their kept programs give the very bits the reading evaluator gives:
// over a table of texts, over the fuzz seeds and their mutations, at every variable set, at
// the first sighting (read), the second (compiled) and later ones (kept), and after the store
// has been filled and emptied by many other texts.
#include "equation/evaluator.h"
#include "equation/program.h"
#include "equation/program_cache.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using equation::evaluate;
using equation::evaluateUncached;
using equation::detail::compileProgram;
using equation::detail::Program;
using equation::detail::runProgram;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

struct Variables {
    double x, y, z, t;
};

const std::vector<Variables> &variableSets() {
    static const std::vector<Variables> sets = {
        {1.5, -2.0, 0.25, 3.0},  {0.0, -0.0, 1e-300, 0.0},    {-7.25, 1e300, -1e-5, 12.5},
        {kInf, -kInf, kNan, 1.0}, {-kNan, 2.0, 3.0, -kInf},    {0.1, 0.2, 0.3, 1.0 / 30.0},
    };
    return sets;
}

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::string shown(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
    return out;
}

// Every way of evaluating `text` against the reading evaluator, bit for bit.
void expectSameBits(const std::string &text) {
    const std::string_view view(text);
    for (const Variables &v : variableSets()) {
        const double reference = evaluateUncached(view, v.x, v.y, v.z, v.t);
        // First sighting, second (compiled), third and fourth (kept).
        for (int round = 0; round < 4; ++round)
            ASSERT_EQ(bits(evaluate(view, v.x, v.y, v.z, v.t)), bits(reference))
                << "round " << round << " of " << shown(text) << " at x=" << v.x << " y=" << v.y << " z=" << v.z
                << " t=" << v.t;
        // The same as a C string with a memo kept across the rounds.
        std::uint64_t memo = 0;
        const double cReference = evaluateUncached(text.c_str(), v.x, v.y, v.z, v.t);
        for (int round = 0; round < 4; ++round)
            ASSERT_EQ(bits(evaluate(text.c_str(), memo, v.x, v.y, v.z, v.t)), bits(cReference))
                << "memo round " << round << " of " << shown(text);
        // The program itself, whatever the store keeps.
        const std::string_view untilNul = view.substr(0, view.find('\0'));
        Program program;
        compileProgram(untilNul, program);
        if (program.form != Program::Form::TooLong) {
            ASSERT_EQ(bits(runProgram(program, v.x, v.y, v.z, v.t)), bits(reference)) << shown(text);
        }
        if (program.form == Program::Form::Zero) {
            ASSERT_EQ(bits(reference), bits(0.0)) << shown(text);
        }
    }
}

std::string printed(double v) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%-16.9f", v);
    std::string s(buffer);
    return s.substr(0, s.find(' '));
}

TEST(ProgramCache, TableOfTextsGivesTheSameBits) {
    const std::string longSum = [] {
        std::string s = "t";
        for (int i = 0; i < 80; ++i) s += "+x*0.5";
        return s;
    }();
    const std::string longNumberText = [] {
        std::string s = "1";
        for (int i = 0; i < 40; ++i) s += "+" + printed(-123.456789012 * i);
        return s;
    }();
    const std::string signs(47, '-');  // any run of signs is one operation at most
    const std::vector<std::string> texts = {
        // the motion handler's everyday texts
        "t*2+x", "sin(t*3)*2+y", "z-t/4", "t*0.5", "cos(t)*0.1", "(t+1)*(t-1)", "1+t*0.01", "1+abs(sin(t))",
        "2-0.5",
        // engine numbers spliced into arithmetic
        "-12.500000000*2+t", "1.234567890*2", "0.000000001+-0.000000000", "-0.000000000", "-0.000000000*-1",
        "12345678.901234567*x", "9007199.254740993+0", "9007199254740993", "123456789012345678901234567890.000000000",
        // precedence, associativity, signs
        "2^3^2", "-2^2", "2^-1", "--2", "+-+-3", "8/2/2", "8-2-2", "2*-3", "2*(3+4)*5", "((1+2)*(3-4))/(5^-2^0.5)",
        "x^y^z", "-(x)", "-(-(-t))", "1-(2)", "(x)*(y)", "t^(1/3)", "(-8)^(1/3)", "x-y*z/t+x^t",
        // calls of one and two arguments, constants, names in any case
        "atan2(y,x)", "atan2(1,2)+atan2(-1,-2)*t", "bessj(2,t)-dbessk(1,z+1)", "jroot(3,4)+djroot(0,2)*fact(5.5)",
        "ABS(-X)+Sqrt(T)^2", "_pi*_c/_eps0_erg_per_joule+_golden_ratio", "sin(cos(tan(x)))", "sgn(x)*sgn(-0)",
        "floor(t)+ceil(-t)+ln(x)+log(z)+exp(-t)", "fact(3)+sinh(x)-cosh(y)*tanh(z)", "acos(2)+asin(x)",
        "sin ( t ) * 2", " 1 + 2 ", "\tt\n*\r2",
        // non-finite values and the signs of NaN
        "1e400-inf+nan*-1e-400", "nan", "-nan", "inf-inf", "-(inf-inf)", "nan+(0/0)", "(0/0)+nan", "-nan*nan",
        "0/0", "-0/0", "1/0", "-1/0", "1/(t-t)", "sqrt(-1)", "x/y", "y/x", "z*0", "0*z", "inf*0", "nan-nan",
        // malformed: 0.0
        "", " ", "1+", "sin(1,2)+(1,2))", "(", ")", "1 2", "1..2", "1e", "sin", "foo(1)", "t(1)", "atan2(1)",
        "atan2(1,2,3)", "_nope", "1,2", "%000", "#a", "x y", "1.2.3", ".", "sin()",
        std::string(1, '\0'), std::string("1+2\0+40", 7), std::string("1+\0" "2", 4),
        // too long for the store, or for a program
        longSum, longNumberText, signs + "1", std::string(300, '(') + "1" + std::string(300, ')'),
        "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1",
    };
    for (const std::string &text : texts) expectSameBits(text);
}

// Seeds of the expression fuzz target and fixed-seed mutations of them.
TEST(ProgramCache, FuzzCorpusGivesTheSameBits) {
    const char *source = std::getenv("LW_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path folder = std::filesystem::path(source) / "fuzz" / "corpus" / "expression";
    std::vector<std::string> seeds;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GE(seeds.size(), 9u);
    for (const std::string &seed : seeds) expectSameBits(seed);

    std::mt19937 rng(4242);
    const std::string alphabet = "0123456789.eE+-*/^(),xyztXT_ a sincoatbjkdfgrlpqhmnu";
    for (int i = 0; i < 3000; ++i) {
        std::string text = seeds[static_cast<std::size_t>(i) % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = text.empty() ? 0 : rng() % text.size();
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 4) {
            case 0: if (!text.empty()) text[at] = c; break;
            case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
            case 2: if (!text.empty()) text.erase(at, 1); break;
            default: text.resize(at); break;
            }
        }
        expectSameBits(text);
    }
}

// Far more texts than the store holds, each seen several times: whatever it keeps or drops,
// every answer is the reading evaluator's.
TEST(ProgramCache, AFullStoreStillGivesTheSameBits) {
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> any(-1000.0, 1000.0);
    std::vector<std::string> texts;
    for (int i = 0; i < 6000; ++i)
        texts.push_back(printed(any(rng)) + (i % 3 == 0 ? "*t+x" : i % 3 == 1 ? "-sin(y)" : "/(z+2)"));
    for (int pass = 0; pass < 3; ++pass) {
        for (const std::string &text : texts) {
            const double v = evaluate(text, 0.5, -1.5, 2.5, 0.75);
            ASSERT_EQ(bits(v), bits(evaluateUncached(text, 0.5, -1.5, 2.5, 0.75))) << text;
        }
    }
    // A text that comes back often stays right however many others pass between.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(bits(evaluate("t*2+x", 1.0, 0, 0, i * 0.01)), bits(evaluateUncached("t*2+x", 1.0, 0, 0, i * 0.01)));
        evaluate(texts[static_cast<std::size_t>(i)], 0, 0, 0, 0);
    }
}

// A kept program answers again without a run only for the same bits of the variables it
// reads: -0.0 is not 0.0, NaNs of other signs or payloads are other inputs, and a variable
// the text does not read may change freely.
TEST(ProgramCache, RememberedValuesFollowTheVariablesBitForBit) {
    const double negativeNan = -std::numeric_limits<double>::quiet_NaN();
    double payloadNan;
    const std::uint64_t payloadBits = 0x7ff8000000000123ULL;
    std::memcpy(&payloadNan, &payloadBits, sizeof payloadNan);
    struct Call {
        const char *text;
        Variables at;
    };
    const Call calls[] = {
        {"1/x", {0.0, 0, 0, 0}},      {"1/x", {0.0, 0, 0, 0}},       {"1/x", {0.0, 0, 0, 0}},
        {"1/x", {-0.0, 0, 0, 0}},     {"1/x", {0.0, 0, 0, 0}},       {"1/x", {-0.0, 0, 0, 0}},
        {"x+1", {kNan, 0, 0, 0}},     {"x+1", {kNan, 0, 0, 0}},      {"x+1", {negativeNan, 0, 0, 0}},
        {"x+1", {payloadNan, 0, 0, 0}}, {"x+1", {kNan, 0, 0, 0}},    {"x+1", {2.0, 0, 0, 0}},
        {"t*2", {1, 2, 3, 0.5}},      {"t*2", {7, 8, 9, 0.5}},       {"t*2", {-1, -2, -3, 0.5}},
        {"t*2", {-1, -2, -3, 0.25}},  {"t*2", {kNan, kNan, kNan, 0.5}}, {"t*2", {0, 0, 0, -0.0}},
        {"2-0.5", {1, 2, 3, 4}},      {"2-0.5", {5, 6, 7, 8}},       {"2-0.5", {kNan, 0, 0, kInf}},
        {"sin(z)*y", {1, 2, 3, 4}},   {"sin(z)*y", {9, 2, 3, 8}},    {"sin(z)*y", {9, 2, 3.5, 8}},
        {"sin(z)*y", {9, -2, 3.5, 8}}, {"sin(z)*y", {9, -2, 3.5, 8}},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Call &c : calls)
            ASSERT_EQ(bits(evaluate(c.text, c.at.x, c.at.y, c.at.z, c.at.t)),
                      bits(evaluateUncached(c.text, c.at.x, c.at.y, c.at.z, c.at.t)))
                << c.text << " at x=" << c.at.x << " y=" << c.at.y << " z=" << c.at.z << " t=" << c.at.t;
    EXPECT_EQ(evaluate("1/x", -0.0, 0, 0, 0), -kInf);
    EXPECT_EQ(evaluate("1/x", 0.0, 0, 0, 0), kInf);
}

// A memo answers only for the entry filling it names: texts with memos that their entries
// outlived (the store filled by many other texts in between), a memo handed to another
// thread and a memo of garbage all give the reading evaluator's bits.
TEST(ProgramCache, MemosAnswerOnlyForTheProgramTheyName) {
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) texts.push_back(printed(i * 0.37 - 200.0) + (i % 2 ? "*t+x" : "-sin(t)*y"));
    std::vector<std::uint64_t> memos(texts.size(), 0);
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double t = pass * 0.25 + double(i) * 1e-4;
            ASSERT_EQ(bits(evaluate(texts[i].c_str(), memos[i], 1.5, -2.0, 0, t)),
                      bits(evaluateUncached(texts[i], 1.5, -2.0, 0, t)))
                << texts[i] << " pass " << pass;
        }
    // A text that comes back at every frame keeps its memo and its answers.
    std::uint64_t memo = 0;
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_EQ(bits(evaluate("t*2+x", memo, 1.0, 0, 0, frame / 30.0)), bits(evaluateUncached("t*2+x", 1.0, 0, 0, frame / 30.0)));
    EXPECT_NE(memo, 0u);
    // Another text under the same memo would be the caller's fault; a memo set to 0 is read again.
    std::uint64_t handed = memo;
    std::thread other([&handed] {
        const double v = evaluate("t*2+x", handed, 4.0, 0, 0, 1.0);
        EXPECT_EQ(bits(v), bits(evaluateUncached("t*2+x", 4.0, 0, 0, 1.0)));
    });
    other.join();
    for (std::uint64_t garbage : {std::uint64_t{1}, ~std::uint64_t{0}, std::uint64_t{0x123456789abcdef}}) {
        std::uint64_t m = garbage;
        EXPECT_EQ(bits(evaluate("x-3", m, 5.0, 0, 0, 0)), bits(2.0)) << garbage;
    }
}

// Each thread keeps its own programs: threads evaluating the same texts at once agree with
// the reading evaluator.
TEST(ProgramCache, ThreadsKeepTheirOwnPrograms) {
    const std::vector<std::string> texts = {"t*2+x", "sin(t*3)*2+y", "(t+1)*(t-1)", "1+abs(sin(t))", "x^y"};
    auto work = [&texts](int seed, int *mismatches) {
        for (int i = 0; i < 4000; ++i) {
            const std::string &text = texts[static_cast<std::size_t>(i + seed) % texts.size()];
            const double t = (i + seed) * 0.001;
            if (bits(evaluate(text, 1.25, 2.0, -0.5, t)) != bits(evaluateUncached(text, 1.25, 2.0, -0.5, t)))
                ++*mismatches;
        }
    };
    int a = 0, b = 0, c = 0;
    std::thread first(work, 1, &a), second(work, 2, &b);
    work(3, &c);
    first.join();
    second.join();
    EXPECT_EQ(a + b + c, 0);
}

// The fast reading of plain decimals is exactly from_chars, over printed values and over
// digit strings of every length around the limits of that reading (19 digits, 2^53).
TEST(ProgramCache, PlainDecimalsReadAsFromChars) {
    std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "9007199254740994",
                                      "900719925.4740993", "0.9007199254740993", "1234567890123456789",
                                      "12345678901234567890", "0.0000000000000000001", "00000000000000000001.5",
                                      "5.", ".5", "0.", "1.00000000", "123.45678901", "99999999.99999999"};
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) {
        const int intDigits = static_cast<int>(rng() % 12);
        const int fracDigits = static_cast<int>(rng() % 14);
        std::string text;
        for (int k = 0; k < intDigits; ++k) text += static_cast<char>('0' + rng() % 10);
        if (fracDigits > 0 || intDigits == 0) text += '.';
        for (int k = 0; k < fracDigits; ++k) text += static_cast<char>('0' + rng() % 10);
        if (text == ".") text = "0.5";
        texts.push_back(text);
    }
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    for (int i = 0; i < 5000; ++i) texts.push_back(printed(std::fabs(any(rng)) * std::pow(10.0, double(rng() % 18))));
    for (const std::string &text : texts) {
        double expected = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(bits(evaluateUncached(text, 0, 0, 0, 0)), bits(expected)) << text;
        ASSERT_EQ(bits(evaluate(text, 0, 0, 0, 0)), bits(expected)) << text;
    }
}

}  // namespace
