// The Layout command interpreter on scenes built in code: each command's effect on the
// model, the log of every text, and the failures (unknown commands, bad arguments, nothing
// selected).
#include "lwsim/commands/layout_commands.h"
#include "lwsim/commands/placement.h"

#include "lwhost/items.h"
#include "lwhost/scene.h"
#include "lwsim/services/scene_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace lwsim::commands {
namespace {

// A right angle in radians, the unit the rotation channels take.
constexpr double kQuarter = M_PI / 2;

// Item arguments are written as bare hex digits with no prefix, so this gives the spelling
// SelectItem, ParentItem and GoalItem read. A 32-bit id needs at most 8 digits plus the
// terminator, which fits the buffer.
std::string hexOf(const Item *item) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", fromItemId(item->id()));
    return buf;
}

// Drops existing keys before adding one at time 0, so the channel is left with a single value.
// Channels 0 to 2 are position, 3 to 5 heading, pitch and bank, and those from 6 up rest at 1.0 as
// scale does.
void setConstant(Item *item, int channel, double value) {
    item->motionChannel(channel).envelope().clearKeys();
    item->motionChannel(channel).envelope().addKey(0.0, value);
}

// Sends the item's local origin through its world frame at time 0, the time of the key setConstant
// writes, so parents and rotations are included.
Vec3 worldOrigin(Scene &scene, const Item *item) { return worldFrame(scene, item, 0.0).apply(Vec3{0, 0, 0}); }

// Compares with a small tolerance because a quarter turn computed from sines and cosines leaves
// rounding residue. The label and index tell which check and component failed.
void expectVec(const Vec3 &v, const Vec3 &want, const char *what) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], want[i], 1e-9) << what << " [" << i << "]";
}

// Each test gets a new scene with three objects (the mesh and the nulls A and B) and one bone
// under the mesh. Nothing is selected at the start, and tests that need a selection make it
// themselves.
class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = scene.addObject("Objects/Body.lwo");
        bone = scene.addBone(mesh, "B_Arm");
        // The settings are read, changed and written back as a whole so that only the length
        // differs. The 0.5 puts the bone's tip at z = 0.5, which the AddChildBone test depends on.
        BoneSettings s = bone->bone();
        s.restLength = 0.5;
        bone->setBone(s);
        a = scene.addNull("A");
        b = scene.addNull("B");
    }

    bool run(const std::string &text) { return commands.run(text); }
    // Selecting runs a real command, so it adds an event to the log. Tests that count events have
    // to count this one too.
    bool select(const Item *item) { return run("SelectItem " + hexOf(item)); }
    // Needs at least one logged event, so call it only after a run.
    const Event &lastEvent() { return host.log().events().back(); }

    Host host;
    Scene scene;
    // Built from host and scene, so it must stay declared after them: members are constructed in
    // order and destroyed in reverse.
    LayoutCommands commands{host, scene};
    Item *mesh = nullptr, *bone = nullptr, *a = nullptr, *b = nullptr;
};

// ---- the table and the log -----------------------------------------------------------------

TEST_F(Commands, TableHoldsEveryCommandTheRigIssues) {
    const char *rig[] = {"SelectItem",     "ParentItem",     "ParentInPlace",   "AddNull",
                         "AddChildBone",   "Clone",          "Rename",          "BoneRestLength",
                         "RecordPivotRotation", "CreateKey", "ItemLock",        "ItemVisibility",
                         "ItemColor",      "MoveTool",       "RotateTool",      "EnableXH",
                         "EnableYP",       "EnableZB",       "GoalItem",        "GoalStrength",
                         "FullTimeIK",     "MatchGoalOrientation", "KeepGoalWithinReach", "HController",
                         "PController",    "BController",    "ApplyServer",     "UnaffectedByIK",
                         "SkelegonsToBones", "SubPatchLevel", "SubdivisionOrder", "RedrawNow",
                         "RefreshNow",     "RecordRestPosition", "BoneActive"};
    const auto names = LayoutCommands::names();
    for (const char *name : rig)
        EXPECT_NE(std::find(names.begin(), names.end(), std::string_view(name)), names.end()) << name;
    // The listed names are all different and each was found above, so equal sizes mean the table
    // holds these and nothing else. Adding a command therefore means adding it to the list as
    // well.
    EXPECT_EQ(names.size(), std::size(rig));
}

TEST_F(Commands, EveryTextIsLoggedWithItsArgument) {
    ASSERT_TRUE(select(a));
    ASSERT_TRUE(run("ItemColor 9"));
    // Surrounding blanks are not part of the command: the event's title below is the bare name.
    ASSERT_TRUE(run("  RedrawNow  "));
    // Three events are expected because the select call logs one as well.
    const auto events = host.log().ofKind(EventKind::Command);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].title, "SelectItem");
    EXPECT_EQ(events[0].line1, hexOf(a));
    EXPECT_EQ(events[1].title, "ItemColor");
    EXPECT_EQ(events[1].line1, "9");
    EXPECT_EQ(events[2].title, "RedrawNow");
    // An empty answer marks success; a failed command has an answer that starts with "failed: ".
    for (const Event &e : events) EXPECT_EQ(e.answer, "") << e.title;
}

