// "*VTX:Freeze_Vtx_Motion": the checks and globals of the activation, the motion capture panel
// and the capture it starts, one item or the entire scene behind its two warnings.
#include <cstdio>
#include <string>
#include <vector>

#include "scenetools/freeze.h"
#include "scenetools/freeze_ui.h"
#include "scenetools/item_picker.h"

namespace vantrix {

namespace {

// Takes the freeze command from activation to its closing report. runFreezeCommand checks the
// version, gathers the host globals into one FreezeServices and shows the settings panel; on OK,
// capture checks the render range, gets the warnings confirmed for an entire scene and hands the
// item list to freezeItems. The helpers share that FreezeServices, and some read its scene without
// a test, so capture must run only after the services check. The panels are destroyed last, since
// the warnings go through the same FreezeUi.
constexpr const char *kNothingPicked = "You didn't select anything to freeze!";
constexpr const char *kWarningTitle = "WARNING!!!";
constexpr int kSuspiciousEndFrame = 60;  // the end frame of a new scene's render range

// The build of the one product that offers the generic at version 2 and must not run there.
constexpr unsigned int kOldLayoutProduct = LWINF_PRODLWAV;
constexpr unsigned int kOldLayoutBuild = 429;

// The cast is unchecked, so T must be the type that the named global really has. A null from the
// host comes back as null for the caller to test.
template <class T>
const T *lookup(GlobalFunc *global, const char *name) {
    return static_cast<const T *>(global(name, GFUSE_TRANSIENT));
}

// Marks the run for the interface activations, however the capture ends.
struct FreezeRunning {
    // The destructor clears the flag on every way out of capture, including a refused range or a
    // cancelled warning.
    explicit FreezeRunning(ModuleState &state) : state_(state) { state_.freezeRunning = 1; }
    ~FreezeRunning() { state_.freezeRunning = 0; }
    // A copy's destructor would clear the flag while the capture is still running.
    FreezeRunning(const FreezeRunning &) = delete;
    FreezeRunning &operator=(const FreezeRunning &) = delete;
    ModuleState &state_;
};

const std::vector<std::string> &firstWarning() {
    static const std::vector<std::string> lines = {
        "You are about to freeze the entire scene.",
        "All expression-driven motions will be converted to keyframes,",
        "and Vantrix will be removed from all items (frozen: it no longer evaluates them).",
        "It is recommended that you save your scene under another name first.",
        "This is your last warning: press OK to continue or Cancel to stop.",
    };
    return lines;
}

// The end frame is spelled out as 60 in the text, so it has to change together with
// kSuspiciousEndFrame; only the start frame is filled in.
std::vector<std::string> secondWarning(int startFrame) {
    return {
        "The render range runs from frame " + std::to_string(startFrame) + " to frame 60,",
        "which looks suspicious: it is the range of a new scene.",
        "The render range decides the first and the last key of the capture",
        "(keys are written from frame 0 to the render end frame).",
        "Do you want to continue?",
    };
}

// Without the message service the text is dropped silently. That matters for error too, which
// runFreezeCommand can call before it has tested the services.
void info(const FreezeServices &s, const char *line1, const char *line2) {
    if (s.messages && s.messages->info) s.messages->info(line1, line2);
}

void error(const FreezeServices &s, const char *line1, const char *line2) {
    if (s.messages && s.messages->error) s.messages->error(line1, line2);
}

// A warning panel; false unless the user chose OK (a panel that cannot be made says why).
bool confirmed(const FreezeServices &s, FreezeUi &ui, const std::vector<std::string> &lines) {
    switch (ui.confirm(kWarningTitle, lines)) {
    case PanelOutcome::Ok: return true;
    case PanelOutcome::Cancelled: return false;
    case PanelOutcome::NoPanel: error(s, "Unable to make panel", nullptr); return false;
    case PanelOutcome::NoControl: error(s, "Unable to make control on panel", nullptr); return false;
    }
    // Reached only for a value outside the four outcomes, which counts as not confirmed.
    return false;
}

// The render range a capture can bake; false after saying why not.
bool rangeFits(const FreezeServices &s) {
    const int end = s.scene->frameEnd;
    char line[160];
    if (end < 0) {
        std::snprintf(line, sizeof line, "The render range ends at frame %d, before frame 0", end);
        error(s, line, "Nothing was frozen.");
        return false;
    }
    // frameGrid would clamp a longer range and bake only its beginning, so it is refused here. An
    // end frame of exactly 1000000 still passes.
    if (end > kMaxFreezeFrames) {
        std::snprintf(line, sizeof line, "The render range ends at frame %d; a freeze bakes at most %d frames", end,
                      kMaxFreezeFrames);
        error(s, line, "Nothing was frozen: shorten the render range first.");
        return false;
    }
    return true;
}

void report(const FreezeServices &s, const FreezeResult &r, int step) {
    char line1[160], line2[160];
    std::snprintf(line1, sizeof line1, "Froze %d item%s: %d channel%s, %lld keys", r.items, r.items == 1 ? "" : "s",
                  r.channels, r.channels == 1 ? "" : "s", r.keys);
    // The frames named are the render range, not the last key: with step 7 and end frame 60, 60 /
    // 7 + 1 gives 9 keys a channel, the last at frame 56.
    std::snprintf(line2, sizeof line2, "A key every %d frame%s from frame 0 to frame %d", step, step == 1 ? "" : "s",
                  s.scene->frameEnd);
    info(s, line1, line2);
}

void capture(ModuleState &state, const FreezeServices &s, FreezeUi &ui, const FreezeSettings &settings) {
    FreezeRunning running(state);
    // The same lower bound as in frameGrid, applied here so that the report names the step
    // actually baked.
    const int step = settings.step < 1 ? 1 : settings.step;
    std::vector<LWItemID> items;
    if (settings.mode == CaptureMode::OneItem) {
        if (!settings.item) {
            info(s, kNothingPicked, nullptr);
            return;
        }
        if (!rangeFits(s)) return;
        items.push_back(settings.item);
    } else {
        if (!rangeFits(s)) return;
        if (!confirmed(s, ui, firstWarning())) return;
        // Asked only after the first warning was accepted. Cancelling either one returns before
        // any item is gathered or key written.
        if (s.scene->frameEnd == kSuspiciousEndFrame && !confirmed(s, ui, secondWarning(s.scene->frameStart))) return;
        items = sceneCaptureItems(state, s, settings);
    }
    report(s, freezeItems(state, s, items, step, settings.world, settings.otherChannels), step);
}

}  // namespace

bool freezeVersionAccepted(int version, unsigned int productInfo) {
    // On this one build every version except 2 is accepted; anywhere else only 3 is. Missing
    // product information arrives as 0, does not match the build and so needs version 3.
    if ((productInfo & LWINF_PRODUCT) == kOldLayoutProduct && LWINF_GETBUILD(productInfo) == kOldLayoutBuild)
        return version != 2;
    return version == 3;
}

int runFreezeCommand(ModuleState &state, int version, GlobalFunc *global, void *) {
    if (!global) return AFUNC_BADGLOBAL;
    const auto *product = lookup<unsigned int>(global, LWPRODUCTINFO_GLOBAL);
    if (!freezeVersionAccepted(version, product ? *product : 0u)) return AFUNC_BADVERSION;

    FreezeServices s;
    // Only tested for presence below; the capture itself works through s.items.
    const auto *items2 = lookup<LWItemInfo>(global, LWITEMINFO_GLOBAL);
    s.scene = lookup<LWSceneInfo2>(global, LWSCENEINFO2_GLOBAL);
    s.items = lookup<LWItemInfo3>(global, LWITEMINFO3_GLOBAL);
    s.messages = lookup<LWMessageFuncs>(global, LWMESSAGEFUNCS_GLOBAL);
    // Services already held in the module state win over a fresh lookup.
    s.channels = state.host.channelInfo ? state.host.channelInfo : lookup<LWChannelInfo>(global, LWCHANNELINFO_GLOBAL);
    s.envelopes =
        state.host.envelopeFuncs ? state.host.envelopeFuncs : lookup<LWEnvelopeFuncs>(global, LWENVELOPEFUNCS_GLOBAL);

    std::unique_ptr<FreezeUi> ui = makePanelFreezeUi(global, pickableItems(s.items));
    // Tested before the other services so that a missing panel service gets its own message; the
    // check after it fails without one.
    if (!ui) {
        error(s, "Unable to activate global LWPanelServices", "     please add plugin lwpanels.p");
        return AFUNC_BADGLOBAL;
    }
    if (!items2 || !s.scene || !s.items || !s.messages || !s.channels || !s.envelopes) return AFUNC_BADGLOBAL;

    FreezeSettings settings;
    switch (ui->askSettings(settings)) {
    case PanelOutcome::NoPanel:
        error(s, "Error!:", "Unable to create panel");
        return AFUNC_BADGLOBAL;
    // The panel may be partly built at this point, so it is destroyed before returning, unlike the
    // case where none was created.
    case PanelOutcome::NoControl:
        error(s, "Error creating control on main panel", nullptr);
        error(s, "Error!:", "Unable to setup motion capture panel");
        ui->destroyPanels();
        return AFUNC_BADGLOBAL;
    // Cancelling is a normal end: nothing is baked and the command still returns AFUNC_OK, as it
    // does when capture stops early.
    case PanelOutcome::Cancelled: break;
    case PanelOutcome::Ok: capture(state, s, *ui, settings); break;
    }
    ui->destroyPanels();
    return AFUNC_OK;
}

}  // namespace vantrix
