// Expression files: written in their line order and read back equal, bad files read safely,
// the library listing under the content folder, and Load, Save and Library Listing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace vantrix::test {
namespace {

namespace fs = std::filesystem;

// Opened in binary so that the bytes come back as stored, with no newline translation on Windows.
// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// getline drops the newline and yields nothing after a final one, so "a\nb\n" gives two entries,
// not three. The line count checked below relies on that.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST_F(EditorTest, AFileIsWrittenInItsLineOrderAndReadsBackEqual) {
    // Several groups get a value at their first and last slot (LIM0 and LIM17, ProfScript0 and
    // ProfScript9, COMMENT1 and COMMENT6), so an off-by-one in a loop would show. Fields left out,
    // such as BV and LIM1, cover the unset forms.
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"),
                                         {"X=t", "ZS=1.5", "A=#b*2", "R=9", "SPECIAL=MATCH(B,t);", "LIM0=-1",
                                          "LIM17=2", "Mode=3", "UseDegrees=1", "AfterIK=1", "RotContinuity=1",
                                          "EXWC=1", "COMMENT1=the description", "COMMENT6=six", "EVALPP=4",
                                          "ProfScript0=GREP(\"B\",\"Which item?\")", "ProfScript9=last"});
    ExprInstance &from = instanceOf(h);
    const fs::path file = vx.installDir() / "a.exp";
    ASSERT_EQ(editor::writeExpressionFile(from, file.string()), 1);
    const std::vector<std::string> written = lines(readAll(file));
    // The 70 lines are 3 leading lines, 9 channels, 18 variables, 18 limits, 4 flags, 10 script
    // lines, 6 comments, EVALPP and EndofData. A wrong count has to stop the test here, because
    // the loop below indexes the vector without a bounds check.
    ASSERT_EQ(written.size(), 70u);
    // Pairs of line index and text pin where the blocks start and end. An empty text still gets
    // its line (BV=), and a limit that was not set is written as -10000000.000000, so a key keeps
    // its position whatever the instance holds.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "VER=2"}, {1, "SPECIAL=MATCH(B,t);"}, {2, "EXWC=1"}, {3, "X=t"}, {11, "ZS=1.5"}, {12, "A=#b*2"},
        {13, "BV="}, {29, "R=9"}, {30, "LIM0=-1.000000"}, {31, "LIM1=-10000000.000000"}, {47, "LIM17=2.000000"},
        {48, "Mode=3"}, {49, "UseDegrees=1"}, {50, "AfterIK=1"}, {51, "RotContinuity=1"},
        {52, "ProfScript0=GREP(\"B\",\"Which item?\")"}, {61, "ProfScript9=last"}, {62, "COMMENT1=the description"},
        {67, "COMMENT6=six"}, {68, "EVALPP=4"}, {69, "EndofData"}};
    for (const auto &[index, text] : expected) EXPECT_EQ(written[static_cast<size_t>(index)], text) << index;

    lwsim::HandlerAttachment *other = motion(*vx.scene().addNull("B"));
    ExprInstance &to = instanceOf(other);
    ASSERT_TRUE(editor::readExpressionFile(to, file.string(), false));
    for (int k = 0; k < kChannelCount; ++k) EXPECT_EQ(to.channelText[k].view(), from.channelText[k].view());
    for (int k = 0; k < kVariableCount; ++k) EXPECT_EQ(to.variableText[k].view(), from.variableText[k].view());
    for (int k = 0; k < kCommentCount; ++k) EXPECT_EQ(to.comments[k].view(), from.comments[k].view());
    for (int k = 0; k < kLimitCount; ++k) EXPECT_EQ(to.limits[k], from.limits[k]);
    for (int k = 0; k < kProfScriptLines; ++k) EXPECT_EQ(to.profScript[k]->view(), from.profScript[k]->view());
    EXPECT_EQ(to.specialText.view(), from.specialText.view());
    EXPECT_EQ(to.mode, 3);
    EXPECT_EQ(to.useDegrees, 1);
    EXPECT_EQ(to.afterIK, 1);
    EXPECT_EQ(to.rotContinuity, 1);
    EXPECT_EQ(to.exwc, 1);
    EXPECT_EQ(to.evalPP, 4);
    // A save that cannot be written leaves nothing behind and says so to the caller.
    EXPECT_EQ(editor::writeExpressionFile(from, (vx.installDir() / "missing" / "b.exp").string()), 0);
}