TEST_F(Commands, UnknownCommandIsLoggedAndFails) {
    EXPECT_FALSE(run("FlyToTheMoon 3"));
    EXPECT_EQ(commands.lastError(), "unknown command");
    EXPECT_EQ(lastEvent().kind, EventKind::Command);
    EXPECT_EQ(lastEvent().title, "FlyToTheMoon");
    EXPECT_EQ(lastEvent().line1, "3");
    EXPECT_EQ(lastEvent().answer, "failed: unknown command");
    // Empty text is logged like any other failure, with a reason of its own.
    EXPECT_FALSE(run(""));
    EXPECT_EQ(lastEvent().answer, "failed: empty command");
}

TEST_F(Commands, NamesMatchRegardlessOfCase) {
    ASSERT_TRUE(select(a));
    EXPECT_TRUE(run("itemcolor 5"));
    EXPECT_EQ(a->color(), 5);
}

TEST_F(Commands, TheGenericRecordRunsCommands) {
    // The C record that modules call. Its functions take the record's data pointer first, which
    // leads them back to this interpreter, and they report 1 for success and 0 for failure.
    LWLayoutGeneric *g = commands.generic();
    ASSERT_NE(g->evaluate, nullptr);
    EXPECT_EQ(g->evaluate(g->data, ("SelectItem " + hexOf(b)).c_str()), 1);
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{b});
    EXPECT_EQ(g->evaluate(g->data, "NoSuchThing"), 0);
    EXPECT_EQ(g->evaluate(g->data, nullptr), 0);
}

// lookup and execute run the same commands from a code and typed arguments.
TEST_F(Commands, CommandsRunFromCodesAndTypedArguments) {
    LWLayoutGeneric *g = commands.generic();
    // A lookup ignores case, as running by text does. Code 0 is kept for names not in the table,
    // so no real command may have it. This local also hides the fixture's select helper for the
    // rest of the test.
    const LWCommandCode select = g->lookup(g->data, "selectitem");
    const LWCommandCode color = g->lookup(g->data, "ItemColor");
    ASSERT_NE(select, 0);
    ASSERT_NE(color, 0);
    EXPECT_NE(select, color);
    EXPECT_EQ(g->lookup(g->data, "NoSuchThing"), 0);
    EXPECT_EQ(g->lookup(g->data, nullptr), 0);

    std::string id = hexOf(b);
    DynaValue arg{};
    // The buffer size counts the terminating zero, so an eight-digit id gives 9. The argument
    // points into the string, which must outlive the execute call.
    arg.str = {DY_STRING, id.data(), int(id.size() + 1)};
    DynaValue result{};
    // Starts as something other than DY_NULL, so the check after the call shows that execute
    // itself wrote the result.
    result.type = DY_INTEGER;
    EXPECT_EQ(g->execute(g->data, select, 1, &arg, &result), 1);
    EXPECT_EQ(result.type, DY_NULL);
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{b});
    // The same argument now carries an integer, so ItemColor accepts a number as well as the text
    // form used by run.
    arg.intv = {DY_INTEGER, 7, 0};
    EXPECT_EQ(g->execute(g->data, color, 1, &arg, &result), 1);
    EXPECT_EQ(b->color(), 7);

    arg.ptr = {DY_POINTER, nullptr};  // no command takes a pointer
    EXPECT_EQ(g->execute(g->data, color, 1, &arg, &result), 0);
    // Code 0 and a code far past the table are both refused, which means execute checks the range
    // before using the code. The call after these claims one argument but passes no array, and is
    // refused too.
    EXPECT_EQ(g->execute(g->data, 0, 0, nullptr, &result), 0);
    EXPECT_EQ(g->execute(g->data, 100000, 0, nullptr, &result), 0);
    EXPECT_EQ(g->execute(g->data, color, 1, nullptr, &result), 0);
    EXPECT_EQ(g->saveScene("x.lws"), 0);
    // Still the 7 set above: none of the refused calls changed the color.
    EXPECT_EQ(b->color(), 7);
}

// With selectFirst, null A is selected beforehand, so a missing selection cannot be what makes the
// command fail. Without it the selection is empty.
struct BadCase {
    const char *text;
    bool selectFirst;
};

