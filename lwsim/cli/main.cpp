// lwsim: the simulated Layout and Modeler on the command line. Dispatches to the subcommand
// named by the first argument.
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/subcommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace lwsim::cli {

// Created on first use, because Registration objects in other source files run their constructors
// before main in no fixed order; a plain global vector might not exist yet when the first one adds
// its row.
static std::vector<Subcommand> &table() {
    static std::vector<Subcommand> rows;
    return rows;
}

Registration::Registration(const Subcommand &subcommand) { table().push_back(subcommand); }

const std::vector<Subcommand> &subcommands() { return table(); }

}  // namespace lwsim::cli

namespace {

void printHelp(std::FILE *out) {
    std::vector<lwsim::cli::Subcommand> rows = lwsim::cli::subcommands();
    // Rows stand in the order the registrations happened to run, so a copy is sorted to keep the
    // list stable.
    std::sort(rows.begin(), rows.end(),
              [](const auto &a, const auto &b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out, "usage: lwsim COMMAND [arguments]\n\ncommands:\n");
    for (const auto &row : rows) std::fprintf(out, "  %s %s\n      %s\n", row.name, row.usage, row.summary);
    std::fprintf(out, "\n'lwsim COMMAND --help' shows a command's options; 'lwsim --version' the version.\n\n%s",
                 lwsim::cli::kExitStatusHelp);
}

}  // namespace

int main(int argc, char **argv) {
    // Help that was asked for goes to stdout with status 0; a call without a command is a usage
    // error, so the same text goes to stderr with status 2.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs(lwsim::cli::versionText().c_str(), stdout);
        return 0;
    }
    for (const auto &row : lwsim::cli::subcommands()) {
        if (std::strcmp(row.name, argv[1]) != 0) continue;
        try {
            // The subcommand sees only what follows its own name.
            return row.main(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "lwsim %s: %s\n", row.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "lwsim: unknown command \"%s\"\n\n", argv[1]);
    printHelp(stderr);
    return 2;
}
