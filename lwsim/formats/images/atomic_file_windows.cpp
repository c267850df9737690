/*
 * Claims an unused temporary name beside the target, lets the callback fill that file, then syncs,
 * closes and moves it into place. After the first failure only the close still runs, and the
 * temporary file is deleted before the reason is returned.
 */
#include "lwsim/formats/images/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <io.h>

#include "platform/files.h"

namespace lwsim::images {

// A temporary file in the target's folder (Windows files carry no mode to keep), moved over
// the target with MoveFileEx once it is complete and on the disk.
std::optional<std::string> writeFileAtomically(const std::string &path,
                                               const std::function<bool(std::FILE *, std::string &)> &fill) {
    const std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string stem = (dir / ("." + target.filename().string() + ".")).string();
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Process 1234 writing a.png tries .a.png.1234-0 first, then .a.png.1234-1.
        temp = stem + std::to_string(lwplatform::processId()) + "-" + std::to_string(attempt);
        fd = lwplatform::createNewFile(temp);
        // Only a name already taken is worth another number; other errors end the loop with errno
        // kept for the message.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return "cannot create a file in " + dir.string() + " (" + std::strerror(errno) + ")";
    std::FILE *f = ::_fdopen(fd, "wb");
    if (!f) {
        std::string why = std::strerror(errno);
        ::_close(fd);
        std::remove(temp.c_str());
        return "cannot write " + temp + " (" + why + ")";
    }
    std::string reason;
    bool ok = fill(f, reason);
    if (ok && std::fflush(f) != 0) ok = false, reason = std::strerror(errno);
    if (ok) {
        // syncToDisk returns its error code, so the reason comes from that value and not from
        // errno.
        if (const int err = lwplatform::syncToDisk(::_fileno(f)); err != 0) ok = false, reason = std::strerror(err);
    }
    // The close runs even after a failure, but an earlier reason is kept. It comes before the move
    // because Windows generally refuses to move an open file.
    if (std::fclose(f) != 0 && ok) ok = false, reason = std::strerror(errno);
    if (ok) {
        if (const int err = lwplatform::replaceFile(temp, path); err != 0) ok = false, reason = std::strerror(err);
    }
    if (!ok) {
        std::remove(temp.c_str());
        return "cannot write " + path + (reason.empty() ? "" : " (" + reason + ")");
    }
    return std::nullopt;
}

}  // namespace lwsim::images
