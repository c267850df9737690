// Channel groups and channels. Every item owns one root group named after it holding its
// nine motion channels; modules create further groups and channels through the envelope
// service. A channel owns its envelope and the channel handlers attached to it.
#pragma once

#include "lwsim/model/envelope.h"
#include "lwsim/model/handler_attachment.h"
#include "lwsim/model/pointer_set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace lwsim {

class Item;
class Channel;
class ChannelGroup;

// Frees a channel, or only ends it when it lives inside its item (the motion channels).
struct ChannelDelete {
    void operator()(Channel *c) const;
};
using ChannelPtr = std::unique_ptr<Channel, ChannelDelete>;

// Which groups, channels and envelopes exist, so that ids handed in by modules are checked
// before they are used. A channel's envelope is live with its channel and is not entered
// itself (one entry a channel, not two): `envelopes` holds the free envelopes. An item's
// motion channels are not entered either: they live as long as its group, which is, and
// stand at fixed distances from it (ten entries an item would be one).
class ModelRegistry {
public:
    PointerSet groups, channels, envelopes;
    bool hasChannel(const void *channel) const;
    bool hasEnvelope(const void *envelope) const;

    // What the scene's summary records show, kept as the scene changes: the mesh totals of its
    // objects, and the one listener told when any of it changes (settings, names, items,
    // meshes, cameras). The listener goes away with its owner.
    long long meshPoints = 0, meshPolygons = 0;
    std::weak_ptr<const std::function<void()>> summaryListener;
    void summaryChanged() const {
        if (auto tell = summaryListener.lock()) (*tell)();
    }
};

class Channel {
public:
    using HandlerList = std::vector<std::unique_ptr<HandlerAttachment>>;
    // `handlers`: where the channel's handlers are kept when not in the channel itself (an
    // item keeps its motion channels' handlers together); it must outlive the channel.
    Channel(ModelRegistry *registry, std::string name, int type, ChannelGroup *group, Item *owner = nullptr,
            int motionIndex = -1, HandlerList *handlers = nullptr);
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    const std::string &name() const;
    int type() const { return envelope_.type(); }
    ChannelGroup *group() const { return group_; }
    Envelope &envelope() { return envelope_; }
    const Envelope &envelope() const { return envelope_; }
    Item *owner() const { return owner_; }       // the item whose motion channel this is, or null
    int motionIndex() const { return motionIndex_; }  // 0..8 for motion channels, else -1

    // A motion channel's list is made in its item when first asked for to change.
    HandlerList &handlers();
    const HandlerList &handlers() const;

    // The envelope's keys changed: a motion channel tells its item.
    void keysChanged();

    // Where the envelope stands inside every channel, in bytes.
    static uintptr_t envelopeOffset();

private:
    friend struct ChannelDelete;
    friend class ChannelGroup;
    // What a channel outside an item keeps itself; a motion channel has the name of its
    // index and its item's handler storage.
    struct Own {
        std::string name;
        HandlerList handlers;
    };
    struct InItem {};
    // A motion channel in storage its item owns: not entered in the registry.
    Channel(InItem, int type, ChannelGroup *group, Item *owner, int motionIndex, HandlerList *handlers);
    ModelRegistry *registry() const;

    std::unique_ptr<Own> own_;  // null for motion channels
    HandlerList *handlers_;     // own_->handlers or the item's storage, null until the item made it
    Envelope envelope_;
    ChannelGroup *group_;
    Item *owner_;
    int motionIndex_;
    bool inPlace_ = false;  // built in storage its item owns
};

class ChannelGroup {
public:
    ChannelGroup(ModelRegistry *registry, std::string name, ChannelGroup *parent, Item *owner = nullptr);
    ~ChannelGroup();
    ChannelGroup(const ChannelGroup &) = delete;
    ChannelGroup &operator=(const ChannelGroup &) = delete;

    const std::string &name() const;  // an item's group is called as the item is
    void setName(std::string name) { name_ = std::move(name); }
    ChannelGroup *parent() const { return parent_; }
    Item *owner() const { return owner_; }

    const std::vector<std::unique_ptr<ChannelGroup>> &groups() const { return groups_; }
    const std::vector<ChannelPtr> &channels() const { return channels_; }
    ChannelGroup *addGroup(std::string name);
    Channel *addChannel(std::string name, int type, Item *owner = nullptr, int motionIndex = -1);
    void reserveChannels(size_t n) { channels_.reserve(n); }
    bool removeGroup(const ChannelGroup *group);
    bool removeChannel(const Channel *channel);
    ChannelGroup *findGroup(const std::string &name) const;
    Channel *findChannel(const std::string &name) const;

    ModelRegistry *registry() const { return registry_; }

private:
    friend class Item;
    // A motion channel built in `storage` (sizeof(Channel) bytes, aligned for it), which must
    // outlive the group; it is named after its index.
    Channel *addChannelIn(void *storage, int type, Item *owner, int motionIndex, Channel::HandlerList *handlers);

    ModelRegistry *registry_;
    std::string name_;
    ChannelGroup *parent_;
    Item *owner_;
    std::vector<std::unique_ptr<ChannelGroup>> groups_;
    std::vector<ChannelPtr> channels_;
};

}  // namespace lwsim