TEST_F(Commands, BadArgumentsAndMissingSelectionFail) {
    // The cases pin down how arguments are read. Numbers must parse to the end ("1x" fails) and
    // lie in range, "nan" is refused although it reads as a number, toggles take no argument, and
    // an id must name an existing item. Id 0 fails for SelectItem, though ParentItem and GoalItem
    // accept it to mean none.
    const BadCase cases[] = {
        {"SelectItem", false},          {"SelectItem zz", false},      {"SelectItem 1fffffff", false},
        {"SelectItem 0", false},        {"SelectItem 123456789", false}, {"ParentItem 10000001", false},
        {"ItemColor", true},            {"ItemColor red", true},       {"ItemColor 300", true},
        {"ItemVisibility -1", true},    {"ItemVisibility 8", true},    {"GoalStrength -1", true},
        {"GoalStrength nan", true},     {"CreateKey", true},           {"CreateKey 1x", true},
        {"BoneRestLength 0", true},     {"BoneRestLength", true},      {"HController 9", true},
        {"Clone 0", true},              {"Clone 5000", true},          {"Rename", true},
        {"ItemLock now", true},         {"ParentInPlace 1", false},    {"SubPatchLevel", true},
        {"SubPatchLevel 3 x", true},    {"SubdivisionOrder -2", true}, {"ApplyServer ItemMotionHandler", true},
        {"ItemLock", false},            {"ItemColor 3", false},        {"UnaffectedByIK", false},
        {"RecordRestPosition", false},  {"AddChildBone X", false},
    };
    for (const BadCase &c : cases) {
        // The selection is set directly rather than by SelectItem, so every case starts from a
        // known state and the only event it logs is its own.
        scene.interface().selection.clear();
        if (c.selectFirst) scene.interface().selection = {a};
        EXPECT_FALSE(run(c.text)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The size check after it demands a reason behind the prefix.
        EXPECT_EQ(lastEvent().answer.rfind("failed: ", 0), 0u) << c.text;
        EXPECT_GT(lastEvent().answer.size(), std::string("failed: ").size()) << c.text;
    }
    // A newly added null supplies the default color, so the check holds whatever that default is.
    EXPECT_EQ(a->color(), scene.addNull("Fresh")->color());  // nothing half-applied
}

TEST_F(Commands, OverlongTextIsRefused) {
    EXPECT_FALSE(run("AddNull " + std::string(10000, 'n')));
    EXPECT_EQ(commands.lastError(), "the command text is too long");
    // The three are the mesh, A and B. The bone is not counted among the objects, and the refused
    // AddNull added none.
    EXPECT_EQ(scene.objects().size(), 3u);
}

// ---- selection, parents, new items ------------------------------------------------------

TEST_F(Commands, SelectItemSelectsOnlyThatItem) {
    ASSERT_TRUE(select(a));
    ASSERT_TRUE(select(bone));
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{bone});
    // The id is well formed but belongs to no item. The lookup must succeed before the old
    // selection is dropped.
    EXPECT_FALSE(run("SelectItem 10000077"));
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{bone});  // unchanged on failure
}

// The mode is a bit in the scene's general flags, not in the interpreter. It stays on for later
// ParentItem commands until toggled again.
TEST_F(Commands, ParentInPlaceToggles) {
    EXPECT_EQ(scene.interface().generalFlags & LWGENF_PARENTINPLACE, 0u);
    ASSERT_TRUE(run("ParentInPlace"));
    EXPECT_NE(scene.interface().generalFlags & LWGENF_PARENTINPLACE, 0u);
    ASSERT_TRUE(run("ParentInPlace"));
    EXPECT_EQ(scene.interface().generalFlags & LWGENF_PARENTINPLACE, 0u);
}

TEST_F(Commands, ParentingKeepsTheLocalMotionOrTheWorldPlace) {
    setConstant(a, 0, 2.0);          // A at (2, 0, 0), heading 90
    setConstant(a, 3, kQuarter);
    setConstant(b, 2, 1.0);          // B at (0, 0, 1)
    ASSERT_TRUE(select(b));
    ASSERT_TRUE(run("ParentItem " + hexOf(a)));
    EXPECT_EQ(b->parent(), a);
    // Without parent in place B keeps (0, 0, 1) under A: heading 90 turns it to (1, 0, 0).
    expectVec(worldOrigin(scene, b), {3, 0, 0}, "moved under A");
    // Id 0 removes the parent. Parent in place is still off, so B keeps its local (0, 0, 1), which
    // now is its world position too.
    ASSERT_TRUE(run("ParentItem 0"));
    EXPECT_EQ(b->parent(), nullptr);
    expectVec(worldOrigin(scene, b), {0, 0, 1}, "unparented");

    ASSERT_TRUE(run("ParentInPlace"));
    ASSERT_TRUE(run("ParentItem " + hexOf(a)));
    EXPECT_EQ(b->parent(), a);
    expectVec(worldOrigin(scene, b), {0, 0, 1}, "in place under A");
    // B faced heading 0 in the world and A is turned by 90, so B needs a local heading of -90 to
    // stay as it was. Its local position has to become (-1, 0, -2): A's turn makes that (-2, 0,
    // 1), and adding A's (2, 0, 0) gives the old (0, 0, 1).
    EXPECT_NEAR(scene.keyedMotion(b, 0).rotation[0], -kQuarter, 1e-9);
}

