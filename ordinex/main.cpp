// ordinex: puts the objects (and bones) of a scene file into the order of a list edited in
// the user's own text editor.
//
// It runs in a terminal. Two environment variables, for scripts and tests, change that:
//   ORDINEX_SCRIPT=<file>  keys and prompt answers are the lines of <file> ("-": standard
//                          input); every screen is written to standard output as text.
//   ORDINEX_HOME=<folder>  "Ordx32.ini" and the working files live in <folder>.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

#include "ordinex/config.h"
#include "ordinex/process.h"
#include "ordinex/run.h"
#include "ordinex/scriptconsole.h"
#include "ordinex/terminal.h"
#include "ordinex/textfile.h"

namespace {

// A scripted run ended by a signal leaves no temporary file behind (the terminal console
// installs its own handlers, which also give the terminal back).
void onEndingSignal(int sig) {
    ordinex::removePendingTempFile();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string environment(const char *name) {
    const char *value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

int main(int argc, char **argv) {
    using namespace ordinex;
    RunSetup setup;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) setup.commandLine += ' ';
        setup.commandLine += argv[i];
    }
    setup.startDirectory = currentDirectory();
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
        if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
            std::fprintf(stderr, "ordinex: start me in a terminal (see docs/ordinex.md for scripted runs)\n");
            return 2;
        }
        TerminalConsole console(STDIN_FILENO, STDOUT_FILENO);
        return runOrdinex(console, setup);
    } catch (const std::exception &error) {
        // The console is gone by now, so the message lands on the terminal's own screen.
        std::fprintf(stderr, "ordinex: %s\n", error.what());
        return 2;
    }
}
