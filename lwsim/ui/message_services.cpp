// "Info Messages" and "Info Messages 2": messages go to the event log; questions take the
// scripted user's next `answer`, else the answer that changes nothing (cancel or no).
#include "lwhost/messages.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"

#include <optional>
#include <string_view>
#include <vector>

namespace lwsim {

namespace {

// Building a std::string from a null pointer is undefined, so a null line from a caller becomes an
// empty one.
std::string text(const char *s) { return s ? s : ""; }

// Without a current host there is no log to write to and the message is dropped. The title stays
// empty because these calls carry none.
void record(EventKind kind, const char *line1, const char *line2) {
    guarded([&] {
        if (Host *host = Host::current()) host->log().append({kind, "", text(line1), text(line2)});
    });
}

void info(const char *line1, const char *line2) { record(EventKind::Info, line1, line2); }
void error(const char *line1, const char *line2) { record(EventKind::Error, line1, line2); }
void warning(const char *line1, const char *line2) { record(EventKind::Warning, line1, line2); }

// The word must be in lower case, since sameWord folds only the scripted side of the comparison.
struct Answer {
    std::string_view word;  // as the scripted user writes it
    int value;              // as the question returns it
};

// The fallback repeats one of the listed answers, so its word and value must be kept in step with
// that entry.
struct Question {
    const char *buttons;  // for the error when an answer does not fit
    std::vector<Answer> answers;
    Answer fallback;      // with no scripted answer
};

// Values belong to their question and not to the word: "no" is 0 in kYesNo but 1 in kYesNoCancel,
// where 0 is cancel.
const Question kOkCancel{"OK/Cancel", {{"ok", 1}, {"cancel", 0}}, {"cancel", 0}};
const Question kYesNo{"Yes/No", {{"yes", 1}, {"no", 0}}, {"no", 0}};
const Question kYesNoCancel{"Yes/No/Cancel", {{"yes", 2}, {"no", 1}, {"cancel", 0}}, {"cancel", 0}};
const Question kYesNoAll{"Yes/Yes to All/No/Cancel", {{"all", 3}, {"yes", 2}, {"no", 1}, {"cancel", 0}}, {"cancel", 0}};

// Folds ASCII capitals in a only: "YES" against "yes" matches, "yes" against "YES" does not. The
// table's word therefore goes second.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// The answer a user confirming everything gives: yes where the question offers it, else ok.
std::string_view positiveWord(const Question &q) {
    // For kYesNoAll this gives "yes" (2) and not "all" (3); kOkCancel has no "yes" and gets "ok".
    for (const Answer &a : q.answers)
        if (a.word == "yes") return a.word;
    return "ok";
}

// Takes at most one scripted answer per question and looks it up in q.answers. With no host, no
// answer or an answer that does not fit, the question's fallback value is returned.
int ask(const Question &q, const char *title, const char *line1, const char *line2) {
    return guarded(q.fallback.value, [&] {
        Host *host = Host::current();
        if (!host) return q.fallback.value;
        Event question{EventKind::Question, text(title), text(line1), text(line2)};
        bool assumed = false;
        std::optional<UserAction> given = host->user().takeAnswer(positiveWord(q), assumed);
        if (given) {
            for (const Answer &a : q.answers)
                if (sameWord(given->value, a.word)) {
                    // Logs the table's spelling, so "YES" is recorded as "yes", with a mark when
                    // the answer was assumed and not scripted.
                    question.answer = std::string(a.word) + (assumed ? " (--yes)" : "");
                    host->log().append(std::move(question));
                    return a.value;
                }
            // An answer that does not fit is used up all the same. The log then holds this error
            // followed by the question with its fallback, and no note, because given is still set.
            host->log().append({EventKind::Error, text(title),
                                "answer \"" + given->value + "\" does not fit a " + q.buttons + " question",
                                "answered " + std::string(q.fallback.word)});
        }
        question.answer = std::string(q.fallback.word);
        host->log().append(std::move(question));
        if (!given)
            host->log().append({EventKind::Note, text(title), kNoScriptedAnswer,
                                "answered " + std::string(q.fallback.word)});
        return q.fallback.value;
    });
}

int okCancel(const char *title, const char *l1, const char *l2) { return ask(kOkCancel, title, l1, l2); }
int yesNo(const char *title, const char *l1, const char *l2) { return ask(kYesNo, title, l1, l2); }
int yesNoCan(const char *title, const char *l1, const char *l2) { return ask(kYesNoCancel, title, l1, l2); }
int yesNoAll(const char *title, const char *l1, const char *l2) { return ask(kYesNoAll, title, l1, l2); }

// Callers receive the address of these tables, so they have static storage, and repeated requests
// get the same table.
LWMessageFuncs gMessages = {.info = info, .error = error, .warning = warning};
LWMessageFuncs2 gMessages2 = {.info = info,
                              .error = error,
                              .warning = warning,
                              .okCancel = okCancel,
                              .yesNo = yesNo,
                              .yesNoCan = yesNoCan,
                              .yesNoAll = yesNoAll};

}  // namespace

void *messageFuncsRecord() { return &gMessages; }
void *messageFuncs2Record() { return &gMessages2; }

}  // namespace lwsim
