#include "ordinex/config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ordinex/paths.h"
#include "platform/files.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

using lwplatform::isWritableDirectory;

// mkdir -p, the new folders private to the user.
bool makeDirectories(const std::string &dir) {
    if (dir.empty()) return false;
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        lwplatform::makePrivateDirectory(dir.substr(0, slash));
    lwplatform::makePrivateDirectory(dir);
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
    const std::string program = lwplatform::programPath();
    return program.empty() ? "" : directoryOf(program);
}

std::string chooseWorkDirectory(const std::string &programDir, const std::string &override, std::string &problem) {
    if (!override.empty()) {
        if (makeDirectories(override)) return override;
        problem = override + " cannot be used as the working folder: " + std::strerror(errno);
        return "";
    }
    if (!programDir.empty() && isWritableDirectory(programDir)) return programDir;
    const std::string dataDir = lwplatform::userDataDirectory();
    const std::string userDir = dataDir.empty() ? "" : joinPath(dataDir, "ordinex");
    if (!userDir.empty() && makeDirectories(userDir)) return userDir;
    problem = "neither the program's folder (" + programDir + ") nor a per-user data folder" +
              (userDir.empty() ? std::string() : " (" + userDir + ")") + " is writable";
    return "";
}

}  // namespace ordinex