TEST_F(EditorTest, OldAndDamagedFilesReadSafely) {
    const fs::path file = vx.installDir() / "bad.exp";
    struct Case {
        const char *what;
        std::string text;
        std::function<void(const ExprInstance &)> check;
    };
    const std::string longText(2000, 'q');
    // The level of a version 1 file turns into a mask of that many low bits: 2 becomes 3 (binary
    // 11) and 3 becomes 7 (binary 111). The binary case passes its length of 13, since a plain
    // literal would end at the zero byte; the field's view then ends there too, at "a".
    const std::vector<Case> cases = {
        {"version 1 stored a level", "VER=1\nEVALPP=2\n", [](const ExprInstance &i) { EXPECT_EQ(i.evalPP, 3); }},
        {"version 1 level 3", "VER=1\nEVALPP=3\n", [](const ExprInstance &i) { EXPECT_EQ(i.evalPP, 7); }},
        {"no VER: MOVEVEC moves into the special text", "X=MOVEVEC(Null)\n",
         [](const ExprInstance &i) {
             EXPECT_EQ(i.channelText[CH_X].view(), "");
             EXPECT_EQ(i.specialText.view(), "MOVEVEC(Null);");
             EXPECT_EQ(i.hasMoveVec, 1);
         }},
        {"unknown keys and lines are skipped", "VER=2\nWHAT=1\nnonsense\nY=t\n",
         [](const ExprInstance &i) { EXPECT_EQ(i.channelText[CH_Y].view(), "t"); }},
        {"cut short: what was read stays", "VER=2\nX=1\nY=2", [](const ExprInstance &i) {
             // The text ends without a newline or EndofData, and Y=2 still counts as a full line.
             EXPECT_EQ(i.channelText[CH_X].view(), "1");
             EXPECT_EQ(i.channelText[CH_Y].view(), "2");
         }},
        {"an overlong line is cut at the field's capacity", "VER=2\nX=" + longText + "\nY=after\n",
         [](const ExprInstance &i) {
             // Of the 2000 characters 602 are kept, and the next line still has to be read as a
             // line of its own.
             EXPECT_EQ(i.channelText[CH_X].size(), 602u);
             EXPECT_EQ(i.channelText[CH_Y].view(), "after");
         }},
        {"binary bytes are kept as bytes", std::string("VER=2\nX=a\0b\xff\n", 13),
         [](const ExprInstance &i) { EXPECT_EQ(i.channelText[CH_X].view(), "a"); }},
        {"nothing after EndofData", "VER=2\nEndofData\nX=late\n",
         [](const ExprInstance &i) { EXPECT_EQ(i.channelText[CH_X].view(), "keep"); }},
        {"a LIM beyond 17 is ignored", "VER=2\nLIM18=5\nLIM99999999999=5\nLIM2=1\n",
         [](const ExprInstance &i) { EXPECT_EQ(i.limits[2], 1.0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lwsim::HandlerAttachment *h = motion(*vx.scene().addNull(c.what), {"X=keep"});
        writeAll(file, c.text);
        // Damaged content still counts as a successful read; false is the answer for a file that
        // does not exist, as checked after the loop.
        ASSERT_TRUE(editor::readExpressionFile(instanceOf(h), file.string(), false));
        c.check(instanceOf(h));
    }
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("untouched"), {"X=keep"});
    EXPECT_FALSE(editor::readExpressionFile(instanceOf(h), (vx.installDir() / "none.exp").string(), false));
    EXPECT_EQ(instanceOf(h).channelText[CH_X].view(), "keep");
}

TEST_F(EditorTest, LoadingAFileWithoutScriptKeepsTheScriptAndOffersToRunIt) {
    const fs::path file = vx.installDir() / "plain.exp";
    writeAll(file, "VER=2\nY=t*2\nEndofData\n");
    lwsim::HandlerAttachment *h = motion(*vx.scene().addNull("A"), {"X=1", "ProfScript0=GREP(\"t\",\"?\")"});
    // The ok accepts the file name; the final cancel answers the question about running the
    // script, which comes up although the file brought none.
    open(*h, "press Load\nset Load File: = " + file.string() + "\nok\ncancel");
    const ExprInstance &inst = instanceOf(h);
    EXPECT_EQ(inst.channelText[CH_Y].view(), "t*2");
    EXPECT_EQ(inst.channelText[CH_X].view(), "1");  // keys the file lacks keep their values
    ASSERT_NE(inst.profScriptBlock, nullptr);
    EXPECT_EQ(inst.profScript[0]->view(), "GREP(\"t\",\"?\")");
    bool asked = false;
    // The question is closed again by now, so it is looked for in the host's event log and not
    // among the open panels.
    for (const lwsim::Event &e : vx.host().log().events()) asked = asked || (e.kind == lwsim::EventKind::PanelOpen && e.title == "Inquiry!");
    EXPECT_TRUE(asked);
    EXPECT_EQ(inst.scriptExecuted, 0);  // cancelled: nothing ran
    closePanel();
}

TEST_F(EditorTest, PastingIntoAKindWithFewerFieldsShowsOnlyItsOwn) {
    lwsim::HandlerAttachment *m = motion(*vx.scene().addNull("M"), {"X=1", "Y=2", "Z=3", "ZS=9"});
    open(*m, "press Copy");
    closePanel();
    lwsim::HandlerAttachment *d = morph(*vx.scene().addNull("D"));
    open(*d, "press Paste");
    // The copy carries Z and ZS alike, but a morph panel has no ZS row, so that control reference
    // is null.
    EXPECT_EQ(control(panel().c.channel[CH_Z]).text, "3");
    EXPECT_EQ(panel().c.channel[CH_ZS], nullptr);
    closePanel();
    EXPECT_EQ(instanceOf(d).channelText[CH_Z].view(), "3");
}

TEST(LibraryListing, SortsByDescriptionWithEmptyOnesLast) {
    std::vector<editor::LibraryEntry> listing = {{"b.exp", ""}, {"a.exp", "zeta"}, {"C.exp", "Alpha"}, {"d.exp", "beta"}};
    editor::sortLibraryListing(listing, true);
    std::vector<std::string> names;
    for (const auto &e : listing) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"C.exp", "d.exp", "a.exp", "b.exp"}));
    editor::sortLibraryListing(listing, false);
    names.clear();
    for (const auto &e : listing) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.exp", "b.exp", "C.exp", "d.exp"}));
}

