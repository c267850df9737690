// The watched value of the event professors, and what they refuse to watch.
#include "professors/event_watch.h"

#include <iterator>

namespace vantrix::professors {

// A choice's row number is used as an index into kWatches by watchOf, so the entries go out
// unsorted and unfiltered.
std::vector<std::string> watchEntries() {
    std::vector<std::string> out;
    for (const Watch &w : kWatches) out.emplace_back(w.entry);
    return out;
}

const Watch &watchOf(int choice) {
    // With eight watches, -1 or 8 falls back to "X greater than", so callers can use the reference
    // unchecked.
    return choice >= 0 && choice < static_cast<int>(std::size(kWatches)) ? kWatches[choice] : kWatches[0];
}

std::string watchedValue(const Watch &watch, const std::string &object, const std::string &from) {
    // A null channel marks a distance: "Ball" and "Cube" give GAP(Ball,t,Cube,t). Otherwise the
    // second object is ignored.
    if (!watch.channel) return format("GAP(%s,t,%s,t)", object.c_str(), from.c_str());
    return format("%s(%s,t)", watch.channel, object.c_str());
}

bool watchIsComplete(Session &s, const Watch &watch, const Answer &object, const Answer &from) {
    if (object.empty()) {
        s.tell("Nope", {"I can't set up an event without an object to track!"});
        return false;
    }
    if (!watch.channel && from.empty()) {
        s.tell("Nope", {"Can't use distance from an object without an object"});
        return false;
    }
    return true;
}

}  // namespace vantrix::professors
