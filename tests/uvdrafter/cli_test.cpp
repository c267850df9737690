// `lwsim modeler` end to end: the installed program and modules on object files, its exit
// status, what it prints and the images it writes.
#include "fixtures.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/formats/lwo/lwo_writer.h"
#include "reference_drawing.h"
#include "run_program.h"
#include "uvbox_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string binDir() { return lwtest::envOr("LW_BIN_DIR", "."); }

// Runs lwsim with these arguments in `dir`; stdout and stderr are captured.
lwtest::ProgramResult lwsim(const fixtures::TempDir &dir, const std::vector<std::string> &args) {
    // The temporary folder is both the working directory and the capture folder, so tests that
    // pass no --images find uvmap.bmp in it, beside stdout.txt and stderr.txt.
    lwtest::ProgramRun run{.argv = {binDir() + "/lwsim"}, .captureDir = dir.path, .workDir = dir.path};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    return lwtest::runProgram(run);
}

std::string writeFile(const fixtures::TempDir &dir, const std::string &name, const std::string &text) {
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned and a program is started on it.
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return dir.file(name);
}

std::string writeObject(const fixtures::TempDir &dir, const std::string &name, std::vector<uint8_t> bytes) {
    return writeFile(dir, name, std::string(bytes.begin(), bytes.end()));
}

// Counts the pixels whose first three bytes differ from the reference. A size mismatch gives -1,
// so the callers' comparison with 0 fails for it too, and the loop below can index both pictures
// with the same bounds.
int differences(const lwsim::images::Image &image, const reference::Canvas &want) {
    if (image.width != want.n || image.height != want.n) return -1;
    int wrong = 0;
    for (int y = 0; y < want.n; ++y)
        for (int x = 0; x < want.n; ++x) {
            const uint8_t *p = image.pixel(x, y);
            const auto w = want.at(x, y);
            wrong += !(p[0] == w[0] && p[1] == w[1] && p[2] == w[2]);
        }
    return wrong;
}

