#include "bonewright/panel.h"

namespace bonewright {

ScopedPanel::ScopedPanel(const LWPanelFuncs *funcs, const char *title, int width, int height) : funcs_(funcs) {
    if (!funcs_ || !funcs_->create) return;
    panel_ = funcs_->create(title, nullptr);
    if (panel_ && funcs_->setSize) funcs_->setSize(panel_, width, height);
}

ScopedPanel::~ScopedPanel() {
    if (panel_ && funcs_->destroy) funcs_->destroy(panel_);
}

LWControlID addControlAt(const LWPanelFuncs *funcs, LWPanelID panel, const char *kind, const LWPanControlDesc &desc,
                         const char *label, int x, int y) {
    if (!funcs || !panel || !funcs->addControl) return nullptr;
    LWControlID ctl = funcs->addControl(panel, kind, &desc, label);
    if (ctl && funcs->moveControl) funcs->moveControl(ctl, x, y);
    return ctl;
}

LWControlID ScopedPanel::add(const char *kind, const LWPanControlDesc &desc, const char *label, int x, int y) {
    return addControlAt(funcs_, panel_, kind, desc, label, x, y);
}

bool ScopedPanel::runModal() {
    return panel_ && funcs_->open && funcs_->open(panel_, PANF_BLOCKING | PANF_CANCEL) == 1;
}

LWPanControlDesc itemListDesc(int itemType) {
    LWPanControlDesc d{};
    d.itemType = itemType;
    d.width = 150;
    return d;
}

LWPanControlDesc editDesc(int widthChars) {
    LWPanControlDesc d{};
    d.width = widthChars;
    return d;
}

LWPanControlDesc textDesc(const char *const *lines) {
    LWPanControlDesc d{};
    d.items = lines;
    return d;
}

LWPanControlDesc choiceDesc(const char *const *choices) {
    LWPanControlDesc d{};
    d.items = choices;
    return d;
}

}  // namespace bonewright
