#include "lwsim/ui/bitmap_font.h"

#include "lwsim/formats/images/glyphs.h"

namespace lwsim::font {

static_assert(kGlyphWidth == images::kGlyphColumns && kGlyphHeight == images::kGlyphRows);

bool dot(char c, int column, int row) {
    if (column < 0 || column >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
    const unsigned char u = static_cast<unsigned char>(c);
    // Outside printable ASCII the panels show '?', as their texts do.
    const uint8_t *rows = images::glyphRows(u >= 32 && u <= 126 ? u : static_cast<unsigned char>('?'));
    return (rows[row] >> (kGlyphWidth - 1 - column)) & 1;
}

}  // namespace lwsim::font
