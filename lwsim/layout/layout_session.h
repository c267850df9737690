// A simulated Layout: one host with the user-facing and scene services, the scene it works
// on and the modules loaded from a folder. Scenes are read and written through the LWS
// format; each plug-in block of a scene becomes a handler instance of a loaded server.
#pragma once

#include "lwhost/handler.h"
#include "lwsim/runtime/host.h"
#include "lwsim/model/scene.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lwsim {

struct LayoutOptions {
    // Folder whose "*.p" files are loaded; empty: the folder of the running program.
    std::string modulesDir;
    bool loadModules = true;  // false: no folder is read (tests register descriptors)
};

// A failure to read a scene: the file, the 1-based line (0 when none applies) and why.
struct SceneError {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "FILE:LINE: MESSAGE" (or "FILE: MESSAGE")
};

class LayoutSession {
public:
    explicit LayoutSession(const LayoutOptions &options = {});
    ~LayoutSession();  // handler instances go first, then the modules
    LayoutSession(const LayoutSession &) = delete;
    LayoutSession &operator=(const LayoutSession &) = delete;

    Host &host() { return host_; }
    Scene &scene() { return *scene_; }
    EventLog &log() { return host_.log(); }
    ScriptedUser &user() { return host_.user(); }

    // Modules that could not be loaded (or had no descriptor), one message each; they were
    // reported to the event log as errors and skipped.
    const std::vector<std::string> &moduleFailures() const { return moduleFailures_; }
    // Loads more modules from a folder; returns the failures of this call.
    std::vector<std::string> loadModules(const std::string &dir);
    // The folder of the running program ("" when it cannot be told).
    static std::string programFolder();

    // Replaces the scene by the one in the file. On failure the session keeps an empty scene
    // and the error names the file and the line.
    bool loadScene(const std::string &path, SceneError &error);
    // The folder the next scenes' object paths are taken in; empty (the default): each
    // scene's own folder.
    void setContentDir(const std::string &dir) { contentDir_ = dir; }
    const std::string &contentDir() const { return contentDir_; }
    // Object files the last scene names that were not found, each once in the order first
    // named, with how many of its items name it. Each was reported as one warning.
    struct MissingObject {
        std::string path;  // as the scene names it
        int items = 0;
    };
    const std::vector<MissingObject> &missingObjects() const { return missingObjects_; }
    // Writes the scene (atomically: a temporary file beside it, then renamed; "-" is standard
    // output); handlers write their blocks through their save.
    bool saveScene(const std::string &path, std::string &error);

    // A new handler instance of a loaded server on an item (ItemMotionHandler,
    // DisplacementHandler) or a channel (ChannelHandler): the server is activated with its
    // class's version, create gets the item or channel as its context, and `lines` (the body
    // of a scene's plug-in block, may be empty) are handed to its load. Null with a message.
    HandlerAttachment *attachToItem(Item &item, const std::string &className, const std::string &serverName,
                                    const std::vector<std::string> &lines, std::string &error);
    HandlerAttachment *attachToChannel(Channel &channel, const std::string &serverName,
                                       const std::vector<std::string> &lines, std::string &error);
    // The lines a handler's save writes (text mode).
    static std::vector<std::string> savedLines(HandlerAttachment &handler, std::string &error);

    // Tells every handler of the scene the ids that changed (changeID with the pairs).
    void renumber(const IdChanges &changes);

    // Runs a LayoutGeneric server: activated with its class's version and `generic` as its
    // local record (the command interpreter's). Returns the activation status; a server that
    // is not loaded gives -1 and a message.
    int runGeneric(const std::string &serverName, LWLayoutGeneric *generic, std::string &error);

    // Opens a handler instance's interface (the ItemMotionInterface, ChannelInterface or
    // DisplacementInterface server of the handler's name), as double-clicking the handler in
    // Layout does: activated with the instance as its local record. Returns the activation
    // status; a handler without an interface server gives -1 and a message.
    int openInterface(HandlerAttachment &handler, std::string &error);

    // Motion of an item at a frame (evaluated through its handlers), for play and tests.
    Motion motionAt(const Item &item, double frame);
    // The interface's current time follows the frame being evaluated.
    void setCurrentFrame(double frame);

private:
    void install();
    void dropScene();

    Host host_;
    std::vector<std::string> moduleFailures_;
    std::string contentDir_;
    std::vector<MissingObject> missingObjects_;
    std::unique_ptr<Scene> scene_;  // after host_: destroyed first, while the modules are loaded
};

}  // namespace lwsim
