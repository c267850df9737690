/*
 * Builds up and takes apart the content of a scene: its items, custom channel groups and free
 * envelopes, with the links between items. New items go through place(), which gives them their
 * index and so their id; removeItem() is the way back, and since it shifts later items it
 * renumbers them and reports which ids changed. An id is thus a position, not a lasting name, and
 * the methods that take an item check membership by asking whether its id leads back to the same
 * pointer. Groups and envelopes are checked against the registry of live addresses instead.
 * Changes to what the summary shows are announced through the registry.
 */
#include "lwsim/model/scene.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lwsim {

namespace {

// Takes the text after the last slash of either kind and cuts it at its last dot: "a/ship.v2.lwo"
// gives "ship.v2". A dot in first place is kept as part of the name, so ".lwo" stays ".lwo", and a
// path ending in a slash gives an empty name.
std::string stemOf(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Handlers first, while every item and mesh they may hold on to is still there; then the
    // items before the groups and envelopes they may refer to.
    interface_.selection.clear();
    auto release = [](Item &item) {
        item.motionHandlers().clear();
        item.displacementHandlers().clear();
        // Read directly, because channelHandlers() would make the lists for an item that has none.
        if (item.channelHandlers_)
            for (auto &handlers : *item.channelHandlers_) handlers.clear();
    };
    for (auto *list : {&objects_, &lights_, &cameras_})
        for (const auto &item : *list) {
            for (const auto &bone : item->bones()) release(*bone);
            release(*item);
        }
    cameras_.clear();
    lights_.clear();
    objects_.clear();
    customGroups_.clear();
    freeEnvelopes_.clear();
}

// Replaces the settings as a whole; the frame numbers are stored as given, and a frame rate of
// zero or less is dealt with on reading, by framesPerSecond().
void Scene::setSettings(const SceneSettings &s) {
    settings_ = s;
    ++revision_;
    registry_.summaryChanged();
}

int Scene::frameAt(double t) const {
    // Adding a half before floor rounds halves upwards, for negative times too: at 30 fps, 1.25 s
    // is 37.5 and gives frame 38, while -0.5 of a frame gives 0.
    const double f = std::floor(t * framesPerSecond() + 0.5);
    // Converting a double outside the range of int is undefined, so the result is clamped first.
    // The test is written negated because a comparison with NaN is false.
    if (!(f > -2147483648.0)) return INT32_MIN;  // also NaN
    if (f > 2147483647.0) return INT32_MAX;
    return static_cast<int>(f);
}

double Scene::timeOf(double frame) const { return frame / framesPerSecond(); }

void Scene::setFileName(const std::string &path) {
    fileName_ = path;
    name_ = stemOf(path);
    registry_.summaryChanged();
}

void Scene::setRenderCamera(Item *camera) {
    renderCamera_ = camera;
    registry_.summaryChanged();
}

// Replaces the listener set before; there is one at a time.
void Scene::setSummaryListener(std::weak_ptr<const std::function<void()>> listener) {
    registry_.summaryListener = std::move(listener);
}

const std::vector<std::unique_ptr<Item>> &Scene::itemsOf(ItemKind kind) const {
    // Static, so that the reference returned for bones stays valid; bones live in their objects'
    // lists.
    static const std::vector<std::unique_ptr<Item>> kNone;
    switch (kind) {
    case ItemKind::Object: return objects_;
    case ItemKind::Light: return lights_;
    case ItemKind::Camera: return cameras_;
    default: return kNone;
    }
}

// Must not be used to change the list for bones, which is the shared constant empty one. place()
// and removeItem() therefore choose the object's own list before coming here.
std::vector<std::unique_ptr<Item>> &Scene::listOf(ItemKind kind) {
    return const_cast<std::vector<std::unique_ptr<Item>> &>(itemsOf(kind));
}

size_t Scene::itemCount() const {
    size_t n = lights_.size() + cameras_.size();
    for (const auto &o : objects_) n += 1 + o->bones_.size();
    return n;
}

// Takes ownership and appends the item to the list of its kind, or to its object's bones. A bone
// must have boneObject_ set by then. The returned pointer stays good while the lists grow, since
// they hold pointers and not the items themselves.
Item *Scene::place(std::unique_ptr<Item> item) {
    Item *raw = item.get();
    rootGroups_.push_back(&raw->group_);
    if (raw->kind_ == ItemKind::Bone) {
        auto &bones = raw->boneObject_->bones_;
        // The index is the size before the push, so indices run from 0 without gaps; id() depends
        // on it.
        raw->index_ = uint32_t(bones.size());
        bones.push_back(std::move(item));
    } else {
        auto &list = listOf(raw->kind_);
        raw->index_ = uint32_t(list.size());
        list.push_back(std::move(item));
    }
    ++revision_;
    raw->inScene_ = true;
    raw->countMesh(+1);
    registry_.summaryChanged();
    return raw;
}

Item *Scene::addObject(const std::string &path, int layer) {
    auto item = std::make_unique<Item>(&registry_, ItemKind::Object, stemOf(path));
    // Filled in before place(), which tells the summary listener, so that the listener already
    // finds the finished object.
    item->object_.path = path;
    item->object_.layer = layer;
    return place(std::move(item));
}

Item *Scene::addNull(const std::string &name) {
    auto item = std::make_unique<Item>(&registry_, ItemKind::Object, name);
    item->object_.isNull = true;
    return place(std::move(item));
}

Item *Scene::addLight(const std::string &name, int type) {
    auto item = std::make_unique<Item>(&registry_, ItemKind::Light, name);
    item->kindSettings().light.type = type;
    return place(std::move(item));
}

Item *Scene::addCamera(const std::string &name) {
    return place(std::make_unique<Item>(&registry_, ItemKind::Camera, name));
}

Item *Scene::addBone(Item *object, const std::string &name) {
    // An object of another scene has an id that leads to a different item here, or to none, and is
    // refused.
    if (!object || object->kind_ != ItemKind::Object || item(object->id()) != object) return nullptr;
    auto bone = std::make_unique<Item>(&registry_, ItemKind::Bone, name);
    bone->boneObject_ = object;
    bone->parent_ = object;
    return place(std::move(bone));
}

Item *Scene::addChildBone(Item *parentBone, const std::string &name) {
    if (!parentBone || parentBone->kind_ != ItemKind::Bone) return nullptr;
    Item *bone = addBone(parentBone->boneObject_, name);
    // addBone() has parented the bone to the object; moving it needs no check for cycles, as a new
    // bone has no children yet.
    if (bone) bone->parent_ = parentBone;
    return bone;
}

// Copies the settings and links first, then places the copy, then adds envelopes and handlers. The
// copy shares the mesh of the source and keeps its parent, target and goal; the bones of an object
// are not copied with it.
Item *Scene::cloneItem(const Item &src, const std::string &name, std::string &error) {
    auto copy = std::make_unique<Item>(&registry_, src.kind_, name);
    Item &c = *copy;
    c.boneObject_ = src.boneObject_;
    c.parent_ = src.parent_;
    c.target_ = src.target_;
    c.goal_ = src.goal_;
    c.pivot_ = src.pivot_;
    c.pivotRotation_ = src.pivotRotation_;
    c.visibility_ = src.visibility_;
    c.color_ = src.color_;
    c.colorRgb_ = src.colorRgb_;
    c.locked_ = src.locked_;
    c.lockedChannels_ = src.lockedChannels_;
    c.goalStrength_ = src.goalStrength_;
    c.ikFlags_ = src.ikFlags_;
    for (int a = 0; a < 3; ++a) c.controllers_[a] = src.controllers_[a];
    c.object_ = src.object_;
    if (src.kindSettings_) c.kindSettings() = *src.kindSettings_;
    if (src.fileData_) c.fileData_ = src.fileData_->clone();
    // Placed before the handlers are copied, because their clone() is given the id of the new
    // item, which follows from its place.
    Item *placed = place(std::move(copy));
    for (int i = 0; i < kMotionChannels; ++i) placed->motionChannel(i).envelope() = src.motionChannel(i).envelope();
    for (const auto &h : src.motionHandlers_) {
        auto dup = h->clone(placed->id(), error);
        if (!dup) {
            // The copy is the last in its list, so taking it out shifts no other item; the id
            // change reported is that of the copy alone.
            removeItem(placed);
            return nullptr;
        }
        placed->motionHandlers_.push_back(std::move(dup));
    }
    for (int i = 0; i < kMotionChannels; ++i)
        for (const auto &h : src.motionChannel(i).handlers()) {
            // A channel handler is bound to the channel itself, so the copy is given the address
            // of the new item's channel.
            auto dup = h->clone(&placed->motionChannel(i), error);
            if (!dup) {
                removeItem(placed);
                return nullptr;
            }
            placed->motionChannel(i).handlers().push_back(std::move(dup));
        }
    return placed;
}

// Restores the rule that an item's index_ equals its position in its list. Bones count from 0
// again in each object.
void Scene::renumber() {
    auto number = [](std::vector<std::unique_ptr<Item>> &list) {
        for (size_t i = 0; i < list.size(); ++i) list[i]->index_ = uint32_t(i);
    };
    number(objects_);
    number(lights_);
    number(cameras_);
    for (auto &o : objects_) number(o->bones_);
}

// Takes out an item and its bones in a fixed order: links to them are cut, the item leaves its
// list, the rest are renumbered, the id changes are collected, and only then is the item
// destroyed. Returns an empty list, without calling onIdsChanged, when the item is null or not in
// this scene.
IdChanges Scene::removeItem(Item *victim) {
    IdChanges changes;
    if (!victim || item(victim->id()) != victim) return changes;
    // Keyed by serial, which stays the same while the ids change through renumbering.
    std::map<uint64_t, LWItemID> before;
    for (Item *i : allItems()) before[i->serial()] = i->id();

    std::vector<const Item *> gone{victim};
    for (const auto &b : victim->bones_) gone.push_back(b.get());
    auto isGone = [&](const Item *i) { return std::find(gone.begin(), gone.end(), i) != gone.end(); };
    for (Item *i : allItems()) {
        if (isGone(i)) continue;
        if (isGone(i->parent_)) {
            // Children of a removed bone of the victim also move to the victim's own parent, not
            // to the victim.
            Item *up = victim->parent_;
            // A bone must hang from its object or from another bone of it, so it falls back to its
            // object rather than having no parent.
            if (i->kind_ == ItemKind::Bone && (!up || isGone(up))) up = i->boneObject_;
            i->parent_ = up;
        }
        if (isGone(i->target_)) i->target_ = nullptr;
        if (isGone(i->goal_)) i->goal_ = nullptr;
    }
    auto &sel = interface_.selection;
    sel.erase(std::remove_if(sel.begin(), sel.end(), isGone), sel.end());
    if (isGone(renderCamera_)) renderCamera_ = nullptr;
    // rootGroups_ holds plain pointers to groups inside the items, so they must leave before the
    // items are destroyed.
    for (const Item *g : gone) {
        auto it = std::find(rootGroups_.begin(), rootGroups_.end(), &g->group_);
        if (it != rootGroups_.end()) rootGroups_.erase(it);
    }

    auto &list = victim->kind_ == ItemKind::Bone ? victim->boneObject_->bones_ : listOf(victim->kind_);
    auto pos = std::find_if(list.begin(), list.end(), [victim](const auto &p) { return p.get() == victim; });
    // Keeps the victim and its bones alive outside the list, since their serials, mesh and flags
    // are still read below.
    std::unique_ptr<Item> owned = std::move(*pos);
    list.erase(pos);
    renumber();
    ++revision_;
    // Mirrors place(): the mesh is taken from the totals while inScene_ is still set.
    victim->countMesh(-1);  // bones have no mesh
    victim->inScene_ = false;
    for (const auto &b : victim->bones_) b->inScene_ = false;
    registry_.summaryChanged();

    // With lights 0, 1 and 2, removing light 1 reports light 2 moving to index 1, while light 0
    // gives no pair. Removing an object also changes the ids of later objects' bones, which
    // contain the object's index.
    for (Item *i : allItems()) {
        LWItemID old = before[i->serial()];
        if (old != i->id()) changes.emplace_back(old, i->id());
    }
    for (const Item *g : gone) changes.emplace_back(before[g->serial()], LWITEM_NULL);
    // The item is gone before the callback runs, so the callback can work only with the ids.
    owned.reset();
    if (onIdsChanged) onIdsChanged(changes);
    return changes;
}

// Null as the parent frees an item from its parent, but for a bone it means its object. On refusal
// the old link stays and `why`, when given, gets the reason.
bool Scene::setParent(Item *it, Item *parent, std::string *why) {
    auto fail = [why](const char *text) {
        if (why) *why = text;
        return false;
    };
    if (!it || item(it->id()) != it) return fail("no such item");
    if (parent && item(parent->id()) != parent) return fail("the parent is not in this scene");
    if (it->kind_ == ItemKind::Bone) {
        if (!parent) parent = it->boneObject_;
        if (parent != it->boneObject_ && (parent->kind_ != ItemKind::Bone || parent->boneObject_ != it->boneObject_))
            return fail("a bone's parent must be its object or a bone of the same object");
    }
    // Starts at the parent itself, so an item cannot be its own parent either. If B hangs from A,
    // putting A under B walks B, then A, and is refused. The walk ends because this check keeps
    // stored parent chains free of cycles.
    for (const Item *up = parent; up; up = up->parent_)
        if (up == it) return fail("the item would become its own ancestor");
    it->parent_ = parent;
    ++revision_;
    return true;
}

// Null clears the target. An item may not target itself, but longer loops, such as two items
// targeting each other, are accepted.
bool Scene::setTarget(Item *it, Item *target, std::string *why) {
    if (!it || item(it->id()) != it || (target && (item(target->id()) != target || target == it))) {
        if (why) *why = "not a valid target";
        return false;
    }
    it->target_ = target;
    ++revision_;
    return true;
}

// Follows the same rules as setTarget().
bool Scene::setGoal(Item *it, Item *goal, std::string *why) {
    if (!it || item(it->id()) != it || (goal && (item(goal->id()) != goal || goal == it))) {
        if (why) *why = "not a valid goal";
        return false;
    }
    it->goal_ = goal;
    ++revision_;
    return true;
}

// Names need not be unique; findByName() returns the first match in its order.
bool Scene::rename(Item *it, const std::string &name) {
    if (!it || item(it->id()) != it || name.empty()) return false;
    it->setName(name);
    return true;
}

// Gives whatever item holds that place now, so an id kept across a removal may lead to another
// item. The membership test item(x->id()) == x used here reads x, and so needs x to be an existing
// item.
Item *Scene::item(LWItemID id) const {
    const DecodedId d = decodeItemId(fromItemId(id));
    if (!d.valid) return nullptr;
    if (d.kind == ItemKind::Bone) {
        if (d.objectIndex >= objects_.size()) return nullptr;
        const auto &bones = objects_[d.objectIndex]->bones_;
        return d.index < bones.size() ? bones[d.index].get() : nullptr;
    }
    const auto &list = itemsOf(d.kind);
    return d.index < list.size() ? list[d.index].get() : nullptr;
}

Item *Scene::findByName(std::string_view name) const {
    for (const auto &c : cameras_)
        if (c->name_ == name) return c.get();
    for (const auto &o : objects_)
        if (o->name_ == name) return o.get();
    for (const auto &o : objects_)
        for (const auto &b : o->bones_)
            if (b->name_ == name) return b.get();
    for (const auto &l : lights_)
        if (l->name_ == name) return l.get();
    return nullptr;
}

Item *Scene::first(ItemKind kind, const Item *object) const {
    if (kind == ItemKind::Bone) {
        if (!object || object->kind_ != ItemKind::Object || item(object->id()) != object) return nullptr;
        return object->bones_.empty() ? nullptr : object->bones_.front().get();
    }
    const auto &list = itemsOf(kind);
    return list.empty() ? nullptr : list.front().get();
}

// Stays within one list: after the last bone of an object comes null, not the first bone of the
// next object.
Item *Scene::next(const Item *it) const {
    if (!it || item(it->id()) != it) return nullptr;
    const auto &list = it->kind_ == ItemKind::Bone ? it->boneObject_->bones_ : itemsOf(it->kind_);
    return it->index_ + 1 < list.size() ? list[it->index_ + 1].get() : nullptr;
}

// Returns a list of its own, so callers such as removeItem() can change links while going through
// it.
std::vector<Item *> Scene::allItems() const {
    std::vector<Item *> out;
    out.reserve(itemCount());
    for (const auto &o : objects_) {
        out.push_back(o.get());
        for (const auto &b : o->bones_) out.push_back(b.get());
    }
    for (const auto &l : lights_) out.push_back(l.get());
    for (const auto &c : cameras_) out.push_back(c.get());
    return out;
}

// Direct children only, in the order of allItems(). A null parent gives an empty list, not the
// items without a parent.
std::vector<Item *> Scene::children(const Item *parent) const {
    std::vector<Item *> out;
    if (!parent) return out;
    for (Item *i : allItems())
        if (i->parent_ == parent) out.push_back(i);
    return out;
}

Item *Scene::firstChild(const Item *parent) const {
    auto kids = children(parent);
    return kids.empty() ? nullptr : kids.front();
}

// Gathers the children anew on each call, so a child that has moved to another parent in the
// meantime ends the walk with null.
Item *Scene::nextChild(const Item *parent, const Item *child) const {
    auto kids = children(parent);
    auto it = std::find(kids.begin(), kids.end(), child);
    return it == kids.end() || it + 1 == kids.end() ? nullptr : *(it + 1);
}

Item *Scene::renderCamera() const {
    if (renderCamera_) return renderCamera_;
    return cameras_.empty() ? nullptr : cameras_.front().get();
}

ChannelGroup *Scene::createGroup(ChannelGroup *parent, const std::string &name) {
    // A nested group belongs to its parent; only groups without one are kept in customGroups_ and
    // listed as roots.
    if (parent) return isLive(parent) ? parent->addGroup(name) : nullptr;
    customGroups_.push_back(std::make_unique<ChannelGroup>(&registry_, name, nullptr));
    rootGroups_.push_back(customGroups_.back().get());
    return customGroups_.back().get();
}

bool Scene::destroyGroup(ChannelGroup *group) {
    // The address is looked up before the group is read, so a pointer to a group already destroyed
    // is turned away here.
    if (!group || !isLive(group)) return false;
    if (group->owner() && !group->parent()) return false;  // an item's own group
    // Nested groups are removed by their parent, including those under an item's group.
    if (ChannelGroup *parent = group->parent()) return parent->removeGroup(group);
    auto it = std::find_if(customGroups_.begin(), customGroups_.end(), [group](const auto &g) { return g.get() == group; });
    if (it == customGroups_.end()) return false;
    // createGroup() enters a custom root in both lists, so the search finds it. The plain pointer
    // goes first, then the group itself.
    rootGroups_.erase(std::find(rootGroups_.begin(), rootGroups_.end(), group));
    customGroups_.erase(it);
    return true;
}

Envelope *Scene::createEnvelope(ChannelGroup *group, const std::string &name, int type) {
    if (group) {
        if (!isLive(group)) return nullptr;
        Channel *c = group->addChannel(name, type);
        // The caller gets an envelope without keys, whatever the new channel started with.
        c->envelope().clearKeys();
        return &c->envelope();
    }
    freeEnvelopes_.push_back(std::make_unique<Envelope>(type));
    // A free envelope has no channel, so it is registered by hand here and taken out by hand in
    // destroyEnvelope(); isLive() relies on it.
    registry_.envelopes.insert(freeEnvelopes_.back().get());
    return freeEnvelopes_.back().get();
}

bool Scene::destroyEnvelope(Envelope *env) {
    if (!env || !isLive(env)) return false;
    if (Channel *c = env->channel()) {
        // The nine motion channels are part of their item and stay as long as it does. Any other
        // channel is removed together with its envelope.
        if (c->motionIndex() >= 0) return false;
        return c->group()->removeChannel(c);
    }
    auto it = std::find_if(freeEnvelopes_.begin(), freeEnvelopes_.end(), [env](const auto &e) { return e.get() == env; });
    if (it == freeEnvelopes_.end()) return false;
    registry_.envelopes.erase(env);
    freeEnvelopes_.erase(it);
    return true;
}

}  // namespace lwsim
