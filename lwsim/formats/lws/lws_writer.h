// Writing the scene model back as a scene file, in the reference form of the scene's format
// version (numeric before version 3, item IDs from 3 on; a scene built in code writes
// version 5).
//
// What was read is written back in place: lines the model does not hold as they stood,
// modeled lines as they stood while the model holds the same values and regenerated from the
// model when it changed. Items added since reading are written after the last item of their
// kind, removed ones are left out, and references follow the items' current places. Plug-in
// blocks of attached handlers are written by the handler's save (TextSaveState in
// block_state.h); blocks kept as lines are written unchanged.
#pragma once

#include "lwsim/model/scene.h"

#include <string>
#include <vector>

namespace lwsim::lws {

struct WriteResult {
    bool ok = false;
    std::string error;                  // why the file could not be written
    std::vector<std::string> warnings;  // handlers whose save reported an error, ...
    explicit operator bool() const { return ok; }
};

// The file's text. Warnings are appended when given.
std::string writeSceneText(const Scene &scene, std::vector<std::string> *warnings = nullptr);

// Writes the file whole or not at all (a temporary file in the same folder, renamed into
// place); an existing file is replaced only once the new one is complete.
WriteResult writeScene(const Scene &scene, const std::string &path);

}  // namespace lwsim::lws
