// The colours items are drawn in: the item's own RGB colour when it has one, else its colour
// index in the host's 16-colour table (the dark ones lifted to show on the background).
#pragma once

#include "lwsim/model/item.h"
#include "lwsim/render/canvas.h"

namespace lwsim::render {

inline constexpr Rgb kBackground{34, 36, 44};
inline constexpr Rgb kFrameText{235, 235, 235};
inline constexpr Rgb kFrameBorder{90, 92, 104};  // the camera's frame when it does not fill the image

Rgb itemColour(const Item &item);

}  // namespace lwsim::render
