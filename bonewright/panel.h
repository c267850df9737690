// Small helpers over "LWPanelServices": a panel that is destroyed with its owner, and the
// control settings the bonewright panels use.
#pragma once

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
    LWPanelID id() const { return panel_; }
    // Adds a control and moves it to (x, y); null when the host refused it.
    LWControlID add(const char *kind, const LWPanControlDesc &desc, const char *label, int x, int y);
    // Opens blocking with OK and Cancel; true for OK.
    bool runModal();

private:
    const LWPanelFuncs *funcs_;
    LWPanelID panel_ = nullptr;
};

// Adds a control to any panel and moves it; null when the host refused it.
LWControlID addControlAt(const LWPanelFuncs *funcs, LWPanelID panel, const char *kind, const LWPanControlDesc &desc,
                         const char *label, int x, int y);

LWPanControlDesc itemListDesc(int itemType);
LWPanControlDesc editDesc(int widthChars);
LWPanControlDesc textDesc(const char *const *lines);
LWPanControlDesc choiceDesc(const char *const *choices);

}  // namespace bonewright
