/*
 * Implements a rotation follower as a set of functions over Follower and its settings.
 * bindFollowerServices fetches the host tables, evaluateFollower computes the motion at each
 * requested time, and save and load carry the settings through the scene file in one fixed order.
 * The rest answers the host's questions about an instance: its description, the items it depends
 * on, its flags, and what to do when item IDs change.
 */
#include "bonewright/trailwright.h"

#include "bonewright/messages.h"

#include <cstdint>
#include <cstring>

namespace bonewright {

// out is cleared first, and whatever was found stays in it even when the call fails. With a null
// global no name is reported in missing, although the result is kBadGlobal.
int bindFollowerServices(GlobalFunc *global, FollowerServices &out, const char **missing) {
    out = FollowerServices{};
    out.global = global;
    if (missing) *missing = nullptr;
    if (!global) return kBadGlobal;
    out.objects = static_cast<const LWObjectFuncs4 *>(global(LWOBJECTFUNCS4_GLOBAL, GFUSE_TRANSIENT));
    out.items = static_cast<const LWItemInfo3 *>(global(LWITEMINFO3_GLOBAL, GFUSE_TRANSIENT));
    // The global is the update function itself, handed over as a data pointer.
    if (void *update = global(LWINSTUPDATE_GLOBAL, GFUSE_TRANSIENT)) {
        static_assert(sizeof update == sizeof out.update);
        // Standard C++ has no static_cast from a data pointer to a function pointer, so the bytes
        // are copied; the assert above makes sure both have the same size.
        std::memcpy(&out.update, &update, sizeof update);
    }
    out.panels = static_cast<const LWPanelFuncs *>(global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
    const char *absent = !out.objects  ? LWOBJECTFUNCS4_GLOBAL
                         : !out.items  ? LWITEMINFO3_GLOBAL
                         : !out.update ? LWINSTUPDATE_GLOBAL
                         : !out.panels ? LWPANELFUNCS_GLOBAL
                                       : nullptr;
    if (missing) *missing = absent;
    return absent ? kBadGlobal : kEverythingOk;
}

void evaluateFollower(const FollowerSettings &s, const LWItemInfo3 *items, const LWItemMotionAccess *access) {
    if (!access || !access->getParam || !access->setParam) return;
    if (!s.sourceA && !s.sourceB) return;
    LWDVector rotation = {0, 0, 0};
    // The item's own rotation is read first because the three channels are written back together;
    // a channel that isn't enabled must return its own value.
    access->getParam(LWIP_ROTATION, access->time, rotation);
    LWDVector a = {0, 0, 0}, b = {0, 0, 0};
    if (items && items->param) {
        if (s.sourceA) items->param(s.sourceA, LWIP_ROTATION, access->time, a);
        if (s.sourceB) items->param(s.sourceB, LWIP_ROTATION, access->time, b);
    }
    // An absent source was left at zero and adds nothing. Example: heading 30 from A at factor 0.5
    // and 10 from B at factor 1 give 15 + 10 = 25, replacing the item's own heading.
    for (int i = 0; i < 3; ++i)
        if (s.enable[i]) rotation[i] = a[i] * s.factorsA[i] + b[i] * s.factorsB[i];
    access->setParam(LWIP_ROTATION, rotation);
}

namespace {

// Item IDs are opaque pointers but are stored as 32-bit numbers; uintptr_t is the step between,
// and only the low 32 bits are kept.
uint32_t idToU4(LWItemID id) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id)); }
LWItemID u4ToId(uint32_t v) { return reinterpret_cast<LWItemID>(static_cast<uintptr_t>(v)); }

}  // namespace

void saveFollower(const FollowerSettings &s, const LWSaveState *ss) {
    // Checked before the first write, so a missing writer leaves no half-written record. The order
    // of writes below must stay in step with loadFollower.
    if (!ss || !ss->writeI2 || !ss->writeU4 || !ss->writeFP) return;
    const short version = kFollowerStateVersion;
    ss->writeI2(ss->writeData, &version, 1);
    const uint32_t a = idToU4(s.sourceA), b = idToU4(s.sourceB);
    ss->writeU4(ss->writeData, &a, 1);
    ss->writeU4(ss->writeData, &b, 1);
    const short afterIK = static_cast<short>(s.afterIK);
    ss->writeI2(ss->writeData, &afterIK, 1);
    for (int i = 0; i < 3; ++i) {
        const short flag = static_cast<short>(s.enable[i]);
        // Stored in single precision, so 0.5 returns exactly but 0.8 comes back as about
        // 0.80000001.
        const float fa = static_cast<float>(s.factorsA[i]), fb = static_cast<float>(s.factorsB[i]);
        ss->writeI2(ss->writeData, &flag, 1);
        ss->writeFP(ss->writeData, &fa, 1);
        ss->writeFP(ss->writeData, &fb, 1);
    }
}

