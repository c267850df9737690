// The stored-block PNG encoder (the Windows build's PNG writer): libpng must read back the
// exact pixels, across stored-block and IDAT-chunk boundaries, and reject nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "lwsim/formats/images/png_stored.h"

namespace {

using lwsim::images::Image;

// Noise that depends on the size alone, so a failing case repeats with the same pixels. The
// unsigned state wraps at 32 bits by design, and the top byte is taken because the low bits of
// such a generator repeat after a short period.
Image pattern(int width, int height) {
    Image image(width, height);
    uint32_t state = 12345u + uint32_t(width) * 31u + uint32_t(height);
    for (auto &byte : image.rgb) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return image;
}

// The message is filled only when ok is false. If the header reads but the pixels do not, the
// image already has its size, so check ok before using its contents.
struct Decoded {
    bool ok = false;
    std::string message;
    Image image;
};

Decoded decodeWithLibpng(const std::vector<uint8_t> &bytes) {
    Decoded out;
    png_image reader;
    // libpng requires the structure to be zeroed, with the version set, before the first call.
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    // On failure libpng frees its own state, so this early return needs no png_image_free; the
    // message stays in the structure and is copied out.
    if (!png_image_begin_read_from_memory(&reader, bytes.data(), bytes.size())) {
        out.message = reader.message;
        return out;
    }
    // Asks for 3 bytes a pixel whatever the file holds, which matches the layout of Image::rgb.
    // The row stride of 0 passed below means rows packed without gaps.
    reader.format = PNG_FORMAT_RGB;
    out.image = Image(int(reader.width), int(reader.height));
    out.ok = png_image_finish_read(&reader, nullptr, out.image.rgb.data(), 0, nullptr) != 0;
    if (!out.ok) out.message = reader.message;
    png_image_free(&reader);
    return out;
}

TEST(PngStored, LibpngReadsBackTheSamePixels) {
    struct Size {
        int width, height;
        const char *what;
    };
    // A row takes 3 bytes a pixel plus one filter byte, and a stored block's length is a 16-bit
    // number, at most 65535. So 200 x 120 gives 601 * 120 = 72120 bytes, split into 65535 and
    // 6585.
    const Size sizes[] = {
        {1, 1, "one pixel"},
        {3, 2, "odd row length"},
        {200, 120, "two stored blocks (72120 bytes of rows)"},
        {21845, 1, "a row of 65536 bytes with its filter byte: blocks of 65535 and 1"},
        {700, 600, "more than one IDAT chunk (1.26 MB)"},
    };
    for (const Size &s : sizes) {
        const Image image = pattern(s.width, s.height);
        const std::vector<uint8_t> bytes = lwsim::images::encodePngStored(image);
        const Decoded back = decodeWithLibpng(bytes);
        ASSERT_TRUE(back.ok) << s.what << ": " << back.message;
        EXPECT_EQ(back.image.width, s.width) << s.what;
        EXPECT_EQ(back.image.height, s.height) << s.what;
        EXPECT_TRUE(back.image.rgb == image.rgb) << s.what;
    }
}

TEST(PngStored, RowsThatFillExactlyOneBlock) {
    // The exact fit is the edge case: an encoder that opened an empty second block after a full
    // one would still decode, but its file would be 5 bytes longer than the 65603 expected below.
    const Image image = pattern(28, 771);  // (28 * 3 + 1) * 771 = 65535 bytes of rows
    const std::vector<uint8_t> bytes = lwsim::images::encodePngStored(image);
    // Signature, IHDR, one IDAT of the zlib header, one stored block and the checksum, IEND.
    EXPECT_EQ(bytes.size(), 8u + 25u + (12u + 2u + 5u + 65535u + 4u) + 12u);
    const Decoded back = decodeWithLibpng(bytes);
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_TRUE(back.image.rgb == image.rgb);
}

}  // namespace
