// Envelopes: keys with a value, a time, a shape and its parameters, and the behaviours
// before the first and after the last key. Evaluation follows the scene format's maths.
#pragma once

#include "lwhost/channels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lwsim {

// Times closer than this to a key count as the key's own time (frames are computed as
// frame / fps, and older files store times with seven digits).
inline constexpr double kKeyTimeTolerance = 1e-6;

struct Key {
    double value = 0.0;
    double time = 0.0;
    int shape = SHAPE_TCB;
    uint32_t serial = 0;  // stable for the envelope's life; the envelope service's key id
    // The six parameters as the scene file stores them: TCB p1..p3 tension, continuity,
    // bias; Hermite and 1-D Bezier p4 incoming and p5 outgoing tangent; 2-D Bezier p1, p2
    // incoming and p3, p4 outgoing handle (time offset, value offset).
    std::array<double, 6> p{};

    double tension() const { return p[0]; }
    double continuity() const { return p[1]; }
    double bias() const { return p[2]; }
};

class Channel;

class Envelope {
public:
    explicit Envelope(int type = LWET_FLOAT) : type_(type) {}
    Envelope(const Envelope &other);             // same keys and behaviours, not the channel
    Envelope &operator=(const Envelope &other);  // copies keys, behaviours and kept lines

    double evaluate(double t) const;
    bool isConstant() const { return keys_.size() <= 1; }  // evaluate gives the same at every time

    int type() const { return type_; }
    const std::vector<Key> &keys() const { return keys_; }
    int preBehavior() const { return pre_; }
    int postBehavior() const { return post_; }
    void setBehaviors(int pre, int post);

    // Replaces every key (readers); keys are sorted by time, serials assigned afresh.
    void setKeys(std::vector<Key> keys);
    // The same with copies of n keys, in the storage the envelope already has when it is large enough.
    void copyKeys(const Key *keys, size_t n);
    // Adds a key, or sets the value of the key already at that time; returns its serial.
    uint32_t addKey(double time, double value, int shape = SHAPE_TCB);
    bool removeKey(uint32_t serial);
    void clearKeys();
    const Key *key(uint32_t serial) const;
    const Key *keyAt(double time) const;  // within kKeyTimeTolerance
    // Changes a key; a changed time re-sorts the keys. False for an unknown serial.
    bool setKey(uint32_t serial, const Key &values);

    // Lines of an envelope block the reader does not model, written back before its end.
    const std::vector<std::string> &keptLines() const;
    void setKeptLines(std::vector<std::string> lines);

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // Bumped by every change; writers compare it to decide whether to keep the text they read.
    uint64_t revision() const { return revision_; }
    Channel *channel() const { return channel_; }
    void setChannel(Channel *c) { channel_ = c; }

private:
    void sortKeys();
    void keysChanged();  // after every change of the keys
    double evaluateInside(double t) const;

    // Widest first: every motion channel holds one, nine an item.
    std::vector<Key> keys_;
    double constant_ = 0.0;  // the value of an envelope of no key (0) or one key, beside the list
    uint64_t revision_ = 0;
    std::unique_ptr<std::vector<std::string>> kept_;  // made for the few envelopes that have such lines
    Channel *channel_ = nullptr;
    int type_;
    uint32_t nextSerial_ = 1;
    int8_t pre_ = BEH_CONSTANT;  // BEH_*: callers check the range
    int8_t post_ = BEH_CONSTANT;
    bool visible_ = true;
};

// Tangents of the span from keys[i] to keys[i + 1] (exposed for the linear behaviours and tests).
double outgoingTangent(const std::vector<Key> &keys, size_t i);
double incomingTangent(const std::vector<Key> &keys, size_t i);

}  // namespace lwsim
