// lwsim save: reads a scene (with its handlers loaded from their blocks) and writes it back.
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"

#include <cstdio>

namespace lwsim::cli {

namespace {

void printOptions(std::FILE *out) {
    std::fprintf(out,
                 "usage: lwsim save SCENE -o OUT [options]\n\n"
                 "Reads the scene and writes it to OUT; plug-in blocks of loaded servers are written by\n"
                 "their handlers, all other lines (object paths among them) as they were read.\n\n"
                 "options:\n"
                 "  -o, --output FILE  where the scene is written ('-': standard output)\n"
                 "%s\n%s",
                 kSceneOptionsHelp, kExitStatusHelp);
}

int saveMain(const std::vector<std::string> &args) {
    if (wantsHelp(args)) {
        printOptions(stdout);
        return kExitDone;
    }
    SceneOptions o;
    std::string out, why;
    for (size_t i = 0; i < args.size() && why.empty(); ++i) {
        const std::string &a = args[i];
        bool ok = true;
        if (o.take(args, i, ok, why)) continue;
        if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) why = a + " needs a file";
            else out = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            why = "unknown option " + a;
        } else if (o.scene.empty()) {
            o.scene = a;
        } else {
            why = "more than one scene given";
        }
    }
    if (why.empty() && o.scene.empty()) why = "no scene given";
    if (why.empty() && out.empty()) why = "no output file given (-o OUT)";
    if (!why.empty()) return usageError("save", why, printOptions);
    auto session = o.open("save");
    if (!session) return kExitBadInput;
    std::string error;
    if (!session->saveScene(out, error)) {
        std::fprintf(stderr, "lwsim save: %s\n", error.c_str());
        return kExitFailed;
    }
    noteContentFolder("save", *session, o.scene, out);
    return finishSceneRun("save", *session);
}

const Registration kSave{{"save", "SCENE -o OUT [options]", "read a scene and write it back", saveMain}};

}  // namespace

}  // namespace lwsim::cli
