// The editable object list "Edit.me": written from the scan, read back as the new order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ordinex/progress.h"
#include "ordinex/scan.h"

namespace ordinex {

inline constexpr const char *kListFileName = "Edit.me";

// The list: one line per object in scene order and, when bones are sorted, the bone lines
// of each object after its line. Lines end in CR LF.
std::string editList(const Scene &scene, bool sortBones);

// The new order read from an edited list.
struct Placement {
    std::vector<size_t> objectOrder;     // old object indices in list order (a line listed twice places its object twice)
    std::vector<size_t> oldToNew;        // per old object: its 1-based new position, 0 when not listed
    std::vector<size_t> boneOrder;       // listed bones, grouped by object, each group in list order
    std::vector<size_t> boneOrderBegin;  // per object k: its listed bones are boneOrder[begin[k], begin[k+1])
    std::vector<size_t> newBone;         // per bone: its 1-based number within its object, 0 when not written
    size_t listedLines = 0;              // non-empty lines of the list
    size_t skippedLines = 0;             // lines that named no object or bone
};

// Matches every non-empty list line against the object names (and, when bones are sorted,
// the bone lines) of the scene. A bone stays with its own object wherever its line stands;
// the bones of an object that is not listed are not written. `report` follows the lines.
Placement placeObjects(const Scene &scene, std::string_view editedList, bool sortBones,
                       const ProgressMeter::Report &report = {});

}  // namespace ordinex
