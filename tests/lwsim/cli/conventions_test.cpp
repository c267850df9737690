// What pipeline users expect of lwsim, through the built program: items picked by ID and by
// name whatever its case (every item of the name), output to a file or standard output, one
// frame, world values, plots in SVG and PNG sampled at every frame, the content folder and
// missing objects reported once each, the help and version texts and the exit status rule.
#include "lwsim/formats/images/image.h"
#include "run_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lwtest::envOr;
using lwtest::ProgramResult;
using lwtest::readFile;

// Without the environment variables, the paths are relative to the working directory, which must
// then be the source root.
std::string testdata(const std::string &name) { return envOr("LW_TESTDATA", "tests/data") + "/" + name; }
std::string example(const std::string &name) { return envOr("LW_SOURCE_DIR", ".") + "/examples/" + name; }

// A temporary folder with an empty modules folder in it. Tests pass that folder as --modules, so
// the program finds no plug-ins there and the results do not depend on what has been built.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lwsim-conv-XXXXXX").string();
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
        // The name may contain folders, as in "shots/shot.lws", so the parents are made first.
        fs::create_directories((path_ / name).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the program is run on it. Binary mode keeps the line ends as given.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return file(name);
    }
    std::string modules() const { return file("modules"); }

private:
    fs::path path_;
};

