// The work of one top-level evaluation. An item whose expressions read other items (or itself)
// at other times makes the host evaluate those items there, nested inside its own evaluation;
// branching reads (X(SELF,t-1/30)+X(SELF,t-2/30)) would evaluate the same item at the same time
// again and again. Within one top-level evaluation the values an instance produced at a time
// are kept, so each (instance, time) is computed once; the nested evaluations of all items the
// host evaluates at one time share a budget, past which they are refused with one message.
#ifndef VANTRIX_ENGINE_NESTED_EVALUATIONS_H
#define VANTRIX_ENGINE_NESTED_EVALUATIONS_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/constants.h"

namespace vantrix {

struct ExprInstance;
struct ModuleState;

inline constexpr const char *kTooManyNestedEvaluations =
    "Error, items read each other too often in one evaluation - the rest keep their own motion";

class NestedEvaluations {
public:
    // Nested evaluations the top-level evaluations at one time may run together: about two
    // seconds of work. Scenes whose reads meet the nesting limits cannot keep values (their
    // results depend on the depth), so only this bounds them; it is set high enough that
    // scenes which play today play as they did. The fuzz targets and tests lower it.
    static constexpr long kDefaultBudget = 2000000;
    // Nesting from which nothing is kept: the host's own depth guard, which the engine does not
    // see, may have answered there in place of an item.
    static constexpr int kNearHostDepthLimit = 28;

    long budget = kDefaultBudget;
    // Off, every nested evaluation computes again (tests compare the two).
    bool keepValues = true;

    // What begin() decided.
    enum class Start { Evaluate, Kept, Refused };

    // An instance is about to be evaluated at `time`. Kept: `values` holds the channel values it
    // produced there earlier in this top-level evaluation, computed no less deep than now.
    // Refused: the budget is spent (the message was shown once). Evaluate: the caller computes
    // and must call end() after.
    Start begin(ModuleState &state, ExprInstance &inst, double time, double values[kChannelCount]);
    // The evaluation begun last is over; `values` (null after a failure) are kept when nothing
    // but the scene itself decided them.
    void end(const double values[kChannelCount]);

    // Something other than the items answered inside the evaluations in progress (a depth
    // limit, the budget): none of them is kept.
    void guardAnswered() noexcept;
    // An item is read at `time`: an evaluation in progress at that time may be the one asked
    // for, which the host then answers with its values of before the handlers. The evaluations
    // begun after it depend on that and are not kept.
    void readAt(double time) noexcept;

    long evaluations() const noexcept { return evaluations_; }  // nested ones at this time
    int depth() const noexcept { return static_cast<int>(frames_.size()); }

private:
    struct Frame {
        const ExprInstance *inst;
        double time;
        int evaluateDepth;
        bool keep;
    };
    struct Key {
        const ExprInstance *inst;
        std::uint64_t timeBits;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &k) const noexcept;
    };
    struct Kept {
        int evaluateDepth;  // a nested read no deeper than this finds the same values
        int depth;
        double values[kChannelCount];
    };

    std::vector<Frame> frames_;
    std::unordered_map<Key, Kept, KeyHash> kept_;
    std::uint64_t budgetTime_ = 0;  // the time of the top-level evaluations the budget counts for
    const ExprInstance *firstAtTime_ = nullptr;  // the first instance evaluated there
    long evaluations_ = 0;
    bool refusing_ = false;
};

}  // namespace vantrix

#endif
