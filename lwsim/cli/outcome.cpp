/*
 * Turns a run's event log into an exit status and delivers finished text to a file or standard
 * output. outcomeOf counts the events, then closingStatus reports the unanswered ones on stderr
 * and reduces the counts to kExitFailed or kExitDone. kExitBadInput does not come from here: a
 * command returns it itself when its input stops the run.
 */
#include "lwsim/cli/outcome.h"

#include "lwsim/formats/images/atomic_file.h"

namespace lwsim::cli {

const char *const kExitStatusHelp =
    "exit status:\n"
    "  0  the run did what was asked\n"
    "  1  a module reported an error or a warning, a module, object or file it needed was\n"
    "     missing, or a panel, question or file request found no scripted answer (what the run\n"
    "     wrote anyway is kept, as the host would leave it)\n"
    "  2  bad arguments, or input that cannot be read (the scene, the object, the answers\n"
    "     file, the modules folder)\n";

// Starting at `from` judges just the events appended since that index; a `from` at or past the end
// leaves the counts at zero, which closingStatus reads as kExitDone.
Outcome outcomeOf(const EventLog &log, size_t from) {
    Outcome o;
    const auto &events = log.events();
    for (size_t i = from; i < events.size(); ++i) {
        const Event &e = events[i];
        if (e.kind == EventKind::Error) ++o.errors;
        else if (e.kind == EventKind::Warning) ++o.warnings;
        else if (isUnanswered(e)) ++o.unanswered;
    }
    return o;
}

int closingStatus(const char *command, const Outcome &outcome) {
    if (outcome.unanswered)
        std::fprintf(stderr, "lwsim %s: %zu panel%s, question%s or file request%s found no scripted answer and %s cancelled\n",
                     command, outcome.unanswered, outcome.unanswered == 1 ? "" : "s",
                     outcome.unanswered == 1 ? "" : "s", outcome.unanswered == 1 ? "" : "s",
                     outcome.unanswered == 1 ? "was" : "were");
    return outcome.failed() ? kExitFailed : kExitDone;
}

std::string versionText() {
#ifdef LW_PROJECT_VERSION
    return std::string("lwsim ") + LW_PROJECT_VERSION + "\n";
#else
    return "lwsim (development build)\n";
#endif
}

bool writeOutput(const std::string &path, const std::string &text, std::string &why) {
    if (path == "-") {
        // fwrite may only fill the stream's buffer, so the flush has to succeed too before the
        // write counts as done.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            why = "standard output: cannot write";
            return false;
        }
        return true;
    }
    // The callback reports failure through `reason`; the path is put in front of whatever text
    // comes back.
    auto failed = images::writeFileAtomically(path, [&](std::FILE *f, std::string &reason) {
        if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
            reason = "cannot write";
            return false;
        }
        return true;
    });
    if (failed) {
        why = path + ": " + *failed;
        return false;
    }
    return true;
}

}  // namespace lwsim::cli