// B already hangs from A, so putting A under B would close a loop with no root. The command has to
// refuse and leave A without a parent.
TEST_F(Commands, ParentingThatWouldMakeACycleFails) {
    ASSERT_TRUE(select(b));
    ASSERT_TRUE(run("ParentItem " + hexOf(a)));
    ASSERT_TRUE(select(a));
    EXPECT_FALSE(run("ParentItem " + hexOf(b)));
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Commands, AddNullSelectsTheNewNull) {
    // A is selected first so that the parent check below means something: the new null does not go
    // under the selected item.
    ASSERT_TRUE(select(a));
    ASSERT_TRUE(run("AddNull Rig_Master"));
    Item *null = scene.findByName("Rig_Master");
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(null->isNull());
    EXPECT_EQ(null->parent(), nullptr);
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{null});
}

TEST_F(Commands, AddChildBoneHangsANewBoneAtTheTip) {
    ASSERT_TRUE(select(bone));
    ASSERT_TRUE(run("AddChildBone B_ArmAux"));
    Item *child = scene.findByName("B_ArmAux");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->kind(), ItemKind::Bone);
    EXPECT_EQ(child->parent(), bone);
    EXPECT_EQ(child->boneObject(), mesh);
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{child});
    // The parent bone sits unrotated at the origin with rest length 0.5 along +Z, which puts its
    // tip, and so the child's base, at (0, 0, 0.5).
    expectVec(worldOrigin(scene, child), {0, 0, 0.5}, "child base");
    // AddChildBone left the child selected, so the new length goes to the child and the parent
    // keeps its 0.5.
    ASSERT_TRUE(run("BoneRestLength 0.001"));
    EXPECT_DOUBLE_EQ(child->bone().restLength, 0.001);
    EXPECT_DOUBLE_EQ(bone->bone().restLength, 0.5);
    ASSERT_TRUE(select(a));
    // A null cannot carry a child bone. The name lookup that follows confirms that the failure
    // left no stray bone behind.
    EXPECT_FALSE(run("AddChildBone B_Null"));
    EXPECT_EQ(scene.findByName("B_Null"), nullptr);
}

TEST_F(Commands, CloneThenRenameNamesTheCopy) {
    // Set before cloning, so that finding the flag on the copy shows the settings were carried
    // over.
    bone->setIkFlags(LWITEMF_UNAFFECT_BY_IK);
    ASSERT_TRUE(select(bone));
    ASSERT_TRUE(run("Clone 1"));
    ASSERT_EQ(mesh->bones().size(), 2u);
    // The copy is appended after the original, which keeps index 0.
    Item *copy = mesh->bones()[1].get();
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{copy});
    // Rename acts on the selection, and Clone has moved that to the copy. This is why the pair
    // must run in this order to name the copy rather than the source.
    ASSERT_TRUE(run("Rename B_Elbow"));
    EXPECT_EQ(copy->name(), "B_Elbow");
    EXPECT_EQ(bone->name(), "B_Arm");
    EXPECT_EQ(copy->parent(), mesh);
    EXPECT_EQ(copy->ikFlags(), unsigned(LWITEMF_UNAFFECT_BY_IK));
}

// ---- settings -----------------------------------------------------------------------------

struct Toggle {
    const char *command;
    std::function<bool(const Item &)> state;
};

TEST_F(Commands, TogglesSwitchAndSwitchBack) {
    const Toggle toggles[] = {
        {"ItemLock", [](const Item &i) { return i.locked(); }},
        {"FullTimeIK", [](const Item &i) { return (i.ikFlags() & LWITEMF_FULLTIME_IK) != 0; }},
        {"MatchGoalOrientation", [](const Item &i) { return (i.ikFlags() & LWITEMF_GOAL_ORIENT) != 0; }},
        {"KeepGoalWithinReach", [](const Item &i) { return (i.ikFlags() & LWITEMF_REACH_GOAL) != 0; }},
        {"UnaffectedByIK", [](const Item &i) { return (i.ikFlags() & LWITEMF_UNAFFECT_BY_IK) != 0; }},
        {"BoneActive", [](const Item &i) { return i.bone().active; }},
    };
    ASSERT_TRUE(select(bone));
    for (const Toggle &t : toggles) {
        // Each state is compared with its own starting value instead of with false, so a setting
        // that begins switched on, as a bone's active state may, passes as well.
        const bool before = t.state(*bone);
        ASSERT_TRUE(run(t.command)) << t.command;
        EXPECT_NE(t.state(*bone), before) << t.command;
        ASSERT_TRUE(run(t.command)) << t.command;
        EXPECT_EQ(t.state(*bone), before) << t.command;
    }
    // Each toggle touches its own flag only.
    ASSERT_TRUE(run("FullTimeIK"));
    // The loop returned every flag to its start, so the whole flag word can be compared: any other
    // bit set by FullTimeIK would show here.
    EXPECT_EQ(bone->ikFlags(), unsigned(LWITEMF_FULLTIME_IK));
    ASSERT_TRUE(select(a));
    EXPECT_FALSE(run("BoneActive"));  // not a bone
}

