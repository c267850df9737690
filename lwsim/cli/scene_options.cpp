#include "lwsim/cli/scene_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lwsim::cli {

namespace {
constexpr std::streamsize kMaxAnswersSize = 16 << 20;
}

bool SceneOptions::take(const std::vector<std::string> &args, size_t &i, bool &ok, std::string &why) {
    const std::string &a = args[i];
    std::string *target = a == "--modules" ? &modulesDir : a == "--answers" ? &answers : nullptr;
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
    return 2;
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

std::unique_ptr<LayoutSession> SceneOptions::open(const char *command) const {
    LayoutOptions options;
    options.loadModules = false;
    auto session = std::make_unique<LayoutSession>(options);
    session->log().setEcho([](const Event &e) { std::fprintf(stderr, "%s\n", formatEvent(e).c_str()); });
    session->loadModules(modulesDir.empty() ? LayoutSession::programFolder() : modulesDir);

    if (!answers.empty()) {
        std::string why;
        const auto text = readAnswersFile(answers, why);
        if (!text) {
            std::fprintf(stderr, "lwsim %s: %s\n", command, why.c_str());
            return nullptr;
        }
        if (auto err = session->user().load(*text)) {
            std::fprintf(stderr, "lwsim %s: %s:%d: %s\n", command, answers.c_str(), err->line, err->message.c_str());
            return nullptr;
        }
    }
    SceneError error;
    if (!session->loadScene(scene, error)) {
        std::fprintf(stderr, "lwsim %s: %s\n", command, error.text().c_str());
        return nullptr;
    }
    return session;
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
