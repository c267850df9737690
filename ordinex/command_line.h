// A Windows command line: the program receives a single text and its C runtime splits it
// into arguments by its own quoting rules. Kept apart from the Windows editor code so the
// rules are tested on every platform.
#pragma once

#include <string>

namespace ordinex {

// Appends `argument` to `line` quoted so that the C runtime reads it back as exactly one
// argument, the same text (spaces, quotes and backslashes included).
void appendQuotedArgument(std::string &line, const std::string &argument);

}  // namespace ordinex