LWError loadFollower(FollowerSettings &s, const LWLoadState *ls) {
    static const char *const kShort = "Trailwright: the saved settings are incomplete";
    if (!ls || !ls->readI2 || !ls->readU4 || !ls->readFP) return kShort;
    // Values collect here and reach s only once the whole record has been read.
    FollowerSettings in;
    short version = 0, afterIK = 0;
    uint32_t a = 0, b = 0;
    bool ok = ls->readI2(ls->readData, &version, 1) == 1;  // the version is read and ignored
    // Each read depends on ok, so nothing more is taken from the stream after the first short
    // read.
    ok = ok && ls->readU4(ls->readData, &a, 1) == 1 && ls->readU4(ls->readData, &b, 1) == 1;
    ok = ok && ls->readI2(ls->readData, &afterIK, 1) == 1;
    for (int i = 0; ok && i < 3; ++i) {
        short flag = 0;
        float fa = 0, fb = 0;
        ok = ls->readI2(ls->readData, &flag, 1) == 1 && ls->readFP(ls->readData, &fa, 1) == 1 &&
             ls->readFP(ls->readData, &fb, 1) == 1;
        in.enable[i] = flag;
        in.factorsA[i] = fa;
        in.factorsB[i] = fb;
    }
    if (!ok) return kShort;
    in.sourceA = u4ToId(a);
    in.sourceB = u4ToId(b);
    in.afterIK = afterIK;
    s = in;
    return nullptr;
}

const char *describeFollower(Follower &f) {
    auto nameOf = [&f](LWItemID id) -> std::string {
        const char *name = id && f.svc.items && f.svc.items->name ? f.svc.items->name(id) : nullptr;
        return name ? name : "(none)";
    };
    // The text lives in the instance, so the returned pointer holds until the next call or the
    // instance's end. With only source A set to Bone1 it reads "Trailwright Bone1 (none)".
    f.description = "Trailwright " + nameOf(f.settings.sourceA) + " " + nameOf(f.settings.sourceB);
    return f.description.c_str();
}

const LWItemID *followerUseItems(Follower &f) {
    // Sources are packed to the front because the list ends at the first null: with only B set the
    // result is B, null. Three slots hold two sources and the terminator.
    int n = 0;
    if (f.settings.sourceA) f.used[n++] = f.settings.sourceA;
    if (f.settings.sourceB) f.used[n++] = f.settings.sourceB;
    f.used[n] = LWITEM_NULL;
    return f.used;
}

void changeFollowerIDs(Follower &f, const LWItemID *pairs) {
    if (!pairs) return;
    // Each field is matched against its value before the change, so chained pairs
    // (a->b, b->c) move a to b, not on to c.
    const LWItemID item = f.item, a = f.settings.sourceA, b = f.settings.sourceB;
    bool doneItem = false, doneA = false, doneB = false;
    // Bounds the scan at 1,048,576 pairs should no terminating zero turn up.
    constexpr int kMaxPairs = 1 << 20;
    for (int i = 0; i < kMaxPairs && pairs[2 * i]; ++i) {
        const LWItemID from = pairs[2 * i], to = pairs[2 * i + 1];
        auto change = [from, to](LWItemID before, LWItemID &field, bool &done) {
            // Only the first matching pair counts for a field, which also lets a swap (a->b, b->a)
            // come out right.
            if (done || before != from) return;
            field = to;
            done = true;
        };
        change(item, f.item, doneItem);
        change(a, f.settings.sourceA, doneA);
        change(b, f.settings.sourceB, doneB);
    }
}

unsigned followerFlags(const FollowerSettings &s) { return s.afterIK ? static_cast<unsigned>(LWIMF_AFTERIK) : 0u; }

}  // namespace bonewright
