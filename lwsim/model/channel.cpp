/*
 * Builds the tree of channel groups and channels and answers whether an address handed in is a
 * live one. Groups and free-standing channels enter the registry when constructed and leave it
 * when destroyed. Motion channels live in their item's storage and are found by address arithmetic
 * from their item's group instead. A channel reaches the registry through its group, so the group
 * has to be alive when the channel ends.
 */
#include "lwsim/model/channel.h"

#include "lwsim/model/item.h"

#include <algorithm>
#include <new>

namespace lwsim {

Channel::Channel(ModelRegistry *registry, std::string name, int type, ChannelGroup *group, Item *owner,
                 int motionIndex, HandlerList *handlers)
    : own_(std::make_unique<Own>()), handlers_(handlers), envelope_(type), group_(group), owner_(owner),
      motionIndex_(motionIndex) {
    own_->name = std::move(name);
    if (!handlers_) handlers_ = &own_->handlers;
    envelope_.setChannel(this);
    if (registry) registry->channels.insert(this);
}

// Leaves own_ null, so name() answers from the motion index. A null `handlers` is allowed: the
// list is then fetched from the owner at the first non-const handlers() call, which needs a
// non-null owner.
Channel::Channel(InItem, int type, ChannelGroup *group, Item *owner, int motionIndex, HandlerList *handlers)
    : handlers_(handlers), envelope_(type), group_(group), owner_(owner), motionIndex_(motionIndex), inPlace_(true) {
    envelope_.setChannel(this);
}

Channel::~Channel() {
    if (handlers_) handlers_->clear();  // handlers go before the channel they read
    if (ModelRegistry *r = registry(); r && !inPlace_) r->channels.erase(this);
}

// The group outlives its channels: a channel leaves it before the group goes.
ModelRegistry *Channel::registry() const { return group_ ? group_->registry() : nullptr; }

Channel::HandlerList &Channel::handlers() {
    if (!handlers_) handlers_ = &owner_->channelHandlers(motionIndex_);
    return *handlers_;
}

// Reading never makes the item's list: until it exists, a shared empty one is returned.
const Channel::HandlerList &Channel::handlers() const {
    static const HandlerList kNone;
    return handlers_ ? *handlers_ : kNone;
}

const std::string &Channel::name() const { return own_ ? own_->name : motionChannelName(motionIndex_); }

void Channel::keysChanged() {
    if (owner_ && motionIndex_ >= 0) owner_->motionKeysChanged(motionIndex_, envelope_);
}

void ChannelDelete::operator()(Channel *c) const {
    if (!c) return;
    // The memory of an in-place channel belongs to its item, so only the destructor runs; delete
    // would free storage that new did not hand out.
    if (c->inPlace_)
        c->~Channel();
    else
        delete c;
}

uintptr_t Channel::envelopeOffset() {
    static const uintptr_t offset = [] {
        // The offset is measured once on a throwaway channel; its null registry and group keep it
        // out of any registry.
        const Channel probe(nullptr, std::string(), LWET_FLOAT, nullptr);
        return reinterpret_cast<uintptr_t>(&probe.envelope_) - reinterpret_cast<uintptr_t>(&probe);
    }();
    return offset;
}

bool ModelRegistry::hasChannel(const void *channel) const {
    if (!channel) return false;
    if (channels.count(channel)) return true;
    // A motion channel k: the group its item would have, as an address only, is looked up;
    // only a live item's group is read.
    const uintptr_t at = reinterpret_cast<uintptr_t>(channel);
    for (int k = 0; k < kMotionChannels; ++k) {
        const void *g = reinterpret_cast<const void *>(at + Item::groupDistance(k));
        if (!groups.count(g)) continue;
        const auto *group = static_cast<const ChannelGroup *>(g);
        // A hit in `groups` proves only that some group lives at that address. It must also be an
        // item's root group, and that item's channel k must stand exactly at the address asked
        // about.
        if (group->owner() && !group->parent() && &group->owner()->motionChannel(k) == channel) return true;
    }
    return false;
}

bool ModelRegistry::hasEnvelope(const void *envelope) const {
    if (!envelope) return false;
    if (envelopes.count(envelope)) return true;
    // The channel it would belong to, as an address only: it is looked up, never read.
    const uintptr_t at = reinterpret_cast<uintptr_t>(envelope);
    // The comparison comes first because the subtraction is unsigned: with an offset of 24, an
    // address of 16 would wrap round to a huge one.
    return at > Channel::envelopeOffset() && hasChannel(reinterpret_cast<const void *>(at - Channel::envelopeOffset()));
}

ChannelGroup::ChannelGroup(ModelRegistry *registry, std::string name, ChannelGroup *parent, Item *owner)
    : registry_(registry), name_(std::move(name)), parent_(parent), owner_(owner) {
    if (registry_) registry_->groups.insert(this);
}

ChannelGroup::~ChannelGroup() {
    // Channels ask this group for the registry as they end, so they are cleared while the group is
    // still whole and entered.
    channels_.clear();
    groups_.clear();
    if (registry_) registry_->groups.erase(this);
}

// The root group of an item follows the item's name, so setName does not show there; groups below
// it use their own.
const std::string &ChannelGroup::name() const { return owner_ && !parent_ ? owner_->name() : name_; }

ChannelGroup *ChannelGroup::addGroup(std::string name) {
    groups_.push_back(std::make_unique<ChannelGroup>(registry_, std::move(name), this));
    return groups_.back().get();
}

// The channel is allocated on its own, so the returned pointer stays good when channels_ grows.
Channel *ChannelGroup::addChannel(std::string name, int type, Item *owner, int motionIndex) {
    channels_.push_back(ChannelPtr(new Channel(registry_, std::move(name), type, this, owner, motionIndex)));
    return channels_.back().get();
}

Channel *ChannelGroup::addChannelIn(void *storage, int type, Item *owner, int motionIndex,
                                   Channel::HandlerList *handlers) {
    channels_.emplace_back();  // room first, so that a failure leaves no channel unowned
    Channel *c = new (storage) Channel(Channel::InItem{}, type, this, owner, motionIndex, handlers);  // does not throw
    channels_.back().reset(c);
    return c;
}

// Only addresses are compared, so a pointer to a group that is gone or sits elsewhere gives false
// and is never read. Erasing ends the group with its channels and subgroups.
bool ChannelGroup::removeGroup(const ChannelGroup *group) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [group](const auto &g) { return g.get() == group; });
    if (it == groups_.end()) return false;
    groups_.erase(it);
    return true;
}

bool ChannelGroup::removeChannel(const Channel *channel) {
    auto it =
        std::find_if(channels_.begin(), channels_.end(), [channel](const auto &c) { return c.get() == channel; });
    if (it == channels_.end()) return false;
    channels_.erase(it);
    return true;
}

// Looks at direct children only. Names need not be unique: the one added first wins.
ChannelGroup *ChannelGroup::findGroup(const std::string &name) const {
    for (const auto &g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

Channel *ChannelGroup::findChannel(const std::string &name) const {
    for (const auto &c : channels_)
        if (c->name() == name) return c.get();
    return nullptr;
}

}  // namespace lwsim
