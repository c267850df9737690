/*
 * Draws text by turning each character's row bytes into square dots, scale pixels on a side, over
 * a canvas.
 */
#include "lwsim/render/bitmap_font.h"

#include "lwsim/formats/images/glyphs.h"

namespace lwsim::render {

namespace {

constexpr Rgb kShadow{0, 0, 0};

// The mask moves from bit 4 to bit 0 as col grows, so a row byte of 0x11 calls f for columns 0 and
// 4.
template <class F>
void eachPixel(unsigned char c, F &&f) {
    const uint8_t *rows = glyphRows(c);
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
            if (rows[row] & (0x10 >> col)) f(col, row);
}

}  // namespace

const uint8_t *glyphRows(unsigned char c) { return images::glyphRows(c); }

int textWidth(std::string_view text, int scale) {
    // The gap after the last glyph is not counted: two characters at scale 2 give 2 * 6 * 2 - 2 =
    // 22.
    return text.empty() ? 0 : int(text.size()) * kGlyphAdvance * scale - scale;
}

void drawText(Canvas &canvas, int x, int y, std::string_view text, Rgb colour, int scale) {
    if (scale < 1) scale = 1;
    // The whole shadow goes down first; drawn together with the ink, the shadow of one dot would
    // cover the ink dot below and to the right.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? scale : 0;
        const Rgb ink = pass == 0 ? kShadow : colour;
        int left = x;
        for (unsigned char c : text) {
            if (left >= canvas.width()) break;
            eachPixel(c, [&](int col, int row) {
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        canvas.overlay(left + col * scale + dx + shift, y + row * scale + dy + shift, ink);
            });
            left += kGlyphAdvance * scale;
        }
    }
}

}  // namespace lwsim::render
