// The Layout session: modules loaded from a folder through dlopen (a tiny module built by
// these tests, a library without a descriptor and a file that is no library), plug-in blocks
// bound to loaded servers, saved by their handlers and kept when their server is missing,
// renumbering, generics and the scripted user's cancel-by-default.
#include "lwhost/lwhost.h"
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/layout/layout_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lwsim {
namespace {

namespace fs = std::filesystem;

// Owns one uniquely named folder for the length of a test and deletes it with everything inside on
// destruction. Pass it by reference, as fillModules does: a copy would hold the same path, and
// whichever object died first would delete the folder under the other.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in the buffer it is given, so the pattern has to
        // be a writable string, and the real folder name is read back from that same string.
        std::string pattern = (fs::temp_directory_path() / "lwsim-layout-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing out of a destructor; a folder
        // that cannot be removed is left behind without failing the test.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path &path() const { return path_; }
    // Writes the bytes of text unchanged, NUL bytes included, and returns the full path. An
    // existing file of that name is replaced.
    std::string file(const std::string &name, const std::string &text) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a caller can open the returned path.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }

private:
    fs::path path_;
};

// Reads a whole file byte for byte. A file that cannot be opened gives an empty string, so a test
// sees the failure when its text search finds nothing.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// LW_TINY_MODULES is a macro that has to be set by the build to the folder holding the test
// modules.
std::string tinyModule() { return (fs::path(LW_TINY_MODULES) / "lwsim_test_tiny.p").string(); }

// A modules folder with the tiny module, a library without a descriptor and a text file.
void fillModules(const TempDir &dir) {
    fs::copy_file(tinyModule(), dir.path() / "tiny.p");
    fs::copy_file(fs::path(LW_TINY_MODULES) / "lwsim_test_nodesc.p", dir.path() / "nodesc.p");
    dir.file("junk.p", "this is not a library\n");
    dir.file("notes.txt", "not a module name\n");
}

// Gives a session whose plug-ins come from the tiny module alone: folder loading is switched off,
// then that one file is loaded by hand. The check is EXPECT because ASSERT needs a function
// returning void; after a failed load the session is still returned, and the calling test goes on
// without the servers.
std::unique_ptr<LayoutSession> sessionWithTiny() {
    LayoutOptions o;
    o.loadModules = false;
    auto s = std::make_unique<LayoutSession>(o);
    std::string error;
    EXPECT_TRUE(s->host().modules().loadFile(tinyModule(), error)) << error;
    return s;
}

// Null "Cart" keyed along X (0 at frame 0, 3 at frame 30, linear); "Bob" child of Cart with a
// TinyShift of 2.5 on its motion and a TinyGain of 3 on its Position.Y (keyed 1); a block of a
// server nobody loaded.
const char *const kScene = R"(LWSC
5

FirstFrame 0
LastFrame 30
FrameStep 10
FramesPerSecond 30

AddNullObject 10000000 Cart
ObjectMotion
NumChannels 9
Channel 0
{ Envelope
  2
  Key 0 0 0 0 0 0 0 0 0
  Key 3 1 3 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 1
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 2
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 3
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 4
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 5
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 6
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 7
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 8
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
}

AddNullObject 10000001 Bob
ObjectMotion
NumChannels 9
Channel 0
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 1
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
  Plugin ChannelHandler 1 TinyGain
  gain 3
  EndPlugin
}
Channel 2
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 3
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 4
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 5
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 6
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 7
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Channel 8
{ Envelope
  1
  Key 1 0 0 0 0 0 0 0 0
  Behaviors 1 1
}
Plugin ItemMotionHandler 1 TinyShift
shift 2.5
watch 10000000
EndPlugin
Plugin ItemMotionHandler 2 NotLoadedAnywhere
  keep   this   spacing
EndPlugin
ParentItem 10000000
)";

