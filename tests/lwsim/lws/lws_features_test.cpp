// The scene reader and writer on small fixtures: both reference forms, bones, lights and
// cameras, envelopes of every shape and behaviour, plug-in blocks kept or handed to a
// handler, scenes built in code and scenes changed after reading.
#include "lwsim/formats/lws/block_state.h"
#include "lwsim/formats/lws/lws_reader.h"
#include "lwsim/formats/lws/lws_writer.h"
#include "scene_compare.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace lwsim;

namespace {

// The files give rotations in degrees and the model holds radians, so an angle of 90 in a fixture
// is expected as kPi / 2.
constexpr double kPi = 3.14159265358979323846;

// Hands back the whole result, for tests that look at warnings or expect particular counts of
// them. The name given here is the one that warnings carry, as in "fixture.lws:8:".
lws::ReadResult read(Scene &s, const std::string &text, const lws::ReadOptions &o = {}) {
    return lws::readSceneText(s, text, "fixture.lws", o);
}

// For tests that only need the scene. ASSERT_TRUE returns from this helper and not from its
// caller, so after a failed read the test still runs on with whatever the scene holds.
void readOk(Scene &s, const std::string &text, const lws::ReadOptions &o = {}) {
    const auto r = read(s, text, o);
    ASSERT_TRUE(r.ok) << r.error;
}

// One object with two bones (the second a child of the first), a null targeting the
// object, a light with a goal, a camera; item ids throughout.
const char *kIdScene = R"(LWSC
5

FirstFrame 1
LastFrame 90
FramesPerSecond 24

LoadObjectLayer 2 10000000 Objects/arm.lwo
ShowObject 7 3
ObjectMotion
NumChannels 9
Channel 0
{ Envelope
  2
  Key 0 0 0 0 0 0 0 0 0
  Key 1.5 1 3 0 0 0 0 0 0
  Behaviors 1 5
}
PivotPosition 0.5 0 -0.25
PivotRotation 90 0 45
SubPatchLevel 2 4
HController 4

AddBone 40000000
BoneName Upper
ShowBone 1 4
BoneActive 1
BoneRestPosition 0 0.25 0
BoneRestDirection 0 90 0
BoneRestLength 0.5
BoneType 1
BoneMinRange 0.125
BoneMaxRange 0.75

AddBone 40010000
BoneName Lower
BoneActive 0
BoneRestPosition 0 0 0.5
BoneRestDirection 10 20 30
BoneRestLength 0.75
ParentItem 40000000
ShadowOptions 7

AddNullObject 10000001 Aim Null
TargetItem 10000000
LockedChannels 56
ParentItem 10000000

AmbientColor 1 1 1

AddLight 20000000
LightName Key Light
LightColor 1 0.5 0.25
LightIntensity 0.8
LightType 2
LightConeAngle 22.5
LightEdgeAngle 3
GoalItem 10000001

AddCamera 30000000
CameraName Main
ZoomFactor 2.4
FrameSize 800 600
PixelAspect 1.1
ApertureHeight 0.02
FocalDistance 7
LensFStop 2.8
BlurLength 0.25
TargetItem 10000001

RenderMode 2
)";

// The same scene in the numeric form of version 2 (no ids; parents and goals by number).
const char *kNumberScene = R"(LWSC
2

FirstFrame 1
LastFrame 90
FramesPerSecond 24

LoadObject Objects/arm.lwo
ShowObject 7 3
ObjectMotion (unnamed)
  9
  2
  0 0 2 0 0 0
  1.5 1 1 0 0 0
  1
  0 0 2 0 0 0
  1
  0 0 2 0 0 0
  1
  0 0 2 0 0 0
  1
  0 0 2 0 0 0
  1
  0 0 2 0 0 0
  1
  1 0 2 0 0 0
  1
  1 0 2 0 0 0
  1
  1 0 2 0 0 0
Pre/PostBehavior 1 5 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
PivotPoint 0.5 0 -0.25
PivotRotation 90 0 45
SubPatchLevel 2 4
HController 4

AddBone
BoneName Upper
ShowBone 1 4
BoneActive 1
BoneRestPosition 0 0.25 0
BoneRestDirection 0 90 0
BoneRestLength 0.5
BoneType 1
BoneMinRange 0.125
BoneMaxRange 0.75

AddBone
BoneName Lower
BoneActive 0
BoneRestPosition 0 0 0.5
BoneRestDirection 10 20 30
BoneRestLength 0.75
ParentObject 1
ShadowOptions 7

AddNullObject Aim Null
TargetObject 1
LockedChannels 56
ParentObject 1

AmbientColor 255 255 255

AddLight
LightName Key Light
LightColor 255 127.5 63.75
LgtIntensity 0.8
LightType 2
LightConeAngle 22.5
LightEdgeAngle 3
GoalObject 2

AddCamera
CameraName Main
ZoomFactor 2.4
CustomSize 800 600
PixelAspect 1.1
ApertureHeight 0.02
FocalDistance 7
LensFStop 2.8
BlurLength 0.25
TargetObject 2

RenderMode 2
)";