// The expected lock masks after one toggle: 1 for X or heading, 2 for Y or pitch, 4 for Z or bank.
// The tool decides which of the two masks changes, and the other stays 0.
struct AxisCase {
    const char *tool;
    const char *toggle;
    unsigned move, rotate;
};

TEST_F(Commands, AxisTogglesActOnTheCurrentTool) {
    const AxisCase cases[] = {
        {"MoveTool", "EnableXH", 1, 0},   {"MoveTool", "EnableYP", 2, 0},   {"MoveTool", "EnableZB", 4, 0},
        {"RotateTool", "EnableXH", 0, 1}, {"RotateTool", "EnableYP", 0, 2}, {"RotateTool", "EnableZB", 0, 4},
    };
    ASSERT_TRUE(select(a));
    for (const AxisCase &c : cases) {
        // Clears the locks directly so that each case's masks show its own toggle alone.
        a->setLockedChannels(0);
        ASSERT_TRUE(run(c.tool));
        ASSERT_TRUE(run(c.toggle));
        EXPECT_EQ(a->moveLocks(), c.move) << c.tool << " " << c.toggle;
        EXPECT_EQ(a->rotateLocks(), c.rotate) << c.tool << " " << c.toggle;
        ASSERT_TRUE(run(c.toggle));
        // This covers move and rotate locks together, so the second toggle must leave nothing
        // behind under either tool.
        EXPECT_EQ(a->lockedChannels(), 0u) << c.tool << " " << c.toggle;
    }
    // The tool is state held by the interpreter and stays until another is chosen; the last case
    // picked RotateTool.
    EXPECT_EQ(commands.tool(), Tool::Rotate);
}

TEST_F(Commands, ValuesReachTheSelectedItems) {
    ASSERT_TRUE(select(bone));
    ASSERT_TRUE(run("ItemVisibility 0"));
    ASSERT_TRUE(run("ItemColor 11"));
    ASSERT_TRUE(run("GoalItem " + hexOf(a)));
    ASSERT_TRUE(run("GoalStrength 100"));
    ASSERT_TRUE(run("HController 4"));
    ASSERT_TRUE(run("BController 4"));
    EXPECT_EQ(bone->visibility(), 0);
    EXPECT_EQ(bone->color(), 11);
    EXPECT_EQ(bone->goal(), a);
    EXPECT_DOUBLE_EQ(bone->goalStrength(), 100.0);
    // The H, P and B commands set indexes 0, 1 and 2. PController was not run, so index 1 must
    // still be 0.
    EXPECT_EQ(bone->controller(0), 4);
    EXPECT_EQ(bone->controller(1), 0);
    EXPECT_EQ(bone->controller(2), 4);
    ASSERT_TRUE(run("GoalItem 0"));
    EXPECT_EQ(bone->goal(), nullptr);
    ASSERT_TRUE(select(mesh));
    // The first number is the display level and the second the render level. They differ here so
    // that swapping them would be noticed.
    ASSERT_TRUE(run("SubPatchLevel 3 2"));
    ASSERT_TRUE(run("SubdivisionOrder 5"));
    EXPECT_EQ(mesh->object().subPatchDisplayLevel, 3);
    EXPECT_EQ(mesh->object().subPatchRenderLevel, 2);
    EXPECT_EQ(mesh->object().subdivisionOrder, 5);
    ASSERT_TRUE(select(a));
    EXPECT_FALSE(run("SubPatchLevel 3 3"));  // a null has no subpatches
}

