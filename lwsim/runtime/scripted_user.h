// The user of a headless host: a queue of actions that panels, questions and file
// requests take their answers from. Nothing ever waits for a keyboard.
//
// Answers file, one action a line ('#' starts a comment):
//   set LABEL = VALUE     set a control of the open panel by its label
//   press LABEL           press a button of the open panel
//   ok | cancel           close the open modal panel
//   answer yes|no|ok|cancel|all    answer the next question
//   file PATH             answer the next file request
//   key KEY               type a key on the open panel: up, down, left, right or one character
//
// How the UI services (lwsim/ui) take these actions:
//   LABEL is a control's label exactly as the panel shows it, or #N for the panel's N-th
//   control (from 1, in the order added) when it has no label of its own.
//   VALUE by control kind:
//     EditControl, LoadControl, SaveControl, form text     the text as written
//     NumControl, SliderControl, form integer               a whole number (a slider's range holds)
//     FloatControl, form float                              a number
//     BoolControl, BoolButtonControl, form bool             on/off, yes/no, true/false, 1/0
//     ChoiceControl, PopupControl, CustomPopupControl,
//     ListBoxControl, form choice and popup                 an entry's text (blanks around it
//                                                           ignored), else its index from 0;
//                                                           a list box takes an empty value as no row
//     MultiListBoxControl                                   rows as above (first column) joined by ';';
//                                                           empty: none
//     LWListControl                                         an item's name, else its index in the
//                                                           list; empty or (none): no item
//     FVecControl, form vector                              three numbers: "1 2 3" or "1, 2, 3"
//     form colour                                           three numbers 0 to 1
//   TextControl, InfoControl, form info and buttons cannot be set; `press` works on buttons
//   and switches check boxes and toggle buttons. Every set or press runs the control's event.
//   A label the panel lacks, a ghosted control, a value that does not fit, or an `answer` or
//   `file` while a modal panel waits with nothing asking: logged as an error, panel cancelled.
//   A modal panel, question or file request that finds no action of its kind is cancelled
//   (questions: cancel, or no for yes/no; with setYesToQuestions a question is answered yes
//   or ok) and the cancel is logged as a note whose first line is kNoScriptedAnswer.
//   Questions: okCancel takes ok|cancel, yesNo yes|no, yesNoCan yes|no|cancel,
//   yesNoAll all|yes|no|cancel. File requests: a relative PATH is taken in the request's
//   starting folder.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace lwsim {

struct UserAction {
    enum class Kind { Set, Press, Ok, Cancel, Answer, File, Key };
    Kind kind;
    std::string label;  // control label (Set, Press)
    std::string value;  // Set: value text; Answer: yes/no/...; File: path; Key: the key's name
    int key = 0;        // Key: the character, or an LWKEY_* code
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

    // `lwsim --yes`: a question that finds no scripted answer is answered with `positive`
    // ("yes", or "ok" for an OK/Cancel question), as a user confirming every overwrite would.
    void setYesToQuestions(bool yes) { yesToQuestions_ = yes; }
    bool yesToQuestions() const { return yesToQuestions_; }
    // The next scripted answer, else the positive one under setYesToQuestions; the second
    // is marked `assumed`.
    std::optional<UserAction> takeAnswer(std::string_view positive, bool &assumed);

private:
    std::deque<UserAction> queue_;
    bool yesToQuestions_ = false;
};

}  // namespace lwsim
