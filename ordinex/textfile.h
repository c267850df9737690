// Line-oriented text files: lines end at CR, CR LF or LF, a Ctrl-Z byte ends the text, and
// written lines end in CR LF. Files the user owns are replaced through a temporary file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ordinex {

// The lines of a text; a final line without a terminator counts, an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);

// The whole content of a regular file; a file that cannot be read (or is not a regular file)
// reads as empty, as the working files of a run do.
std::string readFileOrEmpty(const std::string &path);

// Appends one line and its CR LF terminator.
inline void appendLine(std::string &out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

// Writes bytes to a temporary file beside `path` and renames it into place, so `path` is
// never half-written. Only a regular file (or nothing) is replaced: a FIFO or character
// device (/dev/null, /dev/stdout) takes the bytes directly, a folder or other node is
// refused, and through a symbolic link the file it points to is replaced in its own folder.
// On Windows only character devices (NUL) take the bytes directly, and links are not
// followed.
// Returns an empty text on success, else what went wrong.
std::string writeFileAtomically(const std::string &path, std::string_view bytes);

// Moves the file `from` to `to` by the rule of `writeFileAtomically`: renamed over a regular
// file (or nothing), through a symbolic link over the file it points to; a FIFO or character
// device takes its bytes. `from` is gone afterwards unless something went wrong.
std::string moveFileInto(const std::string &from, const std::string &to);

// Removes the temporary file of a write in progress; safe to call from a signal handler.
void removePendingTempFile() noexcept;

}  // namespace ordinex
