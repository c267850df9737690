// The expression instance: everything one attachment of the engine to the scene owns.
#ifndef VANTRIX_ENGINE_INSTANCE_H
#define VANTRIX_ENGINE_INSTANCE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/call_slot.h"
#include "engine/constants.h"
#include "engine/host_services.h"
#include "engine/instance_index.h"

namespace vantrix {

struct ModuleState;

enum class InstanceKind : int { Motion = 0, Morph = 1, Channel = 2 };

// The compiled texts that are not empty, rebuilt by every compile pass, so the evaluation
// steps visit only those; `generation` tells one compile's texts from another's (a text
// without substitutions reaches ExpressEval with the same bytes while it stays the same).
struct CompiledTextList {
    // Per text (channels X..ZS, then variables A..R): whether it holds nothing for
    // evaluateText to replace (a bit), and the evaluator's memo of a text that goes to it as it
    // stands (a new list starts them at 0, as the texts changed).
    static constexpr int channelText(int k) noexcept { return k; }
    static constexpr int variableText(int k) noexcept { return kChannelCount + k; }
    std::uint32_t plain = 0;
    std::uint8_t channelCount = 0;
    std::uint8_t variableCount = 0;
    bool valid = false;          // set at the end of a compile pass that compiled the instance
    bool pointSlots = false;     // a slot of the pass belongs to a point family (the point step)
    std::uint8_t channels[kChannelCount] = {};
    std::uint8_t variables[kVariableCount] = {};
    std::uint64_t generation = 0;  // module-wide count of compile passes at the one that made the list
    unsigned long long memos[kChannelCount + kVariableCount] = {};
};

// The ten ZodedivedUrided lines, one block of 3840 bytes.
struct ProfScriptBlock {
    ScriptLine lines[kProfScriptLines];
};
static_assert(sizeof(ProfScriptBlock) == 3840);

// The record's fields with its names; every field starts zero and `create` sets the
// defaults. What every evaluation reads stands first, side by side: with many instances an
// evaluation waits on each line of the record it touches, so those are kept few and adjacent.
// The record is not copyable: its pointer tables point into itself.
struct ExprInstance {
    Watched<LWItemID, itemIdChanged> itemId{this};  // the driven item, or the channel of a Channel instance
    InstanceIndex *index = nullptr;   // the module's index while the instance is listed
    double lastTime = 0;
    // Fetched at initialise and at every compile, when the scene may be another; the host's
    // record stays where it is while a scene is loaded, so evaluations read it as it is.
    const LWSceneInfo *sceneInfo = nullptr;
    int disabled = 0;
    int frozen = 0;  // set by the freeze tool: the handlers no longer evaluate the instance
    int interactive = 0;
    int compiled = 0;
    InstanceKind kind = InstanceKind::Motion;
    int useDegrees = 0;               // % 10 == 1: H, P, B texts are in degrees
    int slotCount = 0;
    int exwc = 0;
    int itemNumber = 0;               // number at the end of the driven item's name (#ex)
    int hasTarget = 0, hasMatch = 0, hasMoveVec = 0;
    HostServices host;                // copied from the module at every initialise
    double hostValues[kChannelCount] = {};
    double channelValues[kChannelCount] = {};
    double variableValues[kVariableCount] = {};
    int channelDone[kChannelCount] = {};
    double limits[kLimitCount] = {};  // LIM(2k) minimum, LIM(2k+1) maximum of channel k
    CompiledTextList compiledTexts;
    ExprText compiledChannelText[kChannelCount];
    SlotTable slots;
    // Where the instance evaluated after this one keeps what its evaluation reads beyond its
    // first fields (texts that are rewritten, the first slots), noted as it was evaluated
    // after it: addresses only, fetched ahead, never read through.
    static constexpr int kAheadAddresses = 4;
    const void *aheadAddresses[kAheadAddresses] = {};

