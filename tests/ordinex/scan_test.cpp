// The scan: validation, the scene's form, object and bone names, instance suffixes, the list
// file and the line endings the scan reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "ordinex/names.h"

namespace ordinex {
namespace {

using test::joinLines;
using test::linesOf;
using test::scanned;

struct NameCase {
    const char *line;
    // Says that object lines carry an item ID, which is then cut from the name. Without it the
    // same digits belong to the name.
    bool explicitIds;
    const char *name;
};

// A null object's name is everything after the keyword and one blank. A loaded object's name
// begins after the last slash or backslash, and a layer number moves to the end as " <Layer 2>".
// An item ID has eight digits, so the seven of "1000000 short" stay part of the name.
TEST(ObjectName, FromNullAndLoadLines) {
    const NameCase cases[] = {
        {"AddNullObject Null", false, "Null"},
        {"AddNullObject  Two", false, " Two"},  // the text after the keyword and one blank
        {"AddNullObject", false, ""},
        {"LoadObject Objects\\Robot.lwo", false, "Robot.lwo"},
        {"LoadObject Robot.lwo", false, "Robot.lwo"},
        {"LoadObject    Objects/Robot.lwo", false, "Robot.lwo"},
        {"LoadObject Layer 1 Objects/Robot.lwo", false, "Robot.lwo <Layer 1>"},
        {"LoadObjectLayer 2 C:/Scenes/Objects/Car.lwo", false, "Car.lwo <Layer 2>"},
        {"LoadObjectLayer 12 C:\\Scenes/Objects\\Car.lwo", false, "Car.lwo <Layer 12>"},
        {"LoadObject My Folder/A B.lwo", false, "A B.lwo"},
        {"LoadObject", false, ""},
        {"LoadObjectLayer 3", false, " <Layer 3>"},
        // Scenes that give every object line its item ID: the ID is not part of the name.
        {"LoadObjectLayer 1 10000000 Users/x/track.lwo", true, "track.lwo <Layer 1>"},
        {"LoadObjectLayer 1 10000000 track.lwo", true, "track.lwo <Layer 1>"},
        {"AddNullObject 10000006 track-road", true, "track-road"},
        {"AddNullObject 1000000 short", true, "1000000 short"},
        {"AddNullObject 10000006 track-road", false, "10000006 track-road"},
    };
    for (const NameCase &c : cases) EXPECT_EQ(objectName(c.line, c.explicitIds), c.name) << c.line;
}

// The bone list line holds the object's number from 1, which ties a bone to its object wherever
// the line is moved. Text without the BoneName keyword is taken whole.
TEST(BoneLine, PrefixObjectNumberAndName) {
    EXPECT_EQ(boneLine(3, "BoneName Thigh"), ".  >-<(3)  Thigh");
    EXPECT_EQ(boneLine(12, "BoneName Left Arm"), ".  >-<(12)  Left Arm");
    EXPECT_EQ(boneLine(1, "Odd"), ".  >-<(1)  Odd");
}

struct InstanceCase {
    std::vector<std::string> names;
    std::vector<std::string> expected;
};

// Pads the list to count entries with names that occur once, such as "Item2.lwo", so only the
// given front can get suffixes. A front already that long comes back unchanged.
std::vector<std::string> filled(size_t count, std::vector<std::string> front) {
    for (size_t i = front.size(); i < count; ++i) front.push_back("Item" + std::to_string(i) + ".lwo");
    return front;
}

// The digits follow the length of the whole list, not the number of equal names: two Nulls among 9
// entries get #1 and #2, among 10 they get #01 and #02. Names that occur once stay bare.
TEST(MarkInstances, SuffixWidthFollowsTheListSize) {
    const InstanceCase cases[] = {
        {filled(9, {"Null", "Null"}), filled(9, {"Null (#1 Instance)", "Null (#2 Instance)"})},
        {filled(10, {"Null", "Null"}), filled(10, {"Null (#01 Instance)", "Null (#02 Instance)"})},
        {filled(12, {"Ball.lwo", "X", "Ball.lwo", "Ball.lwo"}),
         filled(12, {"Ball.lwo (#01 Instance)", "X", "Ball.lwo (#02 Instance)", "Ball.lwo (#03 Instance)"})},
        {{"A", "B", "C"}, {"A", "B", "C"}},
        {{"Same"}, {"Same"}},
        // Exact comparison: case and blanks make names different.
        {{"ball", "Ball", "Ball "}, {"ball", "Ball", "Ball "}},
    };
    for (const InstanceCase &c : cases) {
        // A copy, because markInstances changes the list in place.
        std::vector<std::string> names = c.names;
        markInstances(names);
        EXPECT_EQ(names, c.expected);
    }
}

// Numbering the two plain A entries produces a name the third entry already has. List lines are
// matched back by name, so the third must change too.
TEST(MarkInstances, ASuffixedNameThatExistsAlreadyStaysUnique) {
    std::vector<std::string> names = {"A", "A", "A (#1 Instance)"};
    markInstances(names);
    EXPECT_EQ(names[0], "A (#1 Instance)");
    EXPECT_EQ(names[1], "A (#2 Instance)");
    EXPECT_NE(names[2], names[0]);
    // Only the beginning is fixed, since rfind from position 0 tests for a prefix; what is added
    // behind it is left open.
    EXPECT_EQ(names[2].rfind("A (#1 Instance)", 0), 0u);
}

TEST(ScanScene, OnlyAFirstLineBeginningLwscMakesAScene) {
    // The first line must begin with LWSC in capitals at the very first byte; what follows on that
    // line does not matter. A zero byte in the text rules the scene out, while tabs and bytes
    // above 7F are accepted. Explicit lengths keep the zero bytes in the literals.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"LWS\r\n1\r\n", false},
        {"lwsc\r\n1\r\n", false},
        {" LWSC\r\n1\r\n", false},
        {"\r\nLWSC\r\n", false},
        {std::string("\x00\x01\x02LWSC", 7), false},
        {"LWSC", true},
        {"LWSC\r\n3\r\n", true},
        {"LWSCX trailing text\n1\n", true},
        // "LWSC" and then bytes that no text holds: an archive or image that begins so.
        {std::string("LWSC\x00\x9f\x13\x07binary", 12), false},
        {std::string("LWSC\r\n3\r\nAddNullObject A\r\n\x00\x01", 28), false},
        {"LWSC\r\n3\r\nAddNullObject \xc3\xa9t\xe9\t1\r\n\x1a\x00\x01", true},  // after Ctrl-Z nothing counts
    };
    for (const auto &[text, valid] : cases) EXPECT_EQ(scanScene(text).has_value(), valid) << text;
}

// A missing file and a folder both read as empty text, and empty text is no scene, so callers need
// no separate check for a failed read.
TEST(ScanScene, FilesThatCannotBeReadAreNoScenes) {
    test::TempDir dir;
    EXPECT_EQ(readFileOrEmpty(dir / "missing.lws"), "");
    EXPECT_EQ(readFileOrEmpty(dir.path()), "");  // a folder
    EXPECT_FALSE(scanScene(readFileOrEmpty(dir / "missing.lws")));
}

TEST(ScanScene, SceneFormFromTheVersionLine) {
    struct FormCase {
        const char *version;
        // itemIds is true from version 3 on, where references are written as item IDs; explicitIds
        // from version 4 on, where object lines carry their own ID as well.
        bool itemIds, explicitIds;
    };
    // Version 2 scenes still hold numeric "ParentObject" lines, so item IDs begin with 3.
    const FormCase cases[] = {{"1", false, false}, {"2", false, false}, {"3", true, false},
                              {"4", true, true},   {"5", true, true},   {"", false, false},
                              {"x", false, false}};
    // A version line that is empty or no number falls back to the oldest form.
    for (const FormCase &c : cases) {
        const Scene scene = scanned(joinLines({"LWSC", c.version, "AddNullObject A"}));
        EXPECT_EQ(scene.itemIdForm, c.itemIds) << c.version;
        EXPECT_EQ(scene.explicitIds, c.explicitIds) << c.version;
    }
}

// Object 1 has two bones with the same name and object 3 has one more, so numbering per object can
// be told from numbering per scene. The last line begins like an object but stands after
// AmbientColor, where objects no longer count.
std::string scenesWithBones() {
    return joinLines({
        "LWSC", "1", "", "FirstFrame 1",
        "LoadObject Objects/Body.lwo", "ShowObject 6 7",
        "AddBone", "BoneName Hip", "",
        "AddBone", "BoneName Bone", "",
        "AddBone", "BoneName Bone", "ShadowOptions 7", "",
        "AddNullObject Handle",
        "LoadObject Objects/Arm.lwo",
        "AddBone", "BoneName Bone", "",
        "AmbientColor 255 255 255", "AddLight", "LoadObject in the light section",
    });
}

TEST(ScanScene, CountsObjectsAndBonesUpToTheLightSection) {
    const Scene scene = scanned(scenesWithBones());
    // Stops the test here if the count is wrong, as the lines below index into the objects.
    ASSERT_EQ(scene.objects.size(), 3u);
    EXPECT_EQ(scene.objects[0].boneCount(), 3u);
    EXPECT_EQ(scene.objects[1].boneCount(), 0u);
    EXPECT_EQ(scene.objects[2].boneCount(), 1u);
    EXPECT_EQ(scene.bones.size(), 4u);
    EXPECT_EQ(scene.objectNames, (std::vector<std::string>{"Body.lwo", "Handle", "Arm.lwo"}));
}

TEST(ScanScene, ObjectsWithoutANameAreListedSoThatTheyCanBeFound) {
    const Scene scene = scanned(joinLines({"LWSC", "1", "AddNullObject", "AddNullObject A", "LoadObject Objects/",
                                           "AddNullObject (no name)", "AmbientColor 1 1 1"}));
    // An empty name is replaced by "(no name)" before instances are numbered, so the null object
    // really called "(no name)" is counted along with the two nameless ones.
    EXPECT_EQ(scene.objectNames, (std::vector<std::string>{"(no name) (#1 Instance)", "A", "(no name) (#2 Instance)",
                                                           "(no name) (#3 Instance)"}));
    // The unedited list must lead each line back to its own object, which works only if all four
    // names differ.
    const Placement placement = placeObjects(scene, editList(scene, false), false);
    EXPECT_EQ(placement.objectOrder, (std::vector<size_t>{0, 1, 2, 3}));
}

// The two equal names in object 1 are numbered 1 and 2; the third "Bone" belongs to object 3,
// where it is alone, and gets no suffix.
TEST(ScanScene, DuplicateBonesAreNumberedWithinTheirObject) {
    const Scene scene = scanned(scenesWithBones());
    EXPECT_EQ(scene.boneLines, (std::vector<std::string>{
                                   ".  >-<(1)  Hip",
                                   ".  >-<(1)  Bone (#1 Instance)",
                                   ".  >-<(1)  Bone (#2 Instance)",
                                   ".  >-<(3)  Bone",  // the only "Bone" of object 3
                               }));
}

// The object number in brackets is 4, while the instance numbers start at 1 within that object and
// skip the bone between them. The blocks follow each other without blank lines, which must not
// matter.
TEST(ScanScene, TwoBonesOfFourOfObjectFourGetOneDigit) {
    std::string text = joinLines({"LWSC", "1", "AddNullObject A", "AddNullObject B", "AddNullObject C",
                                  "LoadObject D.lwo", "AddBone", "BoneName Bone", "AddBone", "BoneName Other",
                                  "AddBone", "BoneName Bone", "AmbientColor 1 1 1"});
    const Scene scene = scanned(text);
    ASSERT_EQ(scene.objects[3].boneCount(), 3u);
    EXPECT_EQ(scene.boneLines[0], ".  >-<(4)  Bone (#1 Instance)");
    EXPECT_EQ(scene.boneLines[1], ".  >-<(4)  Other");
    EXPECT_EQ(scene.boneLines[2], ".  >-<(4)  Bone (#2 Instance)");
}

TEST(EditList, ObjectLinesOnlyUnlessBonesAreSorted) {
    const Scene scene = scanned(scenesWithBones());
    EXPECT_EQ(editList(scene, false), joinLines({"Body.lwo", "Handle", "Arm.lwo"}));
    // Bone lines come directly below their object, in file order; an object without bones, like
    // Handle, is followed by the next object.
    EXPECT_EQ(editList(scene, true),
              joinLines({"Body.lwo", ".  >-<(1)  Hip", ".  >-<(1)  Bone (#1 Instance)",
                         ".  >-<(1)  Bone (#2 Instance)", "Handle", "Arm.lwo", ".  >-<(3)  Bone"}));
}

TEST(SplitLines, CrCrLfLfAndCtrlZ) {
    // CR LF is one line end, but LF CR is two and leaves an empty line between them. A line end at
    // the very end adds no further line. Ctrl-Z ends the text and drops the rest of its line too.
    // The literals are split after \x1a because a following c or a would be read as another hex
    // digit.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\nb\x1a" "c\r\nd", {"a", "b"}},
        {"\x1a" "a", {}},
        {"", {}},
        {"\r\n", {""}},
    };
    // PrintToString writes the control characters as escapes, which keeps a failure message
    // readable.
    for (const auto &[text, lines] : cases) EXPECT_EQ(linesOf(text), lines) << testing::PrintToString(text);
}

TEST(ScanScene, EveryLineEndingGivesTheSameTables) {
    const std::string crlf = scenesWithBones();
    const Scene reference = scanned(crlf);
    // Splits the CR LF text and joins it again with the given ending, so the variants differ in
    // nothing else.
    auto replaced = [&](std::string_view ending) {
        std::string text;
        for (const std::string &line : linesOf(crlf)) text += line + std::string(ending);
        return text;
    };
    for (std::string_view ending : {"\r", "\n", "\r\n"}) {
        const Scene scene = scanned(replaced(ending));
        EXPECT_EQ(scene.objectNames, reference.objectNames);
        EXPECT_EQ(scene.boneLines, reference.boneLines);
    }
    // Ctrl-Z ends the scene: the object after it is not read.
    const Scene cut = scanned(joinLines({"LWSC", "1", "AddNullObject A"}) + "\x1a" + joinLines({"AddNullObject B"}));
    // Without the stop at Ctrl-Z this would hold B as well.
    EXPECT_EQ(cut.objectNames, (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace ordinex
