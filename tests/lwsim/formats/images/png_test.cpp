// PNG files written in slices on several threads read back pixel for pixel through libpng,
// whatever the number of slices, the size and the content of the image.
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

TEST(Png, SlicedFilesReadBackPixelForPixel) {
    struct Case {
        int width, height;
        unsigned threads;
    };
    const Case cases[] = {
        {1, 1, 0}, {3, 2, 4},        // fewer rows than a slice
        {640, 480, 1}, {640, 480, 3}, {640, 480, 16},
        {257, 1001, 7},              // slices of uneven sizes
        {2048, 64, 8},               // wide rows: a dictionary of part of a row
    };
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("lwsim-png-test-" + std::to_string(::getpid()) + ".png");
    for (const Case &c : cases) {
        const Image image = testImage(c.width, c.height, unsigned(c.width * 31 + c.height));
        std::string error;
        const auto bytes = encodePngStream(image, error, c.threads);
        ASSERT_TRUE(bytes) << error;
        {
            std::FILE *f = std::fopen(file.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(bytes->data(), 1, bytes->size(), f), bytes->size());
            std::fclose(f);
        }
        const auto back = readPng(file.string(), error);
        ASSERT_TRUE(back) << c.width << "x" << c.height << " in " << c.threads << " slices: " << error;
        EXPECT_EQ(back->width, c.width);
        EXPECT_EQ(back->height, c.height);
        EXPECT_TRUE(back->rgb == image.rgb) << c.width << "x" << c.height << " in " << c.threads << " slices";
    }
    std::filesystem::remove(file);
}

TEST(Png, TheWriterSavesThroughTheSlicedEncoder) {
    const Image image = testImage(300, 200, 7);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("lwsim-png-writer-" + std::to_string(::getpid()) + ".png");
    ASSERT_FALSE(writePng(image, file.string()));
    std::string error;
    const auto back = readPng(file.string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->rgb == image.rgb);
    std::filesystem::remove(file);
}

TEST(Png, LineArtStaysSmall) {
    // A grid is mostly rows equal to the one above: far below the raw size.
    Image image(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if (x % 16 == 0 || y % 16 == 0) image.pixel(x, y)[1] = 255;
    std::string error;
    const auto sliced = encodePngStream(image, error, 8);
    const auto libpng = encodePngWithLibpng(image, error, {0xF8, 6, 0});  // every filter, level 6
    ASSERT_TRUE(sliced && libpng);
    EXPECT_LT(sliced->size(), image.rgb.size() / 100);
    EXPECT_LE(double(sliced->size()), 1.5 * double(libpng->size()));
}

}  // namespace
}  // namespace lwsim::images
