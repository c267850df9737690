// The options file in the host's install folder: read, then written anew in the current
// format with the values in force.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/file_write.h"
#include "host/vantrix.h"
#include "lwhost/platform.h"
#include "platform/files.h"

namespace vantrix {

namespace {

constexpr const char *kHeader = "Vantrix2 Options File";
constexpr const char *kOldHeader = "Vantrix Options";
constexpr int kLineCapacity = 254;
constexpr char kSeparator = LW_PATH_SEPARATOR;

// One line of at most kLineCapacity characters; the rest of a longer line is skipped.
bool readLine(std::FILE *f, std::string &line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < static_cast<std::size_t>(kLineCapacity)) line.push_back(static_cast<char>(c));
    }
    while (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// The integer after "=", when the line holds one.
bool valueAfterEquals(const std::string &line, int &value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const long v = std::strtol(line.c_str() + eq + 1, nullptr, 10);
    value = v > 1000000000L ? 1000000000 : v < -1000000000L ? -1000000000 : static_cast<int>(v);
    return true;
}

std::string currentFormat(const ModuleOptions &options) {
    char text[160];
    std::snprintf(text, sizeof text, "%s\n=======================\nNumOptimizers=%d\nLoadBinary=%d\n", kHeader,
                  options.slotCapacity, options.loadBinary);
    return text;
}

void writeAtomically(const std::string &path, const std::string &text) {
    lwcommon::writeFile(path, text);  // a file that cannot be written is left as it was
}

}  // namespace

std::string optionsPath(GlobalFunc *global) {
    if (!global) return {};
    const auto dirInfo = reinterpret_cast<LWDirInfoFunc *>(global(LWDIRINFOFUNC_GLOBAL, GFUSE_TRANSIENT));
    const char *install = dirInfo ? dirInfo("Install") : nullptr;
    if (!install || !*install) return {};
    std::string path(install);
    if (path.back() != kSeparator && path.back() != '/') path += kSeparator;
    return path + kOptionsFileName;
}

void readOptionsFile(ModuleOptions &options, const std::string &path) {
    if (path.empty()) return;
    std::string before;
    if (std::FILE *f = std::fopen(path.c_str(), "r")) {
        char chunk[256];
        for (std::size_t n; before.size() < 4096 && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            before.append(chunk, n);
        std::rewind(f);
        std::string line;
        readLine(f, line);
        const bool oldFormat = line.compare(0, std::strlen(kOldHeader), kOldHeader) == 0;
        readLine(f, line);  // the rule under the header
        int value = 0;
        if (readLine(f, line) && valueAfterEquals(line, value)) options.slotCapacity = value;
        if (!oldFormat && readLine(f, line) && valueAfterEquals(line, value)) options.loadBinary = value;
        std::fclose(f);
    }
    // Every handler start reads the file; one already in the current form is left as it is.
    const std::string text = currentFormat(options);
    if (before != text) writeAtomically(path, text);
}

void readOptions(ModuleState &state, GlobalFunc *global) { readOptionsFile(state.options, optionsPath(global)); }

}  // namespace vantrix
