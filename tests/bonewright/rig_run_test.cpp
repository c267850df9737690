// The rig end to end: the built `lwsim run` rigs examples/biped.lws with the bonewright
// module loaded from the build's modules folder, and the saved scene, loaded back into a
// Layout session, holds the rig and its followers drive the bones.
#include "biped_object.h"
#include "lwhost/items.h"
#include "lwsim/formats/lwo/lwo_writer.h"
#include "lwsim/layout/layout_session.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using lwtest::readFile;
using RunResult = lwtest::ProgramResult;

// Reads a variable through envOr with no fallback given; SetUp refuses an empty result, so both
// directories must be set before any test here can run.
std::string env(const char *name) { return lwtest::envOr(name); }

// Gives each test a private working directory that holds the example scene and answers file but
// not the mesh. A test must call copyBiped or writeBiped before its first run, since the scene
// needs biped.lwo beside it.
class RigRun : public ::testing::Test {
protected:
    void SetUp() override {
        bin = env("LW_BIN_DIR");
        source = env("LW_SOURCE_DIR");
        // A fatal assertion in SetUp makes googletest skip the test body, so no test goes on with
        // an empty program or source path.
        ASSERT_FALSE(bin.empty());
        ASSERT_FALSE(source.empty());
        // The process id and the test name together keep tests that run in parallel from sharing a
        // directory.
        dir = fs::temp_directory_path() /
              ("bonewright_rig_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an interrupted run may still be there. It
        // has to go first, because copy_file throws when its target exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(source / "examples" / "biped.lws", dir / "biped.lws");
        fs::copy_file(source / "examples" / "biped-rig.answers", dir / "rig.answers");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Copies the example mesh as it stands. Call it at most once per test and not together with
    // writeBiped, since a second copy onto the same name throws.
    void copyBiped() { fs::copy_file(source / "examples" / "biped.lwo", dir / "biped.lwo"); }

    // Builds the mesh in code with the bones named in `without` left out, and writes it under the
    // same name as copyBiped does, so the scene picks it up without a change.
    void writeBiped(const std::set<std::string> &without) {
        const std::vector<uint8_t> bytes = lwsim::lwo::writeObject(bwtest::bipedMesh(without));
        std::ofstream f(dir / "biped.lwo", std::ios::binary);
        // The stream closes when the function returns, so the bytes are on disk before a test
        // starts the program.
        f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }

    // `arguments` are shell words, as a user would type them.
    RunResult run(const std::string &arguments) {
        // The work directory is the test's own, so the arguments can use bare file names. The
        // modules folder is appended to every run and shell-quoted, because the arguments pass
        // through a shell and the path may hold spaces.
        return lwtest::runProgram({.argv = {(bin / "lwsim").string(), "run"},
                                   .captureDir = dir,
                                   .workDir = dir,
                                   .rawArguments = arguments + " --modules " + lwtest::shellQuoted(bin.string())});
    }

    fs::path bin, source, dir;
};

// Loads a saved scene with the modules of the build, so that the followers come back.
struct Loaded {
    // The load happens in the constructor and does not throw on a bad scene: callers must assert
    // `ok` and print `error` before they look up items. Items belong to the session, so keep the
    // Loaded object alive while using their pointers.
    explicit Loaded(const fs::path &modules, const fs::path &scene)
        : session(lwsim::LayoutOptions{modules.string(), true}) {
        ok = session.loadScene(scene.string(), error);
    }
    // Gives null for a name the scene does not have, which the tests use to show that something
    // was not created.
    lwsim::Item *item(const std::string &name) { return session.scene().findByName(name); }
    lwsim::LayoutSession session;
    lwsim::SceneError error;
    bool ok = false;
};

size_t followersOf(const lwsim::Item *item) {
    size_t n = 0;
    // The comparison binds tighter than +=, so each handler adds 1 when its server name matches
    // and 0 otherwise.
    for (const auto &h : item->motionHandlers()) n += h->serverName() == "Trailwright";
    return n;
}

// Replaces all keys of a channel by a single one at time 0, so that earlier keys cannot affect the
// value. Channels 3 to 5 are the rotations: a value keyed on channel 3 is read back below in
// rotation[0], one on channel 5 in rotation[2].
void keyConstant(lwsim::Item *item, int channel, double value) {
    item->motionChannel(channel).envelope().clearKeys();
    item->motionChannel(channel).envelope().addKey(0.0, value);
}

TEST_F(RigRun, TheBipedRigsAndLoadsBackWithItsFollowers) {
    copyBiped();
    const RunResult r = run("biped.lws --generic Bonewright --answers rig.answers -o rigged.lws --log");
    // The later checks read the saved file, so a failed run stops here and shows what the program
    // printed to its error stream.
    ASSERT_EQ(r.status, 0) << r.err;
    // The command log reaches stdout, the rig's own texts among it.
    EXPECT_NE(r.out.find("command: [SkelegonsToBones]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("command: [ApplyServer] ItemMotionHandler Trailwright"), std::string::npos);
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << "a command of the rig failed:\n" << r.out;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("command:"), std::string::npos) << r.err;  // no command was refused

    const std::string text = readFile(dir / "rigged.lws");
    size_t blocks = 0;
    // Counts the followers in the raw text, independently of the loader. The searched words are 24
    // characters long, so at + 25 is the start of the handler's index. In "Plugin
    // ItemMotionHandler 1 Trailwright" the next space is at offset 26 and the server name starts
    // at 27, where 11 characters are compared.
    for (size_t at = text.find("Plugin ItemMotionHandler"); at != std::string::npos;
         at = text.find("Plugin ItemMotionHandler", at + 1))
        blocks += text.compare(text.find(' ', at + 25) + 1, 11, "Trailwright") == 0;
    // Spine 3, pelvis 1, knees 2, arms 4 a side, neck 1.
    EXPECT_EQ(blocks, 15u);

    Loaded scene(bin, dir / "rigged.lws");
    ASSERT_TRUE(scene.ok) << scene.error.text();
    lwsim::Item *mesh = scene.item("biped");
    ASSERT_NE(mesh, nullptr);

    // Control nulls carry the prefix, auxiliary bones never do.
    for (const char *name : {"Rig_Master", "Rig_Root", "Rig_LowerSpine", "Rig_UpperSpine", "Rig_Pelvis",
                             "Rig_L_Foot", "Rig_L_Toes", "Rig_L_Ball", "Rig_L_Ankle", "Rig_L_Knee", "Rig_R_Foot",
                             "Rig_R_Toes", "Rig_R_Ball", "Rig_R_Ankle", "Rig_R_Knee", "Rig_L_Elbow", "Rig_L_Hand",
                             "Rig_R_Elbow", "Rig_R_Hand", "Rig_Head", "Rig_L_Eye", "Rig_R_Eye"}) {
        lwsim::Item *null = scene.item(name);
        ASSERT_NE(null, nullptr) << name;
        EXPECT_TRUE(null->isNull()) << name;
    }
    for (const char *name : {"B_PelvisAux", "B_L_Knee", "B_R_Knee", "B_L_ToesAux", "B_L_HeelAux", "B_L_Elbow",
                             "B_R_Elbow", "B_HeadAux", "B_EyesAux", "B_L_EyeAux", "B_R_EyeAux"}) {
        lwsim::Item *bone = scene.item(name);
        ASSERT_NE(bone, nullptr) << name;
        EXPECT_EQ(bone->kind(), lwsim::ItemKind::Bone) << name;
        // The bones made by the rig must belong to the biped's mesh, just like those converted
        // from its skelegons.
        EXPECT_EQ(bone->boneObject(), mesh) << name;
    }

    struct Link {
        const char *item, *parent;
    };
    // Several pairs show an auxiliary bone inserted into an existing chain: B_L_Thigh hangs on
    // B_L_Knee, which hangs on B_L_Pelvis, which hangs on B_PelvisAux and so on B_Root. The
    // control nulls split too: the foot null hangs on Rig_Master, while the knee null hangs on a
    // bone.
    const Link parents[] = {
        {"biped", "Rig_Root"},          {"Rig_Root", "Rig_Master"},        {"B_Root", "biped"},
        {"B_Spine1", "B_Root"},         {"B_Spine3", "B_Spine2"},          {"Rig_LowerSpine", "B_Spine1"},
        {"B_PelvisAux", "B_Root"},      {"B_L_Pelvis", "B_PelvisAux"},     {"B_L_Knee", "B_L_Pelvis"},
        {"B_L_Thigh", "B_L_Knee"},      {"B_L_Heel", "B_L_Foot"},          {"Rig_L_Foot", "Rig_Master"},
        {"Rig_L_Ankle", "Rig_L_Ball"},  {"Rig_L_Knee", "B_PelvisAux"},     {"B_R_Shoulder", "B_Spine3"},
        {"B_R_Bicep", "B_R_Elbow"},     {"B_R_Hand", "B_R_Forearm2"},      {"B_R_Index1", "B_R_Hand"},
        {"B_R_Index3", "B_R_Index2"},   {"B_Head", "B_Neck"},              {"B_L_Eye", "B_EyesAux"},
        {"Rig_L_Eye", "Rig_Head"},
    };
    for (const Link &l : parents) {
        lwsim::Item *item = scene.item(l.item);
        ASSERT_NE(item, nullptr) << l.item;
        // The parent is dereferenced on the next line, so an item without one has to stop the test
        // here. That is why Rig_Master, the top of the hierarchy, is checked separately after the
        // loop.
        ASSERT_NE(item->parent(), nullptr) << l.item;
        EXPECT_EQ(item->parent()->name(), l.parent) << l.item;
    }
    ASSERT_NE(scene.item("Rig_Master"), nullptr);
    EXPECT_EQ(scene.item("Rig_Master")->parent(), nullptr);

    // Goals with their strengths (the IK flags are checked on the model in rig_host_test).
    struct Goal {
        const char *item, *goal;
        double strength;
    };
    // The foot, hand, head and eye goals pull at 100, while the toes reach for theirs at just 1.
    const Goal goals[] = {{"B_L_Foot", "Rig_L_Ankle", 100}, {"B_R_Toes", "Rig_R_Toes", 1},
                          {"B_L_Hand", "Rig_L_Hand", 100},  {"B_HeadAux", "Rig_Head", 100},
                          {"B_R_EyeAux", "Rig_R_Eye", 100}};
    for (const Goal &g : goals) {
        lwsim::Item *item = scene.item(g.item);
        ASSERT_NE(item, nullptr) << g.item;
        ASSERT_NE(item->goal(), nullptr) << g.item;
        EXPECT_EQ(item->goal()->name(), g.goal) << g.item;
        EXPECT_DOUBLE_EQ(item->goalStrength(), g.strength) << g.item;
    }
    // The spine is turned by followers, so it must have no goal that would compete with them.
    EXPECT_EQ(scene.item("B_Spine2")->goal(), nullptr);

    // Controllers: 4 is inverse kinematics.
    struct Controllers {
        const char *item;
        int h, p, b;
    };
    // A zero leaves a channel out of inverse kinematics. B_L_Knee solves heading and pitch but not
    // bank, because its bank comes from the follower on Rig_L_Knee tested further down.
    // B_L_Forearm1 solves pitch alone for the same reason.
    const Controllers controllers[] = {{"B_L_Knee", 4, 4, 0}, {"B_R_Thigh", 0, 4, 4}, {"B_L_Calf", 0, 4, 0},
                                       {"B_R_Bicep", 4, 4, 4}, {"B_L_Forearm1", 0, 4, 0}, {"B_Head", 4, 4, 0},
                                       {"B_L_Eye", 4, 4, 0},  {"B_Spine1", 0, 0, 0}};
    for (const Controllers &c : controllers) {
        lwsim::Item *item = scene.item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->controller(0), c.h) << c.item;
        EXPECT_EQ(item->controller(1), c.p) << c.item;
        EXPECT_EQ(item->controller(2), c.b) << c.item;
    }
    EXPECT_EQ(mesh->object().subdivisionOrder, 5);
    // Full-time IK on the hands, feet, toes, head and eyes only.
    for (const char *name : {"B_L_Hand", "B_R_Foot", "B_L_Toes", "B_HeadAux", "B_R_EyeAux"})
        EXPECT_NE(scene.item(name)->ikFlags() & LWITEMF_FULLTIME_IK, 0u) << name;
    // These bones lie inside the chains and must not carry the flag themselves.
    for (const char *name : {"B_L_Thigh", "B_Spine1", "B_L_Forearm1"})
        EXPECT_EQ(scene.item(name)->ikFlags() & LWITEMF_FULLTIME_IK, 0u) << name;

    // Axis locks, colours and hidden, inactive auxiliary bones.
    EXPECT_EQ(scene.item("B_L_Thigh")->color(), 9);
    EXPECT_EQ(scene.item("B_L_HeelAux")->visibility(), 0);
    // Lock masks add 1 for heading, 2 for pitch and 4 for bank. The value 3 leaves just the bank
    // free, which is the one channel the knee's follower copies from this null; 7 on the move
    // locks pins all three axes.
    EXPECT_EQ(scene.item("Rig_L_Knee")->rotateLocks(), 3u);
    EXPECT_EQ(scene.item("Rig_L_Knee")->moveLocks(), 7u);
    EXPECT_FALSE(scene.item("B_L_HeelAux")->bone().active);
    EXPECT_TRUE(scene.item("B_L_Heel")->bone().active);

    // Followers, and their settings after the round trip through the file.
    EXPECT_EQ(followersOf(scene.item("B_Spine2")), 1u);
    EXPECT_EQ(followersOf(scene.item("B_L_Forearm2")), 1u);
    EXPECT_EQ(followersOf(scene.item("B_L_Hand")), 0u);
    lwsim::Item *knee = scene.item("B_L_Knee");
    lwsim::Item *kneeNull = scene.item("Rig_L_Knee");
    // Taken before the null is keyed, so the later comparison proves that turning the null's
    // heading to 0.25 does not reach the knee.
    const double keyedHeading = scene.session.motionAt(*knee, 0).rotation[0];
    keyConstant(kneeNull, 5, 0.5);
    keyConstant(kneeNull, 3, 0.25);
    const lwsim::Motion m = scene.session.motionAt(*knee, 0);
    EXPECT_NEAR(m.rotation[2], 0.5, 1e-6);           // bank copied
    EXPECT_NEAR(m.rotation[0], keyedHeading, 1e-9);  // heading as keyed

    // Two sources at 0.8 each on the middle of the spine.
    lwsim::Item *spine2 = scene.item("B_Spine2");
    // The bank sums both sources: 0.8 * (0.1 + 0.3) = 0.32. Heading is keyed on the upper null
    // alone, which gives 0.8 * 0.5 = 0.4 as long as the lower null's heading rests at zero.
    keyConstant(scene.item("Rig_LowerSpine"), 5, 0.1);
    keyConstant(scene.item("Rig_UpperSpine"), 5, 0.3);
    keyConstant(scene.item("Rig_UpperSpine"), 3, 0.5);
    const lwsim::Motion s = scene.session.motionAt(*spine2, 0);
    EXPECT_NEAR(s.rotation[2], 0.8f * (0.1 + 0.3), 1e-6);
    EXPECT_NEAR(s.rotation[0], 0.8f * 0.5, 1e-6);
}

// Chains two runs of the program: the scene saved by the first is the input of the second, so the
// rig has to survive being saved, loaded, switched and saved again.
TEST_F(RigRun, SwitchwrightFreesTheLeftArmOfTheSavedRig) {
    copyBiped();
    ASSERT_EQ(run("biped.lws --generic Bonewright --answers rig.answers -o rigged.lws").status, 0);
    // The example answers file of the manual: the left arm to FK, the right one unchanged.
    fs::copy_file(source / "examples" / "biped-switch.answers", dir / "fk.answers");
    const RunResult r = run("rigged.lws --generic Switchwright --answers fk.answers -o switched.lws --log");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("file: [switched.lws]"), std::string::npos) << "run says what it wrote: " << r.err;
    Loaded scene(bin, dir / "switched.lws");
    ASSERT_TRUE(scene.ok) << scene.error.text();
    // Zero means that all three rotations of the bicep are free, while its position stays fully
    // locked. The right arm keeps 7, all rotations locked, as proof that the switch touched one
    // side.
    EXPECT_EQ(scene.item("B_L_Bicep")->rotateLocks(), 0u);
    EXPECT_EQ(scene.item("B_L_Forearm1")->rotateLocks(), 5u);  // only the pitch free
    EXPECT_EQ(scene.item("B_L_Bicep")->moveLocks(), 7u);
    EXPECT_EQ(scene.item("B_R_Bicep")->rotateLocks(), 7u);
    EXPECT_EQ(scene.item("B_R_Forearm1")->rotateLocks(), 7u);
    EXPECT_EQ(followersOf(scene.item("B_L_Forearm2")), 1u);  // the followers came through twice
}

// The run reports failure with status 1 and still writes the output file, because the conversion
// has already changed the scene when the bones are checked.
TEST_F(RigRun, AMissingRequiredBoneStopsAfterTheConversion) {
    writeBiped({"B_L_Heel"});
    const RunResult r = run("biped.lws --generic Bonewright --answers rig.answers -o rigged.lws");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Bones not complete, rigging aborted"), std::string::npos) << r.err;
    Loaded scene(bin, dir / "rigged.lws");
    ASSERT_TRUE(scene.ok) << scene.error.text();
    lwsim::Item *mesh = scene.item("biped");
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->bones().empty());  // the conversion stays
    EXPECT_EQ(scene.item("B_L_Heel"), nullptr);
    EXPECT_EQ(scene.item("Rig_Master"), nullptr);
    EXPECT_EQ(scene.item("B_PelvisAux"), nullptr);
    // A finished rig puts the mesh under Rig_Root, so a mesh without a parent shows that the
    // hierarchy was not started.
    EXPECT_EQ(mesh->parent(), nullptr);
}

