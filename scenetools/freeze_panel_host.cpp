// The freeze tool's panels over "LWPanelServices": the motion capture panel, its item picker
// and the warning panels. This is the one source that calls the host's panel services.
#include <cstring>
#include <string>
#include <vector>

#include "lwhost/panel_controls.h"
#include "scenetools/freeze_ui.h"

namespace vantrix {

namespace {

constexpr const char *kPanelTitle = "Vantrix Motion Capture";
constexpr const char *kPickerTitle = "Pick an Item to Freeze";
constexpr const char *kNoItem = "(none)";

// The position in this list is the mode number: 0 is one item and 1 is the entire scene, which
// askSettings and showMode test for. Reordering the texts would swap the modes. The null ends the
// list.
constexpr const char *kModeChoices[] = {"Capture the Motion of One Item", "Capture Entire Scene", nullptr};
constexpr const char *kLabelStep = "Number of frames between each keyframe";
constexpr const char *kLabelCameras = "Freeze Camera Motion";
constexpr const char *kLabelLights = "Freeze Light Motion(s)";
constexpr const char *kLabelOnlyVantrix = "Freeze Items only with Vantrix Applied";
constexpr const char *kLabelOthers = "Freeze non-motion channels as well";
constexpr const char *kLabelItem = "Item:";
constexpr const char *kLabelPick = "Pick item";
constexpr const char *kLabelWorld = "Use World Coords for XYZ";
constexpr const char *kLabelPickerList = "Item";

// Owns the panels it creates, apart from the picker, which pick destroys itself. The host calls
// back through static functions that get `this` as their data, so the object has to stay at one
// address while a panel is open. The control pointers are filled by addMainControls and read by
// showMode, pick and askSettings; picked_ carries the choice from the picker to the settings.
class PanelFreezeUi final : public FreezeUi {
public:
    // The function table is borrowed, not copied, and has to stay valid until the destructor has
    // run, because that still destroys panels through it.
    PanelFreezeUi(const LWPanelFuncs *panels, std::vector<PickableItem> items)
        : pf_(panels), items_(std::move(items)) {}
    ~PanelFreezeUi() override { destroyPanels(); }
    // A copy would hold the same panel handles and destroy them a second time.
    PanelFreezeUi(const PanelFreezeUi &) = delete;
    PanelFreezeUi &operator=(const PanelFreezeUi &) = delete;

    // Leaves `settings` untouched unless the outcome is Ok. The main panel stays alive after the
    // modal run, since its controls are read afterwards; destroyPanels ends it.
    PanelOutcome askSettings(FreezeSettings &settings) override {
        main_ = pf_->create ? pf_->create(const_cast<char *>(kPanelTitle), this) : nullptr;
        if (!main_) return PanelOutcome::NoPanel;
        if (!addMainControls()) return PanelOutcome::NoControl;
        // Has to come before the panel opens: the mode event reports later changes, so the
        // ghosting for the starting mode is set by hand.
        showMode();
        if (!lwpanRunModal(pf_, main_)) return PanelOutcome::Cancelled;
        settings.mode = lwctlGetInt(mode_) == 1 ? CaptureMode::EntireScene : CaptureMode::OneItem;
        settings.step = lwctlGetInt(step_);
        settings.cameras = lwctlGetInt(cameras_) != 0;
        settings.lights = lwctlGetInt(lights_) != 0;
        settings.onlyVantrix = lwctlGetInt(onlyVantrix_) != 0;
        settings.otherChannels = lwctlGetInt(others_) != 0;
        settings.world = lwctlGetInt(world_) != 0;
        // Still null when the user pressed OK without having picked an item, also in one-item
        // mode.
        settings.item = picked_;
        return PanelOutcome::Ok;
    }

    PanelOutcome confirm(const char *title, const std::vector<std::string> &lines) override {
        std::string titleText(title ? title : "");
        LWPanelID panel = pf_->create ? pf_->create(titleText.data(), this) : nullptr;
        if (!panel) return PanelOutcome::NoPanel;
        // Recorded before the text is added, so destroyPanels also finds a panel whose text
        // control failed or that was cancelled.
        warnings_.push_back(panel);
        std::vector<const char *> texts;
        // The pointers borrow from `lines`, which outlives the modal run below.
        for (const std::string &line : lines) texts.push_back(line.c_str());
        texts.push_back(nullptr);
        if (!lwpanAddText(pf_, panel, "", texts.data())) return PanelOutcome::NoControl;
        return lwpanRunModal(pf_, panel) ? PanelOutcome::Ok : PanelOutcome::Cancelled;
    }

    // Emptying the list and nulling main_ make a second call harmless, such as the destructor's
    // after an explicit one.
    void destroyPanels() override {
        if (!pf_->destroy) return;
        for (LWPanelID p : warnings_) pf_->destroy(p);
        warnings_.clear();
        if (main_) pf_->destroy(main_);
        main_ = nullptr;
    }

private:
    static LWControl *placed(LWControl *c, int x, int y) {
        lwctlMove(c, x, y);
        return c;
    }

