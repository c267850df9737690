// The function vocabulary and the named constants, against values computed independently:
// the C and C++ libraries for the elementary functions, published tables for the Bessel
// functions, their zeros and the factorial, and the defining sources for the constants.
#include "equation/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using equation::evaluate;

// All four variables are 0, so a text has to carry its own arguments as literals.
double eval(const std::string &text) { return evaluate(text, 0.0, 0.0, 0.0, 0.0); }

// The arithmetic functions of the catalogue, with their argument counts.
struct Entry {
    const char *name;
    // 1 or 2; the test below treats anything other than 1 as 2, so a function of three arguments
    // would need new argument lists there.
    int arity;
};
constexpr Entry kCatalogueFunctions[] = {
    {"abs", 1},   {"acos", 1},   {"acosh", 1},  {"asin", 1},   {"asinh", 1},  {"atan", 1},
    {"atan2", 2}, {"atanh", 1},  {"bessi", 2},  {"bessj", 2},  {"bessk", 2},  {"ceil", 1},
    {"cos", 1},   {"cosh", 1},   {"dbessi", 2}, {"dbessj", 2}, {"dbessk", 2}, {"djroot", 2},
    {"exp", 1},   {"fact", 1},   {"floor", 1},  {"jroot", 2},  {"ln", 1},     {"log", 1},
    {"sgn", 1},   {"sin", 1},    {"sinh", 1},   {"sqrt", 1},   {"tan", 1},    {"tanh", 1},
};

TEST(Vocabulary, EveryCatalogueFunctionIsKnownWithItsArity) {
    // Each name is checked with the right number of arguments, one fewer and one more: abs gives
    // "abs(0.5)", "abs()" and "abs(1,2)". The check is of the text and not of the value, so
    // acosh(0.5) must pass although it lies outside the domain of acosh.
    for (const Entry &f : kCatalogueFunctions) {
        std::string args = f.arity == 1 ? "(0.5)" : "(1,2)";
        std::string fewer = f.arity == 1 ? "()" : "(1)";
        std::string more = f.arity == 1 ? "(1,2)" : "(1,2,3)";
        EXPECT_TRUE(equation::check(std::string(f.name) + args).ok) << f.name;
        EXPECT_STREQ(equation::check(std::string(f.name) + fewer).message, "Too few arguments") << f.name;
        EXPECT_STREQ(equation::check(std::string(f.name) + more).message, "Too many arguments") << f.name;
    }
}

// A text and the number it should give. Each test that uses it picks its own tolerance.
struct Value {
    const char *text;
    double expected;
};

TEST(Vocabulary, ElementaryFunctionsMatchTheLibrary) {
    // The rows also pin down conventions: atan2 takes y first, so atan2(1,-1) is 3*pi/4; ln is the
    // natural logarithm and log the decimal one; ceil and floor round towards plus and minus
    // infinity, so -2.5 gives -2 and -3.
    const Value values[] = {
        {"abs(-2.5)", std::fabs(-2.5)},        {"acos(0.3)", std::acos(0.3)},
        {"acosh(2.5)", std::acosh(2.5)},       {"asin(-0.7)", std::asin(-0.7)},
        {"asinh(-3)", std::asinh(-3.0)},       {"atan(4)", std::atan(4.0)},
        {"atan2(1,-1)", 3 * std::numbers::pi / 4},  {"atan2(-2,0)", -std::numbers::pi / 2},
        {"atanh(0.5)", std::atanh(0.5)},       {"ceil(-2.5)", -2.0},
        {"ceil(2.000000001)", 3.0},            {"cos(2)", std::cos(2.0)},
        {"cosh(1.5)", std::cosh(1.5)},         {"exp(1)", std::numbers::e},
        {"floor(-2.5)", -3.0},                 {"floor(2.999999999)", 2.0},
        {"ln(10)", std::numbers::ln10},        {"log(1000)", 3.0},
        {"log(2)", std::log10(2.0)},           {"sgn(-3.5)", -1.0},
        {"sgn(0)", 0.0},                       {"sgn(0.000000001)", 1.0},
        {"sin(1)", std::sin(1.0)},             {"sinh(-2)", std::sinh(-2.0)},
        {"sqrt(2)", std::numbers::sqrt2},      {"tan(0.5)", std::tan(0.5)},
        {"tanh(0.75)", std::tanh(0.75)},       {"SQRT(16)+Abs(-1)", 5.0},
    };
    for (const Value &v : values) EXPECT_DOUBLE_EQ(eval(v.text), v.expected) << v.text;
    // Kept out of the table because NaN compares unequal to everything, itself included.
    EXPECT_TRUE(std::isnan(eval("sgn(nan)")));
}

