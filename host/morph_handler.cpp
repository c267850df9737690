// The displacement (morph) handler: at each new time the instance reads its targets, effectors
// and textures; then every point of the object moves towards or by its targets, through the X,
// Y and Z texts and the texture passes.
#include <cmath>
#include <string_view>

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/errors.h"
#include "engine/item_refs.h"
#include "engine/pipeline.h"
#include "engine/sampling.h"
#include "functions/point_functions.h"
#include "functions/point_table.h"
#include "functions/vector3.h"
#include "host/vantrix.h"

namespace vantrix {

namespace {

// Moves the points of an object by the morph slots of its compiled expressions. Once per time,
// morphNewTime compiles if needed, loads target tables, textures and effector positions, and
// raises morphReady. Then morphEvaluate runs for each point: target morphs in slot order, next the
// X, Y and Z channels, and last the texture passes, each working on the result of the one before.
// The two share the instance's frame, time and pointCursor, so the points must follow a successful
// new time.
constexpr const char *kNoCompile = "VtxMorph was unable to compile expressions";
constexpr const char *kNoTexture = "unable to find named texture";
constexpr const char *kNoTargetPoints = "Unable to get point data for morph/endomorph target";
constexpr const char *kNoScanData = "VtxMorph: unable to initialize mesh scanning data";
constexpr const char *kNoEffector = "Unable to Find Morph Effector";
constexpr std::string_view kMorphMapPrefix = "ENDO:";

// These bits are tested in the instance's evalPP.
constexpr int kPointByPoint = 1 << 0;     // "Evaluate Expression Point-by-Point"
constexpr int kWorldPoints = 1 << 1;      // "Evaluate Points Using World Coordinates"
constexpr int kTransformTargets = 1 << 2;  // "Transform Morph Target(s)"

PointTable *ownTable(const ExprInstance &inst) { return static_cast<PointTable *>(inst.ownPoints); }

// The range is half open. Each morph family has a block of kMorphOperations consecutive kinds, so
// kind minus the first of its block is the operation number that combine expects.
bool inKinds(int kind, int first, int count) { return kind >= first && kind < first + count; }
bool isPlainMorph(int kind) { return inKinds(kind, kMorphKind, kMorphOperations); }
bool isEffectorMorph(int kind) { return inKinds(kind, kEffectorMorphKind, kMorphOperations); }
bool isTextureMorph(int kind) { return inKinds(kind, kTextureMorphKind, kMorphOperations); }

// The count can exceed the capacity, so every loop over the slots uses this limit instead of
// slotCount.
int usedSlots(const ExprInstance &inst) {
    return inst.slotCount < inst.slots.capacity() ? inst.slotCount : inst.slots.capacity();
}

// The target table of a morph slot (built on first use): the points of the object it names, or
// of the driven object's morph map for an "ENDO:" target (the slot's group then says so).
bool targetTable(ModuleState &state, ExprInstance &inst, CallSlot &slot) {
    // A table already in the slot is reused, so target points are not read again at each new time.
    if (slotPointTable(slot, 0)) return true;
    const std::string_view target = slot.args[0].view();
    PointTable *table = nullptr;
    if (target.starts_with(kMorphMapPrefix)) {
        // A morph map is read against the driven object's own table. Without that table the target
        // cannot be found and the message is shown.
        if (ownTable(inst)) table = readMorphMapTable(*ownTable(inst), target.substr(kMorphMapPrefix.size()));
        if (table) slot.group = kMorphMapTarget;
        if (!table) {
            showError(state, inst, nullptr, kNoTargetPoints);
            return false;
        }
    } else {
        const LWItemID object = resolveItemRef(state, inst, slot, target);
        // Starts as NoMesh, so a target name that resolves to no object gives the message about
        // missing point data, not the one about scanning.
        PointTableFailure failure = PointTableFailure::NoMesh;
        if (object) table = readPointTable(inst.host.objectInfo, object, failure);
        if (!table) {
            showError(state, inst, nullptr, failure == PointTableFailure::NoMemory ? kNoScanData : kNoTargetPoints);
            return false;
        }
    }
    slot.buffer[0] = table;
    return true;
}

// The texture named by args[arg] (kept in cacheTexture); false after the message.
bool slotTexture(ModuleState &state, ExprInstance &inst, CallSlot &slot, int arg) {
    if (findTexture(state, slot, slot.args[arg].view())) return true;
    showError(state, inst, nullptr, kNoTexture);
    return false;
}

// Finds the shared entry by the texture pointer the slot cached; null means the slot has no
// texture pass to run.
const SharedTexture *textureOf(const ModuleState &state, const CallSlot &slot) {
    if (!slot.cacheTexture) return nullptr;
    for (const SharedTexture &t : state.textures)
        if (t.texture == slot.cacheTexture) return &t;
    return nullptr;
}

EvalContext contextAt(const ExprInstance &inst, const double position[3], int channel) {
    return EvalContext{inst.morphFrame, position[0], position[1], position[2], inst.morphTime, channel};
}

// Argument 2 of every MORPH slot into its value, seen from `position`.
void morphWeights(ModuleState &state, ExprInstance &inst, const double position[3]) {
    const EvalContext ctx = contextAt(inst, position, kSpecialContext);
    for (int i = 0; i < usedSlots(inst); ++i) {
        CallSlot &slot = inst.slots[i];
        double value = 0;
        // Index 1 is the second argument. When it cannot be evaluated, the slot keeps its earlier
        // value.
        if (isPlainMorph(slot.kind) && evaluateArgument(state, inst, slot, 1, ctx, value)) slot.value = value;
    }
}

// The new time's walk over the slots; false stops the frame (its message shown).
bool prepareSlots(ModuleState &state, ExprInstance &inst, const double objectPosition[3]) {
    const EvalContext ctx = contextAt(inst, objectPosition, kSpecialContext);
    for (int i = 0; i < usedSlots(inst); ++i) {
        CallSlot &slot = inst.slots[i];
        double value = 0;
        // Here the texture is argument 0 and its strength argument 1. A texture morph has its
        // target first, so there they are arguments 1 and 2.
        if (slot.kind == kTextureDisplaceKind) {
            if (!slotTexture(state, inst, slot, 0)) return false;
            if (evaluateArgument(state, inst, slot, 1, ctx, value)) slot.param3 = value;
        } else if (isTextureMorph(slot.kind)) {
            if (!targetTable(state, inst, slot)) return false;
            slot.cacheTime = inst.morphTime;
            if (!slotTexture(state, inst, slot, 1)) return false;
            // Stored twice because it is used twice: value weighs the move towards the target, and
            // param3 scales the texture in the later pass.
            if (evaluateArgument(state, inst, slot, 2, ctx, value)) slot.param3 = slot.value = value;
        } else if (isEffectorMorph(slot.kind)) {
            if (!targetTable(state, inst, slot)) return false;
            const LWItemID effector = resolveItemRef2(state, inst, slot, slot.args[1].view());
            if (!effector) {
                showError(state, inst, nullptr, kNoEffector);
                return false;
            }
            double at[3];
            // The effector's position is sampled once per time and kept in param3 to param5, where
            // effectorWeight reads it for every point. The two radii go into constArg and aux.
            sampleWorldPosition(state, inst, effector, inst.morphTime, at);
            slot.param3 = at[0];
            slot.param4 = at[1];
            slot.param5 = at[2];
            if (evaluateArgument(state, inst, slot, 2, ctx, value)) slot.constArg = value;
            if (evaluateArgument(state, inst, slot, 3, ctx, value)) slot.aux = value;
        }
    }
    // Plain morphs only need their target table here. Their weights come from morphWeights, once
    // per time or once per point.
    for (int i = 0; i < usedSlots(inst); ++i)
        if (isPlainMorph(inst.slots[i].kind) && !targetTable(state, inst, inst.slots[i])) return false;
    return true;
}

// A point of the driven object carried into world coordinates (unless it already is).
void pointToWorld(ModuleState &state, const ExprInstance &inst, const double point[3], double out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = point[k];
    // With this bit morphFlags asks the host for world coordinates, so converting again would
    // apply the item's transform twice.
    if (inst.evalPP & kWorldPoints) return;
    const ItemFrame f = sampleItemFrame(state, inst, inst.itemId, inst.morphTime);
    // Two steps: the item's own frame takes the point into its parent's space, then the parents
    // above carry it on to world space.
    localToParent(out, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation);
    parentSpaceToWorld(state, inst, inst.itemId, inst.morphTime, out);
}

// The weight of an effector morph for a point: 1 within the minimum radius, 0 beyond the
// maximum, falling linearly between.
double effectorWeight(ModuleState &state, const ExprInstance &inst, const CallSlot &slot, const double point[3]) {
    double world[3];
    pointToWorld(state, inst, point, world);
    const double effector[3] = {slot.param3, slot.param4, slot.param5};
    const double d = distance3(effector, world);
    const double minimum = slot.constArg, maximum = slot.aux;
    // With radii 1 and 3, a distance of 2.5 gives (3 - 2.5) / (3 - 1) = 0.25. Testing the minimum
    // first also covers equal radii: each distance then returns 1 or 0 before the division.
    if (d <= minimum) return 1.0;
    if (d > maximum) return 0.0;
    return std::fabs((maximum - d) / (maximum - minimum));
}

// The target point of a slot for the point being evaluated; false: the slot is skipped.
bool targetPoint(ModuleState &state, const ExprInstance &inst, const CallSlot &slot, LWPntID point, double q[3]) {
    const PointTable *table = slotPointTable(slot, 0);
    if (!table) return false;
    // morphEvaluate has already advanced the cursor for this point, so the point's own index is
    // one less.
    const int index = inst.pointCursor - 1;
    const PointEntry *entry = nullptr;
    if (slot.group == kMorphMapTarget) {
        // Morph map entries are matched by point id, with the index passed along. A point the map
        // does not hold is skipped.
        entry = table->find(point, index);
        if (!entry || !entry->id) return false;
    } else {
        // Object targets are matched by order alone: point 5 moves towards the target's point 5.
        // If the target has fewer points, the rest skip this slot.
        if (index < 0 || index >= table->size()) return false;
        entry = &table->points[static_cast<std::size_t>(index)];
    }
    for (int k = 0; k < 3; ++k) q[k] = entry->position[static_cast<std::size_t>(k)];
    if (inst.evalPP & kTransformTargets) {
        // A morph map belongs to the driven object and so uses that object's frame; any other
        // target uses the frame of the item cached in the slot.
        const LWItemID item = slot.group == kMorphMapTarget ? inst.itemId : slot.cacheItem;
        const ItemFrame f = sampleItemFrame(state, inst, item, inst.morphTime);
        localToParent(q, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation);
    }
    return true;
}

// p combined with the target point q at weight w by the operation of the slot's kind.
void combine(int operation, double w, const double q[3], const double current[3], double p[3]) {
    // Compares the target with the point as the host delivered it, not with the running result,
    // and one differing coordinate is enough. Only operation 5 uses this, to leave alone points
    // the target does not move.
    bool differs = false;
    for (int k = 0; k < 3; ++k) differs |= current[k] != q[k];
    for (int k = 0; k < 3; ++k) {
        const double wq = w * q[k];
        // With p = 2, q = 6 and w = 0.25, wq is 1.5: operation 0 gives 3.5, operation 2 gives 0.5,
        // and operation 4 gives 2 * 0.75 + 6 * 0.25 = 3. Operation 3 leaves the coordinate as it
        // is when wq is 0, to avoid dividing by zero.
        switch (operation) {
        case 0: p[k] = p[k] + wq; break;
        case 1: p[k] = p[k] * wq; break;
        case 2: p[k] = p[k] - wq; break;
        case 3: if (wq != 0.0) p[k] = p[k] / wq; break;
        case 4: p[k] = p[k] * (1 - w) + q[k] * w; break;
        case 5: if (differs) p[k] = p[k] * (1 - w) + q[k] * w; break;
        default: break;
        }
    }
}

}  // namespace

LWError morphNewTime(ModuleState &state, ExprInstance &inst, int frame, double time) {
    if (!state.enabled) return nullptr;
    refreshSceneInfo(inst);
    inst.pointCursor = 0;
    inst.morphFrame = frame;
    inst.morphTime = time;
    // Lowered before anything can fail, so each early return below leaves the object undisplaced
    // at this time.
    inst.morphReady = 0;
    // Read once and then kept. morphEvaluate uses this table to follow the host's point order.
    if (!inst.ownPoints) {
        PointTableFailure failure = PointTableFailure::None;
        inst.ownPoints = readPointTable(inst.host.objectInfo, inst.itemId, failure);  // none: every point counts
    }
    if (!inst.compiled) {
        state.compileDepth = 0;
        if (!compilePass(state, inst) || !inst.compiled) {
            inst.compiled = 0;
            showError(state, inst, nullptr, kNoCompile);
            // The failure has been shown to the user already, so the host gets no error of its
            // own.
            return nullptr;
        }
    }
    double position[3];
    samplePosition(state, inst, inst.itemId, time, position);
    evaluateVariables(state, inst, frame, time, position[0], position[1], position[2]);
    if (!prepareSlots(state, inst, position)) return nullptr;  // no displacement at this time
    // In point-by-point mode the weights depend on each point, so morphEvaluate computes them
    // instead.
    if (!(inst.evalPP & kPointByPoint)) morphWeights(state, inst, position);
    inst.morphReady = 1;
    return nullptr;
}

void morphEvaluate(ModuleState &state, ExprInstance &inst, LWDisplacementAccess *access) {
    // The enabled test is repeated here because morphNewTime returns before lowering morphReady
    // when the module is off, so an old ready mark could remain.
    if (!access || !inst.compiled || !inst.morphReady || !state.enabled || inst.disabled || inst.frozen) return;
    bool counted = true;
    if (const PointTable *own = ownTable(inst)) {
        const int at = inst.pointCursor;
        // The host is expected to deliver points in table order, so the entry at the cursor is
        // tried first and the search by id is the fallback. A point in neither skips the target
        // morphs but still goes through the channels and textures.
        counted = (at < own->size() && own->points[static_cast<std::size_t>(at)].id == access->point) ||
                  own->find(access->point, -1) != nullptr;
        // Advances for every point, counted or not, since targetPoint derives its index from it.
        ++inst.pointCursor;
    }
    double p[3] = {access->source[0], access->source[1], access->source[2]};
    // The delivered position is kept apart from p, which changes with each slot; combine and the
    // texture morph both need the original.
    const double current[3] = {p[0], p[1], p[2]};

    if (inst.evalPP & kPointByPoint) {
        const int saved = inst.interactive;
        inst.interactive = 1;  // per point: no slot cache holds
        evaluateVariables(state, inst, inst.morphFrame, inst.morphTime, access->oPos[0], access->oPos[1],
                          access->oPos[2]);
        morphWeights(state, inst, access->oPos);
        inst.interactive = saved;
    }
    if (counted)
        for (int i = 0; i < usedSlots(inst); ++i) {
            const CallSlot &slot = inst.slots[i];
            int base = 0;
            if (!isMorphKind(slot.kind, &base)) continue;
            double q[3];
            if (!targetPoint(state, inst, slot, access->point, q)) continue;
            // The effector's distance is measured from the running position, so earlier slots
            // influence the weight of later ones.
            const double w = base == kEffectorMorphKind ? effectorWeight(state, inst, slot, p) : slot.value;
            // A weight that was never set, or is infinite or not a number, skips the slot so that
            // it cannot spoil the point.
            if (w == UNSET || !std::isfinite(w)) continue;
            combine(slot.kind - base, w, q, current, p);
        }

    // The X, Y and Z texts see the morphed position. Only the channels that gave a result replace
    // their coordinate; the others keep the morphed one.
    evaluateChannels(state, inst, 3, inst.morphFrame, inst.morphTime, p[0], p[1], p[2]);
    for (int k = 0; k < 3; ++k)
        if (inst.channelDone[k]) p[k] = inst.channelValues[k];

    // A separate loop, because the textures must be sampled at the position left by the morphs and
    // the channels.
    for (int i = 0; i < usedSlots(inst); ++i) {
        const CallSlot &slot = inst.slots[i];
        const bool displace = slot.kind == kTextureDisplaceKind;
        if (!displace && !isTextureMorph(slot.kind)) continue;
        const SharedTexture *texture = textureOf(state, slot);
        if (!texture || slot.param3 == UNSET) continue;
        double value = 0, rgb[3];
        if (!textureValue(state, *texture, inst.morphTime, inst.morphFrame, p, value, rgb)) continue;
        const double g = value * slot.param3;
        if (displace) {
            // The component is held to 0 to 2, so -1 selects X and 5 selects Z.
            p[slot.component < 0 ? 0 : slot.component > 2 ? 2 : slot.component] = g;
        } else {
            // Blends from the original point to the morphed one by texture value times strength.
            // With an original of 2, a morphed 6 and g = 0.25, the result is 1.5 + 1.5 = 3.
            for (int k = 0; k < 3; ++k) p[k] = (1 - g) * current[k] + g * p[k];
        }
    }
    // The result goes back into the host's record in place; on the early return above, source
    // keeps the delivered position.
    for (int k = 0; k < 3; ++k) access->source[k] = p[k];
}

unsigned int morphFlags(const ExprInstance &inst) {
    // Must agree with pointToWorld, which leaves the points unconverted when the same bit is set.
    return inst.evalPP & kWorldPoints ? static_cast<unsigned int>(LWDMF_WORLD) : static_cast<unsigned int>(LWDMF_BEFOREBONES);
}

const char *describeMorph() { return "Vantrix morph handler Vantrix_Morph, version 2 (build " __DATE__ ")"; }

}  // namespace vantrix