// A scripted cancel is an answer like any other, so the run ends with status 0 and saves the
// scene.
TEST_F(RigRun, CancellingThePanelChangesNothing) {
    copyBiped();
    // The temporary stream is destroyed at the end of the statement, which writes the file out
    // before the program starts.
    std::ofstream(dir / "cancel.answers") << "cancel\n";
    const RunResult r = run("biped.lws --generic Bonewright --answers cancel.answers -o same.lws --log");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("No mesh selected"), std::string::npos) << r.err;
    // The run uses --log, which would list issued commands on stdout, so their absence means that
    // the scene was not touched.
    EXPECT_EQ(r.out.find("command:"), std::string::npos) << r.out;
    Loaded scene(bin, dir / "same.lws");
    ASSERT_TRUE(scene.ok) << scene.error.text();
    EXPECT_TRUE(scene.item("biped")->bones().empty());
}

// No answers file: the panel finds no scripted answer and is cancelled, so nothing is rigged;
// the scene is saved as the host would leave it, and the run says it did not do what was asked.
TEST_F(RigRun, APanelWithoutAnswersFailsTheRunAndStillSaves) {
    copyBiped();
    const RunResult r = run("biped.lws --generic Bonewright -o unrigged.lws");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("note: [Bonewright] no scripted answer / panel cancelled"), std::string::npos) << r.err;
    // The closing summary counts the requests that went unanswered, here the one panel. This
    // separates the case from a scripted cancel, which ends with status 0.
    EXPECT_NE(r.err.find("1 panel, question or file request found no scripted answer and was cancelled"), std::string::npos)
        << r.err;
    Loaded scene(bin, dir / "unrigged.lws");
    ASSERT_TRUE(scene.ok) << scene.error.text();
    EXPECT_TRUE(scene.item("biped")->bones().empty());
}

