// The module files loaded by the lwsim program (dlopen): a scene with Vantrix blocks plays
// under its expressions and is written back line for line; without the evaluator module
// the activation reports it and the items keep their keyed motion.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "vantrix_session.h"

namespace vantrix::test {
namespace {

namespace fs = std::filesystem;
using lwtest::readFile;

std::string env(const char *name) { return lwtest::envOr(name); }

lwtest::ProgramResult run(const TempDir &dir, const std::vector<std::string> &args) {
    // The program's install folder (where the options file goes) is inside the test's folder.
    fs::create_directories(dir.path() / "data" / "lwsim");
    lwtest::ProgramRun program{.argv = {env("LW_BIN_DIR") + "/lwsim"},
                               .captureDir = dir.path(),
                               .environment = {"XDG_DATA_HOME=" + (dir.path() / "data").string()}};
    program.argv.insert(program.argv.end(), args.begin(), args.end());
    return lwtest::runProgram(program);
}

// A modules folder holding copies of the named module files of the build.
std::string modules(const TempDir &dir, const std::vector<std::string> &names) {
    const fs::path folder = dir.path() / "modules";
    fs::create_directories(folder);
    for (const std::string &n : names) fs::copy_file(fs::path(env("LW_BIN_DIR")) / n, folder / n);
    return folder.string();
}

// CSV rows by "frame item" -> the nine channel values.
std::map<std::string, std::vector<double>> rows(const std::string &csv) {
    std::map<std::string, std::vector<double>> out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string frame, item, v;
        std::getline(fields, frame, ',');
        std::getline(fields, item, ',');
        std::vector<double> values;
        while (std::getline(fields, v, ',')) values.push_back(std::strtod(v.c_str(), nullptr));
        out[frame + " " + item] = values;
    }
    return out;
}

const std::string kExample = env("LW_SOURCE_DIR") + "/examples/vantrix.lws";

TEST(EndToEnd, ExampleSceneMovesUnderItsExpressions) {
    TempDir dir;
    const std::string mods = modules(dir, {"vantrix.p", "equation.p"});
    const lwtest::ProgramResult r = run(dir, {"play", kExample, "--modules", mods, "--csv", "--frames", "0:30:10"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto got = rows(r.out);
    struct Case {
        const char *row;
        int channel;
        double value;
    };
    const double t10 = 10.0 / 30.0;
    const double c = 1 + 0.25 * std::sin(t10 * M_PI * 4);
    const Case cases[] = {
        {"0 Orbiter1", 0, 1.5},                            // radius 1.5 * #ex
        {"0 Orbiter2", 0, 3.0},
        {"10 Orbiter1", 0, std::cos(t10 * 2) * 1.5},
        {"10 Orbiter2", 2, std::sin(t10 * 2) * 3.0},
        {"20 Orbiter1", 1, 20.0 / 60},                     // #frm / 60
        {"30 Orbiter2", 3, 90.0},                          // t*90 in degrees
        {"10 Bouncer", 1, 1.5},                            // abs(sin(t*pi))*2 held at its maximum
        {"30 Bouncer", 1, 0.0},
        {"10 Bouncer", 6, c},
        {"10 Bouncer", 7, 1 / c},                          // #def / #C
        {"10 Bouncer", 8, c},
        {"10 Bouncer", 4, 0.0},                            // no P text: the keyed value
    };
    for (const Case &k : cases) {
        ASSERT_TRUE(got.count(k.row)) << k.row << "\n" << r.out;
        EXPECT_NEAR(got.at(k.row)[size_t(k.channel)], k.value, 1e-5) << k.row << " channel " << k.channel;
    }
    // The handler's start wrote the options file into the install folder.
    EXPECT_EQ(readFile(dir.path() / "data" / "lwsim" / "vtxopts.cfg"),
              "Vantrix2 Options File\n=======================\nNumOptimizers=128\nLoadBinary=1\n");
}

TEST(EndToEnd, SavedSceneIsWrittenBackLineForLine) {
    TempDir dir;
    const std::string mods = modules(dir, {"vantrix.p", "equation.p"});
    const std::string out = (dir.path() / "saved.lws").string();
    const lwtest::ProgramResult r = run(dir, {"save", kExample, "-o", out, "--modules", mods});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(out), readFile(kExample));
}

// Two blocks of one scene, the first carrying a module-wide envelope: after a save the
// envelope is written once, by the first motion instance of the module's list.
TEST(EndToEnd, SharedBlocksAreWrittenOnceAndSurviveTheRoundTrip) {
    TempDir dir;
    const std::string mods = modules(dir, {"vantrix.p", "equation.p"});
    std::string scene = readFile(kExample);
    const std::string marker = "VTXID=1\n";
    const std::string withEnvelope =
        "VtxEnv=Slider,VtxChannels,2,0.000000,1.000000\n{ Envelope\n  1\n  Key 4 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n"
        "EndVtxEnv\n";
    const size_t at = scene.find("EndofData\n", scene.find(marker));
    ASSERT_NE(at, std::string::npos);
    scene.insert(at, withEnvelope);
    const fs::path in = dir.path() / "shared.lws";
    std::ofstream(in) << scene;
    const std::string once = (dir.path() / "once.lws").string(), twice = (dir.path() / "twice.lws").string();
    ASSERT_EQ(run(dir, {"save", in.string(), "-o", once, "--modules", mods}).status, 0);
    ASSERT_EQ(run(dir, {"save", once, "-o", twice, "--modules", mods}).status, 0);
    const std::string saved = readFile(once);
    size_t count = 0;
    for (size_t p = saved.find("VtxEnv="); p != std::string::npos; p = saved.find("VtxEnv=", p + 1)) ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(saved.find("  Key 4 0 0 0 0 0 0 0 0"), std::string::npos);
    EXPECT_EQ(readFile(twice), saved);
}

// Channel instances inside the envelopes of the channels they drive: they play, and a save
// writes their blocks back inside the same envelopes.
TEST(EndToEnd, ChannelExpressionsPlayAndAreSavedInTheirEnvelopes) {
    TempDir dir;
    const std::string mods = modules(dir, {"vantrix.p", "equation.p"});
    const std::string scene = env("LW_SOURCE_DIR") + "/examples/channels.lws";
    const lwtest::ProgramResult r = run(dir, {"play", scene, "--modules", mods, "--csv", "--frames", "0:30:10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto got = rows(r.out);
    struct Case {
        const char *row;
        int channel;
        double value;
    };
    const double t10 = 10.0 / 30.0, t20 = 20.0 / 30.0;
    const Case cases[] = {
        {"10 Bouncer", 1, std::fabs(std::sin(t10 * 3)) * 2},   // Y: abs(sin(t*3))*2
        {"20 Bouncer", 1, std::fabs(std::sin(t20 * 3)) * 2},
        {"0 Bouncer", 0, -1.0 + 3},                            // X: the pendulum a quarter second earlier, + 3
        {"20 Bouncer", 0, (-1.0 + 2 * (t20 - 0.25)) + 3},     // the pendulum runs -1 to 1 in one second
        {"10 Bouncer", 7, (0.5 + 0.75 * t10) * 2},             // YS: #def*2 within 0.5 .. 3
        {"30 Bouncer", 7, 2.5},
        {"10 Pendulum", 0, -1.0 + 2 * t10},                    // keyed, no instance
    };
    for (const Case &k : cases) {
        ASSERT_TRUE(got.count(k.row)) << k.row << "\n" << r.out;
        EXPECT_NEAR(got.at(k.row)[size_t(k.channel)], k.value, 1e-5) << k.row << " channel " << k.channel;
    }
    const std::string out = (dir.path() / "saved.lws").string();
    ASSERT_EQ(run(dir, {"save", scene, "-o", out, "--modules", mods}).status, 0);
    EXPECT_EQ(readFile(out), readFile(scene));
}

// The morph example: the sheet's points blend towards the wave object and its own bulge map,
// as `play --points` prints them; the rider follows a point between the two objects.
TEST(EndToEnd, TheMorphExampleDeformsItsSheet) {
    TempDir dir;
    const std::string mods = modules(dir, {"vantrix.p", "equation.p"});
    const std::string scene = env("LW_SOURCE_DIR") + "/examples/morph.lws";
    const lwtest::ProgramResult r =
        run(dir, {"play", scene, "--modules", mods, "--points", "--csv", "--frames", "30", "--item", "sheet"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<int, std::vector<double>> points;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frame,item,point,x,y,z");
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string frame, item, index, v;
        std::getline(fields, frame, ',');
        std::getline(fields, item, ',');
        std::getline(fields, index, ',');
        while (std::getline(fields, v, ',')) points[std::stoi(index)].push_back(std::strtod(v.c_str(), nullptr));
    }
    ASSERT_EQ(points.size(), 25u);
    // A = (1 - cos 3t) / 2 blends towards the wave (y = 0.75 sin 1.5x), then B = (1 - cos 2t) / 2
    // towards the bulge map (point 12 raised by 1.5, its eight neighbours by 0.6).
    const double a = (1 - std::cos(3.0)) / 2, b = (1 - std::cos(2.0)) / 2;
    auto wave = [](double x) { return 0.75 * std::sin(1.5 * x); };
    const struct {
        int point;
        double x, y;
    } cases[] = {
        {0, -2, a * wave(-2)},                  // a corner: not in the map, whose blend skips it
        {12, 0, a * wave(0) * (1 - b) + 1.5 * b},
        {13, 1, a * wave(1) * (1 - b) + 0.6 * b},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(points[c.point].size(), 3u);
        EXPECT_NEAR(points[c.point][0], c.x, 1e-5) << c.point;
        EXPECT_NEAR(points[c.point][1], c.y, 1e-5) << c.point;
    }
}

TEST(EndToEnd, WithoutTheEvaluatorItemsKeepTheirKeyedMotion) {
    TempDir dir;
    const std::string mods = modules(dir, {"vantrix.p"});
    const lwtest::ProgramResult r = run(dir, {"play", kExample, "--modules", mods, "--csv", "--frames", "10:10"});
    EXPECT_EQ(r.status, 1) << "the module's errors fail the run: " << r.err;
    EXPECT_NE(r.err.find("Unable to access evaluation plugin"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Please install the plugin 'Equation.p'"), std::string::npos) << r.err;
    const auto got = rows(r.out);
    ASSERT_TRUE(got.count("10 Orbiter1")) << r.out;
    EXPECT_EQ(got.at("10 Orbiter1")[0], 0.0);
    EXPECT_EQ(got.at("10 Bouncer")[1], 0.0);
}

}  // namespace
}  // namespace vantrix::test
