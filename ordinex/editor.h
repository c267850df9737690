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
EditorRun runEditor(const std::string &editorPath, const std::string &fileArgument,
                    const std::string &directory, bool stdinFromNull);

// A regular file that the user may execute.
bool isExecutableFile(const std::string &path);

// The full path of a command name as the shell would find it in PATH, or "".
std::string findInPath(const std::string &name);

}  // namespace ordinex
