// resolveItemRef and findChannelOwner over the host's item and channel services.
#include "engine/item_refs.h"

#include <cctype>
#include <string>

#include "engine/call_slot.h"
#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix {

namespace {

enum class SlotCache { First, Second, None };

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool beginsIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view nameOf(const LWItemInfo &items, LWItemID item) noexcept {
    const char *name = items.name ? items.name(item) : nullptr;
    return name ? std::string_view(name) : std::string_view();
}

LWItemID parentOf(const LWItemInfo &items, LWItemID item) noexcept {
    return item && items.parent ? items.parent(item) : nullptr;
}

// Calls visit(item) for every item of the type (the bones of `object` for LWI_BONE) in the
// host's order until it returns true; returns that item or 0.
template <typename Visit>
LWItemID forEachItem(const LWItemInfo &items, LWItemType type, LWItemID object, Visit visit) {
    if (!items.first || !items.next) return nullptr;
    int walked = 0;
    for (LWItemID item = items.first(type, object); item && walked < kMaxItemWalk; item = items.next(item), ++walked)
        if (visit(item)) return item;
    return nullptr;
}

// Cameras, objects, the bones of each object (object by object), lights: the order of the
// name scan.
template <typename Match>
LWItemID scanItems(const LWItemInfo &items, Match match) {
    if (LWItemID hit = forEachItem(items, LWI_CAMERA, nullptr, match)) return hit;
    if (LWItemID hit = forEachItem(items, LWI_OBJECT, nullptr, match)) return hit;
    LWItemID boneHit = nullptr;
    forEachItem(items, LWI_OBJECT, nullptr, [&](LWItemID object) {
        boneHit = forEachItem(items, LWI_BONE, object, match);
        return boneHit != nullptr;
    });
    if (boneHit) return boneHit;
    return forEachItem(items, LWI_LIGHT, nullptr, match);
}

LWItemType typeOf(const LWItemInfo &items, LWItemID item) noexcept {
    return items.type ? items.type(item) : LWI_OBJECT;
}

// The object a bone belongs to: its nearest ancestor of object type.
LWItemID boneObject(const LWItemInfo &items, LWItemID bone) noexcept {
    LWItemID at = parentOf(items, bone);
    for (int walked = 0; at && walked < kMaxItemWalk; ++walked, at = parentOf(items, at))
        if (typeOf(items, at) == LWI_OBJECT) return at;
    return nullptr;
}

// The item before (step -1) or after (+1) `item` in the host's list of its type. The host
// names no item before another, so one walk of the list notes every item's predecessor; a
// noted one is used while the host's next of it is still the item (or the item still heads
// its list), so each lookup costs one host call instead of a walk.
LWItemID neighbour(PreviousItems &known, const LWItemInfo &items, LWItemID item, int step) {
    const LWItemType type = typeOf(items, item);
    LWItemID object = nullptr;
    if (type == LWI_BONE && !(object = boneObject(items, item))) return nullptr;
    if (step > 0) return items.next ? items.next(item) : nullptr;
    if (!items.first || !items.next) return nullptr;
    if (const auto noted = known.items.find(item); noted != known.items.end()) {
        const LWItemID previous = noted->second.previous;
        if (previous ? items.next(previous) == item : items.first(type, object) == item) return previous;
    }
    if (known.items.size() >= kMaxNotedItems) known.items.clear();
    const std::uint64_t walk = ++known.walks;
    LWItemID previous = nullptr;
    forEachItem(items, type, object, [&](LWItemID i) {
        auto [at, added] = known.items.try_emplace(i, PreviousItems::Noted{previous, walk});
        if (!added && at->second.walk == walk) return true;  // the host's list comes round again
        at->second = {previous, walk};
        previous = i;
        return known.items.size() >= kMaxNotedItems;
    });
    const auto noted = known.items.find(item);
    return noted != known.items.end() && noted->second.walk == walk ? noted->second.previous : nullptr;
}

LWItemID sibling(PreviousItems &known, const LWItemInfo &items, LWItemID item, int step) {
    LWItemID parent = parentOf(items, item);
    if (!parent) return neighbour(known, items, item, step);
    if (!items.firstChild || !items.nextChild) return nullptr;
    LWItemID previous = nullptr;
    int walked = 0;
    for (LWItemID child = items.firstChild(parent); child && walked < kMaxItemWalk;
         child = items.nextChild(parent, child), ++walked) {
        if (child == item) return step > 0 ? items.nextChild(parent, child) : previous;
        previous = child;
    }
    return nullptr;
}

enum class Kinship { None, Self, Parent, Root, Prev, Next, PrevSib, NextSib };

// SELF, PARENT and ROOT in any case; PREV, NEXT, PREVSIB and NEXTSIB exactly.
Kinship kinshipKeyword(std::string_view text) noexcept {
    if (equalIgnoringCase(text, "SELF")) return Kinship::Self;
    if (equalIgnoringCase(text, "PARENT")) return Kinship::Parent;
    if (equalIgnoringCase(text, "ROOT")) return Kinship::Root;
    if (text == "PREV") return Kinship::Prev;
    if (text == "NEXT") return Kinship::Next;
    if (text == "PREVSIB") return Kinship::PrevSib;
    if (text == "NEXTSIB") return Kinship::NextSib;
    return Kinship::None;
}

LWItemID kinship(PreviousItems &known, const LWItemInfo &items, LWItemID base, Kinship keyword) {
    if (!base) return nullptr;
    switch (keyword) {
    case Kinship::Self: return base;
    case Kinship::Parent: return parentOf(items, base);
    case Kinship::Root: return topmostAncestor(items, base);
    case Kinship::Prev: return neighbour(known, items, base, -1);
    case Kinship::Next: return neighbour(known, items, base, +1);
    case Kinship::PrevSib: return sibling(known, items, base, -1);
    case Kinship::NextSib: return sibling(known, items, base, +1);
    default: return nullptr;
    }
}

LWItemID baseItem(ExprInstance &inst) {
    return inst.kind == InstanceKind::Channel ? findChannelOwner(inst) : inst.itemId;
}

// Prefix mode: the first item in scan order whose name begins with the prefix and whose
// topmost ancestor is `root`.
LWItemID findByPrefix(const LWItemInfo &items, std::string_view prefix, LWItemID root) {
    if (!root) return nullptr;
    return scanItems(items, [&](LWItemID item) {
        return beginsIgnoringCase(nameOf(items, item), prefix) && topmostAncestor(items, item) == root;
    });
}

LWItemID findByName(ModuleState &state, const LWItemInfo &items, std::string_view text) {
    NameCache &cache = state.nameCache;
    if (cache.resetFlag) {
        cache.lastName.clear();
        cache.lastResult = nullptr;
        cache.resetFlag = false;
    }
    if (text.size() > kArgTextCapacity) text = text.substr(0, kArgTextCapacity);
    // A memo of a miss is not trusted: an unknown name is looked for again (it fails anyway).
    if (cache.lastResult && cache.lastName.view() == text) return cache.lastResult;
    LWItemID item = cache.find(text);
    if (!item) {
        item = scanItems(items, [&](LWItemID i) { return equalIgnoringCase(nameOf(items, i), text); });
        if (item) cache.insert(text, item);
    }
    cache.lastName = text;
    cache.lastResult = item;
    return item;
}

LWItemID resolve(ModuleState &state, ExprInstance &inst, CallSlot *slot, std::string_view text, SlotCache use,
                 int depth);

// LIKEME(ref): the item of ref's hierarchy whose name begins like the instance's own item's.
LWItemID likeMe(ModuleState &state, ExprInstance &inst, CallSlot *slot, std::string_view text, int depth) {
    const LWItemInfo &items = *inst.host.itemInfo;
    std::string_view ref = text.substr(7);
    if (!ref.empty() && ref.back() == ')') ref.remove_suffix(1);
    // The inner reference reads and writes no slot cache: the slot keeps the final item only.
    const LWItemID root = resolve(state, inst, slot, ref, SlotCache::None, depth + 1);
    if (!root) return nullptr;
    std::string_view own = nameOf(items, inst.itemId);
    if (const std::size_t clone = own.find(" ("); clone != std::string_view::npos) own = own.substr(0, clone);
    const std::string prefix(own);  // the host's name buffer may change during the scan
    return findByPrefix(items, prefix, root);
}

LWItemID resolve(ModuleState &state, ExprInstance &inst, CallSlot *slot, std::string_view text, SlotCache use,
                 int depth) {
    if (slot && use == SlotCache::First && slot->cacheItem) return slot->cacheItem;
    if (slot && use == SlotCache::Second && slot->cacheItem2) return slot->cacheItem2;
    if (!inst.host.itemInfo || depth > 8) return nullptr;  // LIKEME(LIKEME(...)) nests a few times at most
    const LWItemInfo &items = *inst.host.itemInfo;

    LWItemID item = nullptr;
    if (const Kinship keyword = kinshipKeyword(text); keyword != Kinship::None) {
        item = kinship(state.previousItems, items, baseItem(inst), keyword);
    } else if (text.substr(0, 3) == "VTX") {
        std::string_view prefix = text.size() > 4 ? text.substr(4) : std::string_view();
        if (!prefix.empty()) prefix.remove_suffix(1);
        item = findByPrefix(items, prefix, topmostAncestor(items, baseItem(inst)));
    } else if (inst.kind != InstanceKind::Channel && text.substr(0, 7) == "LIKEME(") {
        item = likeMe(state, inst, slot, text, depth);
    } else if (equalIgnoringCase(text, "ACTIVECAM")) {
        const auto *scene2 = inst.host.global
                                 ? static_cast<const LWSceneInfo2 *>(inst.host.global(LWSCENEINFO2_GLOBAL, GFUSE_TRANSIENT))
                                 : nullptr;
        item = scene2 && scene2->renderCamera ? scene2->renderCamera(0.0) : nullptr;
    } else {
        item = findByName(state, items, text);
    }

    if (slot && item && use == SlotCache::First) slot->cacheItem = item;
    if (slot && item && use == SlotCache::Second) slot->cacheItem2 = item;
    return item;
}

}  // namespace

