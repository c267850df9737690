// The reordered scene: objects and bones in list order, every reference renumbered, the
// tails, deleted objects and bones, and lines the list names wrongly.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ordinex/progress.h"
#include "ordinex/renumber.h"

namespace ordinex {
namespace {

using test::joinLines;
using test::linesOf;
using test::linesStarting;
using test::reorder;
using test::scanned;

// The older, numeric form: objects 1 Body.lwo (two bones, the second parented to the
// first, then its ShadowOptions tail), 2 and 3 two nulls named Ball, a light.
std::string numericScene() {
    // Objects are numbered from 1 in file order. "ParentObject 1" means object 1 under an object
    // or a light, but bone 1 of the same object under a bone, so the rewrite has to know which
    // item a line belongs to. The two nulls share a name and can be told apart in a list only by
    // their "(#n Instance)" suffix.
    return joinLines({
        "LWSC", "1", "", "FirstFrame 1", "",
        "LoadObject Objects/Body.lwo", "ShowObject 6 7", "ParentObject 3", "",
        "AddBone", "BoneName Hip", "BoneRestLength 1", "",
        "AddBone", "BoneName Thigh", "ParentObject 1", "BoneRestLength 0.5", "",
        "ShadowOptions 7", "",
        "AddNullObject Ball", "ParentObject 1", "TargetObject 3", "",
        "AddNullObject Ball", "GoalObject 1", "GoalObjective 0", "MorphTarget 2", "TargetObjective 1", "",
        "AmbientColor 255 255 255", "AddLight", "ParentObject 2", "TargetObject 1",
    });
}

// The item-ID form: object 0 Car.lwo (layer 2) with bones Root, Arm (child of Root), Hand
// (child of Arm) and its tail; object 1 a null parented to it; a light that targets it.
std::string itemIdScene() {
    // IDs count from 0 in hex: 1 and the object's index for an object, 4 with three digits of bone
    // index and four of object index for a bone. 40010000 is therefore bone 1 (Arm) of object 0,
    // and 10000001 is the null Target.
    return joinLines({
        "LWSC", "3", "", "FirstFrame 1", "",
        "LoadObjectLayer 2 C:/Scenes/Objects/Car.lwo", "ShowObject 6 7", "",
        "AddBone", "BoneName Root", "BoneRestLength 1", "",
        "AddBone", "BoneName Arm", "ParentItem 40000000", "",
        "AddBone", "BoneName Hand", "ParentItem 40010000", "",
        "ShadowOptions 7", "",
        "AddNullObject Target", "ParentItem 10000000", "",
        "AmbientColor 1 1 1", "AddLight", "ParentItem 10000001", "TargetItem 10000000",
    });
}

// An unedited list has to be the identity, byte for byte, for both ways of writing references and
// with or without bone lines. A failure here points at the scan or at the list itself before any
// reordering is involved.
TEST(Rewrite, TheListAsWrittenGivesTheSceneBack) {
    for (const std::string &text : {numericScene(), itemIdScene()}) {
        const Scene scene = scanned(text);
        for (bool sortBones : {false, true}) {
            // The same flag goes to the list, the placement and the rewrite, so that all three
            // agree on whether bones are ordered by the list.
            const Placement placement = placeObjects(scene, editList(scene, sortBones), sortBones);
            EXPECT_EQ(rewriteScene(scene, placement, sortBones), text) << "sortBones " << sortBones;
        }
    }
}

// Old numbers 1, 2, 3 become 2, 3, 1. The second Ball's GoalObject 1 turns into 2 and its
// MorphTarget 2 into 3, while Body's ParentObject 3 turns into 1. GoalObjective and
// TargetObjective begin like reference keywords but hold plain values, so theirs stay.
TEST(Rewrite, TheLastObjectMovedToTheTopBecomesObjectOne) {
    const Scene scene = scanned(numericScene());
    const std::vector<std::string> out =
        linesOf(reorder(scene, {"Ball (#2 Instance)", "Body.lwo", "Ball (#1 Instance)"}, false));
    EXPECT_EQ(linesStarting(out, {"LoadObject", "AddNullObject", "ParentObject", "GoalObject", "TargetObject",
                                  "MorphTarget", "GoalObjective", "TargetObjective"}),
              (std::vector<std::string>{
                  "AddNullObject Ball", "GoalObject 2", "GoalObjective 0", "MorphTarget 3", "TargetObjective 1",
                  "LoadObject Objects/Body.lwo", "ParentObject 1",
                  "ParentObject 1",  // the bone's parent is a bone: its number stays
                  "AddNullObject Ball", "ParentObject 2", "TargetObject 1",
                  "ParentObject 3", "TargetObject 2",  // the light
              }));
}

// The "(1)" in a bone line is the object's one-based number in the scene as read, so it stays 1
// although Car.lwo is now second. Car goes from index 0 to 1 and the bones from 0, 1, 2 to 2, 1,
// 0. Hand's parent Arm changes only in its object digits, 40010000 to 40010001; Arm's parent Root
// changes in both parts, 40000000 to 40020001.
TEST(Rewrite, ReversedBonesInItemIdFormGetNewBoneIndices) {
    const Scene scene = scanned(itemIdScene());
    const std::string out = reorder(
        scene, {"Target", "Car.lwo <Layer 2>", ".  >-<(1)  Hand", ".  >-<(1)  Arm", ".  >-<(1)  Root"}, true);
    EXPECT_EQ(out, joinLines({
                       "LWSC", "3", "", "FirstFrame 1", "",
                       "AddNullObject Target", "ParentItem 10000001", "",
                       "LoadObjectLayer 2 C:/Scenes/Objects/Car.lwo", "ShowObject 6 7", "",
                       "AddBone", "BoneName Hand", "ParentItem 40010001", "",
                       "AddBone", "BoneName Arm", "ParentItem 40020001", "",
                       "AddBone", "BoneName Root", "BoneRestLength 1", "",
                       "ShadowOptions 7", "",
                       "AmbientColor 1 1 1", "AddLight", "ParentItem 10000000", "TargetItem 10000001",
                   }));
}

// Arm is left out, so Hand moves up to bone index 1. Its old line, ParentItem 40010000, would now
// name Hand itself, which is why the line has to go and not just stay unchanged.
TEST(Rewrite, ABoneWhoseParentIsDeletedHangsFromItsObject) {
    const Scene scene = scanned(itemIdScene());
    const std::vector<std::string> out =
        linesOf(reorder(scene, {"Car.lwo <Layer 2>", ".  >-<(1)  Root", ".  >-<(1)  Hand", "Target"}, true));
    // The prefix "ParentItem 4" picks references to bones only; the null's parent, an object, does
    // not show up.
    EXPECT_EQ(linesStarting(out, {"BoneName", "ParentItem 4"}),
              (std::vector<std::string>{"BoneName Root", "BoneName Hand"}));
}

// The objects keep their order, so the only number that changes is Thigh's parent. The other
// ParentObject lines, of Body, the first Ball and the light, must come out as they went in.
TEST(Rewrite, NumericBoneParentsFollowSortedBones) {
    const Scene scene = scanned(numericScene());
    const std::vector<std::string> out = linesOf(
        reorder(scene, {"Body.lwo", ".  >-<(1)  Thigh", ".  >-<(1)  Hip", "Ball (#1 Instance)", "Ball (#2 Instance)"},
                true));
    // Thigh is bone 1 now and its parent Hip bone 2.
    EXPECT_EQ(linesStarting(out, {"BoneName", "ParentObject"}),
              (std::vector<std::string>{"ParentObject 3", "BoneName Thigh", "ParentObject 2", "BoneName Hip",
                                        "ParentObject 1", "ParentObject 2"}));
}

// ShadowOptions follows the last bone in the file but belongs to the object. Here Hand, the bone
// just before it, is deleted: were the tail stored with that bone, it would vanish too. It has to
// follow the remaining bone and still precede the light section.
TEST(Rewrite, TheLastListedObjectKeepsItsTail) {
    const Scene scene = scanned(itemIdScene());
    const std::vector<std::string> out =
        linesOf(reorder(scene, {"Target", "Car.lwo <Layer 2>", ".  >-<(1)  Root"}, true));
    const std::vector<std::string> expected = linesOf(joinLines({
        "LWSC", "3", "", "FirstFrame 1", "",
        "AddNullObject Target", "ParentItem 10000001", "",
        "LoadObjectLayer 2 C:/Scenes/Objects/Car.lwo", "ShowObject 6 7", "",
        "AddBone", "BoneName Root", "BoneRestLength 1", "",
        "ShadowOptions 7", "",
        "AmbientColor 1 1 1", "AddLight", "ParentItem 10000000", "TargetItem 10000001",
    }));
    EXPECT_EQ(out, expected);
}

// Target moves from index 1 to 0, the ID the deleted car had. Its own ParentItem 10000000 and the
// light's TargetItem 10000000 must therefore be removed, or both would now name Target. The
// light's parent is Target and follows it from 10000001 to 10000000.
TEST(Rewrite, ADeletedObjectTakesItsBonesTailAndReferencesAlong) {
    const Scene scene = scanned(itemIdScene());
    for (bool sortBones : {false, true}) {
        const std::string out = reorder(scene, {"Target"}, sortBones);
        EXPECT_EQ(out, joinLines({"LWSC", "3", "", "FirstFrame 1", "", "AddNullObject Target", "",
                                  "AmbientColor 1 1 1", "AddLight", "ParentItem 10000000"}));
    }
}

TEST(Rewrite, LinesThatNameNothingAreSkippedAndTakeNoPosition) {
    const Scene scene = scanned(numericScene());
    const Placement placement =
        placeObjects(scene, joinLines({"", "Nothing.lwo", "Ball (#2 Instance)", "   ", ".  >-<(7)  Ghost", "",
                                       "Body.lwo", "Ball", "Ball (#1 Instance)"}),
                     true);
    // objectOrder is indexed by new position and holds zero-based old indices: the second Ball,
    // then Body, then the first Ball.
    EXPECT_EQ(placement.objectOrder, (std::vector<size_t>{2, 0, 1}));
    // oldToNew is the inverse, indexed by zero-based old index, but its values count from 1: Body,
    // old index 0, is now object 2.
    EXPECT_EQ(placement.oldToNew, (std::vector<size_t>{2, 3, 1}));
    // The skipped lines are Nothing.lwo, the line of three blanks, the Ghost bone and plain
    // "Ball", which lacks its instance number.
    EXPECT_EQ(placement.skippedLines, 4u);
    // Empty lines are not counted at all, while a line of blanks is: 9 lines less 2 empty ones.
    EXPECT_EQ(placement.listedLines, 7u);
}

TEST(Rewrite, ListsFromOtherEditorsStillMatch) {
    const Scene scene = scanned(numericScene());
    // A byte-order mark, LF line ends and blanks stripped from the ends of lines.
    const Placement placement =
        placeObjects(scene, "\xEF\xBB\xBF" "Ball (#2 Instance)\nBody.lwo  \nBall (#1 Instance)\n", false);
    EXPECT_EQ(placement.objectOrder, (std::vector<size_t>{2, 0, 1}));
    EXPECT_EQ(placement.skippedLines, 0u);
    // A name that itself begins with the mark is still found as the first line.
    const Scene marked = scanned(joinLines({"LWSC", "1", "LoadObject Objects/\xEF\xBB\xBF" "Car.lwo", "AddNullObject Car.lwo"}));
    // Here the mark at the start of the list is part of the first object's name. Stripping it
    // unasked would turn the line into "Car.lwo", which is the other object.
    EXPECT_EQ(placeObjects(marked, editList(marked, false), false).objectOrder, (std::vector<size_t>{0, 1}));
    // The line can be read as a mark before "Car.lwo" or as the name that includes the mark; the
    // line taken whole wins, so object 0 is found.
    EXPECT_EQ(placeObjects(marked, "\xEF\xBB\xBF" "Car.lwo\r\n", false).objectOrder, (std::vector<size_t>{0}));
    // With two marks the whole line matches nothing; taking one away leaves the name of object 0.
    EXPECT_EQ(placeObjects(marked, "\xEF\xBB\xBF" "\xEF\xBB\xBF" "Car.lwo\r\n", false).objectOrder, (std::vector<size_t>{0}));
}

// Arm's line stands before any object line, and yet Arm is written under Car, because the number
// in the line ties it there. Only the order among one object's bone lines counts: Arm is bone 0
// and Root bone 1, so Arm's parent goes from 40000000 to 40010001.
TEST(Rewrite, BonesStayWithTheirObjectWhereverTheirLinesStand) {
    const Scene scene = scanned(itemIdScene());
    const std::vector<std::string> out =
        linesOf(reorder(scene, {".  >-<(1)  Arm", "Target", "Car.lwo <Layer 2>", ".  >-<(1)  Root"}, true));
    EXPECT_EQ(linesStarting(out, {"AddNullObject", "LoadObject", "BoneName", "ParentItem 4"}),
              (std::vector<std::string>{"AddNullObject Target", "LoadObjectLayer 2 C:/Scenes/Objects/Car.lwo",
                                        "BoneName Arm", "ParentItem 40010001", "BoneName Root"}));
}

TEST(Rewrite, BoneLinesAreFoundInTheObjectTheyName) {
    // Object 1 with 20 bones (a table of its own), object 2 with two, both with a "Bone 0".
    std::string text = "LWSC\r\n3\r\nLoadObject A.lwo\r\n";
    for (int b = 0; b < 20; ++b) text += "AddBone\r\nBoneName Bone " + std::to_string(b) + "\r\n";
    text += "LoadObject B.lwo\r\nAddBone\r\nBoneName Bone 0\r\nAddBone\r\nBoneName Bone 1\r\nAmbientColor 1 1 1\r\n";
    const Scene scene = scanned(text);
    std::string list = "A.lwo\r\n";
    // Reversed, so each bone of the first object gets a new position: Bone 19 comes first and Bone
    // 0 last.
    for (int b = 19; b >= 0; --b) list += ".  >-<(1)  Bone " + std::to_string(b) + "\r\n";
    list += "B.lwo\r\n.  >-<(2)  Bone 1\r\n.  >-<(2)  Bone 0  \r\n";
    // Lines naming an object that is not there, or no object at all.
    list += ".  >-<(3)  Bone 0\r\n.  >-<(0)  Bone 0\r\n.  >-<(1x)  Bone 0\r\n.  >-<(99999999999999999999)  Bone 0\r\n";
    // Object 1 exists but its bones end at Bone 19.
    list += ".  >-<(1)  Bone 20\r\n";
    const Placement placement = placeObjects(scene, list, true);
    // Four lines with an object number that is out of range, malformed or too large for 64 bits,
    // and the one for Bone 20. The trailing blanks after object 2's "Bone 0" do not count against
    // it.
    EXPECT_EQ(placement.skippedLines, 5u);
    std::vector<size_t> expected;
    // boneOrder uses indices that run through the whole scene: 0 to 19 for A.lwo, then 20 and 21
    // for B.lwo. Testing before the decrement lets the unsigned counter go from 19 down to 0 and
    // stop without wrapping.
    for (size_t b = 20; b-- > 0;) expected.push_back(b);
    expected.push_back(21);
    expected.push_back(20);
    EXPECT_EQ(placement.boneOrder, expected);
    // newBone is indexed by the scene-wide old index, but its values are positions within the
    // bone's own object, counted from 1. So index 20, B.lwo's Bone 0, gives 2 and not 22.
    EXPECT_EQ(placement.newBone[0], 20u);
    EXPECT_EQ(placement.newBone[19], 1u);
    EXPECT_EQ(placement.newBone[20], 2u);
    EXPECT_EQ(placement.newBone[21], 1u);
}

// The first Ball goes from 2 to 1 and Body from 1 to 2; number 3 has no new place. Lines that
// refer to 3 are removed whole, since a number kept as it was would point at an object the scene
// no longer has.
TEST(Rewrite, ReferencesToUnlistedObjectsAreDropped) {
    const Scene scene = scanned(numericScene());
    const std::vector<std::string> out = linesOf(reorder(scene, {"Ball (#1 Instance)", "Body.lwo"}, false));
    // Ball #1 pointed at Body (kept) and targeted Ball #2 (gone); Body's parent was Ball #2.
    EXPECT_EQ(linesStarting(out, {"AddNullObject", "LoadObject", "ParentObject", "TargetObject"}),
              (std::vector<std::string>{"AddNullObject Ball", "ParentObject 2", "LoadObject Objects/Body.lwo",
                                        "ParentObject 1",                     // the bone's, a bone number
                                        "ParentObject 1", "TargetObject 2"}));  // the light's
}

// Version 2 still counts as the numeric form: B's parent A moves from 1 to 2 and the keyword stays
// ParentObject.
TEST(Rewrite, VersionTwoScenesKeepNumericParents) {
    const Scene scene = scanned(joinLines({"LWSC", "2", "AddNullObject A", "AddNullObject B", "ParentObject 1",
                                           "AmbientColor 1 1 1"}));
    EXPECT_EQ(reorder(scene, {"B", "A"}, false),
              joinLines({"LWSC", "2", "AddNullObject B", "ParentObject 2", "AddNullObject A", "AmbientColor 1 1 1"}));
}

// In version 3 a numeric ParentObject is accepted on input but written as ParentItem. Its 1 counts
// from one and means A, whose zero-based index is 2 after the move, hence 10000002. C's
// seven-digit 1000000 is also read as object 0 and comes out at full length.
TEST(Rewrite, ItemIdScenesTakeNumericParentsAsItemIds) {
    const Scene scene = scanned(joinLines({"LWSC", "3", "AddNullObject A", "AddNullObject B", "ParentObject 1",
                                           "AddNullObject C", "ParentItem 1000000", "AmbientColor 1 1 1"}));
    EXPECT_EQ(reorder(scene, {"C", "B", "A"}, false),
              joinLines({"LWSC", "3", "AddNullObject C", "ParentItem 10000002", "AddNullObject B",
                         "ParentItem 10000002", "AddNullObject A", "AmbientColor 1 1 1"}));
}

// In this form the object lines carry their own ID, after the layer number in LoadObjectLayer.
// That ID has to change along with the references to it: A goes from 10000000 to 10000001 and B
// the other way, while the light keeps 20000000.
TEST(Rewrite, ObjectLinesWithItemIdsGetTheirNewIds) {
    const Scene scene = scanned(joinLines({"LWSC", "5", "LoadObjectLayer 1 10000000 Objects/A.lwo",
                                           "AddNullObject 10000001 B", "ParentItem 10000000", "AmbientColor 1 1 1",
                                           "AddLight 20000000", "TargetItem 10000001"}));
    // The ID is no part of the name, nor is the folder, so list lines stay valid whatever the
    // numbering.
    EXPECT_EQ(scene.objectNames, (std::vector<std::string>{"A.lwo <Layer 1>", "B"}));
    EXPECT_EQ(reorder(scene, {"B", "A.lwo <Layer 1>"}, false),
              joinLines({"LWSC", "5", "AddNullObject 10000000 B", "ParentItem 10000001",
                         "LoadObjectLayer 1 10000001 Objects/A.lwo", "AmbientColor 1 1 1", "AddLight 20000000",
                         "TargetItem 10000000"}));
}

// Without bone sorting the bone digits must stay and only the object digits change: 40000001, bone
// 0 of object 1, becomes 40000000 as B.lwo moves to index 0.
TEST(Rewrite, UnsortedBoneParentsKeepTheirBoneAndFollowTheirObject) {
    const Scene scene = scanned(joinLines({"LWSC", "3", "AddNullObject A", "LoadObject B.lwo", "AddBone",
                                           "BoneName One", "AddBone", "BoneName Two", "ParentItem 40000001",
                                           "AmbientColor 1 1 1"}));
    EXPECT_EQ(reorder(scene, {"B.lwo", "A"}, false),
              joinLines({"LWSC", "3", "LoadObject B.lwo", "AddBone", "BoneName One", "AddBone", "BoneName Two",
                         "ParentItem 40000000", "AddNullObject A", "AmbientColor 1 1 1"}));
}

TEST(Rewrite, KeywordsMatchOnlyWhole) {
    struct Case {
        const char *line;
        const char *expected;
    };
    // Objects A, B, C listed as C, A, B: old 1 -> 2, 2 -> 3, 3 -> 1.
    const Case cases[] = {
        {"GoalObject 3", "GoalObject 1"},          {"GoalObjective 3", "GoalObjective 3"},
        {"MorphTarget 1", "MorphTarget 2"},        {"MorphTargets 1", "MorphTargets 1"},
        {"TargetObject 2", "TargetObject 3"},      {"TargetObjective 2", "TargetObjective 2"},
        {"ParentObject 1 extra", "ParentObject 2 extra"},
        {"ParentObject 9", "ParentObject 9"},      // not an object of the scene: left alone
        {"ParentObject", "ParentObject"},          {"ParentObject x", "ParentObject x"},
        {"ParentItem 10000002", "ParentItem 10000000"}, {"ParentItem 1000000z", "ParentItem 10000001z"},
        {"ParentItem 20000000", "ParentItem 20000000"}, {"ParentItem 1ffffffffffffffffff", "ParentItem 1ffffffffffffffffff"},
    };
    for (const Case &c : cases) {
        // The line under test is the last one, after the light section's start, so it can be read
        // back with back(). The scene is version 1, yet ParentItem lines are renumbered in it too:
        // the keyword decides, not the version.
        const Scene scene = scanned(joinLines({"LWSC", "1", "AddNullObject A", "AddNullObject B", "AddNullObject C",
                                               "AmbientColor 1 1 1", c.line}));
        const std::vector<std::string> out = linesOf(reorder(scene, {"C", "A", "B"}, false));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), c.expected) << c.line;
    }
}

