// `lwsim view` end to end: a marker null moving along X drawn into frames and a contact
// sheet (the sheet's cells are the frames, in order, the marker shifting by the pixels the
// zoom gives), handlers evaluated as play evaluates them, and the input it refuses.
#include "run_program.h"

#include "lwsim/formats/images/image.h"
#include "lwsim/formats/lwo/lwo_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lwtest::envOr;
using lwtest::ProgramResult;

// Draws small scenes with the view command, reads the PNG files back and measures where the lit
// pixels lie. The scene text comes from markerScene, which builds each motion channel with
// channel; TempDir stores it, lwsim runs the program on it, and readPng with markerX turns the
// picture into a position. Expected positions follow from perspective: an offset of X units shifts
// the image by X * zoom * half the frame height / depth pixels. The remaining tests cover refused
// arguments and a scene without a camera.
constexpr int kWidth = 160, kHeight = 120;
// At these values a unit of X is 2 * 60 / 10 = 12 pixels. The zoom and frame size are also spelled
// out as text in the scenes, so the two must change together, while the depth goes into the
// marker's Z channel from here.
constexpr double kZoom = 2.0, kDepth = 10.0;

// Owns a unique folder for one test and removes it at the end, so scenes, modules and pictures of
// different tests never meet.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lwsim-view-XXXXXX").string();
        // The X characters are replaced in place, so the path is copied from the pattern only
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        fs::create_directory(path_ / "modules");
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    std::string write(const std::string &name, const std::string &text) const {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program is started on it.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return file(name);
    }
    std::string modules() const { return file("modules"); }

private:
    fs::path path_;
};

