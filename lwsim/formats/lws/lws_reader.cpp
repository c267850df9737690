/*
 * Turns the text of a scene into the model and records, segment by segment, which bytes of the
 * file each part came from, so that a writer can give back what did not change. The text is walked
 * once, a line at a time: the first word of a line picks a handler, and the current item, or none
 * at scene level, decides where its segment goes. Links and plug-in blocks are only queued on the
 * way, because a link may name an item further down, and are worked off in that order after the
 * last line. Revisions are noted last of all. Both entry points for reading end in the same
 * helper, which wants a scene without items; keptPluginBlocks works later, from the stored
 * segments alone.
 */
#include "lwsim/formats/lws/lws_reader.h"

#include "lwsim/formats/lws/envelope_text.h"
#include "lwsim/formats/lws/lws_lines.h"
#include "lwsim/formats/lws/lws_text.h"
#include "lwsim/formats/lws/settings_rows.h"
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace lwsim::lws {

namespace {

// The tests use >=, so the largest text let through is 2^31 - 1 bytes, counted with the line end
// the constructor may add.
constexpr size_t kMaxFileSize = size_t(1) << 31;  // offsets are 32-bit
constexpr int kMaxVersion = 1000;
// Bounds the count a file may announce for one channel. Keys are appended as their lines are read,
// so a large count by itself reserves nothing.
constexpr long long kMaxOldKeys = 1'000'000;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// What a line's first word means to the reader; anything else is a setting row or kept.
enum class Keyword : uint8_t { Other, Start, Plugin, EndPlugin, Motion, Channel, Link, SceneEnd, BoneEnd };

struct KeywordRow {
    std::string_view word;
    Keyword meaning;
};

// A word listed here is not looked up in the settings tables: line() asks those only for
// Keyword::Other. Adding a word that also has a settings row would therefore turn its line from a
// modeled setting into a kept one.
constexpr KeywordRow kKeywords[] = {
    {"LoadObjectLayer", Keyword::Start}, {"LoadObject", Keyword::Start}, {"AddNullObject", Keyword::Start},
    {"AddLight", Keyword::Start}, {"AddCamera", Keyword::Start}, {"AddBone", Keyword::Start},
    {"Plugin", Keyword::Plugin}, {"EndPlugin", Keyword::EndPlugin},
    {"ObjectMotion", Keyword::Motion}, {"LightMotion", Keyword::Motion}, {"CameraMotion", Keyword::Motion},
    {"BoneMotion", Keyword::Motion}, {"Channel", Keyword::Channel},
    {"ParentItem", Keyword::Link}, {"ParentObject", Keyword::Link}, {"TargetItem", Keyword::Link},
    {"TargetObject", Keyword::Link}, {"GoalItem", Keyword::Link}, {"GoalObject", Keyword::Link},
    // Lines at scene level that end the items before them.
    {"AmbientColor", Keyword::SceneEnd}, {"AmbientIntensity", Keyword::SceneEnd}, {"AmbIntensity", Keyword::SceneEnd},
    {"GlobalFrameSize", Keyword::SceneEnd}, {"SegmentMemory", Keyword::SceneEnd}, {"Antialiasing", Keyword::SceneEnd},
    {"SolidBackdrop", Keyword::SceneEnd}, {"RenderMode", Keyword::SceneEnd}, {"ViewConfiguration", Keyword::SceneEnd},
    {"GridNumber", Keyword::SceneEnd}, {"CurrentObject", Keyword::SceneEnd}, {"CurrentLight", Keyword::SceneEnd},
    {"CurrentCamera", Keyword::SceneEnd}, {"GraphEditorData", Keyword::SceneEnd},
    // Lines that end a bone's lines and belong to its object again.
    {"ShadowOptions", Keyword::BoneEnd}, {"DistanceDissolve", Keyword::BoneEnd}, {"MaxDissolve", Keyword::BoneEnd},
    {"UseBonesFrom", Keyword::BoneEnd}, {"UnseenBy", Keyword::BoneEnd}, {"PolygonEdge", Keyword::BoneEnd},
    {"EdgeNominal", Keyword::BoneEnd}, {"MorphAmount", Keyword::BoneEnd}, {"MorphTarget", Keyword::BoneEnd},
    {"MorphSurfaces", Keyword::BoneEnd}, {"MTSEMorphing", Keyword::BoneEnd}, {"UnaffectedByFog", Keyword::BoneEnd},
    {"DisplacementMaps", Keyword::BoneEnd},
};
// Plug-in classes whose blocks end a bone's lines.
constexpr std::string_view kBoneEndPlugins[] = {"CustomObjHandler", "ObjReplacementHandler", "DisplacementHandler"};

// The table is built on the first call and shared by every reader after that. A negative result of
// the lookup means the word is not listed.
Keyword keywordOf(std::string_view word) {
    static const WordTable kTable = [] {
        WordTable t;
        for (const auto &row : kKeywords) t.add(row.word, int(row.meaning));
        return t;
    }();
    const int k = kTable.find(word);
    return k < 0 ? Keyword::Other : Keyword(k);
}

// Compares the whole class name, so a class that merely begins like one of the three does not end
// a bone.
bool endsBone(std::string_view pluginClass) {
    return std::find(std::begin(kBoneEndPlugins), std::end(kBoneEndPlugins), pluginClass) != std::end(kBoneEndPlugins);
}

// A link line waiting for the end of the file. The segment is held by index, since the vector it
// lives in still grows and would leave a pointer dangling.
struct PendingLink {
    Item *item;
    ItemLines *lines;
    size_t segment;
    int line;
};

// A plug-in block waiting for bindPlugins. With lines set, segment counts in that item's segments;
// with lines null, it counts in the scene entry numbered entry. Indices are used because both
// vectors go on growing while the file is read.
struct PendingPlugin {
    Item *item;      // null: the scene's block
    int channel;     // -1: not inside a channel
    ItemLines *lines;
    size_t segment;  // in lines->segments, or in the scene entry
    size_t entry;
    PluginBlock block;
};

// One reader serves one file: its position, current item and queues are not reset, so run() is
// meant to be called once. It keeps a reference to the options, which must outlive it.
class Reader {
public:
    // Takes over the text, settles the line ends and hands a fresh SceneLines to the scene. The
    // scene owns that object; sl_ is a plain pointer to it for the time of reading.
    Reader(Scene &scene, std::string text, const std::string &fileName, const ReadOptions &options)
        : scene_(scene), options_(options), fileName_(fileName) {
        auto bytes = std::make_shared<std::string>(std::move(text));
        // The first line's end is the file's; a last line without one gets it.
        const size_t nl = bytes->find('\n');
        // Only the first line end decides. In "LWSC\r\n" the newline is at 5 and byte 4 is a
        // carriage return, so the file counts as CRLF.
        crlf_ = nl != std::string::npos && nl > 0 && (*bytes)[nl - 1] == '\r';
        unterminated_ = !bytes->empty() && bytes->back() != '\n';
        // Every segment must end with a line end, and nextLine() relies on finding one.
        // unterminated_ remembers that this one was added, for the checks at the end of run().
        if (unterminated_) *bytes += crlf_ ? "\r\n" : "\n";
        bytes_ = bytes;
        sl_ = new SceneLines;
        scene_.setFileData(std::unique_ptr<FileData>(sl_));
        sl_->bytes = bytes_;
        sl_->eol = crlf_ ? "\r\n" : "\n";
        // The header lines need a place before any item exists, so the entries begin with one of
        // kind Lines.
        sl_->entries.emplace_back();
    }

    ReadResult run();

private:
    // ---- lines
    bool nextLine() {
        const std::string &b = *bytes_;
        if (pos_ >= b.size()) return false;
        size_t nl = b.find('\n', pos_);
        if (nl == std::string::npos) nl = b.size() - 1;  // cannot happen: the text ends with a line end
        // lineBegin_ and lineEnd_ take in the line end, while line_ leaves it out. For
        // "LWSC\r\n5\r\n" the first line is bytes 0 to 6 with line_ "LWSC", and the next one
        // starts at 6. line_ views the shared bytes, so a saved copy stays valid after further
        // lines are read.
        lineBegin_ = uint32_t(pos_);
        lineEnd_ = uint32_t(nl + 1);
        line_ = std::string_view(b).substr(pos_, nl - pos_);
        // The file's line end is taken off; a carriage return of an LF file stays in the line.
        if (crlf_ && !line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        pos_ = nl + 1;
        ++lineNo_;
        return true;
    }
    bool fail(const std::string &what, int line = 0) {
        if (error_.empty()) {
            errorLine_ = line ? line : lineNo_;
            error_ = fileName_ + ":" + std::to_string(errorLine_) + ": " + what;
        }
        return false;
    }
    void warn(const std::string &what, int line) {
        warnings_.push_back(fileName_ + ":" + std::to_string(line) + ": " + what);
    }
    // What the file promised and did not deliver: a warning, and kept apart for callers that
    // refuse a scene cut short.
    void warnCut(const std::string &what, int line) {
        warn(what, line);
        truncated_.push_back(warnings_.back());
    }
    void endMotion();
    void checkEnvelope(const Envelope &env, long long channel, int line);
    // The current line for a message, trimmed and cut to 80 bytes so that a very long line does
    // not swamp the text.
    std::string quoted() const {
        std::string_view t = trim(line_);
        std::string s(t.substr(0, 80));
        if (t.size() > 80) s += "...";
        return "\"" + s + "\"";
    }

    // ---- where lines go
    std::vector<Segment> &out() {
        // Gives the segment list that the current line belongs to. At scene level a new Lines
        // entry is opened when the last entry is an item, which keeps the entries in file order:
        // lines, item, item, lines.
        if (item_) return lines_->segments;
        if (sl_->entries.back().kind != Entry::Kind::Lines) sl_->entries.emplace_back();
        return sl_->entries.back().segments;
    }
    // The reference returned holds only until the next segment is added to the same list, so
    // callers set its remaining fields at once.
    Segment &add(Role role, uint32_t begin, uint32_t end) {
        auto &segs = out();
        Segment s;
        s.role = role;
        s.begin = begin;
        s.end = end;
        segs.push_back(s);
        return segs.back();
    }
    void raw() {
        auto &segs = out();
        // Neighbouring kept lines grow one segment instead of adding one each. The byte test
        // matters when an object's lines go on after a bone: with the last segment ending at 120
        // and the line starting at 300, joining them would take in the bone's lines as well.
        if (!segs.empty() && segs.back().role == Role::Raw && segs.back().end == lineBegin_) {
            segs.back().end = lineEnd_;
            return;
        }
        add(Role::Raw, lineBegin_, lineEnd_);
    }

    bool checkText();
    bool line(std::string_view word, std::string_view rest);
    bool startItem(std::string_view word, std::string_view rest);
    void enterItem(Item *item, uint32_t fileId);
    bool motionBlock(std::string_view rest);
    bool oldMotion();
    bool channel(std::string_view rest);
    bool plugin(std::string_view rest, int channel, Item *owner);
    bool link(std::string_view word, std::string_view rest);
    Item *linkTarget(const PendingLink &l);
    void resolveLinks();
    void bindPlugins();
    void findObject(Item *object);

    Scene &scene_;
    const ReadOptions &options_;
    std::string fileName_;
    FileBytes bytes_;
    SceneLines *sl_ = nullptr;
    bool crlf_ = false;
    bool unterminated_ = false;  // the last line had no line end
    int unknownLine_ = 0;        // the last line kept as one the reader does not know
    int startLine_ = 0;          // the last line that began an item
    // The motion block being read: its item's lines, its "NumChannels" line and count, and the
    // channels that followed.
    ItemLines *motionLines_ = nullptr;
    int motionLine_ = 0;
    long long channelsDeclared_ = 0, channelsRead_ = 0;
    std::vector<std::string> truncated_;
    size_t items_ = 0;
    size_t pos_ = 0;
    uint32_t lineBegin_ = 0, lineEnd_ = 0;
    std::string_view line_;
    int lineNo_ = 0;
    int version_ = 0;
    // Handed to each item row's parser; run() puts the format version into it before the first
    // item can start.
    RowContext rowContext_;
    EnvelopeParser envelope_;  // one for every channel, so that its key storage is reused
    int depth_ = 0;          // open braces of kept lines
    int depthLine_ = 0;      // where the outermost one opened

    Item *item_ = nullptr;   // the item whose lines these are, null at scene level
    ItemLines *lines_ = nullptr;
    Item *object_ = nullptr;  // the object the bones belong to
    ItemLines *objectLines_ = nullptr;

    // Ids as the start lines carry them, which link lines refer to. Id 0 is not entered, and of
    // two items with the same id the first keeps it.
    std::unordered_map<uint32_t, Item *> byFileId_;
    std::vector<PendingLink> links_;
    std::vector<PendingPlugin> plugins_;
    std::string error_;
    int errorLine_ = 0;
    std::vector<std::string> warnings_;
};

bool Reader::checkText() {
    // Binary data: NUL and other control bytes do not occur in scene text. The scan runs in
    // blocks without an early exit so that it vectorises; a block that holds one is searched.
    const std::string &b = *bytes_;
    // Read as unsigned so that bytes from 0x80 up compare as large values. As signed characters
    // they could be negative, fall below 0x20 and make text with accented letters count as binary.
    const auto *p = reinterpret_cast<const unsigned char *>(b.data());
    auto bad = [](unsigned char c) { return c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\v'; };
    constexpr size_t kBlock = 4096;
    for (size_t at = 0; at < b.size(); at += kBlock) {
        const size_t end = std::min(b.size(), at + kBlock);
        unsigned any = 0;
        for (size_t i = at; i < end; ++i) any |= unsigned(bad(p[i]));
        if (!any) continue;
        for (size_t i = at; i < end; ++i)
            if (bad(p[i])) {
                // Line numbers are not tracked during the scan; they are counted only here, once a
                // bad byte is found.
                const int line = 1 + int(std::count(b.begin(), b.begin() + long(i), '\n'));
                return fail("binary data (byte " + std::to_string(p[i]) + ") in a text scene file", line);
            }
    }
    return true;
}

ReadResult Reader::run() {
    ReadResult result;
    // Checked before the first nextLine(), which narrows its positions to 32 bits.
    if (bytes_->size() >= kMaxFileSize) {
        result.error = fileName_ + ":1: the file is too large for a scene";
        result.errorLine = 1;
        return result;
    }
    bool ok = checkText();
    // The line is trimmed first, so blanks around "LWSC" are accepted. A text of no bytes gets a
    // message of its own.
    if (ok && (!nextLine() || trim(line_) != "LWSC")) ok = fail(bytes_->empty() ? "empty file, not a scene (no \"LWSC\" line)" : "not a scene file: the first line is not \"LWSC\"", 1);
    if (ok) raw();
    long long version = 0;
    if (ok && (!nextLine() || !parseInt(trim(line_), version) || version < 1 || version > kMaxVersion))
        ok = fail(lineNo_ < 2 ? "the file ends before its format version" : "expected the format version, found " + quoted(), 2);
    if (ok) {
        raw();
        version_ = int(version);
        rowContext_.version = version_;
        sl_->version = version_;
        // Item ids are assumed from version 4 on. For an earlier version startItem() still turns
        // this on when a start line does carry an id.
        sl_->idsWritten = version_ >= 4;
        scene_.setFormatVersion(version_);
    }
    SceneSettings settings = scene_.settings();
    // Set before the lines are read, so a rate in the file replaces it, while a rate the scene had
    // beforehand does not linger.
    settings.framesPerSecond = 30.0;  // when the file does not say
    scene_.setSettings(settings);
    while (ok && nextLine()) {
        // Inside a kept brace block no word has a meaning, so a line that looks like an item start
        // there does not start one. A line beginning with "{" goes one level deeper and a line
        // that is just "}" comes back one; the block ends when the count reaches 0.
        if (depth_ > 0) {
            const std::string_view t = trim(line_);
            if (!t.empty() && t.front() == '{') ++depth_;
            else if (t == "}") --depth_;
            raw();
            continue;
        }
        std::string_view rest;
        const std::string_view word = firstWord(line_, &rest);
        ok = line(word, rest);
    }
    if (ok && depth_ > 0) ok = fail("the file ends inside the block opened at line " + std::to_string(depthLine_), depthLine_);
    // A motion is otherwise closed by the next item or by scene lines; the last one in the file
    // may have neither after it.
    if (ok) endMotion();
    // A missing last line end alone is not reported, since a complete file may end that way. It
    // becomes a sign of a cut when the last line is also one the reader does not know, as a
    // keyword broken off in the middle would be, or when it starts an item that then has no lines
    // of its own.
    if (ok && unterminated_ && unknownLine_ == lineNo_)
        warnCut("the file ends inside the line " + quoted() + ", which is not a scene line: the file may be cut short",
                lineNo_);
    else if (ok && unterminated_ && startLine_ == lineNo_)
        warnCut("the file ends inside the line " + quoted() + ", the first of an item: the file may be cut short",
                lineNo_);
    // The settings as the file gave them, stored before any handler is bound, so that a later
    // change can be told from what was read.
    sl_->settings = scene_.settings();
    if (ok) {
        // Links come before plug-ins, so that a handler is bound in a scene whose parents, targets
        // and goals are already in place.
        resolveLinks();
        bindPlugins();
    }
    const std::vector<Item *> all = scene_.allItems();
    for (size_t i = 0; i < all.size(); ++i) {
        // The next item's envelopes, fetched while this one's are read.
        if (i + 1 < all.size())
            for (int c = 0; c < kMotionChannels; ++c) __builtin_prefetch(&all[i + 1]->motionChannel(c).envelope());
        Item *item = all[i];
        if (auto *lines = dynamic_cast<ItemLines *>(item->fileData())) {
            // Taken after links and plug-ins, so that whatever those steps did to the item counts
            // as part of reading and not as an edit made since.
            lines->revision = item->revision();
            for (int c = 0; c < kMotionChannels; ++c) lines->channelRevision[size_t(c)] = item->motionChannel(c).envelope().revision();
        }
    }
    result.ok = ok;
    result.error = error_;
    result.errorLine = errorLine_;
    result.warnings = std::move(warnings_);
    result.truncated = std::move(truncated_);
    return result;
}

// Makes the item current and gives it its own ItemLines. The plain pointer is taken before the
// item receives ownership; lines_ stays usable because the item keeps the object.
void Reader::enterItem(Item *item, uint32_t fileId) {
    auto lines = std::make_unique<ItemLines>();
    lines->segments.reserve(20);  // an object with its nine channels has about twenty
    lines->bytes = bytes_;
    lines->serial = item->serial();
    lines->fileId = fileId;
    lines_ = lines.get();
    item->setFileData(std::move(lines));
    item_ = item;
    // Bones that follow belong to this object until another object starts or scene lines end the
    // items. Lights and cameras leave object_ as it is.
    if (item->kind() == ItemKind::Object) {
        object_ = item;
        objectLines_ = lines_;
    }
    // A bone gets no entry at scene level; its place is marked among the lines of its object by
    // the Bones segment.
    if (item->kind() != ItemKind::Bone) {
        Entry e;
        e.kind = Entry::Kind::Item;
        e.itemKind = item->kind();
        e.item = item->serial();
        sl_->entries.push_back(std::move(e));
    }
    if (fileId) byFileId_.emplace(fileId, item);
}

// Handles one line outside kept blocks. The order matters: an item start comes first, then the two
// checks that may change the current item, and only then the handlers that store something under
// it. A line nobody takes is kept as it stands.
bool Reader::line(std::string_view word, std::string_view rest) {
    const Keyword kw = keywordOf(word);
    if (kw == Keyword::Start) return startItem(word, rest);

    // A bone's lines end where its object's go on; an item's lines end at the scene's.
    if (item_ && item_->kind() == ItemKind::Bone &&
        (kw == Keyword::BoneEnd || (kw == Keyword::Plugin && endsBone(firstWord(rest))))) {
        // A bone can be current only when an object was, because "AddBone" is refused without one,
        // so object_ and objectLines_ are set here. The line itself is then treated as one of the
        // object's.
        item_ = object_;
        lines_ = objectLines_;
    }
    if (item_ && kw == Keyword::SceneEnd) {
        endMotion();
        item_ = nullptr;
        lines_ = nullptr;
        // Forgetting the object as well makes a later "AddBone" an error until a new object
        // starts, instead of adding the bone to one whose lines have ended.
        object_ = nullptr;
        objectLines_ = nullptr;
    }

    if (kw == Keyword::Plugin) return plugin(rest, -1, item_);
    if (kw == Keyword::EndPlugin) return fail("\"EndPlugin\" without its \"Plugin\" line");

    if (!item_) {
        const int row = kw == Keyword::Other ? findSceneRow(word) : -1;
        if (row >= 0) {
            // The row parses into a copy, so a malformed value leaves the scene's settings as they
            // were.
            SceneSettings s = scene_.settings();
            if (!sceneRow(row).parse(s, rest)) return fail("malformed setting " + quoted());
            scene_.setSettings(s);
            add(Role::Setting, lineBegin_, lineEnd_).aux = int16_t(row);
            return true;
        }
    } else {
        if (kw == Keyword::Motion) return motionBlock(rest);
        if (kw == Keyword::Channel) return channel(rest);
        if (kw == Keyword::Link) return link(word, rest);
        const int row = kw == Keyword::Other ? findItemRow(word, item_->kind()) : -1;
        // A setting whose value is "(envelope)" holds no number to parse. The line is kept, and a
        // brace block after it is kept through depth_.
        if (row >= 0 && rest != "(envelope)") {
            if (!itemRow(row).parse(*item_, rest, rowContext_)) return fail("malformed setting " + quoted());
            add(Role::Setting, lineBegin_, lineEnd_).aux = int16_t(row);
            return true;
        }
    }
    const std::string_view t = trim(line_);
    if (!t.empty() && t.front() == '{') {
        depth_ = 1;
        depthLine_ = lineNo_;
    } else if (t == "}") {
        return fail("\"}\" without its opening line");
    } else if (kw == Keyword::Other) {
        // Noted only for lines that are neither a known word nor a brace, for the check on a cut
        // file at the end of run().
        unknownLine_ = lineNo_;
    }
    raw();
    return true;
}

// Adds the item named by a start line and makes it current. Limits are tested before the scene is
// touched, so a refused line adds nothing.
bool Reader::startItem(std::string_view word, std::string_view rest) {
    // An item id, when the line carries one: eight hex digits of the item's type before the rest.
    auto takeId = [&](char type, std::string_view &text, bool needRest) -> uint32_t {
        std::string_view after;
        const std::string_view w = firstWord(text, &after);
        uint32_t id = 0;
        // With needRest, digits standing alone remain the name. "10000000 cube.lwo" gives the id
        // and leaves "cube.lwo", while "10000000" with nothing after it is taken as a file of that
        // name. A word such as "1stfloor" has the length and the type digit but is not hex.
        if (w.size() == 8 && w.front() == type && parseHexId(w, id) && (!needRest || !after.empty())) {
            text = after;
            return id;
        }
        return 0;
    };
    Item *item = nullptr;
    uint32_t id = 0;
    endMotion();
    startLine_ = lineNo_;
    // Counts the item about to be added: with maxItems 2 the third start line fails.
    if (++items_ > options_.maxItems) return fail("more than " + std::to_string(options_.maxItems) + " items in one scene");
    if (word == "LoadObjectLayer" || word == "LoadObject") {
        int layer = 1;
        std::string_view path = rest;
        if (word == "LoadObjectLayer") {
            std::string_view after;
            long long l = 0;
            if (!parseInt(firstWord(rest, &after), l) || l < 0 || l > 0xFFFF)
                return fail("expected a layer number and a file name, found " + quoted());
            layer = int(l);
            path = after;
        }
        id = takeId('1', path, true);
        if (path.empty()) return fail("object line without a file name: " + quoted());
        if (scene_.objects().size() > kMaxItemIndex) return fail("too many objects");
        item = scene_.addObject(std::string(path), layer);
    } else if (word == "AddNullObject") {
        std::string_view name = rest;
        id = takeId('1', name, true);
        if (name.empty()) name = "Null";
        if (scene_.objects().size() > kMaxItemIndex) return fail("too many objects");
        item = scene_.addNull(std::string(name));
    } else if (word == "AddLight") {
        std::string_view r = rest;
        id = takeId('2', r, false);
        if (scene_.lights().size() > kMaxItemIndex) return fail("too many lights");
        item = scene_.addLight("Light");
    } else if (word == "AddCamera") {
        std::string_view r = rest;
        id = takeId('3', r, false);
        if (scene_.cameras().size() > kMaxItemIndex) return fail("too many cameras");
        item = scene_.addCamera("Camera");
    } else {  // AddBone
        std::string_view r = rest;
        id = takeId('4', r, false);
        if (!object_) return fail("\"AddBone\" outside an object");
        if (object_->index() > kMaxBoneObjectIndex) return fail("bones of an object beyond the 65536th");
        if (object_->bones().size() > kMaxBoneIndex) return fail("more than 4096 bones in one object");
        // Only the first bone of an object sets the marker, a segment of no bytes at the spot
        // where the bone's lines begin. It is pushed straight into the object's list because add()
        // would use the current item's, which need not be the object.
        if (objectLines_ && std::none_of(objectLines_->segments.begin(), objectLines_->segments.end(),
                                         [](const Segment &s) { return s.role == Role::Bones; })) {
            Segment s;
            s.role = Role::Bones;
            s.begin = s.end = lineBegin_;
            objectLines_->segments.push_back(s);
        }
        item = scene_.addBone(object_, "Bone");
        if (!item) return fail("cannot add a bone here");
    }
    if (id) sl_->idsWritten = true;
    // The item must be current before its start line is added; the other way round the line would
    // end up with the item before it.
    enterItem(item, id);
    add(Role::Start, lineBegin_, lineEnd_);
    if (item->kind() == ItemKind::Object && !item->isNull()) findObject(item);
    return true;
}

// Looks for the object's file and passes the object to the loader. With the content folder
// "/proj", "Objects\cube.lwo" is tried as "/proj/Objects/cube.lwo", then "/proj/cube.lwo", then
// "Objects/cube.lwo" from the working directory. Without a content folder in the options, the
// folder of the scene file takes its place.
void Reader::findObject(Item *object) {
    if (!options_.loadObject) return;
    namespace fs = std::filesystem;
    ObjectSettings s = object->object();
    std::string named = s.path;
    // Only the copy used for the search gets forward slashes; the path in the settings stays as
    // the file wrote it.
    std::replace(named.begin(), named.end(), '\\', '/');
    const fs::path contentDir = options_.contentDir.empty() ? fs::path(fileName_).parent_path() : fs::path(options_.contentDir);
    std::vector<fs::path> tries;
    if (fs::path(named).is_absolute()) tries.emplace_back(named);
    else tries.push_back(contentDir / named);
    tries.push_back(contentDir / fs::path(named).filename());
    if (!fs::path(named).is_absolute()) tries.emplace_back(named);
    s.resolvedPath.clear();
    // The error code form of the test reports a folder that is missing or cannot be read as "not a
    // file" instead of throwing, so the search goes on.
    std::error_code ec;
    for (const auto &p : tries)
        if (!p.empty() && fs::is_regular_file(p, ec)) {
            s.resolvedPath = p.string();
            break;
        }
    if (s.resolvedPath.empty() && options_.warnMissingObjects) warn("object file \"" + s.path + "\" not found", lineNo_);
    object->setObject(std::move(s));
    // The loader is called for a missing file too, with an empty resolvedPath, and the reading
    // goes on either way.
    options_.loadObject(*object);
}

// Tells the two motion forms apart and, for the newer one, reads a line ahead for the channel
// count. The channels themselves arrive later as lines of their own through line().
bool Reader::motionBlock(std::string_view rest) {
    if (rest == "(unnamed)" || version_ < 3) return oldMotion();
    const uint32_t begin = lineBegin_;
    // "NumChannels n" on the next line belongs to the header.
    const size_t savePos = pos_;
    const int saveNo = lineNo_;
    const uint32_t saveBegin = lineBegin_, saveEnd = lineEnd_;
    const std::string_view saveLine = line_;
    if (nextLine()) {
        std::string_view r;
        if (firstWord(line_, &r) == "NumChannels") {
            long long n = 0;
            if (!parseInt(r, n) || n < 0 || n > 1000) return fail("malformed channel count " + quoted());
            lines_->channelCount = int(n);
            // The segment runs from the motion line to the end of the "NumChannels" line, so the
            // two are one unit.
            add(Role::MotionHeader, begin, lineEnd_);
            // Comes before the new counts are set: a motion still open is compared with its own
            // numbers first.
            endMotion();
            motionLines_ = lines_;
            motionLine_ = lineNo_;
            channelsDeclared_ = n;
            channelsRead_ = 0;
            return true;
        }
        // The line read ahead was something else, so the position and the whole line state go
        // back. run() then meets that line again, and the header segment added below ends at the
        // motion line.
        pos_ = savePos;
        lineNo_ = saveNo;
        lineBegin_ = saveBegin;
        lineEnd_ = saveEnd;
        line_ = saveLine;
    }
    // Without a "NumChannels" line the usual number is assumed, but motionLines_ is not set for
    // this motion, because the file promised no count that could fall short.
    lines_->channelCount = kMotionChannels;
    add(Role::MotionHeader, begin, lineEnd_);
    return true;
}

// The older motion block: the channel count, then per channel its key count and one key a
// line ("value time span tension continuity bias"; span 1 linear, else TCB; heading, pitch
// and bank in degrees), then "Pre/PostBehavior" pairs.
bool Reader::oldMotion() {
    const uint32_t begin = lineBegin_;
    const int first = lineNo_;
    // Reads the next line of the block; when the file ends first, the message names the line the
    // block began on and what was due.
    auto need = [&](const char *what) {
        if (nextLine()) return true;
        return fail(std::string("the file ends inside the motion block opened at line ") + std::to_string(first) +
                        " (expected " + what + ")",
                    lineNo_);
    };
    if (!need("the channel count")) return false;
    long long channels = 0;
    if (!parseInt(trim(line_), channels) || channels < 0 || channels > kMotionChannels)
        return fail("expected a channel count of 0 to 9, found " + quoted());
    // Everything is collected here and reaches the item only after the whole block was read, so a
    // malformed key does not leave some channels filled and others not.
    std::vector<std::vector<Key>> keys(static_cast<size_t>(channels));
    for (long long c = 0; c < channels; ++c) {
        if (!need("a key count")) return false;
        long long n = 0;
        if (!parseInt(trim(line_), n) || n < 0 || n > kMaxOldKeys) return fail("expected a key count, found " + quoted());
        for (long long k = 0; k < n; ++k) {
            if (!need("a key")) return false;
            std::string_view w[7];
            const int count = splitWords(line_, w, 6);
            Key key;
            double span = 0;
            // Value and time are required, the rest is optional: "1.5 10" is a key at time 10 with
            // span 0, hence TCB, while "1.5 10 1" is linear. Words four to six go to p[0] to p[2].
            bool ok = count >= 2 && count <= 6 && parseNumber(w[0], key.value) && parseNumber(w[1], key.time);
            if (ok && count >= 3) ok = parseNumber(w[2], span);
            for (int i = 3; ok && i < count; ++i) ok = parseNumber(w[i], key.p[size_t(i - 3)]);
            if (!ok) return fail("malformed key " + quoted());
            key.shape = span == 1 ? SHAPE_LINE : SHAPE_TCB;
            // Channels 3 to 5 are the rotations; 90 becomes about 1.5708. Times and the other
            // channels stay as written.
            if (c >= 3 && c < 6) key.value *= kRadiansPerDegree;  // the older form keeps angles in degrees
            keys[size_t(c)].push_back(key);
        }
    }
    std::vector<int> pre(static_cast<size_t>(channels), int(BEH_CONSTANT)), post(static_cast<size_t>(channels), int(BEH_CONSTANT));
    // The behaviours line, when it follows.
    const size_t savePos = pos_;
    const int saveNo = lineNo_;
    const uint32_t saveBegin = lineBegin_, saveEnd = lineEnd_;
    const std::string_view saveLine = line_;
    bool behaviours = false;
    if (nextLine()) {
        std::string_view r;
        const std::string_view w = firstWord(line_, &r);
        if (w == "Pre/PostBehavior" || w == "EndBehavior") {
            std::string_view v[2 * kMotionChannels + 1];
            const int n = splitWords(r, v, 2 * kMotionChannels);
            const bool pairs = w == "Pre/PostBehavior";
            // "Pre/PostBehavior" needs two numbers for each channel, 18 for nine channels.
            // "EndBehavior" needs one, which becomes the behaviour after the last key of every
            // channel, while the one before the first key stays constant.
            if (n > 2 * kMotionChannels || n < (pairs ? 2 * int(channels) : 1))
                return fail("malformed behaviours " + quoted());
            for (long long c = 0; c < channels; ++c) {
                long long a = BEH_CONSTANT, b = 0;
                if (pairs) {
                    if (!parseInt(v[2 * c], a) || !parseInt(v[2 * c + 1], b)) return fail("malformed behaviours " + quoted());
                } else if (!parseInt(v[0], b)) {
                    return fail("malformed behaviours " + quoted());
                }
                if (a < BEH_RESET || a > BEH_LINEAR || b < BEH_RESET || b > BEH_LINEAR)
                    return fail("behaviour out of range in " + quoted());
                pre[size_t(c)] = int(a);
                post[size_t(c)] = int(b);
            }
            behaviours = true;
        }
    }
    // The line after the keys belongs to somebody else. Going back hands it to run() again and
    // makes the segment end at the last line of the block proper.
    if (!behaviours) {
        pos_ = savePos;
        lineNo_ = saveNo;
        lineBegin_ = saveBegin;
        lineEnd_ = saveEnd;
        line_ = saveLine;
    }
    uint64_t revisions = 0;
    for (long long c = 0; c < channels; ++c) {
        Envelope &env = item_->motionChannel(int(c)).envelope();
        env.setKeys(std::move(keys[size_t(c)]));
        env.setBehaviors(pre[size_t(c)], post[size_t(c)]);
        // One segment stands for all the channels of the block, so the sum of their revisions is
        // stored.
        revisions += env.revision();
    }
    lines_->channelCount = int(channels);
    Segment &s = add(Role::OldMotion, begin, lineEnd_);
    s.revision = revisions;
    // Here aux holds the number of channels, not the index of one as in a Channel segment.
    s.aux = int16_t(channels);
    return true;
}

// Reads one channel with its envelope and any plug-in blocks inside it, and splits the bytes so
// that the segments follow each other without a gap. With the channel line at 100, a block at 180
// to 240 and the closing brace up to 242, they are Channel [100,180), Plugin [180,240) and
// ChannelClose [240,242).
bool Reader::channel(std::string_view rest) {
    const int first = lineNo_;
    long long k = -1;
    // Numbers up to 1000 are accepted, though only those below kMotionChannels have an envelope in
    // the model.
    if (!parseInt(rest, k) || k < 0 || k > 1000) return fail("expected a channel number, found " + quoted());
    const uint32_t begin = lineBegin_;
    if (!nextLine()) return fail("the file ends after " + std::string("\"Channel ") + std::to_string(k) + "\"", first);
    if (!isEnvelopeOpen(line_)) return fail("expected \"{ Envelope\" after \"Channel " + std::to_string(k) + "\", found " + quoted());
    auto &segs = out();
    // A channel the model does not have (or one named twice) is kept as it stands.
    bool modeled = k < kMotionChannels;
    for (const auto &s : segs)
        if ((s.role == Role::Channel) && s.aux == k) modeled = false;
    // An index, because plugin() adds to the same vector below and a reference to the element
    // could be left dangling. The reference to the vector itself stays good.
    const size_t firstSegment = segs.size();
    Segment head;
    head.role = modeled ? Role::Channel : Role::Raw;
    head.aux = int16_t(modeled ? k : -1);
    head.begin = begin;
    segs.push_back(head);
    bool inPlugins = false;
    uint32_t tailBegin = 0;
    EnvelopeParser &parser = envelope_;
    // The parser is shared by all channels; without the reset, keys of the channel before would
    // still be in it.
    parser.reset();
    while (true) {
        if (!nextLine()) return fail("the file ends inside the envelope of \"Channel " + std::to_string(k) + "\" opened at line " + std::to_string(first), lineNo_);
        // Only a plug-in block interrupts the envelope's lines.
        size_t lead = 0;  // a loop, not find_first_not_of, which searches the set for every byte
        while (lead < line_.size() && (line_[lead] == ' ' || line_[lead] == '\t')) ++lead;
        const std::string_view t = line_.substr(lead);
        if (t.starts_with("Plugin") && (t.size() == 6 || t[6] == ' ' || t[6] == '\t')) {
            std::string_view r;
            firstWord(t, &r);
            // The first plug-in block ends the channel's own segment. From then on tailBegin marks
            // where the bytes not yet covered start, and lines between two blocks get a Raw
            // segment of their own.
            if (!inPlugins) segs[firstSegment].end = lineBegin_;
            else if (tailBegin < lineBegin_) {
                Segment between;
                between.role = Role::Raw;
                between.begin = tailBegin;
                between.end = lineBegin_;
                segs.push_back(between);
            }
            inPlugins = true;
            // plugin() reads on to the block's "EndPlugin", so lineEnd_ is the end of the block
            // when it returns. For a channel that is not modeled no owner is passed, and the block
            // is kept without being bound.
            if (!plugin(r, modeled ? int(k) : -1, modeled ? item_ : nullptr)) return false;
            tailBegin = lineEnd_;
            continue;
        }
        // Envelopes of unmodeled channels go through the parser too: it finds the closing brace
        // and reports malformed lines, but its result is not applied.
        const auto status = parser.feed(line_);
        if (status == EnvelopeParser::Status::Error) return fail(parser.error() + " in the envelope of \"Channel " + std::to_string(k) + "\"");
        if (status == EnvelopeParser::Status::Done) break;
    }
    if (!inPlugins) segs[firstSegment].end = lineEnd_;
    else {
        Segment t;
        t.role = modeled ? Role::ChannelClose : Role::Raw;
        t.aux = int16_t(modeled ? k : -1);
        t.begin = tailBegin;
        t.end = lineEnd_;
        segs.push_back(t);
    }
    if (modeled) {
        Envelope &env = item_->motionChannel(int(k)).envelope();
        parser.applyTo(env);
        // Read after applyTo(), since filling the envelope is not an edit; a later revision that
        // differs from this one shows that the envelope changed.
        segs[firstSegment].revision = env.revision();
        checkEnvelope(env, k, first);
    }
    // Counts unmodeled and repeated channels as well, because the declared number is about the
    // channels in the file, not those the model holds.
    if (item_ && lines_ == motionLines_) ++channelsRead_;
    return true;
}

// Compares the channels read with those declared and closes the count. Calling it with no motion
// open does no harm, so it is called wherever a motion might end. More channels than declared are
// not reported.
void Reader::endMotion() {
    if (motionLines_ && channelsRead_ < channelsDeclared_)
        warnCut("the motion declares " + std::to_string(channelsDeclared_) + " channels (\"NumChannels\") but " +
                    std::to_string(channelsRead_) + " follow: the file may be cut short",
                motionLine_);
    motionLines_ = nullptr;
    channelsDeclared_ = channelsRead_ = 0;
}

// Keys of finite values can still give values no number holds (1e308 and -1e308 a frame apart):
// the curve is sampled through each span and a value that overflows is reported.
void Reader::checkEnvelope(const Envelope &env, long long channel, int line) {
    const std::vector<Key> &keys = env.keys();
    // Numbers within 1e30 cannot overflow: the curve multiplies at most four of them (and
    // divides by a handle of at least 1e-5). Only envelopes with a larger one are sampled.
    constexpr double kModerate = 1e30;
    // The bound leaves ample room: four factors of 1e30 give 1e120, and dividing by 1e-5 gives
    // 1e125, far below the largest double of about 1.8e308.
    const auto moderate = [](const Key &k) {
        double most = std::max(std::fabs(k.value), std::fabs(k.time));
        for (double p : k.p) most = std::max(most, std::fabs(p));
        return most <= kModerate;
    };
    if (std::all_of(keys.begin(), keys.end(), moderate)) return;
    bool overflows = false;
    for (size_t i = 0; i < keys.size() && !overflows; ++i) {
        // Each key is tested at its own time and at three points on the way to the next: keys at 0
        // and 4 are sampled at 0, 1, 2, 3 and 4. A value that overflows only leads to a warning;
        // the keys stay as read.
        overflows = !std::isfinite(env.evaluate(keys[i].time));
        if (i + 1 < keys.size())
            for (double u : {0.25, 0.5, 0.75})
                overflows |= !std::isfinite(env.evaluate(keys[i].time + u * (keys[i + 1].time - keys[i].time)));
    }
    if (overflows)
        warn("the envelope of \"Channel " + std::to_string(channel) +
                 "\" has values too large for a number between its keys; they evaluate to infinity or NaN",
             line);
}

// Reads a block to its "EndPlugin", stores it as one segment and queues it for binding. A channel
// of -1 means the block does not stand inside a modeled envelope.
bool Reader::plugin(std::string_view rest, int channel, Item *owner) {
    const int first = lineNo_;
    const uint32_t begin = lineBegin_;
    std::string_view after;
    const std::string_view cls = firstWord(rest, &after);
    std::string_view server;
    const std::string_view num = firstWord(after, &server);
    long long n = 0;
    if (cls.empty() || !parseInt(num, n) || n < 0 || n > 1'000'000 || server.empty())
        return fail("malformed plug-in line " + quoted() + " (expected \"Plugin <class> <n> <server>\")");
    PendingPlugin p;
    p.item = owner;
    p.channel = channel;
    p.block.className = std::string(cls);
    p.block.number = int(n);
    p.block.serverName = std::string(server);
    p.block.fileName = fileName_;
    p.block.line = first;
    // Nothing inside the block is interpreted, neither braces nor words the reader knows. The
    // first line that is just "EndPlugin" ends it.
    while (true) {
        if (!nextLine())
            return fail("the file ends inside the plug-in block \"" + p.block.serverName + "\" opened at line " + std::to_string(first) + " (no \"EndPlugin\")", lineNo_);
        if (trim(line_) == "EndPlugin") break;
    }
    // out() may open a new scene entry, so it has to run before the entry's index is taken from
    // the size of the list below.
    auto &segs = out();
    Segment s;
    s.role = Role::Plugin;
    s.aux = int16_t(channel);
    s.begin = begin;
    s.end = lineEnd_;
    segs.push_back(s);
    p.lines = item_ ? lines_ : nullptr;
    p.segment = segs.size() - 1;
    p.entry = item_ ? 0 : sl_->entries.size() - 1;
    if (!owner && item_) p.item = nullptr;  // kept as lines of an unmodeled channel: nobody binds it
    if (owner || !item_) plugins_.push_back(std::move(p));
    return true;
}

// Stores the number or id of a link and queues it; nothing is looked up yet. line() calls it only
// while an item is current, so item_ and lines_ are set.
bool Reader::link(std::string_view word, std::string_view rest) {
    Segment s;
    s.role = Role::Link;
    s.numeric = word.ends_with("Object");
    s.link = word.starts_with("Parent") ? LinkKind::Parent : word.starts_with("Target") ? LinkKind::Target : LinkKind::Goal;
    if (s.numeric) {
        long long n = 0;
        if (!parseInt(rest, n) || n < -1 || n > 0x7FFFFFFF) return fail("malformed item number " + quoted());
        // Both -1 and 0 mean no item and are stored as 0, which linkTarget() answers with null and
        // resolveLinks() passes over without a warning.
        s.ref = uint32_t(n < 0 ? 0 : n);
    } else {
        uint32_t id = 0;
        if (!parseHexId(rest, id)) return fail("malformed item id " + quoted() + " (expected 8 hex digits)");
        s.ref = id;
    }
    s.begin = lineBegin_;
    s.end = lineEnd_;
    lines_->segments.push_back(s);
    links_.push_back({item_, lines_, lines_->segments.size() - 1, lineNo_});
    return true;
}

// Finds the item a link line names, or null. Numbers count from 1 in file order: 3 is
// objects()[2]. For the parent of a bone they count the bones of its own object instead.
Item *Reader::linkTarget(const PendingLink &l) {
    const Segment &s = l.lines->segments[l.segment];
    if (s.ref == 0) return nullptr;
    if (s.numeric) {
        if (l.item->kind() == ItemKind::Bone && s.link == LinkKind::Parent) {
            const auto &bones = l.item->boneObject()->bones();
            return s.ref <= bones.size() ? bones[s.ref - 1].get() : nullptr;
        }
        return s.ref <= scene_.objects().size() ? scene_.objects()[s.ref - 1].get() : nullptr;
    }
    auto it = byFileId_.find(s.ref);
    // The ids written in the file go first, as the scene may have given its items others. The
    // scene's own ids serve files whose start lines carry none.
    return it != byFileId_.end() ? it->second : scene_.item(toItemId(s.ref));
}

// Parents are set children first, deepest first, so that the scene's cycle check walks one
// step each time (a long chain of parents stays linear); a link that would close a cycle is
// refused, as setting the links one by one in file order would refuse it.
void Reader::resolveLinks() {
    struct Want {
        Item *parent = nullptr;
        size_t link = 0;  // index into links_ of the line that wins (the last one)
        std::vector<size_t> earlier;  // the item's other parent lines, in file order
        int depth = -1;
        int state = 0;    // 0 unseen, 1 on the walk, 2 done
    };
    std::unordered_map<Item *, Want> want;
    want.reserve(links_.size());  // at most one entry a link line
    std::vector<Item *> targets(links_.size(), nullptr);
    for (size_t i = 0; i < links_.size(); ++i) {
        const PendingLink &l = links_[i];
        Segment &s = l.lines->segments[l.segment];
        Item *to = linkTarget(l);
        targets[i] = to;
        s.resolved = to != nullptr;
        if (!to) {
            if (s.ref != 0) {
                const std::string_view t = l.lines->text(s);
                warn("no item is " + std::string(trim(t.substr(0, t.find('\n')))), l.line);
            }
            continue;
        }
        if (s.link != LinkKind::Parent) {
            std::string why;
            const bool ok = s.link == LinkKind::Target ? scene_.setTarget(l.item, to, &why) : scene_.setGoal(l.item, to, &why);
            if (ok) s.serial = to->serial();
            else warn("link of \"" + l.item->name() + "\" to \"" + to->name() + "\" not made: " + why, l.line);
            continue;
        }
        // The last parent line of an item that names an existing item wins. The ones before it are
        // remembered, to fall back on if the winner is refused.
        auto [it, fresh] = want.try_emplace(l.item);
        Want &w = it->second;
        if (!fresh) w.earlier.push_back(w.link);
        w.parent = to;
        w.link = i;
    }
    // Depth of every item in the wanted forest; a cycle loses the link read last.
    auto parentOf = [&](Item *item) -> Item * {
        auto it = want.find(item);
        if (it != want.end()) return it->second.parent;
        return item->kind() == ItemKind::Bone ? item->parent() : nullptr;
    };
    std::vector<Item *> path, cycleLosers;
    for (auto &entry : want) {
        if (entry.second.state == 2) continue;
        path.clear();
        Item *at = entry.first;
        // Walk up until a finished item, a root, or an item already on this walk (a cycle).
        while (at) {
            auto it = want.find(at);
            if (it == want.end() || it->second.state == 2) break;
            if (it->second.state == 1) {
                // The cycle is the walk from `at` on: drop its member whose line came last.
                auto from = std::find(path.begin(), path.end(), at);
                Item *loser = *from;
                for (auto p = from; p != path.end(); ++p)
                    if (want[*p].link > want[loser].link) loser = *p;
                const PendingLink &l = links_[want[loser].link];
                warn("parent of \"" + loser->name() + "\" not set: the item would become its own ancestor", l.line);
                want[loser].parent = nullptr;
                cycleLosers.push_back(loser);
                break;
            }
            it->second.state = 1;
            path.push_back(at);
            at = it->second.parent;
        }
        // Depths from the top of the walk down.
        for (auto p = path.rbegin(); p != path.rend(); ++p) {
            Want &w = want[*p];
            Item *up = w.parent;
            int d = 0;
            if (up) {
                // A parent whose depth is not known counts as a root, giving 1, or as one level
                // down if it has a parent itself, giving 2.
                auto u = want.find(up);
                if (u != want.end() && u->second.depth >= 0) d = u->second.depth + 1;
                else d = 1 + (parentOf(up) ? 1 : 0);
            }
            w.depth = d;
            w.state = 2;
        }
    }
    std::vector<std::pair<int, size_t>> order;  // (depth, link)
    order.reserve(want.size());
    for (auto &entry : want)
        if (entry.second.parent) order.emplace_back(entry.second.depth, entry.second.link);
    // Deepest first, and file order among equals. The map is walked in no defined order, so
    // without the second rule the order of links and warnings could differ from run to run. For A
    // under B under C, A is set while B still has no parent.
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<Item *> refused = cycleLosers;
    for (const auto &o : order) {
        const PendingLink &l = links_[o.second];
        Item *to = targets[o.second];
        std::string why;
        if (!scene_.setParent(l.item, to, &why)) {
            warn("parent of \"" + l.item->name() + "\" not set: " + why, l.line);
            refused.push_back(l.item);
        }
    }
    // An item whose last parent line was refused keeps the last of its earlier ones that holds.
    for (Item *item : refused) {
        // Tried from the last to the first, stopping at the first one the scene accepts. If none
        // is, the item keeps the parent it had; the refusal was already reported.
        Want &w = want[item];
        for (auto e = w.earlier.rbegin(); e != w.earlier.rend(); ++e)
            if (targets[*e] && scene_.setParent(item, targets[*e])) break;
    }
    // Every parent line that names the parent the item now has stands for it.
    for (size_t i = 0; i < links_.size(); ++i) {
        const PendingLink &l = links_[i];
        Segment &s = l.lines->segments[l.segment];
        // Compared with the parent the item really has, not the one asked for, so a refused line
        // keeps serial 0. Two lines naming the same parent both get its serial.
        if (s.link == LinkKind::Parent && targets[i] && l.item->parent() == targets[i]) s.serial = targets[i]->serial();
    }
}

// First cuts the inner lines of every queued block out of the file's bytes, then offers the blocks
// to the binder in file order. A block that finds no place stays a kept segment with attachment 0.
void Reader::bindPlugins() {
    for (PendingPlugin &p : plugins_) {
        const std::vector<Segment> &segs = p.lines ? p.lines->segments : sl_->entries[p.entry].segments;
        const Segment &s = segs[p.segment];
        std::string_view body = std::string_view(*bytes_).substr(s.begin, s.end - s.begin);
        // Lines between the Plugin line and EndPlugin.
        size_t at = body.find('\n');
        // Drops the "Plugin" line. For "Plugin X 1 Y\na\nb\nEndPlugin\n" the loop stores "a" and
        // "b"; when it takes "EndPlugin" nothing is left in body, which is how the last line is
        // recognised.
        body = at == std::string_view::npos ? std::string_view() : body.substr(at + 1);
        while (!body.empty()) {
            size_t nl = body.find('\n');
            std::string_view l = body.substr(0, nl);
            body = nl == std::string_view::npos ? std::string_view() : body.substr(nl + 1);
            if (crlf_ && !l.empty() && l.back() == '\r') l.remove_suffix(1);
            if (body.empty()) break;  // the EndPlugin line
            p.block.lines.emplace_back(l);
        }
    }
    if (!options_.bindPlugin) return;
    for (PendingPlugin &p : plugins_) {
        PluginOwner owner;
        owner.scene = &scene_;
        owner.item = p.item;
        // Set only for a block inside a modeled channel, so a binder can tell such a block from
        // one on the item itself.
        owner.channel = p.item && p.channel >= 0 ? &p.item->motionChannel(p.channel) : nullptr;
        BindResult r = options_.bindPlugin(p.block, owner);
        // The message is passed on whether or not an attachment came with it.
        if (!r.message.empty()) warn(r.message, p.block.line);
        if (!r.attachment) continue;
        std::vector<Segment> &segs = p.lines ? p.lines->segments : sl_->entries[p.entry].segments;
        // Serial and class are read now because placing the attachment moves it out of r.
        const uint32_t serial = r.attachment->serial();
        const HandlerClass cls = r.attachment->handlerClass();
        bool placed = false;
        // Scene blocks are taken whatever their class. For an item the class must suit the place:
        // channel handlers inside an envelope, motion handlers outside one, displacement handlers
        // outside one and on objects only.
        if (!p.item) {
            sl_->attachments.push_back(std::shared_ptr<HandlerAttachment>(std::move(r.attachment)));
            placed = true;
        } else if (cls == HandlerClass::Channel && owner.channel) {
            owner.channel->handlers().push_back(std::move(r.attachment));
            placed = true;
        } else if (cls == HandlerClass::ItemMotion && !owner.channel) {
            p.item->motionHandlers().push_back(std::move(r.attachment));
            placed = true;
        } else if (cls == HandlerClass::Displacement && !owner.channel && p.item->kind() == ItemKind::Object) {
            p.item->displacementHandlers().push_back(std::move(r.attachment));
            placed = true;
        }
        // A serial other than 0 marks the block as living on in a handler, and keptPluginBlocks()
        // then leaves it out.
        if (placed) segs[p.segment].attachment = serial;
        else warn("a " + std::string(handlerClassName(cls)) + " cannot be attached here; the block is kept", p.block.line);
    }
}

}  // namespace

namespace {

// Items already present would shift the numbers that older links use, as those count from the
// scene's first object, so such a scene is refused before anything in it is changed.
ReadResult readOwned(Scene &scene, std::string text, const std::string &fileName, const ReadOptions &options) {
    if (!scene.objects().empty() || !scene.lights().empty() || !scene.cameras().empty()) {
        ReadResult r;
        r.error = fileName + ": the scene to read into already holds items";
        return r;
    }
    scene.setFileName(fileName);
    Reader reader(scene, std::move(text), fileName, options);
    return reader.run();
}

}  // namespace

// Works on a copy of the text, since the segments need bytes that live as long as the scene's file
// data; the caller's view may end after the call.
ReadResult readSceneText(Scene &scene, std::string_view text, const std::string &fileName, const ReadOptions &options) {
    return readOwned(scene, std::string(text), fileName, options);
}

namespace {

ReadResult readFailure(const std::string &what) {
    ReadResult r;
    r.error = what;
    return r;
}

}  // namespace

// Reads the whole file into memory and parses it from there, with the path as the file name in
// messages. Each way out closes the descriptor first.
ReadResult readScene(Scene &scene, const std::string &path, const ReadOptions &options) {
    const int fd = lwplatform::openForReading(path);
    if (fd < 0) return readFailure(path + ": cannot read the file (" + std::strerror(errno) + ")");
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return readFailure(path + ": is a folder, not a scene file");
    }
    // A regular file is read at its size; a pipe or a device (/dev/stdin) as a stream, both
    // only up to the limit.
    std::string text;
    if (S_ISREG(st.st_mode)) {
        if (size_t(st.st_size) >= kMaxFileSize) {
            ::close(fd);
            ReadResult r = readFailure(path + ":1: the file is too large for a scene");
            r.errorLine = 1;
            return r;
        }
        // The size only saves reallocations. The loop below reads to the real end, so a file that
        // changes its length meanwhile is still taken as far as it goes.
        text.reserve(size_t(st.st_size));
    }
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the call before any byte was read, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Copied before close(), which may itself change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return readFailure(path + ": cannot read the file (" + why + ")");
        }
        if (n == 0) break;
        // Tested before appending, so a stream without an end stops at the limit instead of
        // filling memory.
        if (text.size() + size_t(n) >= kMaxFileSize) {
            ::close(fd);
            ReadResult r = readFailure(path + ":1: the file is too large for a scene");
            r.errorLine = 1;
            return r;
        }
        text.append(chunk, size_t(n));
    }
    ::close(fd);
    return readOwned(scene, std::move(text), path, options);
}

