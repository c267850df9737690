// Dr. Follower: the toggled channels copy another object's, as it is now, a fixed time back, a
// time back that a delay object's channel gives, or a distance back along its path.
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

const Sheet kFollow = {
    "Ask the Professor - 'How can I make one object follow another?'",
    {
        {Ask::Item, "Follow Object:", "Pick Follow Object", 0, {}, 40},
        {Ask::Channels},
        {Ask::Toggle, "Offset Motion by Difference at Frame 0"},
        {Ask::Item, "Time Delay Object:", "Pick Time Delay Object", 0, {}, 40},
        {Ask::Caption, "", nullptr, 0,
         {"Channels delayed by the same channel of the delay object (the others by its X):"}},
        {Ask::Channels},
        {Ask::Float, "Or, a fixed time delay (seconds):", nullptr, 0.0},
        {Ask::Float, "Or, follow at this distance along its path:", nullptr, 0.0},
        {Ask::Toggle, "Use Object Extension for Follow delay"},
        {Ask::Integer, "Extension offset:", nullptr, 0},
    }};
enum { kObject, kChannels, kOffset, kDelayObject, kSameCaption, kSameChannel, kFixedDelay, kDistance, kExtension,
       kExtensionOffset };

constexpr int kScaleFirst = 6;  // XS: scales rest at 1, so a scale delay counts from there

// The text for one channel. Only a delay (object, fixed time or path distance) is scaled by the
// extension; the delay object takes precedence over the path distance, and both look back
// from the fixed delay's time when there is one.
std::string channelText(int k, const std::vector<Answer> &a) {
    const char *c = kChannelLetters[k];
    const char *object = a[kObject].text.c_str();
    const double fixedDelay = a[kFixedDelay].number, distance = a[kDistance].number;
    const std::string time = fixedDelay != 0 ? format("t-%f", fixedDelay) : "t";
    const int offset = static_cast<int>(a[kExtensionOffset].number);
    const std::string extension =
        !a[kExtension].on() ? "" : offset != 0 ? format("*(#ex-%d)", offset) : std::string("*#ex");
    std::string text;
    if (!a[kDelayObject].empty()) {
        const char *delay = a[kDelayObject].text.c_str();
        if (!a[kSameChannel].has(k))
            text = format("%s(%s,%s-(X(%s,t)%s))", c, object, time.c_str(), delay, extension.c_str());
        else if (k >= kScaleFirst)
            text = format("%s(%s,%s+1-(%s(%s,t)%s))", c, object, time.c_str(), c, delay, extension.c_str());
        else
            text = format("%s(%s,%s-(%s(%s,t)%s))", c, object, time.c_str(), c, delay, extension.c_str());
    } else if (distance > 0) {
        text = format("%sMINPATH(%s,%f%s,%s)", c, object, distance, extension.c_str(), time.c_str());
    } else {
        text = format("%s(%s,%s%s)", c, object, time.c_str(), fixedDelay != 0 ? extension.c_str() : "");
    }
    if (a[kOffset].on() && k < 3) text += format("+(%s(SELF,0)-%s(%s,0))", c, c, object);
    return text;
}

}  // namespace

void follower(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kFollow, a)) return;
    // Nothing to follow, nothing to write to, or a distance behind that cannot be walked.
    if (a[kObject].empty() || a[kChannels].value == 0 || a[kDistance].number < 0) return;
    for (int k = 0; k < kChannelCount; ++k)
        if (a[kChannels].has(k)) s.write(s.channelField(k), channelText(k, a));
}

}  // namespace vantrix::professors