// The arguments follow the "view" word, so they begin with the scene. Captured output goes into
// the temporary folder itself.
ProgramResult lwsim(const TempDir &dir, std::vector<std::string> args) {
    lwtest::ProgramRun run{.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim", "view"}, .captureDir = dir.file("")};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    return lwtest::runProgram(run);
}

// One channel's envelope: (value, time) keys, linear.
std::string channel(int index, const std::vector<std::pair<double, double>> &keys) {
    std::string s = "Channel " + std::to_string(index) + "\n{ Envelope\n  " + std::to_string(keys.size()) + "\n";
    // The value comes before the time, and to_string writes six decimals: the pair {1, 0.1}
    // becomes "Key 1.000000 0.100000 3 ...".
    for (const auto &[value, time] : keys) s += "  Key " + std::to_string(value) + " " + std::to_string(time) + " 3 0 0 0 0 0 0\n";
    return s + "  Behaviors 1 1\n}\n";
}

// A marker null at depth 10 moving from X -1 (frame 0) to X 1 (frame 3), and a camera at the
// origin with zoom 2 and a 160x120 frame; `extra` goes inside the null's block.
std::string markerScene(const std::string &camera = "ZoomFactor 2\nFrameSize 160 120\n", const std::string &extra = "",
                        const std::string &range = "FirstFrame 0\nLastFrame 3\n") {
    std::string s = "LWSC\n5\n\n" + range + "FramesPerSecond 30\n\nAddNullObject 10000000 Marker\nObjectMotion\nNumChannels 9\n";
    // At 30 frames a second the second X key, at 0.1 s, falls on frame 3, so X at frame n is -1 +
    // 2n/3: -1, -1/3, 1/3 and 1.
    s += channel(0, {{-1, 0}, {1, 0.1}}) + channel(1, {{0, 0}}) + channel(2, {{kDepth, 0}});
    // Channels 3 to 5 are the rotations, held at 0, and 6 to 8 the scales, held at 1.
    for (int c = 3; c < 9; ++c) s += channel(c, {{c < 6 ? 0.0 : 1.0, 0}});
    s += extra + "\n";
    // An empty camera text leaves the whole camera block out, which the default view test relies
    // on.
    if (!camera.empty()) s += "AddCamera 30000000\nCameraName Camera\n" + camera;
    return s;
}

// One differing colour byte is enough, so the test does not depend on the colour an item is drawn
// in.
bool lit(const lwsim::images::Image &image, int x, int y) {
    const uint8_t *p = image.pixel(x, y);
    return p[0] != 34 || p[1] != 36 || p[2] != 44;  // the background
}

// The mean x of the lit pixels of a region (a frame's size by default) above the frame number.
double markerX(const lwsim::images::Image &image, int left = 0, int top = 0, int width = kWidth, int height = kHeight) {
    double sum = 0;
    long n = 0;
    // The bottom 14 rows hold the frame number, whose lit pixels would pull the mean away from the
    // marker.
    for (int y = top; y < top + height - 14; ++y)
        for (int x = left; x < left + width; ++x)
            if (lit(image, x, y)) {
                // Counted from the region's left edge, so a sheet cell and a single frame give
                // comparable numbers.
                sum += x - left;
                ++n;
            }
    // A real mean is at least 0, so -1 can only mean that nothing was lit.
    return n ? sum / double(n) : -1;
}

// Uses EXPECT because ASSERT needs a function returning void; a picture that cannot be read is
// recorded as a failure with its error, and the caller gets a default Image.
lwsim::images::Image readPng(const std::string &path) {
    std::string error;
    auto image = lwsim::images::readPng(path, error);
    EXPECT_TRUE(image) << error;
    return image ? *image : lwsim::images::Image{};
}

TEST(View, ASheetOfFourFramesHoldsTheFramesInOrder) {
    TempDir dir;
    const std::string scene = dir.write("marker.lws", markerScene());
    // The trailing slash asks for a folder with one PNG per frame. The test does not create the
    // folder itself.
    const ProgramResult frames = lwsim(dir, {scene, "--modules", dir.modules(), "-o", dir.file("frames/")});
    ASSERT_EQ(frames.status, 0) << frames.err;
    // The cell size equals the camera's frame size, which is what allows the byte-for-byte
    // comparison below.
    const ProgramResult sheet = lwsim(dir, {scene, "--modules", dir.modules(), "--sheet", "2x2", "--size", "160x120",
                                            "-o", dir.file("sheet.png")});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_NE(sheet.err.find("sheet.png"), std::string::npos) << sheet.err;  // the file written is named

    const lwsim::images::Image whole = readPng(dir.file("sheet.png"));
    // Two cells and three gaps of 2 pixels, left, between and right: 2 * 160 + 6 = 326 wide, and
    // likewise 246 high.
    ASSERT_EQ(whole.width, 2 * kWidth + 3 * 2);
    ASSERT_EQ(whole.height, 2 * kHeight + 3 * 2);
    const double step = (2.0 / 3.0) * kZoom * (kHeight / 2.0) / kDepth;  // pixels a frame: 8
    for (int n = 0; n < 4; ++n) {
        const lwsim::images::Image frame = readPng(dir.file("frames/marker_000" + std::to_string(n) + ".png"));
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        // Cells fill row by row, each starting after its gap: cell 3 is in column 1, row 1, so
        // left is 164 and top is 124.
        const int left = 2 + (n % 2) * (kWidth + 2), top = 2 + (n / 2) * (kHeight + 2);
        // Differences are summed over the cell, so a wrong picture gives one failure rather than
        // one for each byte.
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int k = 0; k < 3; ++k) differing += whole.pixel(left + x, top + y)[k] != frame.pixel(x, y)[k];
        EXPECT_EQ(differing, 0) << "cell " << n;
        // The centre is 80 and a unit is 12 pixels, so the four cells expect 68, 76, 84 and 92.
        const double expected = kWidth / 2.0 + (-1.0 + 2.0 * n / 3.0) * kZoom * (kHeight / 2.0) / kDepth;
        EXPECT_NEAR(markerX(whole, left, top), expected, 1.0) << "cell " << n;
        // Measured against the first cell, a constant offset cancels out and only the order and
        // spacing of the frames count.
        EXPECT_NEAR(markerX(whole, left, top) - markerX(whole, 2, 2), n * step, 1.0) << "cell " << n;
    }
}

