// `lwsim play` and `lwsim save` end to end: the program on real and small scenes, what it
// prints on stdout and stderr, its exit status and the files it writes. Expected values are
// worked from the keys by hand.
#include "run_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using lwtest::envOr;
using lwtest::ProgramResult;
using lwtest::readFile;
std::string testdata(const std::string &name) { return envOr("LW_TESTDATA", "tests/data") + "/lws/" + name; }
std::string example(const std::string &name) { return envOr("LW_SOURCE_DIR", ".") + "/examples/" + name; }

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lwsim-play-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        fs::create_directory(path_ / "modules");  // an empty modules folder by default
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    std::string write(const std::string &name, const std::string &text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return file(name);
    }
    std::string modules() const { return file("modules"); }

private:
    fs::path path_;
};

ProgramResult lwsim(const TempDir &dir, const std::vector<std::string> &args) {
    lwtest::ProgramRun run{.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim"}, .captureDir = dir.file("")};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    return lwtest::runProgram(run);
}

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<std::string> fields(const std::string &line, char sep = ',') {
    std::vector<std::string> out;
    std::string f;
    std::istringstream in(line);
    while (std::getline(in, f, sep)) out.push_back(f);
    return out;
}

// CSV rows (frame,item,X..ZS,id) keyed by "frame item": the nine numbers.
std::map<std::string, std::vector<double>> csvRows(const std::string &out) {
    std::map<std::string, std::vector<double>> rows;
    const auto ls = lines(out);
    for (size_t i = 1; i < ls.size(); ++i) {
        const auto f = fields(ls[i]);
        if (f.size() != 12) continue;
        std::vector<double> v;
        for (size_t k = 2; k + 1 < f.size(); ++k) v.push_back(std::stod(f[k]));
        rows[f[0] + " " + f[1]] = v;
    }
    return rows;
}

struct Expect {
    const char *row;  // "frame item"
    int channel;      // 0..8: X Y Z H P B XS YS ZS
    double value;
};

void check(const std::map<std::string, std::vector<double>> &rows, const std::vector<Expect> &cases) {
    for (const auto &c : cases) {
        auto it = rows.find(c.row);
        ASSERT_NE(it, rows.end()) << c.row;
        EXPECT_NEAR(it->second[size_t(c.channel)], c.value, 1e-6) << c.row << " channel " << c.channel;
    }
}

// move_x_post_offset_repeat: X keys 0 at 0 s, 2.1381859973436792 at 2/3 s, -1.6381832361221313
// at 1.3 s, then offset repeat: each later period adds E - S = -1.6381832361221313.
TEST(Play, KeyedMotionOfARealScene) {
    TempDir dir;
    const ProgramResult r = lwsim(dir, {"play", testdata("move_x_post_offset_repeat.lws"), "--modules", dir.modules(),
                                 "--frames", "0:80:1", "--csv"});
    ASSERT_EQ(r.status, 1) << r.err;  // its object file is not there
    EXPECT_EQ(lines(r.out).front(), "frame,item,X,Y,Z,H,P,B,XS,YS,ZS,id");
    const auto rows = csvRows(r.out);
    EXPECT_EQ(rows.size(), 81u * 3);  // the object, the light and the camera, frames 0..80
    const double s1 = 2.1381859973436792, e = -1.6381832361221313;
    check(rows, {
                    {"0 simple_cube", 0, 0.0},
                    {"20 simple_cube", 0, s1},
                    {"39 simple_cube", 0, e},
                    {"59 simple_cube", 0, s1 + e},     // 2/3 s into the second period
                    {"78 simple_cube", 0, 2 * e},      // the end of the second period
                });
}

TEST(Play, LinearSpansOfARealScene) {
    TempDir dir;
    const ProgramResult r = lwsim(dir, {"play", testdata("move_xz_linear.lws"), "--modules", dir.modules(), "--csv",
                                 "--item", "simple_cube"});
    ASSERT_EQ(r.status, 1) << r.err;  // the object file is missing
    const auto rows = csvRows(r.out);
    EXPECT_EQ(rows.size(), 120u);  // the scene's frames 1..120, one item
    // X: 0 at 0 s, 1.924918483918713 at 2/3 s, -0.52300345897674561 at 2 s, linear spans.
    // Z: 0 at 0 s, -2.6561167240142822 at 4/3 s, -0.095800442759067794 at 89/30 s.
    check(rows, {
                    {"10 simple_cube", 0, 1.924918483918713 / 2},
                    {"20 simple_cube", 0, 1.924918483918713},
                    {"40 simple_cube", 0, (1.924918483918713 - 0.52300345897674561) / 2},
                    {"60 simple_cube", 0, -0.52300345897674561},
                    {"90 simple_cube", 0, -0.52300345897674561},  // constant after the last key
                    {"20 simple_cube", 2, -2.6561167240142822 / 2},
                    {"89 simple_cube", 2, -0.095800442759067794},
                    {"20 simple_cube", 1, 0.0},
                    {"20 simple_cube", 6, 1.0},
                });
    // The object file is not there: one warning naming it, and the run goes on.
    EXPECT_NE(r.err.find("simple_cube.lwo"), std::string::npos) << r.err;
}

// The example: Turntable turns once every two seconds (heading linear, repeated); the Sun is
// at heading 45 and pitch 50, the camera pitched 10 degrees.
TEST(Play, RotationsAreShownInDegrees) {
    TempDir dir;
    const ProgramResult r = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--csv", "--frames", "0:90:15"});
    ASSERT_EQ(r.status, 0) << r.err;
    check(csvRows(r.out), {
                              {"15 Turntable", 3, 90.0},
                              {"45 Turntable", 3, 270.0},
                              {"75 Turntable", 3, 90.0},
                              {"0 Sun", 3, 45.0},
                              {"0 Sun", 4, 50.0},
                              {"30 Camera", 4, 10.0},
                              {"30 Satellite", 0, 2.0},
                              {"30 Satellite", 6, 0.5},
                          });
    EXPECT_EQ(r.err, "");  // nothing to report
}

TEST(Play, TableShowsTheScenesFramesAndJsonTheSameValues) {
    TempDir dir;
    const ProgramResult table = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--item", "Turntable"});
    ASSERT_EQ(table.status, 0) << table.err;
    const auto ls = lines(table.out);
    ASSERT_EQ(ls.size(), 8u);  // header, frames 0..60 by the scene's step of 10
    EXPECT_EQ(ls[0].rfind("frame", 0), 0u);
    EXPECT_NE(ls[0].find(" ZS"), std::string::npos);
    EXPECT_EQ(ls[2].rfind("10 ", 0), 0u);
    EXPECT_NE(ls[2].find("60.000000"), std::string::npos) << ls[2];

    const ProgramResult json = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--json", "--frames",
                                    "30:30", "--item", "Turntable", "--item", "Sun"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"channels\": [\"X\", \"Y\", \"Z\", \"H\", \"P\", \"B\", \"XS\", \"YS\", \"ZS\"]"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("{\"frame\": 30, \"time\": 1, \"items\": [{\"name\": \"Turntable\", \"id\": \"10000000\", \"values\": [0, 0, 0, 180, 0, 0, 1, 1, 1]}, {\"name\": \"Sun\", \"id\": \"20000000\""),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.back(), '\n');
    EXPECT_NE(json.out.find("]}\n ]}\n"), std::string::npos);
}

