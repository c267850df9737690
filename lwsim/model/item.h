// One scene item: an object (with an optional mesh, or a null), a bone, a light or a camera,
// with its name, hierarchy links, pivot, interface state, kind-specific settings, its channel
// group with the nine motion channels and the motion handlers attached to it.
// Links between items are changed through the Scene, which checks them.
#pragma once

#include "lwsim/model/channel.h"
#include "lwsim/model/handler_attachment.h"
#include "lwsim/model/ids.h"
#include "lwsim/model/transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace lwsim {

// Motion channel order: position X Y Z, heading pitch bank, scale X Y Z.
inline constexpr int kMotionChannels = 9;
extern const char *const kMotionChannelNames[kMotionChannels];  // "Position.X" .. "Scale.Z"
const std::string &motionChannelName(int index);                // the same as strings
int motionChannelType(int index);                               // distance, angle, percent

// The mesh of an object, as some reader loaded it.
class MeshRef {
public:
    virtual ~MeshRef() = default;
    virtual int numPoints() const = 0;
    virtual int numPolygons() const = 0;
    virtual LWMeshInfoID meshInfo() { return nullptr; }  // the layer's mesh info, when offered
    // A mesh info of the layer that the caller destroys through its destroy entry; it keeps the
    // mesh alive until then, whatever happens to the item. Null when none is offered.
    virtual LWMeshInfoID newMeshInfo() { return nullptr; }
};

// What a file format keeps of an item or a scene beyond the model (lines it does not
// model), carried along so that writing loses nothing.
class FileData {
public:
    virtual ~FileData() = default;
    virtual std::unique_ptr<FileData> clone() const = 0;
};

struct ObjectSettings {
    bool isNull = false;
    std::string path;           // as the scene names it
    std::string resolvedPath;   // where it was found on disk, empty when it was not
    int layer = 1;
    std::shared_ptr<MeshRef> mesh;
    double dissolve = 0.0;
    int subPatchDisplayLevel = 3;  // subdivision levels of subpatches, display and render
    int subPatchRenderLevel = 3;
    int subdivisionOrder = 0;      // where subdivision happens among deformations (0 first)
};

struct BoneSettings {
    Vec3 restPosition{};
    Vec3 restRotation{};  // h, p, b in radians
    double restLength = 1.0;
    bool active = true;
    int type = 0;         // 0 Z axis, 1 joint
    double innerLimit = 0.0, outerLimit = 0.0;
};

struct LightSettings {
    Vec3 color{1.0, 1.0, 1.0};  // 0..1
    double intensity = 1.0;
    int type = 0;               // 0 distant, 1 point, 2 spot, 3 linear, 4 area
    double coneAngle = 30.0;    // degrees, as the scene stores them
    double edgeAngle = 5.0;
};

struct CameraSettings {
    double zoom = 3.2;
    double focalDistance = 1.0;
    double fStop = 4.0;
    double blurLength = 0.5;
    double apertureHeight = 0.015;  // metres
    int frameWidth = 640, frameHeight = 480;
    double pixelAspect = 1.0;
};

// Bits of the locked channels mask: 0..8 the motion channels in their order.
inline constexpr uint32_t kMoveLockBits = 0x7;
inline constexpr uint32_t kRotateLockShift = 3;

class Item {
public:
    Item(ModelRegistry *registry, ItemKind kind, std::string name);
    ~Item();
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    ItemKind kind() const { return kind_; }
    bool isNull() const { return kind_ == ItemKind::Object && object_.isNull; }
    uint64_t serial() const { return serial_; }  // unique for the host's life, never reused
    LWItemID id() const;                         // from the item's place in the scene
    uint32_t index() const { return index_; }    // place among the items of its kind (bones: of its object)

    const std::string &name() const { return name_; }
    void setName(std::string name);

    Item *parent() const { return parent_; }
    Item *target() const { return target_; }
    Item *goal() const { return goal_; }
    Item *boneObject() const { return boneObject_; }  // bones: the object they belong to
    const std::vector<std::unique_ptr<Item>> &bones() const { return bones_; }

    const Vec3 &pivot() const { return pivot_; }
    void setPivot(const Vec3 &v);
    const Vec3 &pivotRotation() const { return pivotRotation_; }  // radians
    void setPivotRotation(const Vec3 &v);

    // Interface state.
    int visibility() const { return visibility_; }
    void setVisibility(int v);
    int color() const { return color_; }  // colour index; -1 with an RGB colour
    const std::optional<Vec3> &colorRgb() const { return colorRgb_; }
    void setColor(int index, std::optional<Vec3> rgb = std::nullopt);
    bool locked() const { return locked_; }
    void setLocked(bool on);
    uint32_t lockedChannels() const { return lockedChannels_; }
    void setLockedChannels(uint32_t mask);
    unsigned int moveLocks() const { return lockedChannels_ & kMoveLockBits; }
    unsigned int rotateLocks() const { return (lockedChannels_ >> kRotateLockShift) & kMoveLockBits; }
    void setMoveLocks(unsigned int bits);
    void setRotateLocks(unsigned int bits);

