// Bessel functions of integer order, their derivatives and roots, and the factorial, for the
// vocabulary. Orders and root numbers are rounded to the nearest integer;
// arguments outside the supported range give nan, never an exception.
#pragma once

namespace equation::detail {

// Largest order |m| of the Bessel functions and their roots, and largest root number n.
inline constexpr int kMaxBesselOrder = 100;
inline constexpr int kMaxRootNumber = 100;

double besselJ(double m, double x) noexcept;   // J_m(x)
double besselI(double m, double x) noexcept;   // I_m(x), modified, first kind
double besselK(double m, double x) noexcept;   // K_m(x), modified, second kind; x > 0
double dbesselJ(double m, double x) noexcept;  // J_m'(x)
double dbesselI(double m, double x) noexcept;  // I_m'(x)
double dbesselK(double m, double x) noexcept;  // K_m'(x)
double jroot(double m, double n) noexcept;     // n-th positive zero of J_m
double djroot(double m, double n) noexcept;    // n-th positive zero of J_m'
// n! for integers 0..170 (inf above), gamma(x + 1) for other x; nan for negative integers.
double factorial(double x) noexcept;

}  // namespace equation::detail
