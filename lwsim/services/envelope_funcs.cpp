// "Animation Envelopes": envelopes and channel groups created by modules, their keys, values,
// behaviours, and saving and loading in the scene format's envelope block.
//
// Key ids are the key's serial in its envelope (stable while the key lives). Key parameters:
// tension, continuity and bias are the TCB parameters; LWKEY_PARAM_0..3 are the handles of a
// 2-D Bezier key (incoming time and value offset, outgoing time and value offset) and, for
// other shapes, PARAM_0 the incoming and PARAM_1 the outgoing tangent.
#include "lwhost/channels.h"
#include "lwsim/formats/lws/envelope_text.h"
#include "lwsim/formats/lws/lws_text.h"
#include "lwsim/services/records.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lwsim::services {

namespace {

// Modules edit envelopes through a table of plain functions that hold no state of their own: an
// opaque id is resolved against the current scene, and an id that does not resolve ends the call
// with a null, a zero or an error text. Create and createGroup give the ids that the other calls
// take, and createKey, findKey, nextKey and prevKey give key ids. Changes go to the model's own
// envelope objects, where evaluate, save and envAge then see them. Load differs in gathering a
// whole block in a parser before it touches the envelope.
constexpr int kMaxLineLength = 4096;
// Blank lines before the opening brace count towards this limit too.
constexpr size_t kMaxEnvelopeLines = 20'000'000;  // the load ends even on a state that never does

Scene *scene() { return SceneServices::currentScene(); }

// The serial itself is stored in the pointer's bits, so a key id must never be dereferenced. A
// serial of 0 would equal the null id, which nextKey and prevKey take as a request to start a
// walk.
LWEnvKeyframeID keyId(uint32_t serial) { return reinterpret_cast<LWEnvKeyframeID>(static_cast<uintptr_t>(serial)); }
uint32_t serialOf(LWEnvKeyframeID key) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key)); }

// Index into Key::p of a parameter tag for a key of that shape, or -1.
int paramIndex(LWKeyTag tag, int shape) {
    // The slots of p are shared between shapes: p[0] holds the tension of a TCB key but the
    // incoming time of a 2-D Bezier key, and p[3] is PARAM_3 for that Bezier shape but PARAM_0 for
    // the others. A tag therefore has no fixed slot until the shape is known.
    switch (tag) {
    case LWKEY_TENSION: return 0;
    case LWKEY_CONTINUITY: return 1;
    case LWKEY_BIAS: return 2;
    case LWKEY_PARAM_0: return shape == SHAPE_BEZ2 ? 0 : 3;
    case LWKEY_PARAM_1: return shape == SHAPE_BEZ2 ? 1 : 4;
    case LWKEY_PARAM_2: return shape == SHAPE_BEZ2 ? 2 : -1;
    case LWKEY_PARAM_3: return shape == SHAPE_BEZ2 ? 3 : -1;
    default: return -1;
    }
}

LWEnvelopeID create(LWChanGroupID groupId, const char *name, int type) {
    return guard<LWEnvelopeID>(nullptr, [&]() -> LWEnvelopeID {
        Scene *s = scene();
        if (!s) return nullptr;
        ChannelGroup *group = nullptr;
        // A null id passes with group left null, while an id that is given but unknown fails, so a
        // mistaken parent does not quietly turn into no parent.
        if (groupId && !(group = groupOf(groupId))) return nullptr;
        return idOf(s->createEnvelope(group, name ? name : "", type));
    });
}

void destroy(LWEnvelopeID id) {
    guard([&] {
        if (Envelope *e = envelopeOf(id)) scene()->destroyEnvelope(e);
    });
}

LWChanGroupID createGroup(LWChanGroupID parentId, const char *name) {
    return guard<LWChanGroupID>(nullptr, [&]() -> LWChanGroupID {
        Scene *s = scene();
        if (!s) return nullptr;
        ChannelGroup *parent = nullptr;
        // As in create, only a null parent id may go on without a parent.
        if (parentId && !(parent = groupOf(parentId))) return nullptr;
        return idOf(s->createGroup(parent, name ? name : ""));
    });
}

void destroyGroup(LWChanGroupID id) {
    guard([&] {
        if (ChannelGroup *g = groupOf(id)) scene()->destroyGroup(g);
    });
}