// Values from the published tables (Abramowitz and Stegun, chapter 9), to 16 digits.
TEST(Vocabulary, BesselFunctionsMatchTables) {
    const Value values[] = {
        {"bessj(0,1)", 0.7651976865579666},   {"bessj(1,1)", 0.4400505857449335},
        {"bessj(2,3)", 0.4860912605858911},   {"bessj(0,10)", -0.2459357644513483},
        {"bessj(5,10)", -0.2340615281867936}, {"bessj(3,-2.5)", -0.2166003910391135},
        {"bessj(-3,2.5)", -0.2166003910391135}, {"bessj(2.000000000,3)", 0.4860912605858911},
        {"bessj(0,0)", 1.0},                  {"bessj(3,0)", 0.0},
        {"bessi(0,1)", 1.266065877752008},    {"bessi(1,1)", 0.5651591039924850},
        {"bessi(2,2)", 0.6889484476987382},   {"bessi(3,-1.5)", -0.08077411301609230},
        {"bessi(-1,1)", 0.5651591039924850},
        {"bessk(0,1)", 0.4210244382407083},   {"bessk(1,1)", 0.6019072301972346},
        {"bessk(2,2)", 0.2537597545660559},   {"bessk(3,0.5)", 62.05790952993026},
        {"bessk(-2,2)", 0.2537597545660559},
        {"dbessj(0,1)", -0.4400505857449335}, {"dbessj(1,1)", 0.3251471008130330},
        {"dbessj(2,3.5)", -0.1246962921772771},
        {"dbessi(0,1)", 0.5651591039924850},  {"dbessi(1,1)", 0.7009067737595233},
        {"dbessi(2,3.5)", 4.016113751928170},
        {"dbessk(0,1)", -0.6019072301972346}, {"dbessk(1,1)", -1.022931668437943},
        {"dbessk(2,3.5)", -0.04070060532561973},
    };
    // The tolerance is absolute up to a magnitude of 1 and relative above it: 1e-14 for
    // bessj(0,1), about 6.2e-13 for bessk(3,0.5).
    for (const Value &v : values) EXPECT_NEAR(eval(v.text), v.expected, 1e-14 * std::fmax(1.0, std::fabs(v.expected))) << v.text;
}

// glibc's jn (the fdlibm implementation) is an independent second source over a grid.
TEST(Vocabulary, BesselJAgreesWithTheCLibraryOverAGrid) {
    for (int m = -6; m <= 12; ++m)
        for (double x = -30.0; x <= 30.0; x += 0.37) {
            std::string text = "bessj(" + std::to_string(m) + "," + std::to_string(x) + ")";
            // std::to_string keeps six decimals, while x gathers rounding error with each step of
            // 0.37. Reading the printed text back gives jn the same argument that the expression
            // contains.
            double arg = std::stod(std::to_string(x));
            // An absolute tolerance, because the grid passes close to zeros of J, where a relative
            // one would demand too much.
            EXPECT_NEAR(eval(text), ::jn(m, arg), 1e-12) << text;
        }
}

