// The user of a headless host: a queue of actions that panels, questions and file
// requests take their answers from. Nothing ever waits for a keyboard.
//
// Answers file, one action a line ('#' starts a comment):
//   set LABEL = VALUE     set a control of the open panel by its label
//   press LABEL           press a button of the open panel
//   ok | cancel           close the open modal panel
//   answer yes|no|ok|cancel|all    answer the next question
//   file PATH             answer the next file request
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace lwsim {

struct UserAction {
    enum class Kind { Set, Press, Ok, Cancel, Answer, File };
    Kind kind;
    std::string label;  // control label (Set, Press)
    std::string value;  // Set: value text; Answer: yes/no/...; File: path
};

struct ParseError {
    int line = 0;
    std::string message;
};

class ScriptedUser {
public:
    void push(UserAction action) { queue_.push_back(std::move(action)); }
    // Parses an answers text; on error nothing is queued.
    std::optional<ParseError> load(std::string_view text);
    bool empty() const { return queue_.empty(); }
    size_t pending() const { return queue_.size(); }
    const UserAction *peek() const { return queue_.empty() ? nullptr : &queue_.front(); }
    UserAction take();  // precondition: !empty()
    void clear() { queue_.clear(); }

    // Takes the next action when it is of the given kind.
    std::optional<UserAction> takeIf(UserAction::Kind kind);

private:
    std::deque<UserAction> queue_;
};

}  // namespace lwsim
