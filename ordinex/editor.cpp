#include "ordinex/editor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "ordinex/paths.h"

extern char **environ;

namespace ordinex {

namespace {

// While the editor runs, Ctrl-C and Ctrl-\ belong to it, as they do under system().
class IgnoreInterrupts {
public:
    IgnoreInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &int_);
        ::sigaction(SIGQUIT, &ignore, &quit_);
    }
    ~IgnoreInterrupts() {
        ::sigaction(SIGINT, &int_, nullptr);
        ::sigaction(SIGQUIT, &quit_, nullptr);
    }
    IgnoreInterrupts(const IgnoreInterrupts &) = delete;
    IgnoreInterrupts &operator=(const IgnoreInterrupts &) = delete;

private:
    struct sigaction int_ {}, quit_ {};
};

// The editor that runs, for the signal handlers.
volatile sig_atomic_t g_editorPid = 0;
int g_terminal = -1;            // the terminal the editor holds, or -1
char g_editedFile[4096] = "";   // the file it has open, removed when a signal ends the run

// Gives the terminal's foreground to `group`; this program may be in the background then,
// when the terminal would stop it for asking.
void giveTerminalTo(pid_t group) noexcept {
    if (g_terminal < 0) return;
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &block, &old);
    ::tcsetpgrp(g_terminal, group);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The terminal this program holds in the foreground, for the editor to take; -1 when none.
int foregroundTerminal() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO})
        if (::isatty(fd) && ::tcgetpgrp(fd) == ::getpgrp()) return fd;
    return -1;
}

}  // namespace

void endEditorFor(int sig) noexcept {
    const pid_t editor = g_editorPid;
    if (editor <= 0) return;
    // A crash of this program is no crash of the editor's: it is asked to end.
    const bool passed = sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT;
    ::kill(-editor, passed ? sig : SIGTERM);
    ::kill(-editor, SIGCONT);  // a stopped editor could not act on it
    int status = 0;
    bool gone = false;
    for (int waited = 0; waited < 150 && !gone; ++waited) {  // 3 s
        gone = ::waitpid(editor, &status, WNOHANG) == editor;
        if (!gone) {
            const timespec pause{0, 20'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
    if (!gone) {
        ::kill(-editor, SIGKILL);
        ::waitpid(editor, &status, 0);
    }
    g_editorPid = 0;
    giveTerminalTo(::getpgrp());
    if (g_editedFile[0] != '\0') ::unlink(g_editedFile);
}

bool isExecutableFile(const std::string &path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string findInPath(const std::string &name) {
    if (name.empty() || name.find('/') != std::string::npos) return "";
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        const std::string dir = dirs.substr(start, colon - start);
        const std::string candidate = joinPath(dir.empty() ? "." : dir, name);
        if (isExecutableFile(candidate)) return candidate;
        start = colon + 1;
    }
    return "";
}

EditorRun runEditor(const std::string &editorPath, const std::string &fileArgument,
                    const std::string &directory, bool stdinFromNull) {
    EditorRun run;
    if (editorPath.empty()) {
        run.problem = "no text-editing program has been chosen";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    if (stdinFromNull) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    const int terminal = foregroundTerminal();
    if (terminal >= 0) posix_spawn_file_actions_addtcsetpgrp_np(&actions, terminal);
    const std::string edited = joinPath(directory, fileArgument);
    if (edited.size() < sizeof g_editedFile) {
        edited.copy(g_editedFile, edited.size());
        g_editedFile[edited.size()] = '\0';
    }

    std::string program = editorPath, argument = fileArgument;
    char *argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    IgnoreInterrupts whileEditing;
    // posix_spawn, not posix_spawnp: the stored editor is a full path, used as it is.
    const int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        run.problem = std::strerror(error);
        return run;
    }
    run.started = true;
    g_terminal = terminal;
    g_editorPid = child;
    int status = 0;
    while (true) {
        if (::waitpid(child, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            run.problem = std::strerror(errno);
            break;
        }
        if (!WIFSTOPPED(status)) break;
        if (terminal < 0) continue;  // stopped by someone else: it is theirs to continue
        // Ctrl-Z in the editor: the shell gets its terminal back while both are stopped.
        giveTerminalTo(::getpgrp());
        ::raise(SIGTSTP);
        giveTerminalTo(child);
        ::kill(-child, SIGCONT);
    }
    g_editorPid = 0;
    giveTerminalTo(::getpgrp());
    g_terminal = -1;
    g_editedFile[0] = '\0';
    if (!run.problem.empty()) return run;
    if (WIFEXITED(status)) {
        run.ended = true;
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.problem = std::string("it was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                      strsignal(WTERMSIG(status)) + ")";
    }
    return run;
}

}  // namespace ordinex