TEST(Vocabulary, BesselEdgesGiveInfOrNan) {
    const double inf = std::numeric_limits<double>::infinity();
    // K grows without bound as its argument falls to 0, so its slope there is minus infinity.
    EXPECT_EQ(eval("bessk(0,0)"), inf);
    EXPECT_EQ(eval("dbessk(1,0)"), -inf);
    EXPECT_EQ(eval("bessi(0,1000)"), inf);
    EXPECT_EQ(eval("bessj(2,inf)"), 0.0);
    EXPECT_EQ(eval("bessk(2,inf)"), 0.0);
    // where the values leave the range of doubles
    EXPECT_EQ(eval("bessi(100,799)"), inf);
    EXPECT_EQ(eval("bessi(1,-1e10)"), -inf);
    // K falls off like exp(-x), and exp(-1000) is below the smallest double. In the next line K_1
    // is close to 1/x = 1e310, which is above the largest.
    EXPECT_EQ(eval("bessk(3,1000)"), 0.0);
    EXPECT_EQ(eval("bessk(1,1e-310)"), inf);
    // K_0 grows only like -ln(x/2) - 0.5772, so the same tiny argument that overflows K_1 gives an
    // ordinary 713.917 here.
    EXPECT_NEAR(eval("bessk(0,1e-310)"), 713.9173103438126, 1e-12 * 713.9);
    // NaN comes from a negative argument to K, an order beyond 100 in either direction, or a NaN
    // in either place. The order 100.7 counts as beyond the limit too.
    for (const char *text : {"bessk(0,-1)", "bessj(101,1)", "bessi(-101,1)", "bessj(nan,1)", "bessj(1,nan)",
                             "dbessk(100.7,1)"})
        EXPECT_TRUE(std::isnan(eval(text))) << text;
    // Order 100 itself is accepted. The value is tiny, so the tolerance is relative; an absolute
    // 1e-12 would let a plain 0 pass.
    EXPECT_NEAR(eval("bessj(100,50)"), ::jn(100, 50.0), 1e-12 * ::jn(100, 50.0));
}

// Zeros from Abramowitz and Stegun, table 9.5; djroot counts the non-zero roots only.
TEST(Vocabulary, BesselZerosMatchTables) {
    // The order comes first, then the number of the root, counted from 1. Since J_0' = -J_1,
    // djroot(0,1) is the same number as jroot(1,1), and order -1 shares the roots of order 1.
    const Value values[] = {
        {"jroot(0,1)", 2.404825557695773},   {"jroot(0,2)", 5.520078110286311},
        {"jroot(1,1)", 3.831705970207512},   {"jroot(2,3)", 11.61984117214906},
        {"jroot(5,1)", 8.771483815959954},   {"jroot(10,10)", 45.23157410353504},
        {"jroot(0,100)", 313.3742660775278}, {"jroot(-1,1)", 3.831705970207512},
        {"jroot(1.000000000,1.000000000)", 3.831705970207512},
        {"djroot(0,1)", 3.831705970207512},  {"djroot(0,2)", 7.015586669815619},
        {"djroot(1,1)", 1.841183781340659},  {"djroot(1,2)", 5.331442773525033},
        {"djroot(2,1)", 3.054236928227140},  {"djroot(10,10)", 43.60676490137952},
    };
    for (const Value &v : values) EXPECT_NEAR(eval(v.text), v.expected, 1e-13 * v.expected) << v.text;
}

TEST(Vocabulary, BesselZerosAreZerosOfTheCLibrarysFunctions) {
    for (int m = 0; m <= 8; ++m)
        for (int n = 1; n <= 12; ++n) {
            std::string args = "(" + std::to_string(m) + "," + std::to_string(n) + ")";
            double j = eval("jroot" + args);
            EXPECT_NEAR(::jn(m, j), 0.0, 1e-14) << "jroot" << args;
            double d = eval("djroot" + args);
            // The slope of J_m from its neighbours, J_m' = (J_(m-1) - J_(m+1))/2; for m = 0 this
            // reduces to -J_1, which avoids asking jn for a negative order.
            double slope = m == 0 ? -::jn(1, d) : 0.5 * (::jn(m - 1, d) - ::jn(m + 1, d));
            EXPECT_NEAR(slope, 0.0, 1e-14) << "djroot" << args;
            // roots come in order and interlace: j_m,n < j_m,n+1, and j'_m,n < j_m,n for m >= 1
            // (for m = 0 the zero of J_0' at x = 0 is not counted, so j'_0,n = j_1,n > j_0,n)
            EXPECT_LT(j, eval("jroot(" + std::to_string(m) + "," + std::to_string(n + 1) + ")"));
            // For example, 1.841 < 3.832 for m = 1 and n = 1, but 3.832 > 2.405 for m = 0.
            if (m >= 1) {
                EXPECT_LT(d, j);
            } else {
                EXPECT_GT(d, j);
            }
        }
}

