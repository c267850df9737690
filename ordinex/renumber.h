// The reference rules: every parent, target, goal and morph reference of a line, rewritten
// to the new numbering of the objects and bones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ordinex/listfile.h"
#include "ordinex/scan.h"

namespace ordinex {

// Where a line stands in the reordered scene.
enum class LineRole {
    Plain,            // header, light section, or an object's own settings
    InBoneParagraph,  // a line of a bone paragraph written with bone sorting
    AfterBones,       // after an object's first bone, outside a sorted bone paragraph
};

struct LineContext {
    LineRole role = LineRole::Plain;
    bool objectRegion = false;  // a line of an object block (not the header or light section)
    size_t owner = 0;           // the object (0-based) whose block the line belongs to
};

struct Renumbering {
    const Scene &scene;
    const Placement &placement;
    bool sortBones;
};

// Appends `line`, its references renumbered, and a CR LF to `out`. Returns false, appending
// nothing, when the line refers to an object or bone that is no longer written (the item
// loses that parent, target, goal or morph target). References that point outside the
// scene's objects are kept as they are.
bool renumberLine(std::string &out, std::string_view line, const LineContext &context, const Renumbering &r);

// The ID an item ID of the scene (an object 1OOOOOOO, a bone 4BBBOOOO) takes in the
// reordered scene: 0 when that object or bone is not written, nullopt when the ID names no
// object or bone of the scene (it is then kept as it is).
std::optional<uint32_t> renumberedItemId(uint32_t id, const Renumbering &r);

// Appends a plug-in's line that holds an item ID in decimal (0 for none), the ID renumbered
// (0 when its item is not written), and a CR LF. Other texts are kept.
void renumberPluginItemId(std::string &out, std::string_view line, const Renumbering &r);

// Appends `value` in hexadecimal, zero-padded to `width` digits.
void appendHex(std::string &out, uint64_t value, int width, bool upper);

}  // namespace ordinex
