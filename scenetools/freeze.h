// The freeze tool: the "*VTX:Freeze_Vtx_Motion" command bakes the motion that expressions give
// into ordinary keys, every N frames from frame 0 to the render end frame, and marks the
// instances that drove it frozen so the keys take effect.
#ifndef VANTRIX_SCENETOOLS_FREEZE_H
#define VANTRIX_SCENETOOLS_FREEZE_H

#include <cstddef>
#include <vector>

#include "engine/module_state.h"
#include "lwhost/lwhost.h"

namespace vantrix {

enum class CaptureMode : int { OneItem = 0, EntireScene = 1 };

// What the motion capture panel hands back on OK.
struct FreezeSettings {
    CaptureMode mode = CaptureMode::OneItem;
    int step = 1;                // frames between keys; below 1 counts as 1
    bool cameras = false;        // entire scene: the cameras too
    bool lights = false;         // entire scene: the lights too
    bool onlyVantrix = false;    // entire scene: only the items of motion instances
    bool otherChannels = false;  // bake the item's channels besides position, rotation, scale
    bool world = false;          // X, Y and Z keys hold the world position
    LWItemID item = nullptr;     // one item: the picked item
};

// The host services a freeze reads the scene and writes keys through.
struct FreezeServices {
    const LWItemInfo3 *items = nullptr;        // "LW Item Info 3"
    const LWSceneInfo2 *scene = nullptr;       // "LW Scene Info 2"
    const LWMessageFuncs *messages = nullptr;  // "Info Messages"
    const LWChannelInfo *channels = nullptr;   // "Channel Info"
    const LWEnvelopeFuncs *envelopes = nullptr;  // "Animation Envelopes"
};

// The longest render range a freeze bakes, in frames; a longer one is refused with a message.
inline constexpr int kMaxFreezeFrames = 1000000;
// Samples held at once (8 bytes each). A capture with more is sampled and written in parts.
inline constexpr std::size_t kFreezeSampleBudget = std::size_t(16) << 20;

// The generic command's activation: version and product checks, the globals, the panel and,
// on OK, the capture. 0 after the panel, 1 for a refused version, 2 for missing services.
int runFreezeCommand(ModuleState &state, int version, GlobalFunc *global, void *local);

// What a capture wrote.
struct FreezeResult {
    int items = 0;
    int channels = 0;
    long long keys = 0;
};

// Bakes one item: its position, rotation and scale channels (X, Y, Z from the world position
// with `world`) and, with `others`, every other channel of its group.
FreezeResult freezeItem(ModuleState &state, const FreezeServices &services, LWItemID item, int step, bool world,
                        bool others);
// Bakes the items in order. Every item is sampled before any key is written, so items that
// read each other bake the motion they had live; a capture of more than `sampleBudget` samples
// is sampled and written in parts of whole items.
FreezeResult freezeItems(ModuleState &state, const FreezeServices &services, const std::vector<LWItemID> &items,
                         int step, bool world, bool others, std::size_t sampleBudget = kFreezeSampleBudget);

// The items an entire-scene capture bakes, in order: the items of the motion instances in list
// order with onlyVantrix; else the cameras, the lights (each when asked), then every object
// after its bones.
std::vector<LWItemID> sceneCaptureItems(const ModuleState &state, const FreezeServices &services,
                                        const FreezeSettings &settings);

// Whether the command runs at this activation version ("Product Info" as the host gives it).
bool freezeVersionAccepted(int version, unsigned int productInfo);

}  // namespace vantrix

#endif
