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

std::string writeFileAtomically(const std::string &path, std::string_view bytes) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + "/." + base + ".tmp" + std::to_string(lwplatform::processId()) + "-" + std::to_string(attempt);
        fd = lwplatform::createNewFile(temp);
        if (fd < 0 && errno != EEXIST) return describe(path, errno);
    }
    if (fd < 0) return describe(path, EEXIST);
    if (temp.size() < sizeof g_pendingTemp) {
        std::memcpy(g_pendingTemp, temp.c_str(), temp.size() + 1);
        g_pendingSet.store(true);
    }
    int err = 0;
    size_t done = 0;
    while (done < bytes.size() && err == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else done += static_cast<size_t>(n);
    }
    if (err == 0) err = lwplatform::syncToDisk(fd);
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) err = lwplatform::replaceFile(temp, path);
    if (err != 0) ::unlink(temp.c_str());
    g_pendingSet.store(false);
    return err == 0 ? std::string() : describe(path, err);
}

}  // namespace ordinex
