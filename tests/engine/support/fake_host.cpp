/*
 * Plays the host's side of the plugin interface for tests: static tables of C callbacks whose
 * stored answers come from the vectors of one FakeHost. The callbacks get no user data, so they
 * reach that object through FakeHost::current, which the constructor sets and the destructor puts
 * back; a FakeHost must therefore be alive while they run. The add methods append a record and
 * return its vector position encoded as an id, and the lookup callbacks decode and check that id.
 * Engine code gets the tables either directly from services() or by name through global().
 */
#include "fake_host.h"

#include <cstdint>
#include <cstring>

#include "equation/evaluator.h"

namespace vantrix::test {

FakeHost *FakeHost::current = nullptr;

namespace {

FakeHost &host() { return *FakeHost::current; }

// The subtraction is unsigned, so an id below the base wraps to a huge number and fails the
// callers' size check; null needs no test of its own.
std::size_t index(const void *id, std::uintptr_t base) { return reinterpret_cast<std::uintptr_t>(id) - base; }

// Item ids: the type digit on top, the index in the item list + 1 below it.
std::uintptr_t typeDigit(LWItemType type) {
    switch (type) {
    case LWI_LIGHT: return 2;
    case LWI_CAMERA: return 3;
    case LWI_BONE: return 4;
    default: return 1;
    }
}
LWItemID idOf(std::size_t i) {
    // A light stored at index 0 gets (2 << 28) + 0 + 1 = 0x20000001. The type is read from the
    // list, so the item must be stored before its id is made.
    return reinterpret_cast<LWItemID>((typeDigit(host().items[i].type) << 28) + i + 1);
}
FakeHost::Item *itemOf(LWItemID id) {
    const std::size_t i = (reinterpret_cast<std::uintptr_t>(id) & 0x0FFFFFFF) - 1;
    // Encoding the index again and comparing rejects an id whose type digit is wrong: 0x10000001
    // is unknown when item 0 is a light. The returned pointer goes into the vector, so adding an
    // item can invalidate it.
    if (!id || i >= host().items.size() || idOf(i) != id) return nullptr;
    return &host().items[i];
}
// Does no checking; callers must have had the id accepted by itemOf first.
std::size_t slotOf(LWItemID id) { return (reinterpret_cast<std::uintptr_t>(id) & 0x0FFFFFFF) - 1; }

LWItemID findFrom(std::size_t from, LWItemType type, LWItemID object) {
    // Counts one per scan, however many items it passes. The child lookups do not count.
    ++host().itemQueries;
    for (std::size_t i = from; i < host().items.size(); ++i) {
        const FakeHost::Item &it = host().items[i];
        // Only bones are filtered by their object; for other types the object argument has no
        // effect.
        if (it.type == type && (type != LWI_BONE || it.object == object)) return idOf(i);
    }
    return nullptr;
}
LWItemID firstItem(LWItemType type, LWItemID object) { return findFrom(0, type, object); }
LWItemID nextItem(LWItemID id) {
    const FakeHost::Item *it = itemOf(id);
    // Passing on the item's own type and object keeps a walk over bones within the object it
    // started in.
    return it ? findFrom(slotOf(id) + 1, it->type, it->object) : nullptr;
}
// No child lists are stored: children are found by comparing parent ids, in the order of adding.
LWItemID childFrom(std::size_t from, LWItemID parent) {
    for (std::size_t i = from; i < host().items.size(); ++i)
        if (host().items[i].parent == parent) return idOf(i);
    return nullptr;
}
// Without the check on the parent, a null id would match the root items, whose parent is null too.
LWItemID firstChild(LWItemID parent) { return itemOf(parent) ? childFrom(0, parent) : nullptr; }
LWItemID nextChild(LWItemID parent, LWItemID prev) {
    return itemOf(parent) && itemOf(prev) ? childFrom(slotOf(prev) + 1, parent) : nullptr;
}
LWItemID parentItem(LWItemID id) { return itemOf(id) ? itemOf(id)->parent : nullptr; }
LWItemID noItem(LWItemID) { return nullptr; }
LWItemType itemType(LWItemID id) { return itemOf(id) ? itemOf(id)->type : LWI_OBJECT; }
// The text belongs to the stored item, so renaming it or adding items can leave an earlier pointer
// dangling.
const char *itemName(LWItemID id) { return itemOf(id) ? itemOf(id)->name.c_str() : nullptr; }
void itemParam(LWItemID, LWItemParam, LWTime, LWDVector out) { out[0] = out[1] = out[2] = 0.0; }
unsigned int itemLimits(LWItemID, LWItemParam, LWDVector, LWDVector) { return 0; }
LWChanGroupID itemGroup(LWItemID id) { return itemOf(id) ? itemOf(id)->group : nullptr; }
unsigned int itemFlags(LWItemID) { return 0; }
double goalStrength(LWItemID, LWTime) { return 0.0; }
void controller(LWItemID, LWItemParam, int ctrl[3]) { ctrl[0] = ctrl[1] = ctrl[2] = 0; }
const char *itemServer(LWItemID, const char *, int) { return nullptr; }

const LWItemInfo kItemInfo = {.first = firstItem, .next = nextItem, .firstChild = firstChild, .nextChild = nextChild,
                              .parent = parentItem, .target = noItem, .goal = noItem, .type = itemType,
                              .name = itemName, .param = itemParam, .limits = itemLimits, .chanGroup = itemGroup,
                              .server = itemServer, .controller = controller};
const LWItemInfo3 kItemInfo3 = {.first = firstItem, .next = nextItem, .firstChild = firstChild,
                                .nextChild = nextChild, .parent = parentItem, .target = noItem, .goal = noItem,
                                .type = itemType, .name = itemName, .param = itemParam, .limits = itemLimits,
                                .chanGroup = itemGroup, .server = itemServer, .controller = controller,
                                .flags = itemFlags, .goalStrength = goalStrength};

LWItemID renderCamera(LWTime) { return host().renderCamera; }

// Groups are ids 1.., channels ids 0x1000.. (never 0).
LWChanGroupID groupId(std::size_t i) { return reinterpret_cast<LWChanGroupID>(i + 1); }
const FakeHost::Group *group(LWChanGroupID id) {
    const std::size_t i = index(id, 1);
    return i < host().groups.size() ? &host().groups[i] : nullptr;
}
const FakeHost::Channel *channel(LWChannelID id) {
    // Group ids are below 0x1000 as long as there are at most 4095 groups; passed here, they wrap
    // around and are rejected.
    const std::size_t i = index(id, 0x1000);
    return i < host().channels.size() ? &host().channels[i] : nullptr;
}
// Walking down the tree ends at once; groups and channels can only be looked up by id and followed
// upwards.
LWChanGroupID nextGroup(LWChanGroupID, LWChanGroupID) { return nullptr; }
LWChannelID nextChannel(LWChanGroupID, LWChannelID) { return nullptr; }
const char *groupName(LWChanGroupID id) { return group(id) ? group(id)->name.c_str() : nullptr; }
const char *channelName(LWChannelID id) { return channel(id) ? channel(id)->name.c_str() : nullptr; }
LWChanGroupID groupParent(LWChanGroupID id) { return group(id) ? group(id)->parent : nullptr; }
LWChanGroupID channelParent(LWChannelID id) { return channel(id) ? channel(id)->group : nullptr; }
int channelType(LWChannelID) { return LWET_FLOAT; }
double channelEvaluate(LWChannelID, LWTime) { return 0.0; }
LWEnvelopeID channelEnvelope(LWChannelID) { return nullptr; }
const char *channelServer(LWChannelID, const char *, int) { return nullptr; }

const LWChannelInfo kChannelInfo = {.nextGroup = nextGroup, .nextChannel = nextChannel, .groupName = groupName,
                                    .channelName = channelName, .groupParent = groupParent,
                                    .channelParent = channelParent, .channelType = channelType,
                                    .channelEvaluate = channelEvaluate, .channelEnvelope = channelEnvelope,
                                    .server = channelServer};

void record(const char *kind, const char *a, const char *b) {
    // A null line is stored as an empty string, because a std::string must not be built from null.
    host().messages.push_back({kind, a ? a : "", b ? b : ""});
}
void info(const char *a, const char *b) { record("info", a, b); }
void error(const char *a, const char *b) { record("error", a, b); }
void warning(const char *a, const char *b) { record("warning", a, b); }
const LWMessageFuncs kMessages = {info, error, warning};

// Only notes the handle, so destroying the same one twice leaves two entries.
void destroyEnvelope(LWEnvelopeID env) { host().destroyedEnvelopes.push_back(env); }
LWEnvelopeFuncs makeEnvelopeFuncs() {
    // Value initialisation leaves the other function pointers null; destroy is the only entry that
    // can be called.
    LWEnvelopeFuncs f{};
    f.destroy = destroyEnvelope;
    return f;
}
const LWEnvelopeFuncs kEnvelopeFuncs = makeEnvelopeFuncs();

void destroyPanel(LWPanelID panel) { host().destroyedPanels.push_back(panel); }
LWPanelFuncs makePanelFuncs() {
    LWPanelFuncs f{};
    f.destroy = destroyPanel;
    return f;
}
const LWPanelFuncs kPanelFuncs = makePanelFuncs();

int evalCheck(const char *text, char *msg, int msgLen) {
    const equation::CheckResult r = equation::check(text);
    if (msg && msgLen > 0) {
        std::strncpy(msg, r.message, static_cast<std::size_t>(msgLen) - 1);
        // The copy adds no NUL when the message fills the space, so the last byte is set by hand.
        // With msgLen 6, "Unknown name" becomes "Unkno".
        msg[msgLen - 1] = '\0';
    }
    // Shifted by one so that a fault at offset 0 differs from success: "foo" gives 1, "1+" gives
    // 3.
    return r.ok ? 0 : static_cast<int>(r.offset) + 1;
}
int evalVocabulary() { return equation::vocabularySize(); }
double evalEvaluate(const char *text, double x, double y, double z, double t) {
    return equation::evaluate(text, x, y, z, t);
}
const ExpressEvalFuncs kExpressEval = {evalCheck, evalVocabulary, evalEvaluate};

void *global(const char *name, int) {
    const std::string n = name;
    if (n == LWSCENEINFO_GLOBAL) {
        // Counts lookups by name only; the pointer that services() hands out is not counted.
        ++host().sceneLookups;
        return &host().scene;
    }
    if (n == LWITEMINFO_GLOBAL) return const_cast<LWItemInfo *>(&kItemInfo);
    if (n == LWITEMINFO3_GLOBAL) return const_cast<LWItemInfo3 *>(&kItemInfo3);
    if (n == LWSCENEINFO2_GLOBAL) {
        // Static, so the pointer stays valid after the return. All hosts share the record, and its
        // callback asks the current host when called.
        static LWSceneInfo2 scene2{};
        scene2.renderCamera = renderCamera;
        return &scene2;
    }
    if (n == LWCHANNELINFO_GLOBAL) return const_cast<LWChannelInfo *>(&kChannelInfo);
    if (n == LWMESSAGEFUNCS_GLOBAL) return const_cast<LWMessageFuncs *>(&kMessages);
    if (n == LWENVELOPEFUNCS_GLOBAL) return const_cast<LWEnvelopeFuncs *>(&kEnvelopeFuncs);
    if (n == LWPANELFUNCS_GLOBAL) return const_cast<LWPanelFuncs *>(&kPanelFuncs);
    if (n == EXPRESSEVAL_GLOBAL) return const_cast<ExpressEvalFuncs *>(&kExpressEval);
    return nullptr;
}

}  // namespace

// The old current host is saved before the body replaces it, so hosts can nest.
FakeHost::FakeHost() : previous_(current) {
    current = this;
    scene.framesPerSecond = 30.0;
    scene.frameStart = 1;
    scene.frameEnd = 60;
    scene.frameStep = 1;
    scene.frameWidth = 640;
    scene.frameHeight = 480;
    scene.pixelAspect = 1.0;
    scene.limitedRegion[0] = 10;
    scene.limitedRegion[1] = 20;
    scene.limitedRegion[2] = 630;
    scene.limitedRegion[3] = 470;
}

// Correct only if nested hosts are destroyed in reverse order of construction.
FakeHost::~FakeHost() { current = previous_; }

LWItemID FakeHost::addItem(const std::string &name, LWItemType type, LWItemID parent) {
    LWItemID object = nullptr;
    // The owner is worked out once, when the bone is added. For a bone under a bone under an
    // object, the walk passes the parent bone and stops at the object; with no object above, it
    // stays null.
    if (type == LWI_BONE)
        for (LWItemID at = parent; at && !object; at = itemOf(at) ? itemOf(at)->parent : nullptr)
            if (itemOf(at) && itemOf(at)->type == LWI_OBJECT) object = at;
    items.push_back({name, type, parent, object, nullptr});
    return idOf(items.size() - 1);
}

void FakeHost::renameItem(LWItemID item, const std::string &name) {
    if (Item *it = itemOf(item)) it->name = name;
}

void FakeHost::setItemGroup(LWItemID item, LWChanGroupID group) {
    if (Item *it = itemOf(item)) it->group = group;
}

LWChanGroupID FakeHost::addGroup(const std::string &name, LWChanGroupID parent) {
    groups.push_back({name, parent});
    return groupId(groups.size() - 1);
}

LWChannelID FakeHost::addChannel(const std::string &name, LWChanGroupID group) {
    channels.push_back({name, group});
    // The new channel is already counted in size(), hence the - 1: the first one gets 0x1000.
    return reinterpret_cast<LWChannelID>(0x1000 + channels.size() - 1);
}

HostServices FakeHost::services() {
    HostServices s;
    s.global = global;
    s.hostVersion = 4;
    s.itemInfo = &kItemInfo;
    // Points into this object, so the services must not outlive it. The callback tables are static
    // and answer for whichever host is current.
    s.sceneInfo = &scene;
    s.messages = &kMessages;
    s.channelInfo = &kChannelInfo;
    s.envelopeFuncs = &kEnvelopeFuncs;
    s.expressEval = &kExpressEval;
    return s;
}

std::vector<std::string> messageLines(const FakeHost &host) {
    std::vector<std::string> lines;
    // The kind is left out, so an error and a warning with equal lines look the same here.
    for (const Message &m : host.messages) lines.push_back(m.line1 + " | " + m.line2);
    return lines;
}

}  // namespace vantrix::test
