// What "Look for Event:" offers the event professors: a value of the watched object, how it
// must compare with the threshold, and the velocity that goes with it.
#ifndef VANTRIX_PROFESSORS_EVENT_WATCH_H
#define VANTRIX_PROFESSORS_EVENT_WATCH_H

#include <string>
#include <vector>

#include "professors/desk.h"

namespace vantrix::professors {

struct Watch {
    const char *entry;       // the choice's text
    const char *channel;     // "X", "Y" or "Z"; null: the distance from another object
    const char *comparison;  // between the watched value and the threshold
    const char *velocity;    // the velocity along the watched value
};

// Crossing above or below on each axis, coming closer than or going further than a distance.
inline constexpr Watch kWatches[] = {
    {"X greater than", "X", ">", "VX"},        {"X less than", "X", "<", "VX"},
    {"Y greater than", "Y", ">", "VY"},        {"Y less than", "Y", "<", "VY"},
    {"Z greater than", "Z", ">", "VZ"},        {"Z less than", "Z", "<", "VZ"},
    {"Distance less than", nullptr, "<", "SPEED"}, {"Distance greater than", nullptr, ">", "SPEED"},
};

// The entries of the "Look for Event:" choice, in table order.
std::vector<std::string> watchEntries();
// The watch of a choice (the first one for a choice out of range).
const Watch &watchOf(int choice);

// The watched value: "X(%s,t)" and its like, or "GAP(%s,t,%s,t)" from the other object.
std::string watchedValue(const Watch &watch, const std::string &object, const std::string &from);

// The watched object is there, and so is the other object of a distance; tells "Nope" when not.
bool watchIsComplete(Session &s, const Watch &watch, const Answer &object, const Answer &from);

}  // namespace vantrix::professors

#endif
