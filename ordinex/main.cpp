// ordinex: puts the objects (and bones) of a scene file into the order of a list edited in
// the user's own text editor.
//
// It runs in a terminal (see kUsage). Two environment variables, for scripts and tests, change that:
//   ORDINEX_SCRIPT=<file>  keys and prompt answers are the lines of <file> ("-": standard
//                          input); every screen is written to standard output as text.
//   ORDINEX_HOME=<folder>  "Ordx32.ini" and the working files live in <folder>.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "ordinex/config.h"
#include "ordinex/process.h"
#include "ordinex/editor.h"
#include "ordinex/endings.h"
#include "ordinex/paths.h"
#include "ordinex/run.h"
#include "ordinex/scriptconsole.h"
#include "ordinex/terminal.h"
#include "ordinex/textfile.h"

namespace {

// A scripted run ended by a signal leaves no temporary file behind (the terminal console
// installs its own handlers, which also give the terminal back).
void onEndingSignal(int sig) {
    ordinex::endEditorFor(sig);
    ordinex::removePendingTempFile();
    ordinex::endIfInterruptHasStatus(sig);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string environment(const char *name) {
    const char *value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

constexpr const char *kVersion = "ordinex 1.3";

constexpr const char *kUsage =
    "usage: ordinex [--editor PROGRAM] [SCENE.lws]\n"
    "       ordinex --help | --version\n"
    "\n"
    "Puts the objects (and, if you like, the bones) of a scene file into the order of a list\n"
    "that you edit in your own text editor. The reordered scene is written beside the scene\n"
    "as NAME_Ordx.lws; the scene itself is never changed. Without SCENE it asks for one.\n"
    "\n"
    "options:\n"
    "  --editor PROGRAM  the text editor, for this run and, once it has written its scene,\n"
    "                    the next ones: a path, or a name looked up in PATH\n"
    "  --help            print this text and end\n"
    "  --version         print the version and end\n"
    "  --                what follows is the scene, even when it begins with \"-\"\n"
    "\n"
    "The terminal must place the cursor (TERM names a terminfo entry that can) and have at\n"
    "least 80 x 25 cells; lines are drawn in UTF-8 where the locale is UTF-8, else in ASCII.\n"
    "\n"
    "environment:\n"
    "  ORDINEX_SCRIPT=FILE  no terminal: every key and answer is the next line of FILE\n"
    "                       (\"-\": standard input), every screen is printed as text\n"
    "  ORDINEX_HOME=DIR     where Ordx32.ini and the working files live\n"
    "\n"
    "exit status: 0 the reordered scene was written; 1 the run ended without one (cancelled,\n"
    "not a whole scene, no object listed, the editor failed); 2 it could not start.\n";

// The editor named by --editor: a path, or a program found in PATH. "" when none runs.
std::string resolveEditor(const std::string &name, const std::string &startDirectory) {
    const std::string path =
        name.find('/') == std::string::npos ? ordinex::findInPath(name) : ordinex::absolutePath(name, startDirectory);
    return ordinex::isExecutableFile(path) && ordinex::storable(path) ? path : std::string();
}

}  // namespace

int main(int argc, char **argv) {
    using namespace ordinex;
    RunSetup setup;
    setup.startDirectory = currentDirectory();
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && (argument == "--help" || argument == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options && argument == "--version") {
            std::puts(kVersion);
            return 0;
        }
        if (options && (argument == "--editor" || argument.rfind("--editor=", 0) == 0)) {
            std::string name = argument.size() > 8 ? argument.substr(9) : std::string();
            if (argument.size() == 8) {
                if (i + 1 >= argc) {
                    std::fprintf(stderr, "ordinex: --editor needs a program\n%s", kUsage);
                    return 2;
                }
                name = argv[++i];
            }
            setup.editorOverride = resolveEditor(name, setup.startDirectory);
            if (setup.editorOverride.empty()) {
                std::fprintf(stderr, "ordinex: --editor %s: no program of that name can be run\n", name.c_str());
                return 2;
            }
            continue;
        }
        if (options && argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "ordinex: unknown option %s\n%s", argument.c_str(), kUsage);
            return 2;
        }
        if (!setup.commandLine.empty()) setup.commandLine += ' ';
        setup.commandLine += argument;
    }
    std::string problem;
    setup.workDirectory = chooseWorkDirectory(programDirectory(), environment("ORDINEX_HOME"), problem);
    if (setup.workDirectory.empty()) {
        std::fprintf(stderr, "ordinex: %s\n", problem.c_str());
        return 2;
    }

    try {
        const std::string script = environment("ORDINEX_SCRIPT");
        if (!script.empty()) {
            std::ifstream file;
            if (script != "-") {
                file.open(script);
                if (!file) {
                    std::fprintf(stderr, "ordinex: the script %s cannot be read\n", script.c_str());
                    return 2;
                }
            }
            setup.editorReadsNull = true;
            handleEndingSignals(onEndingSignal);
            ScriptConsole console(script == "-" ? std::cin : file, std::cout);
            return runOrdinex(console, setup);
        }
        const std::unique_ptr<Console> console = openTerminalConsole(problem);
        if (!console) {
            std::fprintf(stderr, "ordinex: %s\n", problem.c_str());
            return 2;
        }
        return runOrdinex(*console, setup);
    } catch (const std::exception &error) {
        // The console is gone by now, so the message lands on the terminal's own screen.
        std::fprintf(stderr, "ordinex: %s\n", error.what());
        return 2;
    }
}
