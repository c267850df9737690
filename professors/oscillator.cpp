// Dr. Oscillator: a sine wave of a chosen frequency and intensity, each a number or the X
// channel of a controller object, written into the toggled channel fields or the field asked from.
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

const Sheet kOscillator = {
    "Ask the Professor - 'I wanna make something oscillate!'",
    {
        {Ask::Channels, ""},
        {Ask::Toggle, "Current Slot"},
        {Ask::Float, "How many times a second (frequency) do you want the oscillation to happen?", nullptr, 1.0},
        {Ask::Toggle, "Or, would you prefer a Frequency Controller?"},
        {Ask::Item, "Frequency Controller:", "Pick Controller", 0, {}, 40},
        {Ask::Float, "How intense do you want the oscillation to be?", nullptr, 1.0},
        {Ask::Toggle, "Or, would you prefer an Intensity Controller?"},
        {Ask::Item, "Intensity Controller:", "Pick Controller", 0, {}, 40},
    }};
enum {
    kChannels,
    kCurrentSlot,
    kFrequency,
    kUseFrequencyController,
    kFrequencyController,
    kIntensity,
    kUseIntensityController,
    kIntensityController
};

// The text for one field; rotations swing by whole turns of the intensity, in the instance's units.
std::string oscillation(const std::string &intensity, const std::string &wave, bool rotation, bool degrees) {
    if (!rotation) return format("%s*%s", intensity.c_str(), wave.c_str());
    return format(degrees ? "360*%s*%s" : "6.2832*%s*%s", intensity.c_str(), wave.c_str());
}

}  // namespace

void oscillator(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kOscillator, a)) return;
    const bool frequencyController = a[kUseFrequencyController].on();
    const bool intensityController = a[kUseIntensityController].on();
    if ((frequencyController && a[kFrequencyController].empty()) ||
        (intensityController && a[kIntensityController].empty())) {
        s.tell("Nope!", {"Can't have an object controller without an object picked!"});
        return;
    }
    const std::string wave = frequencyController
                                 ? format("sin(6.2832*t*X(%s,t))", a[kFrequencyController].text.c_str())
                                 : format("sin(6.2832*t*%f)", a[kFrequency].number);
    const std::string intensity = intensityController ? format("X(%s,t)", a[kIntensityController].text.c_str())
                                                      : format("%f", a[kIntensity].number);
    const Target &t = s.target();
    if (a[kCurrentSlot].on()) {
        const bool rotation = t.kind == Target::Kind::Channel && isRotation(t.index);
        s.write(t.field, oscillation(intensity, wave, rotation, s.degrees()));
        return;
    }
    for (int k = 0; k < kChannelCount; ++k)
        if (a[kChannels].has(k)) s.write(s.channelField(k), oscillation(intensity, wave, isRotation(k), s.degrees()));
}

}  // namespace vantrix::professors
