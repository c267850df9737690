#include "fake_host.h"

#include <cstdint>
#include <cstring>

#include "equation/evaluator.h"

namespace vantrix::test {

FakeHost *FakeHost::current = nullptr;

namespace {

constexpr std::uintptr_t kObjectBase = 0x10000000;

FakeHost &host() { return *FakeHost::current; }

std::size_t index(const void *id, std::uintptr_t base) { return reinterpret_cast<std::uintptr_t>(id) - base; }

const char *itemName(LWItemID item) {
    const std::size_t i = index(item, kObjectBase + 1);
    return i < host().itemNames.size() ? host().itemNames[i].c_str() : nullptr;
}
LWItemID noItem(LWItemID) { return nullptr; }
LWItemID firstItem(LWItemType, LWItemID) { return nullptr; }
LWItemID nextChild(LWItemID, LWItemID) { return nullptr; }
LWItemType itemType(LWItemID) { return LWI_OBJECT; }
void itemParam(LWItemID, LWItemParam, LWTime, LWDVector out) { out[0] = out[1] = out[2] = 0.0; }
unsigned int itemLimits(LWItemID, LWItemParam, LWDVector, LWDVector) { return 0; }

const LWItemInfo kItemInfo = {firstItem, noItem, noItem, nextChild, noItem, noItem, noItem,
                              itemType, itemName, itemParam, itemLimits};

// Groups are ids 1.., channels ids 0x1000.. (never 0).
LWChanGroupID groupId(std::size_t i) { return reinterpret_cast<LWChanGroupID>(i + 1); }
const FakeHost::Group *group(LWChanGroupID id) {
    const std::size_t i = index(id, 1);
    return i < host().groups.size() ? &host().groups[i] : nullptr;
}
const FakeHost::Channel *channel(LWChannelID id) {
    const std::size_t i = index(id, 0x1000);
    return i < host().channels.size() ? &host().channels[i] : nullptr;
}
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

const LWChannelInfo kChannelInfo = {nextGroup,   nextChannel,   groupName,       channelName,    groupParent,
                                    channelParent, channelType, channelEvaluate, channelEnvelope, channelServer};

void record(const char *kind, const char *a, const char *b) {
    host().messages.push_back({kind, a ? a : "", b ? b : ""});
}
void info(const char *a, const char *b) { record("info", a, b); }
void error(const char *a, const char *b) { record("error", a, b); }
void warning(const char *a, const char *b) { record("warning", a, b); }
const LWMessageFuncs kMessages = {info, error, warning};

void destroyEnvelope(LWEnvelopeID env) { host().destroyedEnvelopes.push_back(env); }
LWEnvelopeFuncs makeEnvelopeFuncs() {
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
        msg[msgLen - 1] = '\0';
    }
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
        ++host().sceneLookups;
        return &host().scene;
    }
    if (n == LWITEMINFO_GLOBAL) return const_cast<LWItemInfo *>(&kItemInfo);
    if (n == LWCHANNELINFO_GLOBAL) return const_cast<LWChannelInfo *>(&kChannelInfo);
    if (n == LWMESSAGEFUNCS_GLOBAL) return const_cast<LWMessageFuncs *>(&kMessages);
    if (n == LWENVELOPEFUNCS_GLOBAL) return const_cast<LWEnvelopeFuncs *>(&kEnvelopeFuncs);
    if (n == LWPANELFUNCS_GLOBAL) return const_cast<LWPanelFuncs *>(&kPanelFuncs);
    if (n == EXPRESSEVAL_GLOBAL) return const_cast<ExpressEvalFuncs *>(&kExpressEval);
    return nullptr;
}

}  // namespace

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

FakeHost::~FakeHost() { current = previous_; }

LWItemID FakeHost::addItem(const std::string &name) {
    itemNames.push_back(name);
    return reinterpret_cast<LWItemID>(kObjectBase + itemNames.size());
}

void FakeHost::renameItem(LWItemID item, const std::string &name) {
    itemNames[index(item, kObjectBase + 1)] = name;
}

LWChanGroupID FakeHost::addGroup(const std::string &name, LWChanGroupID parent) {
    groups.push_back({name, parent});
    return groupId(groups.size() - 1);
}

LWChannelID FakeHost::addChannel(const std::string &name, LWChanGroupID group) {
    channels.push_back({name, group});
    return reinterpret_cast<LWChannelID>(0x1000 + channels.size() - 1);
}

HostServices FakeHost::services() {
    HostServices s;
    s.global = global;
    s.hostVersion = 4;
    s.itemInfo = &kItemInfo;
    s.sceneInfo = &scene;
    s.messages = &kMessages;
    s.channelInfo = &kChannelInfo;
    s.envelopeFuncs = &kEnvelopeFuncs;
    s.expressEval = &kExpressEval;
    return s;
}

std::vector<std::string> messageLines(const FakeHost &host) {
    std::vector<std::string> lines;
    for (const Message &m : host.messages) lines.push_back(m.line1 + " | " + m.line2);
    return lines;
}

}  // namespace vantrix::test
