/*
 * Takes path texts apart and joins them by their characters alone, without asking the file system,
 * so the paths need not exist.
 */
#include "ordinex/paths.h"

#include <cctype>
#include <filesystem>

namespace ordinex {

std::string directoryOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string &dir, const std::string &name) {
    // directoryOf gives "" for a bare name; a slash added here would move that name to the root.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string absolutePath(const std::string &path, const std::string &base) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(base) / p;
    // With base "/a/b", "../c.lws" becomes "/a/c.lws".
    std::string normal = p.lexically_normal().generic_string();
    // Normalizing keeps a final slash, which would leave fileNameOf with an empty name; the root
    // keeps its own.
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

bool endsWithNoCase(std::string_view text, std::string_view ending) {
    // Without this a shorter text would make the unsigned subtraction below wrap.
    if (text.size() < ending.size()) return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(tail[i])) != std::toupper(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

std::string sceneStem(const std::string &path) {
    // Only the extension is cut: a name that does not end in ".lws" keeps all of itself.
    return endsWithNoCase(path, ".lws") ? path.substr(0, path.size() - 4) : path;
}

}  // namespace ordinex
