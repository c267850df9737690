// ZodedivedUrided scripts: the ten script lines parsed into at most thirty commands.
#include <cctype>
#include <cstdio>
#include <string>

#include "editor/editor.h"

namespace vantrix::editor {

namespace {

// Turns an instance's script lines into a flat list of commands, driven by a table of keywords.
// parseScript takes the lines in order, checks that each is balanced, then searches a working copy
// for one keyword after another and reads the target and quoted strings behind each hit. Problems
// go out through the report callback, where true marks a warning and false an error that ends the
// parse with 0. The overload for a panel fills the editor's command list, which the script runner
// steps through afterwards.
struct Keyword {
    const char *name;  // with its "("
    int kind;
    bool target;  // the L-forms name one text first
    bool log;     // a fixed replacement and a yes/no question
};

// In the order a line is searched: every LOG form before the plain ones.
constexpr Keyword kKeywords[] = {
    {"LOGGREP(", 6, false, true}, {"LOGGREPCS(", 7, false, true}, {"LOGLREP(", 8, true, true},
    {"LOGLREPCS(", 9, true, true}, {"GREP(", 1, false, false},    {"LREP(", 3, true, false},
    {"GREPCS(", 2, false, false},  {"LREPCS(", 4, true, false},   {"MKNULL(", 5, false, false},
};

// Drops the last character, so "GREPCS(" gives "GREPCS", the form parseScript needs for its
// messages and its test of the CS ending.
std::string keywordWord(const Keyword &k) {
    std::string w(k.name);
    w.pop_back();
    return w;
}

// The format must take a string and then an int, in that order; a result over 159 characters is
// cut.
std::string lineMessage(const char *format, const std::string &word, int line) {
    char text[160];
    std::snprintf(text, sizeof text, format, word.c_str(), line);
    return text;
}

// The text index a target names, or -2 when it names none.
int targetIndex(std::string_view target) {
    size_t i = 0;
    while (i < target.size() && (target[i] == ' ' || target[i] == '\t')) ++i;
    target.remove_prefix(i);
    if (target.empty()) return -2;
    // Only the first two characters count, in either case, so "H" and "heading" both give CH_H.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const char first = lower(target[0]);
    const char second = target.size() > 1 ? lower(target[1]) : '\0';
    if (first == '#') {
        // "#a" gives kFirstVariableContext + 0 and "#r" gives kFirstVariableContext + 17.
        if (second >= 'a' && second <= 'r') return kFirstVariableContext + (second - 'a');
        if (second == 's') return kSpecialContext;
        return -2;
    }
    // Has to come before the switch, which would take "xs" for plain x. The sum needs the three
    // scale indices to be consecutive: "zs" gives CH_XS + 2.
    if (second == 's' && (first == 'x' || first == 'y' || first == 'z')) return CH_XS + (first - 'x');
    switch (first) {
        case 'x': return CH_X;
        case 'y': return CH_Y;
        case 'z': return CH_Z;
        case 'h': return CH_H;
        case 'p': return CH_P;
        case 'b': return CH_B;
        case 's': return kSpecialContext;
        default: return -2;
    }
}

// The first position after `from` that holds a keyword (every case of its letters upper).
bool holdsCommand(const std::string &line, size_t from) {
    for (const Keyword &k : kKeywords)
        if (line.find(k.name, from) != std::string::npos) return true;
    return false;
}

}  // namespace

// Returns 0 only after reporting an error; no script block and too many commands both give 1.
// After a 0 the commands read before the error are still in the list, so a caller must test the
// result before using them.
int parseScript(ExprInstance &inst, std::vector<ScriptCommand> &commands,
                const std::function<void(bool, const std::string &, const std::string &)> &report) {
    commands.clear();
    if (!inst.profScriptBlock) return 1;
    for (int n = 0; n < kProfScriptLines; ++n) {
        const std::string line(inst.profScript[n]->view());
        // With the list full, later lines are only searched for a keyword: the first hit gives one
        // warning and ends the parse, and balance is no longer checked.
        if (static_cast<int>(commands.size()) >= kMaxScriptCommands) {
            if (holdsCommand(line, 0)) {
                report(true, "ZodedivedUrided will only recognize up to 30 commands", "Anything beyond 30 commands will be ignored");
                return 1;
            }
            continue;
        }
        // Totals for the whole line: characters inside quoted strings count too, and their order
        // is not looked at.
        int open = 0, close = 0, quotes = 0;
        for (char c : line) {
            open += c == '(';
            close += c == ')';
            quotes += c == '"';
        }
        char text[96];
        if (open != close) {
            std::snprintf(text, sizeof text, "Imbalanced parentheses in ZodedivedUrided, line %d", n + 1);
            report(false, text, "");
            return 0;
        }
        if (quotes % 2) {
            std::snprintf(text, sizeof text, "Imbalanced quotes in ZodedivedUrided, line %d", n + 1);
            report(false, text, "");
            return 0;
        }
        std::string work = line;
        for (const Keyword &k : kKeywords) {
            const std::string word = keywordWord(k);
            const size_t length = std::char_traits<char>::length(k.name);
            // Commands of one line are stored in table order, not as written: if GREP( stands
            // before LOGGREP( in the line, LOGGREP is still pushed first.
            for (size_t at; (at = work.find(k.name)) != std::string::npos;) {
                if (static_cast<int>(commands.size()) >= kMaxScriptCommands) {
                    report(true, "ZodedivedUrided will only recognize up to 30 commands",
                           "Anything beyond 30 commands will be ignored");
                    return 1;
                }
                // Lower case marks the keyword as used. Without it find would return the same spot
                // again and again, and "GREP(" would match inside a "LOGGREP(" already read.
                for (size_t i = at; i < at + length; ++i)
                    work[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(work[i])));
                size_t pos = at + length;
                ScriptCommand cmd;
                cmd.commandKind = k.kind;
                cmd.caseSensitive = word.ends_with("CS") ? 1 : 0;
                if (k.target) {
                    // The target runs to the first comma outside parentheses.
                    int depth = 0;
                    size_t end = pos;
                    while (end < work.size() && !(work[end] == ',' && depth == 0)) {
                        depth += work[end] == '(' ? 1 : work[end] == ')' ? -1 : 0;
                        ++end;
                    }
                    // For LREP(x, "a", "b") pos is 5 and end is 6, so the target is "x" and
                    // reading goes on at 7. With no comma found, end reaches the size and the
                    // target counts as an error.
                    const int index = end < work.size() ? targetIndex(std::string_view(work).substr(pos, end - pos)) : -2;
                    if (index == -2) {
                        report(false, lineMessage("Error in variable in %s expression on line %d", word, n), "");
                        return 0;
                    }
                    cmd.targetText = index;
                    pos = end + 1;
                }
                std::string strings[3];
                // LOG forms hold search text, replacement and question; the others hold search
                // text and prompt.
                const int count = k.log ? 3 : 2;
                for (int s = 0; s < count; ++s) {
                    const size_t q1 = work.find('"', pos);
                    const size_t q2 = q1 == std::string::npos ? q1 : work.find('"', q1 + 1);
                    if (q2 == std::string::npos) {
                        report(false, lineMessage("Error in %s expression on line %d", word, n), "");
                        return 0;
                    }
                    strings[s] = work.substr(q1 + 1, q2 - q1 - 1);
                    pos = q2 + 1;
                }
                cmd.searchText = strings[0];
                if (k.log) {
                    cmd.replaceText = strings[1];
                    cmd.promptText = strings[2];
                } else {
                    // The search text stands in as the replacement until the user enters another:
                    // showStep offers it in the value field and Next overwrites it.
                    cmd.replaceText = strings[0];
                    cmd.promptText = strings[1];
                }
                commands.push_back(cmd);
            }
        }
    }
    return 1;
}

int parseScript(InstancePanel &p, ExprInstance &inst) {
    return parseScript(inst, p.editor->commands, [&p](bool warning, const std::string &a, const std::string &b) {
        if (warning) showWarning(p, a, b);
        else showError(p, a, b);
    });
}

}  // namespace vantrix::editor
