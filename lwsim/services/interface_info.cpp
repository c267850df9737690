// "LW Interface Info 2" and "3": the current time, the selection, the preview range and the
// per-item interface state (selection and lock flags, visibility, colour).
#include "lwhost/scene.h"
#include "lwsim/services/records.h"

#include <algorithm>

namespace lwsim {

namespace {

using services::guard;
using services::itemOf;

// The interface record is refilled from the scene on each request: times, preview range and flags
// are copied in as values, while flags, visibility and colour of single items are answered by
// functions that look the item up when called. A module holding the record therefore sees old
// values but current item state.
unsigned int itemFlags(LWItemID id) {
    return guard(0u, [&] {
        const Item *item = itemOf(id);
        if (!item) return 0u;
        const auto &sel = SceneServices::currentScene()->interface().selection;  // live: itemOf found it
        unsigned int f = 0;
        if (std::find(sel.begin(), sel.end(), item) != sel.end()) f |= LWITEMF_SELECTED;
        if (item->locked()) f |= LWITEMF_LOCKED;
        return f;
    });
}

void schemaPos(LWItemID, double *x, double *y) {
    if (x) *x = 0.0;
    if (y) *y = 0.0;
}

int itemVis(LWItemID id) {
    return guard(0, [&] {
        const Item *item = itemOf(id);
        return item ? item->visibility() : 0;
    });
}

int itemColor(LWItemID id) {
    return guard(0, [&] {
        const Item *item = itemOf(id);
        return item ? item->color() : 0;
    });
}

void setItemColorIndex(LWItemID id, int color) {
    guard([&] {
        if (Item *item = itemOf(id)) item->setColor(color);
    });
}

// Custom colours are not kept: an item shows its palette colour.
void setItemColorCustom(LWItemID, double *) {}

}  // namespace

LWInterfaceInfo3 *SceneServices::interfaceInfo() {
    // Stands in when no scene is loaded, so the fields still get a default scene's values.
    static const Scene kEmpty;
    const Scene &s = scene_ ? *scene_ : kEmpty;
    const InterfaceState &ui = s.interface();
    selection_.clear();
    for (const Item *item : ui.selection) selection_.push_back(item->id());
    // The list ends with a null id, so even an empty selection yields one readable element.
    selection_.push_back(LWITEM_NULL);
    LWInterfaceInfo3 &r = interfaceInfo_;
    r.curTime = ui.currentTime;
    // Taken after the last push_back, since growth can move the storage. The next call rebuilds
    // the list, so modules must not keep this pointer.
    r.selItems = selection_.data();
    r.itemFlags = itemFlags;
    r.previewStart = s.settings().previewFirstFrame;
    r.previewEnd = s.settings().previewLastFrame;
    r.previewStep = s.settings().previewFrameStep;
    r.dynaUpdate = ui.dynamicUpdate ? 1 : 0;
    r.schemaPos = schemaPos;
    r.itemVis = itemVis;
    r.displayFlags = ui.displayFlags;
    r.generalFlags = ui.generalFlags;
    r.boxThreshold = ui.boxThreshold;
    r.itemColor = itemColor;
    r.setItemColorIndex = setItemColorIndex;
    r.setItemColorCustom = setItemColorCustom;
    r.alertLevel = LWALERT_EXPERT;
    return &r;
}

}  // namespace lwsim
