// Item ids as the host numbers them, the same way scene files do: the type in the top hex
// digit (1 object, 2 light, 3 camera, 4 bone) and the zero-based index below it. A bone id
// holds the bone's index among its object's bones in the next three digits and its object's
// index in the last four (0x4BBBOOOO). 0 is "no item".
#pragma once

#include "lwhost/types.h"

#include <cstdint>

namespace lwsim {

enum class ItemKind { Object = LWI_OBJECT, Light = LWI_LIGHT, Camera = LWI_CAMERA, Bone = LWI_BONE };

inline constexpr uint32_t kIdTypeShift = 28;
inline constexpr uint32_t kMaxItemIndex = 0x0FFFFFFF;
inline constexpr uint32_t kMaxBoneIndex = 0xFFF;
inline constexpr uint32_t kMaxBoneObjectIndex = 0xFFFF;

constexpr uint32_t idTypeDigit(ItemKind kind) {
    switch (kind) {
    case ItemKind::Object: return 1;
    case ItemKind::Light: return 2;
    case ItemKind::Camera: return 3;
    default: return 4;
    }
}

constexpr uint32_t makeItemId(ItemKind kind, uint32_t index, uint32_t objectIndex = 0) {
    if (kind == ItemKind::Bone) return (4u << kIdTypeShift) | ((index & kMaxBoneIndex) << 16) | (objectIndex & 0xFFFF);
    return (idTypeDigit(kind) << kIdTypeShift) | (index & kMaxItemIndex);
}

struct DecodedId {
    bool valid = false;
    ItemKind kind = ItemKind::Object;
    uint32_t index = 0;        // bones: index among the object's bones
    uint32_t objectIndex = 0;  // bones only
};

constexpr DecodedId decodeItemId(uint32_t id) {
    DecodedId d;
    switch (id >> kIdTypeShift) {
    case 1: d.kind = ItemKind::Object; break;
    case 2: d.kind = ItemKind::Light; break;
    case 3: d.kind = ItemKind::Camera; break;
    case 4:
        d.kind = ItemKind::Bone;
        d.valid = true;
        d.index = (id >> 16) & kMaxBoneIndex;
        d.objectIndex = id & 0xFFFF;
        return d;
    default: return d;
    }
    d.valid = true;
    d.index = id & kMaxItemIndex;
    return d;
}

inline LWItemID toItemId(uint32_t id) { return reinterpret_cast<LWItemID>(static_cast<uintptr_t>(id)); }
inline uint32_t fromItemId(LWItemID id) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id)); }

}  // namespace lwsim
