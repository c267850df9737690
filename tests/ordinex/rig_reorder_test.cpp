// A rigged biped reordered end to end: the built `lwsim run` rigs examples/biped.lws with
// the bonewright module, the control nulls are keyed, the built ordinex reorders the scene
// (scripted, with and without bone sorting), and every parent, goal, target and follower
// source still names the item it named before, and `lwsim play` gives every item the same
// motion as in the original.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "fixtures.h"

namespace ordinex {
namespace {

using test::TempDir;

// Wraps text in single quotes for a POSIX shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'. Paths with spaces then reach a command as
// one argument.
std::string quote(const std::string &text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// An unset variable gives the current directory; one that is set but empty gives an empty string.
std::string env(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : ".";
}

// std::system returns a wait status, not an exit code, so it is decoded here. A shell ended by a
// signal gives -1, which can't equal a real exit code (0 to 255).
int shell(const std::string &command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Strips spaces and tabs at both ends; blank text comes back empty, and std::stoul would throw on
// that.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Returns the rest of the line after the given number of single spaces, so a name that contains
// spaces stays whole: "AddNullObject 10000001 Left Foot" with 2 gives "Left Foot". Two spaces in a
// row count as two words. A line with too few words gives an empty string.
std::string afterWord(const std::string &line, int words) {
    size_t at = 0;
    for (int w = 0; w < words && at != std::string::npos; ++w) {
        at = line.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? "" : line.substr(at);
}

// Every item of a scene by name, with the names its references point to.
struct ItemLinks {
    // Empty means the item has no such line, while a line with ID 0 is stored as "(none)", so the
    // two cases compare as different.
    std::string parent, goal, target;
    // Two entries for each Trailwright handler, in file order, so swapped sources count as a
    // change.
    std::vector<std::string> followerSources;
    bool operator==(const ItemLinks &) const = default;
};

// Two passes, because a reference may stand in the file before the item it names. Names replace
// IDs in the result since a reorder renumbers items. Items that share a name would share one
// entry, so names need to be unique.
std::map<std::string, ItemLinks> linksByName(const std::string &text) {
    const std::vector<std::string> lines = test::linesOf(text);
    // Pass 1: item IDs to names.
    std::map<uint32_t, std::string> names;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        // IDs are read as hexadecimal; std::stoul throws when the word is missing.
        const auto id = [&](int word) { return static_cast<uint32_t>(std::stoul(afterWord(line, word), nullptr, 16)); };
        // A null or object layer has its name on the same line as the ID. Bones, lights and
        // cameras have it on the following line, after one keyword.
        if (line.rfind("AddNullObject ", 0) == 0) names[id(1)] = afterWord(line, 2);
        else if (line.rfind("LoadObjectLayer ", 0) == 0) names[id(2)] = afterWord(line, 3);
        else if (line.rfind("AddBone ", 0) == 0 && i + 1 < lines.size()) names[id(1)] = afterWord(lines[i + 1], 1);
        else if (line.rfind("AddLight ", 0) == 0 && i + 1 < lines.size()) names[id(1)] = afterWord(lines[i + 1], 1);
        else if (line.rfind("AddCamera ", 0) == 0 && i + 1 < lines.size()) names[id(1)] = afterWord(lines[i + 1], 1);
    }
    // An ID that belongs to no item keeps its number in the text, so a dangling reference shows up
    // in the failure message.
    const auto nameOf = [&](uint32_t id) {
        if (id == 0) return std::string("(none)");
        const auto it = names.find(id);
        return it == names.end() ? "(unknown " + std::to_string(id) + ")" : it->second;
    };
    // Pass 2: each item's references.
    std::map<std::string, ItemLinks> links;
    // The item whose block is being read. Reference lines belong to the item most recently
    // started, and lines before the first item are skipped.
    std::string current;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        for (const char *start : {"AddNullObject ", "LoadObjectLayer ", "AddBone ", "AddLight ", "AddCamera "}) {
            if (line.rfind(start, 0) != 0) continue;
            const std::string word = line.substr(0, line.find(' '));
            // An object line has its layer number ahead of the ID, which moves the ID to the
            // second word.
            const int idWord = word == "LoadObjectLayer" ? 2 : 1;
            current = nameOf(static_cast<uint32_t>(std::stoul(afterWord(line, idWord), nullptr, 16)));
            // Creates the entry even if the item has no references, so that comparing map sizes
            // also detects lost or added items.
            links[current];
        }
        if (current.empty()) continue;
        ItemLinks &item = links[current];
        // A lambda, so the number is parsed after a prefix has matched; on an unrelated line
        // std::stoul could throw.
        const auto target = [&] { return nameOf(static_cast<uint32_t>(std::stoul(afterWord(line, 1), nullptr, 16))); };
        if (line.rfind("ParentItem ", 0) == 0) item.parent = target();
        else if (line.rfind("GoalItem ", 0) == 0) item.goal = target();
        else if (line.rfind("TargetItem ", 0) == 0) item.target = target();
        else if (line == "Plugin ItemMotionHandler 1 Trailwright" && i + 3 < lines.size()) {
            // The handler's sources sit two and three lines below its header and are decimal,
            // unlike the hexadecimal IDs elsewhere: 10000001 in an AddNullObject line is 268435457
            // here.
            item.followerSources.push_back(nameOf(static_cast<uint32_t>(std::stoul(trimmed(lines[i + 2])))));
            item.followerSources.push_back(nameOf(static_cast<uint32_t>(std::stoul(trimmed(lines[i + 3])))));
        }
    }
    return links;
}

// Keys the rotation channels of every null: a different turn for each, so that a follower or
// a goal that reads the wrong null moves differently.
std::string keyTheNulls(const std::string &text) {
    std::vector<std::string> lines = test::linesOf(text);
    std::string out;
    // Counts from 1 at the first null, so that its channel 3 also gets a turn other than zero.
    int nullNumber = 0, channel = -1;
    bool inNull = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (line.rfind("AddNullObject ", 0) == 0) inNull = true, ++nullNumber;
        else if (line.rfind("AddBone", 0) == 0 || line.rfind("LoadObject", 0) == 0 || line.rfind("Amb", 0) == 0)
            inNull = false;
        if (line.rfind("Channel ", 0) == 0) channel = std::stoi(line.substr(8));
        out += line + "\n";
        // The envelope's opening line is followed by its key count and first key. The count
        // becomes 2, the first key is kept and a second is added at time 1. This relies on the
        // envelope having exactly one key beforehand.
        if (inNull && channel >= 3 && channel <= 5 && line == "{ Envelope" && i + 2 < lines.size()) {
            // For the third null and channel 4 this is 0.05 * 3 + 0.2 * 1 = 0.35. Within one
            // channel no two nulls get the same value.
            const double turn = 0.05 * nullNumber + 0.2 * (channel - 3);
            out += "  2\n" + lines[i + 2] + "\n  Key " + std::to_string(turn) + " 1 0 0 0 0 0 0 0\n";
            // The count and first key are already written, so the loop must not copy them again.
            i += 2;
        }
    }
    return out;
}

// The light hangs from a bone, the camera looks at a null: references in the light section.
std::string linkLightAndCamera(const std::string &text, const std::string &boneId, const std::string &nullId) {
    std::string out = text;
    const size_t light = out.find("LightName Light\n");
    // 16 is the length of the matched line with its newline, so the new line lands right below the
    // name, inside the light's block. The scene must contain this exact line.
    out.insert(light + 16, "ParentItem " + boneId + "\n");
    const size_t camera = out.find("CameraName Camera\n");
    // The camera is searched for after the light's insertion, so its position already allows for
    // the added text; 18 is again the matched length.
    out.insert(camera + 18, "TargetItem " + nullId + "\n");
    return out;
}

std::string idOfBone(const std::string &text, const std::string &name) {
    // The newlines on both sides force a whole-name match, so a longer bone name with the same
    // beginning or end is not taken.
    const size_t at = text.find("\nBoneName " + name + "\n");
    // The ID is on the nearest AddBone line above the name: 8 characters of keyword and space,
    // then 8 hexadecimal digits.
    const size_t line = text.rfind("AddBone ", at);
    return text.substr(line + 8, 8);
}

std::string idOfNull(const std::string &text, const std::string &name) {
    // On an AddNullObject line the 8 digits of the ID stand directly before the space and the
    // name. The first line ending in this name must be that one.
    const size_t at = text.find(" " + name + "\n");
    return text.substr(at - 8, 8);
}

// `lwsim play` rows keyed by frame and item name, the values as numbers.
std::map<std::string, std::vector<double>> motion(const std::string &csv) {
    std::map<std::string, std::vector<double>> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the header
    // The item's id comes last; a reorder changes it, so the comparison leaves it out.
    const bool idColumn = line.size() >= 3 && line.compare(line.size() - 3, 3, ",id") == 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string frame, item, value;
        std::getline(fields, frame, ',');
        std::getline(fields, item, ',');
        // Keys look like "5 Rig_Head". Rows with the same frame and name would append to one
        // vector, and the later size checks would still compare them in order.
        std::vector<double> &values = rows[frame + " " + item];
        while (std::getline(fields, value, ',')) values.push_back(std::stod(value));
        if (idColumn && !values.empty()) values.pop_back();
    }
    return rows;
}

// SetUp builds one animated scene in a temporary directory. reorder() writes a fresh copy of it
// for each case, and play() turns a scene file there into CSV text for motion().
class RigReorder : public testing::Test {
protected:
    RigReorder() : bin(env("LW_BIN_DIR")), source(env("LW_SOURCE_DIR")) {}

