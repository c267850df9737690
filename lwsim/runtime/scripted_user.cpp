/*
 * Parses an answers text into actions and hands them out from the front of one queue. Each line
 * becomes a verb from kVerbs plus an optional argument, and the verb's kind decides which fields
 * are filled. The take functions look only at the front action, so the script's order must match
 * the order in which the host asks. An action of another kind stays where it is.
 */
#include "lwsim/runtime/scripted_user.h"

#include <vector>

#include "lwhost/panels.h"

namespace lwsim {

namespace {

// Carriage returns count as blanks, so text with Windows line ends parses the same way.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Verb {
    std::string_view name;
    UserAction::Kind kind;
    bool takesArgument;
};
constexpr Verb kVerbs[] = {
    {"set", UserAction::Kind::Set, true},       {"press", UserAction::Kind::Press, true},
    {"ok", UserAction::Kind::Ok, false},        {"cancel", UserAction::Kind::Cancel, false},
    {"answer", UserAction::Kind::Answer, true}, {"file", UserAction::Kind::File, true},
    {"key", UserAction::Kind::Key, true},
};

// A key by its name, or a single character; 0 for neither.
int keyCode(std::string_view name) {
    struct Named {
        std::string_view name;
        int code;
    };
    static constexpr Named kNamed[] = {{"up", LWDK_SC_UP}, {"down", LWDK_SC_DOWN}, {"left", LWDK_SC_LEFT}, {"right", LWDK_SC_RIGHT}};
    for (const auto &k : kNamed)
        if (k.name == name) return k.code;
    // The cast keeps bytes above 127 positive: 0xE9 gives 233, not a negative code where char is
    // signed.
    return name.size() == 1 ? static_cast<unsigned char>(name[0]) : 0;
}

}  // namespace

std::optional<ParseError> ScriptedUser::load(std::string_view text) {
    // Actions are collected here first, so that an error on a late line leaves queue_ as it was.
    std::vector<UserAction> parsed;
    int lineNo = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so a ParseError gives the line's real position
        // in the text.
        ++lineNo;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = trim(line);
        // Only a '#' that begins the line makes a comment, so "press #2" keeps its argument.
        if (line.empty() || line.front() == '#') continue;
        size_t blank = line.find_first_of(" \t");
        std::string_view verbName = line.substr(0, blank);
        std::string_view rest = blank == std::string_view::npos ? std::string_view{} : trim(line.substr(blank));
        const Verb *verb = nullptr;
        for (const auto &v : kVerbs)
            if (v.name == verbName) verb = &v;
        if (!verb) return ParseError{lineNo, "unknown action \"" + std::string(verbName) + "\""};
        if (verb->takesArgument && rest.empty())
            return ParseError{lineNo, "\"" + std::string(verbName) + "\" needs an argument"};
        UserAction action{verb->kind, {}, {}};
        if (verb->kind == UserAction::Kind::Set) {
            // The first '=' splits the line: "set Formula = a=b" gives label "Formula" and value
            // "a=b". The value may be empty, but the label cannot contain '='.
            size_t eq = rest.find('=');
            if (eq == std::string_view::npos) return ParseError{lineNo, "set needs LABEL = VALUE"};
            action.label = std::string(trim(rest.substr(0, eq)));
            action.value = std::string(trim(rest.substr(eq + 1)));
        } else if (verb->kind == UserAction::Kind::Key) {
            action.value = std::string(rest);
            action.key = keyCode(rest);
            if (!action.key) return ParseError{lineNo, "key needs up, down, left, right or one character"};
        } else if (verb->kind == UserAction::Kind::Press) {
            action.label = std::string(rest);
        } else {
            action.value = std::string(rest);
        }
        parsed.push_back(std::move(action));
    }
    // Added behind whatever is already queued, so several texts can be loaded one after another.
    for (auto &a : parsed) queue_.push_back(std::move(a));
    return std::nullopt;
}

UserAction ScriptedUser::take() {
    UserAction a = std::move(queue_.front());
    queue_.pop_front();
    return a;
}

// Looks at the front action only; one of the wanted kind further back is not searched for.
std::optional<UserAction> ScriptedUser::takeIf(UserAction::Kind kind) {
    if (queue_.empty() || queue_.front().kind != kind) return std::nullopt;
    return take();
}

// With yesToQuestions_ set and a Press at the front, the question gets `positive` with `assumed`
// true, and the Press stays queued for the panel. Without the setting the result is empty and the
// caller has to deal with the missing answer.
std::optional<UserAction> ScriptedUser::takeAnswer(std::string_view positive, bool &assumed) {
    assumed = false;
    if (auto given = takeIf(UserAction::Kind::Answer)) return given;
    if (!yesToQuestions_) return std::nullopt;
    assumed = true;
    return UserAction{UserAction::Kind::Answer, {}, std::string(positive)};
}

}  // namespace lwsim