// With no objects there is nothing for a list line to match, and the text before and after the
// object section passes through. The second scene lacks even an AmbientColor line and gets an
// empty list.
TEST(Rewrite, SceneWithoutObjectsComesOutAsItWent) {
    const std::string text = joinLines({"LWSC", "3", "FirstFrame 1", "AmbientColor 1 1 1", "AddLight"});
    const Scene scene = scanned(text);
    EXPECT_EQ(reorder(scene, {"Anything"}, true), text);
    const std::string bare = joinLines({"LWSC", "3", "FirstFrame 1"});
    EXPECT_EQ(reorder(scanned(bare), {}, false), bare);
}

// A is written at positions 1 and 3, but a reference can name just one of them. The later listing
// wins, so B's ParentObject 1 becomes 3.
TEST(Rewrite, AnObjectListedTwiceIsWrittenTwice) {
    const Scene scene = scanned(joinLines({"LWSC", "1", "AddNullObject A", "AddNullObject B", "ParentObject 1",
                                           "AmbientColor 1 1 1"}));
    EXPECT_EQ(reorder(scene, {"A", "B", "A"}, false),
              joinLines({"LWSC", "1", "AddNullObject A", "AddNullObject B", "ParentObject 3", "AddNullObject A",
                         "AmbientColor 1 1 1"}));
}