// Both fixtures are checked against this one list, in the model's units. Values that pass through
// unchanged are compared exactly, those that are converted (degrees to radians, 0-255 colours to
// 0-1) within 1e-12. The size assertions come before the indexing they protect.
void expectFixtureValues(const Scene &s) {
    EXPECT_EQ(s.settings().lastFrame, 90);
    EXPECT_EQ(s.settings().framesPerSecond, 24);
    ASSERT_EQ(s.objects().size(), 2u);
    const Item &arm = *s.objects()[0];
    EXPECT_EQ(arm.name(), "arm");
    EXPECT_EQ(arm.object().path, "Objects/arm.lwo");
    EXPECT_EQ(arm.pivot(), (Vec3{0.5, 0, -0.25}));
    EXPECT_NEAR(arm.pivotRotation()[0], kPi / 2, 1e-12);
    EXPECT_NEAR(arm.pivotRotation()[2], kPi / 4, 1e-12);
    EXPECT_EQ(arm.object().subPatchDisplayLevel, 2);
    EXPECT_EQ(arm.object().subPatchRenderLevel, 4);
    EXPECT_EQ(arm.controller(0), 4);
    const Envelope &x = arm.motionChannel(0).envelope();
    ASSERT_EQ(x.keys().size(), 2u);
    EXPECT_EQ(x.keys()[1].value, 1.5);
    // The id fixture writes this key's shape as 3 and the numeric one as 1; both have to arrive as
    // SHAPE_LINE.
    EXPECT_EQ(x.keys()[1].shape, SHAPE_LINE);
    // From the 5 in "Behaviors 1 5", and in the numeric form from the second number of the
    // Pre/PostBehavior line, whose first pair belongs to channel 0.
    EXPECT_EQ(x.postBehavior(), BEH_LINEAR);
    ASSERT_EQ(arm.bones().size(), 2u);
    const Item &upper = *arm.bones()[0], &lower = *arm.bones()[1];
    EXPECT_EQ(upper.name(), "Upper");
    // Upper has no parent line in either fixture: a bone without one hangs from its object.
    EXPECT_EQ(upper.parent(), &arm);
    EXPECT_EQ(upper.bone().restPosition, (Vec3{0, 0.25, 0}));
    EXPECT_NEAR(upper.bone().restRotation[1], kPi / 2, 1e-12);
    EXPECT_EQ(upper.bone().restLength, 0.5);
    EXPECT_EQ(upper.bone().type, 1);
    EXPECT_EQ(upper.bone().innerLimit, 0.125);
    EXPECT_EQ(upper.bone().outerLimit, 0.75);
    EXPECT_TRUE(upper.bone().active);
    EXPECT_EQ(lower.name(), "Lower");
    // In the numeric form the bone's "ParentObject 1" means the first bone of the same object,
    // while the same line under the null means the first object of the scene.
    EXPECT_EQ(lower.parent(), &upper);
    EXPECT_FALSE(lower.bone().active);
    EXPECT_EQ(lower.bone().restLength, 0.75);
    // The numeric fixture carries no ids, so there this checks the id the model itself gives to
    // the second bone of the first object.
    EXPECT_EQ(fromItemId(lower.id()), 0x40010000u);
    const Item &aim = *s.objects()[1];
    EXPECT_TRUE(aim.isNull());
    EXPECT_EQ(aim.name(), "Aim Null");
    EXPECT_EQ(aim.target(), &arm);
    EXPECT_EQ(aim.parent(), &arm);
    EXPECT_EQ(aim.lockedChannels(), 56u);
    ASSERT_EQ(s.lights().size(), 1u);
    const Item &light = *s.lights()[0];
    EXPECT_EQ(light.name(), "Key Light");
    // Written as 0.5 in the id form and as 127.5 in the numeric one, where 127.5 / 255 = 0.5.
    EXPECT_NEAR(light.light().color[1], 0.5, 1e-12);
    EXPECT_NEAR(light.light().color[2], 0.25, 1e-12);
    EXPECT_EQ(light.light().intensity, 0.8);
    EXPECT_EQ(light.light().type, 2);
    EXPECT_EQ(light.light().coneAngle, 22.5);
    EXPECT_EQ(light.light().edgeAngle, 3);
    // GoalItem 10000001 in one form, GoalObject 2 in the other. Numbers count from 1, so 2 is
    // objects()[1], the null.
    EXPECT_EQ(light.goal(), &aim);
    ASSERT_EQ(s.cameras().size(), 1u);
    const Item &cam = *s.cameras()[0];
    EXPECT_EQ(cam.name(), "Main");
    EXPECT_EQ(cam.camera().zoom, 2.4);
    EXPECT_EQ(cam.camera().frameWidth, 800);
    EXPECT_EQ(cam.camera().frameHeight, 600);
    EXPECT_EQ(cam.camera().pixelAspect, 1.1);
    EXPECT_EQ(cam.camera().apertureHeight, 0.02);
    EXPECT_EQ(cam.camera().focalDistance, 7);
    EXPECT_EQ(cam.camera().fStop, 2.8);
    EXPECT_EQ(cam.camera().blurLength, 0.25);
    EXPECT_EQ(cam.target(), &aim);
}

TEST(ReferenceForms, ItemIdFormReadsEverySetting) {
    Scene s;
    readOk(s, kIdScene);
    expectFixtureValues(s);
}

// Passing the same checks as the id form is what shows that the two readings agree; the two scenes
// are not compared with each other.
TEST(ReferenceForms, NumericFormReadsToTheSameModel) {
    Scene s;
    readOk(s, kNumberScene);
    expectFixtureValues(s);
}

// Links are held as items and written as ids or numbers, so changes to the scene must come out as
// references that still lead to the same items. Each fixture is read, changed, written and read
// again.
TEST(ReferenceForms, BothFormsSurviveChangesAndRenumbering) {
    for (const char *text : {kIdScene, kNumberScene}) {
        Scene a;
        readOk(a, text);
        // A new null, placed after the others, becomes the object's parent.
        Item *first = a.addNull("Root");
        // The new null gets index 2, after the object (0) and the aim null (1). The object's
        // parent line then names an item that comes later in the file, which the reader can link
        // only once that item exists.
        ASSERT_TRUE(first);
        Item *arm = a.objects()[0].get();
        ASSERT_TRUE(a.setParent(arm, first));
        // The light holds a goal of its own, so renaming it checks that the reference survives
        // when a different line of the same item changes.
        a.lights()[0]->setName("Fill");
        std::vector<std::string> warnings;
        const std::string written = lws::writeSceneText(a, &warnings);
        Scene b;
        readOk(b, written);
        scenecheck::expectSameScene(a, b);
        // The comparison above sets one scene against the other; these lines pin the links to
        // fixed places: parent at index 2, goal at index 1, second bone under the first.
        EXPECT_EQ(b.objects()[0]->parent(), b.objects()[2].get()) << written;
        EXPECT_EQ(b.lights()[0]->goal(), b.objects()[1].get()) << written;
        EXPECT_EQ(b.objects()[0]->bones()[1]->parent(), b.objects()[0]->bones()[0].get()) << written;
    }
}

// The aim null had the removed object as both parent and target, and the light's goal is the null
// itself, so one removal touches links that must vanish and a link that must move.
TEST(ReferenceForms, RemovedItemsLeaveNoLinesAndLinksFollow) {
    Scene a;
    readOk(a, kIdScene);
    // Removing the object moves the null down to index 0; its bones go with it.
    a.removeItem(a.objects()[0].get());
    const std::string written = lws::writeSceneText(a);
    EXPECT_EQ(written.find("arm.lwo"), std::string::npos);
    EXPECT_EQ(written.find("BoneName"), std::string::npos);
    Scene b;
    readOk(b, written);
    scenecheck::expectSameScene(a, b);
    // The goal was objects()[1] when the fixture was read. A position carried over from the old
    // text would miss it here.
    EXPECT_EQ(b.lights()[0]->goal(), b.objects()[0].get());
}

// Nothing was changed after reading, so the text must come back character for character, with its
// blank lines, its number spellings and lines such as RenderMode. Comparing a std::string with a
// const char * compares the characters, not the pointers.
TEST(ReferenceForms, UnchangedFixturesAreWrittenBackUnchanged) {
    for (const char *text : {kIdScene, kNumberScene}) {
        Scene s;
        readOk(s, text);
        EXPECT_EQ(lws::writeSceneText(s), text);
    }
}

// One small scene with parent lines that are refused, overridden or unknown, and what reading it
// must give. The length of parents is also the expected number of objects; bones are not listed
// there.
struct LinkCase {
    const char *name;
    std::string items;                 // the lines after the header
    std::vector<int> parents;          // each object's parent index, -1 none
    // The exact number of warnings from the first read. A line overridden by a later one counts
    // for nothing, a refused or unresolved one counts for one.
    size_t warnings;
};

