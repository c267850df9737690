/*
 * Turns the lines of a texture block into a pattern description and evaluates it at a point in
 * space and time. parseProceduralTexture starts from the defaults and overwrites a field only when
 * its line gives a usable value, so sizes stay positive and the axis stays in 0 to 2.
 * patternFactor relies on both; it reduces the pattern to one factor, from which textureValue and
 * textureColor blend. Evaluation keeps no state between calls.
 */
#include "lwsim/services/procedural_texture.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

namespace lwsim {

namespace {

struct PatternName {
    const char *name;
    ProceduralTexture::Pattern pattern;
};
constexpr PatternName kPatterns[] = {
    {"Constant", ProceduralTexture::Pattern::Constant},
    {"Gradient", ProceduralTexture::Pattern::Gradient},
    {"Checkerboard", ProceduralTexture::Pattern::Checkerboard},
    {"Noise", ProceduralTexture::Pattern::Noise},
};

// Reads exactly N finite numbers from the rest of a line.
template <size_t N>
bool readNumbers(std::istringstream &in, std::array<double, N> &out) {
    // Filled apart from out, so a short or malformed line changes nothing: "Values 3" keeps both
    // earlier values. Text after the N-th number is not looked at.
    std::array<double, N> v{};
    for (double &x : v)
        if (!(in >> x) || !std::isfinite(x)) return false;
    out = v;
    return true;
}

double clamp01(double f) { return f < 0 ? 0 : f > 1 ? 1 : f; }

// A hash of a lattice point to [0, 1).
double latticeValue(int64_t x, int64_t y, int64_t z) {
    // The products are taken unsigned, so they wrap for large or negative coordinates; signed
    // overflow would be undefined.
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^ uint64_t(z) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the
    // largest result is still below 1.
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so neighbouring cells join without a
// crease; 0.25 gives 0.15625.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise: the lattice values blended smoothly between the eight corners of the cell.
double valueNoise(const double p[3]) {
    double cell[3], frac[3];
    for (int k = 0; k < 3; ++k) {
        // floor, not truncation, keeps the fraction in [0, 1) below zero: -0.25 lies in cell -1 at
        // 0.75.
        cell[k] = std::floor(p[k]);
        frac[k] = smooth(p[k] - cell[k]);
    }
    // Far outside any sensible scene the lattice is clamped rather than overflowed.
    auto index = [](double c) { return int64_t(c < -9e15 ? -9e15 : c > 9e15 ? 9e15 : c); };
    const int64_t x = index(cell[0]), y = index(cell[1]), z = index(cell[2]);
    double sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick the side on each axis: corner 5 is binary 101, so dx = 1, dy =
        // 0, dz = 1.
        const int dx = corner & 1, dy = corner >> 1 & 1, dz = corner >> 2 & 1;
        // The eight weights add up to 1, so the sum stays within the lattice values' range, apart
        // from rounding.
        const double w = (dx ? frac[0] : 1 - frac[0]) * (dy ? frac[1] : 1 - frac[1]) * (dz ? frac[2] : 1 - frac[2]);
        sum += w * latticeValue(x + dx, y + dy, z + dz);
    }
    return sum;
}

}  // namespace

ProceduralTexture parseProceduralTexture(const std::vector<std::string> &body) {
    ProceduralTexture t;
    for (const std::string &line : body) {
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        if (key == "Pattern") {
            std::string name;
            in >> name;
            for (const PatternName &p : kPatterns)
                if (name == p.name) t.pattern = p.pattern;
        } else if (key == "Values") {
            readNumbers(in, t.values);
        } else if (key == "Colors") {
            readNumbers(in, t.colors);
        } else if (key == "Size") {
            // Checked before it is stored because patternFactor divides by each size; "Size 1 0 1"
            // leaves the earlier one.
            std::array<double, 3> size{};
            if (readNumbers(in, size) && size[0] > 0 && size[1] > 0 && size[2] > 0) t.size = size;
        } else if (key == "Axis") {
            // The axis later indexes the position, so a value outside 0 to 2 is dropped.
            int axis = -1;
            if (in >> axis && axis >= 0 && axis <= 2) t.axis = axis;
        } else if (key == "Range") {
            readNumbers(in, t.range);
        } else if (key == "Velocity") {
            readNumbers(in, t.velocity);
        }
    }
    return t;
}

double patternFactor(const ProceduralTexture &t, const double position[3], double time) {
    double p[3];
    // The pattern moves forward, so the sample point moves back: at velocity 2 and time 3, x = 7
    // reads the pattern at x = 1. A time that is not finite counts as 0.
    for (int k = 0; k < 3; ++k) p[k] = position[k] - t.velocity[size_t(k)] * (std::isfinite(time) ? time : 0.0);
    for (double v : p)
        if (!std::isfinite(v)) return 0.0;
    switch (t.pattern) {
    case ProceduralTexture::Pattern::Constant: return 0.0;
    case ProceduralTexture::Pattern::Gradient: {
        const double span = t.range[1] - t.range[0];
        // An empty range would divide by zero; it becomes a hard step at that coordinate instead.
        if (span == 0) return p[t.axis] >= t.range[1] ? 1.0 : 0.0;
        // A reversed range works too: from 10 to 0, position 4 gives -6 / -10 = 0.6.
        return clamp01((p[t.axis] - t.range[0]) / span);
    }
    case ProceduralTexture::Pattern::Checkerboard: {
        double parity = 0;
        for (int k = 0; k < 3; ++k) parity += std::floor(p[k] / t.size[size_t(k)]);
        // The cell is 1 where its three cell numbers add up to an odd number. fabs is needed
        // because fmod keeps the sign: a sum of -1 would give -1 and fail the test.
        return std::fmod(std::fabs(parity), 2.0) >= 1.0 ? 1.0 : 0.0;
    }
    case ProceduralTexture::Pattern::Noise: {
        double q[3];
        for (int k = 0; k < 3; ++k) q[k] = p[k] / t.size[size_t(k)];
        return clamp01(valueNoise(q));
    }
    }
    return 0.0;
}

double textureValue(const ProceduralTexture &t, const double position[3], double time) {
    const double f = patternFactor(t, position, time);
    return t.values[0] + f * (t.values[1] - t.values[0]);
}

void textureColor(const ProceduralTexture &t, const double position[3], double time, double rgb[3]) {
    const double f = patternFactor(t, position, time);
    // Entries 0 to 2 are the first colour and 3 to 5 the second, so red blends entries 0 and 3.
    for (int c = 0; c < 3; ++c) rgb[c] = t.colors[size_t(c)] + f * (t.colors[size_t(3 + c)] - t.colors[size_t(c)]);
}

}  // namespace lwsim
