// lwsim modeler: loads an object into a Modeler session, sets the layers, polygon selection
// and current surface and maps, and runs one CommandSequence command with a scripted user.
#include "lwhost/module.h"
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/modeler/modeler_session.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shared by the help text and the row in the command table, so the two cannot drift apart.
constexpr const char *kUsage = "OBJECT --command NAME [options] | OBJECT --list";

void printOptions(std::FILE *out) {
    std::fprintf(out,
                 "usage: lwsim modeler %s\n\n"
                 "Loads OBJECT (LWO2, LWO3 or LWOB) and runs the Modeler command NAME on it, or lists\n"
                 "what a script can name in it.\n\n"
                 "options:\n"
                 "  --command NAME     the CommandSequence server to run\n"
                 "  --list             print the object's layers, surfaces and vertex maps and stop\n"
                 "  --argument TEXT    the command's argument (default: none)\n"
                 "  --answers FILE     the scripted user's actions: set, press, key, ok, cancel, answer,\n                     file\n"
                 "  --yes              answer yes (or OK) to every question the answers do not answer,\n"
                 "                     such as whether to overwrite a file\n"
                 "  --select WHICH     polygon selection: all, none, surface:NAME, layer:N or polygon\n"
                 "                     numbers and ranges over the object (0-5,9); ';' joins several\n"
                 "  --layers N,M       foreground layers by 1-based number (default: every layer)\n"
                 "  --surface NAME     Modeler's current surface\n"
                 "  --uvmap NAME       Modeler's current UV map\n"
                 "  --images DIR       the host's \"Images\" folder (default: the current folder)\n"
                 "  --modules DIR      where the modules (*.p) are (default: beside lwsim)\n\n"
                 "Every message, question, panel and file written is printed to stderr as it happens.\n\n%s",
                 kUsage, lwsim::cli::kExitStatusHelp);
}

// The optional fields keep "not given" apart from "given but empty", which the defaults in
// modelerMain depend on.
struct Arguments {
    std::string object;
    std::string command;
    std::string argument;
    std::optional<std::string> answers, select, layers, surface, uvmap, images, modules;
    bool list = false, yes = false;
};

// "--name VALUE" or "--name=VALUE".
std::optional<Arguments> parse(const std::vector<std::string> &args, std::string &error) {
    // Ties an option's name to the field it fills. A new option that takes a value needs a field
    // in Arguments and a row here; the loop below then handles both ways of writing it.
    struct Option {
        std::string_view name;
        std::optional<std::string> Arguments::*field;
    };
    static const Option kOptions[] = {
        {"--answers", &Arguments::answers}, {"--select", &Arguments::select},   {"--layers", &Arguments::layers},
        {"--surface", &Arguments::surface}, {"--uvmap", &Arguments::uvmap},     {"--images", &Arguments::images},
        {"--modules", &Arguments::modules},
    };
    Arguments a;
    // Held as optionals while parsing, though Arguments stores plain strings, so that a repeated
    // option and --list together with --command can be noticed.
    std::optional<std::string> command, argument;
    bool optionsEnded = false;  // after "--" every argument is the object
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Only the first "--" is the separator; a second one is taken as the object's name.
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--list" || arg == "--yes")) {
            (arg == "--list" ? a.list : a.yes) = true;
            continue;
        }
        // Only two dashes make an option, so "-x" is taken as the object.
        if (optionsEnded || !arg.starts_with("--")) {
            // The comma expression sets the message and then returns nullopt; the other failures
            // here use the same form.
            if (!a.object.empty()) return error = "more than one object given (\"" + args[i] + "\")", std::nullopt;
            a.object = args[i];
            continue;
        }
        // Splits at the first '=' only, so --surface=A=B gives the value "A=B". Without one,
        // substr takes the whole argument as the name.
        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        std::optional<std::string> *slot = nullptr;
        if (name == "--command") slot = &command;
        else if (name == "--argument") slot = &argument;
        for (const auto &o : kOptions)
            if (o.name == name) slot = &(a.*o.field);
        if (!slot) return error = "unknown option \"" + std::string(name) + "\"", std::nullopt;
        std::string value;
        if (eq != std::string_view::npos) {
            value = std::string(arg.substr(eq + 1));
        } else {
            if (i + 1 >= args.size()) return error = std::string(name) + " needs a value", std::nullopt;
            // The next argument is taken whatever it looks like, so a command's argument may
            // itself begin with dashes.
            value = args[++i];
        }
        // A repeated option is refused; the last one does not silently win.
        if (*slot) return error = std::string(name) + " given twice", std::nullopt;
        *slot = std::move(value);
    }
    if (a.object.empty()) return error = "no object given", std::nullopt;
    if (a.list && command) return error = "--list and --command exclude each other", std::nullopt;
    // An empty name, as in "--command=", counts as missing.
    if (!a.list && (!command || command->empty())) return error = "--command NAME is required", std::nullopt;
    a.command = command.value_or("");
    a.argument = argument.value_or("");
    return a;
}

