/*
 * Holds one scene together with the plugin instances attached to its items and channels, and
 * carries it through loading, editing and saving. Construction installs the services before
 * modules are loaded; each later load drops the old scene, installs a new one and reads the file
 * into it, turning plugin blocks into live instances through callbacks given to the reader.
 * Attaching a handler by hand takes the same path through makeInstance(). When the scene reports
 * changed item ids, the handlers of its items and channels are told. Problems that do not stop an
 * operation go to the host's log, the others to the caller's error argument.
 */
#include "lwsim/layout/layout_session.h"

#include "lwsim/layout/loaded_layer.h"

#include "lwhost/module.h"
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/formats/lws/block_state.h"
#include "lwsim/formats/lws/lws_reader.h"
#include "lwsim/formats/lws/lws_writer.h"
#include "lwsim/services/scene_services.h"
#include "lwsim/ui/ui_services.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>

namespace lwsim {

namespace {

// The version and the record from localRecord() go into the same activate() call, so both switches
// must choose alike for a class.
int classVersion(HandlerClass cls) {
    switch (cls) {
    case HandlerClass::ItemMotion: return LWITEMMOTION_VERSION;
    case HandlerClass::Channel: return LWCHANNEL_VERSION;
    default: return LWDISPLACEMENT_VERSION;
    }
}

void *localRecord(HandlerRecords &r, HandlerClass cls) {
    switch (cls) {
    case HandlerClass::ItemMotion: return &r.motion;
    case HandlerClass::Channel: return &r.channel;
    default: return &r.displacement;
    }
}

// "file:12: what" -> line 12 and "what"; other texts are kept whole.
void splitReaderError(const std::string &text, const std::string &file, SceneError &out) {
    // Set first, so that each early return below leaves the whole text as the message and the line
    // as the caller had it.
    out.file = file;
    out.message = text;
    const std::string prefix = file + ":";
    if (text.compare(0, prefix.size(), prefix) != 0) return;
    if (text.compare(prefix.size(), 1, " ") == 0) {  // "file: what", no line
        out.message = text.substr(prefix.size() + 1);
        return;
    }
    size_t i = prefix.size(), digits = 0;
    int line = 0;
    // Nine digits at most, since 999999999 still fits an int. A longer number stops the loop on a
    // digit, the ": " test below fails and the text is kept whole.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 9) {
        line = line * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || text.compare(i, 2, ": ") != 0) return;
    out.line = line;
    out.message = text.substr(i + 2);
}

// Calls fn for a group's own channels first, then descends into its subgroups.
void forEachChannel(ChannelGroup &group, const std::function<void(Channel &)> &fn, int depth = 0) {
    if (depth > 64) return;  // groups nest only as deep as modules make them
    for (const auto &c : group.channels()) fn(*c);
    for (const auto &g : group.groups()) forEachChannel(*g, fn, depth + 1);
}

}  // namespace

std::string SceneError::text() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

// The Scene has to exist before install(), which dereferences it. Modules that fail to load do not
// fail the construction; they are logged and kept in moduleFailures_.
LayoutSession::LayoutSession(const LayoutOptions &options) : scene_(std::make_unique<Scene>()) {
    installUiServices(host_);
    install();
    if (options.loadModules) loadModules(options.modulesDir.empty() ? programFolder() : options.modulesDir);
}

// Runs while host_ and its modules are still alive, as members are destroyed only after this body.
LayoutSession::~LayoutSession() { dropScene(); }

// Instances are destroyed while their modules are loaded; the services answer for no scene
// meanwhile, since the items are going away under them.
void LayoutSession::dropScene() {
    if (SceneServices *s = SceneServices::of(host_)) s->clearScene();
    // scene_ is null from here on. loadScene() puts a new Scene in place and calls install()
    // straight after, before anything uses it.
    scene_.reset();
}

// Needed again for each new Scene: both the services and the callback are tied to that one object.
void LayoutSession::install() {
    installSceneServices(host_, *scene_);
    scene_->onIdsChanged = [this](const IdChanges &changes) { renumber(changes); };
}

// Empty when the link cannot be read; loadModules() then takes the current folder.
std::string LayoutSession::programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Returns the failures of this call alone, while moduleFailures_ gathers those of all calls.
std::vector<std::string> LayoutSession::loadModules(const std::string &dir) {
    std::vector<std::string> failures = host_.modules().loadFolder(dir.empty() ? "." : dir);
    for (const auto &f : failures) {
        log().append(Event{EventKind::Error, "Modules", f, "", ""});
        moduleFailures_.push_back(f);
    }
    return failures;
}

