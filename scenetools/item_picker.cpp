/*
 * Builds the flat pick list, nesting a bone walk inside the object walk so that bones follow their
 * object.
 */
#include "scenetools/item_picker.h"

namespace vantrix {

std::vector<PickableItem> pickableItems(const LWItemInfo3 *items) {
    std::vector<PickableItem> out;
    auto add = [&](LWItemID id) {
        const char *name = items->name ? items->name(id) : nullptr;
        // An unnamed item stays listed, with an empty name.
        out.push_back({id, name ? name : ""});
    };
    forEachItem(items, LWI_OBJECT, nullptr, [&](LWItemID object) {
        add(object);
        forEachItem(items, LWI_BONE, object, add);
    });
    forEachItem(items, LWI_LIGHT, nullptr, add);
    forEachItem(items, LWI_CAMERA, nullptr, add);
    return out;
}

}  // namespace vantrix
