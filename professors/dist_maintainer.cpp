// Dr. Dist Maintainer: keep the driven item at a constant distance from another, across the
// two other axes (the target field's axis solves for it) or on a sphere around it.
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

const Sheet kDistance = {
    "Ask the Professor - 'How can I make my object maintain a const. distance from another?'",
    {
        {Ask::Item, "What's the object to maintain a distance from?", "Pick Object", 0, {}, 40},
        {Ask::Float, "Ok, what's the distance we want to maintain?", nullptr, 1.0},
        {Ask::Toggle, "Spherical distance"},
    }};
enum { kObject, kDistanceValue, kSpherical };

// The axis the field solves for (X for a field that is not a position channel) and the other two.
struct Axes {
    const char *own, *first, *second;
};
Axes axesOf(const Target &t) {
    static const Axes kAxes[3] = {{"X", "Y", "Z"}, {"Y", "X", "Z"}, {"Z", "X", "Y"}};
    return t.kind == Target::Kind::Channel && t.index < 3 ? kAxes[t.index] : kAxes[0];
}

}  // namespace

void distMaintainer(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kDistance, a)) return;
    const double distance = a[kDistanceValue].number;
    if (a[kObject].empty() || !(distance > 0)) return;
    const char *o = a[kObject].text.c_str();
    if (a[kSpherical].on()) {
        // R holds how far the item is now over the distance wanted; X, Y, Z scale it back.
        constexpr int kR = 17;
        s.write(s.variableField(kR), format("GAP(SELF,t,%s,t)/%f", o, distance));
        s.write(s.channelField(0), format("X(%s,t)+(X(SELF,t)-X(%s,t))/#r", o, o));
        s.write(s.channelField(1), format("Y(%s,t)+(Y(SELF,t)-Y(%s,t))/#r", o, o));
        s.write(s.channelField(2), format("Z(%s,t)+(Z(SELF,t)-Z(%s,t))/#r", o, o));
        return;
    }
    // The field's axis is what is left of the distance (squared) after the other two axes.
    const Axes x = axesOf(s.target());
    s.write(s.target().field,
            format("sqrt(%f - ((%s(SELF,t)-%s(%s,t))*(%s(SELF,t)-%s(%s,t)))-((%s(SELF,t)-%s(%s,t))*(%s(SELF,t)-%s(%s,t))))+%s(%s,t)",
                   distance * distance, x.first, x.first, o, x.first, x.first, o, x.second, x.second, o, x.second,
                   x.second, o, x.own, o));
}

}  // namespace vantrix::professors
