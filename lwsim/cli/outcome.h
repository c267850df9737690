// The one exit-status rule of every lwsim command, and the closing lines that say why a run
// did not do all it was asked.
#pragma once

#include "lwsim/runtime/event_log.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace lwsim::cli {

inline constexpr int kExitDone = 0;      // the run did what was asked
inline constexpr int kExitFailed = 1;    // an error or warning, something missing, an answer missing
inline constexpr int kExitBadInput = 2;  // bad arguments, or input that cannot be read

// The paragraph every command's --help ends with.
extern const char *const kExitStatusHelp;

// What the log holds from event `from` on.
struct Outcome {
    size_t errors = 0, warnings = 0;
    size_t unanswered = 0;  // panels, questions and file requests that found no scripted answer
    bool failed() const { return errors || warnings || unanswered; }
};
Outcome outcomeOf(const EventLog &log, size_t from = 0);

// Prints "lwsim COMMAND: N panels or questions found no scripted answer..." when any did, and
// returns kExitFailed when the outcome failed, else kExitDone.
int closingStatus(const char *command, const Outcome &outcome);

// "--version": the program's name and version.
std::string versionText();

// Writes `text` to the file whole or not at all, or to standard output for "-"; false with
// the reason.
bool writeOutput(const std::string &path, const std::string &text, std::string &why);

}  // namespace lwsim::cli
