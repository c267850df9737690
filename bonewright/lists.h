// Item lists: the bones of an object, items of a type, bone lookup by name and the
// entries of the follower's item pickers.
#pragma once

#include "lwhost/items.h"

#include <map>
#include <string>
#include <vector>

namespace bonewright {

// Upper bound on any walk of the host's item lists (a broken list must not loop forever).
constexpr int kMaxListedItems = 1 << 20;

std::vector<LWItemID> itemsOfType(const LWItemInfo3 *items, LWItemType type);
std::vector<LWItemID> bonesOf(const LWItemInfo3 *items, LWItemID object);

// Bones of one object by exact name; the first bone of a name wins.
class BoneTable {
public:
    BoneTable() = default;
    BoneTable(const LWItemInfo3 *items, LWItemID object);
    LWItemID find(const std::string &name) const;
    void add(const std::string &name, LWItemID id);
    bool contains(const std::string &name) const { return find(name) != LWITEM_NULL; }

private:
    std::map<std::string, LWItemID> byName_;
};

struct PickEntry {
    LWItemID id;
    std::string label;
};

// "(none)", every object followed by its bones (bone name + "<=" + object name),
// then the cameras, then the lights.
std::vector<PickEntry> itemPickerEntries(const LWItemInfo3 *items);
int pickerIndexOf(const std::vector<PickEntry> &entries, LWItemID id);  // 0 ("(none)") when absent

}  // namespace bonewright
