#include "equation/vocabulary.h"

#include "equation/bessel_factorial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace equation::detail {
namespace {

double sign(double v) {
    if (v > 0) return 1.0;
    if (v < 0) return -1.0;
    return v;  // 0 stays 0, nan stays nan
}

// The function vocabulary, sorted by name. Two-argument functions take (m, x), (m, n) or, for
// atan2, (expr1, expr2) = atan(expr1 / expr2) in the right quadrant.
constexpr std::array kFunctions = std::to_array<Function>({
    {"abs", 1, [](const double *a) { return std::fabs(a[0]); }},
    {"acos", 1, [](const double *a) { return std::acos(a[0]); }},
    {"acosh", 1, [](const double *a) { return std::acosh(a[0]); }},
    {"asin", 1, [](const double *a) { return std::asin(a[0]); }},
    {"asinh", 1, [](const double *a) { return std::asinh(a[0]); }},
    {"atan", 1, [](const double *a) { return std::atan(a[0]); }},
    {"atan2", 2, [](const double *a) { return std::atan2(a[0], a[1]); }},
    {"atanh", 1, [](const double *a) { return std::atanh(a[0]); }},
    {"bessi", 2, [](const double *a) { return besselI(a[0], a[1]); }},
    {"bessj", 2, [](const double *a) { return besselJ(a[0], a[1]); }},
    {"bessk", 2, [](const double *a) { return besselK(a[0], a[1]); }},
    {"ceil", 1, [](const double *a) { return std::ceil(a[0]); }},
    {"cos", 1, [](const double *a) { return std::cos(a[0]); }},
    {"cosh", 1, [](const double *a) { return std::cosh(a[0]); }},
    {"dbessi", 2, [](const double *a) { return dbesselI(a[0], a[1]); }},
    {"dbessj", 2, [](const double *a) { return dbesselJ(a[0], a[1]); }},
    {"dbessk", 2, [](const double *a) { return dbesselK(a[0], a[1]); }},
    {"djroot", 2, [](const double *a) { return djroot(a[0], a[1]); }},
    {"exp", 1, [](const double *a) { return std::exp(a[0]); }},
    {"fact", 1, [](const double *a) { return factorial(a[0]); }},
    {"floor", 1, [](const double *a) { return std::floor(a[0]); }},
    {"jroot", 2, [](const double *a) { return jroot(a[0], a[1]); }},
    {"ln", 1, [](const double *a) { return std::log(a[0]); }},
    {"log", 1, [](const double *a) { return std::log10(a[0]); }},
    {"sgn", 1, [](const double *a) { return sign(a[0]); }},
    {"sin", 1, [](const double *a) { return std::sin(a[0]); }},
    {"sinh", 1, [](const double *a) { return std::sinh(a[0]); }},
    {"sqrt", 1, [](const double *a) { return std::sqrt(a[0]); }},
    {"tan", 1, [](const double *a) { return std::tan(a[0]); }},
    {"tanh", 1, [](const double *a) { return std::tanh(a[0]); }},
});

// Exact definitions the derived constants below are built from.
constexpr double kFoot = 0.3048;                  // m, international foot (1959)
constexpr double kPoundMass = 0.45359237;         // kg, international avoirdupois pound (1959)
constexpr double kStandardGravity = 9.80665;      // m/s^2, 3rd CGPM (1901)
constexpr double kPoundForce = kPoundMass * kStandardGravity;  // N
constexpr double kAtmosphere = 101325.0;          // Pa, 10th CGPM (1954)
constexpr double kPlanck = 6.62607015e-34;        // J s, SI (2019), exact
constexpr double kAvogadro = 6.02214076e23;       // 1/mol, SI (2019), exact
constexpr double kBoltzmann = 1.380649e-23;       // J/K, SI (2019), exact
constexpr double kEpsilon0 = 8.8541878128e-12;    // F/m, CODATA 2018
constexpr double kGravitation = 6.67430e-11;      // m^3/(kg s^2), CODATA 2018
constexpr double kEarthGM = 3.986004e14;          // m^3/s^2, IAU 2015 Resolution B3 nominal
constexpr double kSunGM = 1.3271244e20;           // m^3/s^2, IAU 2015 Resolution B3 nominal
constexpr double kInch = kFoot / 12.0;
constexpr double kPsi = kPoundForce / (kInch * kInch);  // Pa, lbf/in^2

// The named constants, sorted by name, in SI units unless the name says otherwise. Values
// marked exact are exact by definition; the others carry the source they come from.
constexpr std::array kConstants = std::to_array<Constant>({
    {"_acres_per_sq_km", 1.0e6 / 4046.8564224},        // international acre = 4046.8564224 m^2
    {"_air_density", 1.225},                           // kg/m^3, sea level, 15 C (ISA, ISO 2533)
    {"_air_mol_mass", 0.0289644},                      // kg/mol, dry air (US Standard Atmosphere 1976)
    {"_atm_per_psi", kPsi / kAtmosphere},              // exact
    {"_avagadro", kAvogadro},                          // 1/mol, exact (SI 2019)
    {"_boltzmann", kBoltzmann},                        // J/K, exact (SI 2019)
    {"_c", 299792458.0},                               // m/s, exact (SI)
    {"_cm_per_in", 2.54},                              // exact
    {"_coulomb_const", 8.9875517923e9},                // N m^2/C^2, 1/(4 pi eps0), CODATA 2018
    {"_deg_per_rad", 180.0 / std::numbers::pi},
    {"_earth_esc_speed", 11186.0},                     // m/s (NASA Earth fact sheet)
    {"_earth_grav", kStandardGravity},                 // m/s^2, standard gravity, exact
    {"_earth_mass", kEarthGM / kGravitation},          // kg, IAU 2015 B3 nominal GM over CODATA 2018 G
    {"_earth_radius", 6.3781e6},                       // m, nominal equatorial radius (IAU 2015 B3)
    {"_earth_to_moon", 3.844e8},                       // m, mean distance (NASA Moon fact sheet)
    {"_earth_to_sun", 1.495978707e11},                 // m, astronomical unit, exact (IAU 2012)
    {"_eps0", kEpsilon0},                              // F/m, vacuum permittivity, CODATA 2018
    // The catalogue lists _eps0 and _erg_per_joule run together under this one name; the
    // quantity named first is meant.
    {"_eps0_erg_per_joule", kEpsilon0},
    {"_erg_per_joule", 1.0e7},                         // exact
    {"_eulers_const", std::numbers::e},                // Euler's number e (not the Euler-Mascheroni gamma)
    {"_ft_per_m", 1.0 / kFoot},                        // exact
    {"_g", kGravitation},                              // m^3/(kg s^2), gravitational constant
    {"_gas_const", kAvogadro * kBoltzmann},            // J/(mol K), exact (SI 2019)
    {"_gauss_per_tesla", 1.0e4},                       // exact
    {"_gm_per_oz", 28.349523125},                      // avoirdupois ounce in grams, exact
    {"_golden_ratio", std::numbers::phi},
    {"_h", kPlanck},                                   // J s, exact (SI 2019)
    {"_hbar", kPlanck / (2.0 * std::numbers::pi)},     // J s, h / 2 pi
    {"_joule_per_btu", 1055.05585262},                 // International Table BTU, exact
    {"_joule_per_cal", 4.184},                         // thermochemical calorie, exact
    {"_joule_per_ftlb", kFoot * kPoundForce},          // foot-pound force, exact
    {"_joule_per_kwh", 3.6e6},                         // exact
    {"_kg_per_slug", kPoundForce / kFoot},             // exact
    {"_km_per_mi", 1.609344},                          // international mile, exact
    {"_knots_per_mph", 1609.344 / 1852.0},             // international nautical mile 1852 m, exact
    {"_lbs_per_kg", 1.0 / kPoundMass},                 // exact
    {"_lit_per_gal", 3.785411784},                     // US liquid gallon, exact
    {"_me", 9.1093837015e-31},                         // kg, electron mass, CODATA 2018
    {"_mn", 1.67492749804e-27},                        // kg, neutron mass, CODATA 2018
    {"_moon_grav", 1.62},                              // m/s^2, surface gravity (NASA Moon fact sheet)
    {"_moon_mass", 7.346e22},                          // kg (NASA Moon fact sheet)
    {"_moon_period", 27.321661 * 86400.0},             // s, sidereal month of 27.321661 d
    {"_moon_radius", 1.7374e6},                        // m, mean radius (NASA Moon fact sheet)
    {"_mp", 1.67262192369e-27},                        // kg, proton mass, CODATA 2018
    {"_mu0", 1.25663706212e-6},                        // N/A^2, vacuum permeability, CODATA 2018
    {"_oz_per_gal", 128.0},                            // US fluid ounces per US gallon, exact
    {"_pasc_per_atm", kAtmosphere},                    // exact
    {"_pasc_per_psi", kPsi},                           // exact
    {"_pasc_per_torr", kAtmosphere / 760.0},           // exact
    {"_pi", std::numbers::pi},
    {"_qe", 1.602176634e-19},                          // C, elementary charge, exact (SI 2019)
    {"_solar_const", 1361.0},                          // W/m^2, nominal total solar irradiance (IAU 2015 B3)
    {"_speed_sound", 340.294},                         // m/s, sea level, 15 C (ISA, ISO 2533)
    {"_sun_mass", kSunGM / kGravitation},              // kg, IAU 2015 B3 nominal GM over CODATA 2018 G
    {"_sun_radius", 6.957e8},                          // m, nominal solar radius (IAU 2015 B3)
    {"_watts_per_hp", 550.0 * kFoot * kPoundForce},    // mechanical horsepower, 550 ft lbf/s, exact
    {"_zero_deg_cels", 273.15},                        // K, exact
    // Words the engine prints for non-finite numbers ("%f" of inf and nan).
    {"inf", std::numeric_limits<double>::infinity()},
    {"nan", std::numeric_limits<double>::quiet_NaN()},
});

template <typename Row, std::size_t N>
constexpr bool sortedByName(const std::array<Row, N> &rows) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(rows[i - 1].name < rows[i].name)) return false;
    return true;
}
static_assert(sortedByName(kFunctions), "function table must stay sorted by name");
static_assert(sortedByName(kConstants), "constant table must stay sorted by name");
static_assert(std::all_of(kFunctions.begin(), kFunctions.end(),
                          [](const Function &f) { return f.arity >= 1 && f.arity <= kMaxArity; }));

