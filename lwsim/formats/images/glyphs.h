// The glyphs of lwsim's built-in bitmap font, shared by the scene drawings and the panel
// pictures so that no font files are needed: 5 x 7 pixels for printable ASCII with a row below
// for descenders, eight rows top to bottom, bit 4 the left column.
#pragma once

#include <cstdint>

namespace lwsim::images {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 8;

// The rows of a character's glyph; bytes outside printable ASCII show as a box.
const uint8_t *glyphRows(unsigned char c);

}  // namespace lwsim::images
