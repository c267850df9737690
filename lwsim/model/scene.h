// The scene model of the simulated Layout: frame settings, the items of each kind in the
// host's order, the channel groups, free envelopes, the interface state, and the evaluation
// of motion at any time (envelopes, then channel handlers, then item motion handlers).
#pragma once

#include "lwsim/model/item.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lwsim {

struct SceneSettings {
    int firstFrame = 1, lastFrame = 60, frameStep = 1;
    int previewFirstFrame = 0, previewLastFrame = 60, previewFrameStep = 1;
    int currentFrame = 0;
    double framesPerSecond = 30.0;
};

// Layout's interface state that modules may read ("LW Interface Info").
struct InterfaceState {
    double currentTime = 0.0;
    std::vector<Item *> selection;  // in selection order
    unsigned int generalFlags = 0;  // LWGENF_*
    unsigned int displayFlags = 0;
    int boxThreshold = 0;
    bool dynamicUpdate = true;
};

// An item's local motion at one time.
struct Motion {
    Vec3 position{};
    Vec3 rotation{};  // h, p, b in radians
    Vec3 scaling{1.0, 1.0, 1.0};
};

// Told what an evaluation reads and where the guard stops a cycle; the host's own view of
// which items a module's handlers depend on (lwsim deps, the cycle warnings of lwsim play).
// `reader` is the item being evaluated, `readerChannel` the channel when a channel handler
// runs (null while item motion handlers run).
class EvaluationWatcher {
public:
    virtual ~EvaluationWatcher() = default;
    // A module asked for a parameter (LWIP_*) of an item.
    virtual void itemRead(const Item *reader, const Channel *readerChannel, const Item *read, int code) = 0;
    // A module asked for a channel's value or evaluated its envelope.
    virtual void channelRead(const Item *reader, const Channel *readerChannel, const Channel *read) = 0;
    // An item was asked for while it was being evaluated at that time (or the depth limit
    // was reached with an item on the way twice): `chain` runs from it through the items
    // that read each other back to it, so it is first and last. Keyed values were given.
    virtual void cycle(const std::vector<const Item *> &chain, double time) = 0;
};