TEST(Rewrite, AnyLineEndingInCrLfOutAndNothingAfterCtrlZ) {
    const std::string expected =
        joinLines({"LWSC", "1", "AddNullObject B", "ParentObject 2", "AddNullObject A", "AmbientColor 1 1 1"});
    // The scene's line ends and the list's are varied independently, nine pairs in all, and the
    // output has CR LF for each.
    for (std::string_view ending : {"\r", "\n", "\r\n"}) {
        std::string text = joinLines({"LWSC", "1", "AddNullObject A", "AddNullObject B", "ParentObject 1",
                                      "AmbientColor 1 1 1"}, ending);
        // The literal is split because a hex escape takes in every hex digit that follows:
        // "\x1aAdd" would swallow the A and both d's. Object C stands after the Ctrl-Z and must
        // not appear in the output.
        text += "\x1a" "AddNullObject C\r\n";
        const Scene scene = scanned(text);
        for (std::string_view listEnding : {"\r", "\n", "\r\n"}) {
            const Placement placement = placeObjects(scene, joinLines({"B", "A"}, listEnding), false);
            EXPECT_EQ(rewriteScene(scene, placement, false), expected);
        }
    }
}

// An .lws ending in either case is replaced; another ending is part of the name and stays. A name
// that already ends in _Ordx gets a second one, so the output's path differs from the scene's.
TEST(OutputPath, BesideTheSceneWithOrdx) {
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Scenes\\Walk.lws", "C:\\Scenes\\Walk_Ordx.lws"},
        {"/scenes/Walk.lws", "/scenes/Walk_Ordx.lws"},
        {"/scenes/WALK.LWS", "/scenes/WALK_Ordx.lws"},
        {"/scenes/Walk_Ordx.lws", "/scenes/Walk_Ordx_Ordx.lws"},
        {"/scenes/walk.scene", "/scenes/walk.scene_Ordx.lws"},
    };
    for (const auto &[scene, output] : cases) EXPECT_EQ(outputPathFor(scene), output);
}

