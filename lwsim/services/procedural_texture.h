// The textures lwsim evaluates: a few procedural patterns of its own, described by the lines
// of a texture's block. Each pattern gives a factor f in [0, 1] at a position and time; a value
// texture yields first + f * (second - first), a colour texture the same blend of two colours.
//
//   { Texture
//     Pattern Checkerboard     Constant, Gradient, Checkerboard or Noise (default Constant)
//     Values 0 1               first and second value (value textures)
//     Colors 1 1 1 0 0 0       first and second colour, red green blue each (colour textures)
//     Size 1 1 1               checker cell, noise feature size (per axis)
//     Axis 1                   gradient axis: 0 X, 1 Y, 2 Z
//     Range 0 1                gradient from this coordinate (f = 0) to this one (f = 1)
//     Velocity 0 0 0           the pattern moves by this much per second
//   }
//
// Lines it does not know are kept (the block is written back as it was read) and ignored.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lwsim {

struct ProceduralTexture {
    enum class Pattern { Constant, Gradient, Checkerboard, Noise };
    Pattern pattern = Pattern::Constant;
    std::array<double, 2> values{1.0, 1.0};
    std::array<double, 6> colors{1, 1, 1, 1, 1, 1};
    std::array<double, 3> size{1, 1, 1};
    int axis = 1;
    std::array<double, 2> range{0, 1};
    std::array<double, 3> velocity{0, 0, 0};
};

// The pattern a texture block's lines describe; unknown or malformed lines are skipped.
ProceduralTexture parseProceduralTexture(const std::vector<std::string> &body);

// The factor in [0, 1] at a position and time.
double patternFactor(const ProceduralTexture &texture, const double position[3], double time);
double textureValue(const ProceduralTexture &texture, const double position[3], double time);
void textureColor(const ProceduralTexture &texture, const double position[3], double time, double rgb[3]);

}  // namespace lwsim
