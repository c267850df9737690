// Motion evaluation: envelopes -> channel handlers -> item motion handlers, with the guard
// that makes scenes whose items read each other terminate.
#include "lwsim/model/scene.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace lwsim {

namespace {

// Parent chains at most this deep are walked without counting the scene's items.
constexpr size_t kShallowChain = 256;

bool anyEnabled(const std::vector<std::unique_ptr<HandlerAttachment>> &handlers) {
    for (const auto &h : handlers)
        if (h->enabled) return true;
    return false;
}

// Times compare as the same moment also when neither is a number: a handler asked at 0/0 that
// asks again at 0/0 is the same evaluation, not a new one each time.
bool sameTime(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Pops the evaluation mark however the handlers return.
template <class Stack>
struct Mark {
    Stack &stack;
    ~Mark() { stack.pop_back(); }
};

struct ChannelContext {
    Scene *scene;
    const Channel *channel;
    double value;
};

// The evaluation a handler is running in, for its context-free access calls. Each handler
// call installs its own and restores the one around it when it returns.
template <class Context>
struct Current {
    static inline thread_local Context *now = nullptr;
    Context *saved;
    explicit Current(Context *c) : saved(now) { now = c; }
    ~Current() { now = saved; }
    Current(const Current &) = delete;
    Current &operator=(const Current &) = delete;
};

}  // namespace

struct Scene::MotionContext {
    Scene *scene;
    const Item *item;
    double time;
    Motion working;
};

const Scene::ActiveEvaluation *Scene::active(const Item *item, const Channel *channel, double t) const {
    for (const auto &a : active_)
        if (a.item == item && a.channel == channel && sameTime(a.time, t)) return &a;
    return nullptr;
}

Motion Scene::keyedMotion(const Item *item, double t) const {
    // Channels of one key or none are read from the item, the others from their envelopes.
    double v[kMotionChannels];
    for (int i = 0; i < kMotionChannels; ++i)
        v[i] = item->constantChannels_ >> i & 1u ? item->constantValues_[i] : item->motionChannel(i).envelope().evaluate(t);
    Motion m;
    for (int i = 0; i < 3; ++i) {
        m.position[size_t(i)] = v[i];
        m.rotation[size_t(i)] = v[i + 3];
        m.scaling[size_t(i)] = v[i + 6];
    }
    return m;
}

// Outside a channel evaluation the calls do nothing (get yields 0).
void Scene::channelGet(LWChannelID chan, LWTime t, double *value) {
    ChannelContext *ctx = Current<ChannelContext>::now;
    const auto *c = reinterpret_cast<const Channel *>(chan);
    if (!value) return;
    *value = ctx && ctx->scene->isLive(c) ? ctx->scene->channelValue(c, t) : 0.0;
}

void Scene::channelSet(LWChannelID chan, const double value) {
    ChannelContext *ctx = Current<ChannelContext>::now;
    if (ctx && reinterpret_cast<const Channel *>(chan) == ctx->channel) ctx->value = value;
}

const char *Scene::channelName(LWChannelID chan) {
    ChannelContext *ctx = Current<ChannelContext>::now;
    const auto *c = reinterpret_cast<const Channel *>(chan);
    return ctx && ctx->scene->isLive(c) ? c->name().c_str() : nullptr;
}

// Runs the channel's handlers on a value; the caller has checked guard and depth.
static double runChannelHandlers(Scene *scene, const Channel *channel, double t, double value, int frame,
                                 void (*get)(LWChannelID, LWTime, double *), void (*set)(LWChannelID, const double),
                                 const char *(*name)(LWChannelID)) {
    ChannelContext ctx{scene, channel, value};
    LWChannelID id = reinterpret_cast<LWChannelID>(const_cast<Channel *>(channel));
    for (const auto &h : channel->handlers()) {
        if (!h->enabled) continue;
        LWChannelAccess access{id, frame, t, ctx.value, get, set, name};
        Current<ChannelContext> current(&ctx);
        h->evaluateChannel(&access);
    }
    return ctx.value;
}

bool Scene::evaluating(const Item *&item, const Channel *&channel) const {
    if (active_.empty()) return false;
    const ActiveEvaluation &top = active_.back();
    channel = top.channel;
    item = top.item ? top.item : top.channel ? top.channel->owner() : nullptr;
    return true;
}

// The items from the evaluation of `item` up to the innermost one, then `item` again; the
// channel evaluations in between stand for their items. Empty when it only reads itself.
static std::vector<const Item *> chainFrom(const std::vector<const Item *> &stack, size_t from, const Item *item) {
    std::vector<const Item *> chain;
    for (size_t i = from; i < stack.size(); ++i)
        if (stack[i] && (chain.empty() || chain.back() != stack[i])) chain.push_back(stack[i]);
    if (chain.size() < 2) return {};
    chain.push_back(item);
    return chain;
}

void Scene::reportCycle(const Item *item, double t) const {
    if (!watcher_) return;
    std::vector<const Item *> stack;
    size_t from = active_.size();
    for (size_t i = 0; i < active_.size(); ++i) {
        const ActiveEvaluation &a = active_[i];
        stack.push_back(a.item ? a.item : a.channel ? a.channel->owner() : nullptr);
        if (a.item == item && a.channel == nullptr && a.time == t && from == active_.size()) from = i;
    }
    if (auto chain = chainFrom(stack, from, item); !chain.empty()) watcher_->cycle(chain, t);
}

void Scene::reportDepthLimit(const Item *item, double t) const {
    if (!watcher_) return;
    std::vector<const Item *> stack;
    for (const auto &a : active_) stack.push_back(a.item);
    stack.push_back(item);
    // The first item met twice on the way: the loop the evaluation went round.
    for (size_t i = 0; i < stack.size(); ++i)
        for (size_t j = i + 1; j < stack.size(); ++j)
            if (stack[i] && stack[j] == stack[i]) {
                std::vector<const Item *> head(stack.begin(), stack.begin() + long(j));
                if (auto chain = chainFrom(head, i, stack[i]); !chain.empty()) watcher_->cycle(chain, t);
                return;
            }
}

void Scene::noteEnvelopeRead(const Envelope *envelope) {
    const Item *reader = nullptr;
    const Channel *readerChannel = nullptr;
    if (!watcher_ || !envelope || !evaluating(reader, readerChannel)) return;
    // A channel's envelope lives inside it.
    const auto *channel = reinterpret_cast<const Channel *>(reinterpret_cast<uintptr_t>(envelope) - Channel::envelopeOffset());
    if (registry_.hasChannel(channel) && &channel->envelope() == envelope)
        watcher_->channelRead(reader, readerChannel, channel);
}

double Scene::channelValue(const Channel *channel, double t) {
    if (watcher_) {
        const Item *reader = nullptr;
        const Channel *readerChannel = nullptr;
        if (evaluating(reader, readerChannel)) watcher_->channelRead(reader, readerChannel, channel);
    }
    const double keyed = channel->envelope().evaluate(t);
    if (!anyEnabled(channel->handlers())) return keyed;
    if (active(nullptr, channel, t) || (channel->owner() && active(channel->owner(), nullptr, t))) return keyed;
    if (int(active_.size()) >= kMaxEvaluationDepth) return keyed;
    active_.push_back({nullptr, channel, t, {}});
    Mark<std::vector<ActiveEvaluation>> mark{active_};
    return runChannelHandlers(this, channel, t, keyed, frameAt(t), channelGet, channelSet, channelName);
}

Motion Scene::motion(const Item *item, double t) {
    if (const ActiveEvaluation *a = active(item, nullptr, t)) {
        reportCycle(item, t);
        return a->keyed;
    }
    const Motion keyed = keyedMotion(item, t);
    bool channelHandlers = false;
    if (item->channelHandlers_)
        for (const auto &handlers : *item->channelHandlers_) channelHandlers |= anyEnabled(handlers);
    if (!channelHandlers && !anyEnabled(item->motionHandlers())) return keyed;
    if (int(active_.size()) >= kMaxEvaluationDepth) {
        reportDepthLimit(item, t);
        return keyed;
    }

    active_.push_back({item, nullptr, t, keyed});
    Mark<std::vector<ActiveEvaluation>> mark{active_};
    const int frame = frameAt(t);
    MotionContext ctx{this, item, t, keyed};
    if (channelHandlers) {
        double *slots[kMotionChannels] = {&ctx.working.position[0], &ctx.working.position[1], &ctx.working.position[2],
                                          &ctx.working.rotation[0], &ctx.working.rotation[1], &ctx.working.rotation[2],
                                          &ctx.working.scaling[0],  &ctx.working.scaling[1],  &ctx.working.scaling[2]};
        for (int i = 0; i < kMotionChannels; ++i) {
            const Channel &c = item->motionChannel(i);
            if (!anyEnabled(c.handlers())) continue;
            if (int(active_.size()) >= kMaxEvaluationDepth) break;
            active_.push_back({nullptr, &c, t, {}});
            Mark<std::vector<ActiveEvaluation>> channelMark{active_};
            *slots[i] = runChannelHandlers(this, &c, t, *slots[i], frame, channelGet, channelSet, channelName);
        }
    }
    for (const auto &h : item->motionHandlers()) {
        if (!h->enabled) continue;
        LWItemMotionAccess access{item->id(), frame, t, motionGetParam, motionSetParam};
        Current<MotionContext> current(&ctx);
        h->evaluateMotion(&access);
    }
    return ctx.working;
}

// Outside a motion evaluation the calls do nothing (get yields zeros).
void Scene::motionGetParam(LWItemParam param, LWTime t, LWDVector out) {
    MotionContext *ctx = Current<MotionContext>::now;
    if (!out) return;
    if (!ctx) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    // At the evaluated time the item is what the handlers made of it so far.
    Vec3 v = sameTime(t, ctx->time) ? ctx->scene->paramWith(ctx->item, param, t, &ctx->working)
                            : ctx->scene->param(ctx->item, param, t);
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

void Scene::motionSetParam(LWItemParam param, const LWDVector value) {
    MotionContext *ctx = Current<MotionContext>::now;
    if (!ctx || !value) return;
    Vec3 *target = nullptr;
    switch (param) {
    case LWIP_POSITION: target = &ctx->working.position; break;
    case LWIP_ROTATION: target = &ctx->working.rotation; break;
    case LWIP_SCALING: target = &ctx->working.scaling; break;
    default: return;
    }
    *target = {value[0], value[1], value[2]};
}

Motion Scene::motionOf(const Item *item, double t, const Item *self, const Motion *own) {
    return item == self && own ? *own : motion(item, t);
}

Vec3 Scene::param(const Item *item, int code, double t) {
    if (watcher_ && item) {
        const Item *reader = nullptr;
        const Channel *readerChannel = nullptr;
        if (evaluating(reader, readerChannel)) watcher_->itemRead(reader, readerChannel, item, code);
    }
    return paramWith(item, code, t, nullptr);
}

Vec3 Scene::paramWith(const Item *item, int code, double t, const Motion *own) {
    if (!item) return {};
    // A chain longer than the scene has items is a cycle; stop there. Counting the items costs
    // a walk over the objects, so it is done only for chains deeper than any real rig.
    size_t maxLevels = kShallowChain;
    auto withinChain = [&](size_t levels) {
        if (levels < maxLevels) return true;
        if (maxLevels == kShallowChain) maxLevels = std::max(kShallowChain, itemCount() + 1);
        return levels < maxLevels;
    };
    switch (code) {
    case LWIP_POSITION: return motionOf(item, t, item, own).position;
    case LWIP_ROTATION: return motionOf(item, t, item, own).rotation;
    case LWIP_SCALING: return motionOf(item, t, item, own).scaling;
    case LWIP_PIVOT: return item->pivot();
    case LWIP_PIVOT_ROT: return item->pivotRotation();
    case LWIP_W_POSITION: {
        Vec3 p = motionOf(item, t, item, own).position;
        size_t levels = 0;
        for (const Item *up = item->parent(); up && withinChain(levels); up = up->parent(), ++levels) {
            const Motion m = motionOf(up, t, item, own);
            localToParent(p, FrameLevel{&m.rotation, &m.scaling, &m.position, &up->pivot(), &up->pivotRotation()});
        }
        return p;
    }
    case LWIP_RIGHT:
    case LWIP_UP:
    case LWIP_FORWARD: {
        Vec3 v{};
        v[size_t(code == LWIP_RIGHT ? 0 : code == LWIP_UP ? 1 : 2)] = 1.0;
        size_t levels = 0;
        for (const Item *at = item; at && withinChain(levels); at = at->parent(), ++levels) {
            const Motion m = motionOf(at, t, item, own);
            localToParent(v, FrameLevel{&m.rotation, &m.scaling, nullptr, nullptr, &at->pivotRotation()});
        }
        return v;
    }
    case LWIP_W_RIGHT:
    case LWIP_W_UP:
    case LWIP_W_FORWARD: {
        std::vector<const Item *> chain;
        for (const Item *at = item; at && withinChain(chain.size()); at = at->parent()) chain.push_back(at);
        Vec3 v{};
        v[size_t(code - LWIP_W_RIGHT)] = 1.0;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Motion m = motionOf(*it, t, item, own);
            parentToLocal(v, FrameLevel{&m.rotation, &m.scaling, nullptr, nullptr, &(*it)->pivotRotation()});
        }
        return v;
    }
    default: return {};
    }
}

}  // namespace lwsim