// The keyed rotation moves into the pivot rotation and the keys go to zero. The two changes must
// cancel out, so that the item's world orientation is the same before and after.
TEST_F(Commands, RecordPivotRotationKeepsTheOrientation) {
    setConstant(a, 3, 0.4);
    setConstant(a, 4, -0.3);
    setConstant(a, 5, 0.2);
    const Affine before = worldFrame(scene, a, 0.0);
    ASSERT_TRUE(select(a));
    ASSERT_TRUE(run("RecordPivotRotation"));
    expectVec(a->pivotRotation(), {0.4, -0.3, 0.2}, "pivot rotation");
    expectVec(scene.keyedMotion(a, 0.0).rotation, {0, 0, 0}, "rotation");
    const Affine after = worldFrame(scene, a, 0.0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(after.m[r][c], before.m[r][c], 1e-9);
}

TEST_F(Commands, CreateKeyKeysEveryChannelAtThatTime) {
    setConstant(a, 1, 2.5);
    ASSERT_TRUE(select(a));
    ASSERT_TRUE(run("CreateKey 1.5"));
    for (int i = 0; i < kMotionChannels; ++i) {
        const Key *k = a->motionChannel(i).envelope().keyAt(1.5);
        ASSERT_NE(k, nullptr) << i;
        // A new key takes the value the channel already has at that time: 2.5 on channel 1, held
        // from the single key at time 0, 1.0 on the scale channels and 0.0 elsewhere.
        EXPECT_DOUBLE_EQ(k->value, i == 1 ? 2.5 : (i >= 6 ? 1.0 : 0.0)) << i;
    }
}

// Channel 1 is the Y position and channel 5 the bank, so 0.25 and 0.5 must appear as the second
// component of the rest position and the third of the rest rotation.
TEST_F(Commands, RecordRestPositionTakesTheCurrentMotion) {
    setConstant(bone, 1, 0.25);
    setConstant(bone, 5, 0.5);
    ASSERT_TRUE(select(bone));
    ASSERT_TRUE(run("RecordRestPosition"));
    expectVec(bone->bone().restPosition, {0, 0.25, 0}, "rest position");
    expectVec(bone->bone().restRotation, {0, 0, 0.5}, "rest rotation");
}

// ---- skelegons ----------------------------------------------------------------------------

lwo::Mesh skelegonMesh() {
    lwo::Mesh m;
    m.format = "LWO2";
    lwo::Layer layer;
    layer.number = 1;
    layer.points = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 0, 0}, {1, 0, 2}, {5, 5, 5}};
    // Adds a polygon from one point to another. The tag is an index into the mesh's tags and names
    // the bone. All polygons share one index array, so firstVertex has to be taken before the two
    // indices are pushed.
    auto skelegon = [&](uint32_t from, uint32_t to, int32_t tag, lwo::Id type = lwo::kBone) {
        lwo::Polygon p;
        p.type = type;
        p.firstVertex = uint32_t(layer.vertexIndices.size());
        p.vertexCount = 2;
        p.boneName = tag;
        layer.vertexIndices.push_back(from);
        layer.vertexIndices.push_back(to);
        layer.polygons.push_back(p);
    };
    m.tags = {"B_Upper", "B_Lower", "B_Side"};
    skelegon(1, 2, 1);               // B_Lower first: it hangs from B_Upper, listed later
    skelegon(0, 1, 0);               // B_Upper
    skelegon(3, 4, 2);               // B_Side, on its own
    skelegon(4, 5, lwo::kNoTag, lwo::kFace);  // not a skelegon
    // The lambda above works on layer by reference, so the layer may be moved out only after the
    // last polygon is added.
    m.layers.push_back(std::move(layer));
    return m;
}

TEST_F(Commands, SkelegonsBecomeBonesWithTheirHierarchy) {
    Item *body = scene.addObject("Objects/Skeleton.lwo");
    setConstant(body, 0, 10.0);  // the object stands at x = 10
    // Supplies the mesh from memory, so the object's file name does not have to exist on disk.
    commands.setMeshSource([](const Item &, std::string &) { return std::optional<lwo::Mesh>(skelegonMesh()); });
    ASSERT_TRUE(select(body));
    ASSERT_TRUE(run("SkelegonsToBones"));
    ASSERT_EQ(body->bones().size(), 3u);
    Item *upper = scene.findByName("B_Upper");
    Item *lower = scene.findByName("B_Lower");
    Item *side = scene.findByName("B_Side");
    ASSERT_TRUE(upper && lower && side);
    EXPECT_EQ(upper->boneObject(), body);
    EXPECT_EQ(upper->parent(), body);
    EXPECT_EQ(lower->parent(), upper);
    EXPECT_EQ(side->parent(), body);
    // The length is the distance between the two points: (0, 1, 0) to (0, 2, 0) is 1, and (1, 0,
    // 0) to (1, 0, 2) is 2.
    EXPECT_DOUBLE_EQ(upper->bone().restLength, 1.0);
    EXPECT_DOUBLE_EQ(side->bone().restLength, 2.0);
    // Bases at the skelegons' first points, +Z along the skelegon.
    expectVec(worldOrigin(scene, upper), {10, 1, 0}, "upper base");
    expectVec(worldOrigin(scene, lower), {10, 2, 0}, "lower base");
    expectVec(worldOrigin(scene, side), {11, 0, 0}, "side base");
    expectVec(worldFrame(scene, lower, 0).apply({0, 0, 1}), {10, 3, 0}, "lower tip");
    // The rest position is measured in the parent's frame. B_Upper's +Z points up along world Y
    // and its length is 1, so a base one unit above its own is (0, 0, 1).
    expectVec(lower->bone().restPosition, {0, 0, 1}, "lower rest position");
    EXPECT_EQ(scene.interface().selection, std::vector<Item *>{body});
}

