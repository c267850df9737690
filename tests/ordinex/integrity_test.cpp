// Scenes cut short: what the file promised (channels, keys, closed blocks, a last line that
// ends) against what it holds; whole scenes, real ones included, pass.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.h"
#include "ordinex/integrity.h"

namespace ordinex {
namespace {

using test::joinLines;

std::string envelope(int declared, int held) {
    std::string text = "{ Envelope\r\n  " + std::to_string(declared) + "\r\n";
    for (int k = 0; k < held; ++k) text += "  Key 0 " + std::to_string(k) + " 0 0 0 0 0 0 0\r\n";
    return text + "  Behaviors 1 1\r\n}\r\n";
}

std::string item(int declared, int held) {
    std::string text = "AddNullObject 10000000 N\r\nObjectMotion\r\nNumChannels " + std::to_string(declared) + "\r\n";
    for (int c = 0; c < held; ++c) text += "Channel " + std::to_string(c) + "\r\n" + envelope(1, 1);
    return text;
}

TEST(Integrity, WhatTheFilePromisedAndDidNotDeliver) {
    const std::string head = "LWSC\r\n5\r\n";
    struct Case {
        std::string text;
        std::string problem;  // "" for a whole scene
    };
    const Case cases[] = {
        {head + item(9, 9) + "AmbientColor 1 1 1\r\n", ""},
        {head + item(9, 2) + "AmbientColor 1 1 1\r\n", "line 5: the item declares 9 channels and holds 2"},
        {head + item(3, 3) + "AddNullObject 10000001 M\r\nObjectMotion\r\nNumChannels 2\r\nChannel 0\r\n" + envelope(1, 1),
         "line 26: the item declares 2 channels and holds 1"},
        {head + "AddNullObject 10000000 N\r\nObjectMotion\r\nNumChannels 1\r\nChannel 0\r\n" + envelope(3, 1),
         "line 7: the envelope declares 3 keys and holds 1"},
        {head + "AddNullObject 10000000 N\r\nObjectMotion\r\nNumChannels 1\r\nChannel 0\r\n{ Envelope\r\n  1\r\n  Key 0 0",
         "line 7: the block \"{ Envelope\" is not closed"},
        {head + "AddNullObject N\r\nPlugin ItemMotionHandler 1 Trailwright\r\n1\r\n", 
         "line 4: the plug-in block has no \"EndPlugin\" line"},
        // A keyword cut in the middle, as the last line without a line end.
        {head + "AddNullObject N\r\nParen", "line 4: the file ends inside the line \"Paren\""},
        {head + "AddNullObject N\r\nLoadO", "line 4: the file ends inside the line \"LoadO\""},
        // A whole last line that only lacks its line end, or a number, or Ctrl-Z after it.
        {head + "AddNullObject N\r\nAmbientColor 1 1 1", ""},
        {head + "AddNullObject N\r\nAmbientColor 1 1 1\r\nAmbientIntensity 0.05", ""},
        {head + "AddNullObject N\r\nParen\r\nAmbientColor 1 1 1\r\n", ""},  // an unknown line that ends is kept
        {head + "AddNullObject N\r\nAmbientColor 1 1 1\r\nAmbientIntensity ", 
         "line 5: the file ends inside the line \"AmbientIntensity\""},
        // Cut at a line end before the light section.
        {head + "AddNullObject N\r\nShowObject 6 7\r\n",
         "line 4: the scene ends among its objects, before its light section (\"AmbientColor\")"},
        {head + "AddNullObject N\r\nAmbientColor 1 1 1\r\n\x1a" "Paren", ""},
        // The older form holds its keys without braces or channel lines.
        {"LWSC\r\n1\r\nLoadObject A.lwo\r\nObjectMotion (unnamed)\r\n  9\r\n  1\r\n  0 0 0 0 0 0 1 1 1\r\nAmbientColor 1 1 1\r\n", ""},
    };
    for (const Case &c : cases) {
        std::optional<Scene> scene = scanScene(c.text);
        ASSERT_TRUE(scene.has_value()) << c.text;
        EXPECT_EQ(truncationProblem(*scene), c.problem) << c.text;
    }
}

std::vector<std::string> realScenes() {
    const char *data = std::getenv("LW_TESTDATA");
    std::vector<std::string> paths;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(data != nullptr ? data : ".") + "/lws"))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(Integrity, RealScenesAreWholeAndTheirCutsAreNot) {
    const std::vector<std::string> scenes = realScenes();
    ASSERT_GE(scenes.size(), 18u);
    for (const std::string &path : scenes) {
        const std::string text = readFileOrEmpty(path);
        std::optional<Scene> whole = scanScene(text);
        ASSERT_TRUE(whole.has_value()) << path;
        EXPECT_EQ(truncationProblem(*whole), "") << path;
    }
    // The QuickDraw scene cut at a tenth to nine tenths of its bytes.
    const std::string quickDraw = readFileOrEmpty(std::filesystem::path(scenes.front()).parent_path() / "QuickDraw v.2.2.lws");
    ASSERT_GT(quickDraw.size(), 10000u);
    for (int tenth = 1; tenth <= 9; ++tenth) {
        std::optional<Scene> cut = scanScene(quickDraw.substr(0, quickDraw.size() * tenth / 10));
        ASSERT_TRUE(cut.has_value()) << tenth;
        EXPECT_NE(truncationProblem(*cut), "") << "cut at " << tenth * 10 << "%";
    }
}

}  // namespace
}  // namespace ordinex