// Runs the built program with these arguments and hands back its exit status, standard output and
// standard error.
ProgramResult lwsim(const TempDir &dir, std::vector<std::string> args) {
    lwtest::ProgramRun run{.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim"}, .captureDir = dir.file("")};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    return lwtest::runProgram(run);
}

// A newline at the end of the text adds no empty last line, so a table of 63 rows and a header
// gives 64 entries.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A plain split at commas with no handling of quotes, so the items tested must not have commas in
// their names. An empty last field is dropped: "a,b," gives two fields.
std::vector<std::string> fields(const std::string &line) {
    std::vector<std::string> out;
    std::string f;
    std::istringstream in(line);
    while (std::getline(in, f, ',')) out.push_back(f);
    return out;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A null whose nine channels hold one constant key each (rotations in degrees here, radians
// in the file), optionally parented.
std::string null(const std::string &id, const std::string &name, const std::array<double, 9> &values,
                 const std::string &parent = "") {
    std::ostringstream s;
    // 17 significant digits carry a double through text unchanged, so the file adds no rounding
    // error to the angles compared later.
    s.precision(17);
    s << "AddNullObject " << id << " " << name << "\nObjectMotion\nNumChannels 9\n";
    for (int c = 0; c < 9; ++c) {
        // Channels 3 to 5 are the rotations: 30 degrees is written as about 0.5236. Positions (0
        // to 2) and scales (6 to 8) are written as they are.
        const double v = c >= 3 && c < 6 ? values[size_t(c)] * M_PI / 180.0 : values[size_t(c)];
        s << "Channel " << c << "\n{ Envelope\n  1\n  Key " << v << " 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n";
    }
    // The parent is named by its ID, so the parent item needs the same ID in its own block.
    if (!parent.empty()) s << "ParentItem " << parent << "\n";
    return s.str() + "\n";
}

// First and last frame are both 0, so playing a scene with this header gives one row for each item
// selected.
const char *const kHeader = "LWSC\n5\n\nFirstFrame 0\nLastFrame 0\nFramesPerSecond 30\n\n";

// track1.lws holds 63 objects of one file, all named track-road1.
TEST(Items, SameNamedItemsAreTellByIdAndAllSelectedByName) {
    TempDir dir;
    const std::string scene = testdata("lws/track1.lws");
    struct Case {
        std::vector<std::string> picks;
        size_t rows;
    };
    // Covers a name in either case, an ID with and without the 0x prefix, and a name mixed with an
    // ID.
    const Case cases[] = {
        {{"track-road1"}, 63}, {{"TRACK-Road1"}, 63}, {{"10000060"}, 1}, {{"0x10000060"}, 1},
        {{"10000060", "track-road1"}, 63},  // named twice, printed once
        {{"complex1", "10000000"}, 2},
    };
    for (const auto &k : cases) {
        std::vector<std::string> args{"play", scene, "--modules", dir.modules(), "--frames", "0", "--csv"};
        for (const auto &p : k.picks) args.insert(args.end(), {"--item", p});
        const ProgramResult r = lwsim(dir, args);
        EXPECT_EQ(r.status, 1) << r.err;  // the objects' files are not there
        const auto ls = lines(r.out);
        // One more line than rows, for the header. The check is fatal because the loop below reads
        // the rows.
        ASSERT_EQ(ls.size(), k.rows + 1) << k.picks[0];
        std::set<std::string> ids;
        // The ID is the last column. Items of the same name differ only there, so a set as large
        // as the row count shows that no item was printed twice and none took another's place.
        for (size_t i = 1; i < ls.size(); ++i) ids.insert(fields(ls[i]).back());
        EXPECT_EQ(ids.size(), k.rows) << "every row its own id: " << k.picks[0];
    }
    // The ID of --item ID is the one printed, in the table as in JSON.
    const ProgramResult table = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--frames", "0", "--item", "10000060"});
    // at() throws when the table is too short, which fails the test instead of reading past the
    // end.
    EXPECT_NE(lines(table.out).at(0).find(" id"), std::string::npos) << table.out;
    EXPECT_NE(lines(table.out).at(1).find("10000060"), std::string::npos) << table.out;
    const ProgramResult json = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--frames", "0", "--json", "--item", "10000060"});
    EXPECT_NE(json.out.find("\"id\": \"10000060\""), std::string::npos) << json.out;
    const ProgramResult none = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--item", "20000009"});
    // A pick that matches nothing ends with 2, unlike the 1 of a run that played but missed some
    // object files.
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no item named \"20000009\" and no item of that ID"), std::string::npos) << none.err;
}

TEST(Objects, EachMissingObjectIsReportedOnceWithACountAtTheEnd) {
    TempDir dir;
    const ProgramResult r = lwsim(dir, {"play", testdata("lws/track1.lws"), "--modules", dir.modules(), "--frames", "0"});
    EXPECT_EQ(r.status, 1);
    // The closing summary says "not found (named by", without "in", so this count takes in the
    // per-file lines alone.
    EXPECT_EQ(count(r.err, "not found in"), 8u) << r.err;  // eight files, one line each
    EXPECT_NE(r.err.find("\"Users/ccliffe/Dev/cubicvr/resources/objects/car_track/track-road1.lwo\" not found in "),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(named by 63 items)"), std::string::npos) << r.err;
    // The summary adds up all eight files: 97 items name them, and 63 of those share the one file
    // checked above.
    EXPECT_NE(r.err.find("lwsim play: 8 object files not found (named by 97 items); --content DIR says where they are"),
              std::string::npos) << r.err;
}

// The scene names "objects/cube.lwo": found in the content folder, not beside the scene.
TEST(Objects, TheContentFolderResolvesObjectPathsAndSavesKeepThemAsRead) {
    TempDir dir;
    fs::create_directories(dir.file("content/objects"));
    // Any valid object will do; it is copied under the name the scene asks for, into a folder the
    // scene's own location does not lead to.
    fs::copy_file(testdata("lwo/boxuv.lwo"), dir.file("content/objects/cube.lwo"));
    const std::string scene =
        dir.write("shots/shot.lws", std::string(kHeader) + "LoadObjectLayer 1 10000000 objects/cube.lwo\n\n");
    // Without --content the object is looked for from the scene's folder, and the message must
    // name that folder.
    const ProgramResult beside = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--csv"});
    EXPECT_EQ(beside.status, 1);
    EXPECT_NE(beside.err.find("\"objects/cube.lwo\" not found in " + dir.file("shots")), std::string::npos) << beside.err;
    const ProgramResult found = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--csv", "--content", dir.file("content")});
    EXPECT_EQ(found.status, 0) << found.err;
    // An empty error output shows that the object was found and that nothing else was reported
    // either.
    EXPECT_EQ(found.err, "");

    // Saved elsewhere, the path stays as it was read and the run says how to open the copy.
    const std::string out = dir.file("elsewhere/shot.lws");
    fs::create_directories(dir.file("elsewhere"));
    const ProgramResult saved = lwsim(dir, {"save", scene, "-o", out, "--modules", dir.modules(), "--content", dir.file("content")});
    EXPECT_EQ(saved.status, 0) << saved.err;
    // The path must be saved as the scene had it. One rewritten to where the object was found
    // would tie the copy to this machine's folders.
    EXPECT_NE(readFile(out).find("LoadObjectLayer 1 10000000 objects/cube.lwo\n"), std::string::npos);
    EXPECT_NE(saved.err.find("give --content " + dir.file("content") + " when you open " + out), std::string::npos) << saved.err;
    // Follows the advice just printed: with the same content folder, the saved copy must open with
    // no missing object.
    EXPECT_EQ(lwsim(dir, {"play", out, "--modules", dir.modules(), "--content", dir.file("content")}).status, 0);
}

TEST(Output, OneFrameAFileOrStandardOutput) {
    TempDir dir;
    const std::string demo = example("demo.lws");
    const ProgramResult one = lwsim(dir, {"play", demo, "--modules", dir.modules(), "--frames", "30", "--csv"});
    // Fatal, because this output is the reference that the file and "-" runs below are compared
    // with.
    ASSERT_EQ(one.status, 0) << one.err;
    const auto ls = lines(one.out);
    ASSERT_EQ(ls.size(), 5u);  // the header and four items at frame 30
    for (size_t i = 1; i < ls.size(); ++i) EXPECT_EQ(fields(ls[i]).front(), "30");

    const std::string file = dir.file("out/table.csv");
    fs::create_directories(dir.file("out"));
    const ProgramResult toFile = lwsim(dir, {"play", demo, "--modules", dir.modules(), "--frames", "30", "--csv", "-o", file});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    // With a file given, standard output stays empty, and the note about the file goes to standard
    // error, where it cannot mix with data.
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readFile(file), one.out);
    EXPECT_NE(toFile.err.find("file: [" + file + "]"), std::string::npos) << toFile.err;
    EXPECT_EQ(lwsim(dir, {"play", demo, "--modules", dir.modules(), "--frames", "30", "--csv", "-o", "-"}).out, one.out);

    // save -o - writes the scene itself to standard output.
    const ProgramResult scene = lwsim(dir, {"save", demo, "-o", "-", "--modules", dir.modules()});
    EXPECT_EQ(scene.status, 0) << scene.err;
    // Compared byte for byte: loading and saving the example with no change must reproduce it
    // exactly.
    EXPECT_EQ(scene.out, readFile(demo));
}

// Turntable turns once every two seconds; Satellite sits at X 2 on it. The single-axis
// cases compose by adding the angles.
TEST(World, PositionsAndRotationsInWorldSpace) {
    TempDir dir;
    // A full turn takes 60 frames, so frame 15 is a quarter turn and Turntable stands at heading
    // 90.
    const ProgramResult demo = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--frames", "15",
                                           "--item", "Satellite", "--csv", "--world"});
    ASSERT_EQ(demo.status, 0) << demo.err;
    // Takes the numbers out of a CSV row, skipping the two leading columns and the ID at the end.
    // Of the nine left, 0 to 2 are the position, 3 to 5 the rotation in degrees and 6 to 8 the
    // scaling.
    auto values = [](const std::string &row) {
        std::vector<double> v;
        const auto f = fields(row);
        for (size_t i = 2; i + 1 < f.size(); ++i) v.push_back(std::stod(f[i]));
        return v;
    };
    const auto sat = values(lines(demo.out).at(1));
    // Heading 90 takes the parent's X axis to -Z.
    EXPECT_NEAR(sat[0], 0.0, 1e-9);
    EXPECT_NEAR(sat[2], -2.0, 1e-9);
    EXPECT_NEAR(sat[3], 90.0, 1e-9);
    EXPECT_NEAR(sat[6], 0.5, 1e-9);  // scales stay the item's own

    // Heading, pitch and bank do not add up in general, but they do when parent and child turn
    // about the same axis: 30 and 40 give 70. The last case has an unturned parent, so all three
    // of the child's angles must come back as they were set.
    const struct {
        std::array<double, 9> parent, child;
        std::array<double, 3> hpb;
    } cases[] = {
        {{0, 0, 0, 30, 0, 0, 1, 1, 1}, {0, 0, 0, 40, 0, 0, 1, 1, 1}, {70, 0, 0}},
        {{0, 0, 0, 0, 20, 0, 1, 1, 1}, {0, 0, 0, 0, 15, 0, 1, 1, 1}, {0, 35, 0}},
        {{0, 0, 0, 0, 0, 10, 1, 1, 1}, {0, 0, 0, 0, 0, 25, 1, 1, 1}, {0, 0, 35}},
        {{0, 0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 120, 30, 45, 1, 1, 1}, {120, 30, 45}},  // no turn above it
    };
    for (const auto &k : cases) {
        // The same file is overwritten for each case, which works because each run has ended
        // before the next scene is written.
        const std::string scene = dir.write("world.lws", std::string(kHeader) + null("10000000", "Parent", k.parent) +
                                                             null("10000001", "Child", k.child, "10000000"));
        const ProgramResult r = lwsim(dir, {"play", scene, "--modules", dir.modules(), "--item", "Child", "--csv", "--world"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto v = values(lines(r.out).at(1));
        // The angles pass from degrees to radians and back, so they are compared with a tolerance.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[size_t(3 + i)], k.hpb[size_t(i)], 1e-6) << r.out;
    }
}

TEST(Plot, SvgAndPngHaveGridFrameTitleAndASampleAtEveryFrame) {
    TempDir dir;
    // The scene's frame step is 10: the table has 7 frames, the plot 61 samples a line.
    const ProgramResult svg = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--item", "Turntable",
                                          "--plot", dir.file("c.svg")});
    ASSERT_EQ(svg.status, 0) << svg.err;
    // A header and the frames 0, 10 and so on to 60.
    EXPECT_EQ(lines(svg.out).size(), 8u);
    const std::string text = readFile(dir.file("c.svg"));
    // One chart for each of the nine motion channels, each with its own axis title, frame label
    // and more than four grid lines.
    EXPECT_EQ(count(text, "class=\"axis-title\""), 9u);
    EXPECT_EQ(count(text, ">frame</text>"), 9u);
    EXPECT_GT(count(text, "class=\"grid\""), 9u * 4);
    const size_t at = text.find("<polyline");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the first polyline element, up to its closing mark, so that other curves are not
    // counted.
    const std::string points = text.substr(at, text.find("/>", at) - at);
    // Each point is written as "x,y", so the commas count the samples: frames 0 to 60 make 61,
    // whatever the step of the table.
    EXPECT_EQ(count(points, ","), 61u) << points;

    // The extension is in capitals on purpose: the format must be chosen whatever its case.
    const std::string png = dir.file("c.PNG");
    const ProgramResult image = lwsim(dir, {"play", example("demo.lws"), "--modules", dir.modules(), "--plot", png});
    ASSERT_EQ(image.status, 0) << image.err;
    std::string why;
    const auto img = lwsim::images::readPng(png, why);
    ASSERT_TRUE(img) << why;
    EXPECT_GT(img->width, 900);
    std::map<std::array<uint8_t, 3>, size_t> colours;
    // Counts the pixels of each exact colour. The bound of i + 2 keeps the three reads inside the
    // buffer.
    for (size_t i = 0; i + 2 < img->rgb.size(); i += 3) ++colours[{img->rgb[i], img->rgb[i + 1], img->rgb[i + 2]}];
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at these commas. The counts are lower bounds, so small
    // changes of layout do not break the test.
    EXPECT_GT((colours[{221, 221, 221}]), 1000u);  // grid lines
    EXPECT_GT((colours[{0, 0, 0}]), 500u);         // labels and the axis titles
    EXPECT_GT((colours[{31, 119, 180}]), 100u);    // the first item's curves
    EXPECT_GT((colours[{214, 39, 40}]), 100u);     // the second's
}

