// Dr. Cycler: a stretch of keyed animation replayed over and over, once a second or once for
// each unit (or stride) of a driving object's channel or distance.
#include <cmath>
#include <cstdlib>

#include "professors/roster.h"

namespace vantrix::professors {

namespace {

constexpr const char *kNotEnough = "You haven't given me enough parameters - TRY AGAIN!";

// "Take cycle data from?": the item itself, its parent, or the object named below.
const char *const kSources[] = {"SELF", "PARENT", nullptr};

// What the driving object drives the cycle with.
struct Driving {
    const char *entry, *function;
};
const Driving kDriving[] = {
    {"Distance travelled (ODIST)", "ODIST"}, {"Distance from the origin (DIST)", "DIST"},
    {"X", "X"}, {"Y", "Y"}, {"Z", "Z"}, {"H", "H"}, {"P", "P"}, {"B", "B"},
    {"XScale", "XS"}, {"YScale", "YS"}, {"ZScale", "ZS"},
};

std::vector<std::string> drivingEntries() {
    std::vector<std::string> out;
    for (const Driving &d : kDriving) out.emplace_back(d.entry);
    return out;
}

const Sheet kCycle = {
    "Ask the Professor - 'How do I set up a repetitive cycle?'",
    {
        {Ask::Choice, "Take cycle data from?", nullptr, 0, {"This item (SELF)", "Its parent (PARENT)", "Object:"}},
        {Ask::Item, "Object:", "Pick Object", 0, {}, 40},
        {Ask::Integer, "First frame of the cycle?", nullptr, 0},
        {Ask::Integer, "last frame?", nullptr, 30},
        {Ask::Item, "Driving object:", "Pick Object", 0, {}, 40},
        {Ask::Choice, "What function of the driving object should be used?", nullptr, 0, drivingEntries()},
        {Ask::Text, "Would you like an optional stride length for the cycle?"},
        {Ask::Text, "Would you like an optional length delay?"},
        {Ask::Toggle, "Tie length delay to object extension?"},
        {Ask::Integer, "Extension offset:", nullptr, 0},
    }};
enum { kSource, kObject, kFirstFrame, kLastFrame, kDriver, kDrivingFunction, kStride, kLengthDelay, kExtension,
       kExtensionOffset };

// A typed number, kept as typed (blanks around it dropped); false when it is not one.
bool typedNumber(const std::string &text, std::string &kept, double &value) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return false;
    kept = text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
    char *end = nullptr;
    value = std::strtod(kept.c_str(), &end);
    return end != kept.c_str() && *end == '\0' && std::isfinite(value);
}

// The cycle's text, or empty when an answer is missing or unusable.
std::string cycleText(const Session &s, const std::vector<Answer> &a) {
    const int source = a[kSource].value;
    if (source < 0 || source >= static_cast<int>(std::size(kSources))) return {};
    const std::string item = kSources[source] ? std::string(kSources[source]) : a[kObject].text;
    if (!kSources[source] && a[kObject].empty()) return {};
    const int first = static_cast<int>(a[kFirstFrame].number), last = static_cast<int>(a[kLastFrame].number);
    if (first == last || first < 0 || last < 0) return {};

    // "/stride" after the driving value, and "-(delay" closed by the extension factor inside it.
    std::string stride, delay, closing;
    double value = 0;
    if (!a[kStride].empty()) {
        std::string typed;
        if (!typedNumber(a[kStride].text, typed, value) || !(value > 0)) return {};
        stride = "/" + typed;
    }
    if (!a[kLengthDelay].empty()) {
        std::string typed;
        if (!typedNumber(a[kLengthDelay].text, typed, value)) return {};
        delay = format("-(%s", typed.c_str());
        const int offset = static_cast<int>(a[kExtensionOffset].number);
        closing = !a[kExtension].on() ? std::string(")")
                  : offset != 0      ? format("*(#ex-%d))", offset)
                                     : std::string("*#ex)");
    } else if (a[kExtension].on()) {
        return {};  // a delay tied to the extension needs the delay
    }

    // The cycle function of the field's channel; XCYCLE for a field that is no channel.
    const Target &t = s.target();
    const std::string function =
        std::string(t.kind == Target::Kind::Channel ? kChannelLetters[t.index] : "X") + "CYCLE";
    const double fps = s.framesPerSecond();
    const double start = first / fps, end = last / fps;
    if (a[kDriver].empty())
        return format("%s(%s,(t%s%s)%s,%f,%f)", function.c_str(), item.c_str(), delay.c_str(), closing.c_str(),
                      stride.c_str(), start, end);
    const int driving = a[kDrivingFunction].value;
    if (driving < 0 || driving >= static_cast<int>(std::size(kDriving))) return {};
    return format("%s(%s,(%s(%s,t)%s%s)%s,%f,%f)", function.c_str(), item.c_str(), kDriving[driving].function,
                  a[kDriver].text.c_str(), delay.c_str(), closing.c_str(), stride.c_str(), start, end);
}

}  // namespace

void cycler(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kCycle, a)) return;
    const std::string text = cycleText(s, a);
    if (text.empty()) {
        s.tell("Error!", {kNotEnough});
        return;
    }
    s.write(s.target().field, text);
}

}  // namespace vantrix::professors
