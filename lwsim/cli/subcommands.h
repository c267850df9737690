// The lwsim program's subcommands. Each subcommand's source defines one static Registration:
//   static const lwsim::cli::Registration kPlay{{"play", "SCENE [options]", "evaluate ...", playMain}};
#pragma once

#include <string>
#include <vector>

namespace lwsim::cli {

// Arguments after the subcommand name; returns the process exit status.
using SubcommandMain = int (*)(const std::vector<std::string> &args);

struct Subcommand {
    const char *name;     // as typed: "play", "run", "modeler", "save"
    const char *usage;    // the arguments, for the help text
    const char *summary;  // one line
    SubcommandMain main;
};

// Adds a subcommand to the table main() dispatches on.
struct Registration {
    explicit Registration(const Subcommand &subcommand);
};

const std::vector<Subcommand> &subcommands();

}  // namespace lwsim::cli
