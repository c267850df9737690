/*
 * Fills a temporary file beside the target, syncs and closes it, then renames it over the target.
 * The first failure supplies the reason and skips the remaining steps except the close, after
 * which the temporary file is removed. Until the rename, the target's old contents stay in place.
 */
#include "lwsim/formats/images/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lwsim::images {

std::optional<std::string> writeFileAtomically(const std::string &path,
                                               const std::function<bool(std::FILE *, std::string &)> &fill) {
    const std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the X's in tmpl itself, so tmpl afterwards holds the real name.
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return "cannot create a file in " + dir.string() + " (" + std::strerror(errno) + ")";
    // mkstemp makes the file private; the image gets the mode a plainly created file would
    // have, or keeps the mode of the file it replaces.
    struct stat existing;
    mode_t mode;
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so the old mask is put back at once. A mask of 022
        // gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    std::FILE *f = fdopen(fd, "wb");
    if (!f) {
        // Saved first, since close and unlink may change errno.
        std::string why = std::strerror(errno);
        close(fd);
        unlink(tmpl.c_str());
        return "cannot write " + tmpl + " (" + why + ")";
    }
    std::string reason;
    bool ok = fill(f, reason);
    if (ok && std::fflush(f) != 0) ok = false, reason = std::strerror(errno);
    // fflush empties the stdio buffer into the descriptor, so it must come before fsync.
    if (ok && fsync(fileno(f)) != 0) ok = false, reason = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) ok = false, reason = std::strerror(errno);
    if (ok && std::rename(tmpl.c_str(), path.c_str()) != 0) ok = false, reason = std::strerror(errno);
    if (!ok) {
        unlink(tmpl.c_str());
        return "cannot write " + path + (reason.empty() ? "" : " (" + reason + ")");
    }
    return std::nullopt;
}

}  // namespace lwsim::images
