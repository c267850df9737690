// What the scene reader keeps of a file beyond the model, so that writing loses nothing: the
// file's bytes and, per item and for the scene, the ordered segments of its lines, each either
// kept as it stands or standing for something the model holds (and regenerated from the model
// when that changed).
#pragma once

#include "lwsim/model/scene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim::lws {

enum class Role : uint8_t {
    Raw,           // kept as it stands
    Start,         // LoadObjectLayer, LoadObject, AddNullObject, AddBone, AddLight, AddCamera
    Setting,       // one modeled keyword line; aux = row of the settings table
    MotionHeader,  // "ObjectMotion" (and "NumChannels n")
    Channel,       // "Channel k" and its envelope up to its first plug-in block or its "}"; aux = k
    ChannelClose,  // after a channel's last inner plug-in block, to its "}"; aux = k
    OldMotion,     // the numeric motion block of older files with its behaviours line
    Link,          // ParentItem / ParentObject, TargetItem / TargetObject, GoalItem / GoalObject
    Plugin,        // a plug-in block; aux = channel for blocks inside an envelope, else -1
    Bones,         // where an object's bones stand among its lines
};

enum class LinkKind : uint8_t { Parent, Target, Goal };

struct Segment {
    Role role = Role::Raw;
    LinkKind link = LinkKind::Parent;
    bool numeric = false;      // Link: the older numeric form
    bool resolved = false;     // Link: it named an item (whether or not the link was made)
    int16_t aux = -1;
    uint32_t begin = 0;        // bytes [begin, end) of the file, line ends included
    uint32_t end = 0;
    // A role's own values share their place: an item has about twenty segments.
    union {
        uint32_t attachment = 0;  // Plugin: serial of the handler attachment loaded from it, 0 none
        uint32_t ref;             // Link: the number or id the line holds
    };
    union {
        uint64_t serial = 0;  // Link: serial of the item it named when read, 0 none
        uint64_t revision;    // Channel / OldMotion: the envelopes' revision sum after reading
    };
};

// Shared by every item of one file: the bytes the segments point into (every line ended).
using FileBytes = std::shared_ptr<const std::string>;

class ItemLines : public FileData {
public:
    std::unique_ptr<FileData> clone() const override { return std::make_unique<ItemLines>(*this); }
    std::string_view text(const Segment &s) const { return std::string_view(*bytes).substr(s.begin, s.end - s.begin); }

    FileBytes bytes;
    std::vector<Segment> segments;
    uint64_t serial = 0;      // the item it was read for (a copy of the item has another serial)
    uint64_t revision = 0;    // the item's revision after reading
    uint32_t fileId = 0;      // the id the start line carried, 0 when none
    int channelCount = 0;     // NumChannels, or the older block's count
    std::array<uint64_t, kMotionChannels> channelRevision{};  // each motion envelope's after reading
};

struct Entry {
    enum class Kind : uint8_t { Lines, Item } kind = Kind::Lines;
    ItemKind itemKind = ItemKind::Object;
    uint64_t item = 0;               // serial of the item
    std::vector<Segment> segments;   // Lines
};

class SceneLines : public FileData {
public:
    std::unique_ptr<FileData> clone() const override { return std::make_unique<SceneLines>(*this); }
    std::string_view text(const Segment &s) const { return std::string_view(*bytes).substr(s.begin, s.end - s.begin); }

    FileBytes bytes;
    std::vector<Entry> entries;
    SceneSettings settings;   // as read; a changed setting rewrites its line
    std::string eol = "\n";
    int version = 5;
    bool idsWritten = true;   // start lines carry item ids
    // Handlers loaded from the scene's own blocks (master handlers).
    std::vector<std::shared_ptr<HandlerAttachment>> attachments;
};

}  // namespace lwsim::lws
