// Slot registration with de-duplication, placeholders, and the release of what slots own.
#include "engine/call_slot.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/errors.h"
#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix {

namespace {

constexpr const char *kOverflowMessage =
    "Internal Error - optimizer overflow! Please change the setting in vtxopts.cfg to a higher value";

bool sameNumber(double a, double b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }

bool sameCall(const CallSlot &a, const CallSlot &b) noexcept {
    if (a.kind != b.kind || a.group != b.group || a.component != b.component) return false;
    if (!sameNumber(a.param1, b.param1) || !sameNumber(a.param2, b.param2) || !sameNumber(a.constArg, b.constArg) ||
        !sameNumber(a.param3, b.param3) || !sameNumber(a.param4, b.param4) || !sameNumber(a.param5, b.param5) ||
        !sameNumber(a.param6, b.param6))
        return false;
    for (int k = 0; k < kMaxCallArgs; ++k)
        if (a.args[k].view() != b.args[k].view()) return false;
    return true;
}

}  // namespace

void releaseSlotResource(SlotResource *&resource) noexcept {
    if (!resource) return;
    SlotResource *r = resource;
    resource = nullptr;
    if (r->destroy) r->destroy(r);
}

bool SlotTable::reach(int index) {
    if (index < 0 || index >= capacity_) return false;
    while (made() <= index) {
        auto chunk = std::make_unique<Chunk>();  // zero-filled
        for (CallSlot &slot : chunk->slots) slot.cacheTime = slot.value = UNSET;
        chunks_.push_back(std::move(chunk));
    }
    return true;
}

int effectiveSlotCapacity(int requested) noexcept {
    if (requested < 1) return 1;
    return requested > kMaxSlotCapacity ? kMaxSlotCapacity : requested;
}

void blankSlot(CallSlot &record) noexcept {
    std::memset(static_cast<void *>(&record), 0, sizeof record);
    record.kind = -1;
    record.cacheTime = record.param1 = record.param2 = UNSET;
    record.value = record.aux = record.constArg = UNSET;
    record.param3 = record.param4 = record.param5 = record.param6 = UNSET;
    record.scratch[0] = record.scratch[1] = record.scratch[2] = UNSET;
}

int registerSlot(ModuleState &state, ExprInstance &inst, const CallSlot &record) {
    for (int i = 0; i < inst.slotCount; ++i)
        if (sameCall(inst.slots[i], record)) return i;

    if (inst.slotCount >= inst.slots.capacity()) {
        showError(state, inst, nullptr, kOverflowMessage);
        return -1;
    }
    inst.slots.reach(inst.slotCount);  // a failed allocation throws out to the host entry point
    const int index = inst.slotCount++;
    CallSlot &slot = inst.slots[index];
    slot.kind = record.kind;
    for (int k = 0; k < kMaxCallArgs; ++k) slot.args[k] = record.args[k].view();
    slot.group = record.group;
    slot.component = record.component;
    slot.param1 = record.param1;
    slot.param2 = record.param2;
    slot.constArg = record.constArg;
    slot.param3 = record.param3;
    slot.param4 = record.param4;
    slot.param5 = record.param5;
    slot.param6 = record.param6;
    slot.timeIsT = record.timeIsT;
    slot.cacheTime = slot.value = slot.aux = UNSET;
    slot.scratch[0] = slot.scratch[1] = slot.scratch[2] = UNSET;
    // Both resolved items go: a second item kept from an earlier compile could name
    // another slot's item after a recompile.
    slot.cacheItem = nullptr;
    slot.cacheItem2 = nullptr;
    slot.cacheTexture = nullptr;  // a texture is looked up again by name after a recompile
    slot.driving = DrivingMemo{};
    // freeSlots released what the record owned before; nothing is left to leak here.
    slot.handle[0] = slot.handle[1] = nullptr;
    slot.buffer[0] = slot.buffer[1] = nullptr;
    return index;
}

PlaceholderText placeholderText(int index) noexcept {
    PlaceholderText p{};
    if (index < 0 || index > 999) return p;
    p.text[0] = '%';
    p.text[1] = static_cast<char>('0' + index / 100);
    p.text[2] = static_cast<char>('0' + index / 10 % 10);
    p.text[3] = static_cast<char>('0' + index % 10);
    p.text[4] = '\0';
    return p;
}

int freeSlots(ExprInstance &inst) noexcept {
    // Every resource a used slot owns is released whatever its family, so a family that
    // keeps one can never leak it; releasing clears the pointer, so nothing goes twice.
    const int used = inst.slotCount < inst.slots.capacity() ? inst.slotCount : inst.slots.capacity();
    for (int i = 0; i < used; ++i) {
        CallSlot &slot = inst.slots[i];
        for (SlotResource *&r : slot.handle) releaseSlotResource(r);
        for (SlotResource *&r : slot.buffer) releaseSlotResource(r);
        if (inst.kind != InstanceKind::Morph) {
            slot.cacheItem = nullptr;
            slot.cacheItem2 = nullptr;
        }
    }
    inst.compiled = 0;
    inst.slotCount = 0;
    return 1;
}

int resetSlotCache(ExprInstance &inst) noexcept {
    for (CallSlot &slot : inst.slots.all()) {
        slot.cacheTime = UNSET;
        slot.value = UNSET;
    }
    return 1;
}

}  // namespace vantrix
