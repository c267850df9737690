#include "equation/bessel_factorial.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace equation::detail {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Orders arrive as printed numbers ("2.000000000") or computed ones; the nearest integer is meant.
bool integerOrder(double m, int &order) {
    if (!(std::fabs(m) <= kMaxBesselOrder + 0.5)) return false;  // also rejects nan
    order = static_cast<int>(std::lround(m));
    return order >= -kMaxBesselOrder && order <= kMaxBesselOrder;
}

// Beyond this |x|, I_m(x) overflows and K_m(x) underflows for every supported order
// (e^x / sqrt(2 pi x) exceeds the largest double from x = 714 on, e^(-m^2 / 2x) gains at most e^7).
constexpr double kOverflowX = 800.0;

double oddSign(int m) { return (m & 1) ? -1.0 : 1.0; }

// The library's cylindrical Bessel functions want a non-negative order and argument and may
// throw on inputs they cannot converge for; these wrappers take any integer order (|m| up to
// kMaxBesselOrder + 1, for the derivatives) and any x, and never throw.
double jn(int m, double x) {
    double sign = 1.0;
    if (m < 0) { m = -m; sign = oddSign(m); }  // J_-m = (-1)^m J_m
    if (std::isnan(x)) return kNaN;
    if (std::isinf(x)) return 0.0;
    if (x < 0) { x = -x; sign *= oddSign(m); }  // J_m(-x) = (-1)^m J_m(x)
    try {
        return sign * std::cyl_bessel_j(static_cast<double>(m), x);
    } catch (...) {
        return kNaN;
    }
}

double in(int m, double x) {
    if (m < 0) m = -m;  // I_-m = I_m
    if (std::isnan(x)) return kNaN;
    double sign = 1.0;
    if (x < 0) { x = -x; sign = oddSign(m); }  // I_m(-x) = (-1)^m I_m(x)
    if (x > kOverflowX) return sign * kInf;  // also where the library would give up and throw
    try {
        return sign * std::cyl_bessel_i(static_cast<double>(m), x);
    } catch (...) {
        // Only at the extremes, where the value has under- or overflowed.
        return x < 1.0 ? (m == 0 ? 1.0 : 0.0) : sign * kInf;
    }
}

double kn(int m, double x) {
    if (m < 0) m = -m;  // K_-m = K_m
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return kInf;
    if (x > kOverflowX) return 0.0;
    // Below the normal range the library throws; K_0(x) ~ -ln(x/2) - gamma, K_m(x) ~ (m-1)!/2 (2/x)^m.
    if (x < std::numeric_limits<double>::min()) return m == 0 ? -std::log(0.5 * x) - std::numbers::egamma : kInf;
    try {
        return std::cyl_bessel_k(static_cast<double>(m), x);
    } catch (...) {
        return x < 1.0 ? kInf : 0.0;
    }
}

using OrderFn = double (*)(int m, double x);

double djn(int m, double x) { return 0.5 * (jn(m - 1, x) - jn(m + 1, x)); }

// Bracket the n-th sign change of f(m, .) from `start` on, stepping by 1 (consecutive zeros of
// J_m and J_m' lie more than 3 apart), then bisect it down to adjacent doubles.
double nthZero(OrderFn f, int m, int n, double start) {
    double a = start;
    bool positive = f(m, a) > 0;
    int found = 0;
    const int maxSteps = m + 4 * (n + 2) + 10;  // the n-th zero is below m + n pi + 2 m^(1/3) + 2
    for (int step = 0; step < maxSteps; ++step) {
        double b = a + 1.0;
        double fb = f(m, b);
        if (std::isnan(fb)) return kNaN;
        if (fb == 0.0 || (fb > 0) != positive) {
            if (++found == n) {
                if (fb == 0.0) return b;
                for (int i = 0; i < 200; ++i) {
                    double mid = 0.5 * (a + b);
                    if (mid <= a || mid >= b) break;
                    double fm = f(m, mid);
                    if (fm == 0.0) return mid;
                    if ((fm > 0) == positive) a = mid; else b = mid;
                }
                return 0.5 * (a + b);
            }
            positive = !positive;
        }
        a = b;
    }
    return kNaN;
}

bool rootArguments(double m, double n, int &order, int &number) {
    if (!integerOrder(m, order)) return false;
    if (order < 0) order = -order;  // J_-m has the zeros of J_m
    if (!(n >= 0.5 && n <= kMaxRootNumber + 0.5)) return false;
    number = static_cast<int>(std::lround(n));
    return number >= 1 && number <= kMaxRootNumber;
}

constexpr std::array<double, 171> kFactorials = [] {
    std::array<double, 171> f{};
    f[0] = 1.0;
    for (std::size_t i = 1; i < f.size(); ++i) f[i] = f[i - 1] * static_cast<double>(i);
    return f;
}();

}  // namespace

double besselJ(double m, double x) noexcept {
    int order;
    return integerOrder(m, order) ? jn(order, x) : kNaN;
}

double besselI(double m, double x) noexcept {
    int order;
    return integerOrder(m, order) ? in(order, x) : kNaN;
}

double besselK(double m, double x) noexcept {
    int order;
    return integerOrder(m, order) ? kn(order, x) : kNaN;
}

double dbesselJ(double m, double x) noexcept {
    int order;
    return integerOrder(m, order) ? djn(order, x) : kNaN;
}

double dbesselI(double m, double x) noexcept {
    int order;
    return integerOrder(m, order) ? 0.5 * (in(order - 1, x) + in(order + 1, x)) : kNaN;
}

double dbesselK(double m, double x) noexcept {
    int order;
    return integerOrder(m, order) ? -0.5 * (kn(order - 1, x) + kn(order + 1, x)) : kNaN;
}

double jroot(double m, double n) noexcept {
    int order, number;
    if (!rootArguments(m, n, order, number)) return kNaN;
    // J_m is positive on (0, j_m1) and j_m1 > m.
    return nthZero(jn, order, number, static_cast<double>(order));
}

double djroot(double m, double n) noexcept {
    int order, number;
    if (!rootArguments(m, n, order, number)) return kNaN;
    // J_m' keeps one sign on (0, j'_m1) and j'_m1 > max(m, 1); x = 0 (a zero of J_0') is not counted.
    return nthZero(djn, order, number, order == 0 ? 1.0 : static_cast<double>(order));
}

double factorial(double x) noexcept {
    if (std::isnan(x)) return kNaN;
    if (x == std::floor(x)) {
        if (x < 0) return kNaN;
        if (x >= static_cast<double>(kFactorials.size())) return kInf;
        return kFactorials[static_cast<std::size_t>(x)];
    }
    return std::tgamma(x + 1.0);
}

}  // namespace equation::detail
