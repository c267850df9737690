#include "ordinex/command_line.h"

namespace ordinex {

// In quotes; backslashes are plain unless a quote follows them, so a run of them before an
// inner quote (escaped as \") or before the closing quote is doubled.
void appendQuotedArgument(std::string &line, const std::string &argument) {
    line += '"';
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

}  // namespace ordinex
