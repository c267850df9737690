// A picture of a headless panel as the user would see it: the title, every control in order
// (rows as the panel groups them) with its label and value, ghosted controls greyed, a
// control without a label marked with the #N a script names it by, and what the panel drew.
#pragma once

#include "lwsim/formats/images/image.h"
#include "lwsim/ui/panel_model.h"

#include <string>

namespace lwsim {

inline constexpr uint8_t kSnapshotGhost[3] = {150, 150, 150};  // text and frames of ghosted controls
inline constexpr uint8_t kSnapshotInk[3] = {20, 20, 20};
inline constexpr uint8_t kSnapshotOn[3] = {40, 80, 170};       // a toggle that is on

struct SnapshotLayout {
    int x = 0, y = 0, width = 0, height = 0;  // the control's box on the picture
};

// Draws the panel; `boxes` (when given) receives each control's box in control order.
images::Image drawPanel(const Panel &panel, std::vector<SnapshotLayout> *boxes = nullptr);

}  // namespace lwsim
