// Running a built program from a test: its exit status and what it printed on each stream.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lwtest {

// The environment variable's value, or `fallback` when it is not set.
std::string envOr(const char *name, const std::string &fallback = "");

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path &path);

// The text as one shell word, whatever it holds.
std::string shellQuoted(const std::string &text);

struct ProgramResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out, err;
};

struct ProgramRun {
    std::vector<std::string> argv;          // the program's path, then its arguments
    std::filesystem::path captureDir;       // stdout.txt and stderr.txt are written here
    std::filesystem::path workDir;          // empty: the test's own
    std::vector<std::string> environment;   // NAME=VALUE pairs added for this run
    std::string rawArguments;               // appended unquoted (for tests of the shell's view)
};

ProgramResult runProgram(const ProgramRun &run);

}  // namespace lwtest
