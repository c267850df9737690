// A tiny plug-in module for the loader and session tests:
//   ItemMotionHandler "TinyShift": adds its "shift" (a line "shift <x>") to the item's X and
//     remembers a watched item ("watch <hex id>"), renumbered by changeID;
//   ChannelHandler "TinyGain": multiplies the channel by its "gain <k>";
//   ItemMotionHandler "TinyOld": refuses the current version (bad version);
//   LayoutGeneric "TinyAsk": asks an OK/Cancel question and issues a command naming the answer;
//   LayoutGeneric "TinyLegacy": accepts only version 2.
#include "lwhost/handler.h"
#include "lwhost/messages.h"
#include "lwhost/module.h"
#include "lwhost/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

GlobalFunc *gGlobal = nullptr;
// Holds the version of the latest TinyShift activation, shared by all instances. shiftDescribe
// prints it, which lets a test see which version the host offered.
int gMotionVersion = 0;

// State of one TinyShift. The used and line arrays are buffers for the list and text handed to the
// host: keeping them in the instance lets the returned pointers outlive the call, until the next
// such call or the destroy.
struct Shift {
    LWItemID item;
    LWItemID watch = LWITEM_NULL;
    double shift = 0.0;
    LWItemID used[3] = {};
    char line[64] = {};
};

// The context of an item handler is the item's id, passed as a pointer. When memory runs out the
// result is null; nothing is thrown across the C interface.
LWInstance shiftCreate(void *, void *context, LWError *) {
    auto *s = new (std::nothrow) Shift;
    if (s) s->item = static_cast<LWItemID>(context);
    return s;
}
void shiftDestroy(LWInstance inst) { delete static_cast<Shift *>(inst); }
// Copies the settings but not the identity: the target goes on belonging to its own item,
// otherwise it would describe itself as the source's.
LWError shiftCopy(LWInstance to, LWInstance from) {
    auto *t = static_cast<Shift *>(to);
    const LWItemID keep = t->item;
    *t = *static_cast<Shift *>(from);
    t->item = keep;
    return nullptr;
}
// Reads lines until read returns a negative length; an empty line, of length 0, does not end the
// loop. Unknown lines are skipped, except that one containing "fail" makes the load fail.
LWError shiftLoad(LWInstance inst, const LWLoadState *ls) {
    auto *s = static_cast<Shift *>(inst);
    char buf[128];
    int len;
    while ((len = ls->read(ls->readData, buf, sizeof buf - 1)) >= 0) {
        double v = 0;
        unsigned long id = 0;
        // The leading space in the format skips any indentation. "shift 2.5" sets 2.5; a watch
        // line is read as hex, so "watch 10000000" gives the id 0x10000000.
        if (std::sscanf(buf, " shift %lf", &v) == 1) s->shift = v;
        else if (std::sscanf(buf, " watch %lx", &id) == 1) s->watch = reinterpret_cast<LWItemID>(id);
        else if (std::strstr(buf, "fail")) return "TinyShift cannot read this";
    }
    return nullptr;
}
// Writes what shiftLoad can read back. The watch line appears only when an item is watched, so a
// handler whose watched item was removed saves the shift alone. %g keeps six significant digits.
LWError shiftSave(LWInstance inst, const LWSaveState *ss) {
    auto *s = static_cast<Shift *>(inst);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "shift %g", s->shift);
    ss->write(ss->writeData, buf, n);
    if (s->watch) {
        n = std::snprintf(buf, sizeof buf, "watch %08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(s->watch)));
        ss->write(ss->writeData, buf, n);
    }
    return nullptr;
}
const char *shiftDescribe(LWInstance inst) {
    auto *s = static_cast<Shift *>(inst);
    std::snprintf(s->line, sizeof s->line, "TinyShift v%d item %08lx", gMotionVersion,
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(s->item)));
    return s->line;
}
// The list ends with a null id; null instead of a list means no other item is used.
const LWItemID *shiftUseItems(LWInstance inst) {
    auto *s = static_cast<Shift *>(inst);
    s->used[0] = s->watch;
    s->used[1] = LWITEM_NULL;
    return s->watch ? s->used : nullptr;
}
// ids holds old and new ids in turn and ends at a null old id. Only even positions are tested, so
// a new id of 0, meaning a removed item, does not end the loop. The watched and the own item are
// looked up separately because they may match different pairs.
void shiftChangeID(LWInstance inst, const LWItemID *ids) {
    auto *s = static_cast<Shift *>(inst);
    for (int i = 0; ids[i]; i += 2) {
        if (ids[i] == s->watch) {
            s->watch = ids[i + 1];
            // Stop at the first match, since a new id can be another pair's old one: with 10000001
            // to 10000000 followed by 10000000 to 0, going on would turn 10000001 into 0.
            break;
        }
    }
    for (int i = 0; ids[i]; i += 2)
        if (ids[i] == s->item) {
            s->item = ids[i + 1];
            break;
        }
}
// Position is read and written as a whole vector, so it is fetched first, and Y and Z go back as
// they came.
void shiftEvaluate(LWInstance inst, const LWItemMotionAccess *access) {
    auto *s = static_cast<Shift *>(inst);
    LWDVector pos;
    access->getParam(LWIP_POSITION, access->time, pos);
    pos[0] += s->shift;
    access->setParam(LWIP_POSITION, pos);
}
unsigned int noFlags(LWInstance) { return 0; }