// Four files go in and two failures come out: tiny.p loads, and notes.txt is passed over without a
// report because of its name. The indexes also fix the order of the reports, junk.p before
// nodesc.p.
TEST(LayoutModules, EveryModuleOfTheFolderIsLoadedOrReportedAndSkipped) {
    TempDir dir;
    fillModules(dir);
    LayoutOptions o;
    o.modulesDir = dir.path().string();
    // The folder is loaded inside the constructor, so the failures can be read as soon as the
    // session exists.
    LayoutSession session(o);
    ASSERT_EQ(session.moduleFailures().size(), 2u);
    EXPECT_NE(session.moduleFailures()[0].find("junk.p"), std::string::npos);
    EXPECT_NE(session.moduleFailures()[0].find("cannot load"), std::string::npos);
    EXPECT_NE(session.moduleFailures()[1].find("nodesc.p"), std::string::npos);
    EXPECT_NE(session.moduleFailures()[1].find("no module descriptor"), std::string::npos);
    EXPECT_EQ(session.host().modules().moduleCount(), 1u);
    // A server is looked up by class and name together: TinyShift is found as an item motion
    // handler, but the same name under the channel class gives null.
    EXPECT_NE(session.host().modules().find(LWITEMMOTION_HCLASS, "TinyShift"), nullptr);
    EXPECT_NE(session.host().modules().find(LWCHANNEL_HCLASS, "TinyGain"), nullptr);
    EXPECT_EQ(session.host().modules().find(LWCHANNEL_HCLASS, "TinyShift"), nullptr);
    // The failures are also logged as Error events, in the same order and with the same text in
    // line1.
    const auto errors = session.log().ofKind(EventKind::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].line1, session.moduleFailures()[1]);
}

// A folder that cannot be read must not throw from the constructor; it counts as a single failure
// naming the path.
TEST(LayoutModules, AMissingFolderIsReported) {
    LayoutOptions o;
    o.modulesDir = "/nonexistent/lwsim-modules";
    LayoutSession session(o);
    ASSERT_EQ(session.moduleFailures().size(), 1u);
    EXPECT_NE(session.moduleFailures()[0].find("/nonexistent/lwsim-modules"), std::string::npos);
}

TEST(LayoutModules, TheDefaultFolderIsTheProgramsOwn) {
    const std::string folder = LayoutSession::programFolder();
    ASSERT_FALSE(folder.empty());
    // Checks the folder by looking for this test's own executable in it, so renaming the test
    // binary means changing this string too.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "lwsim_layout_session_test"));
}

// Starts each test with a fresh session that has loaded kScene. The cart and bob pointers refer to
// items of the session's scene, so they are valid only while the session lives and the item has
// not been removed.
class LayoutScene : public ::testing::Test {
protected:
    void SetUp() override {
        session = sessionWithTiny();
        path = dir.file("cart.lws", kScene);
        SceneError error;
        ASSERT_TRUE(session->loadScene(path, error)) << error.text();
        cart = session->scene().findByName("Cart");
        bob = session->scene().findByName("Bob");
        ASSERT_TRUE(cart && bob);
    }
    TempDir dir;
    std::unique_ptr<LayoutSession> session;
    std::string path;
    Item *cart = nullptr, *bob = nullptr;
};

TEST_F(LayoutScene, BlocksBecomeHandlersOfTheirItemAndChannel) {
    ASSERT_EQ(bob->motionHandlers().size(), 1u);
    // The list holds one handler although Bob's text has two item motion blocks: the one for
    // NotLoadedAnywhere has no server and does not become an attachment.
    HandlerAttachment &shift = *bob->motionHandlers()[0];
    EXPECT_EQ(shift.serverName(), "TinyShift");
    // Activated with the class's version; created with the item as context.
    EXPECT_STREQ(shift.describe(), "TinyShift v4 item 10000001");
    ASSERT_EQ(bob->motionChannel(1).handlers().size(), 1u);
    EXPECT_EQ(bob->motionChannel(1).handlers()[0]->serverName(), "TinyGain");
    EXPECT_TRUE(cart->motionHandlers().empty());
    // Modules see the applied servers through the item and channel services.
    auto *info3 = static_cast<LWItemInfo3 *>(Host::globalFunc(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT));
    auto *ci = static_cast<LWChannelInfo *>(Host::globalFunc(LWCHANNELINFO_GLOBAL, GFUSE_TRANSIENT));
    ASSERT_TRUE(info3 && ci);
    // Server positions count from 1. Bob has TinyShift at 1, while 0 and 2 both give null.
    EXPECT_STREQ(info3->server(bob->id(), LWITEMMOTION_HCLASS, 1), "TinyShift");
    EXPECT_EQ(info3->server(bob->id(), LWITEMMOTION_HCLASS, 2), nullptr);  // the kept block is no server
    EXPECT_EQ(info3->server(bob->id(), LWITEMMOTION_HCLASS, 0), nullptr);
    // A channel's ID in the module interface is the address of its channel object, so the cast is
    // all that is needed to name Bob's Position.Y.
    const LWChannelID y = reinterpret_cast<LWChannelID>(&bob->motionChannel(1));
    EXPECT_STREQ(ci->server(y, LWCHANNEL_HCLASS, 1), "TinyGain");
    EXPECT_DOUBLE_EQ(ci->channelEvaluate(y, 0.0), 3.0);  // with its handler
    // The missing server's block is reported once and kept.
    bool warned = false;
    // The search goes by the server's name within the text, so the wording around it may change
    // without breaking the test.
    for (const auto &w : session->log().ofKind(EventKind::Warning))
        if (w.line1.find("NotLoadedAnywhere") != std::string::npos) warned = true;
    EXPECT_TRUE(warned);
}