TEST(Progress, WidthIsRoundedAndReportedUpToTheFullBar) {
    // The width is 66 * done / total, rounded to the nearest whole number and held at 66. One step
    // of 133 gives 66/133, just under a half, and so 0.
    EXPECT_EQ(ProgressMeter::width(0, 10), 0);
    EXPECT_EQ(ProgressMeter::width(1, 132), 1);   // 0.5 rounds up
    EXPECT_EQ(ProgressMeter::width(1, 133), 0);
    EXPECT_EQ(ProgressMeter::width(5, 10), 33);
    EXPECT_EQ(ProgressMeter::width(10, 10), 66);
    // More steps than announced must not run past the bar.
    EXPECT_EQ(ProgressMeter::width(20, 10), 66);
    // A total of zero counts as finished, which also avoids dividing by it.
    EXPECT_EQ(ProgressMeter::width(0, 0), 66);
    // Totals below, at and above 66 cover steps that skip widths, match them one to one, or share
    // one.
    for (size_t total : {1u, 7u, 66u, 1000u}) {
        std::vector<int> widths;
        ProgressMeter meter(total, [&](int w) { widths.push_back(w); });
        for (size_t i = 0; i < total; ++i) meter.advance();
        ASSERT_FALSE(widths.empty());
        // With a total of 1 the single step leads straight to 66, so the 0 has to be reported on
        // its own before it.
        EXPECT_EQ(widths.front(), 0);
        EXPECT_EQ(widths.back(), 66) << total;
        EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
        // There are 67 widths from 0 to 66. A thousand steps stay within that number only if a
        // step that leaves the width as it was reports nothing.
        EXPECT_LE(widths.size(), 67u);
    }
}

