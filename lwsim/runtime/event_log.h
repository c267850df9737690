// The simulated host's one log: every message shown, command issued, panel opened and
// closed and file written, in order. Tests assert on it; the CLI prints it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lwsim {

enum class EventKind { Info, Error, Warning, Question, Command, PanelOpen, PanelClose, FileWritten, Note };

struct Event {
    EventKind kind;
    std::string title;   // panel or question title, command name, file path
    std::string line1;
    std::string line2;
    std::string answer;  // Question: the answer taken ("ok", "cancel", "yes", "no", "all")
};

// The first line of the note logged when a panel, question or file request found no scripted
// answer and was cancelled.
inline constexpr const char *kNoScriptedAnswer = "no scripted answer";
bool isUnanswered(const Event &event);

const char *eventKindName(EventKind kind);
std::string formatEvent(const Event &event);  // one line, as the CLI prints it

class EventLog {
public:
    void append(Event event);
    const std::vector<Event> &events() const { return events_; }
    std::vector<Event> ofKind(EventKind kind) const;
    void clear() { events_.clear(); }
    // Called for each event as it is appended (the CLI echoes messages to stderr).
    void setEcho(std::function<void(const Event &)> echo) { echo_ = std::move(echo); }

private:
    std::vector<Event> events_;
    std::function<void(const Event &)> echo_;
};

}  // namespace lwsim
