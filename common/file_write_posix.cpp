/*
 * Finds out what lies at a path and lets a caller's fill function write to it in the way that
 * suits. writeTarget follows symbolic links to a final place and classifies it without changing
 * anything; writeFile then acts on that answer. Every way of writing ends in fillDescriptor, which
 * takes over the descriptor it is given and closes it. Only the replacing way syncs to disk,
 * because a rename follows that must not put unfinished data under the final name.
 */
#include "common/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace lwcommon {

namespace detail {

// "a/b" gives "a", "/b" gives "/" rather than an empty text, and a bare "b" gives ".", so the
// result can always be joined with a slash and a name.
std::string folderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "/proc/self/fd/N", "/proc/<this pid>/fd/N" or "/dev/fd/N": descriptor N, else -1.
int ownDescriptor(const std::string &path) {
    std::string_view rest;
    // Kept in a named string because the list below only holds views, which must not outlive their
    // text.
    const std::string self = "/proc/" + std::to_string(static_cast<long>(::getpid())) + "/fd/";
    for (std::string_view prefix : {std::string_view("/proc/self/fd/"), std::string_view("/dev/fd/"),
                                    std::string_view(self)})
        if (path.size() > prefix.size() && std::string_view(path).substr(0, prefix.size()) == prefix)
            rest = std::string_view(path).substr(prefix.size());
    // At most nine digits, so the largest sum, 999999999, still fits a 32-bit int. An empty rest
    // means that no prefix matched or nothing followed it.
    if (rest.empty() || rest.size() > 9) return -1;
    int fd = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        fd = fd * 10 + (c - '0');
    }
    return fd;
}

std::optional<std::string> fail(const std::string &path, const std::string &why) {
    return "cannot write " + path + (why.empty() ? "" : " (" + why + ")");
}

// Runs `fill` on a stream over an open descriptor (which it closes) and flushes it.
bool fillDescriptor(int fd, const std::function<bool(std::FILE *, std::string &)> &fill, bool sync,
                           std::string &why) {
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        // The reason is taken before close, which may change errno.
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    bool ok = fill(f, why);
    // fsync only covers what has left the stream's buffer, so the flush comes first. The first
    // failure keeps its reason, and fclose runs in any case because it releases the descriptor.
    if (ok && std::fflush(f) != 0) ok = false, why = std::strerror(errno);
    if (ok && sync && ::fsync(::fileno(f)) != 0) ok = false, why = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) ok = false, why = std::strerror(errno);
    return ok;
}

}  // namespace detail

// What a write to `path` would do; follows at most 40 symbolic links.
WriteTarget writeTarget(const std::string &path) {
    WriteTarget target;
    if (path.empty()) {
        target.reason = "no file name";
        return target;
    }
    std::string at = path;
    // Hop 0 looks at the path itself and hop 40 at what the fortieth link leads to; a forty-first
    // link ends in the ELOOP reason.
    for (int hops = 0; hops <= 40; ++hops) {
        // Tested on each hop and before lstat: /dev/stdout may lead to /proc/self/fd/1, and
        // following that link further would end at the file behind the descriptor and replace it.
        if (const int fd = detail::ownDescriptor(at); fd >= 0) {
            target.kind = WriteTarget::Kind::OpenFile;
            target.descriptor = fd;
            return target;
        }
        struct stat st;
        // lstat looks at a link itself, not its end. A link to a missing file gets here on the
        // next hop, so the file is created where the link points.
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                target.reason = std::strerror(errno);
                return target;
            }
            target.kind = WriteTarget::Kind::Replace;  // a new file
            target.path = at;
            return target;
        }
        if (S_ISLNK(st.st_mode)) {
            char link[PATH_MAX];
            const ssize_t n = ::readlink(at.c_str(), link, sizeof link - 1);
            if (n < 0) {
                target.reason = std::strerror(errno);
                return target;
            }
            // readlink writes no terminator, which is why one byte of the buffer was held back.
            link[n] = '\0';
            // A relative link counts from the folder it lies in: "/a/b" pointing to "c/d" becomes
            // "/a/c/d".
            at = link[0] == '/' ? std::string(link) : detail::folderOf(at) + "/" + link;
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            target.kind = WriteTarget::Kind::Replace;
            target.path = at;
        } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
            target.kind = WriteTarget::Kind::Straight;
            target.path = at;
        } else {
            target.reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        }
        return target;
    }
    target.reason = std::strerror(ELOOP);
    return target;
}

// Writes what `fill` puts into the stream it is given (it returns false and a reason when it
// cannot) to `path` by the rules above. Returns the reason of a failure, or nullopt.
std::optional<std::string> writeFile(const std::string &path,
                                            const std::function<bool(std::FILE *, std::string &)> &fill) {
    const WriteTarget target = writeTarget(path);
    std::string why;
    switch (target.kind) {
    case WriteTarget::Kind::Refuse: return detail::fail(path, target.reason);
    case WriteTarget::Kind::OpenFile: {
        // fillDescriptor closes what it is given, so it gets a duplicate and the process keeps its
        // own descriptor open. Both share one file position, so the bytes continue where earlier
        // output stopped.
        const int fd = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) return detail::fail(path, std::strerror(errno));
        if (!detail::fillDescriptor(fd, fill, false, why)) return detail::fail(path, why);
        return std::nullopt;
    }
    case WriteTarget::Kind::Straight: {
        // Neither creates nor truncates, as the device or FIFO already exists. O_NOCTTY keeps a
        // terminal from becoming this process's controlling terminal. Opening a FIFO waits here
        // for a reader.
        const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return detail::fail(path, std::strerror(errno));
        if (!detail::fillDescriptor(fd, fill, false, why)) return detail::fail(path, why);
        return std::nullopt;
    }
    case WriteTarget::Kind::Replace: break;
    }
    const std::string &file = target.path;
    const std::string folder = detail::folderOf(file);
    const std::size_t slash = file.rfind('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    // In the same folder, since rename cannot cross file systems: "/a/b.txt" gives
    // "/a/.b.txt.XXXXXX". mkstemp replaces the X's in place, so the string holds the real name
    // afterwards.
    std::string temporary = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return "cannot create a file in " + folder + " (" + std::strerror(errno) + ")";
    // mkstemp makes the file private: it gets the mode a plainly created file would have, or
    // the mode and owner of the file it replaces.
    struct stat existing;
    if (::stat(file.c_str(), &existing) == 0) {
        ::fchmod(fd, existing.st_mode & 07777);
        // When the owner cannot be carried over, only the plain permission bits stay, so that a
        // set-user-ID bit does not take effect for a different owner.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) ::fchmod(fd, existing.st_mode & 0777);
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 turns
        // 0666 into 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = detail::fillDescriptor(fd, fill, true, why);
    if (ok && std::rename(temporary.c_str(), file.c_str()) != 0) ok = false, why = std::strerror(errno);
    // Until the rename succeeds the old file is untouched, so removing the temporary file is all
    // the cleanup needed.
    if (!ok) {
        ::unlink(temporary.c_str());
        return detail::fail(path, why);
    }
    return std::nullopt;
}

}  // namespace lwcommon