// In TwoItemCycle, A takes B as its parent first, so B's line asking for A would close a loop and
// is refused: parents {1, -1} and one warning. In RefusedLastLineKeepsTheEarlier, A names B and
// then itself; the second is refused and B stays. The refused bone link does not show in parents,
// which lists objects, but in the warning count and in the round trip.
const LinkCase kLinkCases[] = {
    {"TwoItemCycle", "AddNullObject 10000000 A\nParentItem 10000001\n\nAddNullObject 10000001 B\nParentItem 10000000\n", {1, -1}, 1},
    {"SelfParent", "AddNullObject 10000000 A\nParentItem 10000000\n", {-1}, 1},
    {"LastLineWins", "AddNullObject 10000000 A\nParentItem 10000001\nParentItem 10000002\n\nAddNullObject 10000001 B\n\n"
                     "AddNullObject 10000002 C\n", {2, -1, -1}, 0},
    {"RefusedLastLineKeepsTheEarlier", "AddNullObject 10000000 A\nParentItem 10000001\nParentItem 10000000\n\n"
                                       "AddNullObject 10000001 B\n", {1, -1}, 1},
    {"UnknownItemIsKept", "AddNullObject 10000000 A\nParentItem 10000009\n", {-1}, 1},
    {"BoneOfAnotherObjectIsRefused", "LoadObjectLayer 1 10000000 a.lwo\nAddBone 40000000\n\n"
                                     "LoadObjectLayer 1 10000001 b.lwo\nAddBone 40000001\nParentItem 40000000\n", {-1, -1}, 1},
};

TEST(Links, RefusedAndOverriddenLinesReadAndWriteConsistently) {
    for (const LinkCase &c : kLinkCases) {
        Scene a;
        const auto r = read(a, "LWSC\n5\n\n" + c.items);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.warnings.size(), c.warnings) << c.name;
        // Ends the test on a wrong count, so the loop below cannot index past the objects.
        ASSERT_EQ(a.objects().size(), c.parents.size()) << c.name;
        for (size_t i = 0; i < c.parents.size(); ++i) {
            const Item *p = a.objects()[i]->parent();
            // The index is turned into an int so that -1 can stand for no parent, as in the table.
            EXPECT_EQ(p ? int(p->index()) : -1, c.parents[i]) << c.name << " object " << i;
        }
        // What is written reads back to the same links, and writes the same text again.
        const std::string written = lws::writeSceneText(a);
        Scene b;
        const auto rb = read(b, written);
        ASSERT_TRUE(rb.ok) << rb.error;
        scenecheck::expectSameScene(a, b);
        // The first write may differ from the case's own text, since refused lines are in it. From
        // then on the text has to be stable: reading and writing it again changes nothing.
        EXPECT_EQ(lws::writeSceneText(b), written) << c.name;
    }
}

TEST(Links, LongChainOfParents) {
    // Every object the child of the one before: all links made, in either file order.
    for (bool forward : {true, false}) {
        std::string text = "LWSC\n5\n\n";
        // Going forward, object k names k - 1, which has been read already. Going backward it
        // names k + 1, which has not, so all but the last object wait for a later one. The chain
        // is 3000 links deep for any code that walks up the parents.
        constexpr unsigned kCount = 3000;
        // Room for the eight hex digits of an id and the closing NUL.
        char id[16];
        for (unsigned k = 0; k < kCount; ++k) {
            std::snprintf(id, sizeof id, "%08x", 0x10000000u + k);
            text += std::string("AddNullObject ") + id + " N\n";
            // For k = 0 going forward, k - 1 wraps round to the largest unsigned value. The
            // condition on the next line is false in that case, so the value is not used.
            const unsigned parent = forward ? k - 1 : k + 1;
            // Reads as forward ? (k > 0) : (k + 1 < kCount): the first object has no parent going
            // forward, the last has none going backward.
            if (forward ? k > 0 : k + 1 < kCount) {
                std::snprintf(id, sizeof id, "%08x", 0x10000000u + parent);
                text += std::string("ParentItem ") + id + "\n";
            }
        }
        Scene s;
        const auto r = read(s, text);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.warnings.empty());
        for (unsigned k = 0; k < kCount; ++k) {
            const Item *p = s.objects()[k]->parent();
            const bool hasParent = forward ? k > 0 : k + 1 < kCount;
            ASSERT_EQ(p != nullptr, hasParent) << k;
            if (p) {
                EXPECT_EQ(p->index(), forward ? k - 1 : k + 1);
            }
        }
        // The scene was not changed, so even 3000 linked items must give back the very text they
        // were read from.
        EXPECT_EQ(lws::writeSceneText(s), text);
    }
}

// ---- envelopes

struct ShapeCase {
    const char *name;
    int shape;
    // The six shape parameters of a key. A case fills the places that matter to its shape and
    // leaves the rest zero: the first three for TCB, the fourth and fifth for Hermite and
    // Bezier1D, the first four for Bezier2D.
    std::array<double, 6> p;
};
const ShapeCase kShapes[] = {
    {"TCB", SHAPE_TCB, {0.5, -0.25, 0.75, 0, 0, 0}},
    {"Hermite", SHAPE_HERM, {0, 0, 0, 1.25, -0.5, 0}},
    {"Bezier1D", SHAPE_BEZI, {0, 0, 0, -2, 3, 0}},
    {"Linear", SHAPE_LINE, {0, 0, 0, 0, 0, 0}},
    {"Stepped", SHAPE_STEP, {0, 0, 0, 0, 0, 0}},
    {"Bezier2D", SHAPE_BEZ2, {-0.2, 0.1, 0.3, -0.4, 0, 0}},
};