TEST(ModelerCli, DrawsTheExampleObject) {
    fixtures::TempDir dir;
    const std::string object = writeObject(dir, "uvbox.lwo", lwsim::lwo::writeObject(uvtest::uvboxObject()));
    const std::string answers = writeFile(dir, "draw.answers",
                                          "# the caps of the box, at 128 pixels, as PNG\n"
                                          "set Polygon selection = Selected polygons\n"
                                          "set Image resolution = 128\n"
                                          "set Image type = LW_PNG(.png)\n"
                                          "press Save as\n"
                                          "file caps.png\n"
                                          "press Generate\n"
                                          "ok\n");
    // The script answers the file request with the bare name caps.png; --images supplies its
    // folder, which is why the file line expected below holds the full path.
    lwtest::ProgramResult r = lwsim(dir, {"modeler", object, "--command", "UVDrafter", "--answers", answers, "--select",
                           "surface:caps", "--images", dir.path.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("command: [UVDrafter]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("file: [" + dir.file("caps.png") + "] LW_PNG(.png)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("info: Image saved"), std::string::npos) << r.err;
    // Progress and messages belong on stderr; a drawing run must leave stdout empty.
    EXPECT_EQ(r.out, "");
    std::string error;
    auto image = lwsim::images::readPng(dir.file("caps.png"), error);
    ASSERT_TRUE(image) << error;
    // The expected picture is drawn by the reference code from a fresh copy of the same mesh, so
    // no stored image is needed. Its size and its polygon filter must match the resolution and the
    // surface:caps selection given to the program.
    const auto mesh = uvtest::uvboxObject();
    reference::Settings s;
    s.n = 128;
    reference::Canvas want(128, s.background);
    reference::draw(want, s, mesh, "Texture", [](size_t, size_t p) { return p >= 4; });  // polygons 4, 5: the caps
    EXPECT_EQ(differences(*image, want), 0);
}

// Draws each usable UV map of each readable test object with the default image settings and
// compares the result with the reference drawing. New objects put in the folder are picked up
// without a change here.
TEST(ModelerCli, RealObjectsDrawEveryUVMap) {
    int drawn = 0;
    for (const auto &entry : std::filesystem::directory_iterator(fixtures::testdata("lwo"))) {
        fixtures::TempDir dir;
        const std::string path = entry.path().string();
        const std::string file = entry.path().filename().string();
        auto read = lwsim::lwo::readObjectFile(path);
        if (!read) continue;  // empty.lwo: BadObjectsAreClearErrors
        // Each point map of the object in turn, chosen as Modeler's current map.
        std::vector<std::string> maps;
        // Keeps maps with entries and at least two values per point, and leaves out the
        // per-polygon ones. A name that occurs in several layers is taken once, because --uvmap
        // selects by name and a second run would repeat the first.
        for (const auto &l : read.mesh->layers)
            for (const auto &m : l.vmaps)
                if (m.type == lwsim::lwo::kUV && !m.perPolygon && m.dimension >= 2 && m.size() > 0 &&
                    std::find(maps.begin(), maps.end(), m.name) == maps.end())
                    maps.push_back(m.name);
        for (const auto &map : maps) {
            const std::string answers =
                writeFile(dir, "a.answers", "set Polygon selection = Entire Object\npress Generate\nok\n");
            // Without this, a run that wrote nothing could be judged by the previous image. An
            // existing file would also raise the overwrite question, for which this script has no
            // answer.
            std::remove(dir.file("uvmap.bmp").c_str());
            lwtest::ProgramResult r = lwsim(dir, {"modeler", path, "--command=UVDrafter", "--answers", answers, "--uvmap", map});
            // The script sets neither resolution nor colours, so the reference uses 256 pixels on
            // black to match the program's defaults.
            reference::Canvas want(256, {0, 0, 0});
            // When the reference finds nothing to draw for this map, the program must say so.
            // There is no image to compare then, and the map does not count towards the total.
            if (!reference::draw(want, {}, *read.mesh, map, [](size_t, size_t) { return true; })) {
                EXPECT_NE(r.err.find("warning: No polygons mapped"), std::string::npos) << file << " " << map;
                continue;
            }
            EXPECT_EQ(r.status, 0) << r.err;
            std::string error;
            auto image = lwsim::images::readBmp(dir.file("uvmap.bmp"), error);
            // A failed ASSERT returns from the whole test, so the remaining maps and objects are
            // not tried; the EXPECT checks let the loop go on.
            ASSERT_TRUE(image) << file << " " << map << ": " << error << "\n" << r.err;
            EXPECT_EQ(differences(*image, want), 0) << file << " " << map;
            ++drawn;
        }
    }
    // Unreadable files and maps without polygons are skipped silently above, so a lower bound is
    // needed to keep the test from passing with little or nothing drawn.
    EXPECT_GE(drawn, 14) << "the UV maps of the test objects";
}

TEST(ModelerCli, BadObjectsAreClearErrors) {
    fixtures::TempDir dir;
    const auto good = lwsim::lwo::writeObject(uvtest::uvboxObject());
    // The first 150 bytes keep the FORM header with its original size, which now promises more
    // data than the file holds.
    const std::string truncated = writeObject(dir, "truncated.lwo", std::vector<uint8_t>(good.begin(), good.begin() + 150));
    std::vector<uint8_t> corrupt = good;
    // Bytes 0 to 3 hold the chunk name FORM and 4 to 7 its size, so this turns LWO2 into XWO2
    // while the container around it stays well formed.
    corrupt[8] = 'X';  // the form type
    const std::string wrongForm = writeObject(dir, "notlwo2.lwo", corrupt);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {fixtures::testdata("lwo/empty.lwo"), fixtures::testdata("lwo/empty.lwo") + ": the file is empty"},
        {dir.file("missing.lwo"), dir.file("missing.lwo") + ": cannot read the file"},
        {truncated, truncated + ": chunk "},
        {wrongForm, wrongForm + ": chunk FORM at byte 0: not an LWO2 object"},
    };
    for (const auto &k : cases) {
        lwtest::ProgramResult r = lwsim(dir, {"modeler", k.path, "--command", "UVDrafter"});
        EXPECT_EQ(r.status, 2) << k.path;  // input that cannot be read
        // The fixed prefix is shared by the four cases; each one adds its path and cause. For the
        // truncated file the table stops at the word chunk, and the cause is checked after the
        // loop.
        EXPECT_NE(r.err.find("lwsim modeler: cannot load the object: " + k.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("command:"), std::string::npos) << "nothing ran: " << r.err;
    }
    // The truncated copy ends inside a chunk, which the message names.
    lwtest::ProgramResult r = lwsim(dir, {"modeler", truncated, "--command", "UVDrafter"});
    EXPECT_NE(r.err.find("the file ends before its form does"), std::string::npos) << r.err;
}

// Status 0 means an image was drawn. Status 1 means the command reported an error or could not be
// found, and 2 means that an option, a selection, a script or a folder was refused.
TEST(ModelerCli, ExitStatusByOutcome) {
    fixtures::TempDir dir;
    const std::string object = writeObject(dir, "uvbox.lwo", lwsim::lwo::writeObject(uvtest::uvboxObject()));
    const std::string generate = writeFile(dir, "g.answers", "set Polygon selection = Entire Object\npress Generate\nok\n");
    // The unknown action stands on the second line, hence the :2: after the file name in the
    // expected message.
    const std::string badLine = writeFile(dir, "bad.answers", "press Generate\njump\n");
    // 9000 is above the limit of 8192, so the refusal comes from the command's own check and gives
    // status 1, unlike a malformed script line, which gives 2.
    const std::string tooLarge = writeFile(dir, "r.answers", "set Image resolution = 9000\npress Generate\nok\n");
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"drawn", {object, "--command", "UVDrafter", "--answers", generate}, 0, "info: Image saved"},
        {"a message of the command", {object, "--command", "UVDrafter", "--answers", tooLarge}, 1,
         "error: Resolution must be in the range of 1 to 8192"},
        {"object without UV maps", {fixtures::testdata("lwo/Subdivision.lwo"), "--command", "UVDrafter"}, 1,
         "error: No UV textures for this object"},
        {"no such command", {object, "--command", "NoSuchCommand"}, 1, "no CommandSequence server named \"NoSuchCommand\""},
        {"no command", {object}, 2, "--command NAME is required"},
        {"unknown option", {object, "--command", "UVDrafter", "--colour", "red"}, 2, "unknown option \"--colour\""},
        {"bad selection", {object, "--command", "UVDrafter", "--select", "7-9"}, 2, "polygon 9 does not exist"},
        {"unknown surface", {object, "--command", "UVDrafter", "--select", "surface:Lid"}, 2,
         "no polygon has the surface \"Lid\""},
        {"bad layer", {object, "--command", "UVDrafter", "--layers", "2"}, 2, "the object has no layer 2"},
        {"bad answers line", {object, "--command", "UVDrafter", "--answers", badLine}, 2,
         badLine + ":2: unknown action \"jump\""},
        {"missing answers file", {object, "--command", "UVDrafter", "--answers", dir.file("none.answers")}, 2,
         dir.file("none.answers") + ": cannot open the answers file"},
        {"no modules there", {object, "--command", "UVDrafter", "--modules", dir.file("nowhere")}, 2,
         "no such modules folder"},
    };
    for (const auto &k : cases) {
        std::vector<std::string> args{"modeler"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        // Starts each case without an image. One left by the drawn case could raise the overwrite
        // question in a later case, and these scripts do not answer it.
        std::remove(dir.file("uvmap.bmp").c_str());
        lwtest::ProgramResult r = lwsim(dir, args);
        EXPECT_EQ(r.status, k.status) << k.what << "\n" << r.err;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.what << "\n" << r.err;
    }
}

}  // namespace