TEST(Rewrite, ThePassesReportTheirProgress) {
    const Scene scene = scanned(numericScene());
    // -1 is no possible width, so a callback that is not called at all shows up. Each variable
    // ends with the last width reported.
    int placing = -1, renumbering = -1;
    const Placement placement =
        placeObjects(scene, editList(scene, true), true, [&](int w) { placing = w; });
    rewriteScene(scene, placement, true, [&](int w) { renumbering = w; });
    EXPECT_EQ(placing, 66);
    EXPECT_EQ(renumbering, 66);
}


// Objects A (bones One, Two), B and C, each item referring to others by item ID in every
// section; listed as C, B, A (bones reversed when sorted).
std::string referenceScene() {
    // References point forwards as well as backwards: A's parent is C, defined later. Lights,
    // cameras and bones carry their ID on their Add line and their name on the next, which is what
    // referencesByName relies on.
    return joinLines({
        "LWSC", "5",
        "LoadObjectLayer 1 10000000 A.lwo", "ParentItem 10000002", "GoalItem 10000001", "TargetItem 40010000",
        "AddBone 40000000", "BoneName One", "GoalItem 10000002", "TargetItem 10000001",
        "AddBone 40010000", "BoneName Two", "ParentItem 40000000", "GoalItem 40000000",
        "AddNullObject 10000001 B", "ParentItem 40010000", "TargetItem 10000000",
        "AddNullObject 10000002 C", "GoalItem 40000000",
        "AmbientColor 1 1 1",
        "AddLight 20000000", "LightName Light", "ParentItem 40010000", "TargetItem 10000002",
        "AddCamera 30000000", "CameraName Camera", "ParentItem 20000000", "GoalItem 10000001",
        "TargetItem 40000000",
    });
}