// The entries are positional and must follow the field order of LWInstanceFuncs.
LWInstanceFuncs gShiftInst = {nullptr, shiftCreate, shiftDestroy, shiftCopy, shiftLoad, shiftSave, shiftDescribe};
LWItemFuncs gShiftItem = {shiftUseItems, shiftChangeID};

int activateShift(int version, GlobalFunc *global, void *local, void *) {
    // The version is checked before local is touched, because the structure behind local depends
    // on it. The function tables are then copied into structures the host provides.
    if (version < 4) return AFUNC_BADVERSION;
    if (!local) return AFUNC_BADLOCAL;
    gGlobal = global;
    gMotionVersion = version;
    auto *h = static_cast<LWItemMotionHandler *>(local);
    *h->inst = gShiftInst;
    *h->item = gShiftItem;
    h->evaluate = shiftEvaluate;
    h->flags = noFlags;
    return AFUNC_OK;
}

// Refuses whatever version is offered, so no attachment to this server can succeed.
int activateOld(int, GlobalFunc, void *, void *) { return AFUNC_BADVERSION; }

struct Gain {
    double gain = 1.0;
};
LWInstance gainCreate(void *, void *, LWError *) { return new (std::nothrow) Gain; }
void gainDestroy(LWInstance inst) { delete static_cast<Gain *>(inst); }
// Only the first line is read, and it must be the gain. An empty block or a different line is
// refused and leaves the gain as it was.
LWError gainLoad(LWInstance inst, const LWLoadState *ls) {
    char buf[128];
    if (ls->read(ls->readData, buf, sizeof buf - 1) < 0) return "TinyGain: no gain";
    double k = 0;
    if (std::sscanf(buf, " gain %lf", &k) != 1) return "TinyGain: no gain";
    static_cast<Gain *>(inst)->gain = k;
    return nullptr;
}
LWError gainSave(LWInstance inst, const LWSaveState *ss) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "gain %g", static_cast<Gain *>(inst)->gain);
    ss->write(ss->writeData, buf, n);
    return nullptr;
}
// Scales the value the host passes in: a key of 1 with a gain of 3 gives 3.
void gainEvaluate(LWInstance inst, const LWChannelAccess *access) {
    access->setChannel(access->chan, access->value * static_cast<Gain *>(inst)->gain);
}
// TinyGain has no copy and no describe function; those places are null.
LWInstanceFuncs gGainInst = {nullptr, gainCreate, gainDestroy, nullptr, gainLoad, gainSave, nullptr};
LWItemFuncs gGainItem = {nullptr, nullptr};

int activateGain(int version, GlobalFunc, void *local, void *) {
    if (version < 4) return AFUNC_BADVERSION;
    auto *h = static_cast<LWChannelHandler *>(local);
    *h->inst = gGainInst;
    *h->item = gGainItem;
    h->evaluate = gainEvaluate;
    h->flags = noFlags;
    return AFUNC_OK;
}

// Issues one command either way, so the command shows which answer came back: nonzero from
// okCancel is OK, 0 is cancel. The version is not looked at.
int activateAsk(int, GlobalFunc *global, void *local, void *) {
    auto *generic = static_cast<LWLayoutGeneric *>(local);
    auto *msg = static_cast<LWMessageFuncs2 *>(global(LWMESSAGEFUNCS2_GLOBAL, GFUSE_TRANSIENT));
    if (!generic || !msg) return AFUNC_BADGLOBAL;
    const int ok = msg->okCancel("Tiny", "Add the null?", nullptr);
    generic->evaluate(generic->data, ok ? "TinyAnswer ok" : "TinyAnswer cancel");
    return AFUNC_OK;
}

int activateLegacy(int version, GlobalFunc, void *local, void *) {
    // Newer versions are refused as well, so a host has to come down to 2 to run it.
    if (version != 2) return AFUNC_BADVERSION;
    auto *generic = static_cast<LWLayoutGeneric *>(local);
    generic->evaluate(generic->data, "TinyLegacy 2");
    return AFUNC_OK;
}

// Returns a non-null value because null would mean that start-up failed; there is nothing behind
// it, so shutdown has nothing to release.
void *startup() { return reinterpret_cast<void *>(1); }
void shutdown(void *) {}

// The null record ends the list, so new servers go before it.
ServerRecord gServers[] = {
    {LWITEMMOTION_HCLASS, "TinyShift", activateShift},
    {LWCHANNEL_HCLASS, "TinyGain", activateGain},
    {LWITEMMOTION_HCLASS, "TinyOld", activateOld},
    {LWLAYOUTGENERIC_CLASS, "TinyAsk", activateAsk},
    {LWLAYOUTGENERIC_CLASS, "TinyLegacy", activateLegacy},
    {nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
// Exported with C linkage so that the loader can find the symbol by exactly this name.
LW_MODULE_EXPORT ModuleDescriptor _mod_descrip = {MOD_SYSSYNC, 3, 0, startup, shutdown, gServers};
}