namespace {

// The one exit-status rule on a command that asks a question and draws from scripted choices:
// a question with no scripted answer fails the run (the existing image is kept), --yes answers
// it, choices match in any case, and a script's mistakes list what would have fitted.
TEST(ModelerCli, QuestionsChoicesAndEmptyDrawingsByTheExitStatus) {
    fixtures::TempDir dir;
    const std::string object = writeObject(dir, "uvbox.lwo", lwsim::lwo::writeObject(uvtest::uvboxObject()));
    // Written in the wrong case on purpose; the control's own entry is Entire Object.
    const std::string entire = writeFile(dir, "entire.answers", "set Polygon selection = entire OBJECT\npress Generate\nok\n");
    const std::string wrongChoice = writeFile(dir, "choice.answers", "set Polygon selection = Everything\n");
    const std::string wrongLabel = writeFile(dir, "label.answers", "set Colour = 1 0 0\n");
    const std::string selected = writeFile(dir, "selected.answers", "set Polygon selection = Selected polygons\npress Generate\nok\n");
    struct Case {
        const char *what;
        bool existing;  // uvmap.bmp is there before the run
        std::vector<std::string> args;
        int status;
        std::string message;
        // True when a real bitmap must be there after the run, including the case where no file
        // existed before it.
        bool overwritten;
    };
    const Case cases[] = {
        {"no scripted answer to the overwrite question", true, {"--answers", entire}, 1,
         "1 panel, question or file request found no scripted answer and was cancelled", false},
        {"--yes answers it", true, {"--answers", entire, "--yes"}, 0, "-> ok (--yes)", true},
        {"a choice in another case, nothing to overwrite", false, {"--answers", entire}, 0, "info: Image saved", true},
        {"a choice the control lacks", false, {"--answers", wrongChoice}, 1,
         "\"Everything\" for \"Polygon selection\": no such entry (the choices: \"Selected polygons\", \"Based on surface\", "
         "\"Entire Object\")",
         false},
        {"a label the panel lacks", false, {"--answers", wrongLabel}, 1, "no control \"Colour\" on this panel (its controls: \"UV Map\"", false},
        {"nothing mapped is an error of the run", false, {"--answers", selected, "--select", "none"}, 1,
         "No polygons mapped to chosen UV Map based on selection criteria. / So no image has been saved.", false},
    };
    for (const auto &k : cases) {
        std::remove(dir.file("uvmap.bmp").c_str());
        // Four bytes that are no bitmap stand in for the user's earlier image, so its survival can
        // be told from the contents alone.
        if (k.existing) writeFile(dir, "uvmap.bmp", "kept");
        std::vector<std::string> args{"modeler", object, "--command", "UVDrafter"};
        args.insert(args.end(), k.args.begin(), k.args.end());
        const lwtest::ProgramResult r = lwsim(dir, args);
        EXPECT_EQ(r.status, k.status) << k.what << "\n" << r.err;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.what << "\n" << r.err;
        const std::string bytes = lwtest::readFile(dir.file("uvmap.bmp"));
        // A bitmap starts with BM and is longer than the four-byte placeholder. A missing file
        // reads as an empty string and so counts as not written, which the failing cases without
        // an earlier image rely on.
        EXPECT_EQ(bytes.size() > 4 && bytes.substr(0, 2) == "BM", k.overwritten) << k.what;
        // The check above would also accept a placeholder that was deleted or cut short, so the
        // exact contents are compared as well.
        if (k.existing && !k.overwritten) {
            EXPECT_EQ(bytes, "kept") << k.what;
        }
    }
}

TEST(ModelerCli, ListNamesLayersSurfacesAndVertexMaps) {
    fixtures::TempDir dir;
    const lwtest::ProgramResult r = lwsim(dir, {"modeler", fixtures::testdata("lwo/box3-uv-layers.lwo"), "--list"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Stops here on empty output, because reading lines[0] of an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lines[0].rfind("object: ", 0), 0u) << r.out;
    // Each of the three parts, with the vertex maps a script's --uvmap can name.
    for (const char *part : {"layers:", "surfaces:", "vertex maps:"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), part), lines.end()) << part << "\n" << r.out;
    // From here on only fragments are looked for, so the names and the counts in the object may
    // change without breaking the test.
    EXPECT_NE(r.out.find("  1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TXUV \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" polygons\n"), std::string::npos) << r.out;
    // Listing and running a command exclude each other; asking for both is a usage error, even
    // though each is valid alone.
    const lwtest::ProgramResult both = lwsim(dir, {"modeler", fixtures::testdata("lwo/boxuv.lwo"), "--list", "--command", "UVDrafter"});
    EXPECT_EQ(both.status, 2);
}

}  // namespace