LWItemID topmostAncestor(const LWItemInfo &items, LWItemID item) noexcept {
    LWItemID top = item;
    for (int walked = 0; top && walked < kMaxItemWalk; ++walked) {
        LWItemID parent = parentOf(items, top);
        if (!parent) break;
        top = parent;
    }
    return top;
}

LWItemID resolveItemRef(ModuleState &state, ExprInstance &inst, CallSlot &slot, std::string_view text) {
    return resolve(state, inst, &slot, text, SlotCache::First, 0);
}

LWItemID resolveItemRef2(ModuleState &state, ExprInstance &inst, CallSlot &slot, std::string_view text) {
    return resolve(state, inst, &slot, text, SlotCache::Second, 0);
}

LWItemID findChannelOwner(ExprInstance &inst) {
    if (inst.kind != InstanceKind::Channel) return nullptr;
    // A cursor found for another channel (the handler was handed a new one) is stale.
    if (inst.refCursor && inst.refCursor != inst.itemId && inst.refCursorChannel == inst.itemId) return inst.refCursor;
    inst.refCursor = inst.itemId;
    inst.refCursorChannel = inst.itemId;
    const LWChannelInfo *channels = inst.host.channelInfo;
    const auto *items = inst.host.global
                            ? static_cast<const LWItemInfo3 *>(inst.host.global(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT))
                            : nullptr;
    if (!channels || !channels->channelParent || !items || !items->chanGroup || !inst.itemId) return nullptr;

    LWChanGroupID top = channels->channelParent(drivenChannel(inst));
    for (int walked = 0; top && channels->groupParent && walked < kMaxItemWalk; ++walked) {
        LWChanGroupID parent = channels->groupParent(top);
        if (!parent) break;
        top = parent;
    }
    if (!top) return nullptr;

    // LWItemInfo3 begins with the entries of LWItemInfo, in the same order.
    LWItemInfo base{items->first, items->next,   items->firstChild, items->nextChild, items->parent, items->target,
                    items->goal,  items->type,   items->name,       items->param,     items->limits};
    auto owns = [&](LWItemID item) { return items->chanGroup(item) == top; };
    LWItemID owner = forEachItem(base, LWI_CAMERA, nullptr, owns);
    if (!owner) owner = forEachItem(base, LWI_LIGHT, nullptr, owns);
    if (!owner)
        forEachItem(base, LWI_OBJECT, nullptr, [&](LWItemID object) {
            if (owns(object)) owner = object;
            else owner = forEachItem(base, LWI_BONE, object, owns);
            return owner != nullptr;
        });
    if (owner) inst.refCursor = owner;
    return owner;
}

}  // namespace vantrix
