// The value of any animation channel named by its dotted path (CHAN) and of the channel a
// Channel instance drives (CHANVAL), at a time.
#include <string>

#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "functions/item_common.h"
#include "functions/item_functions.h"

namespace vantrix {

namespace {

constexpr const char *kUnknownChannel = "Error, unknown channel - %s";
constexpr const char *kChanValOnlyChannels = "Error, CHANVAL only supported by Vtx_Channeler";
constexpr const char *kMissingChannel = "Internal error - missing channel id";
constexpr const char *kNoTitle = "";

constexpr int kMaxPathDots = 4;

// The child group of `parent` (null: the root groups) named exactly `name`.
LWChanGroupID childGroup(const LWChannelInfo &channels, LWChanGroupID parent, std::string_view name) {
    if (!channels.nextGroup || !channels.groupName) return nullptr;
    int walked = 0;
    for (LWChanGroupID g = channels.nextGroup(parent, nullptr); g && walked < kMaxItemWalk;
         g = channels.nextGroup(parent, g), ++walked) {
        const char *n = channels.groupName(g);
        if (n && name == n) return g;
    }
    return nullptr;
}

LWChannelID channelIn(const LWChannelInfo &channels, LWChanGroupID group, std::string_view name) {
    if (!group || !channels.nextChannel || !channels.channelName) return nullptr;
    int walked = 0;
    for (LWChannelID c = channels.nextChannel(group, nullptr); c && walked < kMaxItemWalk;
         c = channels.nextChannel(group, c), ++walked) {
        const char *n = channels.channelName(c);
        if (n && name == n) return c;
    }
    return nullptr;
}

}  // namespace

LWChannelID findChannel(const LWChannelInfo &channels, CallSlot &slot, std::string_view path) {
    if (slot.cacheItem) return reinterpret_cast<LWChannelID>(slot.cacheItem);
    std::string_view parts[kMaxPathDots + 1];
    int count = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '.') continue;
        if (count > kMaxPathDots) return nullptr;  // more than four dots
        parts[count++] = path.substr(begin, i - begin);
        begin = i + 1;
    }
    if (count < 2) return nullptr;  // no dot

    // Groups from the root; the channel is the last part.
    const int groups = count - 1;
    LWChanGroupID group = nullptr;
    int found = 0;
    for (; found < groups; ++found) {
        LWChanGroupID child = childGroup(channels, group, parts[found]);
        if (!child) break;
        group = child;
    }
    std::string channelName(parts[count - 1]);
    if (found < groups) {
        // Host channel names hold a dot (Position.X): a last "group" that is missing right
        // below a found one is the first half of the channel's name.
        if (found != groups - 1 || found == 0) return nullptr;
        channelName = std::string(parts[groups - 1]) + "." + channelName;
    }
    LWChannelID channel = channelIn(channels, group, channelName);
    if (channel) slot.cacheItem = reinterpret_cast<LWItemID>(channel);
    return channel;
}

int evaluateChan(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                 std::string_view after, const EvalContext &ctx) {
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0;
    if (!slotTime(state, inst, slot, 1, ctx, time)) return 0;
    const LWChannelInfo *channels = inst.host.channelInfo;
    const LWChannelID channel = channels ? findChannel(*channels, slot, slot.args[0].view()) : nullptr;
    if (!channel) return itemError(state, inst, kNoTitle, kUnknownChannel, slot.args[0]);
    double value = 0.0;
    if (channels->channelEvaluate) {
        KeepEvaluation keep(inst);  // the channel's handlers may evaluate this instance's item
        value = channels->channelEvaluate(channel, time);
    }
    return storeSlotResult(slot, out, before, after, value, reinterpret_cast<LWItemID>(channel), ctx);
}

int evaluateChanVal(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                    std::string_view after, const EvalContext &ctx) {
    if (inst.kind != InstanceKind::Channel) return itemError(state, inst, kNoTitle, kChanValOnlyChannels, {});
    if (!inst.itemId) return itemError(state, inst, kNoTitle, kMissingChannel, {});
    if (slotValueIsCurrent(slot, inst, ctx)) return writeCachedResult(slot, out, before, after);
    double time = 0;
    if (!slotTime(state, inst, slot, 0, ctx, time)) return 0;
    const LWChannelInfo *channels = inst.host.channelInfo;
    double value = 0.0;
    if (channels && channels->channelEvaluate) {
        KeepEvaluation keep(inst);  // at another time the host evaluates this instance again
        value = channels->channelEvaluate(drivenChannel(inst), time);
    }
    return storeSlotResult(slot, out, before, after, value, nullptr, ctx);
}

}  // namespace vantrix