// Rebuilds the blocks that no handler was attached for, from the stored bytes: those of an item,
// of one of its motion channels, or, without an item, those at scene level. The result is empty
// when the scene or item carries no lines from a file.
std::vector<PluginBlock> keptPluginBlocks(const Scene &scene, const Item *item, const Channel *channel) {
    std::vector<PluginBlock> blocks;
    FileBytes bytes;
    std::vector<const std::vector<Segment> *> lists;
    const auto *sceneLines = dynamic_cast<const SceneLines *>(scene.fileData());
    const bool crlf = sceneLines && sceneLines->eol == "\r\n";
    if (item) {
        const auto *lines = dynamic_cast<const ItemLines *>(item->fileData());
        // A copied item brings along a clone of the lines but has a serial of its own, so the
        // blocks are reported for the item that was read and not again for its copies.
        if (!lines || lines->serial != item->serial()) return blocks;
        bytes = lines->bytes;
        lists.push_back(&lines->segments);
    } else {
        const auto *sl = dynamic_cast<const SceneLines *>(scene.fileData());
        if (!sl) return blocks;
        bytes = sl->bytes;
        for (const auto &e : sl->entries)
            if (e.kind == Entry::Kind::Lines) lists.push_back(&e.segments);
    }
    // Matches aux of a Plugin segment: the channel's index for a block inside an envelope, -1 for
    // one outside.
    const int wanted = channel && channel->owner() == item ? channel->motionIndex() : -1;
    for (const auto *list : lists)
        for (const Segment &s : *list) {
            if (s.role != Role::Plugin || s.attachment != 0 || s.aux != wanted) continue;
            std::string_view text = std::string_view(*bytes).substr(s.begin, s.end - s.begin);
            PluginBlock b;
            std::vector<std::string_view> lines;
            while (!text.empty()) {
                size_t nl = text.find('\n');
                std::string_view l = text.substr(0, nl);
                text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
                if (crlf && !l.empty() && l.back() == '\r') l.remove_suffix(1);
                lines.push_back(l);
            }
            // A block has at least its "Plugin" and "EndPlugin" lines; the loop further down skips
            // the first and the last.
            if (lines.size() < 2) continue;
            std::string_view rest, after, server;
            firstWord(lines.front(), &rest);
            b.className = std::string(firstWord(rest, &after));
            long long n = 0;
            // The result needs no test, as plugin() stored the segment only after the same number
            // had parsed.
            parseInt(firstWord(after, &server), n);
            b.number = int(n);
            b.serverName = std::string(server);
            b.fileName = scene.fileName();
            b.line = 1 + int(std::count(bytes->begin(), bytes->begin() + long(s.begin), '\n'));
            for (size_t i = 1; i + 1 < lines.size(); ++i) b.lines.emplace_back(lines[i]);
            blocks.push_back(std::move(b));
        }
    return blocks;
}

}  // namespace lwsim::lws
