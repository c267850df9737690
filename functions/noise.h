// Gradient noise on fixed tables, so a scene gives the same noise on every run and machine:
// the one- and three-dimensional lattice noises and the fractal sums NOISE and FRAC use.
#ifndef VANTRIX_FUNCTIONS_NOISE_H
#define VANTRIX_FUNCTIONS_NOISE_H

#include "engine/module_state.h"

namespace vantrix {

// Fills the tables from the module's fixed generator (seed 16475): gradients drawn in order,
// the permutation shuffled, then every table repeated behind its 256 entries.
void fillNoiseTables(NoiseTables &tables) noexcept;

// The module's tables, made and filled on first use.
const NoiseTables &noiseTables(ModuleState &state);

// Lattice gradient noise; 0 at every integer (every lattice point), smooth between.
// A coordinate that is not finite gives 0.
double noise1(const NoiseTables &tables, double x) noexcept;
double noise3(const NoiseTables &tables, const double point[3]) noexcept;

// Octaves f = startFrequency, /2, /4, ... while f >= 1 of noise1(1.3 f x) f^(-1/exponent);
// 0 when startFrequency < 1.
double fractalSum1(const NoiseTables &tables, double x, double startFrequency, double exponent) noexcept;

// The fractal turbulence of FRAC: the point scaled by `scale`, offset by a noise of its own,
// summed over octaves f = frequency, f/2.01, ... while f >= 1 of |noise3| / f. `exponent` other
// than 1 reshapes the point's length; `secondFrequency` other than UNSET mixes in a second
// lattice sample per octave. The last question and its answer are kept in the module.
double fractalNoise3(ModuleState &state, const double point[3], double frequency, const double scale[3],
                     double exponent, double secondFrequency);

}  // namespace vantrix

#endif
