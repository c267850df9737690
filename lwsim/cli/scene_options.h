// Options that the scene subcommands share (--modules, --answers, --content, --yes) and the
// opening of a Layout session on a scene file, with messages echoed to stderr as they are
// shown.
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
    std::string contentDir;  // empty: the scene's folder
    bool yes = false;        // questions without a scripted answer are answered yes

    // Takes args[i] (and its value) when it is one of the shared options; `ok` false and
    // `why` set when the value is missing.
    bool take(const std::vector<std::string> &args, size_t &i, bool &ok, std::string &why);

    // A session with the modules, the answers and the scene loaded. On a failure the error
    // is printed ("lwsim COMMAND: FILE:LINE: what") and null returned; the exit status is 2.
    // `echo` false: nothing is printed as it happens (a second load of the same scene).
    std::unique_ptr<LayoutSession> open(const char *command, bool echo = true) const;
};

// The options' lines of a command's --help.
extern const char *const kSceneOptionsHelp;

// A modules folder given on the command line that is not there: prints
// "lwsim COMMAND: DIR: no such modules folder" and returns false.
bool checkModulesFolder(const char *command, const std::string &dir);

// After a scene command: the count of object files not found (each was reported once as it
// was read) and of scripted actions left over, then the exit status by the one rule.
int finishSceneRun(const char *command, LayoutSession &session, size_t fromEvent = 0);

// Notes, after a scene was saved to another folder than its objects are taken in, that its
// relative object paths now need --content.
void noteContentFolder(const char *command, LayoutSession &session, const std::string &sceneRead,
                       const std::string &savedTo);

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
