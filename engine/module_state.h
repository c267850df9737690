// Everything module-wide: the instance list, the switches, the caches, the options and the
// host's services. The host entry points reach it through one static; everything else is
// handed it. Tests build their own.
#ifndef VANTRIX_ENGINE_MODULE_STATE_H
#define VANTRIX_ENGINE_MODULE_STATE_H

#include <vector>

#include "engine/constants.h"
#include "engine/copy_buffer.h"
#include "engine/family.h"
#include "engine/host_services.h"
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

struct ModuleState {
    HostServices host;
    ExprInstance *instances = nullptr;  // head of the list, newest first; the list owns them

    int reportErrors = 1;   // once-only rule: an error is shown only while set; showing clears it
    int enabled = 1;        // the Layout commands switch evaluation of every instance
    int interactive = 0;    // no cached value is reused while set
    ModuleOptions options;
    int compileDepth = 0;   // nesting of compileText; 0 between compile passes
    int evaluateDepth = 0;  // nesting of evaluateText through time arguments
    TimeOverride timeOverride;
    NestedEvaluations nested;  // the work of the top-level evaluation in progress
    NameCache nameCache;
    CopyBuffer copyBuffer;

    std::vector<SharedEnvelope> envelopes;
    std::vector<SliderPanel> sliders;
    std::vector<SharedTexture> textures;
    TextureHooks textureHooks;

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
