// Dr. Wheel Rotater (also Dr. Chan Wheel Rotater) and Dr. Gear Grinder: rotations driven by
// the distance an object travels, and by another gear's rotation.
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

const Sheet kWheel = {
    "Ask the Professor - 'How do I set up a wheel's rotation'",
    {
        {Ask::Item, "Ok, what's the object driving this rotation?", "Pick Object", 0, {}, 40},
        {Ask::Float, "Ok, what's the wheel's diameter?", nullptr, 1.0},
    }};
enum { kWheelObject, kWheelDiameter };

const Sheet kGear = {
    "Ask the Professor - 'How do I set up gear rotations'",
    {
        {Ask::Item, "Ok, what's the controlling gear?", "Pick Gear", 0, {}, 40},
        {Ask::Float, "Ok, what's the control gear's radius or diameter?", nullptr, 1.0},
        {Ask::Float, "Ok, what's this gear's radius or diameter?", nullptr, 1.0},
    }};
enum { kGearObject, kGearControlSize, kGearOwnSize };

}  // namespace

void wheelRotater(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kWheel, a)) return;
    const std::string &object = a[kWheelObject].text;
    const double diameter = a[kWheelDiameter].number;
    if (a[kWheelObject].empty() || !(diameter > 0)) return;
    s.write(s.target().field, s.degrees() ? format("360.0*ODIST(%s,t)/(_pi*%f)", object.c_str(), diameter)
                                          : format("2*ODIST(%s,t)/(%f)", object.c_str(), diameter));
}

void gearGrinder(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kGear, a)) return;
    const double controlSize = a[kGearControlSize].number, ownSize = a[kGearOwnSize].number;
    if (a[kGearObject].empty() || !(controlSize > 0) || !(ownSize > 0)) return;
    // The rotation channel of the field asked from; H for any other field.
    const Target &t = s.target();
    const char *channel = t.kind == Target::Kind::Channel && isRotation(t.index) ? kChannelLetters[t.index] : "H";
    s.write(t.field, format("-(%f/%f)*%s(%s,t)", controlSize, ownSize, channel, a[kGearObject].text.c_str()));
}

}  // namespace vantrix::professors
