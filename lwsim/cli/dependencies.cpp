/*
 * Records which items and channels read one another and reports the cycles among those reads in a
 * form that can be printed. Reads are grouped by reader; cycles arrive ready made through cycle()
 * or are searched for among the recorded reads by addCyclesOfReads(), which passes its finds to
 * cycle() too. The record can be turned into one of IDs and names with portable() and merged into
 * another recorder with add(), which looks everything up again in a given scene. ItemNames turns
 * items, chains and channels into text.
 */
#include "lwsim/cli/dependencies.h"

#include "lwsim/cli/item_selection.h"

#include <algorithm>
#include <functional>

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
    // The chain is closed, its last entry repeating the first, so that entry is dropped before
    // turning and put back afterwards: IDs 5>3>7>5 become 5,3,7, then 3,7,5, then 3>7>5>3. An
    // empty chain must not get here.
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
    if (!keepReads_ || (!reader && !readerChannel) || read == reader) return;  // its view of itself is no dependency
    reads_[Reader{reader, readerChannel}].items[read].insert(code);
}

// Only a channel reading itself is ignored. A read of another channel of the same item is kept
// here, though addCyclesOfReads() makes no edge of it.
void DependencyRecorder::channelRead(const Item *reader, const Channel *readerChannel, const Channel *read) {
    if (!keepReads_ || (!reader && !readerChannel) || read == readerChannel) return;
    reads_[Reader{reader, readerChannel}].channels.insert(read);
}

// Takes a closed chain, so the shortest one kept is A>B>A with three entries. A cycle already
// known in any rotation is dropped, which keeps the time of its first sighting. Unlike the reads,
// cycles are recorded whatever keepReads_ says.
void DependencyRecorder::cycle(const std::vector<const Item *> &chain, double time) {
    if (chain.size() < 3) return;
    auto ring = canonical(chain);
    if (!known_.insert(ring).second) return;
    cycles_.push_back(Cycle{std::move(ring), time});
}

// reported_ counts the cycles already handed out, so each call returns just those added since the
// last one; cycles_ itself keeps them all for portable().
std::vector<DependencyRecorder::Cycle> DependencyRecorder::takeNewCycles() {
    std::vector<Cycle> out(cycles_.begin() + long(reported_), cycles_.end());
    reported_ = cycles_.size();
    return out;
}

// A motion channel is identified by its owner's ID and its index, others by the names from the
// outermost group down to the channel. The groups are collected from the inside out, hence the
// reversal: channel C in group B under A gives A, B, C.
DependencyRecorder::ChannelKey channelKey(const Channel &c) {
    DependencyRecorder::ChannelKey key;
    if (c.owner() && c.motionIndex() >= 0) {
        key.owner = fromItemId(c.owner()->id());
        key.motionIndex = c.motionIndex();
        return key;
    }
    for (const ChannelGroup *g = c.group(); g && key.path.size() < 64; g = g->parent()) key.path.push_back(g->name());
    std::reverse(key.path.begin(), key.path.end());
    key.path.push_back(c.name());
    return key;
}

// The reverse of channelKey(); null when the scene has no match. Where root groups share a name,
// the first one is taken.
const Channel *channelOf(const Scene &scene, const DependencyRecorder::ChannelKey &key) {
    if (key.owner) {
        const Item *item = scene.item(toItemId(key.owner));
        return item && key.motionIndex >= 0 && key.motionIndex < kMotionChannels ? &item->motionChannel(key.motionIndex)
                                                                                : nullptr;
    }
    if (key.path.size() < 2) return nullptr;
    const ChannelGroup *group = nullptr;
    for (const ChannelGroup *root : scene.rootGroups())
        if (!group && root->name() == key.path.front()) group = root;
    // Walks just the middle names, since the first chose the root group and the last is the
    // channel.
    for (size_t i = 1; group && i + 1 < key.path.size(); ++i) group = group->findGroup(key.path[i]);
    return group ? group->findChannel(key.path.back()) : nullptr;
}