// Reads "1, 3" as layers 1 and 3, spaces allowed round each number. A comma at the end is
// accepted, since nothing is left to read after it, but "1,,3" fails on its empty middle. It knows
// nothing of the object: whether a layer exists is for setForegroundLayers to say.
std::optional<std::vector<int>> parseLayers(std::string_view text, std::string &error) {
    std::vector<int> numbers;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        int n = 0;
        // The number must reach the end of the item, so "2x" is refused and not read as 2.
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        if (item.empty() || ec != std::errc{} || end != item.data() + item.size() || n < 1)
            return error = "bad layer number \"" + std::string(item) + "\" in --layers", std::nullopt;
        numbers.push_back(n);
    }
    if (numbers.empty()) return error = "--layers needs at least one layer number", std::nullopt;
    return numbers;
}

// The folder the lwsim program lives in.
std::string programFolder() {
    std::error_code ec;
    // The link /proc/self/exe is a Linux feature; where it cannot be read, the current folder
    // stands in.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}


// Spells a four-byte ID as characters, highest byte first: 0x54585556 becomes "TXUV". Bytes
// outside printable ASCII become '?', so the result is always four characters long.
std::string idText(lwsim::lwo::Id id) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((id >> shift) & 0xFF);
        out += c >= ' ' && c <= '~' ? c : '?';
    }
    return out;
}

// What a script can name: layers by number, surfaces by name, vertex maps by type and name.
void printListing(const lwsim::ModelerSession &session) {
    const lwsim::lwo::Mesh &mesh = session.mesh();
    std::printf("object: %s (%s)\nlayers:\n", session.objectPath().c_str(), mesh.format.c_str());
    for (size_t i = 0; i < mesh.layers.size(); ++i) {
        const auto &layer = mesh.layers[i];
        // Numbered from 1, as --layers expects them; the name and its quotes are left out when the
        // layer has none.
        std::printf("  %zu%s%s%s: %zu points, %zu polygons\n", i + 1, layer.name.empty() ? "" : " \"",
                    layer.name.c_str(), layer.name.empty() ? "" : "\"", layer.points.size(), layer.polygons.size());
    }
    std::printf("surfaces:\n");
    for (const std::string &name : session.surfaceNames()) {
        // Counted over every layer of the object, foreground or not, by comparing the name of each
        // polygon's surface tag. A surface that no polygon uses is listed with 0.
        size_t polygons = 0;
        for (const auto &layer : mesh.layers)
            for (const auto &polygon : layer.polygons)
                if (mesh.tag(polygon.surface) == name) ++polygons;
        std::printf("  \"%s\": %zu polygons\n", name.c_str(), polygons);
    }
    std::printf("vertex maps:\n");
    // Maps are listed layer by layer, so a map present in two layers appears twice, each time with
    // its own size.
    for (size_t i = 0; i < mesh.layers.size(); ++i)
        for (const auto &map : mesh.layers[i].vmaps)
            std::printf("  %s \"%s\": layer %zu, %d value%s, %zu %s\n", idText(map.type).c_str(), map.name.c_str(), i + 1,
                        map.dimension, map.dimension == 1 ? "" : "s", map.size(),
                        map.perPolygon ? "polygon vertices (VMAD)" : "points (VMAP)");
}

