/*
 * Holds a channel's keys sorted by time and evaluates the curve through them. The key edits here
 * end in keysChanged, which moves the revision on, refreshes the value cached for short envelopes
 * and tells the channel. evaluate first decides whether a time lies within the keys; outside, the
 * pre or post behavior extends the curve or folds the time back inside. evaluateInside then picks
 * the span, whose later key's shape decides the interpolation. Serials identify keys across
 * sorting, while positions may change.
 */
#include "lwsim/model/envelope.h"

#include "lwsim/model/channel.h"

#include <algorithm>
#include <cmath>

namespace lwsim {

namespace {

constexpr int kBisectionSteps = 64;  // halves [0, 1] to below double precision

// A 2-D Bezier handle whose time offset is this small is treated as very steep.
constexpr double kFlatHandle = 1e-5;

double bezier(double a, double b, double c, double d, double s) {
    const double r = 1.0 - s;
    return r * r * r * a + 3.0 * r * r * s * b + 3.0 * r * s * s * c + s * s * s * d;
}

// The tangents are value changes over the whole span, not slopes per unit of time. From 0 to 10
// with both tangents 10, u = 0.5 gives 5 + 1.25 - 1.25 = 5, the straight line.
double hermite(double v0, double v1, double out, double in, double u) {
    const double u2 = u * u, u3 = u2 * u;
    const double h2 = 3.0 * u2 - 2.0 * u3;
    const double h1 = 1.0 - h2;
    const double h4 = u3 - u2;
    const double h3 = h4 - u2 + u;
    return h1 * v0 + h2 * v1 + h3 * out + h4 * in;
}

double steepRatio(double value, double span, double timeOffset) {
    return std::fabs(timeOffset) > kFlatHandle ? value * span / timeOffset : value * span / kFlatHandle;
}

}  // namespace

double outgoingTangent(const std::vector<Key> &keys, size_t i) {
    const Key &k0 = keys[i], &k1 = keys[i + 1];
    const Key *prev = i > 0 ? &keys[i - 1] : nullptr;
    const double d = k1.value - k0.value;
    const double ratio = prev ? (k1.time - k0.time) / (k1.time - prev->time) : 1.0;
    switch (k0.shape) {
    case SHAPE_TCB: {
        const double t = k0.tension(), c = k0.continuity(), b = k0.bias();
        const double wa = (1.0 - t) * (1.0 + c) * (1.0 + b);
        const double wb = (1.0 - t) * (1.0 - c) * (1.0 - b);
        return prev ? ratio * (wa * (k0.value - prev->value) + wb * d) : wb * d;
    }
    case SHAPE_LINE: return prev ? ratio * (k0.value - prev->value + d) : d;
    case SHAPE_HERM:
    case SHAPE_BEZI: return k0.p[4] * ratio;
    case SHAPE_BEZ2: return steepRatio(k0.p[3], k1.time - k0.time, k0.p[2]);
    default: return 0.0;  // stepped
    }
}

// The mirror of outgoingTangent: i still names the span's first key, but the tangent is that of
// key i + 1 as the curve arrives. In the same example i = 0 gives 1/3 * (2 + 2) = 1.33 over a span
// of 1, the same slope as on the way out.
double incomingTangent(const std::vector<Key> &keys, size_t i) {
    const Key &k0 = keys[i], &k1 = keys[i + 1];
    const Key *next = i + 2 < keys.size() ? &keys[i + 2] : nullptr;
    const double d = k1.value - k0.value;
    const double ratio = next ? (k1.time - k0.time) / (next->time - k0.time) : 1.0;
    switch (k1.shape) {
    case SHAPE_TCB: {
        const double t = k1.tension(), c = k1.continuity(), b = k1.bias();
        const double wa = (1.0 - t) * (1.0 - c) * (1.0 + b);
        const double wb = (1.0 - t) * (1.0 + c) * (1.0 - b);
        return next ? ratio * (wb * (next->value - k1.value) + wa * d) : wa * d;
    }
    case SHAPE_LINE: return next ? ratio * (next->value - k1.value + d) : d;
    case SHAPE_HERM:
    case SHAPE_BEZI: return k1.p[3] * ratio;
    case SHAPE_BEZ2: return steepRatio(k1.p[1], k1.time - k0.time, k1.p[0]);
    default: return 0.0;
    }
}

// channel_ and revision_ are not taken over: a copy does not report to the source's channel.
Envelope::Envelope(const Envelope &other)
    : keys_(other.keys_), constant_(other.constant_),
      kept_(other.kept_ ? std::make_unique<std::vector<std::string>>(*other.kept_) : nullptr), type_(other.type_),
      nextSerial_(other.nextSerial_), pre_(other.pre_), post_(other.post_), visible_(other.visible_) {}

const std::vector<std::string> &Envelope::keptLines() const {
    static const std::vector<std::string> kNone;
    return kept_ ? *kept_ : kNone;
}

void Envelope::setKeptLines(std::vector<std::string> lines) {
    // No lines means no vector at all, so kept_ is never left holding an empty one here.
    if (lines.empty()) kept_.reset();
    else if (kept_) *kept_ = std::move(lines);
    else kept_ = std::make_unique<std::vector<std::string>>(std::move(lines));
    ++revision_;
}

void Envelope::keysChanged() {
    ++revision_;
    // evaluate returns this without reading the keys when there is at most one, so a change to
    // keys_ that skips this method would leave a stale value.
    constant_ = keys_.empty() ? 0.0 : keys_.front().value;
    if (channel_) channel_->keysChanged();
}

Envelope &Envelope::operator=(const Envelope &other) {
    if (this == &other) return *this;
    keys_ = other.keys_;
    pre_ = other.pre_;
    post_ = other.post_;
    visible_ = other.visible_;
    // Taking the larger counter keeps new serials clear of both the copied keys and those given
    // out here before: with 10 here and 4 there, the next is 10.
    nextSerial_ = std::max(nextSerial_, other.nextSerial_);
    kept_ = other.kept_ ? std::make_unique<std::vector<std::string>>(*other.kept_) : nullptr;
    keysChanged();
    return *this;
}

// No key changes, so only the revision moves and the channel is not told.
void Envelope::setBehaviors(int pre, int post) {
    pre_ = int8_t(pre);
    post_ = int8_t(post);
    ++revision_;
}

void Envelope::sortKeys() {
    // Keys are nearly always in order already; stable_sort would allocate its buffer anyway.
    const auto byTime = [](const Key &a, const Key &b) { return a.time < b.time; };
    if (!std::is_sorted(keys_.begin(), keys_.end(), byTime)) std::stable_sort(keys_.begin(), keys_.end(), byTime);
}

void Envelope::setKeys(std::vector<Key> keys) {
    keys_ = std::move(keys);
    // Serials the keys came with are replaced, in the caller's order before sorting; those of the
    // former keys no longer find anything.
    for (auto &k : keys_) k.serial = nextSerial_++;
    sortKeys();
    keysChanged();
}

// The range must not lie in this envelope's own keys_, which assign overwrites.
void Envelope::copyKeys(const Key *keys, size_t n) {
    keys_.assign(keys, keys + n);
    for (auto &k : keys_) k.serial = nextSerial_++;
    sortKeys();
    keysChanged();
}

uint32_t Envelope::addKey(double time, double value, int shape) {
    // Keys are sorted by time: a key within the tolerance is next to where the new one goes.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](double t, const Key &x) { return t < x.time; });
    // Only the keys on either side of the insertion point can be close enough. With keys at 1 and
    // 2 and a time just below 2, `at` is the key at 2 and the loop tries 1, then 2. A match takes
    // the new value but keeps its time, shape and serial, so `shape` counts only for a new key.
    for (auto near = at == keys_.begin() ? at : at - 1; near != keys_.end() && near <= at; ++near)
        if (std::fabs(near->time - time) <= kKeyTimeTolerance) {
            near->value = value;
            const uint32_t serial = near->serial;
            keysChanged();
            return serial;
        }
    Key k;
    k.time = time;
    k.value = value;
    k.shape = shape;
    k.serial = nextSerial_++;
    keys_.insert(at, k);
    keysChanged();
    return k.serial;
}

bool Envelope::removeKey(uint32_t serial) {
    auto it = std::find_if(keys_.begin(), keys_.end(), [serial](const Key &k) { return k.serial == serial; });
    if (it == keys_.end()) return false;
    keys_.erase(it);
    keysChanged();
    return true;
}

void Envelope::clearKeys() {
    keys_.clear();
    keysChanged();
}

const Key *Envelope::key(uint32_t serial) const {
    for (const auto &k : keys_)
        if (k.serial == serial) return &k;
    return nullptr;
}

const Key *Envelope::keyAt(double time) const {
    for (const auto &k : keys_)
        if (std::fabs(k.time - time) <= kKeyTimeTolerance) return &k;
    return nullptr;
}

bool Envelope::setKey(uint32_t serial, const Key &values) {
    for (auto &k : keys_)
        if (k.serial == serial) {
            const bool moved = k.time != values.time;
            k = values;
            // The copy overwrote the serial. It is restored before sorting, after which k may
            // refer to another key.
            k.serial = serial;
            if (moved) sortKeys();
            keysChanged();
            return true;
        }
    return false;
}

// Needs at least two keys and a time already clamped to their range.
double Envelope::evaluateInside(double t) const {
    // First key after t; S <= t <= E holds here, so the span [i-1, i] exists.
    size_t i = size_t(std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](double x, const Key &k) { return x < k.time; }) -
                      keys_.begin());
    // At the last key's time the search runs off the end and is drawn back: for keys at 0, 1, 3
    // and t = 3, i goes from 3 to 2, the span from 1 to 3.
    if (i >= keys_.size()) i = keys_.size() - 1;
    if (i == 0) i = 1;
    const Key &k0 = keys_[i - 1], &k1 = keys_[i];
    // Times on a key give its exact value whatever the shape, so a stepped span already shows the
    // new value at its end.
    if (std::fabs(t - k0.time) <= kKeyTimeTolerance) return k0.value;
    if (std::fabs(t - k1.time) <= kKeyTimeTolerance) return k1.value;
    const double span = k1.time - k0.time;
    // Keys at the same time have no span to divide by.
    if (span <= 0.0) return k1.value;
    const double u = (t - k0.time) / span;
    switch (k1.shape) {
    case SHAPE_STEP: return k0.value;
    case SHAPE_LINE: return k0.value + u * (k1.value - k0.value);
    case SHAPE_BEZ2: {
        double x1, y1;
        if (k0.shape == SHAPE_BEZ2) {
            x1 = k0.time + k0.p[2];
            y1 = k0.value + k0.p[3];
        } else {
            // A first key of another shape has no 2-D handle; its tangent becomes one a third of
            // the way along, the Bezier form of a Hermite tangent.
            x1 = k0.time + span / 3.0;
            y1 = k0.value + outgoingTangent(keys_, i - 1) / 3.0;
        }
        const double x2 = k1.time + k1.p[0], y2 = k1.value + k1.p[1];
        double lo = 0.0, hi = 1.0;
        // Time is itself a curve of the parameter here, so the parameter that gives t is searched
        // by halving, then used for the value. This relies on time rising with the parameter.
        for (int step = 0; step < kBisectionSteps; ++step) {
            const double mid = 0.5 * (lo + hi);
            if (bezier(k0.time, x1, x2, k1.time, mid) < t) lo = mid;
            else hi = mid;
        }
        return bezier(k0.value, y1, y2, k1.value, 0.5 * (lo + hi));
    }
    default:
        return hermite(k0.value, k1.value, outgoingTangent(keys_, i - 1), incomingTangent(keys_, i - 1), u);
    }
}

