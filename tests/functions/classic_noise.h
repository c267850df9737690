// The classic gradient noise written from its description, for the tests: the same generator,
// draws, shuffle and lattice as the module's, computed the plain way.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

namespace vantrix::test {

// Tables and noises computed the plain way: every corner's gradient looked up and weighted on
// its own (no nested blends), integer parts through a 64-bit integer.
struct ClassicNoise {
    // An index is a permuted value plus a cell, each at most 255, so lookups reach 510 and need no
    // wrap inside the 514 entries.
    int p[514];
    double g1[514], g2[514][2], g3[514][3];

    ClassicNoise() {
        std::uint32_t seed = 16475;
        auto draw = [&] {
            // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; a draw is 15
            // bits, 0 to 32767.
            seed = seed * 214013u + 2531011u;
            return static_cast<int>((seed >> 16) & 0x7FFF);
        };
        // Runs from -1 to 255/256: a remainder of 0 gives -1, 511 gives 0.99609375.
        auto component = [&] { return (draw() % 512 - 256) / 256.0; };
        // Each pass takes six draws in a fixed order, one for g1, two for g2, three for g3.
        // Reordering them changes every later value, the shuffle included.
        for (int i = 0; i < 256; ++i) {
            p[i] = i;
            g1[i] = component();
            g2[i][0] = component();
            g2[i][1] = component();
            const double l2 = std::hypot(g2[i][0], g2[i][1]);
            g2[i][0] /= l2, g2[i][1] /= l2;
            for (double &c : g3[i]) c = component();
            const double l3 = std::sqrt(g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2]);
            for (double &c : g3[i]) c /= l3;
        }
        // The partner comes from all 256 entries, not just those up to i. Swapping keeps p a
        // permutation of 0 to 255.
        for (int i = 255; i >= 1; --i) std::swap(p[i], p[draw() % 256]);
        // Must ascend: passes 256 and 257 read entries that passes 0 and 1 wrote.
        for (int i = 0; i < 258; ++i) {
            p[256 + i] = p[i];
            g1[256 + i] = g1[i];
            g2[256 + i][0] = g2[i][0], g2[256 + i][1] = g2[i][1];
            for (int k = 0; k < 3; ++k) g3[256 + i][k] = g3[i][k];
        }
    }

    struct Axis {
        int cell[2];
        double offset[2], s;
    };
    static Axis axis(double v) {
        // 4096 is a multiple of 256, so the cell is unchanged, while truncation acts as floor down
        // to -4096. For v = -0.25, t is 4095.75, the cells are 255 and 0, the offsets 0.75 and
        // -0.25, and s is 0.84375.
        const double t = v + 4096.0;
        const long long whole = static_cast<long long>(t);
        Axis a;
        a.cell[0] = static_cast<int>(whole & 255);
        a.cell[1] = (a.cell[0] + 1) & 255;
        a.offset[0] = t - static_cast<double>(whole);
        a.offset[1] = a.offset[0] - 1.0;
        a.s = a.offset[0] * a.offset[0] * (3.0 - 2.0 * a.offset[0]);
        return a;
    }

    double noise1(double x) const {
        const Axis a = axis(x);
        const double u = a.offset[0] * g1[p[a.cell[0]]], v = a.offset[1] * g1[p[a.cell[1]]];
        return (1.0 - a.s) * u + a.s * v;
    }

    double noise3(double x, double y, double z) const {
        const Axis a[3] = {axis(x), axis(y), axis(z)};
        double sum = 0.0;
        // The bits of corner pick the near or far side per axis; 5 means far in x and z, near in
        // y. The eight weights sum to 1.
        for (int corner = 0; corner < 8; ++corner) {
            const int i = corner & 1, j = corner >> 1 & 1, k = corner >> 2 & 1;
            const double *g = g3[p[p[a[0].cell[i]] + a[1].cell[j]] + a[2].cell[k]];
            const double dot = a[0].offset[i] * g[0] + a[1].offset[j] * g[1] + a[2].offset[k] * g[2];
            const double w = (i ? a[0].s : 1 - a[0].s) * (j ? a[1].s : 1 - a[1].s) * (k ? a[2].s : 1 - a[2].s);
            sum += w * dot;
        }
        return sum;
    }

    // The turbulence FRAC takes at a point of the control object's frame.
    double turbulence(const double point[3], double frequency) const {
        double q[3] = {point[0], point[1], point[2]};
        const double r = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        const double m = std::sqrt((q[0] + 1370) * (q[0] + 1370) + (q[1] + 1370) * (q[1] + 1370) +
                                   (q[2] + 1370) * (q[2] + 1370));
        double offset[3];
        for (int k = 0; k < 3; ++k)
            offset[k] = 0.8 * noise1(0.3 * std::sin(0.01 * r) + 0.3 * std::sin(0.01 * m) +
                                     r * (0.3 * std::sin(0.01 * q[k]) + 0.7));
        // Folds in place, after the offsets have used the unfolded coordinates. For example, -1500
        // becomes -1200.
        for (double &c : q) {
            if (c > -1370 && c < -1350) c = (-c - 1350) + 0.3 * std::pow(std::sin(-c - 1350), 2) - 1350;
            else if (c < -1370) c = -c - 2700;
        }
        double sum = 0;
        // Frequency 8 sums octaves at 8, 3.98 and 1.98, then stops at 0.985. A frequency below 1
        // yields 0, so callers raise it to 1 first.
        for (double f = frequency; f >= 1; f /= 2.01)
            sum += std::fabs(noise3(f * (offset[0] + q[0]), f * (offset[1] + q[1]), f * (offset[2] + q[2]))) / f;
        return sum;
    }
};

}  // namespace vantrix::test
