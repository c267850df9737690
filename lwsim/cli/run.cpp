// lwsim run: loads a scene into a Layout session, applies Layout commands and runs a
// LayoutGeneric with a scripted user, then saves the scene.
#include "lwhost/module.h"
#include "lwsim/cli/outcome.h"
#include "lwsim/cli/scene_options.h"
#include "lwsim/cli/subcommands.h"
#include "lwsim/commands/layout_commands.h"
#include "lwsim/layout/layout_session.h"
#include "lwsim/cli/item_selection.h"
#include "lwsim/ui/ui_services.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *kUsage =
    "SCENE [--command TEXT]... [--generic NAME | --interface ITEM] [--answers FILE] -o OUT.lws [options]";

void printOptions(std::FILE *out) {
    std::fprintf(out,
                 "usage: lwsim run %s\n\n"
                 "Loads SCENE, applies each Layout command TEXT in order, runs the LayoutGeneric\n"
                 "server NAME (e.g. Bonewright) and saves the resulting scene to OUT.lws.\n\n"
                 "options:\n"
                 "  --command TEXT     a Layout command (\"SelectItem 10000000\"); may be repeated\n"
                 "  --generic NAME     the LayoutGeneric server to run after the commands (a panel it\n"
                 "                     leaves open is driven by the answers, then closed)\n"
                 "  --interface ITEM   open the interface of ITEM's first handler that has one (motion,\n"
                 "                     then displacement, then its channels' handlers; ITEM.CHANNEL\n"
                 "                     names a channel of the item), let the answers drive its panel,\n"
                 "                     then close the panel as the user would\n"
                 "  --panel-snapshots DIR  a PNG picture of a panel each time one opens and after\n"
                 "                     each scripted action on it, numbered in order (DIR is made)\n"
                 "  -o, --output FILE  where the scene is saved (required; may be SCENE itself; '-':\n"
                 "                     standard output); object paths are written as they were read\n"
                 "  --log              print the whole event log (every command issued) to stdout\n"
                 "%s\n"
                 "Messages, Layout commands that failed and files written are printed to stderr as they\n"
                 "happen. Once the generic has run the scene is saved, even when the run failed.\n\n%s",
                 kUsage, lwsim::cli::kSceneOptionsHelp, lwsim::cli::kExitStatusHelp);
}

struct Arguments {
    std::string scene;
    std::vector<std::string> commands;
    std::optional<std::string> generic, interface, answers, output, modules, content, snapshots;
    bool log = false;
    bool yes = false;
};

// "--name VALUE" or "--name=VALUE".
std::optional<Arguments> parse(const std::vector<std::string> &args, std::string &error) {
    struct Option {
        std::string_view name;
        std::optional<std::string> Arguments::*field;
    };
    static const Option kOptions[] = {
        {"--generic", &Arguments::generic}, {"--interface", &Arguments::interface}, {"--panel-snapshots", &Arguments::snapshots}, {"--answers", &Arguments::answers}, {"--output", &Arguments::output},
        {"-o", &Arguments::output},         {"--modules", &Arguments::modules},   {"--content", &Arguments::content},
    };
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--log" || arg == "--yes") {
            (arg == "--log" ? a.log : a.yes) = true;
            continue;
        }
        if (!arg.starts_with("-") || arg == "-" || arg == "--") {
            if (!a.scene.empty()) return error = "more than one scene given (\"" + args[i] + "\")", std::nullopt;
            a.scene = args[i];
            continue;
        }
        const size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        std::optional<std::string> *slot = nullptr;
        for (const auto &o : kOptions)
            if (o.name == name) slot = &(a.*o.field);
        if (!slot && name != "--command") return error = "unknown option \"" + std::string(name) + "\"", std::nullopt;
        std::string value;
        if (eq != std::string_view::npos) {
            value = std::string(arg.substr(eq + 1));
        } else {
            if (i + 1 >= args.size()) return error = std::string(name) + " needs a value", std::nullopt;
            value = args[++i];
        }
        if (!slot) {
            a.commands.push_back(std::move(value));
            continue;
        }
        if (*slot) return error = std::string(name) + " given twice", std::nullopt;
        *slot = std::move(value);
    }
    if (a.scene.empty()) return error = "no scene given", std::nullopt;
    if (!a.output || a.output->empty()) return error = "-o OUT.lws is required", std::nullopt;
    if (a.generic && a.generic->empty()) return error = "--generic needs a server name", std::nullopt;
    if (a.interface && a.interface->empty()) return error = "--interface needs an item", std::nullopt;
    if (a.generic && a.interface) return error = "--generic and --interface both given: run one at a time", std::nullopt;
    if (!a.generic && !a.interface && a.commands.empty())
        return error = "nothing to run: give --generic NAME, --interface ITEM or --command TEXT", std::nullopt;
    if (a.log && *a.output == "-") return error = "--log and -o - both write to standard output", std::nullopt;
    return a;
}


