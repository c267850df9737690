// PNG row filters: each row of 8-bit RGB turned into its filter type byte and the bytes the
// filter leaves (each byte minus its predictor, modulo 256).
#pragma once

#include "lwsim/formats/images/image.h"

#include <cstdint>

namespace lwsim::images {

enum class PngFilter {
    none,    // the bytes as they are
    sub,     // minus the pixel to the left
    up,      // minus the byte above: a row equal to the one above becomes zeros
    perRow,  // each row by whichever of none, sub and up leaves the smallest sum of magnitudes
};

// Rows [first, last) filtered into `out`, which holds (last - first) * (width * 3 + 1) bytes.
void filterRows(const Image &image, int first, int last, PngFilter filter, uint8_t *out);

}  // namespace lwsim::images