LWError copy(LWEnvelopeID toId, LWEnvelopeID fromId) {
    return guard<LWError>("The envelope could not be copied", [&]() -> LWError {
        Envelope *to = envelopeOf(toId);
        const Envelope *from = envelopeOf(fromId);
        if (!to || !from) return "Unknown envelope";
        // The contents are assigned into the existing object, so pointers to the destination
        // envelope stay good. Copying an envelope onto itself succeeds without doing anything.
        if (to != from) *to = *from;
        return nullptr;
    });
}

// Reads "{ Envelope" ... "}" from the state; the envelope changes only when the block is whole.
LWError load(LWEnvelopeID id, const LWLoadState *ls) {
    // The returned text points into this string, so it has to outlive the call. The next load on
    // the same thread that builds a message overwrites it.
    static thread_local std::string message;
    return guard<LWError>("The envelope could not be read", [&]() -> LWError {
        Envelope *env = envelopeOf(id);
        if (!env) return "Unknown envelope";
        if (!ls || !ls->read) return "No state to read the envelope from";
        // One byte more than the length passed to read leaves room for a terminating null after a
        // line of full length.
        std::string buf(size_t(kMaxLineLength) + 1, '\0');
        bool open = false;
        lws::EnvelopeParser parser;
        for (size_t n = 0; n < kMaxEnvelopeLines; ++n) {
            const int len = ls->read(ls->readData, buf.data(), kMaxLineLength);
            // Only a negative length ends the input. Zero is an empty line, which is skipped
            // before the opening brace and handed to the parser after it.
            if (len < 0) break;
            // The reader may report more than it was allowed to store; the clamp keeps the view
            // inside the buffer, so a reported 5000 gives a view of 4096 characters.
            const std::string_view line(buf.data(), size_t(std::min(len, kMaxLineLength)));
            if (!open) {
                if (lws::trim(line).empty()) continue;
                if (!lws::isEnvelopeOpen(line)) {
                    message = "Expected \"{ Envelope\", found \"" + std::string(lws::trim(line)) + "\"";
                    return message.c_str();
                }
                open = true;
                continue;
            }
            // Each line after the opening one goes to the parser, which keeps the partial result.
            // On Done the function returns at once, so whatever follows the closing brace is left
            // unread in the state for the caller.
            switch (parser.feed(line)) {
            case lws::EnvelopeParser::Status::More: continue;
            case lws::EnvelopeParser::Status::Done: parser.applyTo(*env); return nullptr;
            case lws::EnvelopeParser::Status::Error: message = "Envelope: " + parser.error(); return message.c_str();
            }
        }
        // Reached when the input ends or the line limit runs out, even if no opening brace was
        // seen.
        return "The envelope ends before its closing brace";
    });
}

LWError save(LWEnvelopeID id, const LWSaveState *ss) {
    return guard<LWError>("The envelope could not be written", [&]() -> LWError {
        const Envelope *env = envelopeOf(id);
        if (!env) return "Unknown envelope";
        if (!ss || !ss->write) return "No state to write the envelope to";
        for (const std::string &line : lws::envelopeLines(*env)) ss->write(ss->writeData, line.c_str(), int(line.size()));
        return nullptr;
    });
}

double evaluate(LWEnvelopeID id, LWTime t) {
    return guard(0.0, [&] {
        const Envelope *env = envelopeOf(id);
        if (!env) return 0.0;
        SceneServices::currentScene()->noteEnvelopeRead(env);  // the watcher's view of who reads what
        return env->evaluate(t);
    });
}

LWEnvKeyframeID createKey(LWEnvelopeID id, LWTime t, double value) {
    return guard<LWEnvKeyframeID>(nullptr, [&]() -> LWEnvKeyframeID {
        Envelope *env = envelopeOf(id);
        // NaN compares false with every number, so a key with such a time could not be placed in
        // time order.
        if (!env || !std::isfinite(t) || !std::isfinite(value)) return nullptr;
        return keyId(env->addKey(t, value));
    });
}

void destroyKey(LWEnvelopeID id, LWEnvKeyframeID key) {
    guard([&] {
        if (Envelope *env = envelopeOf(id)) env->removeKey(serialOf(key));
    });
}