// The references of each item, in order: item line, then "keyword -> the item it names".
std::vector<std::string> referencesByName(const std::string &text) {
    // Two passes: the first collects every item's ID and name, the second resolves references. One
    // pass would not do, as a reference can come before the item it names.
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::pair<std::string, std::string>> ids;  // ID (upper case) -> name
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string keyword, a, b, c;
        words >> keyword >> a >> b >> c;
        std::string id, name;
        // In LoadObjectLayer the first word after the keyword is the layer, so the ID is the
        // second and the file name the third.
        if (keyword == "LoadObjectLayer") id = b, name = c;
        else if (keyword == "AddNullObject") id = a, name = b;
        else if ((keyword == "AddBone" || keyword == "AddLight" || keyword == "AddCamera") && i + 1 < lines.size())
            id = a, name = linesOf(lines[i + 1]).front().substr(lines[i + 1].find(' ') + 1);
        else continue;
        // Hex digits may be written in either case; both sides are brought to upper case before
        // they are compared.
        for (char &ch : id) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ids.emplace_back(id, name);
    }
    std::vector<std::string> out;
    for (const std::string &line : lines) {
        std::istringstream words(line);
        std::string keyword, id;
        words >> keyword >> id;
        for (char &ch : id) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (keyword == "ParentItem" || keyword == "GoalItem" || keyword == "TargetItem") {
            // An ID that belongs to no item stays "?", so a dangling reference shows as a
            // difference in the comparison.
            std::string name = "?";
            for (const auto &[known, itemName] : ids)
                if (known == id) name = itemName;
            out.push_back(keyword + " -> " + name);
        } else if (keyword == "LoadObjectLayer" || keyword == "AddNullObject" || keyword == "AddBone" ||
                   keyword == "AddLight" || keyword == "AddCamera") {
            std::string name = "?";
            // For LoadObjectLayer `id` holds the layer number and not an ID, so the item is found
            // by its file name. That works only while A.lwo is the single loaded object in the
            // scene.
            for (const auto &[known, itemName] : ids)
                if (known == id || (keyword == "LoadObjectLayer" && itemName == "A.lwo")) name = itemName;
            out.push_back("item " + name);
        }
    }
    return out;
}

