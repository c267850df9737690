/*
 * Makes and sizes a host panel and destroys it with its owner; callers test the object before use,
 * since without the service or after a failed create it holds no panel.
 */
#include "bonewright/panel.h"

namespace bonewright {

ScopedPanel::ScopedPanel(const LWPanelFuncs *funcs, const char *title, int width, int height) : funcs_(funcs) {
    if (!funcs_ || !funcs_->create) return;
    panel_ = funcs_->create(const_cast<char *>(title), nullptr);
    lwpanSetSize(funcs_, panel_, width, height);
}

ScopedPanel::~ScopedPanel() {
    if (panel_ && funcs_->destroy) funcs_->destroy(panel_);
}

bool ScopedPanel::runModal() { return lwpanRunModal(funcs_, panel_) == 1; }

LWControl *placed(LWControl *ctl, int x, int y) {
    lwctlMove(ctl, x, y);
    return ctl;
}

}  // namespace bonewright
