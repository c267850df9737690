// Writing a file the user owns, whole or not at all, without replacing what is not a file.
// Shared by the simulated host and the modules; built into lw_platform from one source per
// platform (file_write_posix.cpp, file_write_windows.cpp).
//
// What is at the path decides how it is written:
// - nothing, or a regular file: a temporary file in the same folder, renamed over it (the
//   old file's mode and owner are kept), so a failed write leaves the old file as it was;
// - a symbolic link: the same for the file at its end, in that file's folder; the link stays;
// - a FIFO or a character device (/dev/null, a terminal), or a link to one (/dev/stdout): the
//   bytes are written straight into it; a link to one of this process's own open files
//   (/dev/stdout redirected to a file, /proc/self/fd/N) writes into that open file;
// - a folder, a socket or a block device: refused.
// On Windows there are no FIFOs and links are not followed: a character device (NUL, CON)
// is written straight into, and any other path is created or replaced as a regular file.
#ifndef LW_COMMON_FILE_WRITE_H
#define LW_COMMON_FILE_WRITE_H

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lwcommon {

// How a write to a path goes (what writeFile decides from the path).
struct WriteTarget {
    enum class Kind { Replace, Straight, OpenFile, Refuse } kind = Kind::Refuse;
    std::string path;    // Replace: the file to create or replace; Straight: what to open
    int descriptor = -1; // OpenFile: this process's descriptor
    std::string reason;  // Refuse: why
};

// What a write to `path` would do; follows at most 40 symbolic links.
WriteTarget writeTarget(const std::string &path);

// Writes what `fill` puts into the stream it is given (it returns false and a reason when it
// cannot) to `path` by the rules above. Returns the reason of a failure, or nullopt.
std::optional<std::string> writeFile(const std::string &path, const std::function<bool(std::FILE *, std::string &)> &fill);

// The same for bytes in hand.
inline std::optional<std::string> writeFile(const std::string &path, std::string_view bytes) {
    return writeFile(path, [bytes](std::FILE *f, std::string &why) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size()) return true;
        why = std::strerror(errno);
        return false;
    });
}

}  // namespace lwcommon

#endif
