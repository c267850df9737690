// The scene scan: validation, the object and bone tables and their list names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordinex {

inline bool startsWith(std::string_view line, std::string_view text) {
    return line.size() >= text.size() && line.compare(0, text.size(), text) == 0;
}

// A line that starts an object: a null object or a mesh object (or one layer of it).
inline bool isObjectLine(std::string_view line) {
    return startsWith(line, "AddNullObject") || startsWith(line, "LoadObject");
}

// A bone paragraph: its "AddBone" line up to the next terminator line.
struct SceneBone {
    size_t begin = 0;        // the "AddBone" line
    size_t end = 0;          // first line after the paragraph
    size_t trimmedEnd = 0;   // `end` without the paragraph's trailing empty lines
    size_t object = 0;       // owning object, 0-based
};

// One object: its block of lines from the object line up to the next object line or the
// light section; with bones, the block holds the head, the bone paragraphs and the tail.
struct SceneObject {
    size_t begin = 0;       // the object line
    size_t end = 0;         // first line after the block
    size_t firstBone = 0;   // first "AddBone" line of the block, `end` without bones
    size_t boneBegin = 0;   // its bones in Scene::bones: [boneBegin, boneEnd)
    size_t boneEnd = 0;
    size_t boneCount() const { return boneEnd - boneBegin; }
};

// What a line is to the renumbering, beyond its keyword: lines inside a plug-in block
// belong to the plug-in's own format and are copied as they are, except the item IDs of a
// format this program knows.
enum class LineKind : uint8_t {
    Scene,         // an ordinary scene line
    InPlugin,      // inside a plug-in block: copied unchanged
    PluginItemId,  // inside a plug-in block, an item ID in decimal (a follower's source)
};

struct Scene {
    // The scene's bytes; `lines` point into them (held apart so that moving a Scene keeps them).
    std::unique_ptr<const std::string> text;
    std::vector<std::string_view> lines;
    long version = 0;                      // the number on the second line
    bool itemIdForm = false;               // parent references by item ID ("ParentItem")
    bool explicitIds = false;              // object and bone lines carry their own item IDs
    size_t objectsBegin = 0;               // first object line (the header ends here)
    size_t objectsEnd = 0;                 // first line of the light section ("AmbientColor")
    std::vector<SceneObject> objects;
    std::vector<SceneBone> bones;          // every object's bones, object by object
    std::vector<std::string> objectNames;  // list names, instance-suffixed
    std::vector<std::string> boneLines;    // bone list lines, parallel to `bones`
    std::vector<LineKind> lineKinds;       // per line; empty when the scene has no plug-in block
    size_t foreignPluginBlocks = 0;        // plug-in blocks of servers whose data this program cannot read

    LineKind kindOf(size_t line) const { return lineKinds.empty() ? LineKind::Scene : lineKinds[line]; }
};

// The list name of an object whose line names nothing (a null without a name).
inline constexpr const char *kUnnamedObject = "(no name)";

// Reads a scene from its bytes: nullopt when the text is not a scene (its first line does
// not begin "LWSC"), else the tables and list names of every object and bone.
std::optional<Scene> scanScene(std::string text);

}  // namespace ordinex
