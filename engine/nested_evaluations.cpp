#include "engine/nested_evaluations.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/errors.h"
#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix {

std::size_t NestedEvaluations::KeyHash::operator()(const Key &k) const noexcept {
    return std::hash<const void *>{}(k.inst) ^ std::hash<std::uint64_t>{}(k.timeBits * 0x9E3779B97F4A7C15ULL);
}

NestedEvaluations::Start NestedEvaluations::begin(ModuleState &state, ExprInstance &inst, double time,
                                                  double values[kChannelCount]) {
    const bool nested = !frames_.empty();
    if (!nested) {
        if (!kept_.empty()) kept_.clear();
        // The budget holds for the items the host evaluates at one time (one frame); the
        // first of them evaluated there again begins the next round.
        if (std::bit_cast<std::uint64_t>(time) != budgetTime_ || &inst == firstAtTime_) {
            budgetTime_ = std::bit_cast<std::uint64_t>(time);
            firstAtTime_ = &inst;
            evaluations_ = 0;
            refusing_ = false;
        }
    }
    const bool keepable = std::isfinite(time);
    if (nested && keepable && keepValues) {
        const auto found = kept_.find(Key{&inst, std::bit_cast<std::uint64_t>(time)});
        // Computed no deeper than here, the same evaluation met no depth limit on its way.
        if (found != kept_.end() && state.evaluateDepth <= found->second.evaluateDepth &&
            depth() <= found->second.depth) {
            std::memcpy(values, found->second.values, sizeof found->second.values);
            return Start::Kept;
        }
    }
    if (nested && (refusing_ || ++evaluations_ > budget)) {
        if (!refusing_) {
            refusing_ = true;
            showError(state, *frames_.front().inst, nullptr, kTooManyNestedEvaluations);
        }
        guardAnswered();
        return Start::Refused;
    }
    frames_.push_back(Frame{&inst, time, state.evaluateDepth, keepable});
    if (depth() >= kNearHostDepthLimit) guardAnswered();
    return Start::Evaluate;
}

void NestedEvaluations::end(const double values[kChannelCount]) {
    if (frames_.empty()) return;
    const Frame frame = frames_.back();
    frames_.pop_back();
    // The outermost evaluation is not asked for again inside itself; nothing is kept past it.
    if (frames_.empty()) {
        if (!kept_.empty()) kept_.clear();
        return;
    }
    if (!frame.keep || !values) return;
    Kept &kept = kept_[Key{frame.inst, std::bit_cast<std::uint64_t>(frame.time)}];
    kept.evaluateDepth = frame.evaluateDepth;
    kept.depth = depth();  // the evaluations in progress when it began, as begin() counts them
    std::memcpy(kept.values, values, sizeof kept.values);
}

void NestedEvaluations::guardAnswered() noexcept {
    for (Frame &f : frames_) f.keep = false;
}

void NestedEvaluations::readAt(double time) noexcept {
    if (frames_.size() < 2) return;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i)
        if (frames_[i].time == time) {
            for (std::size_t k = i + 1; k < frames_.size(); ++k) frames_[k].keep = false;
            return;
        }
}

}  // namespace vantrix
