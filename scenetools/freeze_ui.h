// What the freeze command asks of the user, behind one small interface: the motion capture
// panel with its item picker, and the warning panels. The panel-services adapter
// (freeze_panel_host.cpp) is the one source that calls the host's panels.
#ifndef VANTRIX_SCENETOOLS_FREEZE_UI_H
#define VANTRIX_SCENETOOLS_FREEZE_UI_H

#include <memory>
#include <string>
#include <vector>

#include "lwhost/lwhost.h"
#include "scenetools/freeze.h"
#include "scenetools/item_picker.h"

namespace vantrix {

enum class PanelOutcome { Ok, Cancelled, NoPanel, NoControl };

class FreezeUi {
public:
    virtual ~FreezeUi() = default;
    // Builds the motion capture panel and opens it modally; on OK fills `settings`.
    virtual PanelOutcome askSettings(FreezeSettings &settings) = 0;
    // A text panel of `lines` with OK and Cancel; Ok only when the user chose OK.
    virtual PanelOutcome confirm(const char *title, const std::vector<std::string> &lines) = 0;
    // Destroys the warning panels and the main panel.
    virtual void destroyPanels() = 0;
};

// The adapter over "LWPanelServices"; null when the host has no panel services. The picker
// lists `items` (copied).
std::unique_ptr<FreezeUi> makePanelFreezeUi(GlobalFunc *global, std::vector<PickableItem> items);

}  // namespace vantrix

#endif
