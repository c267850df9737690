// The vantrix module as the host sees it: the descriptor and server table, the handler
// activations, the motion handler, the instance text stored in scene files and the options
// file. The entry points reach the module-wide state through moduleState(); every operation
// below takes the state it works on, so tests can hand in their own.
#ifndef VANTRIX_HOST_VANTRIX_H
#define VANTRIX_HOST_VANTRIX_H

#include <string>

#include "engine/instance.h"
#include "engine/module_state.h"
#include "lwhost/lwhost.h"

extern "C" {
// The one symbol the host looks up.
extern ModuleDescriptor _mod_descrip;
}

namespace vantrix {

// What the host adapters keep beside the engine's state.
struct HostAdapterState {
    unsigned int productInfo = 0;  // "Product Info" of the last activation
    int motionDepth = 0;           // motion evaluations in progress (steps 7 to 10)
    int readingHostValues = 0;     // set while the motion handler reads the item's own values
    static constexpr int kMaxUsedItems = 54;
    LWItemID usedItems[kMaxUsedItems + 2] = {};  // the last usedItems answer
};

// The module-wide state of the loaded module.
ModuleState &moduleState();
HostAdapterState &adapterState();

// ---- Instance text ------------------------------------------------------------------------

// Writes the instance's block; null, or an error text for the host to report.
const char *saveInstance(ModuleState &state, ExprInstance &inst, const LWSaveState *writer);
// Reads a block until "EndofData" or the end of the data; null or an error text. What was
// read before an error stays in the instance.
const char *loadInstance(ModuleState &state, ExprInstance &inst, const LWLoadState *reader);

// Text lines are read up to this many characters (a full special text with its key fits).
inline constexpr int kTextRecordCapacity = 2047;
// Binary records are exactly this long.
inline constexpr int kBinaryRecordSize = 1024;

// ---- Options file -------------------------------------------------------------------------

inline constexpr const char *kOptionsFileName = "vtxopts.cfg";
// The host's "Install" folder joined with the file name; empty without "Directory Info".
std::string optionsPath(GlobalFunc *global);
// Reads the file at `path` into the options (missing values keep theirs) and writes it anew
// in the current format, atomically; a file that cannot be read or written is left alone.
void readOptionsFile(ModuleOptions &options, const std::string &path);
// readOptionsFile on optionsPath.
void readOptions(ModuleState &state, GlobalFunc *global);

// ---- Activation ---------------------------------------------------------------------------

int activateMotionHandler(int version, GlobalFunc *global, void *local, void *serverData);
// The interface classes of the three handler kinds: the local record is the instance.
int activateInterface(int version, GlobalFunc *global, void *local, void *serverData);
// The bookkeeping of an interface activation on `inst` before the editor opens.
void prepareInterface(ModuleState &state, ExprInstance &inst);

// ---- Motion handler -----------------------------------------------------------------------

void evaluateMotion(ModuleState &state, ExprInstance &inst, const LWItemMotionAccess *access);
// The items the instance reads, 0-terminated, or null (see the handler's use items entry).
const LWItemID *usedItems(ModuleState &state, ExprInstance &inst);
void idChanged(ModuleState &state, ExprInstance &inst);
unsigned int motionFlags(const ExprInstance &inst);
const char *describeMotion();

// ---- Channel handler ----------------------------------------------------------------------

void evaluateChannel(ModuleState &state, ExprInstance &inst, const LWChannelAccess *access);
const char *describeChannel();

// ---- Morph handler ------------------------------------------------------------------------

LWError morphNewTime(ModuleState &state, ExprInstance &inst, int frame, double time);
void morphEvaluate(ModuleState &state, ExprInstance &inst, LWDisplacementAccess *access);
unsigned int morphFlags(const ExprInstance &inst);
const char *describeMorph();

// ---- Textures ------------------------------------------------------------------------------

// Points the texture list's hooks at the host's "Texture Functions" (destroy, evaluate).
void bindTextureHooks(ModuleState &state);

// ---- Layout commands ----------------------------------------------------------------------

// Each returns the status the host receives; messages go through "Info Messages".
int enableVantrix(ModuleState &state, GlobalFunc *global);
int disableVantrix(ModuleState &state, GlobalFunc *global);
int restartErrors(ModuleState &state, GlobalFunc *global);
int makeInteractive(ModuleState &state, GlobalFunc *global);
int makeNotInteractive(ModuleState &state, GlobalFunc *global);
int globalMotionAccess(ModuleState &state, GlobalFunc *global);
int globalMorphAccess(ModuleState &state, GlobalFunc *global);
int globalChannelAccess(ModuleState &state, GlobalFunc *global);
// Runs the evaluator's syntax check over every instance's remaining arithmetic and warns, per
// instance, where a text would give 0 (the editor's check, for the whole scene).
int checkExpressions(ModuleState &state, GlobalFunc *global);
// Brings `inst` to the head of the list with the interface's bookkeeping and opens the editor.
// The Layout commands open it as the host's interface version 3 does.
int openInterface(ModuleState &state, ExprInstance &inst, int version = 3);

}  // namespace vantrix

#endif