// Numbers may all change, so the check is on meaning: each scene's references are turned into
// names by that scene's own IDs, and the names must agree before and after.
TEST(Rewrite, EveryItemIdReferenceNamesTheSameItemAfterTheReorder) {
    const Scene scene = scanned(referenceScene());
    const std::vector<std::string> before = referencesByName(referenceScene());
    // The references of one item, by the names they point to.
    const auto of = [](const std::vector<std::string> &refs, const std::string &item) {
        std::vector<std::string> found;
        bool in = false;
        for (const std::string &r : refs) {
            // An item line switches collecting on or off, depending on whether it is the item
            // asked for; the references up to the next item line are its own.
            if (r.rfind("item ", 0) == 0) in = r == "item " + item;
            else if (in) found.push_back(r);
        }
        return found;
    };
    // This fixes the starting point by hand. Without it, a helper that returned nothing for both
    // scenes would let the comparisons below pass.
    ASSERT_EQ(of(before, "A.lwo"), (std::vector<std::string>{"ParentItem -> C", "GoalItem -> B", "TargetItem -> Two"}));
    // Every object moves, and with bone sorting the bones swap.
    for (bool sortBones : {false, true}) {
        // A, B and C go from indices 0, 1, 2 to 2, 0, 1. Two, 40010000 at first, becomes 40010002
        // without bone sorting and 40000002 with it.
        const std::string out =
            sortBones ? reorder(scene, {"B", "C", "A.lwo <Layer 1>", ".  >-<(1)  Two", ".  >-<(1)  One"}, true)
                      : reorder(scene, {"B", "C", "A.lwo <Layer 1>"}, false);
        const std::vector<std::string> after = referencesByName(out);
        EXPECT_EQ(after.size(), before.size()) << out;
        // Items are compared one by one because their order in the file differs between the two
        // scenes.
        for (const char *item : {"A.lwo", "One", "Two", "B", "C", "Light", "Camera"})
            EXPECT_EQ(of(after, item), of(before, item)) << item << "\n" << out;
    }
}

// A keeps index 0, C moves from 2 to 1 and Two becomes bone 0, taking over One's old ID 40000000.
// C's goal and the camera's target were One: left in place, those lines would now silently point
// at Two, so they have to be removed.
TEST(Rewrite, ItemIdReferencesToItemsLeftOutAreDropped) {
    const Scene scene = scanned(referenceScene());
    // B and the bone One are left out.
    const std::vector<std::string> out =
        linesOf(reorder(scene, {"A.lwo <Layer 1>", ".  >-<(1)  Two", "C"}, true));
    EXPECT_EQ(linesStarting(out, {"ParentItem", "GoalItem", "TargetItem", "Add", "LoadObject"}),
              (std::vector<std::string>{
                  "LoadObjectLayer 1 10000000 A.lwo", "ParentItem 10000001", "TargetItem 40000000",
                  "AddBone 40000000",  // Two: its parent One and its goal One are gone
                  "AddNullObject 10000001 C",
                  "AddLight 20000000", "ParentItem 40000000", "TargetItem 10000001",
                  "AddCamera 30000000", "ParentItem 20000000",  // lights and cameras keep their IDs
              }));
}