// Makes one null per shape and gives every motion channel its own keys and pair of behaviours,
// then writes and reads the scene in a current and an older version.
TEST(Envelopes, EveryShapeAndBehaviourRoundTrips) {
    for (int version : {5, 2}) {
        Scene a;
        a.setFormatVersion(version);
        // Runs on across channels and shapes. The pair (n % 6, (n + 3) % 6) gives 0/3, 1/4, 2/5,
        // 3/0, 4/1 and 5/2, so six channels in a row put each behaviour on both sides of the keys
        // once.
        int behaviour = 0;
        for (const ShapeCase &c : kShapes) {
            Item *null = a.addNull(c.name);
            for (int ch = 0; ch < kMotionChannels; ++ch) {
                std::vector<Key> keys;
                for (int k = 0; k < 4; ++k) {
                    Key key;
                    // The offset gives each channel its own key times: key 3 of channel 2 lies at
                    // 1.52. Such times, and the sines below, have no short exact decimal form, so
                    // the writer must put out enough digits to get the same number back.
                    key.time = k * 0.5 + ch * 0.01;
                    key.value = std::sin(k + ch) * 3;
                    key.shape = c.shape;
                    key.p = c.p;
                    keys.push_back(key);
                }
                Envelope &env = null->motionChannel(ch).envelope();
                env.setKeys(keys);
                env.setBehaviors(behaviour % 6, (behaviour + 3) % 6);
                ++behaviour;
            }
        }
        std::vector<std::string> warnings;
        const std::string written = lws::writeSceneText(a, &warnings);
        Scene b;
        readOk(b, written);
        // The loop below indexes both scenes by shape, so the counts must agree first.
        ASSERT_EQ(b.objects().size(), std::size(kShapes));
        for (size_t i = 0; i < std::size(kShapes); ++i) {
            const Item &x = *a.objects()[i], &y = *b.objects()[i];
            // For version 2 only these two shapes are compared after reading back; objects with
            // the other shapes are written and read, but their keys are not checked. Version 5
            // must agree with no tolerance at all, version 2 within 1e-13.
            const bool olderHolds = kShapes[i].shape == SHAPE_TCB || kShapes[i].shape == SHAPE_LINE;
            if (version >= 3 || olderHolds) {
                for (int ch = 0; ch < kMotionChannels; ++ch)
                    scenecheck::expectSameEnvelope(x.motionChannel(ch).envelope(), y.motionChannel(ch).envelope(),
                                                   std::string(kShapes[i].name) + " v" + std::to_string(version),
                                                   version < 3 ? 1e-13 : 0);
                // And the curves agree between the keys and beyond them.
                for (double t = -1.5; t < 3.5; t += 0.0625)
                    EXPECT_NEAR(x.motionChannel(4).envelope().evaluate(t), y.motionChannel(4).envelope().evaluate(t), 1e-9)
                        << kShapes[i].name << " t " << t;
            }
        }
        // The older form cannot hold Hermite or Bezier keys: the writer says so.
        EXPECT_EQ(warnings.empty(), version >= 3) << written;
    }
}

// CustomEnvelopeFlag stands for a line that is kept as text. It must survive both ways of writing:
// the unchanged copy, and the envelope put together again after a key was added.
TEST(Envelopes, KeptLinesInsideAnEnvelopeStay) {
    const std::string text = std::string(R"(LWSC
5

AddNullObject 10000000 N
ObjectMotion
NumChannels 1
Channel 0
{ Envelope
  1
  Key 2 0 0 0 0 0 0 0 0
  Behaviors 1 1
  CustomEnvelopeFlag 7
}
)");
    Scene a;
    readOk(a, text);
    EXPECT_EQ(lws::writeSceneText(a), text);
    // The new key changes the envelope, so its old lines can no longer be copied as a block.
    a.objects()[0]->motionChannel(0).envelope().addKey(1, 5);
    const std::string written = lws::writeSceneText(a);
    // Searching for the line together with its indent and the closing brace checks its place as
    // well: last inside the envelope, not after it or at its top.
    EXPECT_NE(written.find("  CustomEnvelopeFlag 7\n}"), std::string::npos) << written;
    Scene b;
    readOk(b, written);
    scenecheck::expectSameScene(a, b);
}

TEST(Envelopes, CarriageReturnsOfAnLfFileStayInTheirLines) {
    // A kept line ending in a carriage return, inside an envelope that is written from the
    // model: each write must give the same line back, not one return fewer.
    std::string text = "LWSC\n5\n\nAddNullObject 10000000 N\nObjectMotion\nNumChannels 1\nChannel 0\n{ Envelope\n  1\n"
                       "  Key 2 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n  Flag\r\r\n}\n";
    // Each round reads what the round before wrote and adds a key at a new time (1, 2, 3), so the
    // envelope is changed and put together afresh every time.
    for (int round = 0; round < 3; ++round) {
        Scene a;
        readOk(a, text);
        a.objects()[0]->motionChannel(0).envelope().addKey(round + 1.0, 5);
        text = lws::writeSceneText(a);
        EXPECT_NE(text.find("  Flag\r\r\n"), std::string::npos) << round << ": " << text;
    }
}

TEST(Envelopes, ChangedChannelOfAnItemWithoutItIsAdded) {
    // The file names only channel 0; a key added to channel 7 must be written too.
    const std::string text = "LWSC\n5\n\nAddNullObject 10000000 N\nObjectMotion\nNumChannels 1\nChannel 0\n{ Envelope\n  1\n"
                             "  Key 2 0 0 0 0 0 0 0 0\n  Behaviors 1 1\n}\n";
    Scene a;
    readOk(a, text);
    // Channel 7 has no lines in the text that could be altered, so the writer has to make them. A
    // writer that only went over the channels it had read would lose this key without a word, and
    // the comparison below would show it.
    a.objects()[0]->motionChannel(7).envelope().addKey(1, 5);
    Scene b;
    readOk(b, lws::writeSceneText(a));
    scenecheck::expectSameScene(a, b);
}

// ---- scenes built in code

TEST(BuiltScenes, EveryKindWritesAndReadsBack) {
    // The same scene, with every kind of item in it, has to come through each of these format
    // versions whole, with no text from an earlier read to fall back on.
    for (int version : {5, 3, 2}) {
        Scene a;
        a.setFormatVersion(version);
        SceneSettings st;
        st.firstFrame = 5;
        st.lastFrame = 50;
        st.framesPerSecond = 25;
        a.setSettings(st);
        Item *obj = a.addObject("Objects/box.lwo", version >= 3 ? 3 : 1);  // the older form has no layers
        Item *null = a.addNull("Handle");
        Item *bone = a.addBone(obj, "Root");
        Item *child = a.addChildBone(bone, "Tip");
        Item *light = a.addLight("Sun", 0);
        Item *cam = a.addCamera("Cam");
        // The pointers are used right below, so a null among them has to end the test here.
        ASSERT_TRUE(obj && null && bone && child && light && cam);
        // The object's new parent was added after it, so this too writes a reference to an item
        // further down. The goal two lines below leads from a bone to an object, across two kinds
        // of item.
        ASSERT_TRUE(a.setParent(obj, null));
        ASSERT_TRUE(a.setTarget(cam, obj));
        ASSERT_TRUE(a.setGoal(child, null));
        // Settings are copied out, altered and set back whole, so the fields not named here keep
        // the values the bone was made with.
        BoneSettings bs = child->bone();
        bs.restLength = 2.5;
        bs.restPosition = {0, 0, 1};
        child->setBone(bs);
        LightSettings ls = light->light();
        ls.coneAngle = 40;
        ls.color = {0.2, 0.4, 0.6};
        light->setLight(ls);
        null->setPivot({1, 2, 3});
        null->motionChannel(1).envelope().addKey(1.0, 4.0, SHAPE_LINE);
        Scene b;
        readOk(b, lws::writeSceneText(a));
        scenecheck::expectSameScene(a, b);
    }
}

// ---- plug-in blocks

const char *kPluginScene = R"(LWSC
5

Plugin MasterHandler 1 SceneTool
  whatever the tool wrote
  AddLight 20000000
EndPlugin

