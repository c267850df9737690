// The prompt for a file path that stands in for the open-file dialog: file types to choose
// from, a default extension, a starting folder, and completion of names with Tab.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ordinex/console.h"

namespace ordinex {

// The pattern of a filter that shows the files that may be run (programs have no extension here).
inline constexpr const char *kProgramsPattern = "<programs>";

struct FileFilter {
    std::string label;    // "Scene Files (*.LWS)"
    std::string pattern;  // "*.lws"; several patterns are separated by ";"
};

struct FilePrompt {
    std::vector<FileFilter> filters;
    std::string defaultExtension;  // tried, then added, when a name has no extension
    std::string startDirectory;
    std::string initialText;       // offered in the name field
    bool searchCommandPath = false;  // a bare program name may be found in PATH
};

// Draws the prompt below the stage frame and lets the user choose: the chosen path
// (absolute), or nullopt when cancelled. A name that does not exist is not taken (both the
// editor and the scene must be there): the prompt says so and asks again.
std::optional<std::string> askForFile(Console &console, const FilePrompt &prompt);

// Pattern test of the file types; case-insensitive. "*.exe" also takes any executable file,
// the programs of this platform having no extension; kProgramsPattern takes those alone.
bool filterMatches(const FileFilter &filter, const std::string &name, bool executable);

struct Completion {
    std::string text;                     // the name field after Tab
    std::vector<std::string> candidates;  // names that fit (folders end in "/")
};

// Completes the last name of `input` among the entries of its folder (relative to
// `directory`) that are folders or fit `filter`.
Completion completeName(const std::string &input, const std::string &directory, const FileFilter &filter);

struct Resolved {
    enum Kind { File, Directory, Missing } kind = Missing;
    std::string path;
};

// What an entered name means in `directory`: a folder to go into, a file (the default
// extension tried when the name has none, PATH searched for a bare program name when
// asked), or a missing file (with the default extension added when the name had none).
Resolved resolveName(const std::string &text, const std::string &directory, const FilePrompt &prompt);

}  // namespace ordinex
