// PNG encoding for large images: rows filtered and deflated in slices on several threads,
// joined into one standard stream (8-bit RGB, no interlace).
#pragma once

#include "lwsim/formats/images/image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lwsim::images {

// The whole PNG file's bytes; `threads` 0 uses every core. Null and `error` on failure.
std::optional<std::vector<uint8_t>> encodePngStream(const Image &image, std::string &error, unsigned threads = 0);

}  // namespace lwsim::images