AddNullObject 10000000 Driven
ObjectMotion
NumChannels 9
Channel 1
{ Envelope
  1
  Key 0 0 0 0 0 0 0 0 0
  Behaviors 1 1
  Plugin ChannelHandler 1 Wiggle
  amplitude 2
  EndPlugin
}
Plugin ItemMotionHandler 1 Follow
VER=2
source 10000001
EndPlugin
Plugin ItemMotionHandler 2 Absent
state with  two  blanks
EndPlugin
LockedChannels 0

AddNullObject 10000001 Leader
)";

// No binder is given, so each block stays text, at scene, item and channel level. The
// MasterHandler block holds a line shaped like an item line, AddLight 20000000, which has to
// remain part of the block.
TEST(PluginBlocks, UnloadedServersAreKeptAndWrittenBackInPlace) {
    Scene a;
    readOk(a, kPluginScene);
    EXPECT_EQ(lws::writeSceneText(a), kPluginScene);
    // Also when the item changed and its other lines are written from the model.
    a.objects()[0]->setPivot({1, 1, 1});
    // The pivot changes the item's own lines and the key changes the envelope, so blocks at both
    // levels must find their place among lines that are newly written.
    a.objects()[0]->motionChannel(1).envelope().addKey(2, 3);
    const std::string written = lws::writeSceneText(a);
    // Each searched text takes in its neighbours, which checks order too: Wiggle stands directly
    // before the brace that closes its envelope, and Absent directly after Follow. The double
    // blanks in Absent's line must not be squeezed.
    for (const char *block : {"Plugin MasterHandler 1 SceneTool\n  whatever the tool wrote\n  AddLight 20000000\nEndPlugin\n",
                              "  Plugin ChannelHandler 1 Wiggle\n  amplitude 2\n  EndPlugin\n}\n",
                              "Plugin ItemMotionHandler 1 Follow\nVER=2\nsource 10000001\nEndPlugin\n"
                              "Plugin ItemMotionHandler 2 Absent\nstate with  two  blanks\nEndPlugin\n"})
        EXPECT_NE(written.find(block), std::string::npos) << block << "\n---\n" << written;
    Scene b;
    readOk(b, written);
    scenecheck::expectSameScene(a, b);
    // The kept blocks are there to ask for, by owner.
    const auto item = lws::keptPluginBlocks(b, b.objects()[0].get());
    // Follow and Absent only. The Wiggle block sits inside the same item's lines but belongs to
    // the channel, and is asked for by channel below.
    ASSERT_EQ(item.size(), 2u);
    EXPECT_EQ(item[1].serverName, "Absent");
    EXPECT_EQ(item[1].number, 2);
    EXPECT_EQ(item[1].line, 26);  // in the written file: the changed envelope holds one key more
    EXPECT_EQ(lws::keptPluginBlocks(a, a.objects()[0].get())[1].line, 25);  // in the file it was read from
    EXPECT_EQ(item[1].lines, std::vector<std::string>{"state with  two  blanks"});
    const auto chan = lws::keptPluginBlocks(b, b.objects()[0].get(), &b.objects()[0]->motionChannel(1));
    ASSERT_EQ(chan.size(), 1u);
    EXPECT_EQ(chan[0].className, "ChannelHandler");
    // Lines of a block keep their indent, since the blanks may mean something to the plug-in that
    // wrote them.
    EXPECT_EQ(chan[0].lines, std::vector<std::string>{"  amplitude 2"});
    // A null item asks for the blocks that belong to the scene as a whole.
    const auto scene = lws::keptPluginBlocks(b, nullptr);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].serverName, "SceneTool");
}

// A handler whose state is its lines; save writes them back with a mark.
struct FakeInstance {
    std::vector<std::string> lines;
    // Counts the calls to save and ends up in the written mark. A text holding "saved 1" after the
    // first write therefore shows that the writer asked this instance once; a second call would
    // have left "saved 2".
    int saves = 0;
};
// Counts loads over all instances, so a test that checks it sets it to zero first.
int gLoads = 0;

LWInstance fakeCreate(void *, void *, LWError *) { return new FakeInstance; }
// LWInstance does not carry the type, so the cast is needed for delete to run the destructor of
// FakeInstance and free its lines.
void fakeDestroy(LWInstance i) { delete static_cast<FakeInstance *>(i); }
// Takes lines until read gives a negative count. A count of 0 is an empty line and is stored like
// the others.
LWError fakeLoad(LWInstance i, const LWLoadState *ls) {
    auto *f = static_cast<FakeInstance *>(i);
    char buf[1024];
    int n;
    // Stops the loop after 999 lines should read never report the end, so a fault there fails a
    // test and does not hang it.
    int guard = 0;
    while ((n = ls->read(ls->readData, buf, int(sizeof buf))) >= 0 && ++guard < 1000) f->lines.emplace_back(buf, size_t(n));
    ++gLoads;
    return nullptr;
}
LWError fakeSave(LWInstance i, const LWSaveState *ss) {
    auto *f = static_cast<FakeInstance *>(i);
    ++f->saves;
    for (const auto &l : f->lines) ss->write(ss->writeData, l.c_str(), int(l.size()) + 1);  // with its NUL
    const std::string mark = "saved " + std::to_string(f->saves);
    // Passed without its NUL, unlike the lines above, so both ways of giving a length must produce
    // a clean line.
    ss->write(ss->writeData, mark.c_str(), int(mark.size()));
    return nullptr;
}

// Returned as a shared_ptr because several attachments may use one set of records, as in the test
// that attaches two handlers by hand.
std::shared_ptr<HandlerRecords> fakeRecords() {
    auto r = std::make_shared<HandlerRecords>();
    r->inst.create = fakeCreate;
    r->inst.destroy = fakeDestroy;
    r->inst.load = fakeLoad;
    r->inst.save = fakeSave;
    return r;
}

// Binds the servers "Follow" (motion) and "Wiggle" (channel); leaves the others.
lws::BindResult bindFakes(const lws::PluginBlock &block, const lws::PluginOwner &owner, std::vector<std::string> &seen) {
    // Noted before any block is turned away, so the list shows every block the reader offered, in
    // the order of the calls. A dash stands for an owner without item or channel.
    seen.push_back(block.className + " " + block.serverName + " " + (owner.item ? owner.item->name() : "-") + " " +
                   (owner.channel ? owner.channel->name() : "-") + " line " + std::to_string(block.line));
    lws::BindResult r;
    HandlerClass cls;
    // A result with no attachment tells the reader that nobody took the block, and its lines are
    // then kept as text.
    if (block.serverName != "Follow" && block.serverName != "Wiggle") return r;
    if (!handlerClassByName(block.className, cls)) return r;
    auto records = fakeRecords();
    LWError err = nullptr;
    LWInstance inst = records->inst.create(nullptr, owner.item, &err);
    r.attachment = std::make_unique<HandlerAttachment>(cls, block.serverName, records, inst);
    // The fake gets the lines between the Plugin and EndPlugin lines, the same state a real server
    // would read. If load reports an error it goes into the message, and the attachment is still
    // returned.
    lws::TextLoadState ls(block.lines);
    if (LWError e = r.attachment->load(ls.state())) r.message = e;
    return r;
}

