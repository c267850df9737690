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
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool regularFileSize(int fd, std::uint64_t &size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

int syncToDisk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int replaceFile(const std::string &source, const std::string &target) {
    return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

bool isWritableDirectory(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool makePrivateDirectory(const std::string &path) { return ::mkdir(path.c_str(), 0700) == 0; }

std::string programPath() {
    std::vector<char> buffer(PATH_MAX + 1);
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