double Envelope::evaluate(double t) const {
    if (keys_.size() <= 1) return constant_;  // most channels: without reading the key itself
    const Key &s = keys_.front(), &e = keys_.back();
    const double length = e.time - s.time;
    const bool before = t < s.time - kKeyTimeTolerance;
    const bool after = t > e.time + kKeyTimeTolerance;
    // A time outside by no more than the tolerance counts as the end key; the clamp keeps it in
    // range for evaluateInside.
    if (!before && !after) return evaluateInside(std::clamp(t, s.time, e.time));

    const int behavior = before ? pre_ : post_;
    switch (behavior) {
    case BEH_RESET: return 0.0;
    case BEH_LINEAR:
        // Dividing the tangent by its span gives the slope. For linear keys 0 at time 0 and 4 at
        // time 2 it is 4 / 2 = 2, so t = -1 gives -2.
        if (before) return s.value + outgoingTangent(keys_, 0) / (keys_[1].time - s.time) * (t - s.time);
        return e.value + incomingTangent(keys_, keys_.size() - 2) / (e.time - keys_[keys_.size() - 2].time) *
                             (t - e.time);
    case BEH_REPEAT:
    case BEH_OSCILLATE:
    case BEH_OFFSET: {
        if (length <= 0.0) return evaluateInside(s.time);
        // floor makes wraps negative before the first key. For keys at 1 and 3, t = 0.5 gives
        // wraps -1 and local 1 - 0.5 + 2 = 2.5.
        const double wraps = std::floor((t - s.time) / length);
        double local = s.time + (t - s.time) - length * wraps;
        // Odd passes run backwards: 2.5 becomes 1 + 3 - 2.5 = 1.5, the reflection of 0.5 about the
        // first key. fabs is needed because fmod keeps the sign of a negative count.
        if (behavior == BEH_OSCILLATE && std::fmod(std::fabs(wraps), 2.0) == 1.0) local = s.time + e.time - local;
        // Rounding can put local slightly outside the keys, hence the clamp.
        const double value = evaluateInside(std::clamp(local, s.time, e.time));
        // Each pass shifts the curve by its total rise, so passes join up; with a rise of 4, pass
        // -1 lies 4 lower.
        return behavior == BEH_OFFSET ? value + wraps * (e.value - s.value) : value;
    }
    default: return before ? s.value : e.value;  // constant
    }
}

}  // namespace lwsim
