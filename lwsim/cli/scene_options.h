// Options that the scene subcommands share (--modules, --answers) and the opening of a
// Layout session on a scene file, with messages echoed to stderr as they are shown.
#pragma once

#include "lwsim/layout/layout_session.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lwsim::cli {

struct SceneOptions {
    std::string scene;       // the scene file
    std::string modulesDir;  // empty: the program's folder
    std::string answers;     // scripted user's answers file, or empty

    // Takes args[i] (and its value) when it is --modules or --answers; `ok` false and `why`
    // set when the value is missing.
    bool take(const std::vector<std::string> &args, size_t &i, bool &ok, std::string &why);

    // A session with the modules, the answers and the scene loaded. On a failure the error
    // is printed ("lwsim COMMAND: FILE:LINE: what") and null returned; the exit status is 2.
    std::unique_ptr<LayoutSession> open(const char *command) const;
};

// The whole answers file (at most 16 MiB); null with `error` set to "PATH: cannot open the
// answers file" (or read, or "is too large") otherwise.
std::optional<std::string> readAnswersFile(const std::string &path, std::string &error);

// True when the arguments ask for the options (--help or -h anywhere).
bool wantsHelp(const std::vector<std::string> &args);

// Prints "lwsim COMMAND: why", a blank line and the options to stderr; returns the exit status
// of a usage error (2).
int usageError(const char *command, const std::string &why, void (*printOptions)(std::FILE *));

// A whole-word finite number.
bool parseNumberArg(const std::string &text, double &out);

}  // namespace lwsim::cli
