#include "lwsim/cli/scene_options.h"

#include "lwsim/cli/outcome.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lwsim::cli {

namespace {
constexpr std::streamsize kMaxAnswersSize = 16 << 20;

std::string folderOf(const std::string &file) {
    const std::string dir = std::filesystem::path(file).parent_path().string();
    return dir.empty() ? "." : dir;
}

bool sameFolder(const std::string &a, const std::string &b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}
}  // namespace

const char *const kSceneOptionsHelp =
    "  --modules DIR      where the modules (*.p) are (default: beside lwsim)\n"
    "  --content DIR      the content folder relative object paths are taken in, and what\n                     \"Directory Info\" gives for \"Content\" in lwsim run (default: the\n"
    "                     scene's folder)\n"
    "  --answers FILE     the scripted user's actions: set, press, key, ok, cancel, answer,\n                     file\n"
    "  --yes              answer yes (or OK) to every question the answers do not answer, such\n"
    "                     as whether to overwrite a file\n";

bool SceneOptions::take(const std::vector<std::string> &args, size_t &i, bool &ok, std::string &why) {
    const std::string &a = args[i];
    if (a == "--yes") {
        yes = true;
        ok = true;
        return true;
    }
    std::string *target = a == "--modules"   ? &modulesDir
                          : a == "--answers" ? &answers
                          : a == "--content" ? &contentDir
                                             : nullptr;
    if (!target) return false;
    if (i + 1 >= args.size()) {
        ok = false;
        why = a + " needs a value";
        return true;
    }
    *target = args[++i];
    ok = true;
    return true;
}

bool wantsHelp(const std::vector<std::string> &args) {
    for (const auto &a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

int usageError(const char *command, const std::string &why, void (*printOptions)(std::FILE *)) {
    std::fprintf(stderr, "lwsim %s: %s\n\n", command, why.c_str());
    printOptions(stderr);
    return kExitBadInput;
}

std::optional<std::string> readAnswersFile(const std::string &path, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot open the answers file", std::nullopt;
    std::string text;
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, size_t(in.gcount()));
        if (text.size() > size_t(kMaxAnswersSize)) return error = path + ": the answers file is too large", std::nullopt;
    }
    if (in.bad()) return error = path + ": cannot read the answers file", std::nullopt;
    return text;
}

bool checkModulesFolder(const char *command, const std::string &dir) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
    std::fprintf(stderr, "lwsim %s: %s: no such modules folder\n", command, dir.c_str());
    return false;
}

std::unique_ptr<LayoutSession> SceneOptions::open(const char *command, bool echo) const {
    if (!checkModulesFolder(command, modulesDir)) return nullptr;
    std::error_code ec;
    if (!contentDir.empty() && !std::filesystem::is_directory(contentDir, ec)) {
        std::fprintf(stderr, "lwsim %s: %s: no such content folder\n", command, contentDir.c_str());
        return nullptr;
    }
    std::optional<std::string> answersText;
    if (!answers.empty()) {
        std::string why;
        answersText = readAnswersFile(answers, why);
        if (!answersText) {
            std::fprintf(stderr, "lwsim %s: %s\n", command, why.c_str());
            return nullptr;
        }
    }
    LayoutOptions options;
    options.loadModules = false;
    auto session = std::make_unique<LayoutSession>(options);
    if (echo) session->log().setEcho([](const Event &e) { std::fprintf(stderr, "%s\n", formatEvent(e).c_str()); });
    session->loadModules(modulesDir.empty() ? LayoutSession::programFolder() : modulesDir);
    if (answersText) {
        if (auto err = session->user().load(*answersText)) {
            std::fprintf(stderr, "lwsim %s: %s:%d: %s\n", command, answers.c_str(), err->line, err->message.c_str());
            return nullptr;
        }
    }
    session->user().setYesToQuestions(yes);
    session->setContentDir(contentDir);
    SceneError error;
    if (!session->loadScene(scene, error)) {
        std::fprintf(stderr, "lwsim %s: %s\n", command, error.text().c_str());
        return nullptr;
    }
    return session;
}

int finishSceneRun(const char *command, LayoutSession &session, size_t fromEvent) {
    const auto &missing = session.missingObjects();
    if (!missing.empty()) {
        int items = 0;
        for (const auto &m : missing) items += m.items;
        std::fprintf(stderr, "lwsim %s: %zu object file%s not found (named by %d item%s); --content DIR says where they are\n",
                     command, missing.size(), missing.size() == 1 ? "" : "s", items, items == 1 ? "" : "s");
    }
    if (size_t left = session.user().pending())
        std::fprintf(stderr, "lwsim %s: %zu scripted action%s not used\n", command, left, left == 1 ? " was" : "s were");
    return closingStatus(command, outcomeOf(session.log(), fromEvent));
}

void noteContentFolder(const char *command, LayoutSession &session, const std::string &sceneRead,
                       const std::string &savedTo) {
    if (savedTo == "-") return;
    const std::string content = session.contentDir().empty() ? folderOf(sceneRead) : session.contentDir();
    if (sameFolder(content, folderOf(savedTo))) return;
    for (const Item *item : session.scene().allItems()) {
        if (item->kind() != ItemKind::Object || item->isNull()) continue;
        const std::string &path = item->object().path;
        if (path.empty() || std::filesystem::path(path).is_absolute()) continue;
        std::fprintf(stderr, "lwsim %s: object paths are kept as they were read (\"%s\"); they are taken in %s, so give --content %s when you open %s\n",
                     command, path.c_str(), content.c_str(), content.c_str(), savedTo.c_str());
        return;
    }
}

bool parseNumberArg(const std::string &text, double &out) {
    double v = 0;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace lwsim::cli
