/*
 * Builds items with their nine motion channels and keeps the data derived from them in step. The
 * value of a channel with at most one key is also kept in the item, where Scene::keyedMotion reads
 * it without asking the envelope. Setters raise the item's revision; replacing object or camera
 * settings also tells the registry while the item is in a scene. Bone, light and camera settings
 * live in a separate block, with shared defaults standing in where an item has none.
 */
#include "lwsim/model/item.h"

namespace lwsim {

const char *const kMotionChannelNames[kMotionChannels] = {"Position.X", "Position.Y", "Position.Z",
                                                          "Rotation.H", "Rotation.P", "Rotation.B",
                                                          "Scale.X",    "Scale.Y",    "Scale.Z"};

const std::string &motionChannelName(int index) {
    static const std::string kNames[kMotionChannels] = {kMotionChannelNames[0], kMotionChannelNames[1], kMotionChannelNames[2],
                                                        kMotionChannelNames[3], kMotionChannelNames[4], kMotionChannelNames[5],
                                                        kMotionChannelNames[6], kMotionChannelNames[7], kMotionChannelNames[8]};
    static const std::string kNone;
    return index >= 0 && index < kMotionChannels ? kNames[index] : kNone;
}

// There is no range check: a negative index gives a distance, and anything from 6 up a percentage.
int motionChannelType(int index) {
    if (index < 3) return LWET_DISTANCE;
    if (index < 6) return LWET_ANGLE;
    return LWET_PERCENT;
}

namespace {
uint64_t gNextItemSerial = 1;

// Default visibility and colour a new item shows with, by kind.
struct KindDefaults {
    ItemKind kind;
    int visibility;
    int color;
};
constexpr KindDefaults kDefaults[] = {
    {ItemKind::Object, 7, 7}, {ItemKind::Light, 1, 5}, {ItemKind::Camera, 1, 2}, {ItemKind::Bone, 1, 4}};
}  // namespace

Item::Item(ModelRegistry *registry, ItemKind kind, std::string name)
    : kind_(kind), serial_(gNextItemSerial++), name_(std::move(name)), group_(registry, std::string(), nullptr, this) {
    visibility_ = 1;
    color_ = 7;
    for (const auto &d : kDefaults)
        if (d.kind == kind) {
            visibility_ = d.visibility;
            color_ = d.color;
        }
    if (kind != ItemKind::Object) kindSettings();
    group_.reserveChannels(kMotionChannels);
    for (int i = 0; i < kMotionChannels; ++i) {
        Channel *c = group_.addChannelIn(motionStorage_[i], motionChannelType(i), this, i, nullptr);
        // A new item rests at the origin with unit scale: one key at time 0.
        c->envelope().addKey(0.0, i >= 6 ? 1.0 : 0.0);
    }
}

// The first call makes the lists for all nine channels, even if the caller only wants to look.
// Scene::motion takes a missing array to mean no channel handlers. The index is not checked.
Channel::HandlerList &Item::channelHandlers(int i) {
    if (!channelHandlers_) channelHandlers_ = std::make_unique<std::array<Channel::HandlerList, kMotionChannels>>();
    return (*channelHandlers_)[size_t(i)];
}

// Bytes from the storage of channel i to the item's group, measured once on a probe item. Channels
// lie sizeof(Channel) apart, so the result for channel 2 is two sizes smaller than for channel 0.
// The probe has no registry, so whatever the constructor runs must cope with null; it must not
// call this function either, as that would re-enter the static's initialisation.
uintptr_t Item::groupDistance(int i) {
    static const uintptr_t distance = [] {
        const Item probe(nullptr, ItemKind::Object, std::string());
        return reinterpret_cast<uintptr_t>(&probe.group_) - reinterpret_cast<uintptr_t>(probe.motionStorage_[0]);
    }();
    return distance - uintptr_t(i) * sizeof(Channel);
}

Item::~Item() {
    // Handlers first: their destroy may still ask about the item.
    motionHandlers_.clear();
    displacementHandlers_.clear();
}

// Computed from the current indices at each call, so a changed index changes the id. Bone 2 of
// object 1 gives 0x40020001; a bone without an object uses object index 0.
LWItemID Item::id() const {
    if (kind_ == ItemKind::Bone) return toItemId(makeItemId(kind_, index_, boneObject_ ? boneObject_->index_ : 0));
    return toItemId(makeItemId(kind_, index_));
}

// Has to run after a channel's keys change, or keyedMotion goes on using the old value. Index 4
// owns bit 0x10. Time 0 serves for the constant because such an envelope has the same value at
// every time. When the bit is cleared the old value stays behind, unread.
void Item::motionKeysChanged(int index, const Envelope &envelope) {
    if (index < 0 || index >= kMotionChannels) return;
    const auto bit = static_cast<uint16_t>(1u << index);
    if (envelope.isConstant()) {
        constantChannels_ |= bit;
        constantValues_[index] = envelope.evaluate(0.0);
    } else {
        constantChannels_ &= static_cast<uint16_t>(~bit);
    }
}

void Item::setName(std::string name) {
    name_ = std::move(name);
    ++revision_;
}
void Item::setPivot(const Vec3 &v) {
    pivot_ = v;
    ++revision_;
}
void Item::setPivotRotation(const Vec3 &v) {
    pivotRotation_ = v;
    ++revision_;
}
void Item::setVisibility(int v) {
    visibility_ = v;
    ++revision_;
}
void Item::setColor(int index, std::optional<Vec3> rgb) {
    color_ = index;
    colorRgb_ = rgb;
    ++revision_;
}
void Item::setLocked(bool on) {
    locked_ = on;
    ++revision_;
}
void Item::setLockedChannels(uint32_t mask) {
    lockedChannels_ = mask;
    ++revision_;
}
// Replaces the move locks as a group and keeps the other bits; an argument of 0xF counts as 7. The
// revision is raised by setLockedChannels.
void Item::setMoveLocks(unsigned int bits) { setLockedChannels((lockedChannels_ & ~kMoveLockBits) | (bits & 7u)); }
void Item::setRotateLocks(unsigned int bits) {
    setLockedChannels((lockedChannels_ & ~(kMoveLockBits << kRotateLockShift)) | ((bits & 7u) << kRotateLockShift));
}
void Item::setGoalStrength(double v) {
    goalStrength_ = v;
    ++revision_;
}
void Item::setIkFlags(unsigned int flags) {
    ikFlags_ = flags;
    ++revision_;
}
void Item::setController(int axis, int kind) {
    if (axis < 0 || axis >= 3) return;
    controllers_[axis] = kind;
    ++revision_;
}
void Item::setObject(ObjectSettings s) {
    // The old mesh has to be counted out before object_ is replaced, since countMesh reads the
    // mesh from there. Going from 8 points to 20 changes the total by -8 and then +20.
    if (inScene_) countMesh(-1);
    object_ = std::move(s);
    ++revision_;
    if (inScene_) {
        countMesh(+1);
        group_.registry()->summaryChanged();
    }
}
void Item::countMesh(int sign) {
    ModelRegistry *registry = group_.registry();
    if (kind_ != ItemKind::Object || !object_.mesh || !registry) return;
    // The cast comes before the sum so that counting out adds a negative number. The totals stay
    // right only if the mesh has the same counts when it is taken out as when it was added.
    registry->meshPoints += sign * static_cast<long long>(object_.mesh->numPoints());
    registry->meshPolygons += sign * static_cast<long long>(object_.mesh->numPolygons());
}
Item::KindSettings &Item::kindSettings() {
    if (!kindSettings_) kindSettings_ = std::make_unique<KindSettings>();
    return *kindSettings_;
}
namespace {
// Returned for items that have no settings block, so reading never allocates one. A reference
// taken then keeps showing the defaults after a setter has made the item's own block.
const BoneSettings kDefaultBone;
const LightSettings kDefaultLight;
const CameraSettings kDefaultCamera;
}  // namespace
const BoneSettings &Item::bone() const { return kindSettings_ ? kindSettings_->bone : kDefaultBone; }
const LightSettings &Item::light() const { return kindSettings_ ? kindSettings_->light : kDefaultLight; }
const CameraSettings &Item::camera() const { return kindSettings_ ? kindSettings_->camera : kDefaultCamera; }
void Item::setBone(const BoneSettings &s) {
    kindSettings().bone = s;
    ++revision_;
}
void Item::setLight(const LightSettings &s) {
    kindSettings().light = s;
    ++revision_;
}
void Item::setCamera(const CameraSettings &s) {
    kindSettings().camera = s;
    ++revision_;
    if (inScene_) group_.registry()->summaryChanged();
}

}  // namespace lwsim