// The handler whose interface --interface opens: ITEM's first motion handler, then its first
// displacement handler, then the first handler of its channels; ITEM.CHANNEL names a channel.
lwsim::HandlerAttachment *firstChannelHandler(const lwsim::ChannelGroup &group, const std::string &channel) {
    for (const auto &c : group.channels())
        if ((channel.empty() || c->name() == channel) && !c->handlers().empty()) return c->handlers().front().get();
    for (const auto &g : group.groups())
        if (auto *h = firstChannelHandler(*g, channel)) return h;
    return nullptr;
}

lwsim::HandlerAttachment *interfaceHandler(lwsim::Scene &scene, const std::string &text, std::string &error) {
    std::vector<lwsim::Item *> items;
    std::string channel;
    if (!lwsim::cli::selectItems(scene, {text}, items, error)) {
        // ITEM.CHANNEL: the item is the shortest name before a dot that names one (channel names
        // hold dots of their own: "Position.Y").
        const std::string whole = error;
        bool found = false;
        for (size_t dot = text.find('.'); dot != std::string::npos && !found; dot = text.find('.', dot + 1))
            if (lwsim::cli::selectItems(scene, {text.substr(0, dot)}, items, error)) {
                channel = text.substr(dot + 1);
                found = true;
            }
        if (!found) {
            error = whole;
            return nullptr;
        }
    }
    for (lwsim::Item *item : items) {
        if (channel.empty() && !item->motionHandlers().empty()) return item->motionHandlers().front().get();
        if (channel.empty() && !item->displacementHandlers().empty()) return item->displacementHandlers().front().get();
        if (auto *h = firstChannelHandler(item->channels(), channel)) return h;
    }
    error = "\"" + text + "\" has no handler" + (channel.empty() ? std::string() : " on its channel \"" + channel + "\"");
    return nullptr;
}

// The answers act on the non-modal panels left open; then the user closes what is still open,
// the last opened first.
void driveOpenPanels(lwsim::Host &host) {
    lwsim::UiServices *ui = lwsim::UiServices::of(host);
    if (!ui) return;
    ui->runScriptOnOpenPanels();
    for (int guard = 0; guard < 1000 && !ui->openPanels().empty(); ++guard) ui->close(*ui->openPanels().back(), true);
}

bool isMessage(lwsim::EventKind k) {
    return k == lwsim::EventKind::Info || k == lwsim::EventKind::Error || k == lwsim::EventKind::Warning ||
           k == lwsim::EventKind::Question;
}

