#include "ordinex/config.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ordinex/paths.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

bool isWritableDirectory(const std::string &dir) {
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// mkdir -p, the new folders private to the user.
bool makeDirectories(const std::string &dir) {
    if (dir.empty()) return false;
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        ::mkdir(dir.substr(0, slash).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    return isWritableDirectory(dir);
}

}  // namespace

Settings readSettings(const std::string &directory) {
    const std::string text = readFileOrEmpty(joinPath(directory, kSettingsFileName));
    const std::vector<std::string_view> lines = splitLines(text);
    Settings settings;
    if (!lines.empty()) settings.editorPath = std::string(lines[0]);
    if (lines.size() > 1) settings.sceneDirectory = std::string(lines[1]);
    return settings;
}

bool storable(const std::string &text) { return text.find_first_of("\r\n\x1a") == std::string::npos; }

std::string writeSettings(const std::string &directory, const Settings &settings) {
    std::string text;
    appendLine(text, storable(settings.editorPath) ? settings.editorPath : std::string());
    appendLine(text, storable(settings.sceneDirectory) ? settings.sceneDirectory : std::string());
    return writeFileAtomically(joinPath(directory, kSettingsFileName), text);
}

std::string programDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "";
    return directoryOf(std::string(buffer.data(), static_cast<size_t>(n)));
}

std::string chooseWorkDirectory(const std::string &programDir, const std::string &override, std::string &problem) {
    if (!override.empty()) {
        if (makeDirectories(override)) return override;
        problem = override + " cannot be used as the working folder: " + std::strerror(errno);
        return "";
    }
    if (!programDir.empty() && isWritableDirectory(programDir)) return programDir;
    std::string userDir;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        userDir = joinPath(data, "ordinex");
    } else if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        userDir = joinPath(home, ".local/share/ordinex");
    }
    if (!userDir.empty() && makeDirectories(userDir)) return userDir;
    problem = "neither the program's folder (" + programDir + ") nor a per-user data folder" +
              (userDir.empty() ? std::string() : " (" + userDir + ")") + " is writable";
    return "";
}

}  // namespace ordinex