    // Inverse kinematics settings (stored; the host does not solve IK).
    double goalStrength() const { return goalStrength_; }
    void setGoalStrength(double v);
    unsigned int ikFlags() const { return ikFlags_; }  // LWITEMF_* of "LW Item Info 3" except active
    void setIkFlags(unsigned int flags);
    // Rotation controllers of heading, pitch and bank (0 keyframes, 4 inverse kinematics).
    int controller(int axis) const { return axis >= 0 && axis < 3 ? controllers_[axis] : 0; }
    void setController(int axis, int kind);

    const ObjectSettings &object() const { return object_; }
    void setObject(ObjectSettings s);
    const BoneSettings &bone() const;
    void setBone(const BoneSettings &s);
    const LightSettings &light() const;
    void setLight(const LightSettings &s);
    const CameraSettings &camera() const;
    void setCamera(const CameraSettings &s);

    ChannelGroup &channels() { return group_; }
    const ChannelGroup &channels() const { return group_; }
    Channel &motionChannel(int i) { return *std::launder(reinterpret_cast<Channel *>(motionStorage_[size_t(i)])); }
    const Channel &motionChannel(int i) const {
        return *std::launder(reinterpret_cast<const Channel *>(motionStorage_[size_t(i)]));
    }
    // From motion channel i to its item's channel group, in bytes: the same in every item.
    static uintptr_t groupDistance(int i);

    std::vector<std::unique_ptr<HandlerAttachment>> &motionHandlers() { return motionHandlers_; }
    const std::vector<std::unique_ptr<HandlerAttachment>> &motionHandlers() const { return motionHandlers_; }
    std::vector<std::unique_ptr<HandlerAttachment>> &displacementHandlers() { return displacementHandlers_; }

    FileData *fileData() const { return fileData_.get(); }
    void setFileData(std::unique_ptr<FileData> d) { fileData_ = std::move(d); }

    // Bumped by every change of the item's own settings (not its envelopes or links).
    uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }

    // A motion channel's envelope changed its keys (told by the channel).
    void motionKeysChanged(int index, const Envelope &envelope);
    // Where motion channel i keeps its handlers; made with the other channels' on first use.
    Channel::HandlerList &channelHandlers(int i);

private:
    friend class Scene;
    // The settings of bones, lights and cameras, made for items of those kinds (or when set
    // on another): an object, the common item, does without them.
    struct KindSettings {
        BoneSettings bone;
        LightSettings light;
        CameraSettings camera;
    };
    KindSettings &kindSettings();
    // Adds (+1) or takes away (-1) the object's mesh in the scene's totals.
    void countMesh(int sign);

    ItemKind kind_;
    uint64_t serial_;
    uint32_t index_ = 0;
    // What every evaluation of the item reads, in a few neighbouring lines rather than one in
    // each motion channel: the channels' handlers and the values of the channels whose
    // envelope has one key or none (bit i of constantChannels_ for channel i).
    uint16_t constantChannels_ = 0;
    double constantValues_[kMotionChannels] = {};
    std::vector<std::unique_ptr<HandlerAttachment>> motionHandlers_;
    std::unique_ptr<std::array<Channel::HandlerList, kMotionChannels>> channelHandlers_;  // most items have none
    std::string name_;
    Item *parent_ = nullptr;
    Item *target_ = nullptr;
    Item *goal_ = nullptr;
    Item *boneObject_ = nullptr;
    std::vector<std::unique_ptr<Item>> bones_;
    Vec3 pivot_{};
    Vec3 pivotRotation_{};
    int visibility_;
    int color_;
    std::optional<Vec3> colorRgb_;
    bool locked_ = false;
    uint32_t lockedChannels_ = 0;
    double goalStrength_ = 1.0;
    unsigned int ikFlags_ = 0;
    int controllers_[3] = {0, 0, 0};
    ObjectSettings object_;
    std::unique_ptr<KindSettings> kindSettings_;  // null: the defaults
    // The motion channels live here; the group below owns them and ends them before this goes.
    alignas(Channel) unsigned char motionStorage_[kMotionChannels][sizeof(Channel)];
    ChannelGroup group_;
    std::vector<std::unique_ptr<HandlerAttachment>> displacementHandlers_;
    std::unique_ptr<FileData> fileData_;
    uint64_t revision_ = 0;
    bool inScene_ = false;  // placed in its scene and not removed: counted in its totals
};

}  // namespace lwsim
