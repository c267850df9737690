#include "lwsim/render/item_colors.h"

#include <algorithm>
#include <cmath>

namespace lwsim::render {

namespace {

// Black, dark blue, dark green, dark cyan, dark red, purple, brown, grey, blue, green, cyan,
// red, magenta, orange, yellow, white.
constexpr Rgb kIndexed[16] = {{140, 140, 140}, {70, 110, 220}, {40, 170, 70},  {40, 170, 170},
                              {190, 50, 50},   {160, 70, 190}, {170, 120, 60}, {180, 180, 180},
                              {90, 150, 255},  {90, 230, 90},  {90, 230, 230}, {255, 80, 80},
                              {240, 90, 240},  {255, 160, 50}, {250, 240, 80}, {255, 255, 255}};

uint8_t channel(double v) {
    if (!std::isfinite(v)) return 0;
    return uint8_t(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

}  // namespace

Rgb itemColour(const Item &item) {
    if (const auto &rgb = item.colorRgb()) {
        const Rgb c{channel((*rgb)[0]), channel((*rgb)[1]), channel((*rgb)[2])};
        // Too dark for the background: as the grey of the table.
        return c.r + c.g + c.b < 120 ? kIndexed[0] : c;
    }
    const int index = item.color();
    if (index >= 0 && index < 16) return kIndexed[index];
    switch (item.kind()) {
    case ItemKind::Light: return kIndexed[14];
    case ItemKind::Bone: return kIndexed[8];
    default: return kIndexed[7];
    }
}

}  // namespace lwsim::render
