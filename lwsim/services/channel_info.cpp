// "Channel Info": the walk over channel groups and channels, their names, types, values and
// envelopes, and the channel handlers attached to a channel.
#include "lwhost/channels.h"
#include "lwsim/services/records.h"

namespace lwsim::services {

namespace {

// The element after `prev` in a list (the first when prev is null); null when prev is the
// last or not in the list.
template <class T, class List, class Get>
T *after(const List &list, const T *prev, Get &&get) {
    if (!prev) return list.empty() ? nullptr : get(list.front());
    for (size_t i = 0; i < list.size(); ++i)
        if (get(list[i]) == prev) return i + 1 < list.size() ? get(list[i + 1]) : nullptr;
    return nullptr;
}

LWChanGroupID nextGroup(LWChanGroupID parentId, LWChanGroupID prevId) {
    return guard<LWChanGroupID>(nullptr, [&]() -> LWChanGroupID {
        Scene *s = SceneServices::currentScene();
        if (!s) return nullptr;
        const ChannelGroup *prev = prevId ? groupOf(prevId) : nullptr;
        if (prevId && !prev) return nullptr;
        if (!parentId) return idOf(after(s->rootGroups(), prev, [](ChannelGroup *g) { return g; }));
        const ChannelGroup *parent = groupOf(parentId);
        if (!parent) return nullptr;
        return idOf(after(parent->groups(), prev, [](const std::unique_ptr<ChannelGroup> &g) { return g.get(); }));
    });
}

LWChannelID nextChannel(LWChanGroupID groupId, LWChannelID prevId) {
    return guard<LWChannelID>(nullptr, [&]() -> LWChannelID {
        const ChannelGroup *group = groupOf(groupId);
        const Channel *prev = prevId ? channelOf(prevId) : nullptr;
        if (!group || (prevId && !prev)) return nullptr;
        return idOf(after(group->channels(), prev, [](const ChannelPtr &c) { return c.get(); }));
    });
}

const char *groupName(LWChanGroupID id) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const ChannelGroup *g = groupOf(id);
        return g ? g->name().c_str() : nullptr;
    });
}

const char *channelName(LWChannelID id) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Channel *c = channelOf(id);
        return c ? c->name().c_str() : nullptr;
    });
}

LWChanGroupID groupParent(LWChanGroupID id) {
    return guard<LWChanGroupID>(nullptr, [&]() -> LWChanGroupID {
        const ChannelGroup *g = groupOf(id);
        return g ? idOf(g->parent()) : nullptr;
    });
}

LWChanGroupID channelParent(LWChannelID id) {
    return guard<LWChanGroupID>(nullptr, [&]() -> LWChanGroupID {
        const Channel *c = channelOf(id);
        return c ? idOf(c->group()) : nullptr;
    });
}

int channelType(LWChannelID id) {
    return guard(0, [&] {
        const Channel *c = channelOf(id);
        return c ? c->type() : 0;
    });
}

// The channel's value at t with its channel handlers applied.
double channelEvaluate(LWChannelID id, LWTime t) {
    return guard(0.0, [&] {
        const Channel *c = channelOf(id);
        return c ? SceneServices::currentScene()->channelValue(c, t) : 0.0;
    });
}

LWEnvelopeID channelEnvelope(LWChannelID id) {
    return guard<LWEnvelopeID>(nullptr, [&]() -> LWEnvelopeID {
        Channel *c = channelOf(id);
        return c ? idOf(&c->envelope()) : nullptr;
    });
}

const char *server(LWChannelID id, const char *className, int index) {
    return guard<const char *>(nullptr, [&]() -> const char * {
        const Channel *c = channelOf(id);
        return c ? serverAt(c->handlers(), className, index) : nullptr;
    });
}

// Watchers are accepted (a null function unhooks); the simulated host sends no channel events.
int setChannelEvent(LWChannelID, LWChanEventFunc event, void *) { return event ? 1 : 0; }

LWChannelInfo gChannelInfo = {
    .nextGroup = nextGroup, .nextChannel = nextChannel, .groupName = groupName, .channelName = channelName,
    .groupParent = groupParent, .channelParent = channelParent, .channelType = channelType,
    .channelEvaluate = channelEvaluate, .channelEnvelope = channelEnvelope, .setChannelEvent = setChannelEvent,
    .server = server,
};

}  // namespace

void *channelInfoRecord() { return &gChannelInfo; }

}  // namespace lwsim::services
