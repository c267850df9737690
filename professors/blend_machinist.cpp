// Dr. Blend Machinist: a blend driven by another action. The tracked value (a channel of an
// object, or any expression) running from the lower to the upper trigger value either blends
// from the first value to the second (trigger based), or replays the item's own motion from the
// beginning to the ending frame (time based: the time goes into a free variable slot, and the
// channel field reads its channel at that time).
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

// The blend types, and what can be tracked: an object's channel, or the expression asked below.
enum BlendType { kTriggerBased, kTimeBased };
constexpr int kTrackExpression = kChannelCount;

const Sheet kMachinist = {
    "Ask the Professor - 'How can I set up an automatic blend based on another action?'",
    {
        {Ask::Toggle, "Truncated Blend"},
        {Ask::Choice, "What type of blend would you like?", nullptr, kTriggerBased, {"Trigger Based", "Time Based"}},
        {Ask::Text, "First Value:", "Expression", 0, {}, 40},
        {Ask::Text, "Second Value:", "Expression", 0, {}, 40},
        {Ask::Integer, "Beginning Frame:", nullptr, 0},
        {Ask::Integer, "Ending Frame:", nullptr, 30},
        {Ask::Choice,
         "Track what value for the blend?",
         nullptr,
         0,
         {"X", "Y", "Z", "H", "P", "B", "XScale", "YScale", "ZScale", "Expression"}},
        {Ask::Item, "Of Object:", "Pick Object", 0, {}, 40},
        {Ask::Text, "Track what expr. for the blend?", "Expression", 0, {}, 40},
        {Ask::Text, "Lower Blend Trigger Value:", nullptr, 0, {}, 20},
        {Ask::Text, "Upper Blend Trigger Value:", nullptr, 0, {}, 20},
    }};
enum {
    kTruncated,
    kType,
    kFirstValue,
    kSecondValue,
    kBeginFrame,
    kEndFrame,
    kTrackedValue,
    kTrackedObject,
    kTrackedExpression,
    kLowerTrigger,
    kUpperTrigger
};

constexpr const char *kTrackedTemplates[kChannelCount] = {"X(%s,t)", "Y(%s,t)",  "Z(%s,t)",  "H(%s,t)", "P(%s,t)",
                                                          "B(%s,t)", "XS(%s,t)", "YS(%s,t)", "ZS(%s,t)"};

// The first of the inputs this blend needs that is missing, as its message; null when complete.
const char *missing(const std::vector<Answer> &a) {
    if (a[kLowerTrigger].empty()) return "I need a lower blend trigger value!";
    if (a[kUpperTrigger].empty()) return "I need an upper blend trigger value!";
    if (a[kTrackedValue].value == kTrackExpression) {
        if (a[kTrackedExpression].empty()) return "I need a tracking expression for the blend!";
    } else if (a[kTrackedObject].empty()) {
        return "I need an object to track!";
    }
    if (a[kType].value == kTimeBased) return nullptr;
    if (a[kFirstValue].empty()) return "I need an lower blend value!";
    if (a[kSecondValue].empty()) return "I need an upper blend value!";
    return nullptr;
}

// The slot for the time base: the field asked from when it is a variable, else the highest
// empty variable (a variable may only read lower ones, so the tracked expression keeps them).
int timeSlot(Session &s) {
    if (s.target().kind == Target::Kind::Variable) return s.target().index;
    for (int k = kVariableCount - 1; k >= 0; --k) {
        Answer slot;
        slot.text = s.text(s.variableField(k));
        if (s.variableField(k).control && slot.empty()) return k;
    }
    return -1;
}

void nope(Session &s, const char *line) { s.tell("Nope!", {line}); }

}  // namespace

void blendMachinist(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kMachinist, a)) return;
    if (const char *message = missing(a)) return nope(s, message);
    const int tracked = a[kTrackedValue].value;
    const std::string trackedText = tracked >= 0 && tracked < kChannelCount
                                        ? format(kTrackedTemplates[tracked], a[kTrackedObject].text.c_str())
                                        : a[kTrackedExpression].text;
    const bool truncated = a[kTruncated].on();
    const char *lower = a[kLowerTrigger].text.c_str(), *upper = a[kUpperTrigger].text.c_str();
    const Target &t = s.target();
    if (a[kType].value != kTimeBased) {
        s.write(t.field,
                format(truncated ? "TBLEND(%s,%s,%s,%s,%s)" : "BLEND(%s,%s,%s,%s,%s)", a[kFirstValue].text.c_str(),
                       lower, a[kSecondValue].text.c_str(), upper, trackedText.c_str()));
        return;
    }
    const int slot = timeSlot(s);
    if (slot < 0) return nope(s, "I need a clear variable slot for a time-based blend!");
    if (a[kBeginFrame].number == a[kEndFrame].number)
        return nope(s, "I need differing start and end frames for a time-based blend!");
    const double fps = s.framesPerSecond();  // the frames enter as times, what the channel reads at
    s.write(s.variableField(slot),
            format(truncated ? "TBLEND(%f,%s,%f,%s,%s)" : "BLEND(%f,%s,%f,%s,%s)", a[kBeginFrame].number / fps, lower,
                   a[kEndFrame].number / fps, upper, trackedText.c_str()));
    if (t.kind == Target::Kind::Channel) {
        const std::string reference = std::string("#") + static_cast<char>('a' + slot);
        s.write(t.field, format("%s(SELF,%s)", kChannelLetters[t.index], reference.c_str()));
    }
}

}  // namespace vantrix::professors
