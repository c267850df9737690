/*
 * Runs a program through the shell with its two output streams redirected into files, then reads
 * those files back. Paths, arguments and variable values are quoted before they join the command
 * line; the raw arguments go in as they are.
 */
#include "run_program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace lwtest {

std::string envOr(const char *name, const std::string &fallback) {
    const char *value = std::getenv(name);
    return value ? value : fallback;
}

std::string readFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::string &text) {
    std::string out = "'";
    // A quote cannot be escaped inside single quotes, so it closes the word, adds an escaped quote
    // and reopens it: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ProgramResult runProgram(const ProgramRun &run) {
    std::string command;
    if (!run.workDir.empty()) command += "cd " + shellQuoted(run.workDir.string()) + " && ";
    for (const std::string &assignment : run.environment) {
        const size_t eq = assignment.find('=');
        command += assignment.substr(0, eq + 1) + shellQuoted(assignment.substr(eq + 1)) + " ";
    }
    for (size_t i = 0; i < run.argv.size(); ++i) command += (i ? " " : "") + shellQuoted(run.argv[i]);
    if (!run.rawArguments.empty()) command += " " + run.rawArguments;
    const std::filesystem::path out = run.captureDir / "stdout.txt", err = run.captureDir / "stderr.txt";
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
    ProgramResult result;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A failed call or a shell ended by a
    // signal gives -1.
    result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(out);
    result.err = readFile(err);
    return result;
}

}  // namespace lwtest
