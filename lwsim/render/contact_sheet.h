// A contact sheet: frames of one size laid out in a grid, left to right and top to bottom,
// with a gap around each; cells without a frame stay empty.
#pragma once

#include "lwsim/formats/images/image.h"

namespace lwsim::render {

inline constexpr int kSheetGap = 2;  // pixels around and between the cells

class ContactSheet {
public:
    ContactSheet(int columns, int rows, int cellWidth, int cellHeight);
    // The sheet's size for that grid (each side may overflow int: computed in 64 bits).
    static long long widthFor(int columns, int cellWidth) { return (long long)columns * (cellWidth + kSheetGap) + kSheetGap; }
    static long long heightFor(int rows, int cellHeight) { return (long long)rows * (cellHeight + kSheetGap) + kSheetGap; }

    int cells() const { return columns_ * rows_; }
    // Copies the frame into cell `index` (row by row); false when there is no such cell or
    // the frame is not of the cells' size.
    bool place(int index, const images::Image &frame);
    // Where cell `index` starts in the sheet.
    int cellLeft(int index) const { return kSheetGap + (index % columns_) * (cellWidth_ + kSheetGap); }
    int cellTop(int index) const { return kSheetGap + (index / columns_) * (cellHeight_ + kSheetGap); }

    const images::Image &image() const { return sheet_; }

private:
    int columns_, rows_, cellWidth_, cellHeight_;
    images::Image sheet_;
};

}  // namespace lwsim::render
