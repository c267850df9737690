// Scenes frozen by `lwsim run --generic "*VTX:Freeze_Vtx_Motion"` and played back by `lwsim
// play` without vantrix move at every baked frame as the live scene moved with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "vantrix_session.h"

namespace vantrix::test {
namespace {

namespace fs = std::filesystem;

std::string env(const char *name) { return lwtest::envOr(name); }

const std::string kFollowers = env("LW_SOURCE_DIR") + "/examples/followers.lws";
const std::string kRig = env("LW_SOURCE_DIR") + "/tests/scenetools/data/rig.lws";

// "frame item" -> the nine channel values of a --csv table.
using Table = std::map<std::string, std::vector<double>>;

Table rows(const std::string &csv) {
    Table out;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string frame, item, v;
        std::getline(fields, frame, ',');
        std::getline(fields, item, ',');
        std::vector<double> values;
        for (int k = 0; k < 9 && std::getline(fields, v, ','); ++k) values.push_back(std::strtod(v.c_str(), nullptr));
        out[frame + " " + item] = values;
    }
    return out;
}

class Playback : public ::testing::Test {
protected:
    lwtest::ProgramResult lwsim(const std::vector<std::string> &args) {
        fs::create_directories(dir.path() / "data" / "lwsim");
        lwtest::ProgramRun program{.argv = {env("LW_BIN_DIR") + "/lwsim"},
                                   .captureDir = dir.path(),
                                   .environment = {"XDG_DATA_HOME=" + (dir.path() / "data").string()}};
        program.argv.insert(program.argv.end(), args.begin(), args.end());
        return lwtest::runProgram(program);
    }
    std::string modules() {
        const fs::path folder = dir.path() / "modules";
        if (!fs::exists(folder)) {
            fs::create_directories(folder);
            for (const char *n : {"vantrix.p", "equation.p"})
                fs::copy_file(fs::path(env("LW_BIN_DIR")) / n, folder / n);
        }
        return folder.string();
    }
    std::string empty() {
        fs::create_directories(dir.path() / "empty");
        return (dir.path() / "empty").string();
    }
    // Freezes the scene with the answers; the path of the baked scene.
    std::string freeze(const std::string &scene, const std::string &answers) {
        const fs::path file = dir.path() / "freeze.answers", out = dir.path() / "baked.lws";
        std::ofstream(file) << answers;
        const auto r = lwsim({"run", scene, "--generic", "*VTX:Freeze_Vtx_Motion", "--answers", file.string(), "-o",
                              out.string(), "--modules", modules()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("info: Froze"), std::string::npos) << r.err;
        return out.string();
    }
    Table play(const std::string &scene, const std::string &mods, int last, bool world = false) {
        std::vector<std::string> args = {"play", scene, "--csv", "--frames", "0:" + std::to_string(last) + ":1",
                                         "--modules", mods};
        if (world) args.push_back("--world");
        const auto r = lwsim(args);
        EXPECT_LE(r.status, 1) << r.err;  // 1: the baked scene's vantrix blocks are kept unloaded
        return rows(r.out);
    }

    TempDir dir;
};

struct Case {
    const char *what;
    const std::string *scene;
    int last, step;
    std::string answers;
    std::set<std::string> baked;  // items compared; the others were not asked for
};

// Every baked item, at every frame divisible by the step, plays back as it played live.
TEST_F(Playback, TheBakedScenePlaysAsTheLiveOneAtEveryBakedFrame) {
    const std::set<std::string> followers = {"Turntable", "Satellite", "Chaser", "Caboose", "Mirror", "Shadow"};
    const std::string scene = "set #1 = Capture Entire Scene\n";
    const std::vector<Case> cases = {
        {"followers, entire scene, N = 1", &kFollowers, 60, 1, scene + "ok\nok\nok\n", followers},
        {"followers, entire scene, N = 5", &kFollowers, 60, 5,
         scene + "set Number of frames between each keyframe = 5\nok\nok\nok\n", followers},
        {"followers, one item, N = 1", &kFollowers, 60, 1, "press Pick item\nset Item = Caboose\nok\nok\n", {"Caboose"}},
        {"followers, one item, N = 5", &kFollowers, 60, 5,
         "set Number of frames between each keyframe = 5\npress Pick item\nset Item = Chaser\nok\nok\n", {"Chaser"}},
        {"rig, entire scene with cameras and lights, N = 1", &kRig, 24, 1,
         scene + "set Freeze Camera Motion = on\nset Freeze Light Motion(s) = on\nok\nok\n",
         {"Carrier", "Rider", "Lamp", "Cam"}},
        {"rig, entire scene without cameras and lights, N = 3", &kRig, 24, 3,
         scene + "set Number of frames between each keyframe = 3\nok\nok\n", {"Carrier", "Rider"}},
        {"rig, only items with vantrix, N = 4", &kRig, 24, 4,
         scene + "set Freeze Items only with Vantrix Applied = on\nset Number of frames between each keyframe = 4\nok\nok\n",
         {"Rider", "Lamp", "Cam"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Table live = play(*c.scene, modules(), c.last);
        const Table baked = play(freeze(*c.scene, c.answers), empty(), c.last);
        int compared = 0;
        for (int f = 0; f <= c.last; f += c.step)
            for (const std::string &item : c.baked) {
                const std::string row = std::to_string(f) + " " + item;
                ASSERT_TRUE(live.count(row) && baked.count(row)) << row;
                for (int k = 0; k < 9; ++k) EXPECT_NEAR(baked.at(row)[k], live.at(row)[k], 1e-6) << row << " channel " << k;
                ++compared;
            }
        EXPECT_EQ(compared, int(c.baked.size()) * (c.last / c.step + 1));
    }
}

// Items left out of the capture keep their keys: without vantrix the light stands still.
TEST_F(Playback, ItemsLeftOutKeepTheirOwnKeys) {
    const Table live = play(kRig, modules(), 24);
    const Table baked = play(freeze(kRig, "set #1 = Capture Entire Scene\nok\nok\n"), empty(), 24);
    EXPECT_NEAR(live.at("12 Lamp")[0], 0.8, 1e-9);
    EXPECT_EQ(baked.at("12 Lamp")[0], 0.0);
}

// With world coordinates the rider's X, Y and Z keys hold its live world position under the
// moving, turning carrier; saved and loaded, the frozen instance stays frozen, so with vantrix
// loaded the keys still rule.
TEST_F(Playback, WorldCoordinatesUnderAMovingParentAndTheMarkSurvivesTheFile) {
    const Table liveWorld = play(kRig, modules(), 24, true);
    const Table liveOwn = play(kRig, modules(), 24);
    const std::string out = freeze(kRig, "set Number of frames between each keyframe = 2\npress Use World Coords for XYZ\n"
                                         "press Pick item\nset Item = Rider\nok\nok\n");
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Frozen=1"), std::string::npos);
    for (const std::string &mods : {empty(), modules()}) {
        const Table baked = play(out, mods, 24);
        for (int f = 0; f <= 24; f += 2) {
            const std::string row = std::to_string(f) + " Rider";
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(baked.at(row)[k], liveWorld.at(row)[k], 1e-6) << row << " " << k;
            for (int k = 3; k < 9; ++k) EXPECT_NEAR(baked.at(row)[k], liveOwn.at(row)[k], 1e-6) << row << " " << k;
        }
    }
    // The carrier moved the rider's world position away from its own.
    EXPECT_GT(std::fabs(liveWorld.at("24 Rider")[0] - liveOwn.at("24 Rider")[0]), 1.0);
}

}  // namespace
}  // namespace vantrix::test
