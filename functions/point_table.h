// A point table: an object's points in the host's scan order, each with its id and base
// position, read once through the object's mesh info and owned by a call slot (or by a morph
// instance for its own object). The morph targets that name a morph map of the driven object
// ("ENDO:name") are tables of the points the map covers, with the map's offsets added.
#ifndef VANTRIX_FUNCTIONS_POINT_TABLE_H
#define VANTRIX_FUNCTIONS_POINT_TABLE_H

#include <array>
#include <string_view>
#include <vector>

#include "engine/call_slot.h"
#include "lwhost/lwhost.h"

namespace vantrix {

struct PointEntry {
    LWPntID id = nullptr;
    std::array<float, 3> position{};  // base (undeformed) position
};

struct PointTable : SlotResource {
    std::vector<PointEntry> points;
    LWMeshInfoID meshInfo = nullptr;  // the host's mesh info the table was read through

    PointTable();
    ~PointTable();
    PointTable(const PointTable &) = delete;
    PointTable &operator=(const PointTable &) = delete;

    int size() const noexcept { return static_cast<int>(points.size()); }
    // The entry of a point id, trying `hint` first; null when the table has none.
    const PointEntry *find(LWPntID id, int hint) const noexcept;
};

// Why a table could not be built.
enum class PointTableFailure { None, NoMesh, Empty, NoMemory };

// Reads the object's points (scan order, then base positions). Returns the table, or null and
// the reason; the mesh info is released on failure.
PointTable *readPointTable(const LWObjectInfo *objects, LWItemID object, PointTableFailure &failure);
// The points of `own` that the morph map `mapName` (type MORF) of the same mesh covers, with
// the map's offsets added to their base positions. Null when the map is missing.
PointTable *readMorphMapTable(const PointTable &own, std::string_view mapName);

// The table a slot owns in its buffer `which` (0 or 1), or null.
inline PointTable *slotPointTable(const CallSlot &slot, int which) noexcept {
    return static_cast<PointTable *>(slot.buffer[which & 1]);
}

}  // namespace vantrix

#endif
