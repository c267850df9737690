#include "lwsim/model/channel.h"

#include "lwsim/model/item.h"

#include <algorithm>
#include <new>

namespace lwsim {

Channel::Channel(ModelRegistry *registry, std::string name, int type, ChannelGroup *group, Item *owner,
                 int motionIndex, HandlerList *handlers)
    : registry_(registry), name_(std::move(name)), handlers_(handlers), envelope_(type),
      group_(group), owner_(owner), motionIndex_(motionIndex) {
    if (!handlers_) {
        ownHandlers_ = std::make_unique<HandlerList>();
        handlers_ = ownHandlers_.get();
    }
    envelope_.setChannel(this);
    if (registry_) registry_->channels.insert(this);
}

Channel::~Channel() {
    handlers_->clear();  // handlers go before the channel they read
    if (registry_) registry_->channels.erase(this);
}

void Channel::keysChanged() {
    if (owner_ && motionIndex_ >= 0) owner_->motionKeysChanged(motionIndex_, envelope_);
}

void ChannelDelete::operator()(Channel *c) const {
    if (!c) return;
    if (c->inPlace_)
        c->~Channel();
    else
        delete c;
}

uintptr_t Channel::envelopeOffset() {
    static const uintptr_t offset = [] {
        const Channel probe(nullptr, std::string(), LWET_FLOAT, nullptr);
        return reinterpret_cast<uintptr_t>(&probe.envelope_) - reinterpret_cast<uintptr_t>(&probe);
    }();
    return offset;
}

bool ModelRegistry::hasEnvelope(const void *envelope) const {
    if (!envelope) return false;
    if (envelopes.count(envelope)) return true;
    // The channel it would belong to, as an address only: it is looked up, never read.
    const uintptr_t at = reinterpret_cast<uintptr_t>(envelope);
    return at > Channel::envelopeOffset() &&
           channels.count(reinterpret_cast<const void *>(at - Channel::envelopeOffset())) != 0;
}

ChannelGroup::ChannelGroup(ModelRegistry *registry, std::string name, ChannelGroup *parent, Item *owner)
    : registry_(registry), name_(std::move(name)), parent_(parent), owner_(owner) {
    if (registry_) registry_->groups.insert(this);
}

ChannelGroup::~ChannelGroup() {
    channels_.clear();
    groups_.clear();
    if (registry_) registry_->groups.erase(this);
}

const std::string &ChannelGroup::name() const { return owner_ && !parent_ ? owner_->name() : name_; }

ChannelGroup *ChannelGroup::addGroup(std::string name) {
    groups_.push_back(std::make_unique<ChannelGroup>(registry_, std::move(name), this));
    return groups_.back().get();
}

Channel *ChannelGroup::addChannel(std::string name, int type, Item *owner, int motionIndex) {
    channels_.push_back(ChannelPtr(new Channel(registry_, std::move(name), type, this, owner, motionIndex)));
    return channels_.back().get();
}

Channel *ChannelGroup::addChannelIn(void *storage, std::string name, int type, Item *owner, int motionIndex,
                                   Channel::HandlerList *handlers) {
    channels_.emplace_back();  // room first, so that a failure leaves no channel unowned
    Channel *c = nullptr;
    try {
        c = new (storage) Channel(registry_, std::move(name), type, this, owner, motionIndex, handlers);
    } catch (...) {
        channels_.pop_back();
        throw;
    }
    c->inPlace_ = true;
    channels_.back().reset(c);
    return c;
}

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
