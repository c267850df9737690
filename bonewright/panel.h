// A panel of "LWPanelServices" that is destroyed with its owner, and placing controls on it.
#pragma once

#include "lwhost/panel_controls.h"
#include "lwhost/panels.h"

namespace bonewright {

// Owns one panel; destroys it when it goes out of scope.
class ScopedPanel {
public:
    ScopedPanel(const LWPanelFuncs *funcs, const char *title, int width, int height);
    ~ScopedPanel();
    ScopedPanel(const ScopedPanel &) = delete;
    ScopedPanel &operator=(const ScopedPanel &) = delete;

    explicit operator bool() const { return panel_ != nullptr; }
    const LWPanelFuncs *funcs() const { return funcs_; }
    LWPanelID id() const { return panel_; }
    // Opens blocking with OK and Cancel; true for OK.
    bool runModal();

private:
    const LWPanelFuncs *funcs_;
    LWPanelID panel_ = nullptr;
};

// Moves a control the host made to (x, y) and hands it back; null stays null.
LWControl *placed(LWControl *ctl, int x, int y);

}  // namespace bonewright