TEST(Help, EveryCommandListsItsOptionsAndTheExitStatus) {
    TempDir dir;
    const struct {
        const char *command;
        std::vector<std::string> options;
    } cases[] = {
        {"play", {"--frames", "--item", "--csv", "--json", "--world", "--plot", "--output", "--modules", "--content",
                  "--answers", "--yes"}},
        {"save", {"--output", "--modules", "--content", "--answers", "--yes"}},
        {"run", {"--command", "--generic", "--output", "--log", "--modules", "--content", "--answers", "--yes"}},
        {"modeler", {"--command", "--list", "--argument", "--answers", "--yes", "--select", "--layers", "--surface",
                     "--uvmap", "--images", "--modules"}},
        {"deps", {"--dot", "--frame", "--output", "--modules", "--content", "--answers", "--yes"}},
    };
    for (const auto &k : cases) {
        const ProgramResult r = lwsim(dir, {k.command, "--help"});
        EXPECT_EQ(r.status, 0) << k.command;
        // The spaces on both sides make it a whole-word match: "--frames" in a help text does not
        // pass for "--frame".
        for (const auto &o : k.options) EXPECT_NE(r.out.find(" " + o + " "), std::string::npos) << k.command << " " << o;
        // Each exit status must be listed as a column of its own, with two spaces on each side, so
        // a digit elsewhere in the text does not count.
        for (const char *code : {"  0  ", "  1  ", "  2  "}) EXPECT_NE(r.out.find(code), std::string::npos) << k.command;
    }
    const ProgramResult version = lwsim(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // version number open.
    EXPECT_EQ(version.out.rfind("lwsim ", 0), 0u) << version.out;
    const ProgramResult top = lwsim(dir, {"--help"});
    EXPECT_NE(top.out.find("deps SCENE"), std::string::npos);
}

}  // namespace
