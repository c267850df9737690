// Uncompressed 24-bit BMP: 14-byte file header, 40-byte info header, rows bottom-up in
// B, G, R order, each padded to a multiple of 4 bytes.
#include "lwsim/formats/images/atomic_file.h"
#include "lwsim/formats/images/bgr.h"
#include "lwsim/formats/images/image.h"

#include <fstream>
#include <iterator>

namespace lwsim::images {

namespace {

// Header fields are put together and taken apart one byte at a time, lowest first, so they do not
// depend on the machine's byte order. The writer checks the total size, then gives the atomic file
// writer a callback that emits 54 header bytes and one padded row after another. The reader loads
// the whole file and checks the header against the bytes present before it copies pixels. Both
// take their row stride from the same rounding.
void put16(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
uint32_t get32(const uint8_t *p) { return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

// Adding 3 and clearing the low two bits rounds up: width 5 gives 15, then 18, then 16; width 4
// stays at 12.
size_t rowBytes(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

}  // namespace

WriteResult writeBmp(const Image &image, const std::string &path) {
    if (image.width <= 0 || image.height <= 0) return "the image is empty";
    const size_t stride = rowBytes(image.width);
    const size_t dataSize = stride * size_t(image.height);
    // The size fields hold 32 bits and the first counts the 54 header bytes too, so this must
    // precede the narrowing casts below.
    if (dataSize > 0xFFFFFFFFu - 54) return "the image is too large for BMP";
    return writeFileAtomically(path, [&](std::FILE *f, std::string &why) {
        std::vector<uint8_t> h;
        h.push_back('B');
        h.push_back('M');
        put32(h, uint32_t(54 + dataSize));
        put32(h, 0);
        put32(h, 54);
        put32(h, 40);
        put32(h, uint32_t(image.width));
        put32(h, uint32_t(image.height));  // positive: bottom-up
        put16(h, 1);
        put16(h, 24);
        put32(h, 0);  // no compression
        put32(h, uint32_t(dataSize));
        put32(h, 2835);  // 72 dpi
        put32(h, 2835);
        put32(h, 0);
        put32(h, 0);
        if (std::fwrite(h.data(), 1, h.size(), f) != h.size()) return why = "write failed", false;
        // copyAsBgr writes only width * 3 bytes, so the padding zeroed here stays zero for every
        // row.
        std::vector<uint8_t> row(stride, 0);
        for (int y = image.height - 1; y >= 0; --y) {
            copyAsBgr(image.pixel(0, y), row.data(), size_t(image.width));
            if (std::fwrite(row.data(), 1, stride, f) != stride) return why = "write failed", false;
        }
        return true;
    });
}

std::optional<Image> readBmp(const std::string &path, std::string &error) {
    // A file that cannot be opened reads as empty and fails the length check below.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return error = path + ": not a BMP file", std::nullopt;
    const uint32_t offset = get32(&b[10]);
    const int32_t width = int32_t(get32(&b[18]));
    const int32_t rawHeight = int32_t(get32(&b[22]));
    if (get16(&b[28]) != 24 || get32(&b[30]) != 0) return error = path + ": not an uncompressed 24-bit BMP", std::nullopt;
    // A negative height means top-down rows; these bounds keep its negation from overflowing.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 65536 || rawHeight > 65536 || rawHeight < -65536)
        return error = path + ": bad BMP size", std::nullopt;
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    const size_t stride = rowBytes(width);
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > b.size() || b.size() - offset < stride * size_t(height))
        return error = path + ": truncated BMP", std::nullopt;
    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        const uint8_t *src = &b[offset + stride * size_t(row)];
        uint8_t *dst = image.pixel(0, bottomUp ? height - 1 - row : row);
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 3 + 2];
            dst[x * 3 + 1] = src[x * 3 + 1];
            dst[x * 3 + 2] = src[x * 3];
        }
    }
    return image;
}

}  // namespace lwsim::images
