// "File Request 2": the file dialog, answered by the scripted user's `file PATH`.
#include "lwhost/files.h"
#include "lwhost/module.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace lwsim {

namespace {

namespace fs = std::filesystem;

// Pairs a request type with the word the log shows for it. A type with no row in kKinds is refused
// by fileRequest before a dialog is logged.
struct RequestKind {
    int reqType;
    const char *name;
};
constexpr RequestKind kKinds[] = {
    {FREQ_LOAD, "load"}, {FREQ_SAVE, "save"}, {FREQ_DIRECTORY, "directory"}, {FREQ_MULTILOAD, "multiload"}};

const char *kindName(int reqType) {
    for (const auto &k : kKinds)
        if (k.reqType == reqType) return k.name;
    return nullptr;
}

// The strict comparison leaves room for the terminating NUL: with a capacity of 8, seven
// characters fit and eight do not.
bool fits(const std::string &s, int capacity) { return capacity > 0 && s.size() < static_cast<size_t>(capacity); }

// Does no bounds check of its own, so a string must pass fits with the buffer's capacity before it
// comes here.
void put(char *buf, const std::string &s) {
    std::memcpy(buf, s.data(), s.size());
    buf[s.size()] = '\0';
}

// The starting directory of a request, as the dialog would show it.
std::string startDirectory(const LWFileReqLocal &req) {
    // The scan stops at bufLen because the buffer may hold no terminator. A count equal to bufLen
    // means none was found, and the current directory is used, as for an empty path.
    size_t n = strnlen(req.path, static_cast<size_t>(req.bufLen));
    if (n > 0 && n < static_cast<size_t>(req.bufLen)) return std::string(req.path, n);
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

// Returns AFUNC_OK even for a cancelled or failed dialog, since the outcome is in req.result. Each
// return path logs a PanelClose to match the PanelOpen.
int request(Host &host, LWFileReqLocal &req) {
    const std::string title = req.title;
    host.log().append({EventKind::PanelOpen, title, "file request", kindName(req.reqType)});
    std::optional<UserAction> answer = host.user().takeIf(UserAction::Kind::File);
    if (!answer) {
        host.log().append({EventKind::Note, title, kNoScriptedAnswer, "file request cancelled"});
        host.log().append({EventKind::PanelClose, title, "cancel", ""});
        req.result = FREQ_CANCELLED;
        return AFUNC_OK;
    }
    // A name typed into a dialog is taken in the folder the dialog shows.
    fs::path chosen(answer->value);
    // startDirectory reads req.path, so this must run before put overwrites that buffer. With
    // "/work" there, the answer "a/../shot.lws" ends as "/work/shot.lws".
    if (chosen.is_relative()) chosen = fs::path(startDirectory(req)) / chosen;
    chosen = chosen.lexically_normal();
    std::string full = chosen.string();
    std::string dir, base;
    if (req.reqType == FREQ_DIRECTORY) {
        // Normalising keeps a trailing slash, so "/work/" is cut to "/work"; the size test keeps
        // the root "/" whole.
        if (full.size() > 1 && full.back() == '/') full.pop_back();
        dir = full;
    } else {
        if (!chosen.has_filename()) {
            host.log().append({EventKind::Error, title, "\"" + answer->value + "\" names no file", "file request failed"});
            host.log().append({EventKind::PanelClose, title, "cancel", ""});
            req.result = FREQ_FAILED;
            return AFUNC_OK;
        }
        dir = chosen.parent_path().string();
        base = chosen.filename().string();
    }
    // All three strings are checked before the first is written, so a request that fails here
    // leaves the caller's buffers as they were.
    if (!fits(dir, req.bufLen) || !fits(base, req.bufLen) || !fits(full, req.bufLen)) {
        host.log().append({EventKind::Error, title, "\"" + full + "\" is too long for the request's buffers",
                           "file request failed"});
        host.log().append({EventKind::PanelClose, title, "cancel", ""});
        req.result = FREQ_FAILED;
        return AFUNC_OK;
    }
    put(req.path, dir);
    put(req.baseName, base);
    put(req.fullName, full);
    // Buffers and result are complete before pickName is called below, so the callback can read
    // the choice.
    req.result = FREQ_CHOSEN;
    host.log().append({EventKind::PanelClose, title, "ok", full});
    // The scripted user chooses one file; a multiple load hands it to the caller's pickName.
    if (req.reqType == FREQ_MULTILOAD && req.pickName) req.pickName();
    return AFUNC_OK;
}

int fileRequest(int version, LWFileReqLocal *req) {
    return guarded(static_cast<int>(AFUNC_BADLOCAL), [&]() -> int {
        if (!req) return AFUNC_BADLOCAL;
        // Set ahead of the checks so that the early returns below leave a definite result in the
        // request.
        req->result = FREQ_FAILED;
        if (version != LWFILEREQ_VERSION) return AFUNC_BADVERSION;
        if (!req->title || !kindName(req->reqType) || !req->path || !req->baseName || !req->fullName ||
            req->bufLen <= 0)
            return AFUNC_BADLOCAL;
        Host *host = Host::current();
        if (!host) return AFUNC_BADGLOBAL;
        return request(*host, *req);
    });
}

}  // namespace

void *fileRequestRecord() { return reinterpret_cast<void *>(&fileRequest); }

}  // namespace lwsim