    Watched<int, instanceIdChanged> instanceId{this};  // VTXID
    int linkId = 0;                   // LINKID
    FixedText<7> itemNumberText;
    int hostVersion = 0;
    int createdStamp = 0;
    double workValues[4] = {};        // owned by the special functions
    double cacheVector[3] = {};       // last local-coordinate sample
    LWItemID cacheItem = nullptr;
    double cacheTime = 0;
    double specialVector[kChannelCount] = {};
    double usesEventTime[kVariableCount] = {};
    double *channelValuePtr[kChannelCount] = {};
    double *variableValuePtr[kVariableCount] = {};
    double *hostValuePtr[kChannelCount] = {};
    int mode = 0;
    LWItemID refCursor = nullptr;
    LWItemID refCursorChannel = nullptr;  // the channel refCursor was found for
    ExprText compiledVariableText[kVariableCount];
    ExprText comments[kCommentCount];
    ExprText channelText[kChannelCount];
    ExprText variableText[kVariableCount];
    SpecialText specialText;
    SpecialText compiledSpecialText;
    ScriptLine *profScript[kProfScriptLines] = {};  // null until allocProfScript
    int targetCursor = 0, matchCursor = 0, moveVecCursor = 0;
    int evalPP = 0;
    int fileVersion = 0;
    int afterIK = 0;
    int rotContinuity = 0;
    int linkExcluded = 0;
    int scriptExecuted = 0;
    int writesSharedBlocks = 0;
    int moveVecIntegrating = 0;       // MOVEVEC integrates: a nested evaluation leaves the position alone
    ExprInstance *previous = nullptr, *next = nullptr;
    // The instance the host evaluated after this one the last time: its address only is used,
    // to fetch its first lines ahead (it may have been destroyed since).
    const ExprInstance *evaluatedNext = nullptr;
    Watched<ExprInstance *, parentInstanceChanged> parentInstance{this};
    // Morph instances: the driven object's own points (owned, built at the first new time),
    // the running index of the point being evaluated, and the frame and time of the new time.
    SlotResource *ownPoints = nullptr;
    int pointCursor = 0;
    int morphFrame = 0;
    double morphTime = 0;
    int morphReady = 0;  // the new time found every target, effector and texture

    std::unique_ptr<ProfScriptBlock> profScriptBlock;  // owner of the profScript lines

    // Bookkeeping of the module's index (engine/instance_index.h): the index while the
    // instance is listed (`index`, among the first fields), its place in list order, and the
    // instances whose parentInstance it is.
    std::uint64_t listStamp = 0;
    std::vector<ExprInstance *> childInstances;

    ExprInstance() = default;
    ~ExprInstance();  // no other instance is left naming it as its parent instance
    ExprInstance(const ExprInstance &) = delete;
    ExprInstance &operator=(const ExprInstance &) = delete;
};

// The channel a Channel instance drives (its itemId holds the host's channel id).
inline LWChannelID drivenChannel(const ExprInstance &inst) noexcept {
    return reinterpret_cast<LWChannelID>(static_cast<LWItemID>(inst.itemId));
}
// Number of channel texts each kind uses: X..ZS for motion, X, Y, Z for morph, X for channel.
int channelTextCount(InstanceKind kind) noexcept;

// Allocates, initialises and links a new instance at the head of the module's list. On
// failure returns null and sets *error (when given) to "Unable to allocate structure".
ExprInstance *create(ModuleState &state, InstanceKind kind, LWItemID hostItem, const char **error = nullptr);

// Resets the working state (see the record's lifecycle). `full` also clears `disabled` and
// `useDegrees`. The ProfScript block belongs to its owner and is left alone.
int initialise(ModuleState &state, ExprInstance &inst, LWItemID hostItem, bool full);

// The host's copy: texts, comments, limits and options from `from`; `to` keeps its id,
// list place, creation stamp, mode, disabled flag and ProfScript lines. Both recompile.
int copy(ModuleState &state, ExprInstance &to, ExprInstance &from);

// Unlinks and frees the instance; the last one also empties the module-wide shared lists.
int destroy(ModuleState &state, ExprInstance *inst);

// The largest instanceId in the list plus 1; an instance marked kUnreadInstanceId that
// heads the list counts as 0.
inline constexpr int kUnreadInstanceId = -100;
int nextInstanceId(const ModuleState &state) noexcept;

// Called as the host starts evaluating a motion instance: notes it as the successor of the one
// evaluated before and asks the processor to fetch the first lines of the instance that came
// after it last time, so that those reads overlap this evaluation.
void fetchNextAhead(ModuleState &state, ExprInstance &inst) noexcept;

// Moves a listed instance to the head of the list (the panels work on the first instance).
void moveToHead(ModuleState &state, ExprInstance &inst);

// The first listed Motion instance, in list order, that drives `item` and was evaluated for
// `time` with a compile in place and not disabled; null when there is none.
const ExprInstance *evaluatedMotionInstance(const ModuleState &state, LWItemID item, double time) noexcept;
// The same with the caller's memo of the item's driving instances.
const ExprInstance *evaluatedMotionInstance(const ModuleState &state, LWItemID item, double time,
                                            DrivingMemo &memo) noexcept;

// Whether `inst` is an instance of the module's list (it is not dereferenced to find out).
bool isListed(const ModuleState &state, const ExprInstance *inst) noexcept;

// Allocates the zero-filled ZodedivedUrided block once and points the ten lines into it.
// Returns the block, or null when it cannot be allocated (the lines stay absent).
ProfScriptBlock *allocProfScript(ExprInstance &inst) noexcept;

// Fetches "LW Scene Info" through the global lookup: at initialise, at compile and where the
// editor and the commands start, not at every evaluation (the host keeps the record current).
void refreshSceneInfo(ExprInstance &inst) noexcept;

}  // namespace vantrix

#endif
