/*
 * Asks the system about paths and descriptors with stat-family calls and turns failures into
 * values the caller can test: -1 with errno left set, an errno value, false, an empty string or
 * FileKind::Missing. kindOf sorts a mode for both fileStatus, whose stat follows links, and
 * entryKind, whose lstat does not. Nothing is remembered between calls, so an answer describes the
 * moment it was asked.
 */
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lwplatform {

int openForReading(const std::string &path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int createNewFile(const std::string &path) {
    // O_EXCL makes the existence check and the creation one step, so two processes cannot both
    // create the file. The umask then cuts 0666: 022 leaves 0644.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool regularFileSize(int fd, std::uint64_t &size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode) || S_ISCHR(mode)) return FileKind::Stream;
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

}  // namespace

FileStatus fileStatus(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // 07777 drops the type bits but keeps set-user-ID, set-group-ID and sticky: 0100644 gives
    // 0644.
    return {kindOf(st.st_mode), static_cast<unsigned>(st.st_mode & 07777)};
}

FileKind entryKind(const std::string &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? kindOf(st.st_mode) : FileKind::Missing;
}

std::string resolveLinks(const std::string &start, int &err) {
    std::string path = start;
    err = 0;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A failed lstat ends the walk as well, which is how a dangling link yields its target's
        // path.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // Some file systems, /proc among them, report size 0 for a link, so 4096 is used instead.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            err = errno;
            return path;
        }
        target.resize(static_cast<size_t>(n));
        // A relative target counts from the folder of the link, not the working directory: /a/b
        // pointing to c/d becomes /a/c/d.
        if (target.empty() || target[0] != '/') {
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
    err = ELOOP;
    return path;
}

int openExistingForWriting(const std::string &path) { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

void setPermissions(int fd, unsigned permissions) { ::fchmod(fd, static_cast<mode_t>(permissions)); }

int syncToDisk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int replaceFile(const std::string &source, const std::string &target) {
    return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

bool isWritableDirectory(const std::string &path) {
    struct stat st {};
    // Creating an entry needs search permission (X_OK) on the folder as well as write permission.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool makePrivateDirectory(const std::string &path) { return ::mkdir(path.c_str(), 0700) == 0; }

std::string programPath() {
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink writes no terminating null, so the string is built from the count it returns.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "";
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string userDataDirectory() {
    if (const char *data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') return data;
    if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + (std::string(home).back() == '/' ? "" : "/") + ".local/share";
    return "";
}

long processId() { return static_cast<long>(::getpid()); }

std::string homeDirectory() {
    if (const char *home = std::getenv("HOME"); home && home[0]) return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

}  // namespace lwplatform
