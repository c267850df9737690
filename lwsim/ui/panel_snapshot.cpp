/*
 * Draws a panel into an image, so that its layout, values and states can be looked at without a
 * display. drawPanel works in two passes: the first walks the controls in order and gives each a
 * place, with joinsRow and boxWidth deciding on rows and widths; the second paints them on a
 * Canvas, once the image height is known. Text the panel drew itself is listed below the controls.
 * The geometry stored in the controls is mostly passed over in favour of this flow layout.
 * Callbacks of list controls may run while it draws.
 */
#include "lwsim/ui/panel_snapshot.h"

#include "lwsim/ui/bitmap_font.h"

#include <algorithm>
#include <cstdio>

namespace lwsim {

namespace {

constexpr int kWidth = 800;
constexpr int kMargin = 6;
constexpr int kRowHeight = 16;
constexpr int kGap = 6;
constexpr int kMaxHeight = 4000;
// Counted in bytes, the three dots of a shortened value included.
constexpr int kMaxChars = 60;  // of a value shown in a box
constexpr uint8_t kBackground[3] = {214, 214, 206};
constexpr uint8_t kField[3] = {250, 250, 250};
constexpr uint8_t kGhostField[3] = {226, 226, 222};
constexpr uint8_t kTitle[3] = {60, 70, 90};
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kNumber[3] = {120, 110, 90};

// Drawing on an image with clipping: fill and text leave out pixels beyond its edges, so callers
// need not check positions. Colours are pointers to three bytes.
struct Canvas {
    images::Image image;
    void fill(int x, int y, int w, int h, const uint8_t *c) {
        for (int yy = std::max(0, y); yy < std::min(image.height, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(image.width, x + w); ++xx) std::copy(c, c + 3, image.pixel(xx, yy));
    }
    // The border lies inside the rectangle, so a frame covers the same area as a fill with equal
    // arguments.
    void frame(int x, int y, int w, int h, const uint8_t *c) {
        fill(x, y, w, 1, c);
        fill(x, y + h - 1, w, 1, c);
        fill(x, y, 1, h, c);
        fill(x + w - 1, y, 1, h, c);
    }
    void text(int x, int y, std::string_view s, const uint8_t *c, int maxWidth = kWidth) {
        for (size_t i = 0; i < s.size(); ++i) {
            const int cx = x + static_cast<int>(i) * font::kCellWidth;
            // Stops before a character that would not fit whole, so no glyph is cut in half.
            // maxWidth counts from x, not from the image's left edge.
            if (cx + font::kCellWidth > x + maxWidth) break;
            for (int col = 0; col < font::kGlyphWidth; ++col)
                for (int row = 0; row < font::kGlyphHeight; ++row)
                    if (font::dot(s[i], col, row) && image.contains(cx + col, y + row)) std::copy(c, c + 3, image.pixel(cx + col, y + row));
        }
    }
};

// The result is at most n bytes, dots included: with n 60, a text of 80 keeps 57 and gains "...".
// n must be at least 3, or the subtraction wraps around.
std::string cut(std::string s, size_t n = kMaxChars) {
    if (s.size() > n) s = s.substr(0, n - 3) + "...";
    return s;
}

// What the control shows inside its box.
std::string valueText(const Control &c) {
    char number[64];
    switch (c.kind()) {
        case ControlKind::Edit:
        case ControlKind::Load:
        case ControlKind::Save:
        case ControlKind::Info: return c.text;
        case ControlKind::Float: std::snprintf(number, sizeof number, "%g", c.floatValue); return number;
        case ControlKind::Num:
        case ControlKind::Slider: std::snprintf(number, sizeof number, "%d", c.intValue); return number;
        case ControlKind::Choice:
        case ControlKind::Popup:
        case ControlKind::CustomPopup:
        case ControlKind::ListBox: {
            const auto entries = c.entries();
            // The chosen index may lie outside the entries, for example when a callback now
            // reports fewer, and then the box stays empty.
            return c.intValue >= 0 && c.intValue < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(c.intValue)] : "";
        }
        default: return "";
    }
}

// Controls that stay on the row of the control before them.
bool joinsRow(const Control &c, const Control *previous) {
    // The order of the tests matters, as the first that fits decides. A button after a button
    // passes them all and joins; a button after an edit field starts a new row.
    if (!previous) return false;
    const ControlKind k = c.kind(), p = previous->kind();
    // Wide or tall kinds get a row to themselves, so they neither join one nor let the next
    // control join. The slider relies on this, as its number is drawn to the right of its box.
    if (k == ControlKind::Text || k == ControlKind::Slider || k == ControlKind::MultiList) return false;
    if (p == ControlKind::Text || p == ControlKind::Slider || p == ControlKind::MultiList) return false;
    if (c.label().empty() && (k == ControlKind::Edit || k == ControlKind::Popup || k == ControlKind::Float))
        return p != ControlKind::Edit || k != ControlKind::Edit;  // a field with its toggle or popup
    if (k == ControlKind::Edit) return false;                    // a labelled field starts a row
    if (k == ControlKind::Button && (p == ControlKind::Edit || p == ControlKind::Float)) return false;
    if (k == ControlKind::BoolButton && p == ControlKind::Button) return false;  // a new group of toggles
    if (p == ControlKind::Button && k != ControlKind::Button && !c.label().empty()) return false;  // the next question
    const bool question = k == ControlKind::Float || k == ControlKind::Num || k == ControlKind::Choice ||
                          k == ControlKind::CustomPopup || k == ControlKind::ListBox;
    if (question && !c.label().empty()) return false;  // a labelled question starts a row
    if (p == ControlKind::Popup && previous->label().empty()) return false;  // the next expression row
    return true;
}

int boxWidth(const Control &c) {
    switch (c.kind()) {
        case ControlKind::Edit:
        case ControlKind::Load:
        case ControlKind::Save:
        // A width of 0 means none was given and yields 160. Otherwise it is doubled and held
        // between 80 and 460: 20 gives 80, 100 gives 200 and 300 gives 460.
        case ControlKind::Info: return std::clamp(c.width > 0 ? c.width * 2 : 160, 80, 460);
        case ControlKind::Slider: return 460;
        // With the left margin added this ends exactly on the right margin, so the overflow test
        // in drawPanel does not fire for it.
        case ControlKind::MultiList: return kWidth - 2 * kMargin;
        case ControlKind::Button:
        case ControlKind::BoolButton:
        case ControlKind::Bool: return font::textWidth(c.label()) + 10;
        case ControlKind::Popup:
        case ControlKind::CustomPopup:
        case ControlKind::Choice: {
            int longest = 0;
            // Entries count for at most kMaxChars, since a longer value is shortened when shown.
            // The 20 added later leaves room for the border and the "v" mark.
            for (const auto &e : c.entries()) longest = std::max(longest, static_cast<int>(std::min<size_t>(e.size(), kMaxChars)));
            return std::min(longest * font::kCellWidth + 20, 300);
        }
        default: return 90;
    }
}

}  // namespace

images::Image drawPanel(const Panel &panel, std::vector<SnapshotLayout> *boxes) {
    // First the layout, to know the height.
    struct Placed {
        const Control *control;
        int x, y, labelWidth, box, rows;
    };
    std::vector<Placed> placed;
    // The first row starts below the title bar, which is 16 high.
    int x = kMargin, y = 22, rowHeight = kRowHeight;
    const Control *previous = nullptr;
    for (const auto &owned : panel.controls()) {
        const Control &c = *owned;
        // A control without a label is shown by its number, the same #N a script uses to name it.
        // Text controls are left out, as their lines speak for themselves.
        const bool unlabelled = c.label().empty() && c.kind() != ControlKind::Text;
        const std::string prefix = unlabelled ? "#" + std::to_string(c.number()) : "";
        const bool inside = c.kind() == ControlKind::Button || c.kind() == ControlKind::BoolButton ||
                            c.kind() == ControlKind::Bool || c.kind() == ControlKind::MultiList;
        // These kinds draw their label within the box, so nothing is reserved to its left. For the
        // others, 4 pixels part the label from the box, unless there is no text at all.
        const int labelWidth = inside ? 0 : font::textWidth(unlabelled ? prefix : c.label()) + (prefix.empty() && c.label().empty() ? 0 : 4);
        int rows = 1;
        if (c.kind() == ControlKind::Text) rows = std::max<int>(1, static_cast<int>(c.lines.size()));
        // One row is added for the label at the top. No visible count gives 6 + 1 = 7 rows, and a
        // count of 30 is held to 20 + 1 = 21.
        if (c.kind() == ControlKind::MultiList) rows = std::max(2, std::min(c.visibleRows > 0 ? c.visibleRows : 6, 20) + 1);
        int box = c.kind() == ControlKind::Text ? 0 : boxWidth(c);
        if (c.kind() == ControlKind::Text)
            for (const auto &l : c.lines) box = std::max(box, font::textWidth(cut(l, 130)));
        const int total = labelWidth + box;
        // A control also wraps when it would cross the right margin. For the first control y stays
        // put, because there is no finished row to step over.
        if (!joinsRow(c, previous) || x + total > kWidth - kMargin) {
            if (previous) {
                y += rowHeight;
                rowHeight = kRowHeight;
            }
            x = kMargin;
        }
        placed.push_back({&c, x, y, labelWidth, box, rows});
        // The tallest control sets the height of its row. The 4 here against the 2 in bh below
        // leaves at least two pixels between rows.
        rowHeight = std::max(rowHeight, rows * (font::kCellHeight + 3) + 4);
        x += total + kGap;
        previous = &c;
    }
    y += rowHeight;
    const int drawnTop = y + 4;
    // One line is reserved for each text the panel drew. A very long panel is cut at kMaxHeight,
    // and the canvas clips what falls below.
    const int height = std::min(kMaxHeight, drawnTop + static_cast<int>(panel.drawn.size()) * (font::kCellHeight + 3) + 10);

    Canvas canvas{images::Image(kWidth, height)};
    canvas.fill(0, 0, kWidth, height, kBackground);
    canvas.fill(0, 0, kWidth, 16, kTitle);
    canvas.text(kMargin, 4, cut(panel.title(), 120), kWhite);
    // Sized to the controls up front, because the loop writes by index. Each control has exactly
    // one entry in placed, so box i belongs to control i.
    if (boxes) boxes->assign(panel.controls().size(), {});
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed &p = placed[i];
        const Control &c = *p.control;
        const uint8_t *ink = c.ghosted ? kSnapshotGhost : kSnapshotInk;
        const int bx = p.x + p.labelWidth, by = p.y, bh = p.rows * (font::kCellHeight + 3) + 2;
        if (boxes) (*boxes)[i] = {bx, by, p.box, bh};
        if (c.label().empty() && c.kind() != ControlKind::Text)
            canvas.text(p.x, by + 3, "#" + std::to_string(c.number()), kNumber);
        else if (p.labelWidth)
            canvas.text(p.x, by + 3, c.label(), ink);
        switch (c.kind()) {
            case ControlKind::Text:
                for (size_t l = 0; l < c.lines.size(); ++l)
                    canvas.text(bx, by + 3 + static_cast<int>(l) * (font::kCellHeight + 3), cut(c.lines[l], 130), ink);
                break;
            case ControlKind::Button:
            case ControlKind::BoolButton:
            case ControlKind::Bool: {
                // A plain button has no lasting state and is never shown as on, whatever its
                // intValue holds.
                const bool on = c.kind() != ControlKind::Button && c.intValue;
                canvas.fill(bx, by, p.box, bh, on ? (c.ghosted ? kSnapshotGhost : kSnapshotOn) : (c.ghosted ? kGhostField : kBackground));
                canvas.frame(bx, by, p.box, bh, ink);
                canvas.text(bx + 5, by + 3, c.label(), on ? kWhite : ink);
                break;
            }
            case ControlKind::Slider: {
                canvas.fill(bx, by + bh / 2 - 1, p.box, 3, ink);
                const int range = std::max(1, c.maxValue - c.minValue);
                // The knob is 8 wide, so it travels p.box - 8 pixels. In a box of 460 with range 0
                // to 100, value 25 sits at 452 * 25 / 100 = 113 from the left. The range is at
                // least 1, which avoids a division by zero, and a value outside it stops at an
                // end.
                const int mx = bx + (p.box - 8) * std::clamp(c.intValue - c.minValue, 0, range) / range;
                canvas.fill(mx, by, 8, bh, c.ghosted ? kSnapshotGhost : kSnapshotOn);
                canvas.text(bx + p.box + 6, by + 3, valueText(c), ink);
                break;
            }
            case ControlKind::MultiList: {
                canvas.fill(bx, by, p.box, bh, c.ghosted ? kGhostField : kField);
                canvas.frame(bx, by, p.box, bh, ink);
                canvas.text(bx + 4, by + 3, c.label(), ink);
                const auto entries = c.entries();
                // The first row holds the label, so a list of 7 rows shows at most 6 entries.
                // Those beyond are left out, as there is no scrolling.
                for (int r = 0; r + 1 < p.rows && r < static_cast<int>(entries.size()); ++r) {
                    const int ry = by + 3 + (r + 1) * (font::kCellHeight + 3);
                    const bool selected = c.rows.count(r) > 0;
                    if (selected) canvas.fill(bx + 1, ry - 2, p.box - 2, font::kCellHeight + 3, kSnapshotOn);
                    std::string row = entries[static_cast<size_t>(r)];
                    // Entries give only the first column; the callback adds column 1. The first is
                    // cut to 20 characters to leave room, and a null result shows the entry alone.
                    if (c.cellNameFn)
                        if (const char *d = c.cellNameFn(c.userData, r, 1)) row = cut(row, 20) + "  " + d;
                    canvas.text(bx + 4, ry, cut(row, 125), selected ? kWhite : ink);
                }
                break;
            }
            default: {
                canvas.fill(bx, by, p.box, bh, c.ghosted ? kGhostField : kField);
                canvas.frame(bx, by, p.box, bh, ink);
                const bool popup = c.kind() == ControlKind::Popup || c.kind() == ControlKind::CustomPopup ||
                                   c.kind() == ControlKind::Choice;
                // Kinds that open a list keep 14 pixels free on the right, so that the value does
                // not run into the "v" mark.
                canvas.text(bx + 3, by + 3, cut(valueText(c)), ink, p.box - (popup ? 14 : 4));
                if (popup) canvas.text(bx + p.box - 10, by + 3, "v", ink);
            }
        }
    }
    // What the panel drew itself (a status line, a prompt).
    for (size_t i = 0; i < panel.drawn.size(); ++i)
        canvas.text(kMargin, drawnTop + static_cast<int>(i) * (font::kCellHeight + 3), cut(panel.drawn[i].text, 130), kSnapshotInk);
    return canvas.image;
}

}  // namespace lwsim
