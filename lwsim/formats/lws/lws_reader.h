// Reading scene files (".lws", "LWSC" versions 1 to 5) into the scene model.
//
// Both reference forms are read: the numeric one of older files (ParentObject n, GoalObject n,
// one-based) and the item-ID one ("ParentItem 1000000e", eight hex digits: the type, then the
// index). Every line the model does not hold is kept in place with its item (or with the
// scene) so that writing the scene back loses nothing; see lws_writer.h.
//
// Plug-in blocks (`Plugin <class> <n> <server>` ... `EndPlugin`) are kept as their lines with
// their owner: the scene, an item, or, for channel handlers written inside a channel's
// envelope braces, that channel. After the whole file is read, the binder is called once per
// block in file order; it may activate the server, create an instance for the owner, load it
// from the block's lines (TextLoadState in block_state.h) and return the attachment. The
// reader then attaches it (item motion and displacement handlers to the item, channel
// handlers to the channel) and the writer asks it to save in place of the kept lines. A block
// the binder does not take stays as it was read and is written back unchanged.
#pragma once

#include "lwsim/model/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim::lws {

struct PluginBlock {
    std::string className;           // "ItemMotionHandler", "ChannelHandler", "MasterHandler", ...
    int number = 0;                  // the <n> of the Plugin line (one-based among its class)
    std::string serverName;
    std::vector<std::string> lines;  // the lines between Plugin and EndPlugin, as written, without line ends
    std::string fileName;            // where the Plugin line stands
    int line = 0;                    // one-based line number of the Plugin line
};

struct PluginOwner {
    Scene *scene = nullptr;
    Item *item = nullptr;        // null for blocks of the scene itself (master handlers)
    Channel *channel = nullptr;  // channel handlers: the channel whose envelope holds the block
};

struct BindResult {
    // The loaded instance to attach; null keeps the block as its lines (server not loaded).
    std::unique_ptr<HandlerAttachment> attachment;
    // Reported as a warning when not empty (a load that failed, a server that would not start).
    std::string message;
};

using PluginBinder = std::function<BindResult(const PluginBlock &block, const PluginOwner &owner)>;

struct ReadOptions {
    PluginBinder bindPlugin;  // null: every block is kept as its lines
    // Called for every object that names a file, once its start line is read. The reader has
    // set object().resolvedPath when the file was found (an absolute path as named; a relative
    // one in the content folder, then by its file name alone there, then as named from the
    // working folder); a missing file is a warning (unless warnMissingObjects is off: the
    // caller reports them), and reading goes on.
    std::function<void(Item &object)> loadObject;
    // The folder object paths are taken in, as the host's content directory; empty: the
    // scene's own folder.
    std::string contentDir;
    bool warnMissingObjects = true;
    // Items in all, bones included: a file of a few bytes per item cannot ask for the memory of
    // millions of them. Beyond it the file is refused.
    size_t maxItems = 1'000'000;
};

struct ReadResult {
    bool ok = false;
    // "<file>:<line>: <what>" for the first error; the scene then holds what was read before it
    // and should be discarded.
    std::string error;
    int errorLine = 0;
    std::vector<std::string> warnings;  // "<file>:<line>: <what>", in order
    // Those of the warnings that say the file promised more than it holds (a motion with fewer
    // channels than it declares, a last line cut inside a keyword): the file may be cut short.
    std::vector<std::string> truncated;
    explicit operator bool() const { return ok; }
};

// Reads into a scene that holds no items yet. The scene's file name and format version are
// set from the file.
ReadResult readScene(Scene &scene, const std::string &path, const ReadOptions &options = {});
// The same over text in memory; `fileName` names it in messages and sets the scene's name.
ReadResult readSceneText(Scene &scene, std::string_view text, const std::string &fileName,
                         const ReadOptions &options = {});

// The plug-in blocks kept as lines (not taken by a binder) of an item, of one of its
// channels, or of the scene (item null), in file order.
std::vector<PluginBlock> keptPluginBlocks(const Scene &scene, const Item *item, const Channel *channel = nullptr);

}  // namespace lwsim::lws
