/*
 * Walks the host's item chains into vectors and builds the bone name table and the picker rows
 * from them. Ids are copied out when a list is built, so it shows the scene as it was then.
 */
#include "bonewright/lists.h"

namespace bonewright {

namespace {

// Gives an empty text for a missing service or name, so callers can build a std::string without a
// null check.
const char *nameOf(const LWItemInfo3 *items, LWItemID id) {
    const char *name = items && items->name ? items->name(id) : nullptr;
    return name ? name : "";
}

}  // namespace

std::vector<LWItemID> itemsOfType(const LWItemInfo3 *items, LWItemType type) {
    std::vector<LWItemID> out;
    if (!items || !items->first || !items->next) return out;
    for (LWItemID id = items->first(type, LWITEM_NULL); id && static_cast<int>(out.size()) < kMaxListedItems;
         id = items->next(id))
        out.push_back(id);
    return out;
}

std::vector<LWItemID> bonesOf(const LWItemInfo3 *items, LWItemID object) {
    std::vector<LWItemID> out;
    if (!items || !items->first || !items->next || !object) return out;
    for (LWItemID id = items->first(LWI_BONE, object); id && static_cast<int>(out.size()) < kMaxListedItems;
         id = items->next(id))
        out.push_back(id);
    return out;
}

BoneTable::BoneTable(const LWItemInfo3 *items, LWItemID object) {
    for (LWItemID id : bonesOf(items, object)) add(nameOf(items, id), id);
}

LWItemID BoneTable::find(const std::string &name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? LWITEM_NULL : it->second;
}

void BoneTable::add(const std::string &name, LWItemID id) {
    // emplace leaves an existing entry alone, so the first bone of a name wins; a null id is
    // dropped because find returns null for an absent name.
    if (id) byName_.emplace(name, id);
}

std::vector<PickEntry> itemPickerEntries(const LWItemInfo3 *items) {
    std::vector<PickEntry> out;
    // This row must stay first: pickerIndexOf returns 0 for a null id and for one that isn't
    // listed.
    out.push_back({LWITEM_NULL, "(none)"});
    for (LWItemID obj : itemsOfType(items, LWI_OBJECT)) {
        const std::string objName = nameOf(items, obj);
        out.push_back({obj, objName});
        // Bone "Hand" of object "Body" reads "Hand<=Body", which tells equal bone names in
        // different objects apart.
        for (LWItemID bone : bonesOf(items, obj)) out.push_back({bone, nameOf(items, bone) + ("<=" + objName)});
    }
    for (LWItemID cam : itemsOfType(items, LWI_CAMERA)) out.push_back({cam, nameOf(items, cam)});
    for (LWItemID light : itemsOfType(items, LWI_LIGHT)) out.push_back({light, nameOf(items, light)});
    return out;
}

int pickerIndexOf(const std::vector<PickEntry> &entries, LWItemID id) {
    if (!id) return 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id) return static_cast<int>(i);
    return 0;
}

}  // namespace bonewright
