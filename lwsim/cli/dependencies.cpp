#include "lwsim/cli/dependencies.h"

#include "lwsim/cli/item_selection.h"

#include <algorithm>

namespace lwsim::cli {

namespace {

struct ParamName {
    int code;
    const char *name;
};
constexpr ParamName kParamNames[] = {
    {LWIP_POSITION, "position"},      {LWIP_RIGHT, "right axis"},         {LWIP_UP, "up axis"},
    {LWIP_FORWARD, "forward axis"},   {LWIP_ROTATION, "rotation"},        {LWIP_SCALING, "scaling"},
    {LWIP_PIVOT, "pivot"},            {LWIP_W_POSITION, "world position"}, {LWIP_W_RIGHT, "world right axis"},
    {LWIP_W_UP, "world up axis"},     {LWIP_W_FORWARD, "world forward axis"}, {LWIP_PIVOT_ROT, "pivot rotation"},
};

// The cycle turned to start at the item that comes first in the scene (lowest ID), so that
// A>B>A and B>A>B are one.
std::vector<const Item *> canonical(const std::vector<const Item *> &chain) {
    std::vector<const Item *> ring(chain.begin(), chain.end() - 1);
    auto first = std::min_element(ring.begin(), ring.end(), [](const Item *a, const Item *b) {
        return fromItemId(a->id()) < fromItemId(b->id());
    });
    std::rotate(ring.begin(), first, ring.end());
    ring.push_back(ring.front());
    return ring;
}

}  // namespace

const char *paramName(int code) {
    for (const auto &p : kParamNames)
        if (p.code == code) return p.name;
    return "parameter";
}

void DependencyRecorder::itemRead(const Item *reader, const Channel *readerChannel, const Item *read, int code) {
    if (!reader || read == reader) return;  // an item's view of itself is no dependency
    reads_[Reader{reader, readerChannel}].items[read].insert(code);
}

void DependencyRecorder::channelRead(const Item *reader, const Channel *readerChannel, const Channel *read) {
    if (!reader || read == readerChannel) return;
    reads_[Reader{reader, readerChannel}].channels.insert(read);
}

void DependencyRecorder::cycle(const std::vector<const Item *> &chain, double time) {
    if (chain.size() < 3) return;
    auto ring = canonical(chain);
    if (!known_.insert(ring).second) return;
    cycles_.push_back(Cycle{std::move(ring), time});
}

std::vector<DependencyRecorder::Cycle> DependencyRecorder::takeNewCycles() {
    std::vector<Cycle> out(cycles_.begin() + long(reported_), cycles_.end());
    reported_ = cycles_.size();
    return out;
}

ItemNames::ItemNames(const Scene &scene) {
    for (const Item *item : scene.allItems()) ++counts_[item->name()];
}

std::string ItemNames::of(const Item *item) const {
    if (!item) return "(none)";
    auto it = counts_.find(item->name());
    if (it != counts_.end() && it->second > 1) return item->name() + " (" + itemIdText(*item) + ")";
    return item->name();
}

std::string ItemNames::chain(const std::vector<const Item *> &items) const {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? " reads " : "") + of(items[i]);
    return out;
}

std::string ItemNames::channel(const Channel *channel) const {
    if (!channel) return "(none)";
    if (channel->owner()) return of(channel->owner()) + "." + channel->name();
    std::string path = channel->name();
    int depth = 0;
    for (const ChannelGroup *g = channel->group(); g && depth < 64; g = g->parent(), ++depth) path = g->name() + "." + path;
    return path;
}

}  // namespace lwsim::cli
