// The noise tables, the lattice noises and their fractal sums.
#include "functions/noise.h"

#include <cmath>
#include <cstdint>

namespace vantrix {

namespace {

constexpr int kMask = NoiseTables::kSize - 1;
constexpr double kLatticeOffset = 4096.0;  // keeps ordinary negative coordinates on positive lattice cells

// Any finite start frequency falls below 1 within this many halvings (a double reaches at most
// 2^1024); the bound only stops frequencies that are not finite.
constexpr int kMaxOctaves = 1100;

// The module's generator: a linear congruential one whose draws are 15 bits.
class NoiseGenerator {
public:
    int draw() noexcept {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    // A gradient component in -1 .. 1 (steps of 1/256).
    double component() noexcept { return static_cast<double>(draw() % 512 - 256) / 256.0; }

private:
    std::uint32_t state_ = 16475u;
};

template <int N>
void normalize(double (&v)[N]) noexcept {
    double sum = 0;
    for (double c : v) sum += c * c;
    if (sum <= 0.0) return;  // a zero draw stays zero rather than dividing by it
    const double length = std::sqrt(sum);
    for (double &c : v) c /= length;
}

// One axis of a lattice lookup: the cell's two corner indices and the offsets from them.
struct LatticeAxis {
    int b0, b1;
    double r0, r1;
};

// The cell of v + 4096, as the reference takes it: integer part toward zero, masked to 0..255
// (in two's complement for negative integer parts). False for a coordinate that is not finite.
bool latticeAxis(double v, LatticeAxis &axis) noexcept {
    const double t = v + kLatticeOffset;
    if (!std::isfinite(t)) return false;
    const double whole = std::trunc(t);
    double cell = std::fmod(whole, static_cast<double>(NoiseTables::kSize));
    if (cell < 0) cell += NoiseTables::kSize;
    axis.b0 = static_cast<int>(cell) & kMask;
    axis.b1 = (axis.b0 + 1) & kMask;
    axis.r0 = t - whole;
    axis.r1 = axis.r0 - 1.0;
    return true;
}

double sCurve(double t) noexcept { return t * t * (3.0 - 2.0 * t); }
double lerp(double t, double a, double b) noexcept { return a + t * (b - a); }

double dotGradient(const double g[3], double rx, double ry, double rz) noexcept {
    return rx * g[0] + ry * g[1] + rz * g[2];
}

double length3(const double v[3]) noexcept { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Coordinates far below the origin are folded back, so the pattern does not run off the
// lattice's offset there.
double foldNegative(double q) noexcept {
    if (q > -1370.0 && q < -1350.0) {
        const double over = -q - 1350.0;
        const double s = std::sin(over);
        return over + 0.3 * s * s - 1350.0;
    }
    if (q < -1370.0) return -q - 2700.0;
    return q;
}

bool sameQuestion(const FractalNoiseCache &c, const double point[3], double frequency, const double scale[3],
                  double exponent, double secondFrequency) noexcept {
    return c.valid && c.point[0] == point[0] && c.point[1] == point[1] && c.point[2] == point[2] &&
           c.frequency == frequency && c.scale[0] == scale[0] && c.scale[1] == scale[1] && c.scale[2] == scale[2] &&
           c.exponent == exponent && c.secondFrequency == secondFrequency;
}

}  // namespace

void fillNoiseTables(NoiseTables &tables) noexcept {
    NoiseGenerator generator;
    constexpr int n = NoiseTables::kSize;
    for (int i = 0; i < n; ++i) {
        tables.p[i] = i;
        tables.g1[i] = generator.component();
        for (double &c : tables.g2[i]) c = generator.component();
        normalize(tables.g2[i]);
        for (double &c : tables.g3[i]) c = generator.component();
        normalize(tables.g3[i]);
    }
    for (int i = n - 1; i > 0; --i) {
        const int j = generator.draw() % n;
        const int k = tables.p[i];
        tables.p[i] = tables.p[j];
        tables.p[j] = k;
    }
    for (int i = 0; i < n + 2; ++i) {
        tables.p[n + i] = tables.p[i];
        tables.g1[n + i] = tables.g1[i];
        for (int k = 0; k < 2; ++k) tables.g2[n + i][k] = tables.g2[i][k];
        for (int k = 0; k < 3; ++k) tables.g3[n + i][k] = tables.g3[i][k];
    }
}

const NoiseTables &noiseTables(ModuleState &state) {
    if (!state.noiseTables) {
        auto tables = std::make_unique<NoiseTables>();
        fillNoiseTables(*tables);
        state.noiseTables = std::move(tables);
    }
    return *state.noiseTables;
}

double noise1(const NoiseTables &tables, double x) noexcept {
    LatticeAxis a;
    if (!latticeAxis(x, a)) return 0.0;
    const double s = sCurve(a.r0);
    const double u = a.r0 * tables.g1[tables.p[a.b0]];
    const double v = a.r1 * tables.g1[tables.p[a.b1]];
    return lerp(s, u, v);
}

double noise3(const NoiseTables &tables, const double point[3]) noexcept {
    LatticeAxis x, y, z;
    if (!latticeAxis(point[0], x) || !latticeAxis(point[1], y) || !latticeAxis(point[2], z)) return 0.0;
    const int *p = tables.p;
    const int i = p[x.b0], j = p[x.b1];
    const int b00 = p[i + y.b0], b10 = p[j + y.b0], b01 = p[i + y.b1], b11 = p[j + y.b1];
    const double sx = sCurve(x.r0), sy = sCurve(y.r0), sz = sCurve(z.r0);

    // A corner's gradient is g3[p[p[bx] + by] + bz]. The four x-edges of the cell are blended
    // along x, then y; the near face (z.b0), then the far one (z.b1), along z.
    auto face = [&](int bz, double rz) {
        const double a = lerp(sx, dotGradient(tables.g3[b00 + bz], x.r0, y.r0, rz),
                              dotGradient(tables.g3[b10 + bz], x.r1, y.r0, rz));
        const double b = lerp(sx, dotGradient(tables.g3[b01 + bz], x.r0, y.r1, rz),
                              dotGradient(tables.g3[b11 + bz], x.r1, y.r1, rz));
        return lerp(sy, a, b);
    };
    return lerp(sz, face(z.b0, z.r0), face(z.b1, z.r1));
}

double fractalSum1(const NoiseTables &tables, double x, double startFrequency, double exponent) noexcept {
    if (!(startFrequency >= 1.0)) return 0.0;
    double sum = 0.0;
    double f = startFrequency;
    for (int octave = 0; f >= 1.0 && octave < kMaxOctaves; ++octave, f *= 0.5)
        sum += noise1(tables, 1.3 * f * x) * std::pow(f, -1.0 / exponent);
    return sum;
}

double fractalNoise3(ModuleState &state, const double point[3], double frequency, const double scale[3],
                     double exponent, double secondFrequency) {
    FractalNoiseCache &cache = state.fractalNoiseCache;
    if (sameQuestion(cache, point, frequency, scale, exponent, secondFrequency)) return cache.result;
    const NoiseTables &tables = noiseTables(state);

    double q[3] = {point[0] * scale[0], point[1] * scale[1], point[2] * scale[2]};
    double r = length3(q);
    const double shifted[3] = {q[0] + 1370.0, q[1] + 1370.0, q[2] + 1370.0};
    double m = length3(shifted);
    if (exponent != 1.0 && r > 0.0) {
        const double factor = std::pow(r, exponent) / r;
        for (double &c : q) c *= factor;
        m *= factor;
        r *= factor;
    }
    const double qc[3] = {q[0], q[1], q[2]};
    for (double &c : q) c = foldNegative(c);

    double offset[3];
    for (int k = 0; k < 3; ++k)
        offset[k] = 0.8 * noise1(tables, 0.3 * std::sin(0.01 * r) + 0.3 * std::sin(0.01 * m) +
                                             r * (0.3 * std::sin(0.01 * qc[k]) + 0.7));

    const bool mixed = secondFrequency != UNSET;
    const double folded = mixed ? length3(q) : 0.0;
    double sum = 0.0;
    double f = frequency;
    for (int octave = 0; f >= 1.0 && octave < kMaxOctaves; ++octave, f *= 0.49751243781094534) {
        const double at[3] = {f * (offset[0] + q[0]), f * (offset[1] + q[1]), f * (offset[2] + q[2])};
        double n = noise3(tables, at);
        if (mixed) {
            const double second[3] = {f * secondFrequency, f * folded, f * m};
            n = 0.5 * (n + noise3(tables, second));
        }
        sum += std::fabs(n) / f;
    }

    cache.valid = true;
    for (int k = 0; k < 3; ++k) cache.point[k] = point[k], cache.scale[k] = scale[k];
    cache.frequency = frequency;
    cache.exponent = exponent;
    cache.secondFrequency = secondFrequency;
    cache.result = sum;
    return sum;
}

}  // namespace vantrix
