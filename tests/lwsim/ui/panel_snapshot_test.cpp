// Pictures of panels: text values drawn in the built-in font where the control's box is, a
// ghosted control in the ghost colour, what the panel drew below the controls, and the
// pictures written as the scripted user acts.
#include "lwsim/runtime/host.h"
#include "lwsim/ui/bitmap_font.h"
#include "lwsim/ui/panel_snapshot.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using lwsim::ControlKind;

bool samePixel(const uint8_t *p, const uint8_t *c) { return p[0] == c[0] && p[1] == c[1] && p[2] == c[2]; }

int countColour(const lwsim::images::Image &image, const lwsim::SnapshotLayout &box, const uint8_t *colour) {
    int n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (image.contains(x, y) && samePixel(image.pixel(x, y), colour)) ++n;
    return n;
}

TEST(BitmapFont, EveryPrintableCharacterButTheBlankHasDotsAndOthersShowAsQuestionMarks) {
    for (int c = 33; c < 127; ++c) {
        int dots = 0;
        for (int col = 0; col < lwsim::font::kGlyphWidth; ++col)
            for (int row = 0; row < lwsim::font::kGlyphHeight; ++row) dots += lwsim::font::dot(static_cast<char>(c), col, row);
        EXPECT_GT(dots, 0) << static_cast<char>(c);
    }
    EXPECT_EQ(lwsim::font::glyph('\x01'), lwsim::font::glyph('?'));
    EXPECT_FALSE(lwsim::font::dot('H', 5, 0));  // outside the glyph
}

TEST(PanelSnapshot, TextValuesAppearAndGhostedControlsAreGreyed) {
    lwsim::Host host;
    lwsim::installUiServices(host);
    lwsim::UiServices &ui = *lwsim::UiServices::of(host);
    lwsim::Panel *panel = ui.createPanel("Shot", false, nullptr);
    lwsim::Control &field = ui.addControl(*panel, ControlKind::Edit, "Name:");
    field.width = 40;
    lwsim::Control &empty = ui.addControl(*panel, ControlKind::Edit, "");
    empty.width = 40;
    ui.addControl(*panel, ControlKind::Button, "Live");
    lwsim::Control &ghost = ui.addControl(*panel, ControlKind::Button, "Ghost");
    ghost.ghosted = true;
    field.text = "HHHH";
    panel->drawn.push_back({"status line", 0, 0});

    std::vector<lwsim::SnapshotLayout> boxes;
    const lwsim::images::Image image = lwsim::drawPanel(*panel, &boxes);
    ASSERT_EQ(boxes.size(), 4u);
    // The value's glyphs: the first H drawn dot for dot three pixels into the box.
    const lwsim::SnapshotLayout &box = boxes[0];
    for (int col = 0; col < lwsim::font::kGlyphWidth; ++col)
        for (int row = 0; row < lwsim::font::kGlyphHeight; ++row)
            EXPECT_EQ(samePixel(image.pixel(box.x + 3 + col, box.y + 3 + row), lwsim::kSnapshotInk),
                      lwsim::font::dot('H', col, row))
                << col << "," << row;
    EXPECT_EQ(countColour(image, boxes[1], lwsim::kSnapshotInk), 2 * (boxes[1].width + boxes[1].height) - 4);  // frame only
    // The live button is framed and lettered in ink, the ghosted one in the ghost colour.
    EXPECT_GT(countColour(image, boxes[2], lwsim::kSnapshotInk), 0);
    EXPECT_EQ(countColour(image, boxes[2], lwsim::kSnapshotGhost), 0);
    EXPECT_EQ(countColour(image, boxes[3], lwsim::kSnapshotInk), 0);
    EXPECT_GT(countColour(image, boxes[3], lwsim::kSnapshotGhost), 2 * boxes[3].width);
    // The drawn status line sits below the controls.
    const lwsim::SnapshotLayout below{0, boxes[3].y + boxes[3].height, image.width, image.height - boxes[3].y - boxes[3].height};
    EXPECT_GT(countColour(image, below, lwsim::kSnapshotInk), 20);
}

TEST(PanelSnapshot, OnePictureWhenAPanelOpensAndAfterEachScriptedAction) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lwsim-shots-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    {
        lwsim::Host host;
        lwsim::installUiServices(host);
        lwsim::UiServices &ui = *lwsim::UiServices::of(host);
        ui.setSnapshotFolder(dir.string());
        ASSERT_FALSE(host.user().load("set Name: = x\npress Go\nok\n").has_value());
        lwsim::Panel *panel = ui.createPanel("Ask / me", false, nullptr);
        ui.addControl(*panel, ControlKind::Edit, "Name:");
        ui.addControl(*panel, ControlKind::Button, "Go");
        EXPECT_EQ(ui.openModal(*panel), 1);
    }
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"001-Ask-me.png", "002-Ask-me.png", "003-Ask-me.png"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
