// Baking: every chosen channel is sampled at frames 0, N, 2N ... up to the render end frame,
// its keys are replaced by one key per sample, and the instances that drove it are marked
// frozen. Keys are the host's default TCB keys (no tension, continuity or bias): a spline
// through the samples, exact at every key.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/instance.h"
#include "scenetools/freeze.h"
#include "scenetools/item_picker.h"

namespace vantrix {

namespace {

// A group with more channels than this is cut off (a host list that never ends).
constexpr int kMaxGroupChannels = 1 << 16;
// Keys removed from one envelope at most (a host that never reports the last one).
constexpr long kMaxKeysRemoved = 1L << 24;

// The motion channels by name: the item parameter and axis each one is read from.
struct MotionChannelRow {
    const char *name;
    LWItemParam param;
    int axis;
};
constexpr MotionChannelRow kMotionChannels[] = {
    {"Position.X", LWIP_POSITION, 0}, {"Position.Y", LWIP_POSITION, 1}, {"Position.Z", LWIP_POSITION, 2},
    {"Rotation.H", LWIP_ROTATION, 0}, {"Rotation.P", LWIP_ROTATION, 1}, {"Rotation.B", LWIP_ROTATION, 2},
    {"Scale.X", LWIP_SCALING, 0},     {"Scale.Y", LWIP_SCALING, 1},     {"Scale.Z", LWIP_SCALING, 2},
};

// One channel to bake and where its samples come from: an item parameter's axis, or (param 0)
// the channel's own value.
struct ChannelBake {
    LWItemID item;
    LWChannelID channel;
    LWItemParam param;
    int axis;
};

const MotionChannelRow *motionChannel(std::string_view name) {
    for (const MotionChannelRow &row : kMotionChannels)
        if (name == row.name) return &row;
    return nullptr;
}

void planItem(const FreezeServices &s, LWItemID item, bool world, bool others, std::vector<ChannelBake> &plan) {
    if (!s.items->chanGroup || !s.channels->nextChannel) return;
    const LWChanGroupID group = s.items->chanGroup(item);
    if (!group) return;
    LWChannelID chan = nullptr;
    for (int n = 0; n < kMaxGroupChannels; ++n) {
        chan = s.channels->nextChannel(group, chan);
        if (!chan) break;
        const char *name = s.channels->channelName ? s.channels->channelName(chan) : nullptr;
        const MotionChannelRow *row = name ? motionChannel(name) : nullptr;
        if (row) {
            const LWItemParam param = world && row->param == LWIP_POSITION ? LWIP_W_POSITION : row->param;
            plan.push_back({item, chan, param, row->axis});
        } else if (others) {
            plan.push_back({item, chan, 0, 0});
        }
    }
}

// The frames a capture samples: 0, N, 2N ... up to the end frame.
struct FrameGrid {
    int step = 1;
    int count = 0;
    double framesPerSecond = 30.0;
    double time(int k) const { return double(k) * step / framesPerSecond; }
};

FrameGrid frameGrid(const FreezeServices &s, int step) {
    FrameGrid g;
    g.step = step < 1 ? 1 : step;
    const int end = s.scene ? s.scene->frameEnd : 0;
    g.count = end < 0 ? 0 : std::min(end, kMaxFreezeFrames) / g.step + 1;
    if (s.scene && s.scene->framesPerSecond > 0) g.framesPerSecond = s.scene->framesPerSecond;
    return g;
}

// Samples plan[first, last) into out (one row of grid.count per channel). The parameters of one
// item at one time are asked once for all the channels that read them.
void sample(const FreezeServices &s, const std::vector<ChannelBake> &plan, std::size_t first, std::size_t last,
            const FrameGrid &grid, double *out) {
    std::size_t begin = first;
    while (begin < last) {
        std::size_t end = begin;
        while (end < last && plan[end].item == plan[begin].item) ++end;
        for (int k = 0; k < grid.count; ++k) {
            const double t = grid.time(k);
            std::array<bool, LWIP_PIVOT_ROT + 1> asked{};
            std::array<std::array<double, 3>, LWIP_PIVOT_ROT + 1> values{};
            for (std::size_t c = begin; c < end; ++c) {
                const ChannelBake &b = plan[c];
                double v = 0.0;
                if (b.param == 0) {
                    v = s.channels->channelEvaluate ? s.channels->channelEvaluate(b.channel, t) : 0.0;
                } else {
                    const auto p = std::size_t(b.param);
                    if (!asked[p]) {
                        double vec[3] = {0.0, 0.0, 0.0};
                        if (s.items->param) s.items->param(b.item, b.param, t, vec);
                        values[p] = {vec[0], vec[1], vec[2]};
                        asked[p] = true;
                    }
                    v = values[p][std::size_t(b.axis)];
                }
                out[(c - first) * std::size_t(grid.count) + std::size_t(k)] = v;
            }
        }
        begin = end;
    }
}

// Replaces the channel's keys by one key per sample; the envelope keeps its behaviours.
long long writeKeys(const FreezeServices &s, const ChannelBake &b, const FrameGrid &grid, const double *samples) {
    const LWEnvelopeFuncs *env = s.envelopes;
    const LWEnvelopeID envelope = s.channels->channelEnvelope ? s.channels->channelEnvelope(b.channel) : nullptr;
    if (!envelope || !env->createKey) return 0;
    if (env->nextKey && env->destroyKey)
        for (long n = 0; n < kMaxKeysRemoved; ++n) {
            const LWEnvKeyframeID key = env->nextKey(envelope, nullptr);
            if (!key) break;
            env->destroyKey(envelope, key);
        }
    long long written = 0;
    for (int k = 0; k < grid.count; ++k)
        if (env->createKey(envelope, grid.time(k), samples[k])) ++written;
    return written;
}

// The instances a capture marks, found once: channel instances by the channel they drive,
// motion instances by their item.
class FrozenMarks {
public:
    explicit FrozenMarks(ModuleState &state) {
        for (ExprInstance *i = state.instances; i; i = i->next) {
            if (i->kind == InstanceKind::Channel) channels_.emplace(drivenChannel(*i), i);
            if (i->kind == InstanceKind::Motion && i->itemId) items_.emplace(i->itemId, i);
        }
    }
    void channel(LWChannelID chan) { mark(channels_, chan); }
    void item(LWItemID item) { mark(items_, item); }

private:
    template <class Map, class Key>
    static void mark(Map &map, Key key) {
        const auto [from, to] = map.equal_range(key);
        for (auto it = from; it != to; ++it) it->second->frozen = 1;
    }
    std::unordered_multimap<LWChannelID, ExprInstance *> channels_;
    std::unordered_multimap<LWItemID, ExprInstance *> items_;
};

bool usable(const FreezeServices &s) { return s.items && s.channels && s.envelopes && s.scene; }

}  // namespace

FreezeResult freezeItems(ModuleState &state, const FreezeServices &services, const std::vector<LWItemID> &items,
                         int step, bool world, bool others, std::size_t sampleBudget) {
    FreezeResult result;
    if (!usable(services)) return result;
    const FrameGrid grid = frameGrid(services, step);
    if (grid.count == 0) return result;

    std::vector<LWItemID> order;
    std::unordered_set<LWItemID> seen;
    for (LWItemID item : items)
        if (item && seen.insert(item).second) order.push_back(item);
    std::vector<ChannelBake> plan;
    for (LWItemID item : order) planItem(services, item, world, others, plan);

    // Parts of whole items, as many channels as the budget holds (an item with more channels
    // than that alone is cut into parts of its own).
    const std::size_t perPart = std::max<std::size_t>(1, sampleBudget / std::size_t(grid.count));
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    for (std::size_t begin = 0; begin < plan.size();) {
        std::size_t end = begin;
        while (end < plan.size() && plan[end].item == plan[begin].item) ++end;
        for (std::size_t from = begin; from < end; from += perPart) {
            const std::size_t to = std::min(end, from + perPart);
            if (!parts.empty() && parts.back().second == from && to - parts.back().first <= perPart)
                parts.back().second = to;
            else
                parts.push_back({from, to});
        }
        begin = end;
    }
    const std::size_t needed = std::min(plan.size(), perPart) * std::size_t(grid.count);
    if (state.freezeSamples.size() < needed) state.freezeSamples.resize(needed);

    FrozenMarks marks(state);
    for (const auto &[first, last] : parts) {
        sample(services, plan, first, last, grid, state.freezeSamples.data());
        for (std::size_t c = first; c < last; ++c) {
            const double *row = state.freezeSamples.data() + (c - first) * std::size_t(grid.count);
            result.keys += writeKeys(services, plan[c], grid, row);
            marks.channel(plan[c].channel);
            ++result.channels;
            // An item plays its keys once all its channels hold them, before the next part.
            if (c + 1 == plan.size() || plan[c + 1].item != plan[c].item) marks.item(plan[c].item);
        }
    }
    for (LWItemID item : order) marks.item(item);  // items without channels as well
    result.items = int(order.size());
    return result;
}

FreezeResult freezeItem(ModuleState &state, const FreezeServices &services, LWItemID item, int step, bool world,
                        bool others) {
    return freezeItems(state, services, {item}, step, world, others, kFreezeSampleBudget);
}

std::vector<LWItemID> sceneCaptureItems(const ModuleState &state, const FreezeServices &services,
                                        const FreezeSettings &settings) {
    std::vector<LWItemID> out;
    if (settings.onlyVantrix) {
        std::unordered_set<LWItemID> seen;
        for (const ExprInstance *i = state.instances; i; i = i->next)
            if (i->kind == InstanceKind::Motion && i->itemId && seen.insert(i->itemId).second) out.push_back(i->itemId);
        return out;
    }
    const LWItemInfo3 *items = services.items;
    auto add = [&](LWItemID id) { out.push_back(id); };
    if (settings.cameras) forEachItem(items, LWI_CAMERA, nullptr, add);
    if (settings.lights) forEachItem(items, LWI_LIGHT, nullptr, add);
    forEachItem(items, LWI_OBJECT, nullptr, [&](LWItemID object) {
        forEachItem(items, LWI_BONE, object, add);
        out.push_back(object);
    });
    return out;
}

}  // namespace vantrix
