// The module descriptor, the server table and the activations that bind the host's services
// and fill the handler records. Every entry the host calls catches everything at the
// boundary.
#include <cstdint>

#include "functions/families.h"
#include "engine/call_slot.h"
#include "host/vantrix.h"
#include "editor/editor.h"
#include "professors/professors.h"
#include "lwhost/platform.h"
#include "scenetools/freeze.h"

namespace vantrix {

namespace {

// Connects the host to the module: a server table names the entry points, and each entry wraps the
// real work in a catch-all before returning a status or value. A handler activation first binds
// the host's services into the shared module state, then fills the host's handler record with the
// callbacks for its kind. Those callbacks cast the host's opaque instance pointer back and forward
// to the evaluation, load, save and morph functions. Interface activations prepare the links
// between instances before the editor opens, and do nothing while a freeze is running.
constexpr const char *kNoEvaluator1 = "Unable to access evaluation plugin";
constexpr const char *kNoEvaluator2 = "Please install the plugin 'Equation.p'";
constexpr int kLowestHostVersion = 4;

// The cast is unchecked, so T must be the structure the host publishes under that name. The
// default mode is transient; only the evaluator lookups pass another one.
template <class T>
const T *lookup(GlobalFunc *global, const char *name, int mode = GFUSE_TRANSIENT) {
    return static_cast<const T *>(global(name, mode));
}

// The host carries instances as opaque pointers. This cast is valid only for pointers that
// instanceCreate handed out.
ExprInstance *asInstance(LWInstance inst) { return static_cast<ExprInstance *>(inst); }

// ---- The motion handler's entries ----------------------------------------------------------

template <InstanceKind kind>
LWInstance instanceCreate(void *, void *context, LWError *err) noexcept {
    // The kind is fixed at compile time, so each handler class gets its own function with the
    // signature the host expects. The context is taken as the id of the item the instance drives.
    try {
        const char *error = nullptr;
        ExprInstance *inst = create(moduleState(), kind, static_cast<LWItemID>(context), &error);
        // Written on success too, so the host reads null there unless create set a message.
        if (err) *err = error;
        return inst;
    } catch (...) {
        if (err) *err = "Unable to allocate structure";
        return nullptr;
    }
}

void motionDestroy(LWInstance inst) noexcept {
    try {
        // The editor has to let go of the instance first, while the object still exists; after
        // destroy its pointer would dangle.
        editor::forgetInstance(asInstance(inst));
        destroy(moduleState(), asInstance(inst));
    } catch (...) {
    }
}

LWError motionCopy(LWInstance to, LWInstance from) noexcept {
    try {
        // If either side is null nothing is copied, and the host still gets the null that means no
        // error.
        if (to && from) copy(moduleState(), *asInstance(to), *asInstance(from));
        return nullptr;
    } catch (...) {
        return "Unable to copy the instance";
    }
}

LWError motionLoad(LWInstance inst, const LWLoadState *ls) noexcept {
    try {
        // A null instance counts as success here and in motionSave: null is the LWError value for
        // no error.
        return inst ? loadInstance(moduleState(), *asInstance(inst), ls) : nullptr;
    } catch (...) {
        return "Vantrix: Error in plug-in data";
    }
}

LWError motionSave(LWInstance inst, const LWSaveState *ss) noexcept {
    try {
        return inst ? saveInstance(moduleState(), *asInstance(inst), ss) : nullptr;
    } catch (...) {
        return "Error getting internal data structures--aborting";
    }
}

const char *motionDescribe(LWInstance) noexcept { return describeMotion(); }

const LWItemID *motionUseItems(LWInstance inst) noexcept {
    try {
        return inst ? usedItems(moduleState(), *asInstance(inst)) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void motionChangeId(LWInstance inst, const LWItemID *) noexcept {
    try {
        if (inst) idChanged(moduleState(), *asInstance(inst));
    } catch (...) {
    }
}

void motionEvaluate(LWInstance inst, const LWItemMotionAccess *access) noexcept {
    try {
        if (inst) evaluateMotion(moduleState(), *asInstance(inst), access);
    } catch (...) {
    }
}

// A missing instance asks for no flags.
unsigned int motionFlagsEntry(LWInstance inst) noexcept { return inst ? motionFlags(*asInstance(inst)) : 0u; }

// ---- The channel handler's entries ---------------------------------------------------------

const char *channelDescribe(LWInstance) noexcept { return describeChannel(); }

void channelEvaluate(LWInstance inst, const LWChannelAccess *access) noexcept {
    try {
        if (inst) evaluateChannel(moduleState(), *asInstance(inst), access);
    } catch (...) {
    }
}

unsigned int channelFlagsEntry(LWInstance) noexcept { return 0u; }

// ---- The morph handler's entries -----------------------------------------------------------

const char *morphDescribe(LWInstance) noexcept { return describeMorph(); }

LWError morphNewTimeEntry(LWInstance inst, LWFrame frame, LWTime time) noexcept {
    try {
        return inst ? morphNewTime(moduleState(), *asInstance(inst), frame, time) : nullptr;
    } catch (...) {
        // An exception during the new time is swallowed and reported as no error, unlike load and
        // save, which return a message.
        return nullptr;
    }
}

void morphEvaluateEntry(LWInstance inst, LWDisplacementAccess *access) noexcept {
    try {
        // The morph function changes the point through the access record, so there is no result to
        // pass back.
        if (inst) morphEvaluate(moduleState(), *asInstance(inst), access);
    } catch (...) {
    }
}

unsigned int morphFlagsEntry(LWInstance inst) noexcept { return inst ? morphFlags(*asInstance(inst)) : 0u; }

// The instance entries every handler kind shares; create makes an instance of `kind`.
template <InstanceKind kind>
void fillInstanceFuncs(int version, LWInstanceFuncs &inst, LWItemFuncs *item, const char *(*describe)(LWInstance)) {
    // Only create depends on the kind. The other entries work for all three kinds, since they
    // receive an instance that already knows its own, which is why they keep their motion names.
    inst.create = instanceCreate<kind>;
    inst.destroy = motionDestroy;
    inst.copy = motionCopy;
    inst.load = motionLoad;
    inst.save = motionSave;
    if (version > 1) inst.descln = describe;
    // The item record is optional: when the host passes none, useItems and changeID are simply not
    // offered.
    if (version > 2 && item) {
        item->useItems = motionUseItems;
        item->changeID = motionChangeId;
    }
}

enum class Binding { Motion, Channel, Morph };

// Steps shared by the handler activations; the motion handler acquires "ExpressEval", the
// others look it up transiently. The morph handler binds fewer services and reports nothing.
int bindHandlerServices(int version, GlobalFunc *global, Binding binding) {
    const int evaluatorMode = binding == Binding::Motion ? GFUSE_ACQUIRE : GFUSE_TRANSIENT;
    const bool morph = binding == Binding::Morph;
    ModuleState &state = moduleState();
    // Product information is stored before the version test, so it is kept even when the
    // activation is then refused.
    if (global)
        if (const auto *product = lookup<unsigned int>(global, LWPRODUCTINFO_GLOBAL)) adapterState().productInfo = *product;
    // The version is tested before the service function: version 3 with a null global gives
    // AFUNC_BADVERSION, while version 4 with a null global gives AFUNC_BADGLOBAL.
    if (version < kLowestHostVersion) return AFUNC_BADVERSION;
    if (!global) return AFUNC_BADGLOBAL;

    // The services are written straight into the shared state, so every activation rebinds them
    // for the whole module, and one that fails later leaves the pointers bound so far in place.
    HostServices &host = state.host;
    host.hostVersion = version;
    host.global = global;
    host.objectInfo = lookup<LWObjectInfo>(global, LWOBJECTINFO_GLOBAL);
    host.itemInfo = lookup<LWItemInfo>(global, LWITEMINFO_GLOBAL);
    host.sceneInfo = lookup<LWSceneInfo>(global, LWSCENEINFO_GLOBAL);
    // Must be bound before the evaluator lookup, whose failure is reported through it.
    host.messages = lookup<LWMessageFuncs>(global, LWMESSAGEFUNCS_GLOBAL);
    host.lightInfo = lookup<LWLightInfo>(global, LWLIGHTINFO_GLOBAL);
    if (!morph) {  // the morph handler leaves these as an earlier activation bound them
        host.boneInfo = lookup<LWBoneInfo>(global, LWBONEINFO_GLOBAL);
        host.cameraInfo = lookup<LWCameraInfo>(global, LWCAMERAINFO_GLOBAL);
    }
    host.channelInfo = lookup<LWChannelInfo>(global, LWCHANNELINFO_GLOBAL);
    host.envelopeFuncs = lookup<LWEnvelopeFuncs>(global, LWENVELOPEFUNCS_GLOBAL);
    bindTextureHooks(state);

    readOptions(state, global);

    // The mode decides ownership: the motion activation acquires the evaluator, so it asks the
    // host to keep it, while the channel and morph activations only borrow it.
    host.expressEval = lookup<ExpressEvalFuncs>(global, EXPRESSEVAL_GLOBAL, evaluatorMode);
    if (!host.expressEval) {
        if (!morph && host.messages && host.messages->error) host.messages->error(kNoEvaluator1, kNoEvaluator2);
        return AFUNC_BADGLOBAL;
    }
    // Only the evaluator behind "ExpressEval" may answer through its memo entry.
    const auto *second = lookup<ExpressEvalFuncs2>(global, EXPRESSEVAL2_GLOBAL, evaluatorMode);
    // The second interface is kept only if it has a memo entry and its evaluate is the same
    // function as the first one's. Otherwise the pointer is null, and code that wants the memo
    // must test for that.
    host.expressEval2 = second && second->evaluateMemo && second->evaluate == host.expressEval->evaluate ? second : nullptr;
    // Bone and camera information are not among the required services, so they may stay null after
    // a successful activation and need a test before use.
    if (!host.itemInfo || !host.sceneInfo || !host.messages || !host.lightInfo || !host.objectInfo ||
        !host.channelInfo || !host.envelopeFuncs)
        return AFUNC_BADGLOBAL;
    return AFUNC_OK;
}

int activateMotionHandlerImpl(int version, GlobalFunc *global, void *local) {
    // Services come first: the host's record is left untouched unless binding succeeds.
    const int status = bindHandlerServices(version, global, Binding::Motion);
    if (status != AFUNC_OK) return status;
    auto *handler = static_cast<LWItemMotionHandler *>(local);
    // The handler record and its instance part are both required; the item part may be missing and
    // is tested in fillInstanceFuncs.
    if (!handler || !handler->inst) return AFUNC_BADLOCAL;
    fillInstanceFuncs<InstanceKind::Motion>(version, *handler->inst, handler->item, motionDescribe);
    handler->evaluate = motionEvaluate;
    handler->flags = motionFlagsEntry;
    return AFUNC_OK;
}

// GlobalFunc is a function type, so this parameter is adjusted to a pointer and means the same as
// the GlobalFunc * used elsewhere.
int activateChannelHandlerImpl(int version, GlobalFunc global, void *local) {
    const int status = bindHandlerServices(version, global, Binding::Channel);
    if (status != AFUNC_OK) return status;
    auto *handler = static_cast<LWChannelHandler *>(local);
    if (!handler || !handler->inst) return AFUNC_BADLOCAL;
    fillInstanceFuncs<InstanceKind::Channel>(version, *handler->inst, handler->item, channelDescribe);
    handler->evaluate = channelEvaluate;
    handler->flags = channelFlagsEntry;
    return AFUNC_OK;
}

int activateMorphHandlerImpl(int version, GlobalFunc global, void *local) {
    const int status = bindHandlerServices(version, global, Binding::Morph);
    if (status != AFUNC_OK) return status;
    auto *handler = static_cast<LWDisplacementHandler *>(local);
    if (!handler || !handler->inst) return AFUNC_BADLOCAL;
    fillInstanceFuncs<InstanceKind::Morph>(version, *handler->inst, handler->item, morphDescribe);
    // The render part is optional. Without it the host has no newTime entry to call, and
    // morphNewTime is what makes an instance ready to move points.
    if (handler->rend) handler->rend->newTime = morphNewTimeEntry;
    handler->evaluate = morphEvaluateEntry;
    handler->flags = morphFlagsEntry;
    return AFUNC_OK;
}

// ---- Module life ---------------------------------------------------------------------------

void *startup() noexcept {
    try {
        moduleState().nameCache.empty();
    } catch (...) {
    }
    // A plain number carried in a pointer, not an address, so it must not be dereferenced. The
    // shutdown function ignores its argument.
    return reinterpret_cast<void *>(static_cast<std::uintptr_t>(4));
}

void shutdown(void *) noexcept {}

// Goes through the public activateMotionHandler, whereas the channel and morph entries call their
// implementations directly.
int motionHandlerEntry(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    try {
        return activateMotionHandler(version, global, local, serverData);
    } catch (...) {
        return AFUNC_BADLOCAL;
    }
}

int channelHandlerEntry(int version, GlobalFunc *global, void *local, void *) noexcept {
    try {
        return activateChannelHandlerImpl(version, global, local);
    } catch (...) {
        return AFUNC_BADLOCAL;
    }
}

int morphHandlerEntry(int version, GlobalFunc *global, void *local, void *) noexcept {
    try {
        return activateMorphHandlerImpl(version, global, local);
    } catch (...) {
        return AFUNC_BADLOCAL;
    }
}

// The three interface classes share one activation: the host's interface record names the
// instance.
int interfaceEntry(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    try {
        return activateInterface(version, global, local, serverData);
    } catch (...) {
        return AFUNC_BADLOCAL;
    }
}

// The command is a template argument, so each one becomes a separate function with the signature
// the server table needs. The version, local data and server data are dropped: a command sees only
// the module state and the service function.
template <int (*command)(ModuleState &, GlobalFunc *)>
int genericEntry(int, GlobalFunc *global, void *, void *) noexcept {
    try {
        return command(moduleState(), global);
    } catch (...) {
        return AFUNC_BADLOCAL;
    }
}

int freezeEntry(int version, GlobalFunc *global, void *local, void *) noexcept {
    try {
        return runFreezeCommand(moduleState(), version, global, local);
    } catch (...) {
        // The flag must be cleared when the run is cut short, because activateInterface opens no
        // editor while it is set.
        moduleState().freezeRunning = 0;
        return AFUNC_BADLOCAL;
    }
}

// Servers of the module, in the order the host lists them. The commands of the scene tools
// join this table as they are built.
ServerTagInfo gVantrixTags[] = {
    {"Vantrix", SRVTAG_USERNAME | LANGID_USENGLISH},
    {nullptr, 0},
};
// Each tag list ends with a null string. The handler and interface records of one server share the
// same list, so both show the same user name.
ServerTagInfo gChannelerTags[] = {
    {"Vtx_Channeler", SRVTAG_USERNAME | LANGID_USENGLISH},
    {nullptr, 0},
};
ServerTagInfo gMorphTags[] = {
    {"Vantrix_Morph", SRVTAG_USERNAME | LANGID_USENGLISH},
    {nullptr, 0},
};
// A handler and its interface are registered under the same server name in two classes. The
// generic commands carry no tag list, and the record of nulls ends the table, so new servers go
// before it.
ServerRecord gServers[] = {
    {LWITEMMOTION_HCLASS, "Vantrix", motionHandlerEntry, gVantrixTags},
    {LWITEMMOTION_ICLASS, "Vantrix", interfaceEntry, gVantrixTags},
    {LWCHANNEL_HCLASS, "Vtx_Channeler", channelHandlerEntry, gChannelerTags},
    {LWCHANNEL_ICLASS, "Vtx_Channeler", interfaceEntry, gChannelerTags},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Enable_Vantrix", genericEntry<enableVantrix>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Disable_Vantrix", genericEntry<disableVantrix>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Freeze_Vtx_Motion", freezeEntry, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Restart_Vtx_Errors", genericEntry<restartErrors>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Make_Vtx_Interactive", genericEntry<makeInteractive>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Make_Vtx_Not_Interactive", genericEntry<makeNotInteractive>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Global_Motion_Access", genericEntry<globalMotionAccess>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Global_Morph_Access", genericEntry<globalMorphAccess>, nullptr},
    {LWLAYOUTGENERIC_CLASS, "*VTX:Global_Channl_Access", genericEntry<globalChannelAccess>, nullptr},
    {LWDISPLACEMENT_HCLASS, "Vantrix_Morph", morphHandlerEntry, gMorphTags},
    {LWDISPLACEMENT_ICLASS, "Vantrix_Morph", interfaceEntry, gMorphTags},
    // Beyond the host's list: the evaluator's syntax check over every instance (lwsim play --check).
    {LWLAYOUTGENERIC_CLASS, "*VTX:Check_Expressions", genericEntry<checkExpressions>, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The state is built on first use, so it does not depend on the order in which static objects of
// other files are initialised. Every entry shares this one object.
ModuleState &moduleState() {
    static ModuleState state{libraryFamilies()};
    return state;
}

HostAdapterState &adapterState() {
    static HostAdapterState state;
    return state;
}

// Gives code outside this file a way to the motion activation, whose implementation sits in the
// unnamed namespace. The server data is not used.
int activateMotionHandler(int version, GlobalFunc *global, void *local, void *) {
    return activateMotionHandlerImpl(version, global, local);
}

// Readies every instance, not just the one being edited: the edited one moves to the head, then
// each is marked as usable for links or not, and for motion each gets its parent's instance.
void prepareInterface(ModuleState &state, ExprInstance &inst) {
    moveToHead(state, inst);  // the editor and the panels work on the first instance
    for (ExprInstance *i = state.instances; i; i = i->next) {
        // Two instances on the same item are both excluded, since neither alone speaks for the
        // item. An instance without an item is never counted as shared.
        const bool shared = i->itemId && state.instanceIndex.driving(i->itemId).size() > 1;
        // Instances of another kind than the edited one are excluded as well, so opening a motion
        // instance rules out all channel and morph instances.
        i->linkExcluded = shared || i->kind != inst.kind ? 1 : 0;
        i->scriptExecuted = 0;
        refreshSceneInfo(*i);
    }
    // Parent links are made for motion only; for the other kinds parentInstance keeps its earlier
    // value.
    if (inst.kind != InstanceKind::Motion) return;
    const LWItemInfo *info = state.host.itemInfo;
    // Needs a second pass, because a parent may come later in the list than its child and its
    // linkExcluded must already be settled.
    for (ExprInstance *i = state.instances; i; i = i->next) {
        // Cleared first, so an item that has lost its parent, or whose parent has no usable
        // instance, does not keep an old link.
        i->parentInstance = nullptr;
        const LWItemID parent = info && info->parent && i->itemId ? info->parent(i->itemId) : nullptr;
        if (!parent) continue;
        // Takes the first instance on the parent that is not excluded. If two motion instances
        // drive the parent, both were excluded above and the child stays unlinked.
        for (ExprInstance *j : state.instanceIndex.driving(parent))
            if (!j->linkExcluded) {
                i->parentInstance = j;
                break;
            }
    }
}

// The editor opened at the activation; the host's later options call has nothing left to do.
LWError editorOpened(LWInstance) noexcept { return nullptr; }

int activateInterface(int version, GlobalFunc *, void *local, void *) {
    ModuleState &state = moduleState();
    // Tested before the record is looked at, so the host gets a success status and an untouched
    // record.
    if (state.freezeRunning) return AFUNC_OK;  // no editor while keys are being baked
    auto *ui = static_cast<LWInterface *>(local);
    if (!ui || !ui->inst) return AFUNC_BADLOCAL;
    auto *inst = static_cast<ExprInstance *>(ui->inst);
    // The pointer is looked up in the module's own list before anything reads through it; one that
    // is not listed is refused.
    if (!isListed(state, inst)) return AFUNC_BADLOCAL;
    // No panel or command is offered to the host, because the editor is opened directly at the end
    // of this function.
    ui->panel = nullptr;
    ui->options = editorOpened;
    ui->command = nullptr;
    return openInterface(state, *inst, version);
}

int openInterface(ModuleState &state, ExprInstance &inst, int version) {
    prepareInterface(state, inst);
    // The hooks must be in the editor's state before the editor opens. Both ways in, the interface
    // activation and the Layout commands, pass through here.
    editor::editorState().professors = professors::hooks();
    return editor::openInterface(state, inst, version);
}

}  // namespace vantrix

extern "C" {
// Declared outside the namespace with C linkage, so the symbol keeps its plain name and the host
// can find it.
LW_MODULE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, vantrix::startup, vantrix::shutdown, vantrix::gServers,
};
}
