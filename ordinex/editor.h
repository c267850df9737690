// The text editor: found, started on the list file as a child program, and waited for.
#pragma once

#include <string>

namespace ordinex {

struct EditorRun {
    bool started = false;
    bool ended = false;      // ended by itself (not by a signal)
    int exitStatus = 0;
    std::string problem;     // why it did not start or did not end normally
};

// Starts `editorPath` with the single argument `fileArgument` in `directory` (no shell is
// involved, so no character of a path can change what runs) and waits until it ends.
// With `stdinFromNull` the editor reads from /dev/null instead of the program's input.
// The editor runs in a process group of its own, which holds the terminal while it runs
// (Ctrl-C and Ctrl-Z reach it alone; a stopped editor stops this program too, so that the
// shell gets the terminal back).
EditorRun runEditor(const std::string &editorPath, const std::string &fileArgument,
                    const std::string &directory, bool stdinFromNull);

// Called from the handler of an ending signal while the editor may run: passes `sig` (SIGTERM
// for a crash of this program) to the editor's process group, waits for it (a few seconds, then ends it), gives the terminal
// back to this program and removes the file the editor had open, which no run will read.
// Does nothing when no editor runs. Async-signal-safe.
void endEditorFor(int sig) noexcept;

// A regular file that the user may execute.
bool isExecutableFile(const std::string &path);

// The full path of a command name as the shell would find it in PATH, or "".
std::string findInPath(const std::string &name);

}  // namespace ordinex
