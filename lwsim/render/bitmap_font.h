// A small built-in bitmap font: 5 x 7 pixel glyphs of printable ASCII with a row below for
// descenders, drawn over an image at an integer scale with a dark shadow below and to the
// right so that they read on any line.
#pragma once

#include "lwsim/render/canvas.h"

#include <cstdint>
#include <string_view>

namespace lwsim::render {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 8;  // 7 and a descender row
inline constexpr int kGlyphAdvance = 6;  // glyph and gap
inline constexpr int kTextLineHeight = 10;

// The eight rows of a character's glyph, bit 4 the left column; bytes outside printable
// ASCII show as a box.
const uint8_t *glyphRows(unsigned char c);

int textWidth(std::string_view text, int scale);
// Text with its top left corner at (x, y).
void drawText(Canvas &canvas, int x, int y, std::string_view text, Rgb colour, int scale);

}  // namespace lwsim::render