// Bob at frame f: X = 2.5 (shift) + Cart's X (f / 10), Y = 1 * 3 (gain), in the world.
TEST_F(LayoutScene, HandlersDriveTheEvaluation) {
    // At frame 15 Cart is halfway between its keys, at 1.5, so Bob's world X is 2.5 + 1.5 = 4.0.
    // At frame 30 it is 2.5 + 3 = 5.5. Frame 45 lies past the last key, where Cart holds its value
    // of 3, so the sum stays 5.5. The local X leaves the parent out and is 2.5 throughout.
    const struct {
        double frame, local, world;
    } cases[] = {{0, 2.5, 2.5}, {15, 2.5, 4.0}, {30, 2.5, 5.5}, {45, 2.5, 5.5}};
    for (const auto &c : cases) {
        const Motion m = session->motionAt(*bob, c.frame);
        EXPECT_DOUBLE_EQ(m.position[0], c.local) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(m.position[1], 3.0) << "frame " << c.frame;
        // motionAt takes a frame, but the scene's param takes a time in seconds, hence the
        // conversion through timeOf.
        const Vec3 w = session->scene().param(bob, LWIP_W_POSITION, session->scene().timeOf(c.frame));
        EXPECT_DOUBLE_EQ(w[0], c.world) << "frame " << c.frame;
    }
    auto *ui = static_cast<LWInterfaceInfo *>(Host::globalFunc(LWINTERFACEINFO2_GLOBAL, GFUSE_TRANSIENT));
    // Frame 15 at 30 frames per second is 0.5 seconds, which is what modules must read from the
    // interface info once the session's current frame is set.
    session->setCurrentFrame(15);
    EXPECT_DOUBLE_EQ(ui->curTime, 0.5);
}

// Saves the scene, compares the plug-in blocks as text, then loads the saved file into a second
// session to show that the text still gives the same motion.
TEST_F(LayoutScene, SavingWritesHandlersThroughTheirSaveAndKeepsUnknownBlocks) {
    bob->motionHandlers()[0]->enabled = true;
    const std::string out = (dir.path() / "saved.lws").string();
    std::string error;
    ASSERT_TRUE(session->saveScene(out, error)) << error;
    const std::string text = readFile(out);
    // These lines come from shiftSave, first the shift and then the watched id as eight hex
    // digits. They carry no indentation, as the handler wrote them.
    EXPECT_NE(text.find("Plugin ItemMotionHandler 1 TinyShift\nshift 2.5\nwatch 10000000\nEndPlugin"), std::string::npos)
        << text;
    EXPECT_NE(text.find("gain 3"), std::string::npos);
    // No handler rewrites this block, so its leading and inner spaces must come back exactly, and
    // it keeps its place as number 2.
    EXPECT_NE(text.find("Plugin ItemMotionHandler 2 NotLoadedAnywhere\n  keep   this   spacing\nEndPlugin"),
              std::string::npos);
    ASSERT_FALSE(session->log().ofKind(EventKind::FileWritten).empty());
    // The path of a saved scene is in the title of the latest FileWritten event.
    EXPECT_EQ(session->log().ofKind(EventKind::FileWritten).back().title, out);

    // Read back: the same motion.
    auto again = sessionWithTiny();
    SceneError err;
    ASSERT_TRUE(again->loadScene(out, err)) << err.text();
    Item *b2 = again->scene().findByName("Bob");
    ASSERT_NE(b2, nullptr);
    const Motion m = again->motionAt(*b2, 15);
    EXPECT_DOUBLE_EQ(m.position[0], 2.5);
    EXPECT_DOUBLE_EQ(m.position[1], 3.0);
}

