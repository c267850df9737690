// The file-system calls that differ between POSIX systems and Windows, behind one interface
// (files_posix.cpp, files_windows.cpp; CMake builds the one for the target). File
// descriptors are the C library's; errors come back as errno values.
#pragma once

#include <cstdint>
#include <string>

namespace lwplatform {

// Opens an existing file for reading bytes as they are (no newline translation), not
// inherited by child programs. -1 with errno set on failure.
int openForReading(const std::string &path);

// Creates `path` for writing bytes, failing with EEXIST when it exists; not inherited.
// The file gets the mode a plainly created file would have.
int createNewFile(const std::string &path);

// The size of an open file when it is a regular file (not a pipe, device or folder).
bool regularFileSize(int fd, std::uint64_t &size);

// What a path names.
enum class FileKind {
    Missing,  // nothing (or nothing that can be looked at)
    Regular,
    Folder,
    Stream,   // a FIFO or character device: takes bytes as they come, nothing to replace
    Link,     // a symbolic link (only from entryKind)
    Other,
};

struct FileStatus {
    FileKind kind = FileKind::Missing;
    unsigned permissions = 0;  // the permission bits; Windows: 0
};

// What `path` names, through its symbolic links. Windows: a character device (NUL, CON) is a
// Stream; there are no FIFOs.
FileStatus fileStatus(const std::string &path);

// What the entry `path` itself is: a symbolic link is Link, not what it points to. Windows:
// links are not told apart (the same as fileStatus).
FileKind entryKind(const std::string &path);

// The file `path` ends at through its symbolic links (at most 40 of them, as POSIX systems
// allow); a link whose file is missing gives that file's path. `err` is 0, or the errno
// value of a link that cannot be read (ELOOP: too many). Windows: `path` itself, since links
// are not followed there (a replaced link becomes a file).
std::string resolveLinks(const std::string &path, int &err);

// Opens an existing file for writing bytes as they are, neither created nor truncated, not
// inherited and never the controlling terminal: for the FIFOs and devices fileStatus calls
// Stream. -1 with errno set on failure.
int openExistingForWriting(const std::string &path);

// Gives the file open at `fd` the permission bits `permissions` (from fileStatus), so that a
// replaced file keeps them. Windows: nothing (a new file takes its folder's permissions).
void setPermissions(int fd, unsigned permissions);

// Pushes what was written to `fd` to the disk. 0, or an errno value.
int syncToDisk(int fd);

// Puts `source` in the place of `target` in one step, replacing a file already there.
// 0, or an errno value.
int replaceFile(const std::string &source, const std::string &target);

// A folder this user may create files in.
bool isWritableDirectory(const std::string &path);

// Creates one folder, private to the user where the system has such modes; false when it
// could not be made (it may exist already).
bool makePrivateDirectory(const std::string &path);

// The full path of the running program, with '/' separators; "" when unknown.
std::string programPath();

// The folder for a program's per-user data, with '/' separators; "" when none is known.
// POSIX: $XDG_DATA_HOME when absolute, else $HOME/.local/share (an absolute $HOME).
// Windows: %LOCALAPPDATA%.
std::string userDataDirectory();

// The number of this process, for names of temporary files.
long processId();

// The user's home folder ("" when none is known), with '/' separators.
std::string homeDirectory();

}  // namespace lwplatform
