// The real third-party scenes: every one is read, reordered and written back, and keeps its
// objects and the items each reference points to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures.h"
#include "ordinex/numbers.h"

namespace ordinex {
namespace {

namespace fs = std::filesystem;
using test::linesOf;
using test::scanned;

// Takes the folder from the environment. If the variable is unset or the folder cannot be opened,
// the list is empty and the loops below have nothing to go through, so AllAreThere has to catch
// that.
std::vector<std::string> realScenes() {
    const char *data = std::getenv("LW_TESTDATA");
    std::vector<std::string> paths;
    if (data == nullptr) return paths;
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(data) / "lws", ec))
        if (entry.path().extension() == ".lws") paths.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the order of failures the same in each run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Builds a list file in the form the editor would leave it, one object name per line and no bones.
std::string joinList(const std::vector<std::string> &names) {
    std::string text;
    for (const std::string &name : names) appendLine(text, name);
    return text;
}

// Every object reference of a scene as (the item that holds it, the keyword, the object it
// names), objects named by `identity` (per object of the scene, a name that stays with the
// object when it moves). Items outside the objects are named by their line number counted
// from the light section, which reordering leaves in place.
using Reference = std::tuple<std::string, std::string, std::string>;

// The names in identity must be in the object order of the scene passed in. Two scenes can then be
// compared although their numbers differ, because each number is turned into a name first.
std::vector<Reference> references(const Scene &scene, const std::vector<std::string> &identity) {
    std::vector<Reference> found;
    // Numbers count from 1. Zero or a number past the last object has no name and stays visible as
    // "#0" or "#25", so a change in it still shows up in the comparison.
    auto named = [&](size_t number) {
        return number >= 1 && number <= identity.size() ? identity[number - 1] : "#" + std::to_string(number);
    };
    auto scanLine = [&](const std::string &holder, std::string_view line) {
        bool overflow = false;
        // Both keywords are 12 characters long, digit 1 included, so the index starts at position
        // 12. It is hexadecimal and counts from zero: "ParentItem 10000013" gives hex 13, which is
        // 19, and so object 20.
        for (std::string_view keyword : {"ParentItem 1", "TargetItem 1"})
            if (startsWith(line, keyword))
                found.emplace_back(holder, std::string(keyword),
                                   named(static_cast<size_t>(leadingHex(line.substr(12), overflow)) + 1));
        // The older keywords hold a decimal number that already counts from 1, so nothing is
        // added.
        for (std::string_view keyword : {"ParentObject ", "GoalObject ", "TargetObject ", "MorphTarget "})
            if (startsWith(line, keyword))
                found.emplace_back(holder, std::string(keyword),
                                   named(static_cast<size_t>(leadingDecimal(line.substr(keyword.size())))));
    };
    for (size_t k = 0; k < scene.objects.size(); ++k)
        for (size_t i = scene.objects[k].begin; i < scene.objects[k].end; ++i)
            scanLine(identity[k], scene.lines[i]);
    // Line numbers are taken relative to objectsEnd, so a light or camera keeps its label as long
    // as its section does not change.
    for (size_t i = scene.objectsEnd; i < scene.lines.size(); ++i)
        scanLine("light section line " + std::to_string(i - scene.objectsEnd), scene.lines[i]);
    // Moving objects changes the order in which references are met; sorted lists are equal
    // whenever the same references exist.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(RealScenes, AllAreThere) {
    EXPECT_GE(realScenes().size(), 18u) << "LW_TESTDATA/lws holds the real scenes";
}

TEST(RealScenes, EveryObjectIsCountedAndNamed) {
    for (const std::string &path : realScenes()) {
        const std::string text = readFileOrEmpty(path);
        const Scene scene = scanned(text);
        size_t objectLines = 0;
        // Counts the object lines a second way, straight from the text up to the light section, as
        // a check on the scan.
        for (const std::string &line : linesOf(text)) {
            if (startsWith(line, "AmbientColor")) break;
            objectLines += isObjectLine(line) ? 1 : 0;
        }
        EXPECT_GT(objectLines, 0u) << path;
        EXPECT_EQ(scene.objects.size(), objectLines) << path;
        for (const std::string &name : scene.objectNames) {
            EXPECT_FALSE(name.empty()) << path;
            EXPECT_EQ(name.find('/'), std::string::npos) << path << ": " << name;
            EXPECT_EQ(name.find('\\'), std::string::npos) << path << ": " << name;
        }
        // After sorting, equal names stand side by side, so finding no such pair means every name
        // is unique. Placing objects by name depends on that.
        std::vector<std::string> unique = scene.objectNames;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::adjacent_find(unique.begin(), unique.end()), unique.end()) << path;
    }
}