// No mesh source is set here, so the command tries the object's own path. The error must name the
// file, and no bones may be left on the object.
TEST_F(Commands, SkelegonsOfAnUnreadableFileFail) {
    Item *body = scene.addObject("/nonexistent/folder/Skeleton.lwo");
    ASSERT_TRUE(select(body));
    EXPECT_FALSE(run("SkelegonsToBones"));
    EXPECT_NE(commands.lastError().find("Skeleton.lwo"), std::string::npos) << commands.lastError();
    EXPECT_TRUE(body->bones().empty());
    ASSERT_TRUE(select(a));
    EXPECT_FALSE(run("SkelegonsToBones"));
}

// The three skelegons run 0 to 1, 1 to 2 and 2 to 0, so each begins where another ends and none is
// a natural root. Following parents has to stop anyway and still give three bones.
TEST(Skelegons, ACycleOfSkelegonsStillEnds) {
    Scene scene;
    Item *body = scene.addObject("Ring.lwo");
    lwo::Mesh m;
    lwo::Layer layer;
    layer.number = 1;
    layer.points = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (uint32_t i = 0; i < 3; ++i) {
        lwo::Polygon p;
        p.type = lwo::kBone;
        p.firstVertex = uint32_t(layer.vertexIndices.size());
        p.vertexCount = 2;
        layer.vertexIndices.push_back(i);
        layer.vertexIndices.push_back((i + 1) % 3);
        layer.polygons.push_back(p);
    }
    m.layers.push_back(std::move(layer));
    const auto bones = skelegonsToBones(scene, *body, m, 0.0);
    ASSERT_EQ(bones.size(), 3u);
    int roots = 0;
    for (Item *b : bones) {
        // The polygons were given no tag and the mesh has none, so the bones get the default name.
        EXPECT_EQ(b->name(), "Bone");
        roots += b->parent() == body;
    }
    // The ring is cut at exactly one place: one bone hangs from the object and the other two from
    // bones.
    EXPECT_EQ(roots, 1);
}

// ---- applied servers ----------------------------------------------------------------------

// A motion handler module whose instances copy a module-wide preset when they are created.
int gPreset = 0;
struct PresetInstance {
    int value;
    LWItemID item;
};
// The instances now alive: create adds to it and destroy removes, so an empty list means that
// every instance was released.
std::vector<PresetInstance *> gInstances;

extern "C" {
// The context is the id of the item the handler is applied to. Keeping it lets the test check that
// the right item was passed.
static LWInstance presetCreate(void *, void *context, LWError *) {
    gInstances.push_back(new PresetInstance{gPreset, static_cast<LWItemID>(context)});
    return gInstances.back();
}
static void presetDestroy(LWInstance inst) {
    auto *p = static_cast<PresetInstance *>(inst);
    // Requires the instance to be in the list, since erasing at end() is undefined. Each instance
    // must therefore be destroyed once only.
    gInstances.erase(std::find(gInstances.begin(), gInstances.end(), p));
    delete p;
}
static void presetEvaluate(LWInstance, const LWItemMotionAccess *) {}
static int presetActivate(int version, GlobalFunc, void *local, void *) {
    // The version is checked before local is touched, because the layout of the handler structure
    // depends on it.
    if (version != LWITEMMOTION_VERSION) return AFUNC_BADVERSION;
    auto *h = static_cast<LWItemMotionHandler *>(local);
    h->inst->create = presetCreate;
    h->inst->destroy = presetDestroy;
    h->evaluate = presetEvaluate;
    return AFUNC_OK;
}
// Declines every activation, to show that the status a server returns reaches the command's error
// text.
static int refuseActivate(int, GlobalFunc, void *, void *) { return AFUNC_BADGLOBAL; }
static void *presetStartup(void) { return &gPreset; }
static void presetShutdown(void *) {}
static ServerRecord kPresetServers[] = {{LWITEMMOTION_HCLASS, "Preset", presetActivate},
                                        {LWITEMMOTION_HCLASS, "Refuser", refuseActivate},
                                        {nullptr, nullptr, nullptr}};
static ModuleDescriptor kPresetModule = {MOD_SYSSYNC, 3, 0, presetStartup, presetShutdown, kPresetServers};
}

