// TGA type 2 (uncompressed true colour), 24 bits, B, G, R order; the origin bit (0x20 of the
// descriptor) is set, so rows run top to bottom.
#include "lwsim/formats/images/atomic_file.h"
#include "lwsim/formats/images/bgr.h"
#include "lwsim/formats/images/image.h"

#include <fstream>
#include <iterator>

namespace lwsim::images {

WriteResult writeTga(const Image &image, const std::string &path) {
    if (image.width <= 0 || image.height <= 0) return "the image is empty";
    // The header holds each dimension in 16 bits, so a larger one would lose its high bits.
    if (image.width > 0xFFFF || image.height > 0xFFFF) return "the image is too large for TGA";
    return writeFileAtomically(path, [&](std::FILE *f, std::string &why) {
        // Dimensions go low byte first: a width of 1920 (0x0780) is written 80 07.
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    uint8_t(image.width), uint8_t(image.width >> 8),
                                    uint8_t(image.height), uint8_t(image.height >> 8), 24, 0x20};
        if (std::fwrite(header, 1, sizeof header, f) != sizeof header) return why = "write failed", false;
        std::vector<uint8_t> row(size_t(image.width) * 3);
        for (int y = 0; y < image.height; ++y) {
            copyAsBgr(image.pixel(0, y), row.data(), size_t(image.width));
            if (std::fwrite(row.data(), 1, row.size(), f) != row.size()) return why = "write failed", false;
        }
        return true;
    });
}

std::optional<Image> readTga(const std::string &path, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes here, and so fails the size check below with
    // the same message as a wrong format.
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 18 || b[2] != 2 || b[16] != 24 || b[1] != 0)
        return error = path + ": not an uncompressed 24-bit TGA", std::nullopt;
    const int width = b[12] | (b[13] << 8), height = b[14] | (b[15] << 8);
    // Byte 0 is the length of an ID field between the header and the pixels, which is skipped.
    const size_t start = 18 + size_t(b[0]);
    // `start` is compared first so that the subtraction cannot wrap below zero. Bytes after the
    // pixels are allowed and ignored.
    if (width == 0 || height == 0 || b.size() < start || b.size() - start < size_t(width) * size_t(height) * 3)
        return error = path + ": truncated TGA", std::nullopt;
    const bool topDown = (b[17] & 0x20) != 0;
    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        const uint8_t *src = &b[start + size_t(row) * size_t(width) * 3];
        // Without the origin bit the file's first row is the bottom one: with height 4, row 0 goes
        // to y = 3 and row 3 to y = 0.
        uint8_t *dst = image.pixel(0, topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x) {
            // B, G, R in the file becomes R, G, B in the image, so the outer two bytes change
            // places.
            dst[x * 3] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3];
        }
    }
    return image;
}

}  // namespace lwsim::images