// Item ids stay gapless, so a removal both drops an id and shifts later ones. TinyShift is told of
// both changes: 10000000 becomes 0 for the Cart it watches, and 10000001 becomes 10000000 for Bob,
// the item it sits on.
TEST_F(LayoutScene, HandlersHearOfChangedIds) {
    // Removing Cart moves Bob to 10000000; the watched Cart is gone (0).
    ASSERT_FALSE(session->scene().removeItem(cart).empty());
    ASSERT_EQ(bob->id(), toItemId(0x10000000));
    EXPECT_STREQ(bob->motionHandlers()[0]->describe(), "TinyShift v4 item 10000000");
    std::string error;
    // The handler's fields are private to the module, so the lines it would save serve as the view
    // into its state. With the watched id at 0, shiftSave leaves out the watch line and the shift
    // stands alone.
    const auto lines = LayoutSession::savedLines(*bob->motionHandlers()[0], error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"shift 2.5"});
}

TEST_F(LayoutScene, RenumberPassesThePairs) {
    // A pair is the old id followed by the new one. The handler watches 10000000, so its saved
    // line must change to 10000005 while the shift is untouched.
    session->renumber({{toItemId(0x10000000), toItemId(0x10000005)}});
    std::string error;
    const auto lines = LayoutSession::savedLines(*bob->motionHandlers()[0], error);
    EXPECT_EQ(lines, (std::vector<std::string>{"shift 2.5", "watch 10000005"}));
}

