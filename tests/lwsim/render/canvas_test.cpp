// The line drawer's depth test and clipping, the font and the contact sheet.
#include "render_fixture.h"

#include "lwsim/render/bitmap_font.h"
#include "lwsim/render/canvas.h"
#include "lwsim/render/contact_sheet.h"
#include "lwsim/render/view_camera.h"

#include <gtest/gtest.h>

namespace {

using namespace rendertest;
using lwsim::Vec3;
using lwsim::render::Canvas;
using lwsim::render::Rgb;
using lwsim::render::ViewCamera;

// Draws lines, text and small cells, then reads single pixels back and compares them with places
// worked out by hand or by expectedPixel. The line tests share one camera at the origin whose
// frame fills the canvas. They check exact colours where it matters which line won a pixel, and
// use lit where any mark will do.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};

// The aspect has to equal kWidth / kHeight: expectedPixel scales by the half height alone and
// would be off if the frame were fitted with borders.
ViewCamera straightAhead() { return ViewCamera(lwsim::render::Affine{}, kZoom, 4.0 / 3.0, kWidth, kHeight); }

// There is no bounds check here, unlike in lit, so the coordinates must lie inside the image.
bool is(const lwsim::images::Image &image, int x, int y, Rgb c) {
    const uint8_t *p = image.pixel(x, y);
    return p[0] == c.r && p[1] == c.g && p[2] == c.b;
}

TEST(Canvas, TheNearerLineWinsWhicheverIsDrawnFirst) {
    const ViewCamera camera = straightAhead();
    for (const bool nearFirst : {true, false}) {
        Canvas canvas(kWidth, kHeight, lwsim::render::kBackground);
        auto nearLine = [&] { canvas.line(camera, {0, -1, 5}, {0, 1, 5}, kRed); };
        auto farLine = [&] { canvas.line(camera, {-2, 0, 10}, {2, 0, 10}, kGreen); };
        if (nearFirst) {
            nearLine();
            farLine();
        } else {
            farLine();
            nearLine();
        }
        // At depth 5 the scale is 2 * 240 / 5 = 96 and at depth 10 it is 48. Red fills column 320
        // and green fills row 240 from about 224 to 416, so they meet at (320, 240).
        const auto crossing = expectedPixel(0, 0, 5);
        EXPECT_TRUE(is(canvas.image(), crossing[0], crossing[1], kRed)) << nearFirst;
        const auto farOnly = expectedPixel(1, 0, 10);
        EXPECT_TRUE(is(canvas.image(), farOnly[0], farOnly[1], kGreen)) << nearFirst;
    }
}

TEST(Canvas, ALineIsCutAtTheNearPlaneAndTheBorder) {
    const ViewCamera camera = straightAhead();
    Canvas canvas(kWidth, kHeight, lwsim::render::kBackground);
    // From behind the camera to a point ahead and above: only the part ahead, up to the top.
    ASSERT_TRUE(canvas.line(camera, {0, 1, -5}, {0, 1, 5}, kRed));
    const auto end = expectedPixel(0, 1, 5);
    for (int y = 0; y <= end[1]; ++y) EXPECT_TRUE(lit(canvas.image(), end[0], y)) << y;
    // The end falls on row 144; row 145 is left unchecked to allow for rounding.
    for (int y = end[1] + 2; y < kHeight; ++y) EXPECT_FALSE(lit(canvas.image(), end[0], y)) << y;

    // The refused lines and the bounded one share this canvas, so a final count of one full row
    // also shows that the refusals drew nothing.
    Canvas empty(kWidth, kHeight, lwsim::render::kBackground);
    EXPECT_FALSE(empty.line(camera, {0, 0, -1}, {1, 1, -5}, kRed));           // wholly behind
    EXPECT_FALSE(empty.line(camera, {1e300, 0, 1}, {1e300, 5, 1}, kRed));     // far outside
    EXPECT_FALSE(empty.line(camera, {0, 0, 1}, {NAN, 0, 1}, kRed));           // not a point
    EXPECT_TRUE(empty.line(camera, {-1e12, 0, 5}, {1e12, 0, 5}, kRed));       // across: bounded
    EXPECT_EQ(empty.pixelsDrawn(), uint64_t(kWidth));
}

TEST(BitmapFont, TextLandsInItsBoxWithTheGlyphsRows) {
    Canvas canvas(64, 16, lwsim::render::kBackground);
    lwsim::render::drawText(canvas, 1, 1, "1", kRed, 1);
    const uint8_t *rows = lwsim::render::glyphRows('1');
    // Bit 0x10 is the leftmost column. Comparing both ways catches stray pixels as well as missing
    // ones.
    for (int row = 0; row < lwsim::render::kGlyphHeight; ++row)
        for (int col = 0; col < lwsim::render::kGlyphWidth; ++col)
            EXPECT_EQ(is(canvas.image(), 1 + col, 1 + row, kRed), (rows[row] & (0x10 >> col)) != 0) << row << "," << col;
    EXPECT_EQ(lwsim::render::textWidth("Frame 12", 2), (8 * 6 - 1) * 2);
    EXPECT_NE(lwsim::render::glyphRows(200), lwsim::render::glyphRows('?'));  // a box, not a letter
}

TEST(ContactSheet, CellsGoRowByRowWithGaps) {
    lwsim::render::ContactSheet sheet(2, 2, 4, 3);
    // Two cells need three gaps, since the sheet has a gap at its outer edges too.
    EXPECT_EQ(sheet.image().width, 2 * 4 + 3 * lwsim::render::kSheetGap);
    EXPECT_EQ(sheet.image().height, 2 * 3 + 3 * lwsim::render::kSheetGap);
    for (int i = 0; i < 4; ++i) {
        lwsim::images::Image cell(4, 3);
        // Each cell gets its own grey, 10 to 13, so a pixel tells which cell covers it.
        for (auto &v : cell.rgb) v = uint8_t(10 + i);
        EXPECT_TRUE(sheet.place(i, cell));
    }
    EXPECT_EQ(sheet.image().pixel(sheet.cellLeft(1), sheet.cellTop(1))[0], 11);
    EXPECT_EQ(sheet.cellTop(2), sheet.cellTop(3));
    EXPECT_GT(sheet.cellTop(2), sheet.cellTop(1));
    EXPECT_EQ(sheet.image().pixel(sheet.cellLeft(3) + 3, sheet.cellTop(3) + 2)[0], 13);
    EXPECT_FALSE(sheet.place(4, lwsim::images::Image(4, 3)));
    EXPECT_FALSE(sheet.place(0, lwsim::images::Image(5, 3)));
}

}  // namespace
