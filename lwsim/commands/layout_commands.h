// The Layout command interpreter: a command text ("Name argument") is looked up in one table
// of commands and applied to the scene model. Every text is logged; an unknown command, or
// one whose argument or selection does not fit, is logged as failed and answers 0.
#pragma once

#include "lwhost/handler.h"
#include "lwsim/formats/lwo/mesh.h"
#include "lwsim/runtime/host.h"
#include "lwsim/model/scene.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim::commands {

enum class Tool { Move, Rotate };

class LayoutCommands {
public:
    LayoutCommands(Host &host, Scene &scene);
    LayoutCommands(const LayoutCommands &) = delete;
    LayoutCommands &operator=(const LayoutCommands &) = delete;

    // Runs one command text; false when it is unknown or failed (see lastError()).
    bool run(std::string_view text);
    const std::string &lastError() const { return error_; }

    // The record handed to a LayoutGeneric's activation: evaluate, and lookup with execute, run
    // commands here. Whole scenes are not saved or loaded from a generic (both answer 0).
    LWLayoutGeneric *generic() { return &generic_; }

    Tool tool() const { return tool_; }
    Host &host() { return host_; }
    Scene &scene() { return scene_; }

    // Where SkelegonsToBones finds an object's mesh; by default the object's file is read.
    using MeshSource = std::function<std::optional<lwo::Mesh>(const Item &object, std::string &error)>;
    void setMeshSource(MeshSource source) { meshSource_ = std::move(source); }
    std::optional<lwo::Mesh> meshOf(const Item &object, std::string &error) const;

    // Every command name the interpreter knows, in table order.
    static std::vector<std::string_view> names();

    // Used by the command handlers.
    void setTool(Tool t) { tool_ = t; }
    bool fail(std::string why);

private:
    static int evaluateEntry(void *data, const char *command);
    static LWCommandCode lookupEntry(void *data, const char *name);
    static int executeEntry(void *data, LWCommandCode code, int argc, const DynaValue *argv, DynaValue *result);

    Host &host_;
    Scene &scene_;
    LWLayoutGeneric generic_;
    Tool tool_ = Tool::Move;
    MeshSource meshSource_;
    std::string error_;
};

// A new instance of an item motion (or displacement) handler server on an item: the server
// is activated into fresh records and the instance comes from its create, so module-wide
// presets reach it. Null with a message when the server or the instance cannot be had.
HandlerAttachment *applyServer(Host &host, Scene &scene, Item &item, const std::string &className,
                               const std::string &serverName, std::string &error);

// Turns the skelegons of a mesh layer into bones of `object` (bases and directions from the
// points, a skelegon starting at another's tip hangs from it). Returns the new bones.
std::vector<Item *> skelegonsToBones(Scene &scene, Item &object, const lwo::Mesh &mesh, double t);

}  // namespace lwsim::commands