TEST_F(Commands, ApplyServerCreatesAnInstanceThatSeesThePreset) {
    std::string error;
    ASSERT_TRUE(host.modules().registerDescriptor(&kPresetModule, "preset", error)) << error;
    ASSERT_TRUE(select(a));
    gPreset = 7;
    ASSERT_TRUE(run("ApplyServer ItemMotionHandler Preset"));
    // Changed after A's instance exists. A must still read 7 and B 8, which shows that ApplyServer
    // creates the instance at once and not at some later use.
    gPreset = 8;
    ASSERT_TRUE(select(b));
    ASSERT_TRUE(run("ApplyServer ItemMotionHandler Preset"));
    ASSERT_EQ(a->motionHandlers().size(), 1u);
    ASSERT_EQ(b->motionHandlers().size(), 1u);
    EXPECT_EQ(a->motionHandlers()[0]->serverName(), "Preset");
    auto *ia = static_cast<PresetInstance *>(a->motionHandlers()[0]->instance());
    auto *ib = static_cast<PresetInstance *>(b->motionHandlers()[0]->instance());
    EXPECT_EQ(ia->value, 7);
    EXPECT_EQ(ia->item, a->id());
    EXPECT_EQ(ib->value, 8);

    EXPECT_FALSE(run("ApplyServer ItemMotionHandler Missing"));
    EXPECT_NE(commands.lastError().find("Missing"), std::string::npos);
    EXPECT_FALSE(run("ApplyServer ItemMotionHandler Refuser"));
    EXPECT_NE(commands.lastError().find("status 2"), std::string::npos);
    // The name Preset is registered, but under another class, so a server is found only by class
    // and name together. B still has its one handler afterwards.
    EXPECT_FALSE(run("ApplyServer ChannelHandler Preset"));
    EXPECT_EQ(b->motionHandlers().size(), 1u);
    // Clearing the handlers must destroy their instances while the module is still registered; the
    // empty list below confirms it.
    a->motionHandlers().clear();
    b->motionHandlers().clear();
    EXPECT_TRUE(gInstances.empty());
}

// ---- what modules read back ---------------------------------------------------------------

// The primitives of a rig read every effect back through the interface and item info.
TEST_F(Commands, EffectsReadBackThroughTheServices) {
    installSceneServices(host, scene);
    auto *ui = static_cast<const LWInterfaceInfo *>(Host::globalFunc(LWINTERFACEINFO3_GLOBAL, GFUSE_TRANSIENT));
    auto *items = static_cast<const LWItemInfo3 *>(Host::globalFunc(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT));
    ASSERT_TRUE(ui && items);
    ASSERT_TRUE(select(bone));
    ASSERT_TRUE(run("ParentInPlace"));
    ASSERT_TRUE(run("ItemLock"));
    ASSERT_TRUE(run("RotateTool"));
    ASSERT_TRUE(run("EnableYP"));
    ASSERT_TRUE(run("GoalItem " + hexOf(a)));
    ASSERT_TRUE(run("KeepGoalWithinReach"));
    ASSERT_TRUE(run("PController 4"));
    ASSERT_TRUE(run("ItemVisibility 0"));
    // Fetched again after the commands, because a transient global is not meant to be kept while
    // the scene changes under it.
    ui = static_cast<const LWInterfaceInfo *>(Host::globalFunc(LWINTERFACEINFO3_GLOBAL, GFUSE_TRANSIENT));
    EXPECT_EQ(ui->selItems[0], bone->id());
    // The selection list ends with a null id, so this also shows that only one item is selected.
    EXPECT_EQ(ui->selItems[1], LWITEM_NULL);
    EXPECT_NE(ui->generalFlags & LWGENF_PARENTINPLACE, 0u);
    EXPECT_NE(ui->itemFlags(bone->id()) & LWITEMF_LOCKED, 0u);
    // The mask 2 is the pitch axis. RotateTool was current when EnableYP ran, so the lock is on
    // rotation and the position mask stays 0.
    EXPECT_EQ(items->axisLocks(bone->id(), LWIP_ROTATION), 2u);
    EXPECT_EQ(items->axisLocks(bone->id(), LWIP_POSITION), 0u);
    EXPECT_EQ(ui->itemVis(bone->id()), 0);
    EXPECT_EQ(items->goal(bone->id()), a->id());
    EXPECT_NE(items->flags(bone->id()) & LWITEMF_REACH_GOAL, 0u);
    // Filled with a value that is not expected back, so that the zeros below prove the call wrote
    // all three entries.
    int ctrl[3] = {9, 9, 9};
    items->controller(bone->id(), LWIP_ROTATION, ctrl);
    EXPECT_EQ(ctrl[0], 0);
    EXPECT_EQ(ctrl[1], 4);
    EXPECT_EQ(ctrl[2], 0);
    items->controller(bone->id(), LWIP_POSITION, ctrl);
    // The array still held 4 here from the rotation query, so 0 shows that it was written again
    // and that PController affects rotation only.
    EXPECT_EQ(ctrl[1], 0);
}

}  // namespace
}  // namespace lwsim::commands
