// Path texts: directories, file names and the names derived from a scene's name.
#pragma once

#include <string>
#include <string_view>

namespace ordinex {

// The text before the last "/" ("/" for a file in the root, "" without a "/").
std::string directoryOf(const std::string &path);
// The text after the last "/".
std::string fileNameOf(const std::string &path);
// `path` made absolute against `base` when relative, without resolving links.
std::string absolutePath(const std::string &path, const std::string &base);
// `dir` + "/" + `name`.
std::string joinPath(const std::string &dir, const std::string &name);
// The path without a final ".lws" in any case.
std::string sceneStem(const std::string &path);
// Case-insensitive test of the last characters.
bool endsWithNoCase(std::string_view text, std::string_view ending);

}  // namespace ordinex
