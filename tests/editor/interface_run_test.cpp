// lwsim run SCENE --interface ITEM --answers FILE: the editor driven headlessly through the
// program and the module file, each operation seen in the saved scene.
#include <gtest/gtest.h>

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

std::string env(const char *name) { return lwtest::envOr(name); }

// The Vantrix block of each item of a saved scene, by item name.
std::map<std::string, std::vector<std::string>> blocks(const std::string &scene) {
    // Walks the scene line by line, remembering the latest item name and gathering the lines
    // between a motion handler's Plugin line and its EndPlugin. Blocks of other plugin classes are
    // skipped, so channel and morph handlers do not appear in the result. Several motion handlers
    // on one item would have their lines joined in one list.
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream in(scene);
    std::string line, item;
    bool inside = false;
    while (std::getline(in, line)) {
        // The name is the text after the last space: "AddNullObject 10000000 Speller" gives
        // "Speller".
        if (line.rfind("AddNullObject ", 0) == 0) item = line.substr(line.rfind(' ') + 1);
        if (line.rfind("Plugin ItemMotionHandler", 0) == 0) inside = true;
        else if (line == "EndPlugin") inside = false;
        else if (inside) out[item].push_back(line);
    }
    return out;
}

// The key is matched together with its equals sign, so asking for "P" does not find
// "ProfScript0=". The first match counts. An absent key gives "(missing)", which keeps it apart
// from a key that was saved with empty text.
std::string value(const std::vector<std::string> &block, const std::string &key) {
    for (const std::string &l : block)
        if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
    return "(missing)";
}

struct RunOutcome {
    lwtest::ProgramResult result;
    std::map<std::string, std::vector<std::string>> saved;
};

// Sets up a private folder with the modules, the answers and a data directory, runs the program on
// an example scene, and parses the scene it saved. The extra arguments go at the end of the
// command line. The example itself is only read, since the output goes to out.lws in the same
// folder.
RunOutcome runInterface(const TempDir &dir, const std::string &item, const std::string &answers,
                 const std::vector<std::string> &extra = {}, const std::string &scene = "editor.lws") {
    fs::create_directories(dir.path() / "modules");
    // A test may call this twice with one folder, and copy_file fails when its target exists,
    // hence the check.
    for (const char *m : {"vantrix.p", "equation.p"})
        if (!fs::exists(dir.path() / "modules" / m)) fs::copy_file(fs::path(env("LW_BIN_DIR")) / m, dir.path() / "modules" / m);
    fs::create_directories(dir.path() / "data" / "lwsim");
    // The unnamed stream is destroyed at the end of this statement, so the answers are on disk
    // before the program starts.
    std::ofstream(dir.path() / "answers.txt") << answers;
    lwtest::ProgramRun program{.argv = {env("LW_BIN_DIR") + "/lwsim", "run", env("LW_SOURCE_DIR") + "/examples/" + scene,
                                        "--interface", item, "--answers", (dir.path() / "answers.txt").string(), "-o",
                                        (dir.path() / "out.lws").string(), "--modules", (dir.path() / "modules").string()},
                               .captureDir = dir.path(),
                               .environment = {"XDG_DATA_HOME=" + (dir.path() / "data").string()}};
    program.argv.insert(program.argv.end(), extra.begin(), extra.end());
    RunOutcome r;
    r.result = lwtest::runProgram(program);
    r.saved = blocks(lwtest::readFile(dir.path() / "out.lws"));
    return r;
}

