// The writer on Windows: no FIFOs, no descriptors named by path, links not followed. What
// _stat64 calls a character device (NUL, CON) takes the bytes straight; a missing or regular
// file is replaced through a temporary file in its folder, moved over it with MoveFileEx
// once it is on the disk (Windows files carry no mode to keep).
#include "common/file_write.h"

#include <io.h>

#include "platform/files.h"

namespace lwcommon {

namespace {

std::string folderOf(const std::string &path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::optional<std::string> fail(const std::string &path, const std::string &why) {
    return "cannot write " + path + (why.empty() ? "" : " (" + why + ")");
}

// Runs `fill` on a stream over an open descriptor (which it closes) and flushes it.
bool fillDescriptor(int fd, const std::function<bool(std::FILE *, std::string &)> &fill, bool sync, std::string &why) {
    std::FILE *f = ::_fdopen(fd, "wb");
    if (!f) {
        why = std::strerror(errno);
        ::_close(fd);
        return false;
    }
    bool ok = fill(f, why);
    if (ok && std::fflush(f) != 0) ok = false, why = std::strerror(errno);
    if (ok && sync) {
        if (const int err = lwplatform::syncToDisk(::_fileno(f)); err != 0) ok = false, why = std::strerror(err);
    }
    if (std::fclose(f) != 0 && ok) ok = false, why = std::strerror(errno);
    return ok;
}

}  // namespace

WriteTarget writeTarget(const std::string &path) {
    WriteTarget target;
    if (path.empty()) {
        target.reason = "no file name";
        return target;
    }
    switch (lwplatform::fileStatus(path).kind) {
    case lwplatform::FileKind::Missing:
    case lwplatform::FileKind::Regular:
        target.kind = WriteTarget::Kind::Replace;
        target.path = path;
        break;
    case lwplatform::FileKind::Stream:
        target.kind = WriteTarget::Kind::Straight;
        target.path = path;
        break;
    case lwplatform::FileKind::Folder: target.reason = "it is a folder"; break;
    default: target.reason = "it is not a regular file"; break;
    }
    return target;
}

std::optional<std::string> writeFile(const std::string &path, const std::function<bool(std::FILE *, std::string &)> &fill) {
    const WriteTarget target = writeTarget(path);
    std::string why;
    if (target.kind == WriteTarget::Kind::Refuse) return fail(path, target.reason);
    if (target.kind == WriteTarget::Kind::Straight) {
        const int fd = lwplatform::openExistingForWriting(target.path);
        if (fd < 0) return fail(path, std::strerror(errno));
        if (!fillDescriptor(fd, fill, false, why)) return fail(path, why);
        return std::nullopt;
    }
    const std::string &file = target.path;
    const std::string folder = folderOf(file);
    const std::size_t slash = file.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/." + base + "." + std::to_string(lwplatform::processId()) + "-" + std::to_string(attempt);
        fd = lwplatform::createNewFile(temporary);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return "cannot create a file in " + folder + " (" + std::strerror(errno) + ")";
    bool ok = fillDescriptor(fd, fill, true, why);
    if (ok) {
        if (const int err = lwplatform::replaceFile(temporary, file); err != 0) ok = false, why = std::strerror(err);
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return fail(path, why);
    }
    return std::nullopt;
}

}  // namespace lwcommon
