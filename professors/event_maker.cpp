// Dr. Event Maker: once a watched object crosses a threshold, the toggled channels play the
// item's own motion from one frame to another; a closing event can play a second stretch.
#include "professors/event_watch.h"
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

constexpr int kO = 14, kP = 15, kQ = 16, kR = 17;

// The clock of each type: from the last time the event began, or from its first time only.
const std::vector<std::string> kEventTypes = {"Every time it happens", "First time only"};
constexpr const char *kClockTemplates[] = {"EVTIME(IF(%s%s%f))", "EVONE(IF(%s%s%f))"};

// One event: what to look for and the frames it plays. Defaults: one second at 30 fps from
// frame 0; the closing event plays the second after it.
std::vector<Question> eventQuestions(double from, double to) {
    return {
        {Ask::Choice, "Look for Event:", nullptr, 0, watchEntries()},
        {Ask::Float, "Value"},
        {Ask::Item, "From What Object:", nullptr, 0, {}, 40},
        {Ask::Integer, "Play Event From Frame:", nullptr, from},
        {Ask::Integer, "Play Event To Frame:", nullptr, to},
    };
}
enum { kLookFor, kThreshold, kFromObject, kFromFrame, kToFrame, kEventQuestions };

Sheet eventSheet() {
    Sheet sheet = {"Ask the Professor - 'Help me set up an automated event'",
                   {
                       {Ask::Channels, ""},
                       {Ask::Choice, "Type of Event:", nullptr, 0, kEventTypes},
                       {Ask::Item, "What Object Should Control This Event?", "Pick Object", 0, {}, 40},
                   }};
    for (const Question &q : eventQuestions(0, 30)) sheet.questions.push_back(q);
    sheet.questions.push_back({Ask::Check, "Would you like a closing event?"});
    for (const Question &q : eventQuestions(30, 60)) sheet.questions.push_back(q);
    return sheet;
}
const Sheet kEvent = eventSheet();
constexpr int kChannels = 0, kType = 1, kObject = 2, kOpening = 3;
constexpr int kWantsClosing = kOpening + kEventQuestions, kClosing = kWantsClosing + 1;

// The answers of one event, as the templates take them.
struct Event {
    const Answer *answers;  // the event's five answers
    const Watch &watch() const { return watchOf(answers[kLookFor].value); }
    const Answer &fromObject() const { return answers[kFromObject]; }
    double from() const { return answers[kFromFrame].number; }
    double to() const { return answers[kToFrame].number; }
};

// A stretch that does not run forwards never plays.
bool playsForwards(Session &s, const Event &e) {
    if (e.to() > e.from()) return true;
    s.tell("Huh?", {"How can I play back an event with no gap between start & end frames?"});
    return false;
}

std::string clock(const std::vector<Answer> &a, const Event &e) {
    const char *pattern = kClockTemplates[a[kType].value == 1 ? 1 : 0];
    const std::string value = watchedValue(e.watch(), a[kObject].text, e.fromObject().text);
    return format(pattern, value.c_str(), e.watch().comparison, e.answers[kThreshold].number);
}

}  // namespace

void eventMaker(Session &s) {
    if (!s.permitClearing('O')) return;
    std::vector<Answer> a;
    if (!s.ask(kEvent, a)) return;
    const Event opening{&a[kOpening]}, closing{&a[kClosing]};
    const bool closes = a[kWantsClosing].on();
    if (!watchIsComplete(s, opening.watch(), a[kObject], opening.fromObject())) return;
    if (!playsForwards(s, opening)) return;
    if (closes && (!watchIsComplete(s, closing.watch(), a[kObject], closing.fromObject()) ||
                   !playsForwards(s, closing)))
        return;

    // O counts the seconds since the event; P turns them into the time played, held at the end.
    const double fps = s.framesPerSecond();
    s.write(s.variableField(kO), clock(a, opening));
    s.write(s.variableField(kP), format("COND(#o<=%f, %f+#o, %f)", (opening.to() - opening.from()) / fps,
                                        opening.from() / fps, opening.to() / fps));
    if (closes) {
        // R plays the closing stretch while Q runs through it, and the opening's time otherwise.
        s.write(s.variableField(kQ), clock(a, closing));
        s.write(s.variableField(kR), format("COND((IF(#q<=%f)*#q)>0, %f+#q, #p)",
                                            (closing.to() - closing.from()) / fps, closing.from() / fps));
    }
    const char *time = closes ? "#r" : "#p";
    for (int k = 0; k < kChannelCount; ++k)
        if (a[kChannels].has(k)) s.write(s.channelField(k), format("%s(SELF,%s)", kChannelLetters[k], time));
}

}  // namespace vantrix::professors
