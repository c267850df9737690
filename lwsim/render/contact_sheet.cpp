/*
 * Lays equally sized frames into one larger RGB image, whose grey fill shows through wherever no
 * frame has been copied.
 */
#include "lwsim/render/contact_sheet.h"

#include <cstring>

namespace lwsim::render {

namespace {
constexpr uint8_t kGapGrey = 70;
}

ContactSheet::ContactSheet(int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns),
      rows_(rows),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      sheet_(int(widthFor(columns, cellWidth)), int(heightFor(rows, cellHeight))) {
    std::memset(sheet_.rgb.data(), kGapGrey, sheet_.rgb.size());
}

bool ContactSheet::place(int index, const images::Image &frame) {
    // The exact size match is what keeps the row copies below within both images and out of the
    // neighbouring cells.
    if (index < 0 || index >= cells() || frame.width != cellWidth_ || frame.height != cellHeight_) return false;
    const int left = cellLeft(index), top = cellTop(index);
    const size_t rowBytes = size_t(cellWidth_) * 3;
    for (int y = 0; y < cellHeight_; ++y) std::memcpy(sheet_.pixel(left, top + y), frame.pixel(0, y), rowBytes);
    return true;
}

}  // namespace lwsim::render