LWEnvKeyframeID findKey(LWEnvelopeID id, LWTime t) {
    return guard<LWEnvKeyframeID>(nullptr, [&]() -> LWEnvKeyframeID {
        const Envelope *env = envelopeOf(id);
        const Key *k = env ? env->keyAt(t) : nullptr;
        return k ? keyId(k->serial) : nullptr;
    });
}

// Position of a key in the envelope's time order, or -1.
long indexOf(const Envelope &env, LWEnvKeyframeID key) {
    // The position is looked up afresh by serial, so a walk survives keys being added or removed
    // between calls as long as the key it stands on remains. The scan is linear: walking 1000 keys
    // takes about 500,000 comparisons.
    const uint32_t serial = serialOf(key);
    for (size_t i = 0; i < env.keys().size(); ++i)
        if (env.keys()[i].serial == serial) return long(i);
    return -1;
}

LWEnvKeyframeID nextKey(LWEnvelopeID id, LWEnvKeyframeID prev) {
    return guard<LWEnvKeyframeID>(nullptr, [&]() -> LWEnvKeyframeID {
        const Envelope *env = envelopeOf(id);
        if (!env || env->keys().empty()) return nullptr;
        if (!prev) return keyId(env->keys().front().serial);
        const long i = indexOf(*env, prev);
        // With three keys, the last has i = 2 and i + 1 = 3 reaches the size, so the walk ends. An
        // unknown key ends it the same way.
        if (i < 0 || size_t(i + 1) >= env->keys().size()) return nullptr;
        return keyId(env->keys()[size_t(i + 1)].serial);
    });
}

LWEnvKeyframeID prevKey(LWEnvelopeID id, LWEnvKeyframeID next) {
    return guard<LWEnvKeyframeID>(nullptr, [&]() -> LWEnvKeyframeID {
        const Envelope *env = envelopeOf(id);
        if (!env || env->keys().empty()) return nullptr;
        if (!next) return keyId(env->keys().back().serial);
        const long i = indexOf(*env, next);
        // Covers both the first key (0) and an unknown one (-1).
        if (i <= 0) return nullptr;
        return keyId(env->keys()[size_t(i - 1)].serial);
    });
}

// Key values are doubles, the shape an int.
int keySet(LWEnvelopeID id, LWEnvKeyframeID keyIdIn, LWKeyTag tag, void *valuePtr) {
    return guard(0, [&] {
        if (!valuePtr) return 0;
        // The tag decides how the caller's memory is read. Reading a shape as a double would take
        // in bytes beyond the caller's int.
        const double value =
            tag == LWKEY_SHAPE ? double(*static_cast<const int *>(valuePtr)) : *static_cast<const double *>(valuePtr);
        Envelope *env = envelopeOf(id);
        const Key *found = env ? env->key(serialOf(keyIdIn)) : nullptr;
        if (!found || !std::isfinite(value)) return 0;
        // The edit is made on a copy, so a refused tag or value leaves the envelope as it was, and
        // a new time reaches the envelope through setKey instead of altering a stored key in
        // place.
        Key k = *found;
        switch (tag) {
        case LWKEY_VALUE: k.value = value; break;
        case LWKEY_TIME: k.time = value; break;
        case LWKEY_SHAPE:
            // Both ends of the range are allowed. The parameters in p are not converted when the
            // shape changes: a TCB tension of 0.5 becomes an incoming time of 0.5 on a 2-D Bezier
            // key.
            if (value < double(SHAPE_TCB) || value > double(SHAPE_BEZ2) || value != std::floor(value)) return 0;
            k.shape = int(value);
            break;
        default: {
            // The slot follows the key's present shape, so a caller changing both must set the
            // shape before the parameters.
            const int i = paramIndex(tag, k.shape);
            if (i < 0) return 0;
            k.p[size_t(i)] = value;
        }
        }
        return env->setKey(k.serial, k) ? 1 : 0;
    });
}

