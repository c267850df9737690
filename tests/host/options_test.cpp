// The options file: both formats, the defaults, the rewrite in the current format, and the
// slot capacity of instances created after it was read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "vantrix_session.h"

namespace vantrix::test {
namespace {

namespace fs = std::filesystem;

// Binary, so that a carriage return left in the file would show in a comparison. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The stream is a temporary that closes at the end of the statement, so the text is complete
// before the next read. An existing file is overwritten.
void writeFile(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

// The exact bytes of a rewritten file, rule line included. Tests also use it as input when a file
// must already be in the current form.
std::string currentFormat(int slots, int loadBinary) {
    return "Vantrix2 Options File\n=======================\nNumOptimizers=" + std::to_string(slots) +
           "\nLoadBinary=" + std::to_string(loadBinary) + "\n";
}

// Whatever the file held, reading it must give the listed values and leave a file in the current
// format. A value that cannot be read keeps its default, 128 slots or LoadBinary 1, and the older
// header makes the fourth line count for nothing.
TEST(OptionsFile, FormatsAndDefaults) {
    struct Case {
        const char *name;
        const char *text;  // null: no file
        int slots, loadBinary;
    };
    // The table keeps only a pointer into this string, so it must outlive the loop. Its
    // 4000-character header must be passed over whole: a reader that took a part of it for a line
    // would miss the 9 and the 0 below.
    static const std::string longHeader = std::string(4000, 'V') + "\n=\nNumOptimizers=9\nLoadBinary=0\n";
    const Case cases[] = {
        {"missing", nullptr, 128, 1},
        {"current", "Vantrix2 Options File\n=======================\nNumOptimizers=300\nLoadBinary=0\n", 300, 0},
        {"current, CRLF", "Vantrix2 Options File\r\n====\r\nNumOptimizers=17\r\nLoadBinary=0\r\n", 17, 0},
        {"older", "Vantrix Options\n=======================\nNumOptimizers=64\n", 64, 1},
        {"older ignores a fourth line", "Vantrix Options\n===\nNumOptimizers=64\nLoadBinary=0\n", 64, 1},
        {"lines without =", "Vantrix2 Options File\n===\nNumOptimizers 5\nLoadBinary\n", 128, 1},
        {"cut short", "Vantrix2 Options File\n", 128, 1},
        {"empty", "", 128, 1},
        {"over-long header", longHeader.c_str(), 9, 0},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so the count of one entry at the end also catches a
        // temporary file left by the rewrite.
        TempDir dir;
        const fs::path file = dir.path() / "vtxopts.cfg";
        if (c.text) writeFile(file, c.text);
        ModuleOptions options;
        readOptionsFile(options, file.string());
        EXPECT_EQ(options.slotCapacity, c.slots) << c.name;
        EXPECT_EQ(options.loadBinary, c.loadBinary) << c.name;
        EXPECT_EQ(readFile(file), currentFormat(c.slots, c.loadBinary)) << c.name;
        // Nothing but the file is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.name;
    }
}

TEST(OptionsFile, UnwritableFolderLeavesTheFileAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    const fs::path file = dir.path() / "vtxopts.cfg";
    const std::string old = "Vantrix Options\n===\nNumOptimizers=50\n";
    writeFile(file, old);
    // Without write permission on the folder no file can be created or renamed in it, though the
    // options file itself stays readable and writable. Its unchanged text shows that it was not
    // written in place either.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    ModuleOptions options;
    readOptionsFile(options, file.string());
    // Permissions come back before the checks, so the folder can be emptied and removed whatever
    // they find.
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(options.slotCapacity, 50);
    EXPECT_EQ(readFile(file), old);
}

// A rewrite would produce identical text here, so the content cannot show whether one took place.
// The inode number can, because a file renamed into place brings its own.
TEST(OptionsFile, AFileInTheCurrentFormIsNotReplaced) {
    TempDir dir;
    const fs::path file = dir.path() / "vtxopts.cfg";
    writeFile(file, currentFormat(64, 0));
    struct stat before {}, after {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ModuleOptions options;
    readOptionsFile(options, file.string());
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // the same file, not a renamed new one
    EXPECT_EQ(options.slotCapacity, 64);
    // One that differs only in its rule line is rewritten.
    writeFile(file, "Vantrix2 Options File\n===\nNumOptimizers=64\nLoadBinary=0\n");
    readOptionsFile(options, file.string());
    EXPECT_EQ(readFile(file), currentFormat(64, 0));
}

TEST(OptionsFile, UnwritablePlacesAreLeftAlone) {
    TempDir dir;
    // A folder that does not exist: defaults, and nothing is created.
    ModuleOptions options;
    readOptionsFile(options, (dir.path() / "absent" / "vtxopts.cfg").string());
    EXPECT_EQ(options.slotCapacity, 128);
    EXPECT_FALSE(fs::exists(dir.path() / "absent"));
    // A folder in the file's place cannot be replaced: it stays, and no temporary is left.
    fs::create_directory(dir.path() / "vtxopts.cfg");
    // The read has nothing to use and the rewrite cannot succeed. The single entry counted below
    // is the folder itself, which also confirms that "absent" was not created.
    readOptionsFile(options, (dir.path() / "vtxopts.cfg").string());
    EXPECT_TRUE(fs::is_directory(dir.path() / "vtxopts.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(OptionsFile, PathIsTheInstallFolderAndTheFileName) {
    VantrixSession vx;
    EXPECT_EQ(optionsPath(lwsim::Host::globalFunc), (vx.installDir() / "vtxopts.cfg").string());
    // The install folder may be given with or without a closing slash, and the path must come out
    // the same, with no doubled one. Without a global function there is no folder to ask for, and
    // the path is empty.
    vx.host().setDirectory("Install", vx.installDir().string() + "/");
    EXPECT_EQ(optionsPath(lwsim::Host::globalFunc), (vx.installDir() / "vtxopts.cfg").string());
    EXPECT_EQ(optionsPath(nullptr), "");
}

// The capacity is fixed when an instance is created. The first attach finds no file, writes the
// defaults and gets 128 slots; the file then changes to 300, and only the instance made afterwards
// gets that many.
TEST(OptionsFile, ActivationReadsItAndNewInstancesTakeItsSlotCount) {
    VantrixSession vx;
    lwsim::Item *a = vx.scene().addNull("A");
    lwsim::Item *b = vx.scene().addNull("B");
    lwsim::HandlerAttachment *first = vx.attach(*a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(readFile(vx.installDir() / "vtxopts.cfg"), currentFormat(128, 1));
    EXPECT_EQ(VantrixSession::instance(*first).slots.capacity(), 128);

    writeFile(vx.installDir() / "vtxopts.cfg", currentFormat(300, 1));
    lwsim::HandlerAttachment *second = vx.attach(*b);  // activates again, reading the file
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(moduleState().options.slotCapacity, 300);
    EXPECT_EQ(VantrixSession::instance(*second).slots.capacity(), 300);
    EXPECT_EQ(VantrixSession::instance(*first).slots.capacity(), 128);  // kept its table
}

}  // namespace
}  // namespace vantrix::test
