// The item functions through the lwsim program: scene files whose items follow, lag and
// mirror each other play under vantrix.p and equation.p loaded by dlopen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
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

// lwsim play on the scene with the build's two modules; CSV on stdout.
lwtest::ProgramResult play(const TempDir &dir, const std::string &scene, const std::string &frames) {
    const fs::path modules = dir.path() / "modules";
    fs::create_directories(modules);
    for (const char *m : {"vantrix.p", "equation.p"}) fs::copy_file(fs::path(env("LW_BIN_DIR")) / m, modules / m);
    fs::create_directories(dir.path() / "data" / "lwsim");  // the install folder, for the options file
    return lwtest::runProgram({.argv = {env("LW_BIN_DIR") + "/lwsim", "play", scene, "--modules", modules.string(),
                                        "--csv", "--frames", frames},
                               .captureDir = dir.path(),
                               .environment = {"XDG_DATA_HOME=" + (dir.path() / "data").string()}});
}

// CSV rows by "frame item" -> the nine channel values (rotations in degrees).
std::map<std::string, std::vector<double>> rows(const std::string &csv) {
    std::map<std::string, std::vector<double>> out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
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

// A null with keyed X (pairs of time, value; linear) and an optional Vantrix block.
std::string null(int index, const std::string &name, const std::vector<std::pair<double, double>> &xKeys,
                 const std::vector<std::string> &block = {}) {
    std::ostringstream s;
    s << "AddNullObject 1000000" << index << " " << name << "\nObjectMotion\nNumChannels 9\n";
    for (int c = 0; c < 9; ++c) {
        s << "Channel " << c << "\n{ Envelope\n";
        if (c == 0) {
            s << "  " << xKeys.size() << "\n";
            for (const auto &[t, v] : xKeys) s << "  Key " << v << " " << t << " 3 0 0 0 0 0 0\n";
        } else {
            s << "  1\n  Key " << (c >= 6 ? 1 : 0) << " 0 0 0 0 0 0 0 0\n";
        }
        s << "  Behaviors 1 1\n}\n";
    }
    if (!block.empty()) {
        s << "Plugin ItemMotionHandler 1 Vantrix\nVER=2\n";
        for (const std::string &l : block) s << l << "\n";
        s << "EndofData\nEndPlugin\n";
    }
    return s.str() + "\n";
}

TEST(PlayItemFunctions, BallMovesAtTwiceBoxsXOfHalfASecondEarlier) {
    TempDir dir;
    const fs::path scene = dir.path() / "follow.lws";
    std::ofstream(scene) << "LWSC\n5\n\nFirstFrame 0\nLastFrame 60\nFrameStep 15\nFramesPerSecond 30\n\n"
                         << null(0, "Box", {{0.0, 0.0}, {2.0, 4.0}})
                         << null(1, "Ball", {{0.0, 0.0}}, {"X=X(Box,t-0.5)*2"});
    const lwtest::ProgramResult r = play(dir, scene.string(), "0:60:15");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto got = rows(r.out);
    struct Case {
        const char *row;
        double x;
    };
    const Case cases[] = {{"0 Ball", 0}, {"15 Ball", 0}, {"30 Ball", 2}, {"45 Ball", 4}, {"60 Ball", 6},
                          {"30 Box", 2}, {"60 Box", 4}};
    for (const Case &c : cases) {
        ASSERT_TRUE(got.count(c.row)) << c.row << "\n" << r.out;
        EXPECT_NEAR(got.at(c.row)[0], c.x, 1e-5) << c.row;
    }
}

// Dissolve, bone rest values, the spot light's cone and colour and the camera's lens, as the
// scene file sets them, read by one reader's texts (UseDegrees: rotation texts in degrees).
TEST(PlayItemFunctions, ValuesSetInTheSceneFileReachTheExpressions) {
    TempDir dir;
    const fs::path scene = dir.path() / "values.lws";
    std::ofstream(scene) << "LWSC\n5\n\nFirstFrame 0\nLastFrame 30\nFrameStep 30\nFramesPerSecond 30\n\n"
                            "AddNullObject 10000000 Body\nObjectDissolve 0.3\n"
                            "AddBone 40000000\nBoneName Spine\nBoneRestPosition 0 0.5 1\n"
                            "BoneRestDirection 90 0 45\nBoneRestLength 2.5\n\n"
                            "AddNullObject 10000001 Reader\nPlugin ItemMotionHandler 1 Vantrix\nVER=2\n"
                            "X=OBJDIZ(Body,t)\nY=LIGHTCON(Spot,t)\nZ=CAMZOOM(t)\nH=BONERH(Spine)\n"
                            "P=LIGHTGRN(Spot,t)\nB=LIGHTEDG(Spot,t)\nXS=CAMFD(t)\nYS=BONERL(Spine)+BONERZ(Spine)\n"
                            "ZS=CAM2FSTP(Cam,t)\nUseDegrees=1\nEndofData\nEndPlugin\n\n"
                            "AddLight 20000000\nLightName Spot\nLightColor 1 0.5 0.25\nLightIntensity 2\n"
                            "LightType 2\nLightConeAngle 40\nLightEdgeAngle 8\n\n"
                            "AddCamera 30000000\nCameraName Cam\nZoomFactor 2.5\nFocalDistance 6\n"
                            "LensFStop 5.6\nBlurLength 0.3\n";
    const lwtest::ProgramResult r = play(dir, scene.string(), "0:30:30");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto got = rows(r.out);
    // Dissolve, cone (degrees), zoom, bone heading (degrees), green (0.5 x 2), soft edge,
    // focal distance, rest length + rest Z, f-stop.
    const std::vector<double> expected = {0.3, 40.0, 2.5, 90.0, 1.0, 8.0, 6.0, 3.5, 5.6};
    for (const char *row : {"0 Reader", "30 Reader"}) {
        ASSERT_TRUE(got.count(row)) << row << "\n" << r.out;
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(got.at(row)[k], expected[k], 1e-6) << row << " channel " << k;
    }
}

// The showcase of make demo, as docs/vantrix.md describes it: the Satellite turns on the
// Turntable; Chaser is where it was half a second ago and Caboose where Chaser was half a
// second before that; Mirror mirrors it across the YZ plane and turns the other way; Shadow
// lies flat under it and shrinks as it rises; Rider, under the turned and scaled Rack, sits
// on it through local coordinates.
TEST(PlayItemFunctions, ShowcaseItemsFollowLagAndMirrorTheSatellite) {
    TempDir dir;
    const lwtest::ProgramResult r = play(dir, env("LW_SOURCE_DIR") + "/examples/followers.lws", "0:60:5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto got = rows(r.out);
    auto at = [&](int frame, const char *item) {
        const std::string key = std::to_string(frame) + " " + item;
        EXPECT_TRUE(got.count(key)) << key << "\n" << r.out;
        return got.count(key) ? got.at(key) : std::vector<double>(9, 0.0);
    };
    // The Satellite's world position: (2, y, 0) turned by the Turntable's heading.
    auto satellite = [&](int frame) {
        const double h = at(frame, "Turntable")[3] * M_PI / 180, y = at(frame, "Satellite")[1];
        return std::vector<double>{2 * std::cos(h), y, -2 * std::sin(h)};
    };
    constexpr double kTol = 1e-5;  // the table prints six decimals
    const double rack = M_PI / 6;
    for (int f = 0; f <= 60; f += 5) {
        const std::vector<double> w = satellite(f);
        if (f >= 15) {
            const std::vector<double> was = satellite(f - 15), chaser = at(f, "Chaser");
            const std::vector<double> chaserWas = at(f - 15, "Chaser"), caboose = at(f, "Caboose");
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(chaser[size_t(k)], was[size_t(k)], kTol) << "Chaser " << f << " " << k;
                EXPECT_NEAR(caboose[size_t(k)], chaserWas[size_t(k)], kTol) << "Caboose " << f << " " << k;
            }
        }
        const std::vector<double> mirror = at(f, "Mirror"), shadow = at(f, "Shadow"), rider = at(f, "Rider");
        EXPECT_NEAR(mirror[0], -w[0], kTol) << f;
        EXPECT_NEAR(mirror[1], w[1], kTol) << f;
        EXPECT_NEAR(mirror[2], w[2], kTol) << f;
        EXPECT_NEAR(mirror[3], -at(f, "Turntable")[3], kTol) << f;
        EXPECT_NEAR(shadow[0], w[0], kTol) << f;
        EXPECT_NEAR(shadow[1], 0.0, kTol) << f;
        EXPECT_NEAR(shadow[2], w[2], kTol) << f;
        EXPECT_NEAR(shadow[6], 0.5 - w[1] * 0.5, kTol) << f;
        // The Rack stands at (0, 1, 3), heading 30 degrees, scaled 2.
        const double dx = w[0], dy = w[1] - 1, dz = w[2] - 3;
        EXPECT_NEAR(rider[0], (dx * std::cos(rack) - dz * std::sin(rack)) / 2, kTol) << f;
        EXPECT_NEAR(rider[1], dy / 2, kTol) << f;
        EXPECT_NEAR(rider[2], (dx * std::sin(rack) + dz * std::cos(rack)) / 2, kTol) << f;
    }
    // Something moves: the Chaser has gone round by the last frame.
    EXPECT_GT(std::fabs(at(30, "Chaser")[2] - at(0, "Chaser")[2]), 1.0);
}

// The paths showcase of make demo: Follower keeps two units of path behind the Leader going
// round its loop and Caboose one and a half behind the Follower; Jitter wanders by noise about
// (6, 1, 0); Buoy bobs by the turbulence in the Leader's frame; Rewind plays the Leader's last
// half loop backwards at half speed, 3 units up; Grower blends its size from 0.2 to 1 in 2 s.
TEST(PlayItemFunctions, ShowcaseFollowersKeepTheirPathDistanceAndTheNoisyItemsMove) {
    TempDir dir;
    const lwtest::ProgramResult r = play(dir, env("LW_SOURCE_DIR") + "/examples/paths.lws", "0:120:5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto got = rows(r.out);
    auto at = [&](int frame, const char *item) {
        const std::string key = std::to_string(frame) + " " + item;
        EXPECT_TRUE(got.count(key)) << key << "\n" << r.out;
        return got.count(key) ? got.at(key) : std::vector<double>(9, 0.0);
    };
    auto gap = [](const std::vector<double> &a, const std::vector<double> &b) {
        return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
    };
    std::vector<double> jitter, buoy;
    for (int f = 0; f <= 120; f += 5) {
        const std::vector<double> leader = at(f, "Leader"), follower = at(f, "Follower"), caboose = at(f, "Caboose");
        // On the loop of radius 4; a path of 2 units on it spans a chord a little shorter.
        EXPECT_NEAR(std::hypot(follower[0], follower[2]), 4.0, 0.05) << f;
        if (f >= 30) {
            EXPECT_GT(gap(leader, follower), 1.9) << f;
            EXPECT_LT(gap(leader, follower), 2.02) << f;
            EXPECT_GT(gap(follower, caboose), 1.42) << f;
            EXPECT_LT(gap(follower, caboose), 1.52) << f;
        }
        const std::vector<double> j = at(f, "Jitter"), b = at(f, "Buoy");
        EXPECT_LT(std::fabs(j[0] - 6.0), 1.0) << f;
        EXPECT_LT(std::fabs(j[1] - 1.0), 1.0) << f;
        EXPECT_GE(b[1], 0.0) << f;
        jitter.push_back(j[0]);
        buoy.push_back(b[1]);
        // Rewind at t shows the Leader at 4 - 2 phase, phase the fraction of t / 2.
        const std::vector<double> rewind = at(f, "Rewind"), was = at(120 - f % 60, "Leader");
        EXPECT_NEAR(rewind[0], was[0], 1e-5) << f;
        EXPECT_NEAR(rewind[1], was[1] + 3, 1e-5) << f;
        EXPECT_NEAR(rewind[2], was[2], 1e-5) << f;
        EXPECT_NEAR(at(f, "Grower")[6], 0.2 + 0.8 * std::min(f / 60.0, 1.0), 1e-5) << f;
    }
    auto spread = [](const std::vector<double> &v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    EXPECT_GT(spread(jitter), 0.1);
    EXPECT_GT(spread(buoy), 0.1);
}

// The targeting showcase of make demo: Watcher keeps its nose on the Car, the Wheel rolls with
// the distance the Car covers along its nose (and back when it backs up), the Flag rises from
// the frame the Car first comes within 1 of the Gate, and the Clock counts only while it is there.
TEST(PlayItemFunctions, ShowcaseTargetsRollsAndStartsAnEventWhenTwoItemsMeet) {
    TempDir dir;
    const lwtest::ProgramResult r = play(dir, env("LW_SOURCE_DIR") + "/examples/targeting.lws", "0:120:5");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto got = rows(r.out);
    auto at = [&](int frame, const char *item) {
        const std::string key = std::to_string(frame) + " " + item;
        EXPECT_TRUE(got.count(key)) << key << "\n" << r.out;
        return got.count(key) ? got.at(key) : std::vector<double>(9, 0.0);
    };
    constexpr double kTol = 1e-5;  // the table prints six decimals
    const double degrees = 180 / M_PI;
    for (int f = 0; f <= 120; f += 5) {
        const double z = at(f, "Car")[2];
        EXPECT_NEAR(z, f <= 90 ? f / 6.0 : 15 - (f - 90) / 10.0, kTol) << f;
        // Watcher stands at (6, 3, 0): the car lies to its left and below.
        const std::vector<double> watcher = at(f, "Watcher");
        EXPECT_NEAR(watcher[3], -std::atan2(6.0, z) * degrees, kTol) << f;
        EXPECT_NEAR(watcher[4], std::atan2(3.0, std::hypot(6.0, z)) * degrees, kTol) << f;
        // Signed along the car's nose, the distance is back where it was when it backs up.
        EXPECT_NEAR(at(f, "Wheel")[4], z / 0.5 * degrees, 1e-4) << f;
        const double since = (f - 54) / 30.0;  // frame 55 is the first within 1 of the gate
        EXPECT_NEAR(at(f, "Flag")[1], f < 55 ? 0.0 : since * 2, kTol) << f;
        EXPECT_NEAR(at(f, "Clock")[1], f < 55 || f > 65 ? 0.0 : since * 10, kTol) << f;
    }
}

}  // namespace
}  // namespace vantrix::test
