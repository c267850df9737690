// "Directory Info" and its defaults; "Product Info" is the host's own number.
#include "lwhost/scene.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"

#include "platform/files.h"

#include <cstdlib>
#include <string>

namespace lwsim {

namespace {

const char *dirInfo(const char *kind) {
    return guarded<const char *>(nullptr, [&]() -> const char * {
        Host *host = Host::current();
        return host && kind ? host->directory(kind) : nullptr;
    });
}

// The system's per-user data folder (on POSIX $XDG_DATA_HOME when absolute, the rule of the
// base-directory convention), else ~/.local/share.
std::string userDataDirectory() {
    if (std::string data = lwplatform::userDataDirectory(); !data.empty()) return data;
    std::string base = lwplatform::homeDirectory();
    if (base.empty()) base = ".";
    return base + "/.local/share";
}

struct DefaultFolder {
    const char *kind;
    const char *under;   // the kind whose folder holds it; null: the lwsim data folder
    const char *folder;
};
// In order: a folder's parent gets its value first, so "Images" follows a "Content" set by the user.
constexpr DefaultFolder kDefaults[] = {
    {"Install", nullptr, ""},
    {"Content", nullptr, "content"},
    {"Images", "Content", "Images"},
    {"Objects", "Content", "Objects"},
    {"Scenes", "Content", "Scenes"},
};

}  // namespace

void setDirectoryDefaults(Host &host) {
    const std::string data = userDataDirectory() + "/lwsim";
    for (const auto &d : kDefaults) {
        if (host.directory(d.kind)) continue;
        const char *parent = d.under ? host.directory(d.under) : data.c_str();
        std::string path = parent ? parent : data;
        if (d.folder[0]) path += (path.empty() || path.back() != '/' ? "/" : "") + std::string(d.folder);
        host.setDirectory(d.kind, path);
    }
}

void *dirInfoRecord() { return reinterpret_cast<void *>(&dirInfo); }

}  // namespace lwsim
