// The module-wide cache of resolved item names. The item references fill and search it; the
// instance life only empties it (whenever the item set may have changed).
#ifndef VANTRIX_ENGINE_NAME_CACHE_H
#define VANTRIX_ENGINE_NAME_CACHE_H

#include <vector>

#include "engine/constants.h"
#include "lwhost/types.h"

namespace vantrix {

struct NameCache {
    struct Entry {
        ArgText name;
        LWItemID item = nullptr;
    };
    std::vector<Entry> entries;
    ArgText lastName;               // last-name memo
    LWItemID lastResult = nullptr;
    bool resetFlag = false;         // set on emptying: the next lookup clears the memo first

    void empty() {
        entries.clear();
        resetFlag = true;
    }
};

}  // namespace vantrix

#endif
