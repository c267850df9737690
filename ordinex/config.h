// "Ordx32.ini" and the folder it lives in with the working files.
#pragma once

#include <string>

namespace ordinex {

inline constexpr const char *kSettingsFileName = "Ordx32.ini";

// The two lines of "Ordx32.ini".
struct Settings {
    std::string editorPath;      // full path of the text editor program
    std::string sceneDirectory;  // directory of the scene handled last
};

// A text that one line of the file can hold (no line break in it).
bool storable(const std::string &text);

// A missing file reads as two empty lines.
Settings readSettings(const std::string &directory);
// Written through a temporary file; returns what went wrong, or "". A value that is not
// `storable` is written as an empty line (it would break the file's two lines).
std::string writeSettings(const std::string &directory, const Settings &settings);

// The directory the running program was started from (its executable's folder).
std::string programDirectory();

// Where "Ordx32.ini" and the working files go: `override` when given (created if need
// be), else the program's directory when it is writable, else the per-user data folder
// ($XDG_DATA_HOME/ordinex or ~/.local/share/ordinex, created if need be). "" when none of
// them can be used; `problem` then says why.
std::string chooseWorkDirectory(const std::string &programDir, const std::string &override, std::string &problem);

}  // namespace ordinex
