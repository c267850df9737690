// A PNG encoder that needs no compression library: the image data goes into the zlib stream
// as stored (uncompressed) deflate blocks. Files are larger than compressed ones and read
// by every PNG reader; the Windows build writes its PNG images with it.
#pragma once

#include <cstdint>
#include <vector>

#include "lwsim/formats/images/image.h"

namespace lwsim::images {

// 8-bit RGB, no interlace, every row unfiltered. The image must not be empty.
std::vector<uint8_t> encodePngStored(const Image &image);

}  // namespace lwsim::images