TEST(Vocabulary, BesselZeroArgumentsOutOfRangeGiveNan) {
    // Root numbers below 1 or above 100, orders above 100 and non-finite arguments are refused
    // with NaN, not moved to the nearest valid value.
    for (const char *text : {"jroot(0,0)", "jroot(0,-1)", "jroot(0,101)", "jroot(101,1)", "djroot(0,0.4)",
                             "jroot(nan,1)", "djroot(1,inf)"})
        EXPECT_TRUE(std::isnan(eval(text))) << text;
    // The far corner of both ranges still has to give a root.
    EXPECT_FALSE(std::isnan(eval("jroot(100,100)")));
}

TEST(Vocabulary, Factorial) {
    // fact(x) is gamma(x+1), so arguments that aren't whole numbers have values too, even negative
    // ones such as -0.5.
    const Value values[] = {
        {"fact(0)", 1.0},          {"fact(1)", 1.0},
        {"fact(5)", 120.0},        {"fact(5.000000000)", 120.0},
        {"fact(10)", 3628800.0},   {"fact(20)", 2432902008176640000.0},
        {"fact(0.5)", std::sqrt(std::numbers::pi) / 2},   // gamma(3/2)
        {"fact(-0.5)", std::sqrt(std::numbers::pi)},      // gamma(1/2)
        {"fact(2.7)", 4.170651783796603},                 // gamma(3.7)
    };
    for (const Value &v : values) EXPECT_NEAR(eval(v.text), v.expected, 1e-14 * v.expected) << v.text;
    EXPECT_NEAR(eval("fact(170)"), 7.257415615307999e306, 1e-13 * 7.257415615307999e306);
    // 170! is about 7.26e306 and still fits; 171! is about 1.24e309, past the largest double of
    // about 1.8e308.
    EXPECT_EQ(eval("fact(171)"), std::numeric_limits<double>::infinity());
    // Negative whole numbers are poles of gamma, where the sign of the infinity depends on the
    // side of approach, so the result is NaN.
    EXPECT_TRUE(std::isnan(eval("fact(-1)")));
    EXPECT_TRUE(std::isnan(eval("fact(-3)")));
    EXPECT_TRUE(std::isnan(eval("fact(nan)")));
}