// Prepares the session step by step and then runs a single command. The object, layers, selection,
// current surface and maps, folders, scripted answers and modules must all be in place before
// runCommand, since the command works on that state. Each step that fails prints its reason and
// ends the run, except a module that does not load: that is reported, and the command is still
// tried.
int modelerMain(const std::vector<std::string> &args) {
    if (lwsim::cli::wantsHelp(args)) {
        printOptions(stdout);
        return 0;
    }
    std::string error;
    auto parsed = parse(args, error);
    if (!parsed) return lwsim::cli::usageError("modeler", error, printOptions);
    const Arguments &a = *parsed;

    lwsim::ModelerSession session;
    lwsim::Host &host = session.host();
    // Set before the object is loaded so that events logged during loading are echoed as well.
    host.log().setEcho([](const lwsim::Event &e) { std::fprintf(stderr, "%s\n", lwsim::formatEvent(e).c_str()); });

    // The object first: nothing else means anything without it.
    if (!session.loadObject(a.object, error)) {
        std::fprintf(stderr, "lwsim modeler: cannot load the object: %s\n", error.c_str());
        return lwsim::cli::kExitBadInput;
    }
    // Stops before the layers, selection, answers and modules are looked at, so a listing works
    // without a modules folder and ignores those options.
    if (a.list) {
        printListing(session);
        return lwsim::cli::kExitDone;
    }
    if (a.layers) {
        // Both calls explain a failure through `error`, so one message serves for a malformed
        // number and for a layer the session refuses.
        auto numbers = parseLayers(*a.layers, error);
        if (!numbers || !session.setForegroundLayers(*numbers, error)) {
            std::fprintf(stderr, "lwsim modeler: %s: %s\n", a.object.c_str(), error.c_str());
            return 2;
        }
    }
    if (a.select && !session.applySelection(*a.select, error)) {
        std::fprintf(stderr, "lwsim modeler: %s: %s\n", a.object.c_str(), error.c_str());
        return 2;
    }
    if (a.surface) session.setCurrentSurface(*a.surface);
    if (a.uvmap) session.setCurrentVMap(lwsim::lwo::kUV, *a.uvmap);
    std::error_code ec;
    // With an error code, current_path does not throw but returns an empty path on failure, which
    // the next line replaces with ".".
    const std::string images = a.images ? *a.images : std::filesystem::current_path(ec).string();
    host.setDirectory("Images", images.empty() ? "." : images);

    if (a.answers) {
        auto text = lwsim::cli::readAnswersFile(*a.answers, error);
        if (!text) {
            std::fprintf(stderr, "lwsim modeler: %s\n", error.c_str());
            return 2;
        }
        // A result here means failure: it carries the line in the answers file, so the message can
        // point at it.
        if (auto failure = host.user().load(*text)) {
            std::fprintf(stderr, "lwsim modeler: %s:%d: %s\n", a.answers->c_str(), failure->line,
                         failure->message.c_str());
            return 2;
        }
    }

    const std::string modules = a.modules ? *a.modules : programFolder();
    // With the error code, a path that cannot be examined counts as no folder and does not throw.
    if (!std::filesystem::is_directory(modules, ec)) {
        std::fprintf(stderr, "lwsim modeler: %s: no such modules folder\n", modules.c_str());
        return 2;
    }
    // Kept until the end, because a module that failed to load decides the exit status even if the
    // command succeeds.
    const auto moduleFailures = session.loadModules(modules);
    for (const auto &failure : moduleFailures) std::fprintf(stderr, "lwsim modeler: %s\n", failure.c_str());

    // Has to come before runCommand, since the questions arise while the command runs.
    host.user().setYesToQuestions(a.yes);
    int status = AFUNC_OK;
    // Two kinds of failure are told apart: false means the command could not be run and `error`
    // says why, while a status other than AFUNC_OK is what its activation returned.
    if (!session.runCommand(a.command, a.argument, status, error)) {
        std::fprintf(stderr, "lwsim modeler: %s (modules from %s)\n", error.c_str(), modules.c_str());
        return lwsim::cli::kExitFailed;
    }
    if (status != AFUNC_OK) {
        std::fprintf(stderr, "lwsim modeler: %s did not run (activation status %d)\n", a.command.c_str(), status);
        return lwsim::cli::kExitFailed;
    }
    // Leftover actions are only mentioned; they do not change the exit status.
    if (size_t left = host.user().pending())
        std::fprintf(stderr, "lwsim modeler: %zu scripted action%s not used\n", left, left == 1 ? " was" : "s were");
    const int outcome = lwsim::cli::closingStatus("modeler", lwsim::cli::outcomeOf(host.log()));
    // The outcome drawn from the log stands only if every module loaded.
    return moduleFailures.empty() ? outcome : lwsim::cli::kExitFailed;
}

// Adds the command to the table before main runs, which is how the dispatcher finds it.
const lwsim::cli::Registration kModeler{
    {"modeler", kUsage, "load an object and run a Modeler command on it with a scripted user", modelerMain}};

}  // namespace
