/*
 * Stores events in arrival order and renders them as text. An appended event is stored first and
 * then handed to the echo callback, if one is set, so the callback already finds it in the log.
 * Kind names come from one table, with "?" for a kind that has no row.
 */
#include "lwsim/runtime/event_log.h"

namespace lwsim {

namespace {
struct KindName {
    EventKind kind;
    const char *name;
};
constexpr KindName kKindNames[] = {
    {EventKind::Info, "info"},           {EventKind::Error, "error"},
    {EventKind::Warning, "warning"},     {EventKind::Question, "question"},
    {EventKind::Command, "command"},     {EventKind::PanelOpen, "panel-open"},
    {EventKind::PanelClose, "panel-close"}, {EventKind::FileWritten, "file"},
    {EventKind::Note, "note"},
};
}  // namespace

bool isUnanswered(const Event &event) { return event.kind == EventKind::Note && event.line1 == kNoScriptedAnswer; }

const char *eventKindName(EventKind kind) {
    for (const auto &row : kKindNames)
        if (row.kind == kind) return row.name;
    return "?";
}

// Empty parts drop out with their separators: a Question titled Save with line1 "Replace?" and
// answer "yes" gives "question: [Save] Replace? -> yes".
std::string formatEvent(const Event &event) {
    std::string out = eventKindName(event.kind);
    out += ':';
    if (!event.title.empty()) out += " [" + event.title + "]";
    if (!event.line1.empty()) out += " " + event.line1;
    if (!event.line2.empty()) out += " / " + event.line2;
    if (!event.answer.empty()) out += " -> " + event.answer;
    return out;
}

void EventLog::append(Event event) {
    events_.push_back(std::move(event));
    // The callback gets a reference into events_, which holds only until a later append or clear.
    if (echo_) echo_(events_.back());
}

std::vector<Event> EventLog::ofKind(EventKind kind) const {
    std::vector<Event> out;
    for (const auto &e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace lwsim
