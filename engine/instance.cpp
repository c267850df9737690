// Instance life: create, initialise, copy, destroy, ids and the ZodedivedUrided block.
#include "engine/instance.h"

#include <ctime>
#include <new>

#include "engine/module_state.h"
#include "platform/clock.h"

namespace vantrix {

namespace {

// Creates, resets, copies and frees the instance records, keeping the module's doubly linked list,
// its instance index and the lastEvaluated pointer in step. create links a record at the head once
// initialise has set its defaults and the index has taken it; destroy takes it out of all three
// before freeing it. Lookups by driven item go through the index. fetchNextAhead remembers the
// order in which instances are evaluated, so that the next one's memory can be fetched early.
constexpr const char *kAllocationError = "Unable to allocate structure";

// Seconds since the epoch on the local clock (the stamp only tells instances apart).
int localStamp() noexcept {
    const std::time_t now = std::time(nullptr);
    long offset = 0;
    if (!lwplatform::localUtcOffset(now, offset)) return static_cast<int>(now);
    return static_cast<int>(now + offset);
}

}  // namespace

int channelTextCount(InstanceKind kind) noexcept {
    switch (kind) {
    case InstanceKind::Morph: return 3;
    case InstanceKind::Channel: return 1;
    default: return kChannelCount;
    }
}

ExprInstance *create(ModuleState &state, InstanceKind kind, LWItemID hostItem, const char **error) {
    std::unique_ptr<ExprInstance> inst;
    try {
        inst = std::make_unique<ExprInstance>();
        inst->slots = SlotTable(effectiveSlotCapacity(state.options.slotCapacity));
    } catch (const std::bad_alloc &) {
        if (error) *error = kAllocationError;
        return nullptr;
    }
    inst->kind = kind;
    initialise(state, *inst, hostItem, true);
    // Taken before the record joins the list and the index, so its own id plays no part: 1 for an
    // empty list, 8 when the largest listed id is 7.
    inst->instanceId = nextInstanceId(state);
    inst->createdStamp = localStamp();
    inst->hostVersion = state.host.hostVersion;
    if (state.copyBuffer.templateActive) applyTemplate(state.copyBuffer, *inst);

    try {
        state.instanceIndex.add(*inst);
    } catch (const std::bad_alloc &) {
        // An add that threw may have entered the record in part, so it is taken out before
        // unique_ptr frees it. Linking comes later, so the list needs no repair on this path.
        state.instanceIndex.remove(*inst);
        if (error) *error = kAllocationError;
        return nullptr;
    }
    ExprInstance *raw = inst.release();  // the list owns it from here; destroy frees it
    raw->previous = nullptr;
    raw->next = state.instances;
    if (state.instances) state.instances->previous = raw;
    state.instances = raw;
    raw->parentInstance = nullptr;
    if (error) *error = nullptr;
    return raw;
}

int initialise(ModuleState &state, ExprInstance &inst, LWItemID hostItem, bool full) {
    for (int k = 0; k < kChannelCount; ++k) {
        // These tables point into the record itself, so they are set for each record and never
        // copied from another; copy leaves them alone after its own initialise.
        inst.channelValuePtr[k] = &inst.channelValues[k];
        inst.hostValuePtr[k] = &inst.hostValues[k];
    }
    for (int k = 0; k < kVariableCount; ++k) inst.variableValuePtr[k] = &inst.variableValues[k];
    for (double &limit : inst.limits) limit = UNSET;
    // Has to come before refreshSceneInfo, which calls through inst.host.global.
    inst.host = state.host;
    refreshSceneInfo(inst);
    inst.lastTime = UNSET;
    inst.cacheTime = UNSET;
    for (double &w : inst.workValues) w = UNSET;
    inst.cacheItem = nullptr;
    inst.itemId = hostItem;
    freeSlots(inst);
    inst.targetCursor = inst.matchCursor = inst.moveVecCursor = -1;
    inst.evalPP = 0;
    inst.exwc = 0;
    inst.rotContinuity = 0;
    inst.frozen = 0;  // a copied or reset instance evaluates again
    // copy passes false, so the target keeps its disabled flag; its useDegrees is then overwritten
    // from the source.
    if (full) {
        inst.disabled = 0;
        inst.useDegrees = 0;
    }
    resetSlotCache(inst);
    state.nameCache.empty();
    return 1;
}

// A copy onto itself has to leave first: initialise would reset the limits and options before they
// were read. Otherwise both records lose their slots, which is why from is not const.
int copy(ModuleState &state, ExprInstance &to, ExprInstance &from) {
    // Re-initialising first keeps what is copied (it would reset the limits); `to` keeps its
    // id, list links, creation stamp, mode, disabled flag and ProfScript lines.
    if (&to == &from) return freeSlots(to);
    initialise(state, to, to.itemId, false);
    {
        for (int k = 0; k < kChannelCount; ++k) to.channelText[k] = from.channelText[k].view();
        for (int k = 0; k < kVariableCount; ++k) to.variableText[k] = from.variableText[k].view();
        for (int k = 0; k < kCommentCount; ++k) to.comments[k] = from.comments[k].view();
        for (int k = 0; k < kLimitCount; ++k) to.limits[k] = from.limits[k];
        to.specialText = from.specialText.view();
        if (to.kind != InstanceKind::Morph) to.afterIK = from.afterIK;
        if (from.itemId) to.itemId = from.itemId;
        to.linkId = from.linkId;
        to.useDegrees = from.useDegrees;
        // initialise has just zeroed this and the next two fields, so they can only be copied
        // after it.
        to.exwc = from.exwc;
        to.rotContinuity = from.rotContinuity;
        to.evalPP = from.evalPP;
    }
    freeSlots(to);
    freeSlots(from);
    return 1;
}

int destroy(ModuleState &state, ExprInstance *inst) {
    // The index is asked before anything is read through inst, so a pointer it does not hold just
    // gives 0.
    if (!inst || !isListed(state, inst)) return 0;
    freeSlots(*inst);
    releaseSlotResource(inst->ownPoints);
    inst->profScriptBlock.reset();
    for (ScriptLine *&line : inst->profScript) line = nullptr;

    // fetchNextAhead writes through lastEvaluated, so it must not outlive the record. An
    // evaluatedNext in another record may stay stale, as only its address is used.
    if (state.lastEvaluated == inst) state.lastEvaluated = nullptr;
    if (inst->previous) inst->previous->next = inst->next;
    else state.instances = inst->next;
    if (inst->next) inst->next->previous = inst->previous;
    state.instanceIndex.remove(*inst);
    // No listed instance is left naming it as its parent instance (the record's destructor
    // clears those links).

    if (!state.instances) emptySharedLists(state);
    std::unique_ptr<ExprInstance> owned(inst);
    owned.reset();
    state.nameCache.empty();
    return 1;
}

ExprInstance::~ExprInstance() {
    parentInstance = nullptr;
    // Moved to a local first: each assignment in the loop goes through the change hook of
    // parentInstance, and a hook that edits childInstances would otherwise change the vector under
    // the loop.
    const std::vector<ExprInstance *> children = std::move(childInstances);
    for (ExprInstance *child : children) child->parentInstance = nullptr;
}

namespace {

// A prefetch reads nothing and cannot fault: the address may be stale.
void fetchLines(const void *address, std::size_t bytes) noexcept {
    const auto from = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(reinterpret_cast<const void *>(from + at));
}

// What an evaluation of `inst` reads outside its first fields, for the instance before it.
void noteAheadAddresses(const ExprInstance &inst, const void *out[ExprInstance::kAheadAddresses]) noexcept {
    // The slots take the first place and channel texts with something to replace fill the rest:
    // with slots and 5 such texts, the first 3 texts are noted. Unused places become null, so no
    // address from an earlier note survives.
    int n = 0;
    if (const void *slots = inst.slotCount > 0 ? inst.slots.firstSlots() : nullptr) out[n++] = slots;
    const CompiledTextList &list = inst.compiledTexts;
    if (list.valid)
        for (int i = 0; i < list.channelCount && n < ExprInstance::kAheadAddresses; ++i) {
            const int k = list.channels[i];
            if (!(list.plain >> CompiledTextList::channelText(k) & 1u)) out[n++] = inst.compiledChannelText[k].c_str();
        }
    while (n < ExprInstance::kAheadAddresses) out[n++] = nullptr;
}

}  // namespace

// With A, B, C evaluated in turn, the call for B notes B as the successor of A and stores B's
// addresses in A. It then fetches C and the addresses kept in B, both noted when C last followed
// B. On the first round nothing is noted yet and it returns early.
void fetchNextAhead(ModuleState &state, ExprInstance &inst) noexcept {
    if (inst.index != &state.instanceIndex) return;  // only listed instances are noted: destroy forgets them
    if (ExprInstance *last = state.lastEvaluated; last && last != &inst) {
        last->evaluatedNext = &inst;
        noteAheadAddresses(inst, last->aheadAddresses);
    }
    state.lastEvaluated = &inst;
    const ExprInstance *ahead = inst.evaluatedNext;
    if (!ahead || ahead == &inst) return;
    // What every evaluation reads stands before instanceId (engine/instance.h).
    fetchLines(ahead, static_cast<std::size_t>(reinterpret_cast<const char *>(&inst.instanceId) -
                                               reinterpret_cast<const char *>(&inst)));
    for (const void *address : inst.aheadAddresses)
        if (address) fetchLines(address, 256);
}

int nextInstanceId(const ModuleState &state) noexcept {
    if (!state.instances) return 1;
    // The head's marker counts as 0: it can only matter when every other id is below 0.
    int largest = state.instanceIndex.largestId();
    // With the marker at the head and -5 as the largest id, largest becomes 0 and the new id is 1
    // instead of -4.
    if (state.instances->instanceId == kUnreadInstanceId && largest < 0) largest = 0;
    return largest + 1;
}

void moveToHead(ModuleState &state, ExprInstance &inst) {
    if (state.instances == &inst || !isListed(state, &inst)) return;
    if (inst.previous) inst.previous->next = inst.next;
    if (inst.next) inst.next->previous = inst.previous;
    inst.previous = nullptr;
    inst.next = state.instances;
    if (state.instances) state.instances->previous = &inst;
    state.instances = &inst;
    // The index keeps list order too, and evaluatedMotionInstance returns the first match in that
    // order, so the move must reach it.
    state.instanceIndex.movedToHead(inst);
}

namespace {

const ExprInstance *firstEvaluatedMotion(std::span<ExprInstance *const> driving, double time) noexcept {
    for (const ExprInstance *other : driving)
        if (other->kind == InstanceKind::Motion && other->lastTime == time && other->compiled && !other->disabled)
            return other;
    return nullptr;
}

}  // namespace

const ExprInstance *evaluatedMotionInstance(const ModuleState &state, LWItemID item, double time,
                                            DrivingMemo &memo) noexcept {
    return firstEvaluatedMotion(state.instanceIndex.driving(item, memo), time);
}

const ExprInstance *evaluatedMotionInstance(const ModuleState &state, LWItemID item, double time) noexcept {
    // The same test as in firstEvaluatedMotion; a change to only one would make the two overloads
    // give different answers.
    for (const ExprInstance *other : state.instanceIndex.driving(item))
        if (other->kind == InstanceKind::Motion && other->lastTime == time && other->compiled && !other->disabled)
            return other;
    return nullptr;
}

bool isListed(const ModuleState &state, const ExprInstance *inst) noexcept { return state.instanceIndex.holds(inst); }

ProfScriptBlock *allocProfScript(ExprInstance &inst) noexcept {
    if (!inst.profScriptBlock) {
        try {
            inst.profScriptBlock = std::make_unique<ProfScriptBlock>();  // zero-filled
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
    }
    // Runs on a repeated call too: the existing block keeps its text and the pointers are just set
    // again.
    for (int k = 0; k < kProfScriptLines; ++k) inst.profScript[k] = &inst.profScriptBlock->lines[k];
    return inst.profScriptBlock.get();
}

void refreshSceneInfo(ExprInstance &inst) noexcept {
    const LWSceneInfo *info = nullptr;
    if (inst.host.global) info = static_cast<const LWSceneInfo *>(inst.host.global(LWSCENEINFO_GLOBAL, GFUSE_TRANSIENT));
    // When the lookup is absent or gives null, the record bound at activation serves; that may be
    // null as well.
    inst.sceneInfo = info ? info : inst.host.sceneInfo;
}

}  // namespace vantrix