TEST(RealScenes, TheListAsWrittenGivesEveryLineBack) {
    for (const std::string &path : realScenes()) {
        const std::string text = readFileOrEmpty(path);
        const Scene scene = scanned(text);
        for (bool sortBones : {false, true}) {
            // An unedited list must change nothing, whether or not the bones are listed with the
            // objects.
            const std::string out = rewriteScene(scene, placeObjects(scene, editList(scene, sortBones), sortBones),
                                                 sortBones);
            EXPECT_EQ(linesOf(out), linesOf(text)) << path;
            // linesOf hides the kind of line end, so it is checked here on the first one: in
            // "LWSC\r\n" the LF is at 5 and the CR LF at 4. A lone LF would break the equation.
            EXPECT_EQ(out.find('\n'), out.find("\r\n") + 1) << path << ": lines end in CR LF";
        }
    }
}

TEST(RealScenes, ReversedAndBackKeepsObjectsAndReferences) {
    for (const std::string &path : realScenes()) {
        const std::string text = readFileOrEmpty(path);
        const Scene scene = scanned(text);
        std::vector<std::string> reversed = scene.objectNames;
        std::reverse(reversed.begin(), reversed.end());

        const std::string once = rewriteScene(scene, placeObjects(scene, joinList(reversed), false), false);
        const Scene turned = scanned(once);
        // Instance numbers follow the new order; the names themselves stay with their objects.
        ASSERT_EQ(turned.objectNames.size(), reversed.size()) << path;
        // Cuts the suffix before comparing. Two equal names reversed would read #2, #1, but the
        // new scan numbers them #1, #2 again. Without a suffix find gives npos and the whole name
        // is compared.
        for (size_t k = 0; k < reversed.size(); ++k)
            EXPECT_EQ(turned.objectNames[k].substr(0, turned.objectNames[k].find(" (#")),
                      reversed[k].substr(0, reversed[k].find(" (#")))
                << path;
        // Position k of the turned scene holds the object that reversed[k] named in the first one.
        // Passing reversed, and not the freshly numbered names, keeps each label with its object.
        EXPECT_EQ(references(turned, reversed), references(scene, scene.objectNames)) << path;
        EXPECT_EQ(turned.lines.size(), scene.lines.size()) << path;

        // The second list must use the names as the turned scene numbers them, because
        // placeObjects looks them up in that scene.
        std::vector<std::string> again = turned.objectNames;
        std::reverse(again.begin(), again.end());
        const std::string back = rewriteScene(turned, placeObjects(turned, joinList(again), false), false);
        // Reversing twice has to restore each line, which also shows that the renumbering can be
        // undone without loss.
        EXPECT_EQ(linesOf(back), linesOf(text)) << path;
    }
}

TEST(RealScenes, QuickDrawChassisMovedLastKeepsItsChildren) {
    const char *data = std::getenv("LW_TESTDATA");
    // Ends the test before the null pointer would be made into a string.
    ASSERT_NE(data, nullptr);
    // The same model in both reference forms: one scene with item IDs, one with plain object
    // numbers.
    for (const char *name : {"QuickDraw v.2.2.lws", "QuickDraw v.2.2_oldformat_56.lws"}) {
        const Scene scene = scanned(readFileOrEmpty(std::string(data) + "/lws/" + name));
        ASSERT_EQ(scene.objectNames.front(), "QuickDraw--Chasis.lwo" + std::string(scene.itemIdForm ? " <Layer 1>" : ""));
        // All objects but the first, with the first added at the end, so every other object moves
        // up one place.
        std::vector<std::string> order(scene.objectNames.begin() + 1, scene.objectNames.end());
        order.push_back(scene.objectNames.front());
        const Scene moved = scanned(rewriteScene(scene, placeObjects(scene, joinList(order), false), false));
        EXPECT_EQ(references(moved, order), references(scene, scene.objectNames)) << name;
        // The wheels were children of object 1 and now of the last object.
        const SceneObject &wheels = moved.objects[0];
        std::vector<std::string> parents;
        // The prefix "Parent" covers both ParentItem and ParentObject, so one loop serves the two
        // forms.
        for (size_t i = wheels.begin; i < wheels.end; ++i)
            if (startsWith(moved.lines[i], "Parent")) parents.emplace_back(moved.lines[i]);
        const std::string last = std::to_string(scene.objects.size());
        // The chassis is now the last object. The older form holds the object count itself, the
        // newer one the index from zero in hex: 13 is 19, the twentieth object. Comparing the
        // whole vector also requires that there is exactly one parent line.
        EXPECT_EQ(parents, (std::vector<std::string>{scene.itemIdForm ? "ParentItem 10000013" : "ParentObject " + last}))
            << name;
    }
}

}  // namespace
}  // namespace ordinex
