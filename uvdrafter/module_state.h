// Module-wide state of uvdrafter: the host's services, the options kept between runs, and
// the lists and handles of the run in progress.
#pragma once

#include "lwhost/files.h"
#include "lwhost/images.h"
#include "lwhost/messages.h"
#include "lwhost/modeler.h"
#include "lwhost/module.h"
#include "lwhost/scene.h"
#include "lwhost/sceneobjects.h"
#include "lwhost/surfaces.h"
#include "lwhost/xpanel.h"
#include "uvdrafter/options.h"

#include <string>
#include <vector>

namespace uvdrafter {

struct HostServices {
    LWImageUtil *images = nullptr;
    LWMessageFuncs2 *messages = nullptr;
    LWFileActivateFunc *fileRequest = nullptr;
    LWXPanelFuncs *xpanel = nullptr;
    LWSurfaceFuncs *surfaces = nullptr;
    LWObjectFuncs3 *objects = nullptr;
    LWStateQueryFuncs *state = nullptr;
    LWDirInfoFunc *directories = nullptr;
};

struct ModuleState {
    HostServices host;
    Options options;
    bool optionsSet = false;  // false until the first run put the defaults in place

    // Lists built at the start of each run.
    std::vector<std::string> savers;
    std::vector<std::string> uvMaps;
    std::vector<std::string> surfaces;
    std::vector<std::string> selections;
    int object = -1;  // index of the current object in "Scene Objects 3"

    LWModCommand *command = nullptr;  // the running command's local record
    LWXPanelID form = nullptr;
};

ModuleState &moduleState();

// Binds every service the command needs; false when one is missing.
bool bindServices(GlobalFunc *global, HostServices &host);

// The whole command: start-up lists, defaults, the form. Messages go to the user.
void runCommand(ModuleState &state, LWModCommand *command);

// Start-up (startup.cpp): builds the lists; on failure shows its message and returns false.
bool buildLists(ModuleState &state);
// Option defaults for this run's lists (first run: every default; later: fix indices).
void applyDefaults(ModuleState &state);

// The form (form.cpp).
void runForm(ModuleState &state);

// Generate (generate.cpp) with the options read from the form.
void generate(ModuleState &state, Options candidate);

// Messages through "Info Messages 2".
void showError(const ModuleState &state, const char *line1, const char *line2 = nullptr);
void showInfo(const ModuleState &state, const char *line1, const char *line2 = nullptr);
void showWarning(const ModuleState &state, const char *line1, const char *line2 = nullptr);

}  // namespace uvdrafter
