// What main() asks of the process around it, which POSIX systems and Windows answer
// differently (process_posix.cpp, process_windows.cpp).
#pragma once

#include <string>

namespace ordinex {

// The current folder, with '/' separators.
std::string currentDirectory();

// Installs `handler` for the signals that end a run from outside (Ctrl-C, termination, and
// on POSIX a closed terminal).
void handleEndingSignals(void (*handler)(int));

}  // namespace ordinex
