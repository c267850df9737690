#include "ordinex/plugins.h"

#include <array>

namespace ordinex {

namespace {

// Servers of this project whose saved data is known, and which of its lines (1-based,
// counted from the line after "Plugin") hold an item ID. The expression engine's blocks
// name items only inside expression texts, by name; the follower stores its two sources.
struct KnownServer {
    std::string_view name;
    std::array<int, 2> idLines;  // 0: unused
};

constexpr KnownServer kKnownServers[] = {
    {"Trailwright", {2, 3}},
    {"Vantrix", {0, 0}},
    {"Vtx_Channeler", {0, 0}},
    {"Vantrix_Morph", {0, 0}},
};

const KnownServer *knownServer(std::string_view name) {
    for (const KnownServer &server : kKnownServers)
        if (server.name == name) return &server;
    return nullptr;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view skipWord(std::string_view s) {
    s = trimmed(s);
    const size_t blank = s.find_first_of(" \t");
    return blank == std::string_view::npos ? std::string_view() : trimmed(s.substr(blank));
}

bool opensBlock(std::string_view line) { return startsWith(trimmed(line), "Plugin "); }
bool closesBlock(std::string_view line) { return trimmed(line) == "EndPlugin"; }

}  // namespace

std::string_view pluginServer(std::string_view pluginLine) {
    return skipWord(skipWord(skipWord(pluginLine)));
}

void scanPluginBlocks(Scene &scene) {
    const std::vector<std::string_view> &lines = scene.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!opensBlock(lines[i])) continue;
        if (scene.lineKinds.empty()) scene.lineKinds.assign(lines.size(), LineKind::Scene);
        const KnownServer *server = knownServer(pluginServer(lines[i]));
        if (server == nullptr) ++scene.foreignPluginBlocks;
        // The block's data runs to the first "EndPlugin", as the host hands it to the server.
        size_t j = i + 1;
        for (; j < lines.size() && !closesBlock(lines[j]); ++j) {
            const int offset = static_cast<int>(j - i);
            const bool isId = server != nullptr && (server->idLines[0] == offset || server->idLines[1] == offset);
            scene.lineKinds[j] = isId ? LineKind::PluginItemId : LineKind::InPlugin;
        }
        i = j;
    }
}

}  // namespace ordinex