// Every constant of the catalogue, with its value from its defining source.
struct Constant {
    const char *name;
    double value;
    // Multiplied by value to give the allowed error, so value must not be negative. 0 asks for the
    // very same double; 1e-4 on _earth_mass accepts about 5.9716e24 to 5.9728e24.
    double tolerance;  // relative
};
constexpr Constant kCatalogueConstants[] = {
    {"_acres_per_sq_km", 247.10538146716532, 1e-14},
    {"_air_density", 1.225, 0},
    {"_air_mol_mass", 0.0289644, 0},
    {"_atm_per_psi", 0.068045963909877, 1e-12},
    {"_avagadro", 6.02214076e23, 0},
    {"_boltzmann", 1.380649e-23, 0},
    {"_c", 299792458.0, 0},
    {"_cm_per_in", 2.54, 0},
    {"_coulomb_const", 8.9875517923e9, 0},
    {"_deg_per_rad", 57.295779513082321, 1e-15},
    {"_earth_esc_speed", 11186.0, 0},
    {"_earth_grav", 9.80665, 0},
    {"_earth_mass", 5.9722e24, 1e-4},
    {"_earth_radius", 6.3781e6, 0},
    {"_earth_to_moon", 3.844e8, 0},
    {"_earth_to_sun", 1.495978707e11, 0},
    {"_eps0_erg_per_joule", 8.8541878128e-12, 0},
    {"_eulers_const", 2.718281828459045, 1e-15},
    {"_ft_per_m", 3.280839895013123, 1e-15},
    {"_g", 6.67430e-11, 0},
    {"_gas_const", 8.314462618153240, 1e-15},
    {"_gauss_per_tesla", 1.0e4, 0},
    {"_gm_per_oz", 28.349523125, 0},
    {"_golden_ratio", 1.618033988749895, 1e-15},
    {"_h", 6.62607015e-34, 0},
    {"_hbar", 1.054571817e-34, 1e-9},
    {"_joule_per_btu", 1055.05585262, 0},
    {"_joule_per_cal", 4.184, 0},
    {"_joule_per_ftlb", 1.3558179483314004, 1e-15},
    {"_joule_per_kwh", 3.6e6, 0},
    {"_kg_per_slug", 14.593902937206364, 1e-15},
    {"_km_per_mi", 1.609344, 0},
    {"_knots_per_mph", 0.86897624190064795, 1e-15},
    {"_lbs_per_kg", 2.2046226218487757, 1e-15},
    {"_lit_per_gal", 3.785411784, 0},
    {"_me", 9.1093837015e-31, 0},
    {"_mn", 1.67492749804e-27, 0},
    {"_moon_grav", 1.62, 0},
    {"_moon_mass", 7.346e22, 0},
    {"_moon_period", 2360591.5104, 1e-12},
    {"_moon_radius", 1.7374e6, 0},
    {"_mp", 1.67262192369e-27, 0},
    {"_mu0", 1.25663706212e-6, 0},
    {"_oz_per_gal", 128.0, 0},
    {"_pasc_per_atm", 101325.0, 0},
    {"_pasc_per_psi", 6894.7572931683613, 1e-15},
    {"_pasc_per_torr", 133.32236842105263, 1e-15},
    {"_pi", 3.141592653589793, 1e-16},
    {"_qe", 1.602176634e-19, 0},
    {"_solar_const", 1361.0, 0},
    {"_speed_sound", 340.294, 0},
    {"_sun_mass", 1.98847e30, 1e-4},
    {"_sun_radius", 6.957e8, 0},
    {"_watts_per_hp", 745.69987158227022, 1e-15},
    {"_zero_deg_cels", 273.15, 0},
};

TEST(Vocabulary, EveryCatalogueConstantHasItsValue) {
    // Guards the table itself: a row dropped or added by mistake fails here.
    EXPECT_EQ(std::size(kCatalogueConstants), 55u);
    for (const Constant &c : kCatalogueConstants) {
        // Checked apart from the value so that an unknown name shows up as such, not just as a
        // wrong number.
        EXPECT_TRUE(equation::check(c.name).ok) << c.name;
        // The tolerance has to be relative because the constants run from about 1e-34 to 1e30; any
        // fixed error that suits one end is useless at the other.
        EXPECT_NEAR(eval(c.name), c.value, c.tolerance * c.value) << c.name;
    }
}

TEST(Vocabulary, ConstantsTakePartInArithmetic) {
    EXPECT_DOUBLE_EQ(eval("sin(_pi/6)*2"), 1.0);
    EXPECT_DOUBLE_EQ(eval("90/_deg_per_rad"), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(eval("_PI"), std::numbers::pi);  // names are case-insensitive
    // _eps0 and _erg_per_joule are names of their own, besides the joined name in the table, which
    // has the same value as _eps0.
    EXPECT_DOUBLE_EQ(eval("_eps0"), 8.8541878128e-12);
    EXPECT_DOUBLE_EQ(eval("_erg_per_joule"), 1.0e7);
    // Agreement to a few units in the last place means that _hbar carries more digits than the
    // rounded 1.054571817e-34 in the table, whose row therefore allows 1e-9.
    EXPECT_DOUBLE_EQ(eval("_h/(2*_pi)"), eval("_hbar"));
}

TEST(Vocabulary, SizeCountsFunctionsAndConstants) {
    // At least 30 + 55 = 85. It is a lower bound because the vocabulary also knows names that the
    // tables leave out, such as _eps0.
    EXPECT_GE(equation::vocabularySize(), static_cast<int>(std::size(kCatalogueFunctions) + std::size(kCatalogueConstants)));
}

}  // namespace