TEST(Play, BadScenesGiveOneErrorNamingFileAndLine) {
    TempDir dir;
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"garbled.lws", "LWSC\n5\n\nAddNullObject 10000000 A\nObjectMotion\nNumChannels 9\nChannel 0\n{ Envelope\n  x\n"},
        {"truncated.lws", readFile(example("demo.lws")).substr(0, 400)},
        {"binary.lws", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16)},
        // A missing object before the fault: still the one error, no warning about the object.
        {"late.lws", "LWSC\n5\n\nLoadObjectLayer 1 10000000 nowhere.lwo\nParentItem 1000000x\n"},
    };
    for (const auto &c : cases) {
        const std::string path = dir.write(c.name, c.text);
        const ProgramResult r = lwsim(dir, {"play", path, "--modules", dir.modules()});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        const auto errs = lines(r.err);
        ASSERT_EQ(errs.size(), 1u) << r.err;
        EXPECT_EQ(errs[0].rfind("lwsim play: " + path + ":", 0), 0u) << errs[0];
        const std::string rest = errs[0].substr(("lwsim play: " + path + ":").size());
        EXPECT_TRUE(!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) << errs[0];
    }
    const ProgramResult missing = lwsim(dir, {"play", dir.file("none.lws"), "--modules", dir.modules()});
    EXPECT_EQ(missing.status, 2);
    // One line naming the file once.
    EXPECT_EQ(lines(missing.err).size(), 1u) << missing.err;
    EXPECT_EQ(missing.err.rfind("lwsim play: " + dir.file("none.lws") + ": ", 0), 0u) << missing.err;
    EXPECT_EQ(missing.err.find("none.lws", missing.err.find("none.lws") + 1), std::string::npos) << missing.err;
}