TEST_F(RigRun, BadRunsAreRefused) {
    copyBiped();
    // Status 2 covers runs that cannot start: a missing argument, an unreadable scene or an absent
    // answers file. Status 1 is for a scene that loaded but whose generic or command then failed.
    struct Case {
        const char *arguments;
        int status;
        const char *message;
    };
    const Case cases[] = {
        {"biped.lws --generic Bonewright", 2, "-o OUT.lws is required"},
        {"-o out.lws", 2, "no scene given"},
        {"biped.lws -o out.lws", 2, "nothing to run"},
        {"biped.lws --generic NoSuchGeneric -o out.lws", 1, "NoSuchGeneric"},
        {"missing.lws --generic Bonewright -o out.lws", 2, "cannot load the scene"},  // unreadable input
        {"biped.lws --command \"Fly 1\" -o out.lws", 1, "command: [Fly] 1 -> failed: unknown command"},
        {"biped.lws --generic Bonewright --answers nothere.answers -o out.lws", 2, "nothere.answers"},
    };
    for (const Case &c : cases) {
        const RunResult r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
        // The cases share one directory, so an output written by any of them would also fail those
        // that follow.
        EXPECT_FALSE(fs::exists(dir / "out.lws")) << c.arguments;
    }
}

// Commands alone count as something to run: without --generic the program still carries them out
// and saves, whereas a run with neither option is refused as "nothing to run".
TEST_F(RigRun, CommandsRunBeforeTheGeneric) {
    copyBiped();
    // The inner quotes keep each command and its argument together as one shell word, and
    // --command may be repeated.
    const RunResult r = run("biped.lws --command \"SelectItem 10000000\" --command \"AddNull Marker\" -o marked.lws");
    ASSERT_EQ(r.status, 0) << r.err;
    Loaded scene(bin, dir / "marked.lws");
    ASSERT_TRUE(scene.ok) << scene.error.text();
    ASSERT_NE(scene.item("Marker"), nullptr);
    EXPECT_TRUE(scene.item("Marker")->isNull());
}

}  // namespace