int keyGet(LWEnvelopeID id, LWEnvKeyframeID keyIdIn, LWKeyTag tag, void *valuePtr) {
    return guard(0, [&] {
        const Envelope *env = envelopeOf(id);
        const Key *k = env ? env->key(serialOf(keyIdIn)) : nullptr;
        if (!k || !valuePtr) return 0;
        // Used by the double tags only; the shape case casts the original pointer to int itself.
        auto *value = static_cast<double *>(valuePtr);
        switch (tag) {
        case LWKEY_VALUE: *value = k->value; return 1;
        case LWKEY_TIME: *value = k->time; return 1;
        case LWKEY_SHAPE: *static_cast<int *>(valuePtr) = k->shape; return 1;
        default: {
            const int i = paramIndex(tag, k->shape);
            // A parameter the shape lacks leaves the caller's variable unwritten.
            if (i < 0) return 0;
            *value = k->p[size_t(i)];
            return 1;
        }
        }
    });
}

// Relies on the behaviour codes running without gaps from BEH_RESET to BEH_LINEAR.
bool validBehavior(int v) { return v >= BEH_RESET && v <= BEH_LINEAR; }

// Envelope values are ints. The group argument is not needed: an envelope belongs to one channel.
int egSet(LWEnvelopeID id, LWChanGroupID, int tag, void *valuePtr) {
    return guard(0, [&] {
        Envelope *env = envelopeOf(id);
        if (!env || !valuePtr) return 0;
        const int value = *static_cast<const int *>(valuePtr);
        switch (tag) {
        case LWENVTAG_VISIBLE: env->setVisible(value != 0); return 1;
        case LWENVTAG_PREBEHAVE:
            if (!validBehavior(value)) return 0;
            // Both behaviours are set together, so the other one is passed back unchanged.
            env->setBehaviors(value, env->postBehavior());
            return 1;
        case LWENVTAG_POSTBEHAVE:
            if (!validBehavior(value)) return 0;
            env->setBehaviors(env->preBehavior(), value);
            return 1;
        default: return 0;  // the key count is read only
        }
    });
}

int egGet(LWEnvelopeID id, LWChanGroupID, int tag, void *valuePtr) {
    return guard(0, [&] {
        const Envelope *env = envelopeOf(id);
        if (!env || !valuePtr) return 0;
        int &value = *static_cast<int *>(valuePtr);
        switch (tag) {
        case LWENVTAG_VISIBLE: value = env->visible() ? 1 : 0; return 1;
        case LWENVTAG_PREBEHAVE: value = env->preBehavior(); return 1;
        case LWENVTAG_POSTBEHAVE: value = env->postBehavior(); return 1;
        // Clamped while still a size_t, before the narrowing to int could make a large count
        // negative.
        case LWENVTAG_KEYCOUNT: value = int(std::min<size_t>(env->keys().size(), size_t(INT32_MAX))); return 1;
        default: return 0;
        }
    });
}

// There is no graph editor to open.
int edit(LWChanGroupID, LWEnvelopeID, int, void *) { return 0; }

// Grows with every change of the envelope.
int envAge(LWEnvelopeID id) {
    return guard(0, [&] {
        const Envelope *env = envelopeOf(id);
        // Keeping the low 31 bits prevents a negative age, but the count wraps: revision
        // 0x80000000 answers 0, the same as an unknown envelope. Callers should test for a
        // different age, not a larger one.
        return env ? int(env->revision() & 0x7fffffff) : 0;
    });
}

// Watchers are accepted as the host accepts them (a null function unhooks); the simulated
// host sends no change events.
int setEnvEvent(LWEnvelopeID, LWEnvEventFunc event, void *) { return event ? 1 : 0; }

// Designated initializers must keep the order in which the struct declares its members.
LWEnvelopeFuncs gEnvelopeFuncs = {
    .create = create, .destroy = destroy, .createGroup = createGroup, .destroyGroup = destroyGroup,
    .copy = copy, .load = load, .save = save, .evaluate = evaluate, .edit = edit, .envAge = envAge,
    .createKey = createKey, .destroyKey = destroyKey, .findKey = findKey, .nextKey = nextKey,
    .prevKey = prevKey, .keySet = keySet, .keyGet = keyGet, .setEnvEvent = setEnvEvent, .egSet = egSet,
    .egGet = egGet,
};

}  // namespace

// Callers share this one table; it is not copied for them.
void *envelopeFuncsRecord() { return &gEnvelopeFuncs; }

}  // namespace lwsim::services