// A follower on C whose sources are the null B and the bone Two (4 in hex: 0x40010000),
// a plug-in block of another server holding something that looks like a reference, and an
// expression block.
std::string followerScene() {
    // The first block holds its sources as item IDs in decimal: 268435457 is 0x10000001, the null
    // B, and 1073807360 is 0x40010000, the bone Two. The 1 before them is the version. The
    // expression block refers to B by name, so it needs no renumbering.
    return joinLines({
        "LWSC", "5",
        "LoadObjectLayer 1 10000000 A.lwo", "AddBone 40000000", "BoneName One", "AddBone 40010000", "BoneName Two",
        "AddNullObject 10000001 B",
        "AddNullObject 10000002 C",
        "Plugin ItemMotionHandler 1 Trailwright", "1", "268435457", "1073807360", "0", "1", "1", "0", "0", "0", "0",
        "1", "0", "1", "EndPlugin",
        "Plugin ItemMotionHandler 2 SomeoneElses", "ParentItem 10000001", "268435457", "EndPlugin",
        "Plugin ItemMotionHandler 3 Vantrix", "VER=2", "X=X(B,t)", "EndofData", "EndPlugin",
        "AmbientColor 1 1 1",
        "Plugin LightHandler 1 DistantLight", "EndPlugin",
    });
}

TEST(Rewrite, FollowerSourcesAreRenumberedAndOtherServersBlocksKept) {
    const Scene scene = scanned(followerScene());
    // The Trailwright and Vantrix blocks are not counted as foreign.
    EXPECT_EQ(scene.foreignPluginBlocks, 2u);  // SomeoneElses and DistantLight
    struct Case {
        // An initializer_list only refers to its elements. They live as long as `cases` here,
        // because the braces below initialise the members directly.
        std::initializer_list<std::string_view> list;
        bool sortBones;
        const char *sourceA, *sourceB;
    };
    const Case cases[] = {
        // C, B, A: B is object 1 (0x10000001), A object 2 with its bones in place.
        {{"C", "B", "A.lwo <Layer 1>"}, false, "268435457", "1073807362"},
        // Bones reversed: Two is bone 0 of object 2 now.
        {{"C", "B", "A.lwo <Layer 1>", ".  >-<(1)  Two", ".  >-<(1)  One"}, true, "268435457", "1073741826"},
        // B left out: its ID becomes 0, as the follower's own rule for a deleted item does.
        {{"A.lwo <Layer 1>", "C"}, false, "0", "1073807360"},
        // The bone Two left out.
        {{"C", "A.lwo <Layer 1>", ".  >-<(1)  One", "B"}, true, "268435458", "0"},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> out = linesOf(reorder(scene, c.list, c.sortBones));
        const auto at = std::find(out.begin(), out.end(), "Plugin ItemMotionHandler 1 Trailwright");
        ASSERT_NE(at, out.end());
        // Guards the reads of at[1] to at[3] below.
        ASSERT_GE(out.end() - at, 4);
        EXPECT_EQ(at[1], "1");  // the version is no item
        // A source that was left out becomes 0 and its line stays, unlike a ParentItem line, which
        // is removed. The second source is read at a fixed place after it, so a removed line would
        // shift it.
        EXPECT_EQ(at[2], c.sourceA);
        EXPECT_EQ(at[3], c.sourceB);
        // Another server's data is its own: nothing in it is renumbered.
        const auto other = std::find(out.begin(), out.end(), "Plugin ItemMotionHandler 2 SomeoneElses");
        ASSERT_NE(other, out.end());
        // B keeps index 1 in the first two cases, so there this line would look the same even if
        // it were renumbered. The last two, with B deleted or moved to index 2, are the ones that
        // prove it is left alone.
        EXPECT_EQ(other[1], "ParentItem 10000001");
        EXPECT_EQ(other[2], "268435457");
        EXPECT_NE(std::find(out.begin(), out.end(), "X=X(B,t)"), out.end());
    }
}

TEST(Rewrite, APluginBlockEndsAtItsFirstEndPlugin) {
    // A server's data that holds a line beginning "Plugin" opens no block of its own: the
    // reference after the block is the scene's and is renumbered.
    const Scene scene = scanned(joinLines({"LWSC", "3", "AddNullObject A", "AddNullObject B",
                                           "Plugin ItemMotionHandler 1 Odd", "Plugin data", "ParentItem 10000000",
                                           "EndPlugin", "ParentItem 10000000", "AmbientColor 1 1 1"}));
    // One block, not two: "Plugin data" is counted as content of the block it stands in.
    EXPECT_EQ(scene.foreignPluginBlocks, 1u);
    const std::vector<std::string> out = linesOf(reorder(scene, {"B", "A"}, false));
    // The first line is inside the block and stays. The second is B's own reference to A, which
    // moves from index 0 to 1. Had "Plugin data" opened a nested block, the single EndPlugin would
    // have closed only that one, and the second line would have stayed at 10000000 as well.
    EXPECT_EQ(linesStarting(out, {"ParentItem"}), (std::vector<std::string>{"ParentItem 10000000", "ParentItem 10000001"}));
}

}  // namespace
}  // namespace ordinex