int runMain(const std::vector<std::string> &args) {
    if (lwsim::cli::wantsHelp(args)) {
        printOptions(stdout);
        return 0;
    }
    std::string error;
    auto parsed = parse(args, error);
    if (!parsed) return lwsim::cli::usageError("run", error, printOptions);
    const Arguments &a = *parsed;
    if (a.modules && !lwsim::cli::checkModulesFolder("run", *a.modules)) return lwsim::cli::kExitBadInput;
    std::error_code ec;
    if (a.content && !std::filesystem::is_directory(*a.content, ec)) {
        std::fprintf(stderr, "lwsim run: %s: no such content folder\n", a.content->c_str());
        return lwsim::cli::kExitBadInput;
    }
    std::optional<std::string> answers;
    if (a.answers) {
        answers = lwsim::cli::readAnswersFile(*a.answers, error);
        if (!answers) {
            std::fprintf(stderr, "lwsim run: %s\n", error.c_str());
            return lwsim::cli::kExitBadInput;
        }
    }

    lwsim::LayoutOptions options;
    options.loadModules = false;
    lwsim::LayoutSession session(options);
    lwsim::Host &host = session.host();
    const bool printLog = a.log;
    host.log().setEcho([printLog](const lwsim::Event &e) {
        // Messages, commands the host refused and files written, as they happen.
        const bool refused = e.kind == lwsim::EventKind::Command && !e.answer.empty();
        if (isMessage(e.kind) || refused || e.kind == lwsim::EventKind::FileWritten || lwsim::isUnanswered(e))
            std::fprintf(stderr, "%s\n", lwsim::formatEvent(e).c_str());
        if (printLog) std::fprintf(stdout, "%s\n", lwsim::formatEvent(e).c_str());
    });
    session.loadModules(a.modules ? *a.modules : lwsim::LayoutSession::programFolder());
    session.setContentDir(a.content.value_or(""));
    // The content folder is also what "Directory Info" answers for "Content" (the expression
    // library lives under it).
    if (a.content) host.setDirectory("Content", std::filesystem::absolute(*a.content, ec).string());

    lwsim::SceneError sceneError;
    if (!session.loadScene(a.scene, sceneError)) {
        std::fprintf(stderr, "lwsim run: cannot load the scene: %s\n", sceneError.text().c_str());
        return lwsim::cli::kExitBadInput;
    }
    if (answers) {
        if (auto failure = host.user().load(*answers)) {
            std::fprintf(stderr, "lwsim run: %s:%d: %s\n", a.answers->c_str(), failure->line, failure->message.c_str());
            return lwsim::cli::kExitBadInput;
        }
    }
    host.user().setYesToQuestions(a.yes);
    if (a.snapshots) {
        std::filesystem::create_directories(*a.snapshots, ec);
        if (!std::filesystem::is_directory(*a.snapshots, ec)) {
            std::fprintf(stderr, "lwsim run: %s: cannot make the snapshot folder\n", a.snapshots->c_str());
            return lwsim::cli::kExitBadInput;
        }
        if (lwsim::UiServices *ui = lwsim::UiServices::of(host)) ui->setSnapshotFolder(*a.snapshots);
    }

    lwsim::commands::LayoutCommands commands(host, session.scene());
    for (const std::string &text : a.commands)
        if (!commands.run(text)) {
            std::fprintf(stderr, "lwsim run: command \"%s\" failed: %s\n", text.c_str(), commands.lastError().c_str());
            return lwsim::cli::kExitFailed;
        }
    if (a.generic) {
        const int status = session.runGeneric(*a.generic, commands.generic(), error);
        if (status < 0) {
            std::fprintf(stderr, "lwsim run: %s\n", error.c_str());
            return lwsim::cli::kExitFailed;
        }
        if (status != AFUNC_OK) {
            std::fprintf(stderr, "lwsim run: %s did not run (activation status %d)\n", a.generic->c_str(), status);
            return lwsim::cli::kExitFailed;
        }
        // A command that opens a non-modal panel (the vantrix editor) is driven like --interface.
        driveOpenPanels(host);
    }

    if (a.interface) {
        lwsim::HandlerAttachment *handler = interfaceHandler(session.scene(), *a.interface, error);
        if (!handler) {
            std::fprintf(stderr, "lwsim run: %s\n", error.c_str());
            return lwsim::cli::kExitBadInput;
        }
        const int status = session.openInterface(*handler, error);
        if (status != AFUNC_OK) {
            std::fprintf(stderr, "lwsim run: %s\n", error.c_str());
            return lwsim::cli::kExitFailed;
        }
        driveOpenPanels(host);
    }

    if (!session.saveScene(*a.output, error)) {
        std::fprintf(stderr, "lwsim run: cannot save the scene: %s\n", error.c_str());
        return lwsim::cli::kExitFailed;
    }
    lwsim::cli::noteContentFolder("run", session, a.scene, *a.output);
    std::fflush(stdout);
    return lwsim::cli::finishSceneRun("run", session);
}

const lwsim::cli::Registration kRun{
    {"run", kUsage, "apply Layout commands and run a generic with a scripted user, then save the scene", runMain}};

}  // namespace
