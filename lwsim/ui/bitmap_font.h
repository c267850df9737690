// The built-in bitmap font as the panel pictures draw it, so they need no font files: each
// glyph is five columns of eight rows (lwsim/formats/images/glyphs.h), drawn in a 6 x 9 cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace lwsim::font {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 8;
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 9;

// Whether the dot at (column, row) of the character is set.
bool dot(char c, int column, int row);
// Width in pixels of a text drawn in cells.
inline int textWidth(std::string_view text) { return static_cast<int>(text.size()) * kCellWidth; }

}  // namespace lwsim::font
