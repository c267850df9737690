/*
 * Keeps a fixed grid of coloured cells that can be drawn on, read back as UTF-8 text and searched.
 * Text is decoded first and passed on one code point at a time to put, so columns count code
 * points, not bytes. The cursor and the current colours outlive each call, so a plain write
 * carries on where the last one stopped.
 */
#include "ordinex/screen.h"

#include "ordinex/utf8.h"

namespace ordinex {

void Screen::clear(uint8_t fg, uint8_t bg) {
    cells_.fill(Cell{U' ', fg, bg});
    fg_ = fg;
    bg_ = bg;
    attributes_ = Plain;
    col_ = row_ = 1;
    hideCursor();
}

void Screen::put(char32_t c) {
    if (c == U'\n') {
        col_ = 1;
        ++row_;
        return;
    }
    // The wrap waits for the next character: after column 80 the cursor rests at 81, so a line
    // feed there goes down one row, not two.
    if (col_ > kColumns) {
        col_ = 1;
        ++row_;
    }
    // A character off the grid is dropped and the cursor stays where it is.
    if (row_ < 1 || row_ > kRows || col_ < 1) return;
    if (c < 0x20 || c == 0x7F) c = c == U'\t' ? U' ' : U'?';
    cells_[index(col_, row_)] = Cell{c, fg_, bg_, attributes_};
    ++col_;
}

void Screen::write(std::string_view utf8) {
    for (char32_t c : decodeUtf8(utf8)) put(c);
}

void Screen::writeAt(int col, int row, std::string_view utf8, uint8_t fg, uint8_t bg) {
    moveTo(col, row);
    setColours(fg, bg);
    write(utf8);
}

void Screen::repeatAt(int col, int row, std::string_view utf8Char, int count, uint8_t fg, uint8_t bg) {
    moveTo(col, row);
    setColours(fg, bg);
    const std::u32string c = decodeUtf8(utf8Char);
    for (int i = 0; i < count && !c.empty(); ++i) put(c[0]);
}

std::string Screen::rowText(int row) const {
    std::u32string text;
    for (int col = 1; col <= kColumns; ++col) text.push_back(at(col, row).ch);
    while (!text.empty() && text.back() == U' ') text.pop_back();
    return encodeUtf8(text);
}

std::string Screen::text() const {
    int last = kRows;
    while (last > 0 && rowText(last).empty()) --last;
    std::string out;
    for (int row = 1; row <= last; ++row) {
        out += rowText(row);
        out += '\n';
    }
    return out;
}

int Screen::find(int row, std::string_view text) const {
    const std::u32string wanted = decodeUtf8(text);
    std::u32string line;
    for (int col = 1; col <= kColumns; ++col) line.push_back(at(col, row).ch);
    const size_t at = line.find(wanted);
    return at == std::u32string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace ordinex