namespace {

// Holds either an attachment or an error text; a null attachment is how callers recognise failure.
struct Binding {
    std::unique_ptr<HandlerAttachment> attachment;
    std::string error;
};

}  // namespace

// One instance of a server for a context, loaded from the lines.
static Binding makeInstance(Host &host, HandlerClass cls, const std::string &serverName, void *context,
                            const std::vector<std::string> &lines) {
    Binding out;
    const std::string className = handlerClassName(cls);
    const Server *server = host.modules().find(className, serverName);
    if (!server) {
        out.error = serverName + " (" + className + ") is not loaded";
        return out;
    }
    // On the heap and shared, because the callbacks that activation fills in are needed by the
    // attachment after this function returns.
    auto records = std::make_shared<HandlerRecords>();
    const int status = host.activate(*server, classVersion(cls), localRecord(*records, cls));
    if (status != AFUNC_OK) {
        out.error = serverName + " (" + className + ") did not start (activation status " + std::to_string(status) + ")";
        return out;
    }
    if (!records->inst.create) {
        out.error = serverName + " (" + className + ") has no create function";
        return out;
    }
    // Stays null when create fails without giving a reason; the general text below is used then.
    LWError err = nullptr;
    LWInstance inst = records->inst.create(records->inst.priv, context, &err);
    if (!inst) {
        out.error = serverName + ": " + (err ? err : "the instance could not be created");
        return out;
    }
    auto attachment = std::make_unique<HandlerAttachment>(cls, serverName, records, inst);
    // Skipped only when there are no lines and the handler has no load callback. A handler with
    // one is called even for an empty list.
    if (!lines.empty() || records->inst.load) {
        lws::TextLoadState state(lines);
        if (LWError e = attachment->load(state.state())) {
            out.error = serverName + ": " + e;
            return out;  // the attachment's destructor destroys the instance
        }
    }
    out.attachment = std::move(attachment);
    return out;
}

HandlerAttachment *LayoutSession::attachToItem(Item &item, const std::string &className, const std::string &serverName,
                                               const std::vector<std::string> &lines, std::string &error) {
    HandlerClass cls;
    // Channel handlers are refused here because their context is a channel, while this method
    // passes an item id.
    if (!handlerClassByName(className, cls) || cls == HandlerClass::Channel) {
        error = className + " is not a class of item handlers";
        return nullptr;
    }
    Binding b = makeInstance(host_, cls, serverName, item.id(), lines);
    if (!b.attachment) {
        error = b.error;
        return nullptr;
    }
    auto &list = cls == HandlerClass::ItemMotion ? item.motionHandlers() : item.displacementHandlers();
    // The list owns the attachment through a unique_ptr, so the returned pointer outlives a
    // regrowth of the list, but not the removal of the handler or the dropping of the scene.
    list.push_back(std::move(b.attachment));
    return list.back().get();
}

HandlerAttachment *LayoutSession::attachToChannel(Channel &channel, const std::string &serverName,
                                                  const std::vector<std::string> &lines, std::string &error) {
    Binding b = makeInstance(host_, HandlerClass::Channel, serverName, &channel, lines);
    if (!b.attachment) {
        error = b.error;
        return nullptr;
    }
    channel.handlers().push_back(std::move(b.attachment));
    return channel.handlers().back().get();
}

// On failure the lines written so far are still returned, so callers must look at the error. It is
// not cleared on success and should be empty beforehand.
std::vector<std::string> LayoutSession::savedLines(HandlerAttachment &handler, std::string &error) {
    lws::TextSaveState state;
    if (LWError e = handler.save(state.state())) error = handler.serverName() + ": " + e;
    return state.take();
}

