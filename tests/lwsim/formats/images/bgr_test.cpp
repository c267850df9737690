// BMP and TGA store pixels as B, G, R: the word-at-a-time conversion gives every pixel's bytes
// swapped, at every length around its blocks of pixels, and both files read back the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "lwsim/formats/images/bgr.h"
#include "lwsim/formats/images/image.h"

namespace lwsim::images {
namespace {

TEST(Bgr, EveryPixelHasRedAndBlueSwapped) {
    for (size_t pixels = 0; pixels <= 70; ++pixels) {
        // The output has one byte more than the pixels need, preset to 0xEE, to show a block write
        // that runs over the end. At 0 pixels that guard is the whole buffer.
        std::vector<uint8_t> rgb(pixels * 3), bgr(pixels * 3 + 1, 0xEE);
        // Steps of 7 make the three bytes of a pixel differ, so a missed swap shows: the first
        // pixel is 1, 8, 15 and must come out as 15, 8, 1.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7 + 1);
        copyAsBgr(rgb.data(), bgr.data(), pixels);
        for (size_t x = 0; x < pixels; ++x) {
            EXPECT_EQ(bgr[3 * x], rgb[3 * x + 2]) << pixels << " pixels, pixel " << x;
            EXPECT_EQ(bgr[3 * x + 1], rgb[3 * x + 1]) << pixels << " pixels, pixel " << x;
            EXPECT_EQ(bgr[3 * x + 2], rgb[3 * x]) << pixels << " pixels, pixel " << x;
        }
        EXPECT_EQ(bgr.back(), 0xEE) << pixels << " pixels: a byte past the end was written";
    }
}

TEST(Bgr, BmpAndTgaFilesReadBackTheImage) {
    struct Format {
        const char *extension;
        // The result converts to true on failure, which is why the call below sits in
        // ASSERT_FALSE; the reader instead returns an empty optional and fills the error string.
        WriteResult (*write)(const Image &, const std::string &);
        std::optional<Image> (*read)(const std::string &, std::string &);
    };
    const Format formats[] = {{".bmp", writeBmp, readBmp}, {".tga", writeTga, readTga}};
    for (const Format &format : formats)
        for (const int width : {1, 15, 16, 17, 33, 257}) {
            // BMP pads each row to a multiple of 4 bytes: width 16 gives 48 bytes and no padding,
            // width 17 gives 51 and one byte of it. Five rows also expose a wrong row order.
            Image image(width, 5);
            for (size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = uint8_t(i * 13 + 5);
            // The process id in the name keeps test runs going on at the same time from
            // overwriting each other's file.
            const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                               ("lwsim-bgr-test-" + std::to_string(::getpid()) + format.extension);
            ASSERT_FALSE(format.write(image, file.string()));
            std::string error;
            const auto back = format.read(file.string(), error);
            // Removed before the checks, so that a failed read does not leave the file behind.
            std::filesystem::remove(file);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(back->width, width);
            EXPECT_TRUE(back->rgb == image.rgb) << format.extension << ", " << width << " pixels wide";
        }
}

}  // namespace
}  // namespace lwsim::images
