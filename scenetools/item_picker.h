// The items a user can pick for the freeze tool, in the host's order: every object followed by
// its bones, then the lights, then the cameras.
#ifndef VANTRIX_SCENETOOLS_ITEM_PICKER_H
#define VANTRIX_SCENETOOLS_ITEM_PICKER_H

#include <string>
#include <vector>

#include "lwhost/lwhost.h"

namespace vantrix {

struct PickableItem {
    LWItemID id = nullptr;
    std::string name;
};

std::vector<PickableItem> pickableItems(const LWItemInfo3 *items);

// Walks the items of one type (bones: of `owner`) in the host's order; bounded.
template <class Visit>
void forEachItem(const LWItemInfo3 *items, LWItemType type, LWItemID owner, Visit &&visit) {
    if (!items || !items->first || !items->next) return;
    constexpr int kMaxItems = 1 << 22;  // a host list that never ends stops here
    int count = 0;
    for (LWItemID i = items->first(type, owner); i && count < kMaxItems; i = items->next(i), ++count) visit(i);
}

}  // namespace vantrix

#endif