TEST(View, HandlersMoveWhatIsDrawnAsTheyMoveWhatIsPlayed) {
    TempDir dir;
    // Both scenes run with this module present, so the handler block is the only difference
    // between them.
    fs::copy_file(fs::path(LW_TINY_MODULES) / "lwsim_test_tiny.p", dir.file("modules/tiny.p"));
    const std::string plain = dir.write("plain.lws", markerScene());
    const std::string shifted =
        dir.write("shifted.lws", markerScene("ZoomFactor 2\nFrameSize 160 120\n",
                                             "Plugin ItemMotionHandler 1 TinyShift\nshift 1.5\nEndPlugin\n"));
    // With a single frame asked for, -o can name the PNG file directly.
    ASSERT_EQ(lwsim(dir, {plain, "--modules", dir.modules(), "--frames", "0", "-o", dir.file("plain.png")}).status, 0);
    const ProgramResult r = lwsim(dir, {shifted, "--modules", dir.modules(), "--frames", "0", "-o", dir.file("shifted.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The handler adds 1.5 to X, so at frame 0 the marker goes from -1 to 0.5 and its mean from
    // about 68 to 86.
    const double shift = 1.5 * kZoom * (kHeight / 2.0) / kDepth;  // 18 pixels
    EXPECT_NEAR(markerX(readPng(dir.file("shifted.png"))) - markerX(readPng(dir.file("plain.png"))), shift, 1.0);
}

TEST(View, DisplacedPointsAreDrawnWhereTheHandlerPutsThem) {
    TempDir dir;
    // A square of side 1 at depth 10, and the morph handler doubling every point's X.
    lwsim::lwo::Mesh mesh;
    mesh.format = "LWO2";
    lwsim::lwo::Layer &layer = mesh.layers.emplace_back();
    layer.number = 1;
    // The depth is in the points themselves, since the scene gives the object no motion.
    layer.points = {{-0.5f, -0.5f, 10}, {0.5f, -0.5f, 10}, {0.5f, 0.5f, 10}, {-0.5f, 0.5f, 10}};
    layer.vertexIndices = {0, 1, 2, 3};
    layer.polygons.push_back(lwsim::lwo::Polygon{.vertexCount = 4});
    const std::vector<uint8_t> bytes = lwsim::lwo::writeObject(mesh);
    // The scenes name square.lwo without a folder and the runs pass no --content, so the object is
    // written beside them.
    std::ofstream(dir.file("square.lwo"), std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // The text stops right after the object line so that the handler block can follow it and
    // belong to that object; the camera comes later, from tail.
    const std::string head = "LWSC\n5\n\nFirstFrame 0\nLastFrame 0\n\nLoadObjectLayer 1 10000000 square.lwo\n";
    const std::string tail = "\nAddCamera 30000000\nCameraName Camera\nZoomFactor 2\nFrameSize 160 120\n";
    const std::string plain = dir.write("plain.lws", head + tail);
    const std::string morphed = dir.write(
        "morphed.lws", head + "Plugin DisplacementHandler 1 Vantrix_Morph\nVER=2\nX=x*2\nEndofData\nEndPlugin\n" + tail);
    // The morph handler is a built module, so this test loads from the program's own folder
    // instead of the empty temporary one.
    const std::string modules = envOr("LW_BIN_DIR", ".");
    if (!fs::exists(modules + "/vantrix.p")) GTEST_SKIP() << "vantrix is not built";
    // Both scenes run from frame 0 to frame 0, so a file name is accepted for -o without --frames.
    for (const auto &scene : {plain, morphed}) {
        const ProgramResult r = lwsim(dir, {scene, "--modules", modules, "-o", scene + ".png"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Distance between the outermost lit columns, again without the frame number's rows. If
    // nothing is lit the result is negative, so a blank picture cannot match.
    auto litWidth = [](const lwsim::images::Image &image) {
        int left = image.width, right = -1;
        for (int y = 0; y < image.height - 14; ++y)
            for (int x = 0; x < image.width; ++x)
                if (lit(image, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    // The plain square spans 12 pixels; doubling X moves its sides from 0.5 to 1 either way, which
    // gives 24.
    const double side = kZoom * (kHeight / 2.0) / 10.0;  // 12 pixels a unit
    EXPECT_NEAR(litWidth(readPng(plain + ".png")), side, 1.0);
    EXPECT_NEAR(litWidth(readPng(morphed + ".png")), 2 * side, 1.0);
}

TEST(View, BadInputIsRefusedWithAClearMessage) {
    TempDir dir;
    const std::string scene = dir.write("marker.lws", markerScene());
    const std::string zoomless = dir.write("zoomless.lws", markerScene("ZoomFactor 0\nFrameSize 160 120\n"));
    const std::string backwards =
        dir.write("backwards.lws", markerScene("ZoomFactor 2\n", "", "FirstFrame 10\nLastFrame 5\n"));
    struct Case {
        std::vector<std::string> args;
        // Only a part of the expected error text, looked for anywhere in stderr.
        const char *message;
    };
    const std::string out = dir.file("out.png");
    // Several cases sit just past a limit: a side of 16385 against 16384, or frames 0:4, which are
    // five, for four cells. With 200 columns of 100 pixels each side is allowed, but the sheet
    // would be over 20000 wide.
    const std::vector<Case> cases = {
        {{zoomless, "--frames", "0", "-o", out}, "camera \"Camera\": the zoom factor is 0; it must be above 0"},
        {{scene, "--frames", "5:4", "-o", out}, "--frames: the last frame comes before the first, so the range is empty"},
        {{backwards, "-o", out}, "the scene's frames run from 10 to 5, which holds no frame; give --frames"},
        {{scene, "--frames", "0", "--size", "0x480", "-o", out}, "--size is 0x480: each side must be 1 to 16384 pixels"},
        {{scene, "--frames", "0", "--size", "16385x10", "-o", out}, "--size is 16385x10: each side must be 1 to 16384"},
        {{scene, "--frames", "0", "--size", "big", "-o", out}, "--size takes WxH in pixels, such as 1024x768, not \"big\""},
        {{scene, "--frames", "0:4", "--sheet", "2x2", "-o", out}, "--sheet 2x2 has 4 cells for 5 frames"},
        {{scene, "--sheet", "0x2", "-o", out}, "--sheet takes COLSxROWS, such as 4x3, not \"0x2\""},
        {{scene, "--sheet", "200x2", "--size", "100x100", "-o", out}, "pixels, above 16384 a side"},
        {{scene, "--sheet", "2x2", "-o", dir.file("")}, "--sheet writes one image: -o names a file"},
        {{scene, "--camera", "Nope", "-o", out}, "no camera named \"Nope\" (its cameras: Camera)"},
        {{scene, "-o", out}, "4 frames need -o DIR/ (one PNG each) or --sheet COLSxROWS"},
        {{scene}, "no output given"},
        {{scene, "--frames"}, "--frames needs a value"},
        {{scene, "--colour", "-o", out}, "unknown option --colour"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        // Inserted after the scene and not at the end, so that a closing "--frames" remains last
        // and really lacks its value.
        args.insert(args.begin() + 1, {"--modules", dir.modules()});
        const ProgramResult r = lwsim(dir, args);
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(std::string("lwsim view: ")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // All cases share this path, so a file written by one would also fail the cases after it.
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
}

TEST(View, WithoutACameraItDrawsFromADefaultViewAndSaysSo) {
    TempDir dir;
    const std::string scene = dir.write("bare.lws", markerScene(""));
    const ProgramResult r = lwsim(dir, {scene, "--modules", dir.modules(), "--frames", "0", "-o", dir.file("bare.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("has no camera: drawing from a default view"), std::string::npos) << r.err;
    const lwsim::images::Image image = readPng(dir.file("bare.png"));
    EXPECT_EQ(image.width, 640);  // the default frame
    // The marker is at X -1 in this frame, yet the default view centres on it. The image's own
    // size is passed because markerX otherwise assumes 160x120.
    EXPECT_NEAR(markerX(image, 0, 0, image.width, image.height), 320, 12);  // the only item, in the middle
}

}  // namespace