// Returns false when the search gave up at the step or cycle limit; cycles found until then stay
// recorded. The length limit merely stops a path from growing and does not change the result.
bool DependencyRecorder::addCyclesOfReads(double time) {
    constexpr size_t kMaxSteps = 1'000'000, kMaxCycles = 1000, kMaxLength = 64;
    // Who reads whom, item by item (a channel handler reads for its item).
    std::map<const Item *, std::set<const Item *>> edges;
    for (const auto &[reader, reads] : reads_) {
        const Item *from = reader.item;
        if (!from) continue;
        for (const auto &entry : reads.items) edges[from].insert(entry.first);
        // Reading a channel counts as reading the item that owns it.
        for (const Channel *c : reads.channels)
            if (c->owner() && c->owner() != from) edges[from].insert(c->owner());
    }
    auto before = [](const Item *a, const Item *b) { return fromItemId(a->id()) < fromItemId(b->id()); };
    size_t steps = 0, found = 0;
    // Each simple cycle once: from its first item in the scene's order, through later ones only.
    for (const auto &edge : edges) {
        const Item *start = edge.first;  // a plain name: lambdas cannot capture a binding everywhere
        std::vector<const Item *> path{start};
        std::set<const Item *> onPath{start};
        // Depth-first search; false unwinds the whole recursion. With reads 1>2, 2>3 and 3>1, the
        // walk from 1 finds the cycle, while the one from 2 stops at 3 because 1 comes before its
        // start.
        std::function<bool(const Item *)> walk = [&](const Item *at) {
            auto it = edges.find(at);
            if (it == edges.end()) return true;
            for (const Item *to : it->second) {
                if (++steps > kMaxSteps || found >= kMaxCycles) return false;
                if (to == start && path.size() > 1) {
                    std::vector<const Item *> chain = path;
                    chain.push_back(start);
                    cycle(chain, time);
                    ++found;
                } else if (before(start, to) && !onPath.count(to) && path.size() < kMaxLength) {
                    path.push_back(to);
                    onPath.insert(to);
                    const bool ok = walk(to);
                    // Undone so that another branch can pass through the same item.
                    onPath.erase(to);
                    path.pop_back();
                    if (!ok) return false;
                }
            }
            return true;
        };
        if (!walk(start)) return false;
    }
    return true;
}

// Writes one record per item and parameter code, so reading both position and rotation gives two.
// A channel read has item ID 0, which is how add() tells the kinds apart.
DependencyRecorder::Portable DependencyRecorder::portable() const {
    Portable out;
    auto idOf = [](const Item *item) { return item ? fromItemId(item->id()) : 0u; };
    auto keyOf = [](const Channel *c) { return c ? std::optional<ChannelKey>(channelKey(*c)) : std::nullopt; };
    for (const auto &[reader, reads] : reads_) {
        for (const auto &[item, codes] : reads.items)
            for (int code : codes) out.reads.push_back({idOf(reader.item), keyOf(reader.channel), idOf(item), code, {}});
        for (const Channel *c : reads.channels) out.reads.push_back({idOf(reader.item), keyOf(reader.channel), 0, 0, keyOf(c)});
    }
    for (const auto &c : cycles_) {
        std::vector<uint32_t> ids;
        for (const Item *item : c.chain) ids.push_back(idOf(item));
        out.cycles.emplace_back(std::move(ids), c.time);
    }
    return out;
}

// Goes through itemRead(), channelRead() and cycle(), so their filters and duplicate checks apply
// again. Reads whose target is not in this scene are dropped.
void DependencyRecorder::add(const Portable &recorded, const Scene &scene) {
    auto itemOf = [&](uint32_t id) -> const Item * { return id ? scene.item(toItemId(id)) : nullptr; };
    for (const auto &r : recorded.reads) {
        const Item *reader = itemOf(r.reader);
        const Channel *readerChannel = r.readerChannel ? channelOf(scene, *r.readerChannel) : nullptr;
        if (r.item) {
            if (const Item *item = itemOf(r.item)) itemRead(reader, readerChannel, item, r.code);
        } else if (const Channel *c = r.channel ? channelOf(scene, *r.channel) : nullptr) {
            channelRead(reader, readerChannel, c);
        }
    }
    for (const auto &[ids, time] : recorded.cycles) {
        std::vector<const Item *> chain;
        for (uint32_t id : ids)
            if (const Item *item = itemOf(id)) chain.push_back(item);
        // A chain with an item missing is dropped whole, as closing the gap would claim a read
        // that was never recorded.
        if (chain.size() == ids.size()) cycle(chain, time);
    }
}

// Names are counted once, here; items added or renamed later are not taken into account.
ItemNames::ItemNames(const Scene &scene) {
    for (const Item *item : scene.allItems()) ++counts_[item->name()];
}

// The ID is appended only when several items share the name.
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