// Loading a scene succeeds even when its plug-in blocks fail to bind: the reason goes to the log
// as a warning, and the block's text is written out again on saving.
TEST(LayoutBinding, BlocksThatCannotBeBoundAreKeptWithAWarning) {
    TempDir dir;
    auto session = sessionWithTiny();
    std::string text = kScene;
    // The new text has the same nine characters as the old, so the rest of the scene stays as it
    // was. TinyShift refuses any line containing "fail" that is neither a shift nor a watch.
    text.replace(text.find("shift 2.5"), 9, "fail here");
    text.replace(text.find("TinyGain"), 8, "TinyOld ");  // a channel block naming a motion server
    const std::string path = dir.file("bad.lws", text);
    SceneError error;
    ASSERT_TRUE(session->loadScene(path, error)) << error.text();
    Item *bob = session->scene().findByName("Bob");
    ASSERT_NE(bob, nullptr);
    // Neither item block is attached, one because its load failed and the other because its server
    // is not loaded.
    EXPECT_TRUE(bob->motionHandlers().empty());
    std::string warnings;
    for (const auto &w : session->log().ofKind(EventKind::Warning)) warnings += w.line1 + "\n";
    // The warning begins its place with the scene's file name, so a user can find the block that
    // was not bound.
    EXPECT_NE(warnings.find("bad.lws:"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("TinyShift cannot read this"), std::string::npos) << warnings;
    const std::string out = (dir.path() / "out.lws").string();
    std::string why;
    ASSERT_TRUE(session->saveScene(out, why)) << why;
    EXPECT_NE(readFile(out).find("fail here"), std::string::npos);  // kept as it was read
}

// Goes through the ways an attachment can fail, with two successes among them. Failure is a null
// result with the reason in error; the result is what to test, since error may still hold the text
// of an earlier failure.
TEST(LayoutBinding, AServerThatRefusesItsVersionIsNotAttached) {
    auto session = sessionWithTiny();
    Item *n = session->scene().addNull("N");
    std::string error;
    // TinyOld answers AFUNC_BADVERSION on activation, and the message shows that status as the
    // number 1.
    EXPECT_EQ(session->attachToItem(*n, LWITEMMOTION_HCLASS, "TinyOld", {}, error), nullptr);
    EXPECT_NE(error.find("activation status 1"), std::string::npos) << error;
    EXPECT_EQ(session->attachToItem(*n, LWITEMMOTION_HCLASS, "Nobody", {}, error), nullptr);
    EXPECT_NE(error.find("not loaded"), std::string::npos);
    // TinyGain is loaded, but its class belongs to channels, so attaching it to an item must fail.
    EXPECT_EQ(session->attachToItem(*n, LWCHANNEL_HCLASS, "TinyGain", {}, error), nullptr);
    // The last list holds the lines the handler loads, in the form they have inside a scene's
    // plug-in block. The null starts at X = 0, so a shift of -1 puts it at -1.
    HandlerAttachment *h = session->attachToItem(*n, LWITEMMOTION_HCLASS, "TinyShift", {"shift -1"}, error);
    ASSERT_NE(h, nullptr) << error;
    EXPECT_DOUBLE_EQ(session->motionAt(*n, 0).position[0], -1.0);
    // The load function runs even with no lines: gainLoad finds nothing to read, refuses, and its
    // own message must reach the caller.
    EXPECT_EQ(session->attachToChannel(n->motionChannel(2), "TinyGain", {}, error), nullptr);  // no gain line
    EXPECT_NE(error.find("TinyGain: no gain"), std::string::npos);
    // Channels 0 to 2 are the position and 6 is the first scale, which starts at 1; with a gain of
    // 4 it evaluates to 4.
    ASSERT_NE(session->attachToChannel(n->motionChannel(6), "TinyGain", {"gain 4"}, error), nullptr);
    EXPECT_DOUBLE_EQ(session->motionAt(*n, 0).scaling[0], 4.0);
}

// Plays the host's side of a layout generic by collecting the commands it issues. The record's
// data points back at the object itself, so an Issued must stay where it was built: a copy's
// record would still add to the original's list.
struct Issued {
    std::vector<std::string> commands;
    LWLayoutGeneric record{};
    Issued() {
        record.data = this;
        // The lambda captures nothing, so it converts to the plain function pointer the record
        // needs; the object is reached through data instead. The command is copied into a string
        // because the caller's buffer need not outlive the call.
        record.evaluate = [](void *data, const char *command) {
            static_cast<Issued *>(data)->commands.emplace_back(command);
            return 1;
        };
    }
};

// With nothing scripted, the question must neither wait nor count as agreed: okCancel gives 0,
// TinyAsk issues its cancel command, and the log keeps the question with the answer given.
TEST(LayoutGenerics, AQuestionWithoutAnAnswerIsCancelled) {
    auto session = sessionWithTiny();
    Issued issued;
    std::string error;
    EXPECT_EQ(session->runGeneric("TinyAsk", &issued.record, error), AFUNC_OK) << error;
    EXPECT_EQ(issued.commands, std::vector<std::string>{"TinyAnswer cancel"});
    const auto questions = session->log().ofKind(EventKind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].answer, "cancel");
}

// load returns an optional error, so having no value means the script was accepted. The empty user
// at the end shows that the question used up the one scripted answer.
TEST(LayoutGenerics, TheScriptedUserAnswers) {
    auto session = sessionWithTiny();
    ASSERT_FALSE(session->user().load("answer ok\n").has_value());
    Issued issued;
    std::string error;
    EXPECT_EQ(session->runGeneric("TinyAsk", &issued.record, error), AFUNC_OK);
    EXPECT_EQ(issued.commands, std::vector<std::string>{"TinyAnswer ok"});
    EXPECT_TRUE(session->user().empty());
}

// TinyLegacy refuses any version but 2, so it can succeed only if the session offers that version
// after a newer one was turned down.
TEST(LayoutGenerics, OlderGenericsAreOfferedVersion2AndUnknownOnesFail) {
    auto session = sessionWithTiny();
    Issued issued;
    std::string error;
    EXPECT_EQ(session->runGeneric("TinyLegacy", &issued.record, error), AFUNC_OK);
    EXPECT_EQ(issued.commands, std::vector<std::string>{"TinyLegacy 2"});
    // The name is loaded, but as an item motion handler. That gives -1, with the name in the
    // error, and no activation status.
    EXPECT_EQ(session->runGeneric("TinyShift", &issued.record, error), -1);  // not a generic
    EXPECT_NE(error.find("TinyShift"), std::string::npos);
}

