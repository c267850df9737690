/*
 * Uses the C runtime's underscore calls where descriptors and errno are wanted, and Win32 calls
 * for the rest; errnoOf translates the Win32 error of replaceFile so that callers see errno values
 * on this system too. Paths taken from the system or the environment go through forwardSlashes
 * before they are returned. entryKind rests on fileStatus and resolveLinks hands back its input,
 * so FileKind::Link is never reported here.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

namespace lwplatform {

namespace {

int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    // Unlisted errors still need a nonzero value, since replaceFile's callers read 0 as success.
    default: return EIO;
    }
}

std::string forwardSlashes(std::string path) {
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

// Without _O_BINARY the runtime would turn CR LF into LF and take a Ctrl-Z as the end of the file.
int openForReading(const std::string &path) { return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); }

int createNewFile(const std::string &path) {
    // _S_IWRITE matters after closing: without it the new file would be left read-only.
    return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool regularFileSize(int fd, std::uint64_t &size) {
    // The 64-bit structure holds sizes past 2 GB, which a 32-bit st_size could not.
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Windows has no FIFOs, and links are not followed: an entry is what _stat64 reports.
FileStatus fileStatus(const std::string &path) {
    struct _stat64 st {};
    if (::_stat64(path.c_str(), &st) != 0) return {};
    switch (st.st_mode & _S_IFMT) {
    case _S_IFREG: return {FileKind::Regular, 0};
    case _S_IFDIR: return {FileKind::Folder, 0};
    case _S_IFCHR: return {FileKind::Stream, 0};
    default: return {FileKind::Other, 0};
    }
}

FileKind entryKind(const std::string &path) { return fileStatus(path).kind; }

std::string resolveLinks(const std::string &path, int &err) {
    err = 0;
    return path;
}

int openExistingForWriting(const std::string &path) {
    // With no _O_CREAT, a missing path fails with ENOENT instead of leaving a new file behind.
    return ::_open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

void setPermissions(int, unsigned) {}

int syncToDisk(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }

// MoveFileEx replaces an existing target in one step (rename() on Windows refuses to), and
// with write-through returns only once the move is on the disk.
int replaceFile(const std::string &source, const std::string &target) {
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return errnoOf(GetLastError());
}

bool isWritableDirectory(const std::string &path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it must be ruled out
    // first.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return ::_access(path.c_str(), 2) == 0;  // 2: write permission
}

// Windows gives a new folder the permissions of its parent; there is no mode to set.
bool makePrivateDirectory(const std::string &path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

std::string programPath() {
    std::vector<char> buffer(MAX_PATH);
    while (buffer.size() <= 32768) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return "";
        // A path that fits returns its length without the null, below the buffer size. A cut one
        // returns the full size, so the buffer doubles, 260 to 520 and so on, and the call is
        // repeated.
        if (n < buffer.size()) return forwardSlashes(std::string(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
    return "";
}

std::string userDataDirectory() {
    const char *local = std::getenv("LOCALAPPDATA");
    return local && local[0] ? forwardSlashes(local) : "";
}

long processId() { return static_cast<long>(GetCurrentProcessId()); }

std::string homeDirectory() {
    if (const char *profile = std::getenv("USERPROFILE"); profile && profile[0]) return forwardSlashes(profile);
    const char *drive = std::getenv("HOMEDRIVE");
    const char *path = std::getenv("HOMEPATH");
    // The two variables are halves of one path: "C:" and "\Users\me" give "C:/Users/me". Either
    // one alone is not enough.
    if (drive && path) return forwardSlashes(std::string(drive) + path);
    return "";
}

}  // namespace lwplatform
