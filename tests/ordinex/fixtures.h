// Small scenes written in the tests, and the whole reorder in memory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ordinex/listfile.h"
#include "ordinex/rewrite.h"
#include "ordinex/scan.h"
#include "ordinex/textfile.h"

namespace ordinex::test {

// Lines joined with `ending` after each.
inline std::string joinLines(std::initializer_list<std::string_view> lines, std::string_view ending = "\r\n") {
    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text.append(ending);
    }
    return text;
}

inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : splitLines(text)) lines.emplace_back(line);
    return lines;
}

inline Scene scanned(std::string text) {
    std::optional<Scene> scene = scanScene(std::move(text));
    if (!scene) std::abort();
    return std::move(*scene);
}

// The scene written in the order of `list` (lines of the edited "Edit.me").
inline std::string reorder(const Scene &scene, std::initializer_list<std::string_view> list, bool sortBones) {
    const Placement placement = placeObjects(scene, joinLines(list), sortBones);
    return rewriteScene(scene, placement, sortBones);
}

// The lines of `lines` that begin with one of `prefixes`, in order.
inline std::vector<std::string> linesStarting(const std::vector<std::string> &lines,
                                              std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> found;
    for (const std::string &line : lines)
        for (std::string_view prefix : prefixes)
            if (line.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(line);
                break;
            }
    return found;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ordinex-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace ordinex::test