TEST_F(EditorTest, SaveThenLibraryListingLoadsIntoAnotherItem) {
    const fs::path content = vx.installDir() / "content";
    // Both the layout and the host are told the content folder. Its Expressions subfolder is
    // created after the first listing attempt, which therefore finds nothing.
    vx.layout().setContentDir(content.string());
    fs::create_directories(content);
    vx.host().setDirectory("Content", content.string());
    lwsim::HandlerAttachment *a = motion(*vx.scene().addNull("A"), {"X=sin(t)"});
    lwsim::HandlerAttachment *b = motion(*vx.scene().addNull("B"));
    // No library folder yet: the listing says so and does not open.
    open(*a, "press Library Listing");
    EXPECT_TRUE(hasMessage("No expressions files found"));
    fs::create_directories(content / "Expressions");
    const std::string saved = (content / "Expressions" / "wave.exp").string();
    act("press Save\nok");
    EXPECT_TRUE(hasMessage("No File to Load!"));
    act("press Save\nset Save File: = " + saved + "\nok");
    // A missing description brings a message but does not stop the save, as the check for the file
    // shows.
    EXPECT_TRUE(hasMessage("No entry on comment line one"));
    ASSERT_TRUE(fs::exists(saved));
    writeAll(content / "Expressions" / "scripted.exp", "VER=2\nProfScript0=x\nCOMMENT1=with a script\n");
    // Item 1 is B, which has no expressions, so its sin(t) must come from wave.exp.
    act("set Current Item = 1\npress Library Listing\nset Expression Library Listing = wave.exp\nok");
    EXPECT_EQ(instanceOf(b).channelText[CH_X].view(), "sin(t)");
    ASSERT_TRUE(editor::editorState().library.has_value());
    const auto &listing = *editor::editorState().library;
    ASSERT_EQ(listing.size(), 2u);
    // A file with script lines gets the prefix in front of its description. It precedes wave.exp
    // because that one has an empty description and sorts last.
    EXPECT_EQ(listing[0].description, "*PSCRIPT*:with a script");
    EXPECT_EQ(listing[1].name, "wave.exp");
    closePanel();
}

}  // namespace
}  // namespace vantrix::test
