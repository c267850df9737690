// Item references: the object arguments of library calls (a name, a kinship keyword, VTX(...),
// LIKEME(...), ACTIVECAM) turned into host items, with the slot's cached items, the last-name
// memo and the module-wide name cache.
#ifndef VANTRIX_ENGINE_ITEM_REFS_H
#define VANTRIX_ENGINE_ITEM_REFS_H

#include <string_view>

#include "lwhost/lwhost.h"

namespace vantrix {

struct CallSlot;
struct ExprInstance;
struct ModuleState;

// The item an object argument names, 0 when none. A nonzero slot.cacheItem is returned at once;
// a resolved item is kept there. The text is only read.
LWItemID resolveItemRef(ModuleState &state, ExprInstance &inst, CallSlot &slot, std::string_view text);
// The same for a function's second item argument, through slot.cacheItem2.
LWItemID resolveItemRef2(ModuleState &state, ExprInstance &inst, CallSlot &slot, std::string_view text);

// A Channel instance: the item whose own channel group holds the driven channel (cameras, then
// lights, then objects and their bones), remembered in refCursor; 0 when none (refCursor then
// becomes itemId). Other kinds: 0.
LWItemID findChannelOwner(ExprInstance &inst);

// The topmost ancestor of an item (the item itself without parent); 0 for 0.
LWItemID topmostAncestor(const LWItemInfo &items, LWItemID item) noexcept;

// Upper bound on every walk over host lists and parent chains, against a host that loops.
inline constexpr int kMaxItemWalk = 1 << 20;

}  // namespace vantrix

#endif
