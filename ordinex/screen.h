// The 80 x 25 console screen: cells of a character and the 16 standard console colours,
// written at a cursor as the console does. Positions are (column, row), 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ordinex {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// Console colour numbers: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright.
enum Colour : uint8_t {
    Black = 0, Blue = 1, Green = 2, Red = 4, LightGrey = 7, DarkGrey = 8, Yellow = 14, White = 15,
};

// The code page 437 characters the screens draw, in UTF-8.
namespace glyph {
inline constexpr std::string_view kHorizontal = "\u2500";   // ─
inline constexpr std::string_view kVertical = "\u2502";     // │
inline constexpr std::string_view kTopLeft = "\u250C";      // ┌
inline constexpr std::string_view kTopRight = "\u2510";     // ┐
inline constexpr std::string_view kBottomLeft = "\u2514";   // └
inline constexpr std::string_view kBottomRight = "\u2518";  // ┘
inline constexpr std::string_view kDouble = "\u2550";       // ═
inline constexpr std::string_view kDoubleLeft = "\u255E";   // ╞
inline constexpr std::string_view kDoubleRight = "\u2561";  // ╡
inline constexpr std::string_view kPointer = "\u25BA";      // ► (character 16)
}  // namespace glyph

// Cell attributes beyond colour, for terminals that show no colours and for users who do
// not tell them apart.
enum Attribute : uint8_t {
    Plain = 0,
    Emphasis = 1,  // the choice that Enter takes, the insertion point: reverse video without colours
};

struct Cell {
    char32_t ch = U' ';
    uint8_t fg = Black;
    uint8_t bg = LightGrey;
    uint8_t attributes = Plain;
    bool operator==(const Cell &) const = default;
};

class Screen {
public:
    Screen() { clear(Black, LightGrey); }

    // Fills the screen with blanks in these colours, which become the current ones; the
    // cursor goes to (1, 1).
    void clear(uint8_t fg, uint8_t bg);
    void setColours(uint8_t fg, uint8_t bg) { fg_ = fg; bg_ = bg; }
    // Attributes of the cells written from now on (`clear` sets them back to Plain).
    void setAttributes(uint8_t attributes) { attributes_ = attributes; }
    // The terminal's own cursor: shown at a cell (the insertion point of a field), or hidden,
    // as it is after `clear`.
    void showCursorAt(int col, int row) { cursorCol_ = col; cursorRow_ = row; }
    void hideCursor() { cursorCol_ = cursorRow_ = 0; }
    bool cursorShown() const { return cursorCol_ > 0; }
    int cursorColumn() const { return cursorCol_; }
    int cursorRow() const { return cursorRow_; }
    void moveTo(int col, int row) { col_ = col; row_ = row; }
    // Writes at the cursor in the current colours; a line feed goes to column 1 of the next
    // row. Text past the right edge continues on the next row; past the last row it is cut.
    void write(std::string_view utf8);
    void writeAt(int col, int row, std::string_view utf8, uint8_t fg, uint8_t bg);
    // A run of `count` copies of one character.
    void repeatAt(int col, int row, std::string_view utf8Char, int count, uint8_t fg, uint8_t bg);

    const Cell &at(int col, int row) const { return cells_[index(col, row)]; }
    // One row as UTF-8 without its trailing blanks.
    std::string rowText(int row) const;
    // Every row, each ended by a line feed, trailing empty rows left out.
    std::string text() const;
    // Where the text of a row begins (1-based), 0 when `text` is not on that row.
    int find(int row, std::string_view text) const;

private:
    static size_t index(int col, int row) { return static_cast<size_t>((row - 1) * kColumns + (col - 1)); }
    void put(char32_t c);

    std::array<Cell, kColumns * kRows> cells_{};
    int col_ = 1, row_ = 1;
    uint8_t fg_ = Black, bg_ = LightGrey;
    uint8_t attributes_ = Plain;
    int cursorCol_ = 0, cursorRow_ = 0;
};

}  // namespace ordinex