TEST(PluginBlocks, BinderGetsEveryBlockWithItsOwnerAndSavesReplaceTheLines) {
    std::vector<std::string> seen;
    lws::ReadOptions o;
    o.bindPlugin = [&](const lws::PluginBlock &b, const lws::PluginOwner &w) { return bindFakes(b, w, seen); };
    Scene a;
    gLoads = 0;
    readOk(a, kPluginScene, o);
    // The order is that of the file, and the line is that of each Plugin line, counted from 1.
    // Channel 1 reports itself as Position.Y; for the blocks outside an envelope the channel is
    // empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"MasterHandler SceneTool - - line 4",
                                              "ChannelHandler Wiggle Driven Position.Y line 17",
                                              "ItemMotionHandler Follow Driven - line 21",
                                              "ItemMotionHandler Absent Driven - line 25"}));
    // Four blocks were offered but only Follow and Wiggle are bound, so only two states are
    // loaded.
    EXPECT_EQ(gLoads, 2);
    const Item &driven = *a.objects()[0];
    ASSERT_EQ(driven.motionHandlers().size(), 1u);
    EXPECT_EQ(driven.motionHandlers()[0]->serverName(), "Follow");
    ASSERT_EQ(driven.motionChannel(1).handlers().size(), 1u);
    const auto *follow = static_cast<FakeInstance *>(driven.motionHandlers()[0]->instance());
    EXPECT_EQ(follow->lines, (std::vector<std::string>{"VER=2", "source 10000001"}));

    const std::string written = lws::writeSceneText(a);
    // Follow's block now comes from its save function, its two lines and then the mark, while
    // Absent, which nobody bound, follows with its kept header.
    EXPECT_NE(written.find("Plugin ItemMotionHandler 1 Follow\nVER=2\nsource 10000001\nsaved 1\nEndPlugin\n"
                           "Plugin ItemMotionHandler 2 Absent\n"),
              std::string::npos)
        << written;
    // The fixture indents this Plugin line by two blanks; for a bound handler it is written anew,
    // without the indent. The blanks before "amplitude 2" remain because they are part of the line
    // the handler saved.
    EXPECT_NE(written.find("  Behaviors 1 1\nPlugin ChannelHandler 1 Wiggle\n  amplitude 2\nsaved 1\nEndPlugin\n}\n"),
              std::string::npos)
        << written;
    // What was written reads back with the same handlers.
    Scene b;
    std::vector<std::string> seen2;
    lws::ReadOptions o2;
    o2.bindPlugin = [&](const lws::PluginBlock &bl, const lws::PluginOwner &w) { return bindFakes(bl, w, seen2); };
    // The mark is now part of the saved state, so this time Follow loads three lines: "VER=2",
    // "source 10000001" and "saved 1".
    readOk(b, written, o2);
    scenecheck::expectSameScene(a, b);
}

TEST(PluginBlocks, HandlersAttachedAfterReadingAreWrittenAndRemovedOnesDropped) {
    std::vector<std::string> seen;
    lws::ReadOptions o;
    o.bindPlugin = [&](const lws::PluginBlock &b, const lws::PluginOwner &w) { return bindFakes(b, w, seen); };
    Scene a;
    readOk(a, kPluginScene, o);
    Item &driven = *a.objects()[0];
    // With the attachment gone its block must go too; falling back to the lines it was read from
    // would bring the handler back to life.
    driven.motionHandlers().clear();  // "Follow" removed
    Item &leader = *a.objects()[1];
    auto records = fakeRecords();
    auto *inst = new FakeInstance;
    inst->lines = {"fresh"};
    // Leader had no blocks and no motion lines in the file, so this block and the channel block
    // below have to be made from nothing.
    leader.motionHandlers().push_back(std::make_unique<HandlerAttachment>(HandlerClass::ItemMotion, "Follow", records, inst));
    auto *cinst = new FakeInstance;
    // This instance has no lines, so its whole written state is the mark.
    leader.motionChannel(8).handlers().push_back(std::make_unique<HandlerAttachment>(HandlerClass::Channel, "Wiggle", records, cinst));
    const std::string written = lws::writeSceneText(a);
    EXPECT_EQ(written.find("source 10000001"), std::string::npos) << written;
    // Absent was number 2 in the file. With Follow removed it is the first of its class on the
    // item, and is numbered 1.
    EXPECT_NE(written.find("Plugin ItemMotionHandler 1 Absent\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Plugin ItemMotionHandler 1 Follow\nfresh\nsaved 1\nEndPlugin\n"), std::string::npos) << written;
    Scene b;
    readOk(b, written, o);
    scenecheck::expectSameScene(a, b);
    EXPECT_EQ(b.objects()[1]->motionChannel(8).handlers().size(), 1u);
}

TEST(PluginBlocks, BlocksAfterAnObjectsBonesStayOnceAndInPlace) {
    // An object's displacement block after its bones: bound, it is written once, after the bones.
    const std::string text = "LWSC\n5\n\nLoadObjectLayer 1 10000000 a.lwo\nPlugin DisplacementHandler 1 Wiggle\nfirst\nEndPlugin\n"
                             "\nAddBone 40000000\nBoneName B\n\nShadowOptions 7\nPlugin DisplacementHandler 2 Wiggle\nsecond\nEndPlugin\n";
    std::vector<std::string> seen;
    lws::ReadOptions o;
    o.bindPlugin = [&](const lws::PluginBlock &b, const lws::PluginOwner &w) { return bindFakes(b, w, seen); };
    Scene a;
    readOk(a, text, o);
    // Both blocks belong to the object, although the second stands after a bone has been opened.
    ASSERT_EQ(a.objects()[0]->displacementHandlers().size(), 2u);
    a.objects()[0]->setPivot({1, 0, 0});  // the object's lines are written from the model
    const std::string written = lws::writeSceneText(a);
    const size_t bone = written.find("AddBone");
    const size_t second = written.find("second");
    EXPECT_NE(bone, std::string::npos);
    // If the text is not found, find gives npos, the largest size_t, which is not below bone, so
    // this line also fails when the first block is gone.
    EXPECT_LT(written.find("Plugin DisplacementHandler 1 Wiggle\nfirst\nsaved 1"), bone) << written;
    // Here npos would pass, being greater than any position; the search for the whole second block
    // just below closes that gap.
    EXPECT_GT(second, bone) << written;
    EXPECT_NE(written.find("Plugin DisplacementHandler 2 Wiggle\nsecond\nsaved 1"), std::string::npos) << written;
    // Starts one past the first hit, so a second copy of the block would be found.
    EXPECT_EQ(written.find("second", second + 1), std::string::npos) << written;
    Scene b;
    readOk(b, written, o);
    scenecheck::expectSameScene(a, b);
    EXPECT_EQ(b.objects()[0]->displacementHandlers().size(), 2u);
}

