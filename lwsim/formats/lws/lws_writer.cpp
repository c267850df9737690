/*
 * Turns a scene model back into scene text, either as one string or streamed to a file that
 * replaces the old one when complete. A scene that was read from a file is walked entry by entry:
 * kept text is copied while the model still agrees with it, and single lines or blocks are
 * regenerated where it does not. Scenes and items without usable kept lines are generated whole.
 * Both paths append to one output buffer and share the counters and serial lists of the current
 * item, which are saved and restored around each nested item. Revision numbers and serials
 * recorded at reading decide what counts as changed.
 */
#include "lwsim/formats/lws/lws_writer.h"

#include <cerrno>
#include <cstring>

#include "lwsim/formats/images/atomic_file.h"
#include "lwsim/formats/lws/block_state.h"
#include "lwsim/formats/lws/envelope_text.h"
#include "lwsim/formats/lws/lws_lines.h"
#include "lwsim/formats/lws/lws_text.h"
#include "lwsim/formats/lws/settings_rows.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace lwsim::lws {

namespace {

// Rotation keys are held in radians, but the older motion form stores them in degrees.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Bones take the default branch, so a kind added to the enum would be written as a bone until it
// gets its own case.
const char *motionKeyword(ItemKind kind) {
    switch (kind) {
    case ItemKind::Object: return "ObjectMotion";
    case ItemKind::Light: return "LightMotion";
    case ItemKind::Camera: return "CameraMotion";
    default: return "BoneMotion";
    }
}

// The numeric keywords go with a list position, the others with an item ID; linkLine() picks the
// form and must write the matching value.
const char *linkKeyword(LinkKind k, bool numeric) {
    switch (k) {
    case LinkKind::Parent: return numeric ? "ParentObject" : "ParentItem";
    case LinkKind::Target: return numeric ? "TargetObject" : "TargetItem";
    default: return numeric ? "GoalObject" : "GoalItem";
    }
}

// Gives null when there is nothing to write. A bone whose parent is the object it belongs to
// counts as having no parent, because its place among that object's bones already says so; only a
// parent bone or another item gets a line.
Item *linkOf(const Item &item, LinkKind k) {
    switch (k) {
    case LinkKind::Parent: return item.kind() == ItemKind::Bone && item.parent() == item.boneObject() ? nullptr : item.parent();
    case LinkKind::Target: return item.target();
    default: return item.goal();
    }
}

// One Writer serves one pass: run() fills the buffer, then take() hands over the text or flush()
// pushes out the last piece. It holds references to the scene, the warning list and the sink, so
// these must outlive it.
class Writer {
public:
    Writer(const Scene &scene, std::vector<std::string> *warnings, std::FILE *sink = nullptr)
        : scene_(scene), warnings_(warnings), sink_(sink) {
        // Null for a scene that was not read from such a file; every later choice between copying
        // and generating starts from this pointer.
        sl_ = dynamic_cast<const SceneLines *>(scene.fileData());
        version_ = sl_ ? sl_->version : scene.formatVersion();
        // A version below 1 means none was set, and version 5 is written instead.
        if (version_ < 1) version_ = 5;
        // A file that was read keeps its own habit of writing IDs or not; a generated scene has
        // them from version 4 on.
        ids_ = sl_ ? sl_->idsWritten : version_ >= 4;
        if (sl_) eol_ = sl_->eol;
        ctx_.version = version_;
        // With a sink the buffer is tested only between items, so it can run past kFlushAt before
        // it is emptied; twice that size (2 MiB) leaves room for the overrun. Without one, the
        // size of the text that was read is a good guess for the new text.
        out_.reserve(sink_ ? kFlushAt * 2 : sl_ ? sl_->bytes->size() + 4096 : 65536);
    }

    void run();
    // Leaves the buffer moved from, so call it once, after run().
    std::string take() { return std::move(out_); }
    // With a sink: false when a write to it failed.
    bool flush() {
        // Without a sink the text stays in the buffer for take().
        if (!sink_ || out_.empty()) return ok_;
        // ok_ is never set back to true, so a failed write in the middle of a large scene is still
        // reported by the last flush. The buffer is emptied either way, which keeps memory bounded
        // after a failure.
        if (std::fwrite(out_.data(), 1, out_.size(), sink_) != out_.size()) ok_ = false;
        out_.clear();
        return ok_;
    }

private:
    void put(std::string_view s) { out_ += s; }
    void endLine() { out_ += eol_; }
    void warn(const std::string &w) {
        if (warnings_) warnings_->push_back(w);
    }
    // Kept lines are views into the bytes of the file they came from. An item whose lines belong
    // to another file than this scene's is generated instead of copied.
    bool ours(const ItemLines *lines) const { return lines && sl_ && lines->bytes == sl_->bytes; }