    // Rigs the example biped and keys its nulls: the scene every case starts from.
    void SetUp() override {
        for (const char *name : {"biped.lws", "biped.lwo", "biped-rig.answers"})
            std::filesystem::copy_file(source + "/examples/" + name, dir / name);
        // The command changes into the temporary directory first, so the relative file names
        // resolve there. A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(shell("cd " + quote(dir.path()) + " && " + quote(bin + "/lwsim") +
                        " run biped.lws --generic Bonewright --answers biped-rig.answers -o rigged.lws --modules " +
                        quote(bin) + " >rig.out 2>&1"),
                  0)
            << readFileOrEmpty(dir / "rig.out");
        const std::string rigged = readFileOrEmpty(dir / "rigged.lws");
        ASSERT_NE(rigged.find("Trailwright"), std::string::npos);
        // The IDs come from the rigged text, yet hold for the keyed text too, since keying
        // rewrites envelope lines and leaves item lines alone.
        animated = linkLightAndCamera(keyTheNulls(rigged), idOfBone(rigged, "B_L_Hand"), idOfNull(rigged, "Rig_Head"));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // another program reads it.
        std::ofstream(dir / "animated.lws", std::ios::binary) << animated;
        ::mkdir((dir / "home").c_str(), 0755);
    }

    std::string play(const std::string &scene) {
        const std::string out = scene + ".csv";
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
        // The caller's row counts stop the test if the output is unusable.
        EXPECT_EQ(shell("cd " + quote(dir.path()) + " && " + quote(bin + "/lwsim") + " play " + quote(scene) +
                        " --frames 0:30:5 --csv --modules " + quote(bin) + " >" + quote(out) + " 2>play.err"),
                  0)
            << readFileOrEmpty(dir / "play.err");
        return readFileOrEmpty(dir / out);
    }

    // Reorders a copy of the animated scene named `name` with the "editor" `editorBody`.
    std::string reorder(const std::string &name, const std::string &editorBody, bool sortBones) {
        const std::string scene = dir / (name + ".lws");
        std::ofstream(scene, std::ios::binary) << animated;
        const std::string editor = dir / (name + ".editor");
        std::ofstream(editor) << "#!/bin/sh\n" << editorBody;
        ::chmod(editor.c_str(), 0755);
        // The first scripted answer decides on bone sorting; the remaining ones are the same in
        // both modes.
        std::ofstream(dir / "answers") << (sortBones ? "y\n" : "n\n") << "n\nx\n";
        // Standard input is /dev/null, so a read from it ends at once and can't hang the test.
        const int status = shell("cd " + quote(dir.path()) + " && ORDINEX_HOME=" + quote(dir / "home") +
                                 " ORDINEX_SCRIPT=" + quote(dir / "answers") + " " + quote(bin + "/ordinex") +
                                 " --editor " + quote(editor) + " " + quote(scene) + " >ordinex.out 2>&1 </dev/null");
        EXPECT_EQ(status, 0) << readFileOrEmpty(dir / "ordinex.out");
        return readFileOrEmpty(dir / (name + "_Ordx.lws"));
    }

    const std::string bin, source;
    TempDir dir;
    // Text of the prepared scene; reorder() does not change it, so no case builds on the result of
    // another.
    std::string animated;
};