    bool addMainControls() {
        mode_ = placed(lwpanAddChoice(pf_, main_, LWPANCTL_CHOICE, "", kModeChoices, MX_VCHOICE), 10, 10);
        step_ = placed(lwpanAddInt(pf_, main_, kLabelStep), 10, 60);
        cameras_ = placed(lwpanAddBool(pf_, main_, LWPANCTL_BOOL, kLabelCameras), 10, 90);
        lights_ = placed(lwpanAddBool(pf_, main_, LWPANCTL_BOOL, kLabelLights), 10, 115);
        onlyVantrix_ = placed(lwpanAddBool(pf_, main_, LWPANCTL_BOOL, kLabelOnlyVantrix), 10, 140);
        others_ = placed(lwpanAddBool(pf_, main_, LWPANCTL_BOOL, kLabelOthers), 10, 170);
        item_ = placed(lwpanAddString(pf_, main_, LWPANCTL_INFO, kLabelItem, 30), 10, 200);
        pick_ = placed(lwpanAddButton(pf_, main_, kLabelPick, 0), 260, 200);
        world_ = placed(lwpanAddBool(pf_, main_, LWPANCTL_BOOLBUTTON, kLabelWorld), 10, 230);
        // One test covers the nine controls, before a value or an event is set on one of them.
        if (!mode_ || !step_ || !cameras_ || !lights_ || !onlyVantrix_ || !others_ || !item_ || !pick_ || !world_)
            return false;
        lwctlSetInt(mode_, 0);
        lwctlSetInt(step_, 1);
        lwctlSetText(item_, kNoItem);
        lwctlSetEvent(mode_, modeChanged, this);
        lwctlSetEvent(pick_, pickPressed, this);
        return true;
    }

    // One item: the scene-wide toggles are ghosted; entire scene: the picker is.
    void showMode() {
        // With mode 1, scene is 1: the three toggles get ghost 0 and the item line and button get
        // 1. With mode 0 it is the reverse.
        const int scene = lwctlGetInt(mode_) == 1 ? 1 : 0;
        for (LWControl *c : {cameras_, lights_, onlyVantrix_}) lwctlGhost(c, scene ? 0 : 1);
        for (LWControl *c : {item_, pick_}) lwctlGhost(c, scene);
    }

    // The picker: a popup of every item; OK takes the chosen one.
    void pick() {
        LWPanelID panel = pf_->create(const_cast<char *>(kPickerTitle), this);
        if (!panel) return;
        std::vector<const char *> names;
        // Same order as items_, so a popup index is also an index into items_.
        for (const PickableItem &i : items_) names.push_back(i.name.c_str());
        names.push_back(nullptr);
        LWControl *list = lwpanAddChoice(pf_, panel, LWPANCTL_POPUP, kLabelPickerList, names.data(), 0);
        if (list) {
            // Shows the earlier pick when the picker is opened again.
            for (std::size_t k = 0; k < items_.size(); ++k)
                if (items_[k].id == picked_) lwctlSetInt(list, int(k));
            if (lwpanRunModal(pf_, panel)) {
                const int k = lwctlGetInt(list);
                // Also rejects the result when items_ is empty, as no index is below a size of 0.
                if (k >= 0 && std::size_t(k) < items_.size()) {
                    picked_ = items_[std::size_t(k)].id;
                    lwctlSetText(item_, items_[std::size_t(k)].name.c_str());
                }
            }
        }
        pf_->destroy(panel);
    }

    static void modeChanged(LWControlID, void *data) { static_cast<PanelFreezeUi *>(data)->showMode(); }
    static void pickPressed(LWControlID, void *data) { static_cast<PanelFreezeUi *>(data)->pick(); }

    const LWPanelFuncs *pf_;
    std::vector<PickableItem> items_;
    LWPanelID main_ = nullptr;
    std::vector<LWPanelID> warnings_;
    LWControl *mode_ = nullptr, *step_ = nullptr, *cameras_ = nullptr, *lights_ = nullptr, *onlyVantrix_ = nullptr,
              *others_ = nullptr, *item_ = nullptr, *pick_ = nullptr, *world_ = nullptr;
    LWItemID picked_ = nullptr;
};

}  // namespace

std::unique_ptr<FreezeUi> makePanelFreezeUi(GlobalFunc *global, std::vector<PickableItem> items) {
    const auto *panels = global ? static_cast<const LWPanelFuncs *>(global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT)) : nullptr;
    // pick calls create without testing it and relies on this check.
    if (!panels || !panels->create || !panels->addControl || !panels->open || !panels->destroy) return nullptr;
    return std::make_unique<PanelFreezeUi>(panels, std::move(items));
}

}  // namespace vantrix