template <typename Row, std::size_t N>
const Row *find(const std::array<Row, N> &rows, std::string_view name) {
    auto it = std::lower_bound(rows.begin(), rows.end(), name,
                               [](const Row &row, std::string_view n) { return row.name < n; });
    return it != rows.end() && it->name == name ? &*it : nullptr;
}

// Function names are short: each one packed into an integer, first letter highest, so that
// the packed keys sort as the names do and a lookup compares integers.
constexpr std::size_t kPackedLength = 8;

constexpr std::uint64_t packName(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kPackedLength; ++i)
        key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return key;
}

static_assert(std::all_of(kFunctions.begin(), kFunctions.end(),
                          [](const Function &f) { return f.name.size() <= kPackedLength; }));

constexpr auto kFunctionKeys = [] {
    std::array<std::uint64_t, kFunctions.size()> keys{};
    for (std::size_t i = 0; i < kFunctions.size(); ++i) keys[i] = packName(kFunctions[i].name);
    return keys;
}();

}  // namespace

std::span<const Function> functionTable() noexcept { return kFunctions; }
std::span<const Constant> constantTable() noexcept { return kConstants; }

const Function *findFunction(std::string_view lowerName) noexcept {
    // A name with a NUL in it never packs like a table name: no table name holds one.
    if (lowerName.empty() || lowerName.size() > kPackedLength || lowerName.find('\0') != std::string_view::npos)
        return nullptr;
    const std::uint64_t key = packName(lowerName);
    const auto it = std::lower_bound(kFunctionKeys.begin(), kFunctionKeys.end(), key);
    return it != kFunctionKeys.end() && *it == key ? &kFunctions[static_cast<std::size_t>(it - kFunctionKeys.begin())]
                                                   : nullptr;
}
const Constant *findConstant(std::string_view lowerName) noexcept { return find(kConstants, lowerName); }

}  // namespace equation::detail