// Replaces the scene whether or not reading succeeds: after a failure the session holds a new,
// empty scene, not the previous one. Pointers to items, channels or handlers taken earlier are
// invalid in both cases.
bool LayoutSession::loadScene(const std::string &path, SceneError &error) {
    // The old scene's instances go first, as when Layout clears the scene.
    dropScene();
    scene_ = std::make_unique<Scene>();
    install();
    // Class and name of servers already reported as not loaded. Three blocks of one such server
    // give one warning, while three blocks of a loaded server that fail give three, as each can
    // fail for its own reason.
    std::set<std::string> reported;
    lws::ReadOptions options;
    options.bindPlugin = [this, &reported](const lws::PluginBlock &block, const lws::PluginOwner &owner) {
        lws::BindResult result;
        HandlerClass cls;
        if (!handlerClassByName(block.className, cls)) return result;  // other classes are kept
        void *context = nullptr;
        if (cls == HandlerClass::Channel) {
            if (!owner.channel) return result;
            context = owner.channel;
        } else {
            if (!owner.item) return result;
            context = owner.item->id();
        }
        Binding b = makeInstance(host_, cls, block.serverName, context, block.lines);
        if (b.attachment) {
            result.attachment = std::move(b.attachment);
        } else if (host_.modules().find(block.className, block.serverName)) {
            result.message = b.error + "; the block is kept as it stands";
        } else if (reported.insert(block.className + " " + block.serverName).second) {
            result.message = b.error + "; its blocks are kept as they stand";
        }
        return result;
    };
    std::vector<std::string> objectWarnings;
    missingObjects_.clear();
    // Maps a path to its index in missingObjects_, which keeps the order of first appearance. An
    // index stays good when the vector grows.
    std::map<std::string, size_t> missingAt;
    options.contentDir = contentDir_;
    options.warnMissingObjects = false;  // reported below, once a file
    options.loadObject = [this, &objectWarnings, &missingAt](Item &object) {
        const std::string &file = object.object().resolvedPath;
        if (file.empty()) {
            // emplace() leaves an existing entry alone. For the paths a, b, a the indexes are 0,
            // 1, 0, and the counts end as 2 for a and 1 for b.
            auto [at, added] = missingAt.emplace(object.object().path, missingObjects_.size());
            if (added) missingObjects_.push_back({object.object().path, 0});
            ++missingObjects_[at->second].items;
            return;
        }
        lwo::ReadResult r = lwo::readObjectFile(file);
        if (!r) {
            objectWarnings.push_back(r.error.message());
            return;
        }
        // Layers count from 1 in the object settings and from 0 in this lookup, so layer 1 asks
        // for 0. A file with a single layer supplies that one whatever number was asked for.
        const lwo::Layer *layer = r.mesh->findLayer(object.object().layer - 1);
        if (!layer && r.mesh->layers.size() == 1) layer = &r.mesh->layers.front();
        if (!layer) return;
        // Taken before the mesh is moved from, since layer points into its array.
        const auto index = static_cast<size_t>(layer - r.mesh->layers.data());
        ObjectSettings s = object.object();
        s.mesh = loadedLayer(std::move(*r.mesh), index);
        object.setObject(std::move(s));
    };
    lws::ReadResult result = lws::readScene(*scene_, path, options);
    if (!result) {  // the one error says it all: warnings about the discarded scene are dropped
        splitReaderError(result.error, path, error);
        // The reader's own line number fills in only when the text carried none.
        if (error.line == 0 && result.errorLine > 0) error.line = result.errorLine;
        // Blocks bound before the error already have live instances, so the partial scene is taken
        // down in the same order as any other.
        dropScene();
        scene_ = std::make_unique<Scene>();
        install();
        return false;
    }
    for (const auto &w : result.warnings) log().append(Event{EventKind::Warning, "Scene", w, "", ""});
    // Used for the warning text only; the search itself was done by the reader.
    const std::string folder = contentDir_.empty() ? std::filesystem::path(path).parent_path().string() : contentDir_;
    for (const auto &m : missingObjects_)
        log().append(Event{EventKind::Warning, "Scene",
                           path + ": object file \"" + m.path + "\" not found in " + (folder.empty() ? "." : folder) +
                               (m.items == 1 ? "" : " (named by " + std::to_string(m.items) + " items)"),
                           "", ""});
    for (const auto &w : objectWarnings) log().append(Event{EventKind::Warning, "Scene", w, "", ""});
    return true;
}

bool LayoutSession::saveScene(const std::string &path, std::string &error) {
    if (path == "-") {  // standard output
        std::vector<std::string> warnings;
        const std::string text = lws::writeSceneText(*scene_, &warnings);
        for (const auto &w : warnings) log().append(Event{EventKind::Warning, "Scene", w, "", ""});
        // The flush is part of the check: a short text may sit in the buffer, and a failing output
        // would show up only later.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            error = "standard output: cannot write the scene";
            return false;
        }
        log().append(Event{EventKind::FileWritten, "(standard output)", "", "", ""});
        return true;
    }
    lws::WriteResult r = lws::writeScene(*scene_, path);
    // Logged before the result is tested, so that warnings are not lost when writing fails.
    for (const auto &w : r.warnings) log().append(Event{EventKind::Warning, "Scene", w, "", ""});
    if (!r) {
        error = path + ": " + r.error;
        return false;
    }
    log().append(Event{EventKind::FileWritten, path, "", "", ""});
    return true;
}

