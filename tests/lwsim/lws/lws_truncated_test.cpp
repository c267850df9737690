// Scenes that promise more than they hold: a cut file either fails or says, naming the line,
// what it promised and did not deliver; an envelope whose values overflow is reported; a
// folder is not a scene and a pipe is read as one.
#include "lwsim/formats/lws/lws_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace lwsim;

namespace {

const std::string kHead = "LWSC\n5\n\n";

// One channel takes six lines of text, from its Channel line to the closing brace. The bare 1 is
// the number of keys that follow, so it has to match the single Key line.
std::string channel(int k) { return "Channel " + std::to_string(k) + "\n{ Envelope\n  1\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n"; }
std::string channels(int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += channel(k);
    return s;
}
const std::string kNull = "AddNullObject 10000000 N\nObjectMotion\nNumChannels 9\n";

// Without LW_TESTDATA the path is relative, so it depends on the working directory. A file that
// cannot be opened gives an empty string here rather than an error, so the caller has to check the
// size.
std::string quickDraw() {
    const char *d = std::getenv("LW_TESTDATA");
    std::ifstream in(std::filesystem::path(d ? d : "tests/data") / "lws" / "QuickDraw v.2.2.lws", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TruncatedScene, WhatTheFileDidNotDeliverIsAWarningNamingTheLine) {
    struct Case {
        const char *name;
        std::string text;
        int line;          // of the warning; 0: no warning about a cut
        const char *says;  // part of it
    };
    const Case cases[] = {
        {"fewer channels than declared", kHead + kNull + channels(2), 6, "declares 9 channels"},
        {"fewer channels, another item after", kHead + kNull + channels(8) + "\nAddNullObject 10000001 M\n", 6,
         "but 8 follow"},
        {"fewer channels, scene settings after", kHead + kNull + channels(3) + "\nAmbientColor 1 1 1\n", 6,
         "but 3 follow"},
        {"a keyword cut at the end", kHead + kNull + channels(9) + "LoadO", 61, "\"LoadO\""},
        {"a parent line cut at the end", kHead + kNull + channels(9) + "Paren", 61, "\"Paren\""},
        {"an item's first line cut at the end", kHead + kNull + channels(9) + "LoadObjectLayer 1 ../ob", 61,
         "the first of an item"},
        // Whole files: nothing to say.
        {"all nine channels", kHead + kNull + channels(9), 0, ""},
        {"no channel count line", kHead + "AddNullObject 10000000 N\nObjectMotion\n" + channels(2), 0, ""},
        {"a known last line without its line end", kHead + kNull + channels(9) + "ShadowOptions 7", 0, ""},
        {"an unknown line that has its line end", kHead + kNull + channels(9) + "FutureSetting 3\n", 0, ""},
    };
    for (const Case &c : cases) {
        Scene s;
        const auto r = lws::readSceneText(s, c.text, "cut.lws");
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        if (c.line == 0) {
            EXPECT_TRUE(r.truncated.empty()) << c.name << ": " << (r.truncated.empty() ? "" : r.truncated[0]);
            continue;
        }
        // Exactly one report per cut. The assertion also guards the index below, and when it fails
        // it ends the whole test, leaving the later cases unrun.
        ASSERT_EQ(r.truncated.size(), 1u) << c.name;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: file name, line and colon come first.
        EXPECT_EQ(r.truncated[0].rfind("cut.lws:" + std::to_string(c.line) + ": ", 0), 0u) << r.truncated[0];
        EXPECT_NE(r.truncated[0].find(c.says), std::string::npos) << r.truncated[0];
        // A report of a cut must also stand among the general warnings, word for word, so a caller
        // that reads only those still sees it.
        EXPECT_NE(std::find(r.warnings.begin(), r.warnings.end(), r.truncated[0]), r.warnings.end()) << c.name;
    }
}

// The QuickDraw scene cut at a tenth of its bytes and every further tenth: each cut either
// fails with an error or is reported as cut; the whole file is neither.
TEST(TruncatedScene, TheQuickDrawSceneCutAnywhereIsNeverTakenForAWholeOne) {
    const std::string text = quickDraw();
    // An unreadable file arrives as an empty string; stopping here keeps the cuts below from
    // running on nothing.
    ASSERT_GT(text.size(), 10000u);
    {
        Scene whole;
        const auto r = lws::readSceneText(whole, text, "QuickDraw.lws");
        ASSERT_TRUE(r.ok) << r.error;
        // The streamed message is evaluated only when the check fails, that is when the list has
        // an entry, so the index is valid.
        EXPECT_TRUE(r.truncated.empty()) << r.truncated[0];
    }
    for (int tenth = 1; tenth <= 9; ++tenth) {
        Scene s;
        // The product is taken before the division, which rounds down: 10001 bytes at tenth 3 give
        // 3000. The last cut, at nine tenths, is still shorter than the whole text.
        const auto r = lws::readSceneText(s, text.substr(0, text.size() * size_t(tenth) / 10), "cut.lws");
        EXPECT_TRUE(!r.ok || !r.truncated.empty()) << tenth * 10 << "%";
    }
}

TEST(TruncatedScene, AnEnvelopeWhoseValuesOverflowIsReported) {
    struct Case {
        const char *keys;
        bool overflows;
    };
    // Each string starts with its key count, and a key gives value, time and shape first. From
    // 1e308 to -1e308 the difference is -2e308, beyond the largest double of about 1.8e308, so
    // even a linear span overflows. From 1e308 to 0 it still fits, and a single key has no span to
    // compute.
    const Case cases[] = {
        {"  2\n  Key 1e308 0 0 0 0 0 0 0 0\n  Key -1e308 1 0 0 0 0 0 0 0\n", true},   // TCB tangents overflow
        {"  2\n  Key 1e308 0 3 0 0 0 0 0 0\n  Key -1e308 1 3 0 0 0 0 0 0\n", true},   // so does the difference
        {"  2\n  Key 1e308 0 3 0 0 0 0 0 0\n  Key 0 1 3 0 0 0 0 0 0\n", false},      // linear, within range
        {"  2\n  Key 1e300 0 0 0 0 0 0 0 0\n  Key -1e300 1 0 0 0 0 0 0 0\n", false},
        {"  1\n  Key 1e308 0 0 0 0 0 0 0 0\n", false},
    };
    for (const Case &c : cases) {
        const std::string text = kHead + "AddNullObject 10000000 N\nObjectMotion\nNumChannels 1\nChannel 0\n{ Envelope\n" +
                                 c.keys + "  Behaviors 1 1\n}\n";
        Scene s;
        const auto r = lws::readSceneText(s, text, "big.lws");
        ASSERT_TRUE(r.ok) << r.error;
        bool reported = false;
        for (const std::string &w : r.warnings)
            if (w.rfind("big.lws:7: ", 0) == 0 && w.find("too large") != std::string::npos) reported = true;
        // Checks both ways: an overflow must be reported, and large values that stay in range must
        // not be.
        EXPECT_EQ(reported, c.overflows) << c.keys;
    }
}

class SceneFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    SceneFiles() : dir_(std::filesystem::temp_directory_path() / ("lws_input_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    // Removes the folder with whatever a test left in it, the pipe included. The fixture is
    // destroyed after a failed assertion too.
    ~SceneFiles() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(SceneFiles, AFolderIsNotAScene) {
    Scene s;
    const auto r = lws::readScene(s, dir_.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("is a folder, not a scene file"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("too large"), std::string::npos) << r.error;
}

TEST_F(SceneFiles, APipeIsReadAsAStream) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = kHead + kNull + channels(9);
    // Opening a pipe for writing blocks until someone opens it for reading, so the writer needs
    // its own thread. The temporary stream closes at the end of the statement, which gives the
    // reader its end of file. The lambda holds references to fifo and text, so both must outlive
    // the join.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    Scene s;
    const auto r = lws::readScene(s, fifo);
    // Joined before any assertion: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable terminates the program.
    writer.join();
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(s.objects().size(), 1u);
    EXPECT_EQ(s.objects()[0]->name(), "N");
}

}  // namespace
