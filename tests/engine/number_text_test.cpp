// The fast number texts print what snprintf prints, on edge values and on a large sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/number_text.h"

namespace vantrix {
namespace {

std::string viaPrintf(const char *format, double v) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, v);
    if (char *blank = std::strchr(buffer, ' ')) *blank = '\0';
    return buffer;
}

std::string engineText(double v) { return std::string(formatNumber(v).view()); }

TEST(NumberText, EdgeValuesMatchPrintf) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        const char *text;  // what "%-16.9f" cut at the first blank gives
    } cases[] = {
        {0.0, "0.000000000"},
        {-0.0, "-0.000000000"},
        {1.0, "1.000000000"},
        {-1.0, "-1.000000000"},
        {0.5, "0.500000000"},
        {1.0 / 3.0, "0.333333333"},
        {2.0 / 3.0, "0.666666667"},
        {-1e-12, "-0.000000000"},             // rounds to a signed zero, as printf writes it
        {4.9999999999e-10, "0.000000000"},
        {5.000000001e-10, "0.000000001"},
        {1.0 / 1024, "0.000976562"},          // an exact tie: half to even
        {3.0 / 1024, "0.002929688"},          // an exact tie: half to even, upwards
        {0.1, "0.100000000"},
        {123456.789, "123456.789000000"},     // longer than 16 characters: no padding to cut
        {1e15, "1000000000000000.000000000"},
        {1e22, "10000000000000000000000.000000000"},
        {std::numeric_limits<double>::denorm_min(), "0.000000000"},
        {std::numeric_limits<double>::min(), "0.000000000"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(engineText(c.value), c.text) << c.value;
        EXPECT_EQ(engineText(c.value), viaPrintf("%-16.9f", c.value)) << c.value;
    }
    const double huge = std::numeric_limits<double>::max();
    EXPECT_EQ(engineText(huge), viaPrintf("%-16.9f", huge));
    EXPECT_EQ(engineText(huge).size(), 309u + 10u);
    EXPECT_EQ(engineText(-huge), viaPrintf("%-16.9f", -huge));
}

TEST(NumberText, PseudoRandomSweepMatchesPrintf) {
    std::mt19937_64 rng(20240611);
    int mismatches = 0;
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t u = rng();
        double v = 0;
        switch (i % 5) {
        case 0:  // any finite bit pattern
            std::memcpy(&v, &u, sizeof v);
            if (!std::isfinite(v)) continue;
            break;
        case 1:  // the range of scene values
            v = static_cast<double>(static_cast<std::int64_t>(u >> 24)) / 1e6;
            break;
        case 2:  // dyadic fractions: exact binary values, ties at the ninth decimal among them
            v = std::ldexp(static_cast<double>(u >> 40), -static_cast<int>(u % 48));
            break;
        case 3:  // close to a rounding boundary of the ninth decimal
            v = static_cast<double>(u % 4000000000ull) / 1e9 + 5e-10;
            break;
        default:  // wide exponent range
            v = std::ldexp(1.0 + static_cast<double>(u >> 12) / 4503599627370496.0, static_cast<int>(u % 200) - 100);
        }
        if (u & 1) v = -v;
        if (engineText(v) != viaPrintf("%-16.9f", v) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << v << ": " << engineText(v) << " vs " << viaPrintf("%-16.9f", v);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, ValuesAroundTheEndOfTheExactIntegerPathMatchPrintf) {
    // Below 2^34 the digits come from 128-bit integer arithmetic, above it from to_chars.
    std::mt19937_64 rng(7);
    int mismatches = 0;
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t u = rng();
        const int exponent = 30 + static_cast<int>(u % 8);
        double v = std::ldexp(1.0 + static_cast<double>(u >> 12) / 4503599627370496.0, exponent);
        if (i % 3 == 0) v = std::nextafter(std::ldexp(1.0, 34), i % 2 ? 0.0 : 1e300);
        if (u & 2) v = -v;
        if (engineText(v) != viaPrintf("%-16.9f", v) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << v << ": " << engineText(v) << " vs " << viaPrintf("%-16.9f", v);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, SixDecimalsAndIntegersMatchPrintf) {
    for (double v : {0.0, -0.0, 29.97, 1.0 / 3.0, 0.0000005, -2.5e-7, 1e20, 1.5707963267948966})
        EXPECT_EQ(std::string(formatFixed6(v).view()), viaPrintf("%f", v)) << v;
    for (long long v : {0LL, 7LL, -12LL, 2147483647LL, -2147483648LL})
        EXPECT_EQ(std::string(formatInteger(v).view()), std::to_string(v));
}

}  // namespace
}  // namespace vantrix