void LayoutSession::renumber(const IdChanges &changes) {
    if (changes.empty()) return;
    std::vector<LWItemID> list;
    // Two entries for a change and one for the terminator: a to b and c to d become a, b, c, d,
    // LWITEM_NULL, five in all.
    list.reserve(changes.size() * 2 + 1);
    for (const auto &[from, to] : changes) {
        list.push_back(from);
        list.push_back(to);
    }
    list.push_back(LWITEM_NULL);
    auto tell = [&](std::vector<std::unique_ptr<HandlerAttachment>> &handlers) {
        for (auto &h : handlers) h->changeID(list.data());
    };
    // Each handler gets the full list, not just the change of its own item, as it may refer to
    // other items.
    for (Item *item : scene_->allItems()) {
        tell(item->motionHandlers());
        tell(item->displacementHandlers());
    }
    for (ChannelGroup *g : scene_->rootGroups()) forEachChannel(*g, [&](Channel &c) { tell(c.handlers()); });
}

// Returns -1 when no such generic is loaded, otherwise the activation status; error is set only
// when that is not AFUNC_OK.
int LayoutSession::runGeneric(const std::string &serverName, LWLayoutGeneric *generic, std::string &error) {
    const Server *server = host_.modules().find(LWLAYOUTGENERIC_CLASS, serverName);
    if (!server) {
        error = "No generic named \"" + serverName + "\" is loaded";
        return -1;
    }
    int accepted = 0;
    // Generics that refuse the newest version are offered version 2.
    const int status = host_.activateAnyVersion(*server, kNewestGenericVersion, 2, generic, &accepted);
    if (status != AFUNC_OK) error = serverName + ": the generic failed (activation status " + std::to_string(status) + ")";
    return status;
}

// Returns -1 without a matching server, the activation status when that fails, and AFUNC_BADLOCAL
// when the panel function reports a problem. The interface server is looked up under the handler's
// own name, in the interface class paired with its handler class.
int LayoutSession::openInterface(HandlerAttachment &handler, std::string &error) {
    struct Row {
        HandlerClass handlerClass;
        const char *interfaceClass;
    };
    static const Row kRows[] = {{HandlerClass::ItemMotion, LWITEMMOTION_ICLASS},
                                {HandlerClass::Channel, LWCHANNEL_ICLASS},
                                {HandlerClass::Displacement, LWDISPLACEMENT_ICLASS}};
    // Stays null for a class without a row; the lookup is then skipped and the message says
    // "interface" instead.
    const char *cls = nullptr;
    for (const Row &r : kRows)
        if (r.handlerClass == handler.handlerClass()) cls = r.interfaceClass;
    const Server *server = cls ? host_.modules().find(cls, handler.serverName()) : nullptr;
    if (!server) {
        error = "\"" + handler.serverName() + "\" has no " + (cls ? cls : "interface") + " server";
        return -1;
    }
    // The host's interface record names the instance; interfaces that refuse the current version
    // are offered the older ones. Then the host asks for the server's own panel, as Layout does
    // when the user opens the interface.
    LWInterface ui{};
    ui.inst = handler.instance();
    const int status = host_.activateAnyVersion(*server, LWINTERFACE_VERSION, 1, &ui);
    if (status != AFUNC_OK) {
        error = handler.serverName() + ": the interface did not open (activation status " + std::to_string(status) + ")";
        return status;
    }
    // The record starts zeroed, so this is null unless activation filled it in. Without it there
    // is no panel to ask for and the call still succeeds.
    if (ui.options) {
        if (const char *problem = ui.options(ui.inst)) {
            error = handler.serverName() + ": " + problem;
            return AFUNC_BADLOCAL;
        }
    }
    return status;
}

void LayoutSession::setCurrentFrame(double frame) {
    scene_->interface().currentTime = scene_->timeOf(frame);
    if (SceneServices *s = SceneServices::of(host_)) s->interfaceInfo();
}

// Moves the session's current time and does not put it back: after a call for frame 10, frame 10
// stays current. It is set before the motion is worked out, so that both use the same time.
Motion LayoutSession::motionAt(const Item &item, double frame) {
    setCurrentFrame(frame);
    return scene_->motion(&item, scene_->timeOf(frame));
}

}  // namespace lwsim
