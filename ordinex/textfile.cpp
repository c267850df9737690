#include "ordinex/textfile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/files.h"

namespace ordinex {

std::vector<std::string_view> splitLines(std::string_view text) {
    const size_t stop = text.find('\x1a');
    if (stop != std::string_view::npos) text = text.substr(0, stop);
    // Scene lines are seldom shorter than 8 bytes: reserving that many saves the copies of a
    // growing table (only the part used is ever touched).
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 8 + 1);
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const char *q = p;
        while (q < end && *q != '\r' && *q != '\n') ++q;
        lines.emplace_back(p, static_cast<size_t>(q - p));
        if (q < end && *q == '\r') {
            ++q;
            if (q < end && *q == '\n') ++q;
        } else if (q < end) {
            ++q;
        }
        p = q;
    }
    return lines;
}

std::string readFileOrEmpty(const std::string &path) {
    std::string bytes;
    const int fd = lwplatform::openForReading(path);
    if (fd < 0) return bytes;
    std::uint64_t size = 0;
    // A FIFO or device could block or never end: only regular files are read.
    if (!lwplatform::regularFileSize(fd, size)) {
        ::close(fd);
        return bytes;
    }
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (true) {
        if (done == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return bytes;
}

namespace {

// The temporary file of the write in progress, for removal from a signal handler.
char g_pendingTemp[4096];
std::atomic<bool> g_pendingSet{false};

std::string describe(const std::string &what, int err) {
    return what + ": " + std::strerror(err);
}

}  // namespace

void removePendingTempFile() noexcept {
    if (g_pendingSet.load()) ::unlink(g_pendingTemp);
}

namespace {

// Writes all of `bytes` to `fd`; 0 or the error.
int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

std::string writeFileAtomically(const std::string &requested, std::string_view bytes) {
    // Through a symbolic link the file it points to is replaced, in that file's folder, and
    // the link stays a link.
    int linkError = 0;
    const std::string path = lwplatform::resolveLinks(requested, linkError);
    if (linkError != 0) return describe(requested, linkError);
    const lwplatform::FileStatus existing = lwplatform::fileStatus(path);
    const bool exists = existing.kind != lwplatform::FileKind::Missing;
    if (existing.kind == lwplatform::FileKind::Stream) {
        // A pipe or a device takes the bytes as they come; there is nothing to replace.
        const int fd = lwplatform::openExistingForWriting(path);
        if (fd < 0) return describe(requested, errno);
        const int err = writeAll(fd, bytes);
        ::close(fd);
        return err == 0 ? std::string() : describe(requested, err);
    }
    if (exists && existing.kind != lwplatform::FileKind::Regular)
        return requested + ": " +
               (existing.kind == lwplatform::FileKind::Folder ? "a folder" : "something other than a file") +
               " is there, and it is not replaced";
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "/." + base + ".tmp" + std::to_string(lwplatform::processId()) + "-" + std::to_string(attempt);
        fd = lwplatform::createNewFile(temp);
        if (fd < 0 && errno != EEXIST) return describe(requested, errno);
    }
    if (fd < 0) return describe(requested, EEXIST);
    if (temp.size() < sizeof g_pendingTemp) {
        std::memcpy(g_pendingTemp, temp.c_str(), temp.size() + 1);
        g_pendingSet.store(true);
    }
    // A replaced file keeps its permissions.
    if (exists) lwplatform::setPermissions(fd, existing.permissions);
    int err = writeAll(fd, bytes);
    if (err == 0) err = lwplatform::syncToDisk(fd);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) err = lwplatform::replaceFile(temp, path);
    if (err != 0) ::unlink(temp.c_str());
    g_pendingSet.store(false);
    return err == 0 ? std::string() : describe(requested, err);
}

std::string moveFileInto(const std::string &from, const std::string &to) {
    int linkError = 0;
    const std::string path = lwplatform::resolveLinks(to, linkError);
    if (linkError != 0) return describe(to, linkError);
    const lwplatform::FileKind kind = lwplatform::fileStatus(path).kind;
    if (kind != lwplatform::FileKind::Missing && kind != lwplatform::FileKind::Regular) {
        std::string problem = writeFileAtomically(path, readFileOrEmpty(from));
        if (problem.empty()) ::unlink(from.c_str());
        return problem;
    }
    const int err = lwplatform::replaceFile(from, path);
    if (err == 0) return "";
    if (err != EXDEV) return describe(to, err);
    std::string problem = writeFileAtomically(path, readFileOrEmpty(from));  // another file system
    if (problem.empty()) ::unlink(from.c_str());
    return problem;
}

}  // namespace ordinex
