// `lwsim save -o OUT` by what OUT is: the standard output, /dev/null, a FIFO and a link are
// written into and stay what they were; a folder or a full device fails with exit status 1.
#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using lwtest::envOr;

// Runs the built program's save command on one scene and judges each run by its exit status, its
// captured output and what is left in the file system. A test works in a TempDir and makes a
// "capture" folder there before the run, because that folder is handed to runProgram as
// captureDir. The input scene doubles as the expected result: nothing in it is changed, so a good
// save gives back the same bytes.
std::string scene() { return envOr("LW_TESTDATA", "tests/data") + "/lws/move_x.lws"; }
// The folder where the scene's object is, so that a save that did what was asked exits 0.
std::string content() { return envOr("LW_TESTDATA", "tests/data") + "/objects"; }

// Owns a uniquely named folder and removes it on destruction, also when an ASSERT returns early
// from the test. Pass it by reference, since a copy's destructor would remove the same folder.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern is a modifiable string
        // and path_ is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "lwsim-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        fs::create_directory(path_ / "modules");
    }
    ~TempDir() {
        // With an error_code, remove_all reports a file system failure instead of throwing, which
        // in a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

lwtest::ProgramResult save(const TempDir &dir, const std::string &out) {
    return lwtest::runProgram({.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim", "save", scene(), "-o", out, "--modules",
                                        dir.file("modules"), "--content", content()},
                               .captureDir = dir.file("capture")});
}

TEST(LwsimSaveTargets, StandardOutputNullFifoAndLinksAreWrittenIntoAndKeptAsTheyAre) {
    const std::string original = lwtest::readFile(scene());
    // An empty original would let a save that wrote nothing pass the comparisons below.
    ASSERT_FALSE(original.empty());
    struct Case {
        const char *what;
        // Runs before the save and sets up whatever the target needs inside the case's own folder;
        // check then gets the same folder and the result.
        std::function<std::string(const TempDir &)> prepare;  // returns the -o path
        std::function<void(const TempDir &, const lwtest::ProgramResult &)> check;
    };
    const Case cases[] = {
        {"/dev/stdout", [](const TempDir &) { return std::string("/dev/stdout"); },
         [&](const TempDir &, const lwtest::ProgramResult &r) { EXPECT_EQ(r.out, original); }},
        {"/dev/null", [](const TempDir &) { return std::string("/dev/null"); },
         [](const TempDir &, const lwtest::ProgramResult &r) {
             EXPECT_EQ(r.out, "");
             // Had the save put a new file in the device's place, this would be a regular file.
             EXPECT_TRUE(fs::is_character_file("/dev/null"));
         }},
        {"a link to a scene in another folder",
         [](const TempDir &d) {
             fs::create_directory(d.path() / "shots");
             std::ofstream(d.file("shots/take.lws")) << "old take";
             // The link's target is relative, so it resolves from the folder holding the link,
             // which gives shots/take.lws under the temporary folder.
             fs::create_symlink("shots/take.lws", d.path() / "current.lws");
             return d.file("current.lws");
         },
         [&](const TempDir &d, const lwtest::ProgramResult &) {
             EXPECT_TRUE(fs::is_symlink(d.file("current.lws")));
             // Read by its own path, not through the link: if the link had been replaced by a
             // file, this one would still hold "old take".
             EXPECT_EQ(lwtest::readFile(d.file("shots/take.lws")), original);
         }},
    };
    for (const Case &c : cases) {
        TempDir dir;
        fs::create_directory(dir.path() / "capture");
        const std::string out = c.prepare(dir);
        const lwtest::ProgramResult r = save(dir, out);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        c.check(dir, r);
    }
}

TEST(LwsimSaveTargets, AFifoGetsTheSceneAndStaysAFifo) {
    TempDir dir;
    fs::create_directory(dir.path() / "capture");
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    // Opening a FIFO waits for the other end, so the reader needs its own thread, started before
    // the save.
    std::thread reader([&] { got = lwtest::readFile(fifo); });
    const lwtest::ProgramResult r = save(dir, fifo);
    // A writer that never came would leave the reader waiting: this one lets it end.
    if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    // The non-blocking open above fails at once if the reader has already finished, so it cannot
    // hang. The join must come before got is read, as the thread writes it.
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, lwtest::readFile(scene()));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(LwsimSaveTargets, AFolderOrAFullDeviceFailsAndStays) {
    struct Case {
        const char *what;
        std::string out;
        const char *reason;
    };
    TempDir dir;
    fs::create_directory(dir.path() / "capture");
    fs::create_directory(dir.path() / "folder");
    std::vector<Case> cases = {{"a folder", dir.file("folder"), "it is a folder"}};
    // Not every system has /dev/full, where each write fails for lack of space, so the case is
    // added only where it exists.
    if (fs::exists("/dev/full")) cases.push_back({"/dev/full", "/dev/full", "No space left on device"});
    for (const Case &c : cases) {
        const lwtest::ProgramResult r = save(dir, c.out);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << "\n" << r.err;
    }
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    // An empty folder also shows that no temporary file was left inside it.
    EXPECT_TRUE(fs::is_empty(dir.file("folder")));
}

// The scene read from a pipe (the standard input) is saved as it came; a folder given as the
// scene is named as one.
TEST(LwsimSaveTargets, APipedSceneIsReadAndAFolderIsRefusedAsOne) {
    TempDir dir;
    fs::create_directory(dir.path() / "capture");
    const std::string out = dir.file("copy.lws");
    // The shell redirection feeds the scene in, so the program is given only /dev/stdin as the
    // scene's name.
    lwtest::ProgramRun run{.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim", "save", "/dev/stdin", "-o", out, "--modules",
                                    dir.file("modules"), "--content", content()},
                           .captureDir = dir.file("capture"),
                           .rawArguments = "< " + lwtest::shellQuoted(scene())};
    lwtest::ProgramResult r = lwtest::runProgram(run);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lwtest::readFile(out), lwtest::readFile(scene()));

    r = lwtest::runProgram({.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim", "save", dir.file("modules"), "-o", out},
                            .captureDir = dir.file("capture")});
    // Status 2 marks input that is refused, against 1 for a target that cannot be written.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a folder, not a scene file"), std::string::npos) << r.err;
}

}  // namespace