TEST_F(RigReorder, EveryReferenceAndEveryMotionSurvives) {
    const std::map<std::string, ItemLinks> before = linksByName(animated);
    // The rig as the builder made it: followers, goals and bone parents to check.
    size_t followers = 0, goals = 0, boneParents = 0;
    for (const auto &[name, item] : before) {
        followers += item.followerSources.empty() ? 0 : 1;
        goals += item.goal.empty() ? 0 : 1;
        boneParents += name.rfind("B_", 0) == 0 && item.parent.rfind("B_", 0) == 0 ? 1 : 0;
    }
    // Lower bounds keep the comparison from passing on a scene that has hardly any references to
    // break.
    ASSERT_GE(followers, 10u);
    ASSERT_GE(goals, 9u);
    ASSERT_GE(boneParents, 20u);
    // Confirms that the two inserted lines landed in the intended blocks and carry the right IDs.
    EXPECT_EQ(before.at("Light").parent, "B_L_Hand");
    EXPECT_EQ(before.at("Camera").target, "Rig_Head");
    const std::map<std::string, std::vector<double>> original = motion(play("animated.lws"));
    ASSERT_GT(original.size(), 400u);

    struct Case {
        const char *name;
        const char *editor;
        bool sortBones;
    };
    // Each script gets the list file as $1 and goes through list.tmp, since redirecting straight
    // to $1 would empty it before it was read. For lines a, b, c, tac gives c, b, a, and the tail
    // and head pair gives b, c, a.
    const Case cases[] = {
        {"reversed", "tac \"$1\" > list.tmp && mv list.tmp \"$1\"\n", false},
        {"reversed-sorted", "tac \"$1\" > list.tmp && mv list.tmp \"$1\"\n", true},
        // The mesh and its bones moved last, the bones otherwise in their order.
        {"mesh-last", "{ tail -n +2 \"$1\"; head -n 1 \"$1\"; } > list.tmp && mv list.tmp \"$1\"\n", false},
        {"mesh-last-sorted",
         "{ grep -v -e '^biped' \"$1\"; grep -e '^biped' \"$1\"; } > list.tmp && mv list.tmp \"$1\"\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reordered = reorder(c.name, c.editor, c.sortBones);
        ASSERT_FALSE(reordered.empty());
        // Without this, a run that left the scene untouched would pass all the comparisons below.
        EXPECT_NE(reordered, animated);
        const std::map<std::string, ItemLinks> after = linksByName(reordered);
        // Equal sizes, together with each old name being found below, mean that both scenes hold
        // the same set of names.
        ASSERT_EQ(after.size(), before.size());
        for (const auto &[name, item] : before) {
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_EQ(after.at(name).parent, item.parent) << name;
            EXPECT_EQ(after.at(name).goal, item.goal) << name;
            EXPECT_EQ(after.at(name).target, item.target) << name;
            EXPECT_EQ(after.at(name).followerSources, item.followerSources) << name;
        }
        const std::map<std::string, std::vector<double>> moved = motion(play(std::string(c.name) + "_Ordx.lws"));
        ASSERT_EQ(moved.size(), original.size());
        size_t differing = 0;
        for (const auto &[key, values] : original) {
            const auto it = moved.find(key);
            ASSERT_NE(it, moved.end()) << key;
            // Must come before the loop below, which indexes both vectors with the same range.
            ASSERT_EQ(it->second.size(), values.size()) << key;
            bool same = true;
            // A NaN on either side fails the <= test and so counts as a difference.
            for (size_t v = 0; v < values.size(); ++v) same = same && std::fabs(it->second[v] - values[v]) <= 1e-6;
            // Each differing row is counted, but just the first five are named: 40 bad rows give
            // five messages, and the final check reports the total.
            if (!same && ++differing <= 5) ADD_FAILURE() << key << " moves differently";
        }
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace ordinex