TEST(LayoutLoad, BadFilesGiveOneErrorNamingFileAndLine) {
    TempDir dir;
    std::string truncated = kScene;
    // Cuts Cart's first channel just before its second key: the envelope announces 2 keys and the
    // text ends after 1.
    truncated.resize(truncated.find("  Key 3 1 3"));
    // The binary text is built with an explicit length because a string made from the bare literal
    // would stop at its leading NUL and be empty, the same as the last case.
    const struct {
        const char *name;
        std::string text;
        bool hasLine;
    } cases[] = {
        {"truncated.lws", truncated, true},
        {"garbled.lws", "LWSC\n5\n\nAddNullObject 10000000 A\nObjectMotion\nNumChannels nine\n", true},
        {"binary.lws", std::string("\x00\x01\x02\xff\xfeLWO2", 10), true},
        {"empty.lws", "", true},
    };
    for (const auto &c : cases) {
        // A new session for each file, so that finding no items afterwards shows the failed load
        // left nothing behind.
        auto session = sessionWithTiny();
        const std::string path = dir.file(c.name, c.text);
        SceneError error;
        EXPECT_FALSE(session->loadScene(path, error)) << c.name;
        EXPECT_EQ(error.file, path);
        EXPECT_GT(error.line, 0) << c.name << ": " << error.text();
        EXPECT_FALSE(error.message.empty());
        // rfind with position 0 gives 0 only if the text starts with the given prefix, here
        // "path:line: ".
        EXPECT_EQ(error.text().rfind(path + ":" + std::to_string(error.line) + ": ", 0), 0u) << error.text();
        EXPECT_TRUE(session->scene().allItems().empty()) << c.name;
    }
    // A file that does not exist has no line to name, so only its name is looked for in the error.
    auto session = sessionWithTiny();
    SceneError error;
    EXPECT_FALSE(session->loadScene((dir.path() / "absent.lws").string(), error));
    EXPECT_NE(error.text().find("absent.lws"), std::string::npos);
}

}  // namespace
}  // namespace lwsim

namespace lwsim {
namespace {

// An object whose file is there: the object services count the points and polygons of the
// layer it loaded.
TEST(LayoutLoad, ObjectsReportTheirLayersCounts) {
    const char *data = std::getenv("LW_TESTDATA");
    // Without LW_TESTDATA the path is relative, and the test then depends on the folder it is run
    // from.
    const std::string object = std::string(data ? data : "tests/data") + "/lwo/boxuv.lwo";
    const lwo::ReadResult mesh = lwo::readObjectFile(object);
    ASSERT_TRUE(mesh) << mesh.error.message();
    // The first layer read directly is the reference for the object loaded as layer 1 in the scene
    // below.
    const lwo::Layer &layer = mesh.mesh->layers.front();
    TempDir dir;
    // The second object names a file that is not there. The scene must still load, with that
    // object present under its id but without geometry.
    const std::string path =
        dir.file("box.lws", "LWSC\n5\n\nLoadObjectLayer 1 10000000 " + object + "\n\nLoadObjectLayer 1 10000001 gone.lwo\n");
    auto session = sessionWithTiny();
    SceneError error;
    ASSERT_TRUE(session->loadScene(path, error)) << error.text();
    auto *info = static_cast<LWObjectInfo *>(Host::globalFunc(LWOBJECTINFO_GLOBAL, GFUSE_TRANSIENT));
    auto *scene = static_cast<LWSceneInfo *>(Host::globalFunc(LWSCENEINFO_GLOBAL, GFUSE_TRANSIENT));
    ASSERT_TRUE(info && scene);
    EXPECT_EQ(info->numPoints(toItemId(0x10000000)), int(layer.points.size()));
    EXPECT_EQ(info->numPolygons(toItemId(0x10000000)), int(layer.polygons.size()));
    // Guards the comparisons above, which would also hold if both sides were 0.
    EXPECT_GT(info->numPoints(toItemId(0x10000000)), 0);
    EXPECT_EQ(info->numPoints(toItemId(0x10000001)), 0);  // its file is missing
    // The scene's total adds up its objects: the box's points plus 0 for the object whose file is
    // missing.
    EXPECT_EQ(scene->numPoints, int(layer.points.size()));
    EXPECT_STREQ(info->filename(toItemId(0x10000001)), "gone.lwo");
}

}  // namespace
}  // namespace lwsim