// ---- files

TEST(Files, WriteIsAtomicAndReadNamesTheFile) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("lws_files_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / "scene.lws";
    Scene a;
    readOk(a, kIdScene);
    {
        // The unnamed stream is closed at the end of the statement, so the old contents are in the
        // file before the scene is written over them.
        std::ofstream(path) << "old contents";
    }
    const auto w = lws::writeScene(a, path.string());
    ASSERT_TRUE(w.ok) << w.error;
    size_t files = 0;
    // Adds one for each regular file, so the total of 1 is scene.lws alone.
    for (const auto &e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);  // no temporary file left beside it
    Scene b;
    const auto r = lws::readScene(b, path.string());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(b.fileName(), path.string());
    // The scene's name is the file's name without folder and extension, while fileName keeps the
    // path as it was given.
    EXPECT_EQ(b.name(), "scene");
    scenecheck::expectSameScene(a, b);
    // A folder that does not exist: reported, nothing written.
    const auto bad = lws::writeScene(a, (dir / "missing" / "x.lws").string());
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.empty());
    // The writer must not make the folder on its own: a mistyped path should be an error, not a
    // new directory.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    Scene c;
    const auto none = lws::readScene(c, (dir / "nothing.lws").string());
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("nothing.lws"), std::string::npos) << none.error;
    fs::remove_all(dir);
}

TEST(Files, MissingObjectFilesAreWarnedAndReadingGoesOn) {
    int asked = 0;
    lws::ReadOptions o;
    // Called for the object with a file and not for the null, hence one call. The empty
    // resolvedPath tells the loader that the search for the file found nothing.
    o.loadObject = [&](Item &object) {
        ++asked;
        EXPECT_TRUE(object.object().resolvedPath.empty());
    };
    Scene s;
    const auto r = read(s, kIdScene, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(asked, 1);
    // The fixture's object declares nine channels and gives one: that is said apart.
    ASSERT_EQ(r.warnings.size(), 2u);
    ASSERT_EQ(r.truncated.size(), 1u);
    EXPECT_EQ(r.warnings[1], r.truncated[0]);
    EXPECT_NE(r.truncated[0].find("fixture.lws:11:"), std::string::npos) << r.truncated[0];
    EXPECT_NE(r.warnings[0].find("fixture.lws:8:"), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find("Objects/arm.lwo"), std::string::npos) << r.warnings[0];
    // The light comes after the object in the file, so its presence shows that reading did not
    // stop at the warning.
    EXPECT_EQ(s.lights().size(), 1u);
}

TEST(Files, CrLfFilesKeepTheirLineEnds) {
    std::string text = kIdScene;
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Scene a;
    readOk(a, crlf);
    // Would fail if a carriage return stayed on the end of a value, as in the name "Key Light".
    expectFixtureValues(a);
    EXPECT_EQ(lws::writeSceneText(a), crlf);
    // The new light has no lines from the file, so its line ends must be taken from the rest of
    // the text. The loop below checks each line feed for a carriage return before it, and i > 0
    // keeps it from looking before the first byte.
    a.addLight("Extra");
    const std::string written = lws::writeSceneText(a);
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] == '\n') {
            ASSERT_TRUE(i > 0 && written[i - 1] == '\r') << "bare line end at byte " << i;
        }
}

// ---- load and save states

TEST(BlockStates, TextLinesAndValues) {
    // Each read call uses up one whole line, whatever it takes from it, and the calls below go
    // through these five in order.
    lws::TextLoadState ls({"first line", "1 -2 3", "7 8", "0.5 1e3 x", "last"});
    const LWLoadState *s = ls.state();
    EXPECT_EQ(s->ioMode, LWIO_ASCII);
    char buf[6];
    // The buffer of 6 holds five characters and the NUL. The rest of the line is dropped: the next
    // call gets "1 -2 3" and not " line".
    EXPECT_EQ(s->read(s->readData, buf, sizeof buf), 5);  // cut to the buffer, NUL-terminated
    EXPECT_STREQ(buf, "first");
    short i2[4] = {};
    // Four numbers are asked for and the line has three; the count returned says how many were
    // filled in.
    EXPECT_EQ(s->readI2(s->readData, i2, 4), 3);
    EXPECT_EQ(i2[1], -2);
    uint32_t u4[1] = {};
    // Only the 7 is taken. The 8 goes with its line, so the floats below start at "0.5 1e3 x".
    EXPECT_EQ(s->readU4(s->readData, u4, 1), 1);
    EXPECT_EQ(u4[0], 7u);
    float fp[3] = {};
    EXPECT_EQ(s->readFP(s->readData, fp, 3), 2);  // stops at what is not a number
    EXPECT_EQ(fp[1], 1000.0f);
    char big[64];
    EXPECT_EQ(s->read(s->readData, big, sizeof big), 4);
    // At the end, reading a line gives -1, because 0 would mean an empty line, while reading
    // numbers gives a count of 0.
    EXPECT_EQ(s->read(s->readData, big, sizeof big), -1);
    EXPECT_EQ(s->readFP(s->readData, fp, 3), 0);

    lws::TextSaveState ss;
    const LWSaveState *w = ss.state();
    // The 11 bytes are "a line", a NUL and "tail". The written line ends at the NUL, even though
    // the length given goes past it.
    w->write(w->writeData, "a line\0tail", 11);
    const short v2[2] = {3, -4};
    w->writeI2(w->writeData, v2, 2);
    const float vf[2] = {0.5f, 2};
    w->writeFP(w->writeData, vf, 2);
    EXPECT_EQ(ss.lines(), (std::vector<std::string>{"a line", "3 -4", "0.5 2"}));
}

TEST(BlockStates, BinaryRecordsAreBigEndianAndBounded) {
    lws::BinarySaveState ss;
    const LWSaveState *w = ss.state();
    const short i2[2] = {1, -2};
    const uint32_t u4[1] = {0x10000004u};
    const float fp[1] = {1.5f};
    w->writeI2(w->writeData, i2, 2);
    w->writeU4(w->writeData, u4, 1);
    w->writeFP(w->writeData, fp, 1);
    w->write(w->writeData, "xyz", 3);
    // Two 2-byte numbers, one 4-byte number, one float and three plain bytes: 4 + 4 + 4 + 3 = 15,
    // with nothing put between them outside a block.
    ASSERT_EQ(ss.bytes().size(), 15u);
    // 1 is 00 01 and -2 is ff fe, high byte first on any machine. The length is passed to
    // std::string because the text starts with a zero byte.
    EXPECT_EQ(ss.bytes().substr(0, 4), std::string("\x00\x01\xff\xfe", 4));
    EXPECT_EQ(ss.bytes().substr(4, 4), std::string("\x10\x00\x00\x04", 4));
    lws::BinaryLoadState ls(ss.bytes());
    const LWLoadState *s = ls.state();
    short r2[2];
    uint32_t r4[1];
    float rf[1];
    EXPECT_EQ(s->readI2(s->readData, r2, 2), 2);
    EXPECT_EQ(r2[1], -2);
    EXPECT_EQ(s->readU4(s->readData, r4, 1), 1);
    EXPECT_EQ(r4[0], 0x10000004u);
    EXPECT_EQ(s->readFP(s->readData, rf, 1), 1);
    EXPECT_EQ(rf[0], 1.5f);
    char buf[8];
    // Plain bytes have no line ends in this mode: the read takes what is left, 3 of the 8 asked
    // for.
    EXPECT_EQ(s->read(s->readData, buf, 8), 3);
    EXPECT_EQ(s->readU4(s->readData, r4, 1), 0);
    EXPECT_EQ(s->read(s->readData, buf, 8), -1);
}

