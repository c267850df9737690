// A built-in 5 x 8 dot-matrix font for printable ASCII, so pictures of panels need no font
// files: each glyph is five columns of eight dots (bit 0 the top row), drawn in a 6 x 9 cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace lwsim::font {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 8;
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 9;

// The columns of a character's glyph; characters outside printable ASCII show as '?'.
const uint8_t *glyph(char c);
// Whether the dot at (column, row) of the character is set.
bool dot(char c, int column, int row);
// Width in pixels of a text drawn in cells.
inline int textWidth(std::string_view text) { return static_cast<int>(text.size()) * kCellWidth; }

}  // namespace lwsim::font
