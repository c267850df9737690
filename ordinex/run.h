// The program's main line: configuration, the editor and scene choices, the two questions,
// the editor run on "Edit.me" and the reordered scene, on any console.
#pragma once

#include <string>

#include "ordinex/console.h"

namespace ordinex {

struct RunSetup {
    std::string commandLine;       // the arguments, joined by blanks (a dropped scene's path)
    std::string startDirectory;    // the directory the program was started in
    std::string workDirectory;     // where "Ordx32.ini" and the working files live
    bool editorReadsNull = false;  // the editor's input is /dev/null (a scripted run)
    std::string editorOverride;    // an editor given for this run (--editor); stored when the run ends
};

// How a run ended; also the program's exit status.
enum RunResult {
    SceneWritten = 0,  // the reordered scene was written
    NoScene = 1,       // ended without writing a scene (cancelled, not a scene, editor failed)
};

RunResult runOrdinex(Console &console, const RunSetup &setup);

// The scene path carried by the arguments: their trimmed text when it ends in "LWS" in any
// case, else "" (the scene is then asked for).
std::string scenePathFromCommandLine(const std::string &commandLine);

}  // namespace ordinex
