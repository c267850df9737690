// Damaged scene files: each gives one error naming the file and the line, and never a crash
// or a hang; prefixes of a real scene cut anywhere either read or fail the same way.
#include "lwsim/formats/lws/lws_reader.h"
#include "lwsim/formats/lws/lws_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lwsim;

namespace {

// The text is a std::string rather than a C string so that a case can contain NUL bytes.
struct BadCase {
    const char *name;
    std::string text;
    int line;            // where the error is
    const char *says;    // part of the message
};

const std::string kHead = "LWSC\n5\n\n";
const std::string kNull = "AddNullObject 10000000 N\n";
const std::string kMotion = "ObjectMotion\nNumChannels 9\n";

const BadCase kCases[] = {
    {"Empty", "", 1, "LWSC"},
    {"NotAScene", "LWSD\n5\n", 1, "LWSC"},
    {"OnlyTheHeader", "LWSC", 2, "version"},
    {"VersionNotANumber", "LWSC\nfive\n", 2, "version"},
    {"VersionZero", "LWSC\n0\n", 2, "version"},
    {"BinaryNul", kHead + "FirstFrame 1\n" + std::string("Last\0Frame 2\n", 13), 5, "binary"},
    {"BinaryControlByte", kHead + kNull + "\x01\x02\x03\n", 5, "binary"},
    {"SettingNotANumber", kHead + "FirstFrame one\n", 4, "FirstFrame one"},
    {"FpsZero", kHead + "FramesPerSecond 0\n", 4, "FramesPerSecond"},
    {"ChannelWithoutEnvelope", kHead + kNull + kMotion + "Channel 0\nKey 1 2 3\n", 8, "{ Envelope"},
    {"ChannelNumberGarbled", kHead + kNull + kMotion + "Channel x\n", 7, "channel number"},
    {"TruncatedInEnvelope", kHead + kNull + kMotion + "Channel 0\n{ Envelope\n  2\n  Key 0 0 0 0 0 0 0 0 0\n", 10, "ends inside the envelope"},
    {"TruncatedAfterChannel", kHead + kNull + kMotion + "Channel 0\n", 7, "ends after"},
    {"KeyGarbled", kHead + kNull + kMotion + "Channel 0\n{ Envelope\n  1\n  Key 0 zero 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n", 10, "malformed key"},
    {"KeyShapeOutOfRange", kHead + kNull + kMotion + "Channel 0\n{ Envelope\n  1\n  Key 0 0 9 0 0 0 0 0 0\n}\n", 10, "malformed key"},
    {"KeyCountShort", kHead + kNull + kMotion + "Channel 0\n{ Envelope\n  2\n  Key 0 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n", 12, "announces 2 keys"},
    {"KeyCountHuge", kHead + kNull + kMotion + "Channel 0\n{ Envelope\n  99999999999\n}\n", 9, "key count"},
    {"BehaviourOutOfRange", kHead + kNull + kMotion + "Channel 0\n{ Envelope\n  0\n  Behaviors 1 9\n}\n", 10, "behaviours"},
    {"PluginWithoutEnd", kHead + kNull + "Plugin ItemMotionHandler 1 Follow\nVER=2\n", 6, "EndPlugin"},
    {"PluginLineGarbled", kHead + kNull + "Plugin ItemMotionHandler one\n", 5, "plug-in line"},
    {"EndPluginAlone", kHead + kNull + "EndPlugin\n", 5, "EndPlugin"},
    {"ParentIdGarbled", kHead + kNull + "ParentItem 1000zz00\n", 5, "item id"},
    {"ParentNumberGarbled", "LWSC\n2\n\nAddNullObject N\nParentObject two\n", 5, "item number"},
    {"BoneOutsideObject", kHead + "AddBone\n", 4, "AddBone"},
    {"ObjectWithoutFile", kHead + "LoadObjectLayer 1\n", 4, "file name"},
    {"LayerGarbled", kHead + "LoadObjectLayer x y.lwo\n", 4, "layer"},
    {"OldMotionTruncated", "LWSC\n2\n\nAddNullObject N\nObjectMotion (unnamed)\n  9\n  1\n", 7, "ends inside the motion block"},
    {"OldMotionKeyGarbled", "LWSC\n2\n\nAddNullObject N\nObjectMotion (unnamed)\n  1\n  1\n  0 zero 2 0 0 0\n", 8, "malformed key"},
    {"OldMotionTooManyChannels", "LWSC\n2\n\nAddNullObject N\nObjectMotion (unnamed)\n  40\n", 6, "channel count"},
    {"UnclosedBlock", kHead + kNull + "APSDisplay\n{ APS\n  Version 1\n", 6, "block opened at line 6"},
    {"StrayBrace", kHead + kNull + "}\n", 5, "\"}\""},
    {"LightSettingGarbled", kHead + "AddLight 20000000\nLightConeAngle wide\n", 5, "LightConeAngle wide"},
    {"BoneSettingGarbled", kHead + kNull + "AddBone 40000000\nBoneRestLength\n", 6, "BoneRestLength"},
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, OneErrorNamingFileAndLine) {
    const BadCase &c = GetParam();
    Scene s;
    const auto r = lws::readSceneText(s, c.text, "broken.lws");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, c.line) << r.error;
    // The message must start with "file:line: ", and the checks below require it to stay on one
    // line, so it can be shown or logged as it is.
    EXPECT_EQ(r.error.rfind("broken.lws:" + std::to_string(c.line) + ": ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(kCases), [](const auto &info) { return std::string(info.param.name); });

TEST(BadInputFile, TooManyItemsIsAnErrorNotAnExhaustedMachine) {
    // The limit (a million by default) counts bones too; here a small one shows it.
    std::string text = "LWSC\n3\n\nLoadObjectLayer 1 a.lwo\nAddBone\nAddBone\n";
    for (int i = 0; i < 10; ++i) text += "AddNullObject N\n";
    lws::ReadOptions o;
    o.maxItems = 10;
    Scene s;
    const auto r = lws::readSceneText(s, text, "huge.lws", o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 14) << r.error;
    EXPECT_NE(r.error.find("more than 10 items"), std::string::npos) << r.error;
    Scene fits;
    // The text holds 13 items in all. A limit of exactly 13 accepts it, so the limit itself is
    // still allowed.
    o.maxItems = 13;
    EXPECT_TRUE(lws::readSceneText(fits, text, "huge.lws", o).ok);
}

TEST(BadInputFile, ReadSceneNamesThePath) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lws_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "cut.lws";
    std::ofstream(path, std::ios::binary) << "LWSC\n5\n\nAddNullObject 10000000 N\nPlugin ItemMotionHandler 1 X\n";
    Scene s;
    const auto r = lws::readScene(s, path.string());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(path.string() + ":5: ", 0), 0u) << r.error;
    Scene d;
    EXPECT_FALSE(lws::readScene(d, dir.string()).ok);  // a folder
    // Reached even when a check above fails, because EXPECT does not leave the function.
    std::filesystem::remove_all(dir);
}

TEST(BadInputFile, EveryPrefixOfARealSceneReadsOrFailsCleanly) {
    // Cut the scene after every line: the reader either accepts the prefix (and then the
    // writer's text reads back) or names a line inside the prefix.
    const char *d = std::getenv("LW_TESTDATA");
    // One scene in the current format and one in an older one, as the two are read by different
    // rules.
    for (const char *name : {"move_x.lws", "move_x_oldformat_56.lws"}) {
    const std::filesystem::path file = std::filesystem::path(d ? d : "tests/data") / "lws" / name;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // A file that was not found reads as empty text, and the loop below would then test nothing.
    ASSERT_GT(text.size(), 1000u) << name;
    int accepted = 0, refused = 0, line = 0;
    // Starts with the empty prefix, then cuts just after each line end.
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        ++line;
        const std::string cut = text.substr(0, at);
        Scene s;
        const auto r = lws::readSceneText(s, cut, "cut.lws");
        if (r.ok) {
            ++accepted;
            Scene back;
            // An accepted prefix must also survive writing: the writer's text for it has to read
            // without an error.
            ASSERT_TRUE(lws::readSceneText(back, lws::writeSceneText(s), "back.lws").ok) << "prefix of " << line << " lines";
        } else {
            ++refused;
            EXPECT_GE(r.errorLine, 1) << r.error;
            EXPECT_LE(r.errorLine, std::max(line, 2)) << r.error;
        }
        // Needed when the text does not end in a line break: find gives npos, and npos + 1 wraps
        // round to 0, which would start the loop again without end.
        if (text.find('\n', at) == std::string::npos) break;
    }
    // Both counts must exceed 10, so a reader that accepted or refused nearly everything would not
    // pass.
    EXPECT_GT(accepted, 10) << name;
    EXPECT_GT(refused, 10) << name;
    }
}

}  // namespace
