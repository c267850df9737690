// An 8-bit RGB image in memory, rows top to bottom, and the formats the host saves it in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim::images {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, row 0 at the top

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(size_t(w) * size_t(h) * 3, 0) {}
    uint8_t *pixel(int x, int y) { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
    const uint8_t *pixel(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Writers: the file is written under a temporary name in the same folder and renamed into
// place, so an existing file is either replaced whole or left as it was. On failure the
// result holds the reason.
using WriteResult = std::optional<std::string>;  // nullopt: written
WriteResult writeBmp(const Image &image, const std::string &path);  // 24-bit, bottom-up, rows padded to 4
WriteResult writeTga(const Image &image, const std::string &path);  // type 2, 24-bit, top-down
WriteResult writePng(const Image &image, const std::string &path);  // 8-bit RGB

// Readers of the same forms (round trips, tests, tools); null with `error` set on failure.
std::optional<Image> readBmp(const std::string &path, std::string &error);
std::optional<Image> readTga(const std::string &path, std::string &error);
std::optional<Image> readPng(const std::string &path, std::string &error);
// By extension (.bmp, .tga, .png; case-insensitive).
std::optional<Image> readImage(const std::string &path, std::string &error);

// PNG into memory, for measuring the encoder without the disk.
std::optional<std::vector<uint8_t>> encodePng(const Image &image, std::string &error);
// The same through libpng's own writer with its row filters (PNG_FILTER_* bits), zlib level
// and strategy: the benchmark's comparison of encoder choices.
struct PngEncoding {
    int filters;
    int level;
    int strategy;
};
std::optional<std::vector<uint8_t>> encodePngWithLibpng(const Image &image, std::string &error,
                                                        const PngEncoding &encoding);

}  // namespace lwsim::images
