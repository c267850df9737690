// Everything module-wide: the instance list, the switches, the caches, the options and the
// host's services. The host entry points reach it through one static; everything else is
// handed it. Tests build their own.
#ifndef VANTRIX_ENGINE_MODULE_STATE_H
#define VANTRIX_ENGINE_MODULE_STATE_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/constants.h"
#include "engine/copy_buffer.h"
#include "engine/family.h"
#include "engine/host_services.h"
#include "engine/instance_index.h"
#include "engine/name_cache.h"
#include "engine/nested_evaluations.h"
#include "engine/shared_lists.h"

namespace vantrix {

struct ExprInstance;

struct ModuleOptions {
    int slotCapacity = kDefaultSlotCapacity;  // NumOptimizers: slots of instances created from now on
    int loadBinary = 1;                       // LoadBinary
};

// While a host parameter query for an item runs: that item and the queried time.
struct TimeOverride {
    LWItemID item = nullptr;
    double time = UNSET;
};

// The last path look-back (functions/cycles_paths.cpp): the item, the time and distance asked and
// the time found. Shared by every instance and slot; only a repeated question gains from it.
// A walk makes the host evaluate the item at earlier times, which may run look-backs of their
// own (followers of followers): the walks in progress share one budget of samples.
struct LookBackCache {
    LWItemID item = nullptr;
    double time = UNSET;
    double distance = UNSET;
    double result = UNSET;
    int activeWalks = 0;
    long long samplesLeft = 0;
};

// The gradient-noise tables (functions/noise.cpp fills them once): a permutation and gradients of
// one, two and three dimensions, each repeated behind its 256 entries so indices up to 513 hold.
struct NoiseTables {
    static constexpr int kSize = 256;
    static constexpr int kExtended = kSize + kSize + 2;
    int p[kExtended];
    double g1[kExtended];
    double g2[kExtended][2];
    double g3[kExtended][3];
};

// The last question fractalNoise3 answered and its answer.
struct FractalNoiseCache {
    bool valid = false;
    double point[3] = {}, frequency = 0, scale[3] = {}, exponent = 0, secondFrequency = 0;
    double result = 0;
};

// The item before each item in the host's list of its type, as a walk found it; every use
// checks it against the host (engine/item_refs.cpp), so it needs no emptying. At most
// kMaxNotedItems entries.
struct PreviousItems {
    struct Noted {
        LWItemID previous;
        std::uint64_t walk;  // the walk that noted it
    };
    std::unordered_map<LWItemID, Noted> items;
    std::uint64_t walks = 0;
};
inline constexpr std::size_t kMaxNotedItems = std::size_t{1} << 20;

struct ModuleState {
    HostServices host;
    ExprInstance *instances = nullptr;  // head of the list, newest first; the list owns them
    InstanceIndex instanceIndex;        // what a walk of the list would answer (engine/instance_index.h)

    int reportErrors = 1;   // once-only rule: an error is shown only while set; showing clears it
    int enabled = 1;        // the Layout commands switch evaluation of every instance
    int interactive = 0;    // no cached value is reused while set
    int freezeRunning = 0;  // a freeze run is baking keys: interfaces do not open
    ModuleOptions options;
    int compileDepth = 0;   // nesting of compileText; 0 between compile passes
    std::uint64_t compileGeneration = 0;  // compile passes that compiled an instance so far
    int evaluateDepth = 0;  // nesting of evaluateText through time arguments
    TimeOverride timeOverride;
    NestedEvaluations nested;  // the work of the top-level evaluation in progress
    ExprInstance *lastEvaluated = nullptr;  // the motion instance the host evaluated last, while listed
    NameCache nameCache;
    PreviousItems previousItems;  // PREV and PREVSIB: each item's predecessor in the host's list
    CopyBuffer copyBuffer;

    std::vector<SharedEnvelope> envelopes;
    std::vector<SliderPanel> sliders;
    std::vector<SharedTexture> textures;
    TextureHooks textureHooks;

    // The freeze tool's samples: grown when a longer capture needs more, kept between runs.
    std::vector<double> freezeSamples;

    LookBackCache lookBackCache;
    std::unique_ptr<NoiseTables> noiseTables;  // made and filled on the first noise call
    FractalNoiseCache fractalNoiseCache;

    // The function library's tables (none by default); tests may put their own in place.
    const ParserRow *parsers = nullptr;
    EvaluatorTable evaluators{nullptr};
    const SpecialFunctionRow *specialFunctions = nullptr;

    ModuleState() = default;
    explicit ModuleState(const FamilyTables &families) noexcept
        : parsers(families.parsers), evaluators(families.evaluators), specialFunctions(families.specialFunctions) {}
    ModuleState(const ModuleState &) = delete;
    ModuleState &operator=(const ModuleState &) = delete;
    ~ModuleState();  // destroys the instances still in the list
};

}  // namespace vantrix

#endif
