// The freeze tool's panels over "LWPanelServices": the motion capture panel, its item picker
// and the warning panels. This is the one source that calls the host's panel services.
#include <cstring>
#include <string>
#include <vector>

#include "scenetools/freeze_ui.h"

namespace vantrix {

namespace {

constexpr const char *kPanelTitle = "Vantrix Motion Capture";
constexpr const char *kPickerTitle = "Pick an Item to Freeze";
constexpr const char *kNoItem = "(none)";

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

class PanelFreezeUi final : public FreezeUi {
public:
    PanelFreezeUi(const LWPanelFuncs *panels, std::vector<PickableItem> items)
        : pf_(panels), items_(std::move(items)) {}
    ~PanelFreezeUi() override { destroyPanels(); }
    PanelFreezeUi(const PanelFreezeUi &) = delete;
    PanelFreezeUi &operator=(const PanelFreezeUi &) = delete;

    PanelOutcome askSettings(FreezeSettings &settings) override {
        main_ = pf_->create ? pf_->create(kPanelTitle, this) : nullptr;
        if (!main_) return PanelOutcome::NoPanel;
        if (!addMainControls()) return PanelOutcome::NoControl;
        showMode();
        if (!pf_->open || !pf_->open(main_, PANF_BLOCKING | PANF_CANCEL)) return PanelOutcome::Cancelled;
        settings.mode = pf_->getInt(mode_) == 1 ? CaptureMode::EntireScene : CaptureMode::OneItem;
        settings.step = pf_->getInt(step_);
        settings.cameras = pf_->getInt(cameras_) != 0;
        settings.lights = pf_->getInt(lights_) != 0;
        settings.onlyVantrix = pf_->getInt(onlyVantrix_) != 0;
        settings.otherChannels = pf_->getInt(others_) != 0;
        settings.world = pf_->getInt(world_) != 0;
        settings.item = picked_;
        return PanelOutcome::Ok;
    }

    PanelOutcome confirm(const char *title, const std::vector<std::string> &lines) override {
        LWPanelID panel = pf_->create ? pf_->create(title, this) : nullptr;
        if (!panel) return PanelOutcome::NoPanel;
        warnings_.push_back(panel);
        std::vector<const char *> texts;
        for (const std::string &line : lines) texts.push_back(line.c_str());
        texts.push_back(nullptr);
        LWPanControlDesc desc{};
        desc.items = texts.data();
        desc.visibleRows = int(lines.size());
        if (!pf_->addControl || !pf_->addControl(panel, TEXT_CTL, &desc, "")) return PanelOutcome::NoControl;
        return pf_->open && pf_->open(panel, PANF_BLOCKING | PANF_CANCEL) ? PanelOutcome::Ok : PanelOutcome::Cancelled;
    }

    void destroyPanels() override {
        if (!pf_->destroy) return;
        for (LWPanelID p : warnings_) pf_->destroy(p);
        warnings_.clear();
        if (main_) pf_->destroy(main_);
        main_ = nullptr;
    }

private:
    LWControlID add(const char *kind, const LWPanControlDesc *desc, const char *label, int x, int y) {
        LWControlID c = pf_->addControl ? pf_->addControl(main_, kind, desc, label) : nullptr;
        if (c && pf_->moveControl) pf_->moveControl(c, x, y);
        return c;
    }

    bool addMainControls() {
        LWPanControlDesc choice{};
        choice.items = kModeChoices;
        choice.vertical = 1;
        LWPanControlDesc number{};
        number.width = 6;
        LWPanControlDesc info{};
        info.width = 30;
        mode_ = add(CHOICE_CTL, &choice, "", 10, 10);
        step_ = add(NUM_CTL, &number, kLabelStep, 10, 60);
        cameras_ = add(BOOL_CTL, nullptr, kLabelCameras, 10, 90);
        lights_ = add(BOOL_CTL, nullptr, kLabelLights, 10, 115);
        onlyVantrix_ = add(BOOL_CTL, nullptr, kLabelOnlyVantrix, 10, 140);
        others_ = add(BOOL_CTL, nullptr, kLabelOthers, 10, 170);
        item_ = add(INFO_CTL, &info, kLabelItem, 10, 200);
        pick_ = add(BUTTON_CTL, nullptr, kLabelPick, 260, 200);
        world_ = add(BOOLBUTTON_CTL, nullptr, kLabelWorld, 10, 230);
        if (!mode_ || !step_ || !cameras_ || !lights_ || !onlyVantrix_ || !others_ || !item_ || !pick_ || !world_)
            return false;
        pf_->setInt(mode_, 0);
        pf_->setInt(step_, 1);
        pf_->setText(item_, kNoItem);
        if (pf_->setEvent) {
            pf_->setEvent(mode_, modeChanged, this);
            pf_->setEvent(pick_, pickPressed, this);
        }
        return true;
    }

    // One item: the scene-wide toggles are ghosted; entire scene: the picker is.
    void showMode() {
        if (!pf_->ghost) return;
        const int scene = pf_->getInt(mode_) == 1 ? 1 : 0;
        for (LWControlID c : {cameras_, lights_, onlyVantrix_}) pf_->ghost(c, scene ? 0 : 1);
        for (LWControlID c : {item_, pick_}) pf_->ghost(c, scene);
    }

    // The picker: a popup of every item; OK takes the chosen one.
    void pick() {
        LWPanelID panel = pf_->create(kPickerTitle, this);
        if (!panel) return;
        std::vector<const char *> names;
        for (const PickableItem &i : items_) names.push_back(i.name.c_str());
        names.push_back(nullptr);
        LWPanControlDesc desc{};
        desc.items = names.data();
        desc.width = 30;
        LWControlID list = pf_->addControl(panel, POPUP_CTL, &desc, kLabelPickerList);
        if (list) {
            for (std::size_t k = 0; k < items_.size(); ++k)
                if (items_[k].id == picked_) pf_->setInt(list, int(k));
            if (pf_->open(panel, PANF_BLOCKING | PANF_CANCEL)) {
                const int k = pf_->getInt(list);
                if (k >= 0 && std::size_t(k) < items_.size()) {
                    picked_ = items_[std::size_t(k)].id;
                    pf_->setText(item_, items_[std::size_t(k)].name.c_str());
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
    LWControlID mode_ = nullptr, step_ = nullptr, cameras_ = nullptr, lights_ = nullptr, onlyVantrix_ = nullptr,
                others_ = nullptr, item_ = nullptr, pick_ = nullptr, world_ = nullptr;
    LWItemID picked_ = nullptr;
};

}  // namespace

std::unique_ptr<FreezeUi> makePanelFreezeUi(GlobalFunc *global, std::vector<PickableItem> items) {
    const auto *panels = global ? static_cast<const LWPanelFuncs *>(global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT)) : nullptr;
    if (!panels || !panels->create || !panels->addControl || !panels->open || !panels->getInt || !panels->setInt ||
        !panels->setText || !panels->destroy)
        return nullptr;
    return std::make_unique<PanelFreezeUi>(panels, std::move(items));
}

}  // namespace vantrix
