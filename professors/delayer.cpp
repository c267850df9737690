// Dr. Delayer and Dr. Chan Delayer: the item's own motion (or the Channel instance's own
// channel) played a fixed time late, or as late as a controller object's channel says.
#include <cmath>
#include <cstdlib>

#include "professors/roster.h"

namespace vantrix::professors {

namespace {

constexpr const char *kTitle = "Ask the Professor - 'How can I delay my object's motion?'";
constexpr const char *kFixedQuestion = "Would you like a fixed time delay?";
constexpr const char *kControllerQuestion = "Or, would you like a delay controller?";
constexpr const char *kControllerChannelQuestion = "What channel(s) of the controller object should we use";

// Entry 0 of the Motion menu's choice reads each delayed channel's own channel of the
// controller; entry k + 1 (and entry k of the Channel menu's) reads channel k.
const Sheet kDelay = {kTitle,
                      {
                          {Ask::Text, kFixedQuestion},
                          {Ask::Item, kControllerQuestion, "Pick Object", 0, {}, 40},
                          {Ask::Choice, kControllerChannelQuestion, nullptr, 0,
                           {"Same as each delayed channel", "X", "Y", "Z", "H", "P", "B", "XScale", "YScale",
                            "ZScale"}},
                          {Ask::Channels},
                          {Ask::Toggle, "Tie Delay to Object Extension"},
                          {Ask::Integer, "Extension Offset", nullptr, 0},
                      }};
enum { kFixed, kController, kControllerChannel, kChannels, kExtension, kExtensionOffset };

const Sheet kChanDelay = {kTitle,
                          {
                              {Ask::Text, kFixedQuestion},
                              {Ask::Item, kControllerQuestion, "Pick Object", 0, {}, 40},
                              {Ask::Choice, kControllerChannelQuestion, nullptr, 0,
                               {"X", "Y", "Z", "H", "P", "B", "XScale", "YScale", "ZScale"}},
                              {Ask::Toggle, "Tie Delay to Object Extension"},
                              {Ask::Integer, "Extension Offset", nullptr, 0},
                          }};
enum { kChanFixed, kChanController, kChanControllerChannel, kChanExtension, kChanExtensionOffset };

// The fixed delay typed as a plain number; false when blank or not one.
bool readDelay(const Answer &answer, double &delay) {
    if (answer.empty()) return false;
    const char *begin = answer.text.c_str();
    char *end = nullptr;
    delay = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return end != begin && end && *end == '\0' && std::isfinite(delay);
}

// The time a fixed delay back, scaled by the extension when tied to it.
std::string fixedTime(double delay, bool extension, int offset) {
    if (!extension) return format("t-%f", delay);
    return offset != 0 ? format("t-(%f*(#ex-%d))", delay, offset) : format("t-(%f*(#ex))", delay);
}

std::string controllerExtension(bool extension, int offset) {
    if (!extension) return "";
    return offset != 0 ? format("*(#ex-%d)", offset) : std::string("*(#ex)");
}

// Channel `k` of the item, as late as channel `from` of the controller says: a rotation counts
// one second of delay for each full turn.
std::string controlledText(int k, int from, const char *controller, const std::string &extension, bool degrees) {
    const char *c = kChannelLetters[k], *f = kChannelLetters[from];
    if (!isRotation(from)) return format("%s(SELF,t-(%s(%s,t)%s))", c, f, controller, extension.c_str());
    return degrees ? format("%s(SELF,t-((%s(%s,t)%s)/360.0))", c, f, controller, extension.c_str())
                   : format("%s(SELF,t-((%s(%s,t)%s)/(2*_pi)))", c, f, controller, extension.c_str());
}

}  // namespace

void delayer(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kDelay, a) || a[kChannels].value == 0) return;
    const bool extension = a[kExtension].on();
    const int offset = static_cast<int>(a[kExtensionOffset].number);
    // The controller, when there is one, is used before the fixed delay.
    if (!a[kController].empty()) {
        const std::string factor = controllerExtension(extension, offset);
        for (int k = 0; k < kChannelCount; ++k) {
            if (!a[kChannels].has(k)) continue;
            const int chosen = a[kControllerChannel].value;
            const int from = chosen > 0 && chosen <= kChannelCount ? chosen - 1 : k;
            s.write(s.channelField(k), controlledText(k, from, a[kController].text.c_str(), factor, s.degrees()));
        }
        return;
    }
    double delay = 0;
    if (!readDelay(a[kFixed], delay)) return;
    const std::string time = fixedTime(delay, extension, offset);
    for (int k = 0; k < kChannelCount; ++k)
        if (a[kChannels].has(k)) s.write(s.channelField(k), format("%s(SELF,%s)", kChannelLetters[k], time.c_str()));
}

void chanDelayer(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kChanDelay, a)) return;
    const bool extension = a[kChanExtension].on();
    const int offset = static_cast<int>(a[kChanExtensionOffset].number);
    std::string time;
    if (!a[kChanController].empty()) {
        const int from = a[kChanControllerChannel].value;
        const char *c = kChannelLetters[from >= 0 && from < kChannelCount ? from : 0];
        time = format("t-(%s(%s,t)", c, a[kChanController].text.c_str());
        time += !extension ? std::string(")") : offset != 0 ? format("*(#ex-%d))", offset) : std::string("*(#ex))");
    } else {
        double delay = 0;
        if (!readDelay(a[kChanFixed], delay)) return;
        time = fixedTime(delay, extension, offset);
    }
    s.write(s.target().field, format("CHANVAL(%s)", time.c_str()));
}

}  // namespace vantrix::professors