    void header();
    void sceneLines(const Entry &e, bool first);
    void items(ItemKind kind);
    void item(const Item &item);
    void fromLines(const Item &item, const ItemLines &lines);
    void generate(const Item &item);
    void startLine(const Item &item);
    void settingLine(const Item &item, int row);
    bool settingSame(const Item &item, int row, std::string_view text);
    void linkLine(const Item &item, LinkKind k, bool numeric, const Item *to);
    uint32_t linkValue(const Item &item, LinkKind k, bool numeric, const Item *to) const;
    void channelBlock(const Item &item, int k, bool close);
    void newChannelHandlers(const Item &item, int k);
    void oldMotion(const Item &item, int channels);
    void newMotion(const Item &item, const std::vector<int> &channels);
    void pluginBlock(const Item *owner, HandlerAttachment &h);
    void keptBlock(std::string_view text);
    void extras(const Item &item, const ItemLines *lines);
    HandlerAttachment *attachmentOf(const Item &item, uint32_t serial) const;
    // Counts each plug-in class separately from 1: the map creates a missing entry as 0 and the
    // increment comes before the value is used.
    int nextNumber(const std::string &cls) { return ++numbers_[cls]; }

    static constexpr size_t kFlushAt = size_t(1) << 20;

    const Scene &scene_;
    std::vector<std::string> *warnings_;
    std::FILE *sink_ = nullptr;
    bool ok_ = true;
    const SceneLines *sl_ = nullptr;
    int version_ = 5;
    bool ids_ = true;
    std::string eol_ = "\n";
    RowContext ctx_;
    std::string out_;
    std::vector<uint32_t> written_;  // attachment serials written for the current item
    // Filled by item() before any line is written, so that extras() can tell a new handler from
    // one whose block is still to come.
    std::vector<uint32_t> placed_;   // serials of the current item's blocks among its lines
    std::unordered_map<std::string, int> numbers_;
    // Declared before the scratch items built on it, so that it is destroyed after them.
    ModelRegistry scratchRegistry_;
    // One per item kind, made when first needed by settingSame() and used again for later lines.
    std::unique_ptr<Item> scratch_[4];
};

// Used only when there are no kept lines. All scene rows are written here, defaults included, in
// table order.
void Writer::header() {
    put("LWSC");
    endLine();
    appendInt(out_, version_);
    endLine();
    endLine();
    for (int r = 0; r < sceneRowCount(); ++r) {
        put(sceneRow(r).keyword);
        put(" ");
        sceneRow(r).format(out_, scene_.settings());
        endLine();
    }
    endLine();
}

void Writer::run() {
    if (!sl_) {
        header();
        items(ItemKind::Object);
        items(ItemKind::Light);
        items(ItemKind::Camera);
        return;
    }
    // Where each kind's items go: at its first entry; a kind the file did not have goes
    // after the kinds before it (or after the header).
    const ItemKind kinds[3] = {ItemKind::Object, ItemKind::Light, ItemKind::Camera};
    // Index of the first entry of each kind, or -1 when the file had none.
    long at[3] = {-1, -1, -1};
    for (size_t i = 0; i < sl_->entries.size(); ++i)
        for (int k = 0; k < 3; ++k)
            if (sl_->entries[i].kind == Entry::Kind::Item && sl_->entries[i].itemKind == kinds[k] && at[k] < 0) at[k] = long(i);
    long after[3] = {-1, -1, -1};  // missing kinds: write after this entry
    // Relies on the enum values rising in the order Object, Light, Camera. With entries header,
    // object, object, camera and lights added since, the lights get after = 2, so they come after
    // the second object and before the camera. With no earlier kind, last stays 0 and they follow
    // the header.
    for (int k = 0; k < 3; ++k) {
        if (at[k] >= 0) continue;
        long last = 0;
        for (size_t i = 0; i < sl_->entries.size(); ++i)
            if (sl_->entries[i].kind == Entry::Kind::Item && int(sl_->entries[i].itemKind) < int(kinds[k])) last = long(i);
        after[k] = last;
    }
    bool done[3] = {false, false, false};
    for (size_t i = 0; i < sl_->entries.size(); ++i) {
        const Entry &e = sl_->entries[i];
        // Entry 0 is the header, the one place where settings absent from the file may be added.
        if (e.kind == Entry::Kind::Lines) sceneLines(e, i == 0);
        else
            for (int k = 0; k < 3; ++k)
                if (e.itemKind == kinds[k] && !done[k] && at[k] == long(i)) {
                    // Writes the whole current list of the kind at its first entry. Later entries
                    // of that kind produce nothing, which is how removed items vanish and added
                    // ones end up after the existing ones.
                    items(kinds[k]);
                    done[k] = true;
                }
        // When two missing kinds share a position, the loop order puts lights before cameras.
        for (int k = 0; k < 3; ++k)
            if (!done[k] && after[k] == long(i)) {
                items(kinds[k]);
                done[k] = true;
            }
    }
}

void Writer::sceneLines(const Entry &e, bool first) {
    // Settings the file did not hold but the model changed go after the header's last one.
    size_t lastSetting = e.segments.size();
    std::vector<bool> present(size_t(sceneRowCount()), false);
    for (size_t i = 0; i < e.segments.size(); ++i)
        if (e.segments[i].role == Role::Setting) {
            lastSetting = i;
            present[size_t(e.segments[i].aux)] = true;
        }
    // Compares the formatted text of the current settings with that of the settings as read, so a
    // value is added only if its written form changed. The present flags prevent a second line for
    // a keyword that the header already has.
    auto missing = [&] {
        if (!first) return;
        for (int r = 0; r < sceneRowCount(); ++r) {
            if (present[size_t(r)]) continue;
            std::string a, b;
            sceneRow(r).format(a, scene_.settings());
            sceneRow(r).format(b, sl_->settings);
            if (a == b) continue;
            put(sceneRow(r).keyword);
            put(" ");
            put(a);
            endLine();
        }
    };
    bool wroteMissing = false;
    for (size_t i = 0; i < e.segments.size(); ++i) {
        const Segment &s = e.segments[i];
        if (s.role == Role::Setting) {
            const SceneRow &row = sceneRow(s.aux);
            std::string a, b;
            row.format(a, scene_.settings());
            row.format(b, sl_->settings);
            // Equal formatted values keep the original line with its own spacing and number style.
            if (a == b) put(sl_->text(s));
            else {
                put(row.keyword);
                put(" ");
                put(a);
                endLine();
            }
        } else if (s.role == Role::Plugin && s.attachment) {
            // A handler detached since reading is not found, and its block is dropped.
            auto it = std::find_if(sl_->attachments.begin(), sl_->attachments.end(),
                                   [&](const auto &a) { return a->serial() == s.attachment; });
            if (it != sl_->attachments.end()) pluginBlock(nullptr, **it);
        } else {
            put(sl_->text(s));
        }
        if (i == lastSetting) {
            missing();
            wroteMissing = true;
        }
    }
    if (first && !wroteMissing) missing();
}

void Writer::items(ItemKind kind) {
    // Items, their lines and their channels lie apart in memory: each is fetched a few items
    // ahead (the item, then what it points at), so that writing one does not wait for them.
    const auto &list = scene_.itemsOf(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        // The three distances form a chain: an item is fetched three steps ahead so that its
        // pointers can be read at two steps, and what they lead to can be walked at one step.
        if (i + 3 < list.size()) __builtin_prefetch(list[i + 3].get());
        if (i + 2 < list.size()) {
            const Item &next = *list[i + 2];
            if (next.fileData()) __builtin_prefetch(next.fileData());
            for (int k = 0; k < kMotionChannels; ++k) __builtin_prefetch(&next.motionChannel(k));
        }
        if (i + 1 < list.size()) {
            const Item &next = *list[i + 1];
            if (const auto *lines = dynamic_cast<const ItemLines *>(next.fileData()))
                for (size_t b = 0; b < lines->segments.size() * sizeof(Segment); b += 64)
                    __builtin_prefetch(reinterpret_cast<const char *>(lines->segments.data()) + b);
            for (int k = 0; k < kMotionChannels; ++k) {
                const auto *c = reinterpret_cast<const char *>(&next.motionChannel(k));
                for (size_t b = 0; b < sizeof(Channel); b += 64) __builtin_prefetch(c + b);
                // A channel need not start on a 64-byte boundary, so steps of 64 can miss its
                // tail. With 100 bytes starting at offset 60 they touch offsets 60 and 124, while
                // the last byte, 159, lies in the next block.
                __builtin_prefetch(c + sizeof(Channel) - 1);
            }
        }
        item(*list[i]);
    }
}

// Entry point for items of every kind, called again from generate() and fromLines() for an
// object's bones. Plug-in numbers and serial lists belong to one item, so each call starts with
// empty ones.
void Writer::item(const Item &item) {
    const auto *lines = dynamic_cast<const ItemLines *>(item.fileData());
    // Bones are written from inside their object's lines: the object's state comes back after.
    auto numbers = std::move(numbers_);
    auto written = std::move(written_);
    auto placed = std::move(placed_);
    // A moved-from container has no promised content; clearing makes it truly empty.
    numbers_.clear();
    written_.clear();
    placed_.clear();
    if (ours(lines))
        for (const Segment &s : lines->segments)
            if (s.role == Role::Plugin && s.attachment) placed_.push_back(s.attachment);
    if (ours(lines)) fromLines(item, *lines);
    else generate(item);
    numbers_ = std::move(numbers);
    written_ = std::move(written);
    placed_ = std::move(placed);
    // Also reached after a bone, while its object is still half written. That works because the
    // text is only ever appended to and nothing looks back into the buffer.
    if (sink_ && out_.size() >= kFlushAt) flush();
}

// Searches the item's motion, displacement and channel handlers in turn. Null means the handler
// was detached after reading, and the caller then leaves out its block.
HandlerAttachment *Writer::attachmentOf(const Item &item, uint32_t serial) const {
    for (const auto &h : item.motionHandlers())
        if (h->serial() == serial) return h.get();
    for (const auto &h : const_cast<Item &>(item).displacementHandlers())
        if (h->serial() == serial) return h.get();
    for (int c = 0; c < kMotionChannels; ++c)
        for (const auto &h : item.motionChannel(c).handlers())
            if (h->serial() == serial) return h.get();
    return nullptr;
}

// An object's ID stands before its name or path, as in LoadObjectLayer, layer, ID, path; for the
// other kinds it follows the keyword at the end of the line. Layers are written only from version
// 3 on.
void Writer::startLine(const Item &item) {
    const uint32_t id = fromItemId(item.id());
    switch (item.kind()) {
    case ItemKind::Object:
        if (item.isNull()) {
            put("AddNullObject ");
            if (ids_) {
                appendHexId(out_, id);
                put(" ");
            }
            put(item.name());
        } else {
            if (version_ >= 3) {
                put("LoadObjectLayer ");
                appendInt(out_, item.object().layer);
                put(" ");
                if (ids_) {
                    appendHexId(out_, id);
                    put(" ");
                }
            } else {
                put("LoadObject ");
            }
            put(item.object().path);
        }
        break;
    case ItemKind::Light: put("AddLight"); break;
    case ItemKind::Camera: put("AddCamera"); break;
    case ItemKind::Bone: put("AddBone"); break;
    }
    if (item.kind() != ItemKind::Object && ids_) {
        put(" ");
        appendHexId(out_, id);
    }
    endLine();
}

// Decides whether a kept line still says what the item holds. The line is parsed into a scratch
// item, then scratch and real item are formatted by the same row and the texts compared. A kept
// "GoalStrength 1.00" thus matches an item with strength 1 and keeps its spelling. A line that
// does not parse counts as different and is regenerated.
bool Writer::settingSame(const Item &item, int row, std::string_view text) {
    const int k = int(item.kind()) & 3;
    auto &scratch = scratch_[k];
    // Reusing the scratch item is fine although it carries values from earlier lines, since only
    // the row just parsed is compared.
    if (!scratch) scratch = std::make_unique<Item>(&scratchRegistry_, item.kind(), std::string());
    std::string_view rest;
    firstWord(text, &rest);
    if (!itemRow(row).parse(*scratch, rest, ctx_)) return false;
    std::string a, b;
    itemRow(row).format(a, *scratch, ctx_);
    itemRow(row).format(b, item, ctx_);
    return a == b;
}

void Writer::settingLine(const Item &item, int row) {
    put(itemRow(row).keyword);
    put(" ");
    itemRow(row).format(out_, item, ctx_);
    endLine();
}

// Numeric references count from 1 within the item's list, so the item at index 0 is written as 1
// and 0 is left to mean no item. fromLines() compares this value with the one it read to notice
// that a target has moved.
uint32_t Writer::linkValue(const Item &item, LinkKind k, bool numeric, const Item *to) const {
    if (!to) return 0;
    if (!numeric) return fromItemId(to->id());
    if (item.kind() == ItemKind::Bone && k == LinkKind::Parent) return to->index() + 1;
    return to->index() + 1;
}

// The target must not be null. If the numeric form cannot name it, the line falls back to the ID
// form: in a version 2 scene, an object whose parent is a light gets ParentItem and an ID.
void Writer::linkLine(const Item &item, LinkKind k, bool numeric, const Item *to) {
    // The numeric form names objects (and a bone's parent bone) only.
    const bool boneParent = item.kind() == ItemKind::Bone && k == LinkKind::Parent;
    if (numeric && !(boneParent ? to->kind() == ItemKind::Bone : to->kind() == ItemKind::Object)) numeric = false;
    put(linkKeyword(k, numeric));
    put(" ");
    if (numeric) appendInt(out_, linkValue(item, k, true, to));
    else appendHexId(out_, linkValue(item, k, false, to));
    endLine();
}

// Saves the handler into a line buffer first, then writes the header, the lines and the closing
// line. A save that reports an error gives a warning, but whatever it produced is still written,
// so the handler stays in the scene. The owner is null for handlers of the scene itself.
void Writer::pluginBlock(const Item *owner, HandlerAttachment &h) {
    TextSaveState ss;
    if (LWError e = h.save(ss.state()))
        warn("\"" + h.serverName() + "\"" + (owner ? " of \"" + owner->name() + "\"" : std::string()) + " could not save: " + e);
    put("Plugin ");
    put(h.className());
    put(" ");
    appendInt(out_, nextNumber(h.className()));
    put(" ");
    put(h.serverName());
    endLine();
    for (const auto &l : ss.lines()) {
        // Such a line would end the block early and leave the rest of the handler's data outside
        // it.
        if (trim(l) == "EndPlugin") {
            warn("\"" + h.serverName() + "\" wrote an \"EndPlugin\" line; it is left out");
            continue;
        }
        put(l);
        endLine();
    }
    put("EndPlugin");
    endLine();
    // Lets newChannelHandlers() and extras() pass over this handler, so it is not written twice.
    written_.push_back(h.serial());
}

// A kept block, renumbered among the blocks of its class written before it.
void Writer::keptBlock(std::string_view text) {
    const size_t nl = text.find('\n');
    const std::string_view first = text.substr(0, nl);
    std::string_view rest, after, server;
    const std::string_view indent = first.substr(0, first.find_first_not_of(" \t"));
    firstWord(first, &rest);
    const std::string_view cls = firstWord(rest, &after);
    long long n = 0;
    parseInt(firstWord(after, &server), n);
    // Taken even if the block turns out to be unchanged, because the blocks after it count on from
    // here.
    const int number = nextNumber(std::string(cls));
    // If the first block of its class was read as number 3, number is 1 and the header line is
    // rebuilt with 1, while the body below it is copied. A matching number, or a block without a
    // line break, is copied whole.
    if (number == n || nl == std::string_view::npos) {
        put(text);
        return;
    }
    put(indent);
    put("Plugin ");
    put(cls);
    put(" ");
    appendInt(out_, number);
    put(" ");
    put(server);
    endLine();
    put(text.substr(nl + 1));
}

// Must run after the channel's existing plug-in blocks have been written, because it treats each
// handler not yet in written_ as new.
void Writer::newChannelHandlers(const Item &item, int k) {
    for (const auto &h : item.motionChannel(k).handlers())
        if (std::find(written_.begin(), written_.end(), h->serial()) == written_.end()) pluginBlock(&item, *h);
}

// With close false the brace is left open for the kept plug-in segments that follow; the
// ChannelClose segment then adds new handlers and the brace.
void Writer::channelBlock(const Item &item, int k, bool close) {
    put("Channel ");
    appendInt(out_, k);
    endLine();
    appendEnvelope(out_, item.motionChannel(k).envelope(), eol_, nullptr, false);
    if (close) {
        newChannelHandlers(item, k);
        put("}");
        endLine();
    }
}

// The count written must equal the number of blocks that follow, so both come from the same list.
void Writer::newMotion(const Item &item, const std::vector<int> &channels) {
    put(motionKeyword(item.kind()));
    endLine();
    put("NumChannels ");
    appendInt(out_, long(channels.size()));
    endLine();
    for (int k : channels) channelBlock(item, k, true);
}

// Writes the form used before version 3: a channel count, then for each channel its key count and
// keys, and last one line with the end behaviours of all channels.
void Writer::oldMotion(const Item &item, int channels) {
    put(motionKeyword(item.kind()));
    put(" (unnamed)");
    endLine();
    put("  ");
    appendInt(out_, channels);
    endLine();
    bool approximated = false;
    for (int c = 0; c < channels; ++c) {
        const Envelope &env = item.motionChannel(c).envelope();
        put("  ");
        appendInt(out_, long(env.keys().size()));
        endLine();
        for (const Key &key : env.keys()) {
            put("  ");
            // Channels 3 to 5 are rotations: a key of pi/2 is written as 90. The other channels
            // are written as stored.
            appendNumber(out_, c >= 3 && c < 6 ? key.value * kDegreesPerRadian : key.value);
            put(" ");
            appendNumber(out_, key.time);
            // This form is given two shapes, 1 for linear and 2 for TCB. Any other shape becomes 2
            // with three zero parameters, which changes the curve between keys; one warning for
            // the item covers all such keys.
            put(key.shape == SHAPE_LINE ? " 1 " : " 2 ");
            if (key.shape != SHAPE_LINE && key.shape != SHAPE_TCB) approximated = true;
            const bool tcb = key.shape == SHAPE_TCB;
            appendNumber(out_, tcb ? key.p[0] : 0.0);
            put(" ");
            appendNumber(out_, tcb ? key.p[1] : 0.0);
            put(" ");
            appendNumber(out_, tcb ? key.p[2] : 0.0);
            endLine();
        }
    }
    put("Pre/PostBehavior");
    for (int c = 0; c < channels; ++c) {
        const Envelope &env = item.motionChannel(c).envelope();
        put(" ");
        appendInt(out_, env.preBehavior());
        put(" ");
        appendInt(out_, env.postBehavior());
    }
    endLine();
    if (approximated) warn("\"" + item.name() + "\": keys of shapes the older scene form cannot hold are written as TCB keys");
    for (int c = 0; c < kMotionChannels; ++c)
        if (!item.motionChannel(c).handlers().empty())
            warn("\"" + item.name() + "\": channel handlers cannot be stored in the older scene form and are left out");
}

// What the item has that its lines do not: links, handlers, settings that changed.
void Writer::extras(const Item &item, const ItemLines *lines) {
    bool hasLink[3] = {false, false, false};
    std::vector<const void *> rows;  // parse functions the lines hold (aliases share one)
    if (lines)
        for (const Segment &s : lines->segments) {
            if (s.role == Role::Link) hasLink[int(s.link)] = true;
            // Rows are noted only if the item may have changed, since the loop that uses them is
            // skipped for a fresh item.
            if (s.role == Role::Setting && !(lines->serial == item.serial() && lines->revision == item.revision()))
                rows.push_back(reinterpret_cast<const void *>(itemRow(s.aux).parse));
        }
    // Settings change only with the item's revision: an unchanged item has none to add.
    const bool fresh = lines && lines->serial == item.serial() && lines->revision == item.revision();
    for (int r = 0; r < itemRowCount() && !fresh; ++r) {
        const ItemRow &row = itemRow(r);
        if (!row.current || !(row.kinds & kindBit(item.kind()))) continue;
        if (std::find(rows.begin(), rows.end(), reinterpret_cast<const void *>(row.parse)) != rows.end()) continue;
        // For an item with kept lines, an absent row is added only when its differs function
        // reports a change from the default; a row without that function is not added.
        if (lines ? (row.differs && row.differs(item)) : (!row.differs || row.differs(item))) {
            settingLine(item, r);
            rows.push_back(reinterpret_cast<const void *>(row.parse));
        }
    }
    for (LinkKind k : {LinkKind::Parent, LinkKind::Target, LinkKind::Goal}) {
        const Item *to = linkOf(item, k);
        if (to && !hasLink[int(k)]) linkLine(item, k, version_ < 3, to);
    }
    // Handlers whose blocks stand later among the lines are written there.
    auto unwritten = [&](const HandlerAttachment &h) {
        return std::find(written_.begin(), written_.end(), h.serial()) == written_.end() &&
               std::find(placed_.begin(), placed_.end(), h.serial()) == placed_.end();
    };
    for (const auto &h : item.motionHandlers())
        if (unwritten(*h)) pluginBlock(&item, *h);
    for (const auto &h : const_cast<Item &>(item).displacementHandlers())
        if (unwritten(*h)) pluginBlock(&item, *h);
}

// Writes an item from the model alone: start line, names, motion, other settings, links, handlers
// and, for an object, its bones. The bones come last so that no line of the object follows the
// start of a bone.
void Writer::generate(const Item &item) {
    startLine(item);
    // Names first, as the host writes them.
    for (int r = 0; r < itemRowCount(); ++r) {
        const ItemRow &row = itemRow(r);
        // Name rows are found by the end of their keyword, so a new row whose keyword ends in
        // "Name" would move up here too.
        if (row.current && (row.kinds & kindBit(item.kind())) && std::string_view(row.keyword).ends_with("Name"))
            settingLine(item, r);
    }
    if (version_ >= 3) {
        std::vector<int> all;
        for (int k = 0; k < kMotionChannels; ++k) all.push_back(k);
        newMotion(item, all);
    } else {
        // In the older form cameras have only position and rotation, six channels.
        oldMotion(item, item.kind() == ItemKind::Camera ? 6 : kMotionChannels);
    }
    // The other rows: those a new item always has, and those that differ from a new item's.
    std::vector<const void *> skip;
    for (int r = 0; r < itemRowCount(); ++r)
        if (std::string_view(itemRow(r).keyword).ends_with("Name")) skip.push_back(reinterpret_cast<const void *>(itemRow(r).parse));
    for (int r = 0; r < itemRowCount(); ++r) {
        const ItemRow &row = itemRow(r);
        if (!row.current || !(row.kinds & kindBit(item.kind()))) continue;
        if (std::find(skip.begin(), skip.end(), reinterpret_cast<const void *>(row.parse)) != skip.end()) continue;
        if (!row.differs || row.differs(item)) {
            settingLine(item, r);
            skip.push_back(reinterpret_cast<const void *>(row.parse));
        }
    }
    for (LinkKind k : {LinkKind::Parent, LinkKind::Target, LinkKind::Goal})
        if (const Item *to = linkOf(item, k)) linkLine(item, k, version_ < 3, to);
    for (const auto &h : item.motionHandlers()) pluginBlock(&item, *h);
    for (const auto &h : const_cast<Item &>(item).displacementHandlers()) pluginBlock(&item, *h);
    if (item.kind() == ItemKind::Object) {
        for (const auto &b : item.bones()) {
            endLine();
            // The explicit this-> is needed because the parameter hides the member function of the
            // same name.
            this->item(*b);
        }
    }
    if (item.kind() != ItemKind::Bone) endLine();
}

// Copies the item's kept lines in order and replaces those that no longer agree with the model.
// The first part works out which channels must be added, since the motion header with its count is
// written before them.
void Writer::fromLines(const Item &item, const ItemLines &lines) {
    // The serial tells whether the lines were read for this very item; if not, its recorded
    // revisions mean nothing. Channels carry revisions of their own, so their tests use same,
    // while settings use fresh, which also needs the item's revision unchanged.
    const bool same = lines.serial == item.serial();
    const bool fresh = same && lines.revision == item.revision();
    const uint32_t id = fromItemId(item.id());
    const bool oldForm = std::any_of(lines.segments.begin(), lines.segments.end(), [](const Segment &s) { return s.role == Role::OldMotion; });
    // Channels of the new form: those the lines hold, and those that changed since.
    // (Fixed arrays: this runs for every item, and each channel is there at most once.)
    bool present[kMotionChannels] = {};
    long presentCount = 0;
    int extra[kMotionChannels];
    int extraCount = 0;
    bool hasHeader = false;
    for (const Segment &s : lines.segments) {
        if (s.role == Role::Channel) {
            ++presentCount;
            if (s.aux >= 0 && s.aux < kMotionChannels) present[s.aux] = true;
        }
        if (s.role == Role::MotionHeader) hasHeader = true;
    }
    if (!oldForm && version_ >= 3)
        for (int k = 0; k < kMotionChannels; ++k) {
            if (present[k]) continue;
            const Channel &c = item.motionChannel(k);
            // A channel the file left out is added if it was edited since reading or has handlers
            // to store. For an item the lines were not read for, every absent channel is added.
            if (!same || c.envelope().revision() != lines.channelRevision[size_t(k)] || !c.handlers().empty()) extra[extraCount++] = k;
        }
    // The end value means there is no channel segment. Otherwise the added channels go after this
    // index, which includes closing lines so that they never land inside an open block.
    size_t lastChannel = lines.segments.size();
    for (size_t i = 0; i < lines.segments.size(); ++i)
        if (lines.segments[i].role == Role::Channel || lines.segments[i].role == Role::ChannelClose) lastChannel = i;
    bool extrasDone = false;
    bool regenerated = false;  // the current channel was written from the model
    for (size_t i = 0; i < lines.segments.size(); ++i) {
        const Segment &s = lines.segments[i];
        const std::string_view text = lines.text(s);
        // True when a plug-in block of the same channel follows. The channel text then stops short
        // of its closing brace, which arrives later as a ChannelClose segment.
        const bool nextInside = i + 1 < lines.segments.size() && lines.segments[i + 1].role == Role::Plugin &&
                                lines.segments[i + 1].aux == s.aux && s.aux >= 0;
        switch (s.role) {
        case Role::Raw: put(text); break;
        case Role::Start:
            // Besides an unchanged item, the line needs an unchanged ID: an item that got a new
            // one must be announced under it, since links elsewhere refer to it. A fileId of 0
            // means the line held none.
            if (fresh && (!lines.fileId || lines.fileId == id)) put(text);
            else startLine(item);
            break;
        case Role::Setting:
            if (fresh || settingSame(item, s.aux, text)) put(text);
            else settingLine(item, s.aux);
            break;
        case Role::MotionHeader:
            if (extraCount == 0) put(text);
            else {
                put(motionKeyword(item.kind()));
                endLine();
                put("NumChannels ");
                // With six channels in the file and one added, max(6, 6 + 1) gives 7.
                appendInt(out_, std::max<long>(lines.channelCount, presentCount + extraCount));
                endLine();
            }
            break;
        case Role::Channel: {
            const Channel &c = item.motionChannel(s.aux);
            // A handler is new if none of the plug-in segments directly after this channel carries
            // its serial.
            const bool newHandlers = std::any_of(c.handlers().begin(), c.handlers().end(), [&](const auto &h) {
                for (size_t j = i + 1; j < lines.segments.size() && lines.segments[j].role == Role::Plugin; ++j)
                    if (lines.segments[j].attachment == h->serial()) return false;
                return true;
            });
            regenerated = !same || c.envelope().revision() != s.revision;
            // With nextInside set, the text is copied even if there are new handlers, because they
            // are written when the closing line is reached.
            if (!regenerated && !(newHandlers && !nextInside)) put(text);
            else if (!regenerated) {
                // The kept block with the new handlers before its closing brace.
                const std::string_view t = text.substr(0, text.size() - 1);
                const size_t lastLine = t.find_last_of('\n');
                put(text.substr(0, lastLine == std::string_view::npos ? 0 : lastLine + 1));
                newChannelHandlers(item, s.aux);
                put(text.substr(lastLine == std::string_view::npos ? 0 : lastLine + 1));
            } else {
                channelBlock(item, s.aux, !nextInside);
            }
            break;
        }
        case Role::ChannelClose:
            newChannelHandlers(item, s.aux);
            // The flag was set by the Channel segment that opened this block, so a block begun
            // from the model is also closed by it.
            if (regenerated) {
                put("}");
                endLine();
            } else {
                put(text);
            }
            break;
        case Role::OldMotion: {
            uint64_t sum = 0;
            // One sum stands for all the channels of the block; it shows a change as long as
            // revisions only grow.
            for (int c = 0; c < s.aux; ++c) sum += item.motionChannel(c).envelope().revision();
            bool changed = !same || sum != s.revision;
            int channels = s.aux;  // channels beyond the block's count are written when they changed
            for (int c = s.aux; c < kMotionChannels; ++c)
                if (!same || item.motionChannel(c).envelope().revision() != lines.channelRevision[size_t(c)]) {
                    changed = true;
                    channels = kMotionChannels;
                }
            if (!changed) put(text);
            else oldMotion(item, channels);
            break;
        }
        case Role::Link: {
            const Item *to = linkOf(item, s.link);
            // A bone's line naming its own object stands for no parent bone.
            if (item.kind() == ItemKind::Bone && s.link == LinkKind::Parent && !to && item.parent() && s.serial == item.parent()->serial()) to = item.parent();
            if (!to) {
                // A line naming no item is kept; one whose link is gone (or was refused) is not.
                if (!s.resolved) put(text);
            } else if (to->serial() == s.serial && linkValue(item, s.link, s.numeric, to) == s.ref) {
                put(text);
            } else {
                linkLine(item, s.link, s.numeric, to);
            }
            break;
        }
        case Role::Plugin:
            if (s.attachment) {
                if (HandlerAttachment *h = attachmentOf(item, s.attachment)) pluginBlock(&item, *h);
            } else {
                keptBlock(text);
            }
            break;
        case Role::Bones:
            // Additions to the object must come before its first bone, or they would stand after
            // that bone's start line.
            if (!extrasDone) {
                extras(item, &lines);
                extrasDone = true;
            }
            for (const auto &b : item.bones()) this->item(*b);
            break;
        }
        if (i == lastChannel)
            for (int e = 0; e < extraCount; ++e) channelBlock(item, extra[e], true);
    }
    // The lines had no motion at all, so a complete block with all channels is written rather than
    // only the changed ones.
    if (!hasHeader && !oldForm && extraCount > 0) {
        std::vector<int> all;
        for (int k = 0; k < kMotionChannels; ++k) all.push_back(k);
        newMotion(item, all);
    }
    if (!extrasDone) extras(item, &lines);
    // Lines without a Bones segment come from an object that had none when read; bones added since
    // go at its end.
    if (item.kind() == ItemKind::Object &&
        std::none_of(lines.segments.begin(), lines.segments.end(), [](const Segment &s) { return s.role == Role::Bones; }))
        for (const auto &b : item.bones()) {
            endLine();
            this->item(*b);
        }
}

}  // namespace

std::string writeSceneText(const Scene &scene, std::vector<std::string> *warnings) {
    Writer w(scene, warnings);
    w.run();
    return w.take();
}

// Warnings gathered before a failure stay in the result together with the error.
WriteResult writeScene(const Scene &scene, const std::string &path) {
    WriteResult r;
    // Written as it is made, a piece at a time, into the temporary file.
    auto failure = images::writeFileAtomically(path, [&](std::FILE *f, std::string &why) {
        // Cleared first, so that a value left by some earlier call is not reported as the reason.
        // If a write fails without setting it, the general message is used.
        errno = 0;
        Writer w(scene, &r.warnings, f);
        w.run();
        // Writes the last piece and also reports any earlier failed write.
        if (!w.flush()) {
            why = errno ? std::strerror(errno) : "cannot write the file";
            return false;
        }
        return true;
    });
    if (failure) {
        r.error = *failure;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace lwsim::lws