TEST(Play, BadArgumentsAreRefused) {
    TempDir dir;
    const std::string demo = example("demo.lws");
    const std::vector<std::vector<std::string>> cases = {
        {"play"},
        {"play", demo, "--frames", "5:1"},
        {"play", demo, "--frames", "1:5:0"},
        {"play", demo, "--frames", "1:2:3:4"},
        {"play", demo, "--plot", dir.file("curves.pdf")},
        {"play", demo, "--content", dir.file("nowhere")},
        {"deps"},
        {"deps", demo, "--frame", "x"},
        {"play", demo, "--frames", "a:b"},
        {"play", demo, "--frames", "0:1e12"},
        {"play", demo, "--csv", "--json"},
        {"play", demo, "--item"},
        {"play", demo, "--bogus"},
        {"play", demo, "--item", "Nobody"},
        {"save", demo},
        {"save", "-o", dir.file("x.lws")},
    };
    for (const auto &args : cases) {
        std::vector<std::string> full = args;
        full.push_back("--modules");
        full.push_back(dir.modules());
        const ProgramResult r = lwsim(dir, full);
        std::string shown;
        for (const auto &a : args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
    // A modules folder that is not there is a bad argument, not a run on keyed values.
    const ProgramResult noModules = lwsim(dir, {"play", demo, "--modules", dir.file("nowhere")});
    EXPECT_EQ(noModules.status, 2);
    EXPECT_EQ(noModules.out, "");
    EXPECT_NE(noModules.err.find(dir.file("nowhere") + ": no such modules folder"), std::string::npos) << noModules.err;
    const ProgramResult nobody = lwsim(dir, {"play", demo, "--item", "Nobody", "--modules", dir.modules()});
    EXPECT_NE(nobody.err.find("\"Nobody\""), std::string::npos);
}

// A scene with a block for the tiny module's TinyShift: played and saved through its handler.
const char *const kShifted = R"(LWSC
5

FirstFrame 0
LastFrame 2
FramesPerSecond 30

AddNullObject 10000000 Bob
Plugin ItemMotionHandler 1 TinyShift
shift 1.5
EndPlugin
Plugin ItemMotionHandler 2 SomeoneElses
  opaque data
EndPlugin
)";

TEST(Play, HandlerBlocksRunThroughTheLoadedModules) {
    TempDir dir;
    fs::copy_file(fs::path(LW_TINY_MODULES) / "lwsim_test_tiny.p", dir.file("modules/tiny.p"));
    dir.write("modules/broken.p", "not a module");
    const std::string scene = dir.write("shift.lws", kShifted);
    const ProgramResult r = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--csv"});
    // A module that did not load and a block nobody serves: the run did not do all it was asked.
    ASSERT_EQ(r.status, 1) << r.err;
    check(csvRows(r.out), {{"0 Bob", 0, 1.5}, {"2 Bob", 0, 1.5}});
    // The broken module and the block nobody serves are reported on stderr.
    EXPECT_NE(r.err.find("broken.p"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SomeoneElses"), std::string::npos) << r.err;

    const std::string out = dir.file("saved.lws");
    const ProgramResult s = lwsim(dir, {"save", scene, "-o", out, "--modules", dir.modules()});
    ASSERT_EQ(s.status, 1) << s.err;  // saved, with the same two faults reported
    const std::string saved = readFile(out);
    EXPECT_NE(saved.find("Plugin ItemMotionHandler 1 TinyShift\nshift 1.5\nEndPlugin"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Plugin ItemMotionHandler 2 SomeoneElses\n  opaque data\nEndPlugin"), std::string::npos);
    const ProgramResult again = lwsim(dir, {"play", out, "--modules", dir.modules(), "--csv"});
    EXPECT_EQ(again.out, r.out);
}

TEST(Save, ARealSceneIsWrittenBackWhole) {
    TempDir dir;
    const std::string in = testdata("QuickDraw v.2.2.lws");
    const std::string out = dir.file("quickdraw.lws");
    const ProgramResult s = lwsim(dir, {"save", in, "-o", out, "--modules", dir.modules()});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(readFile(out), readFile(in));  // nothing changed, so nothing differs
    const ProgramResult a = lwsim(dir, {"play", in, "--modules", dir.modules(), "--csv", "--frames", "0:60:6"});
    const ProgramResult b = lwsim(dir, {"play", out, "--modules", dir.modules(), "--csv", "--frames", "0:60:6"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

// The target is a folder: the write fails, is reported, and leaves no temporary file.
TEST(Save, AFailedWriteLeavesNoFileBehind) {
    TempDir dir;
    fs::create_directories(dir.file("out/taken.lws"));
    const ProgramResult s = lwsim(dir, {"save", example("demo.lws"), "-o", dir.file("out/taken.lws"), "--modules", dir.modules()});
    EXPECT_EQ(s.status, 1) << s.err;
    EXPECT_NE(s.err.find("taken.lws"), std::string::npos) << s.err;
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(dir.file("out"))) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.lws"});
    EXPECT_TRUE(fs::is_directory(dir.file("out/taken.lws")));
    const ProgramResult missing = lwsim(dir, {"save", example("demo.lws"), "-o", dir.file("no/such/folder.lws"), "--modules", dir.modules()});
    EXPECT_EQ(missing.status, 1);
}

TEST(Play, AnswersFileErrorsNameTheLine) {
    TempDir dir;
    const std::string answers = dir.write("bad.answers", "ok\nfrobnicate the panel\n");
    const ProgramResult r = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--answers", answers});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(answers + ":2:"), std::string::npos) << r.err;
}

TEST(Play, PlotDrawsEveryChannelOfEveryItem) {
    TempDir dir;
    const std::string svg = dir.file("curves.svg");
    const ProgramResult r = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--csv", "--plot", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = readFile(svg);
    EXPECT_EQ(text.rfind("<svg ", 0), 0u);
    EXPECT_NE(text.find("</svg>"), std::string::npos);
    size_t polylines = 0;
    for (size_t at = text.find("<polyline"); at != std::string::npos; at = text.find("<polyline", at + 1)) ++polylines;
    EXPECT_EQ(polylines, 9u * 4);  // nine channels, four items
    for (const char *name : {"Turntable", "Satellite", "Sun", "Camera"}) EXPECT_NE(text.find(name), std::string::npos);
    EXPECT_NE(r.err.find("curves.svg"), std::string::npos);  // the written file is logged
}

}  // namespace