// The other typed values, strings and nested blocks, written and read back in both modes;
// finding skips what is not asked for, leaving a block skips what is left of it.
template <class Save, class Load, class Make>
void blocksRoundTrip(const char *mode, Make makeLoad) {
    // Writes Outer holding Skipped, Inner and two loose bytes, then reads it back asking only for
    // Inner. The level passed to beginBlk is 0 for the outermost block and 1 for those inside it.
    const LWBlockIdent outer{LWID_('O', 'U', 'T', 'R'), "Outer"};
    const LWBlockIdent skipped{LWID_('S', 'K', 'I', 'P'), "Skipped"};
    const LWBlockIdent inner{LWID_('I', 'N', 'N', 'R'), "Inner"};
    // Lists of wanted blocks end with an entry whose id is 0, which is also the value returned
    // when nothing matched.
    const LWBlockIdent wanted[] = {inner, {0, nullptr}};
    const LWBlockIdent top[] = {outer, {0, nullptr}};
    Save ss;
    const LWSaveState *w = ss.state();
    w->beginBlk(w->writeData, &outer, 0);
    EXPECT_EQ(w->depth(w->writeData), 1) << mode;
    w->beginBlk(w->writeData, &skipped, 1);
    // Gives the skipped block some contents, so passing over it has to drop its values as well as
    // its header.
    const int i4[2] = {-70000, 5};
    w->writeI4(w->writeData, i4, 2);
    w->endBlk(w->writeData);
    w->beginBlk(w->writeData, &inner, 1);
    // -1e300 is far outside the range of a float, so it comes back only if the value stays a
    // double all the way.
    const double dp[2] = {0.125, -1e300};
    w->writeDP(w->writeData, dp, 2);
    const unsigned short u2[1] = {65535};
    w->writeU2(w->writeData, u2, 1);
    w->writeStr(w->writeData, "odd");
    w->endBlk(w->writeData);
    // Written after Inner has ended, so these belong to Outer and can be read only once Inner has
    // been left.
    const unsigned char u1[2] = {200, 7};
    w->writeU1(w->writeData, u1, 2);
    w->endBlk(w->writeData);
    EXPECT_EQ(w->depth(w->writeData), 0) << mode;

    auto ls = makeLoad(ss);
    const LWLoadState *r = ls->state();
    // A block that was not asked for is refused without being used up, which is why the next call
    // can still enter it.
    EXPECT_EQ(r->readID(r->readData, wanted), 0u) << mode;  // the next block is not one asked for
    ASSERT_EQ(r->readID(r->readData, top), outer.id) << mode;
    // Finding a block also enters it, so the depth is 2 from here and the values below are
    // Inner's.
    ASSERT_EQ(r->findBlk(r->readData, wanted), inner.id) << mode;  // over the skipped block
    EXPECT_EQ(r->depth(r->readData), 2) << mode;
    double dpIn[2] = {};
    EXPECT_EQ(r->readDP(r->readData, dpIn, 2), 2) << mode;
    EXPECT_EQ(dpIn[0], 0.125) << mode;
    EXPECT_EQ(dpIn[1], -1e300) << mode;
    unsigned short u2In[1] = {};
    EXPECT_EQ(r->readU2(r->readData, u2In, 1), 1) << mode;
    EXPECT_EQ(u2In[0], 65535) << mode;
    char str[8];
    EXPECT_EQ(r->readStr(r->readData, str, sizeof str), 3) << mode;
    EXPECT_STREQ(str, "odd") << mode;
    r->endBlk(r->readData);
    unsigned char u1In[2] = {};
    EXPECT_EQ(r->readU1(r->readData, u1In, 2), 2) << mode;
    EXPECT_EQ(u1In[0], 200) << mode;
    // The search goes forward from the current place and stays inside Outer; it does not return to
    // the Inner already read.
    EXPECT_EQ(r->findBlk(r->readData, wanted), 0u) << mode;  // no more in the outer block
    r->endBlk(r->readData);
    EXPECT_EQ(r->depth(r->readData), 0) << mode;
    r->endBlk(r->readData);  // leaving when no block is open changes nothing
    EXPECT_EQ(r->depth(r->readData), 0) << mode;
}

TEST(BlockStates, TypedValuesStringsAndBlocksRoundTrip) {
    // The two modes differ only in what passes from save to load, lines here and bytes below, so
    // the function that builds the load state is handed in.
    blocksRoundTrip<lws::TextSaveState, lws::TextLoadState>("text", [](const lws::TextSaveState &ss) {
        return std::make_unique<lws::TextLoadState>(ss.lines());
    });
    blocksRoundTrip<lws::BinarySaveState, lws::BinaryLoadState>("binary", [](const lws::BinarySaveState &ss) {
        return std::make_unique<lws::BinaryLoadState>(ss.bytes());
    });
}

TEST(BlockStates, BinaryBlocksCarryTheirLengths) {
    const LWBlockIdent id{LWID_('T', 'E', 'S', 'T'), "Test"};
    lws::BinarySaveState ss;
    const LWSaveState *w = ss.state();
    w->beginBlk(w->writeData, &id, 0);
    w->write(w->writeData, "abc", 3);
    w->endBlk(w->writeData);
    // Four bytes of id, four of length, three of data and one of padding make 12. The length says
    // 3 and leaves the padding out. The literal is split after \x03 because a, b and c are hex
    // digits and would be taken into the escape.
    EXPECT_EQ(ss.bytes(), std::string("TEST\x00\x00\x00\x03" "abc\x00", 12));  // padded to even
    // A length that runs past the bytes is no block.
    lws::BinaryLoadState bad(std::string("TEST\x00\x00\x01\x00" "ab", 10));
    const LWBlockIdent list[] = {id, {0, nullptr}};
    // The header claims 0x100 = 256 bytes and only 2 follow. Both ways of entering a block have to
    // refuse it, or later reads would be bounded by a length the data does not have.
    EXPECT_EQ(bad.state()->readID(bad.state()->readData, list), 0u);
    EXPECT_EQ(bad.state()->findBlk(bad.state()->readData, list), 0u);
}

}  // namespace
