// lwsim save: reads a scene (with its handlers loaded from their blocks) and writes it back.
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"

#include <cstdio>

namespace lwsim::cli {

namespace {

const char *const kUsage =
    "usage: lwsim save SCENE -o OUT [--modules DIR]\n"
    "  Reads the scene and writes it to OUT; plug-in blocks of loaded servers are written by\n"
    "  their handlers, all other lines as they were read.\n";

int saveMain(const std::vector<std::string> &args) {
    SceneOptions o;
    std::string out, why;
    for (size_t i = 0; i < args.size() && why.empty(); ++i) {
        const std::string &a = args[i];
        bool ok = true;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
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
    if (!why.empty()) {
        std::fprintf(stderr, "lwsim save: %s\n%s", why.c_str(), kUsage);
        return 2;
    }
    auto session = o.open("save");
    if (!session) return 2;
    std::string error;
    if (!session->saveScene(out, error)) {
        std::fprintf(stderr, "lwsim save: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

const Registration kSave{{"save", "SCENE -o OUT [--modules DIR]", "read a scene and write it back", saveMain}};

}  // namespace

}  // namespace lwsim::cli