TEST(InterfaceRun, EachOperationThroughTheProgram) {
    struct Expect {
        const char *item, *key, *value;
    };
    struct Case {
        const char *what;
        const char *item;
        std::string answers;
        std::vector<Expect> expected;
    };
    // Each case is a script of answers and the keys expected in the saved scene. The search for
    // SIN finds sin, so case is ignored. Shifting variables down moves the 2 from A to B, which is
    // saved under the key BV, and renames the reference as well: "#a*3" in B becomes "#b*3" in C.
    // Running a script replaces the word named in GREP by the answer, so WHO turns into Buoy;
    // after a revert the text is "t*NUM" again. Limits are saved with six decimals, 0.25 as
    // "0.250000".
    const std::vector<Case> cases = {
        {"an expression written in a field", "Crane", "set #9 = cos(t)\n", {{"Crane", "X", "cos(t)"}}},
        {"copy to descendants over three levels", "Crane",
         "set #9 = X(Buoy,t)\npress Copy to Descendants\n",
         {{"Boom", "X", "X(Buoy,t)"}, {"Hook", "X", "X(Buoy,t)"}, {"Buoy", "X", ""}}},
        {"copy, another item, paste", "Buoy", "key c\nset Current Item = Hook\nkey v\n",
         {{"Hook", "Y", "sin(t*3)*0.2"}, {"Hook", "COMMENT1", "buoy's motion"}}},
        {"search and replace", "Buoy", "press Search/Replace\nset Search For: = SIN\nset Replace With: = cos\nok\n",
         {{"Buoy", "Y", "cos(t*3)*0.2"}}},
        {"variables shifted down", "Crane",
         "press Variables\nset A: = 2\nset B: = #a*3\npress Shift Variables Down\nok\n",
         {{"Crane", "A", ""}, {"Crane", "BV", "2"}, {"Crane", "C", "#b*3"}}},
        {"a script run, then reverted", "Crane",
         "set #9 = t*NUM\npress ZodedivedUrided\nset #1 = GREP(\"NUM\",\"How many?\")\nok\n"
         "press Run Script\nset #1 = 3\npress Next >>\nok\npress Revert Script\n",
         {{"Crane", "X", "t*NUM"}, {"Crane", "ProfScript0", "GREP(\"NUM\",\"How many?\")"}}},
        {"a script run kept", "Crane",
         "set #9 = X(WHO,t)\npress ZodedivedUrided\nset #1 = GREP(\"WHO\",\"Which item?\")\nok\n"
         "press Run Script\nset #1 = Buoy\npress Next >>\nok\n",
         {{"Crane", "X", "X(Buoy,t)"}}},
        {"limits", "Crane", "press Limits\npress Y Max\nset #8 = 0.25\nok\n", {{"Crane", "LIM3", "0.250000"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no saved scene or answers file carries over from the
        // one before.
        TempDir dir;
        RunOutcome r = runInterface(dir, c.item, c.answers);
        // An answer that names no control makes the program fail, so a zero status also shows that
        // the script found its controls.
        EXPECT_EQ(r.result.status, 0) << r.result.err;
        // Indexing the map by an item without a block creates an empty one, which then reads as
        // "(missing)" and fails the comparison with a clear text.
        for (const Expect &e : c.expected) EXPECT_EQ(value(r.saved[e.item], e.key), e.value) << e.item << " " << e.key;
    }
}

TEST(InterfaceRun, TheProfessorsExampleBuildsItsExpressionsThroughThePopups) {
    TempDir dir;
    // The answers live beside the example scene, so this test also keeps the two in step.
    const std::string answers = lwtest::readFile(fs::path(env("LW_SOURCE_DIR")) / "examples" / "professors.answers");
    RunOutcome r = runInterface(dir, "Wheel", answers, {}, "professors.lws");
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    // The car was picked through the wheel professor's pick button, so it is named in lower case.
    EXPECT_EQ(value(r.saved["Wheel"], "P"), "360.0*ODIST(car,t)/(_pi*1.000000)");
    // The minus sign turns the gear against the wheel, and 1.0 / 0.5 = 2 makes it turn twice as
    // fast.
    EXPECT_EQ(value(r.saved["Gear"], "P"), "-(1.000000/0.500000)*P(wheel,t)");
    // Dr. Follower: "Z(%s,%s%s)" with the delay "t-%f", then the difference at frame 0.
    EXPECT_EQ(value(r.saved["Trailer"], "Z"), "Z(car,t-0.500000)+(Z(SELF,0)-Z(car,0))");
    // Dr. Oscillator: the intensity times the wave "sin(6.2832*t*%f)".
    EXPECT_EQ(value(r.saved["Buoy"], "Y"), "0.500000*sin(6.2832*t*0.500000)");
}

TEST(InterfaceRun, ChannelAndMorphPanels) {
    struct Case {
        const char *scene, *item, *answers;
        std::vector<std::string> savedLines;
    };
    // A channel is addressed by its full name, item first and channel after it, while the morph
    // handler is found by the item name alone.
    const Case cases[] = {
        {"channels.lws", "Bouncer.Position.Y", "press Rot in Deg\npress Output in Degrees\nset #10 = #def*3\n",
         {"X=#def*3", "UseDegrees=11"}},
        {"morph.lws", "sheet", "press Evaluate Points Using World Coordinates\nset MORPH: = MORPH(wave,1)\n",
         {"SPECIAL=MORPH(wave,1)", "EVALPP=2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        TempDir dir;
        const RunOutcome r = runInterface(dir, c.item, c.answers, {}, c.scene);
        EXPECT_EQ(r.result.status, 0) << r.result.err;
        // The whole file is searched here, because blocks() gathers motion handlers and these two
        // are of other classes.
        const std::string saved = lwtest::readFile(dir.path() / "out.lws");
        // The line breaks on both sides demand a complete line, so a longer expression that merely
        // contains the text does not pass.
        for (const std::string &line : c.savedLines) EXPECT_NE(saved.find("\n" + line + "\n"), std::string::npos) << line;
    }
}

TEST(InterfaceRun, SavedToTheLibraryAndLoadedIntoAnotherItem) {
    TempDir dir;
    const fs::path library = dir.path() / "content" / "Expressions";
    // The folder must exist before the run, as the script saves straight into it by full path.
    fs::create_directories(library);
    // The script writes an expression and a comment on the crane, saves them, makes Hook the
    // current item and loads them there. Loading names just the file, so the listing has to find
    // it through the content folder given on the command line.
    const std::string answers = "set #9 = t*4\nset #40 = four times t\npress Save\nset Save File: = " +
                                (library / "fourfold.exp").string() +
                                "\nok\nset Current Item = Hook\npress Library Listing\n"
                                "set Expression Library Listing = fourfold.exp\nok\n";
    RunOutcome r = runInterface(dir, "Crane", answers, {"--content", (dir.path() / "content").string()});
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(value(r.saved["Hook"], "X"), "t*4");
    EXPECT_EQ(value(r.saved["Hook"], "COMMENT1"), "four times t");
    // Reading the file itself shows that the expression really went through the library and was
    // not simply copied between the items.
    EXPECT_NE(lwtest::readFile(library / "fourfold.exp").find("X=t*4\n"), std::string::npos);
}

TEST(InterfaceRun, TheGlobalAccessCommandOpensTheEditorOnTheFirstMotionInstance) {
    TempDir dir;
    runInterface(dir, "Crane", "");  // the modules folder
    // Replaces the empty answers of the first run; the modules copied by that run are used again
    // below.
    std::ofstream(dir.path() / "answers.txt") << "set #12 = 7\n";
    // No item is named here: the generic command has to choose the instance itself, unlike the
    // --interface runs.
    lwtest::ProgramRun program{.argv = {env("LW_BIN_DIR") + "/lwsim", "run", env("LW_SOURCE_DIR") + "/examples/editor.lws",
                                        "--generic", "*VTX:Global_Motion_Access", "--answers",
                                        (dir.path() / "answers.txt").string(), "-o", (dir.path() / "out.lws").string(),
                                        "--modules", (dir.path() / "modules").string()},
                               .captureDir = dir.path(),
                               .environment = {"XDG_DATA_HOME=" + (dir.path() / "data").string()}};
    const lwtest::ProgramResult r = lwtest::runProgram(program);
    EXPECT_EQ(r.status, 0) << r.err;
    // The list's first motion instance is the newest: the buoy.
    EXPECT_EQ(value(blocks(lwtest::readFile(dir.path() / "out.lws"))["Buoy"], "Y"), "7");
}

TEST(InterfaceRun, PanelPicturesAfterEachStep) {
    TempDir dir;
    // The folder is not made here, so creating it is left to the program.
    const fs::path shots = dir.path() / "shots";
    RunOutcome r = runInterface(dir, "Crane", "set #9 = t\npress Limits\nok\n", {"--panel-snapshots", shots.string()});
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    // The panel opening, the field set, the limits panel opening; each a PNG.
    for (const char *name : {"001-Vantrix-2-0-build-2000.png", "002-Vantrix-2-0-build-2000.png", "003-Limits.png"}) {
        // Each file name is made of a running number and the panel's title, so the names check the
        // order of the steps too.
        const std::string png = lwtest::readFile(shots / name);
        // These four bytes open the PNG signature. The hex escape ends before the P, which is not
        // a hex digit.
        EXPECT_EQ(png.substr(0, 4), "\x89PNG") << name;
    }
}

TEST(InterfaceRun, BadRequestsAreRefused) {
    TempDir dir;
    const RunOutcome none = runInterface(dir, "Nobody", "");
    // The answers are empty, so the unknown item is the one thing that can make this run fail.
    EXPECT_NE(none.result.status, 0);
    EXPECT_NE(none.result.err.find("Nobody"), std::string::npos) << none.result.err;
    // An answer naming no control: the error lists the panel's controls.
    const RunOutcome wrong = runInterface(dir, "Crane", "set Nothing = 1\n");
    EXPECT_NE(wrong.result.status, 0);
    EXPECT_NE(wrong.result.err.find("no control \"Nothing\""), std::string::npos) << wrong.result.err;
}

TEST(PlayCheck, SaysWhichTextOfWhichItemTheEvaluatorCannotParse) {
    TempDir dir;
    fs::create_directories(dir.path() / "modules");
    for (const char *m : {"vantrix.p", "equation.p"}) fs::copy_file(fs::path(env("LW_BIN_DIR")) / m, dir.path() / "modules" / m);
    fs::create_directories(dir.path() / "data" / "lwsim");
    // Two items with one handler each: Speller has a variable that breaks off after the plus and
    // an expression that uses it, and Fine has a valid expression.
    std::ofstream(dir.path() / "spelt.lws") << "LWSC\n5\n\nFirstFrame 0\nLastFrame 1\nFramesPerSecond 30\n\n"
                                               "AddNullObject 10000000 Speller\nPlugin ItemMotionHandler 1 Vantrix\n"
                                               "VER=2\nA=2+\nX=#a\nEndofData\nEndPlugin\n"
                                               "AddNullObject 10000001 Fine\nPlugin ItemMotionHandler 1 Vantrix\n"
                                               "VER=2\nX=t\nEndofData\nEndPlugin\n";
    // Plays a scene with the check switched on and returns the outcome, so the broken and the good
    // scene run under the same conditions.
    auto play = [&](const std::string &scene) {
        lwtest::ProgramRun program{.argv = {env("LW_BIN_DIR") + "/lwsim", "play", scene, "--check", "--frames", "0",
                                            "--modules", (dir.path() / "modules").string()},
                                   .captureDir = dir.path(),
                                   .environment = {"XDG_DATA_HOME=" + (dir.path() / "data").string()}};
        return lwtest::runProgram(program);
    };
    const lwtest::ProgramResult bad = play((dir.path() / "spelt.lws").string());
    // The text "2+" has two characters, so position 3 is just past its end, where the second
    // operand is missing. The warning names the variable A, where the mistake is, and not X, which
    // refers to it.
    EXPECT_NE(bad.err.find("warning: Vantrix: Speller / A (variable): position 3 of \"2+\""), std::string::npos) << bad.err;
    // The valid item must not be mentioned, or a warning would not tell the user where to look.
    EXPECT_EQ(bad.err.find("Fine"), std::string::npos) << bad.err;
    const lwtest::ProgramResult good = play(env("LW_SOURCE_DIR") + "/examples/editor.lws");
    EXPECT_EQ(good.status, 0) << good.err;
    // A clean scene gets an explicit statement, so silence cannot be mistaken for a passed check.
    EXPECT_NE(good.err.find("every expression passes"), std::string::npos) << good.err;
}

}  // namespace
}  // namespace vantrix::test
