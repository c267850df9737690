// PNG files written in slices on several threads read back pixel for pixel through libpng,
// whatever the number of slices, the size and the content of the image, and whichever
// deflater, filter and handling of repeated rows the encoder is set to.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "lwsim/formats/images/image.h"
#include "lwsim/formats/images/png_stream.h"

namespace lwsim::images {
namespace {

// Line art (a grid on a flat background) with a band of noise, which no filter helps.
Image testImage(int width, int height, unsigned seed) {
    Image image(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t *p = image.pixel(x, y);
            const bool line = x % 17 == 0 || y % 13 == 0;
            const bool noise = y > height / 2 && y < height / 2 + 9;
            for (int c = 0; c < 3; ++c)
                p[c] = noise ? uint8_t(random()) : line ? uint8_t(200 + 20 * c) : uint8_t(40);
        }
    return image;
}

// One colour throughout: every row but the first repeats the one above, to the last row.
Image flatImage(int width, int height) {
    Image image(width, height);
    for (size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = uint8_t(90 + i % 3);
    return image;
}

struct Choice {
    const char *name;
    PngStreamSettings settings;
};
constexpr auto kLibdeflate = PngDeflater::libdeflate, kZlib = PngDeflater::zlib;
constexpr auto kStandard = PngZlibStrategy::standard, kRle = PngZlibStrategy::runLength;
// Small slices put slice boundaries inside runs of repeated rows and between them.
const Choice kChoices[] = {
    {"the defaults", {}},
    {"libdeflate 1, up, small slices", {kLibdeflate, 1, kStandard, PngFilter::up, true, 3, 5000}},
    {"libdeflate 6, per row, small slices", {kLibdeflate, 6, kStandard, PngFilter::perRow, true, 4, 7000}},
    {"libdeflate 12, per row, every row deflated", {kLibdeflate, 12, kStandard, PngFilter::perRow, false, 2, 9000}},
    {"libdeflate 1, none", {kLibdeflate, 1, kStandard, PngFilter::none, true, 3, 5000}},
    {"libdeflate 1, sub", {kLibdeflate, 1, kStandard, PngFilter::sub, true, 0, 5000}},
    {"zlib 1, up, small slices", {kZlib, 1, kStandard, PngFilter::up, true, 3, 5000}},
    {"zlib 6, per row, every row deflated", {kZlib, 6, kStandard, PngFilter::perRow, false, 5, 6000}},
    {"zlib 1, run-length, up, one thread", {kZlib, 1, kRle, PngFilter::up, true, 1, 4000}},
};

std::filesystem::path scratchFile(const char *name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".png");
}

TEST(Png, SlicedFilesReadBackPixelForPixel) {
    struct Case {
        const char *what;
        Image image;
    };
    const Case cases[] = {
        {"one pixel", testImage(1, 1, 1)},
        {"fewer rows than a slice", testImage(3, 2, 2)},
        {"grid", testImage(640, 480, 3)},
        {"slices of uneven sizes", testImage(257, 1001, 4)},
        {"wide rows: a dictionary of part of a row", testImage(2048, 64, 5)},
        {"one colour, repeated to the last row", flatImage(300, 200)},
        {"one colour, one row", flatImage(5000, 1)},
    };
    const std::filesystem::path file = scratchFile("lwsim-png-test-");
    for (const Choice &choice : kChoices)
        for (const Case &c : cases) {
            const Image &image = c.image;
            SCOPED_TRACE(std::string(c.what) + " by " + choice.name);
            std::string error;
            const auto bytes = encodePngStream(image, error, choice.settings);
            ASSERT_TRUE(bytes) << error;
            {
                std::FILE *f = std::fopen(file.c_str(), "wb");
                ASSERT_NE(f, nullptr);
                ASSERT_EQ(std::fwrite(bytes->data(), 1, bytes->size(), f), bytes->size());
                std::fclose(f);
            }
            const auto back = readPng(file.string(), error);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(back->width, image.width);
            EXPECT_EQ(back->height, image.height);
            EXPECT_TRUE(back->rgb == image.rgb);
        }
    std::filesystem::remove(file);
}

TEST(Png, TheWriterSavesThroughTheSlicedEncoder) {
    const Image image = testImage(300, 200, 7);
    const std::filesystem::path file = scratchFile("lwsim-png-writer-");
    ASSERT_FALSE(writePng(image, file.string()));
    std::string error;
    const auto back = readPng(file.string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->rgb == image.rgb);
    std::filesystem::remove(file);
}

TEST(Png, LineArtStaysSmall) {
    // A grid is mostly rows equal to the one above: far below the raw size, and near what
    // libpng writes trying every filter at zlib's default level. (Slices of a few rows would
    // not be: no run of repeated rows crosses a slice's edge.)
    Image image(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if (x % 16 == 0 || y % 16 == 0) image.pixel(x, y)[1] = 255;
    std::string error;
    const auto libpng = encodePngWithLibpng(image, error, {0xF8, 6, 0});  // every filter, level 6
    ASSERT_TRUE(libpng) << error;
    const auto sliced = encodePngStream(image, error);
    ASSERT_TRUE(sliced) << error;
    EXPECT_LT(sliced->size(), image.rgb.size() / 100);
    EXPECT_LE(double(sliced->size()), 1.5 * double(libpng->size()));
}

}  // namespace
}  // namespace lwsim::images