// Ids that changed when items were removed or reordered: (old, new) pairs, new 0 when gone.
using IdChanges = std::vector<std::pair<LWItemID, LWItemID>>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // Scene-wide settings and identity.
    const SceneSettings &settings() const { return settings_; }
    void setSettings(const SceneSettings &s);
    double framesPerSecond() const { return settings_.framesPerSecond > 0 ? settings_.framesPerSecond : 30.0; }
    int frameAt(double t) const;       // nearest frame of a time
    double timeOf(double frame) const;  // frame / fps
    const std::string &name() const { return name_; }
    const std::string &fileName() const { return fileName_; }
    void setFileName(const std::string &path);  // the name follows: file name without folder and extension
    int formatVersion() const { return formatVersion_; }
    void setFormatVersion(int v) { formatVersion_ = v; }
    uint64_t revision() const { return revision_; }

    // Items of each kind in the host's order; bones are held by their objects.
    const std::vector<std::unique_ptr<Item>> &objects() const { return objects_; }
    const std::vector<std::unique_ptr<Item>> &lights() const { return lights_; }
    const std::vector<std::unique_ptr<Item>> &cameras() const { return cameras_; }
    const std::vector<std::unique_ptr<Item>> &itemsOf(ItemKind kind) const;  // bones: none
    size_t itemCount() const;  // all kinds, bones included

    Item *addObject(const std::string &path, int layer = 1);  // named after the file
    Item *addNull(const std::string &name);
    Item *addLight(const std::string &name, int type = 0);
    Item *addCamera(const std::string &name);
    Item *addBone(Item *object, const std::string &name);    // parented to the object
    Item *addChildBone(Item *parentBone, const std::string &name);
    // A copy of the item (settings, envelopes, handlers through their copy) placed after the
    // last item of its kind; null with a message when a handler cannot be copied.
    Item *cloneItem(const Item &item, const std::string &name, std::string &error);
    // Removes an item with its bones; children move to its parent. The ids of the items
    // after it change: the returned pairs say how (the removed ones map to 0).
    IdChanges removeItem(Item *item);

    // Links; false with a reason when the link is not allowed (a cycle, a bone of another
    // object, an item of another scene).
    bool setParent(Item *item, Item *parent, std::string *why = nullptr);
    bool setTarget(Item *item, Item *target, std::string *why = nullptr);
    bool setGoal(Item *item, Item *goal, std::string *why = nullptr);
    bool rename(Item *item, const std::string &name);

    Item *item(LWItemID id) const;  // null for an unknown id
    // First item of that name in the order cameras, objects, bones (object by object), lights.
    Item *findByName(std::string_view name) const;
    Item *first(ItemKind kind, const Item *object = nullptr) const;  // bones: of that object
    Item *next(const Item *item) const;
    Item *firstChild(const Item *parent) const;
    Item *nextChild(const Item *parent, const Item *child) const;
    std::vector<Item *> children(const Item *parent) const;
    // Every item in the host's list order: objects each followed by its bones, lights, cameras.
    std::vector<Item *> allItems() const;

    Item *renderCamera() const;  // the chosen one, else the first camera
    void setRenderCamera(Item *camera);

    // The points and polygons of every object's mesh, kept as objects and meshes come and go.
    long long meshPoints() const { return registry_.meshPoints; }
    long long meshPolygons() const { return registry_.meshPolygons; }
    // Told after every change of what the scene's summary shows: settings, file name, items
    // added or removed, meshes, cameras. Held weakly: it ends with its owner.
    void setSummaryListener(std::weak_ptr<const std::function<void()>> listener);

    // Channel groups: the roots are the items' groups, then custom groups.
    const std::vector<ChannelGroup *> &rootGroups() const { return rootGroups_; }
    ChannelGroup *createGroup(ChannelGroup *parent, const std::string &name);
    bool destroyGroup(ChannelGroup *group);  // custom groups only
    // An envelope in a new channel of the group, or a free envelope without a group.
    Envelope *createEnvelope(ChannelGroup *group, const std::string &name, int type);
    bool destroyEnvelope(Envelope *env);  // not the items' motion envelopes
    bool isLive(const ChannelGroup *g) const { return registry_.groups.count(g) != 0; }
    bool isLive(const Channel *c) const { return registry_.hasChannel(c); }
    bool isLive(const Envelope *e) const { return registry_.hasEnvelope(e); }

    InterfaceState &interface() { return interface_; }
    const InterfaceState &interface() const { return interface_; }

    // Evaluation at time t. Asking again for an item (or channel) while it is being
    // evaluated at the same t gives its values before its handlers ran; nested evaluation
    // deeper than kMaxEvaluationDepth gives keyed values without handlers.
    static constexpr int kMaxEvaluationDepth = 32;
    Motion motion(const Item *item, double t);
    Motion keyedMotion(const Item *item, double t) const;  // envelopes only
    double channelValue(const Channel *channel, double t);
    // Item parameter query by code (LWIP_*): 1 position, 2 right, 3 up, 4 forward (the item's
    // axes in world space), 5 rotation, 6 scaling, 7 pivot, 8 world position, 9-11 the world
    // axes in the item's frame, 12 pivot rotation.
    Vec3 param(const Item *item, int code, double t);
    // The points of an object's mesh at time t, in scan order and in the object's own frame,
    // after its displacement handlers moved them (base positions without handlers or mesh:
    // empty). A handler that asks for world coordinates gets and returns them in world space.
    std::vector<Vec3> deformedPoints(const Item *object, double t);
    // The envelope service evaluated an envelope (told to the watcher when it is a channel's).
    void noteEnvelopeRead(const Envelope *envelope);
    // Null: nobody is told (the default).
    void setWatcher(EvaluationWatcher *watcher) { watcher_ = watcher; }

    FileData *fileData() const { return fileData_.get(); }
    void setFileData(std::unique_ptr<FileData> d) { fileData_ = std::move(d); }

    // Called with the id changes after items were removed (the host renumbers handlers).
    std::function<void(const IdChanges &)> onIdsChanged;

private:
    struct ActiveEvaluation {
        const Item *item;
        const Channel *channel;
        double time;
        Motion keyed;  // item evaluations: the values before handlers
    };
    struct MotionContext;

    std::vector<std::unique_ptr<Item>> &listOf(ItemKind kind);
    Item *place(std::unique_ptr<Item> item);
    void renumber();
    const ActiveEvaluation *active(const Item *item, const Channel *channel, double t) const;
    // The innermost evaluation's item and channel, for the watcher; false outside any.
    bool evaluating(const Item *&item, const Channel *&channel) const;
    void reportCycle(const Item *item, double t) const;
    void reportDepthLimit(const Item *item, double t) const;
    Vec3 paramWith(const Item *item, int code, double t, const Motion *own);
    Motion motionOf(const Item *item, double t, const Item *self, const Motion *own);
    // The access calls take no context: they act on the evaluation running now (the innermost
    // one, since a handler's queries of other items run their evaluations inside its own).
    static void motionGetParam(LWItemParam param, LWTime t, LWDVector out);
    static void motionSetParam(LWItemParam param, const LWDVector value);
    static void channelGet(LWChannelID chan, LWTime t, double *value);
    static void channelSet(LWChannelID chan, const double value);
    static const char *channelName(LWChannelID chan);

    ModelRegistry registry_;
    SceneSettings settings_;
    std::string name_, fileName_;
    int formatVersion_ = 5;
    uint64_t revision_ = 0;
    std::vector<std::unique_ptr<Item>> objects_, lights_, cameras_;
    std::vector<ChannelGroup *> rootGroups_;
    std::vector<std::unique_ptr<ChannelGroup>> customGroups_;  // custom root groups
    std::vector<std::unique_ptr<Envelope>> freeEnvelopes_;
    Item *renderCamera_ = nullptr;
    InterfaceState interface_;
    std::vector<ActiveEvaluation> active_;
    EvaluationWatcher *watcher_ = nullptr;
    std::unique_ptr<FileData> fileData_;
};

}  // namespace lwsim
