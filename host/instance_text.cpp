// The instance block of a scene file: one key=value record per line, in a fixed order, with
// the module-wide envelopes and textures written once per scene by one instance.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/call_slot.h"
#include "host/vantrix.h"

namespace vantrix {

namespace {

// Load and save return these pointers to the caller, so they must be literals that outlive the
// call.
constexpr const char *kNoServices = "Error getting internal data structures--aborting";
constexpr const char *kEnvelopeWriteError = "Error in writing envelope data";
constexpr const char *kEnvelopeNoComma = "Vantrix: Error in plug-in data...invalid envelope";
constexpr const char *kEnvelopeMissingField = "Vantrix: Error in plugin-in data...invalid envelope";
constexpr const char *kEnvelopeNodeError = "Unable to allocate memory for envelope node";
constexpr const char *kTextureNodeError = "Unable to allocate memory for texture node";
constexpr const char *kTextureCreateError = "Unable to create texture";

// Saved as VER. On loading, 0 stands for a block without VER and 1 selects the old EVALPP
// numbering.
constexpr int kFormatVersion = 2;
// A reader that never reports its end is cut off here.
constexpr long kMaxRecords = 1L << 20;

// BV, HV and PV carry a V because B, H and P are channel keys; with a shared key, the row tried
// first would take both texts.
const char *const kVariableKeys[kVariableCount] = {"A", "BV", "C", "D", "E", "F", "G", "HV", "I",
                                                   "J", "K", "L", "M", "N", "O", "PV", "Q", "R"};

// Ignores case. The casts to unsigned char are needed because tolower is undefined for negative
// char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::size_t findNoCase(std::string_view text, std::string_view what) {
    if (what.size() > text.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + what.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), what)) return i;
    return std::string_view::npos;
}

bool equalNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && startsWithNoCase(a, b); }

// A decimal integer as the C library reads one, held within the range of int.
int readInt(std::string_view text) {
    // Text without digits gives 0, and anything after the digits is ignored: "12abc" gives 12.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value after each digit keeps long long from overflowing, however long the
        // text. The limit is one above INT_MAX so that -2147483648 can still be reached:
        // "99999999999" is held at 2147483648 and ends as 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

// strtod needs a NUL, which a view into a record does not have at the end of the number, hence the
// copy. Only the first 63 characters count; text that is no number gives 0.
double readReal(std::string_view text) {
    char buf[64];
    const std::size_t n = text.size() < sizeof buf - 1 ? text.size() : sizeof buf - 1;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return std::strtod(buf, nullptr);
}

// ---- Writing ------------------------------------------------------------------------------

class RecordWriter {
public:
    // Keeps only the pointer, so the save state must outlive the writer.
    explicit RecordWriter(const LWSaveState *ss) : ss_(ss) {}

    // A binary record has a fixed size: the text is cut to leave at least one NUL and the rest is
    // zero. A text record is sent whole and its length counts the NUL, so "VER=2" is sent as 6
    // bytes.
    void line(std::string_view text) {
        if (ss_->ioMode == LWIO_BINARY) {
            char record[kBinaryRecordSize] = {};
            const std::size_t n = text.size() < sizeof record - 1 ? text.size() : sizeof record - 1;
            std::memcpy(record, text.data(), n);
            ss_->write(ss_->writeData, record, kBinaryRecordSize);
        } else {
            std::string withNul(text);
            ss_->write(ss_->writeData, withNul.c_str(), static_cast<int>(withNul.size() + 1));
        }
    }
    // Uses a string instead of a fixed buffer because expression texts can be long; any cutting is
    // left to line.
    void keyText(const char *key, std::string_view value) {
        std::string text(key);
        text += '=';
        text += value;
        line(text);
    }
    void keyInt(const char *key, int value) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s=%d", key, value);
        line(buf);
    }
    void keyReal(const char *key, double value) {
        // %f writes large numbers in full: the largest double has 309 digits before the point, 317
        // characters with sign, point and six decimals, so the buffer still has room for a short
        // key.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%s=%f", key, value);
        line(buf);
    }

private:
    const LWSaveState *ss_;
};

// Gives the flag to the first motion or morph instance in the list and clears it on the others, so
// that the shared blocks are not repeated by each instance. The list can change between saves, so
// the choice is made anew each time.
void markSharedBlockWriter(ModuleState &state) {
    bool marked = false;
    for (ExprInstance *i = state.instances; i; i = i->next) {
        const bool candidate = i->kind == InstanceKind::Motion || i->kind == InstanceKind::Morph;
        i->writesSharedBlocks = candidate && !marked ? 1 : 0;
        if (candidate) marked = true;
    }
}

// ---- Reading ------------------------------------------------------------------------------

// Reads one record into buf (capacity + 1 bytes); false at the end of the data.
bool readRecord(const LWLoadState *ls, char *buf, int capacity) {
    // A negative count is the end of the data; 0 is just an empty record and reading goes on.
    const int n = ls->read(ls->readData, buf, capacity);
    if (n < 0) return false;
    // A full record puts its NUL at index capacity, which is why buf needs the extra byte.
    buf[n < capacity ? n : capacity] = '\0';
    buf[capacity] = '\0';
    return true;
}

// The text ends at the first NUL, which drops the padding of a binary record, and then loses its
// line ends. The view points into buf and is good only until the next read.
std::string_view recordText(const char *buf) {
    std::string_view text(buf);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Says where a record's value goes; for the repeated fields KeyRow::index picks the element.
enum class Field { Version, Id, LinkId, Exwc, Special, Channel, Variable, Limit, Mode, Disabled, UseDegrees,
                   AfterIK, RotContinuity, Comment, EvalPP, Envelope, Texture, End };

// index matters for Channel, Variable, Limit and Comment rows and is 0 in the others.
struct KeyRow {
    std::string key;
    Field field;
    int index;
};

// The keys in the order they are tried (X= before XS=; none is a prefix of another).
const std::vector<KeyRow> &keyRows() {
    // Built once, on the first call, and then shared by later loads.
    static const std::vector<KeyRow> rows = [] {
        std::vector<KeyRow> r = {{"VER=", Field::Version, 0},   {"VTXID=", Field::Id, 0},
                                 {"LINKID=", Field::LinkId, 0}, {"EXWC=", Field::Exwc, 0},
                                 {"SPECIAL=", Field::Special, 0}};
        for (int k = 0; k < kChannelCount; ++k) r.push_back({std::string(kChannelNames[k]) + "=", Field::Channel, k});
        for (int k = 0; k < kVariableCount; ++k) r.push_back({std::string(kVariableKeys[k]) + "=", Field::Variable, k});
        // The '=' is part of the key, so "LIM1=" does not match a record that starts with
        // "LIM10=".
        for (int k = 0; k < kLimitCount; ++k) r.push_back({"LIM" + std::to_string(k) + "=", Field::Limit, k});
        r.push_back({"Mode=", Field::Mode, 0});
        r.push_back({"Disabled=", Field::Disabled, 0});
        r.push_back({"UseDegrees=", Field::UseDegrees, 0});
        r.push_back({"AfterIK=", Field::AfterIK, 0});
        r.push_back({"RotContinuity=", Field::RotContinuity, 0});
        // Comments count from 1 in the file and from 0 in memory: COMMENT1 goes to comments[0].
        for (int k = 0; k < kCommentCount; ++k)
            r.push_back({"COMMENT" + std::to_string(k + 1) + "=", Field::Comment, k});
        r.push_back({"EVALPP=", Field::EvalPP, 0});
        r.push_back({"VtxEnv=", Field::Envelope, 0});
        r.push_back({"VtxTex=", Field::Texture, 0});
        // The one key without '=': it marks the end and carries no value.
        r.push_back({"EndofData", Field::End, 0});
        return r;
    }();
    return rows;
}

// Turns the numbering of version 1 into the present one: 1, 2 and 3 become 1, 3 and 7, and any
// other number becomes 0.
int translateEvalPP(int stored) {
    switch (stored) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 7;
    default: return 0;
    }
}

// Walks the host's groups for one with exactly this name and creates it only if there is none or
// the groups cannot be listed. Returns null when the host cannot create groups either.
LWChanGroupID findOrCreateGroup(const ExprInstance &inst, const LWEnvelopeFuncs *env, std::string_view name) {
    const LWChannelInfo *channels = inst.host.channelInfo;
    if (channels && channels->nextGroup && channels->groupName) {
        LWChanGroupID g = nullptr;
        // The bound ends the walk even if nextGroup never returns null.
        for (int guard = 0; guard < 100000; ++guard) {
            g = channels->nextGroup(nullptr, g);
            if (!g) break;
            const char *n = channels->groupName(g);
            if (n && name == n) return g;
        }
    }
    // The view need not end in a NUL, so the C call gets a copy.
    const std::string copyName(name);
    return env->createGroup ? env->createGroup(nullptr, copyName.c_str()) : nullptr;
}

// "VtxEnv=name,group[,type,real1,real2]" followed by the envelope's own data.
const char *readEnvelopeBlock(ModuleState &state, ExprInstance &inst, std::string_view value, const LWLoadState *ls) {
    const std::size_t c1 = value.find(',');
    if (c1 == std::string_view::npos) return kEnvelopeNoComma;
    const std::string_view name = value.substr(0, c1);
    std::string_view rest = value.substr(c1 + 1);
    const std::size_t c2 = rest.find(',');
    // Without a second comma c2 is npos, and substr then takes all that is left as the group.
    const std::string_view group = rest.substr(0, c2);
    // Used when the record has the short form with name and group alone.
    int type = 4;
    double real1 = 0.0, real2 = 1.0;
    if (c2 != std::string_view::npos) {
        // Past a second comma, type and both reals are required. "Fade,Rig,4,0.5,2" gives name
        // Fade, group Rig, type 4, real1 0.5 and real2 2; "Fade,Rig,4" is an error.
        rest = rest.substr(c2 + 1);
        const std::size_t c3 = rest.find(',');
        if (c3 == std::string_view::npos) return kEnvelopeMissingField;
        const std::string_view r = rest.substr(c3 + 1);
        const std::size_t c4 = r.find(',');
        if (c4 == std::string_view::npos) return kEnvelopeMissingField;
        type = readInt(rest.substr(0, c3));
        real1 = readReal(r.substr(0, c4));
        real2 = readReal(r.substr(c4 + 1));
    }

    // The table held by the instance comes first; the global lookup is the fallback.
    const auto *env = inst.host.envelopeFuncs;
    if (!env && inst.host.global)
        env = static_cast<const LWEnvelopeFuncs *>(inst.host.global(LWENVELOPEFUNCS_GLOBAL, GFUSE_TRANSIENT));
    // Name and group together identify an envelope, with case respected. A known one keeps its
    // type and reals, and those of this record are dropped.
    SharedEnvelope *node = nullptr;
    for (SharedEnvelope &e : state.envelopes)
        if (e.name == name && e.groupName == group) node = &e;
    if (!node) {
        if (!env || !env->create) return nullptr;  // no envelope service: its data lines are skipped
        const LWChanGroupID g = findOrCreateGroup(inst, env, group);
        const std::string envName(name);
        const LWEnvelopeID created = env->create(g, envName.c_str(), type);
        // A host that creates nothing is treated like a missing service: no error, and the load
        // goes on.
        if (!created) return nullptr;
        try {
            state.envelopes.emplace_back();
        } catch (const std::bad_alloc &) {
            // No node holds the new envelope yet, so it would leak unless destroyed here.
            if (env->destroy) env->destroy(created);
            return kEnvelopeNodeError;
        }
        node = &state.envelopes.back();
        node->name = name;
        node->groupName = group;
        node->type = type;
        node->real1 = real1;
        node->real2 = real2;
        node->envelope = created;
    }
    // Reads on from the same stream, so the envelope's own records are consumed before
    // loadInstance asks for its next one. This is done for a known envelope too.
    if (env && env->load && node->envelope) env->load(node->envelope, ls);
    return nullptr;
}

// "VtxTex=name,Type=n" followed by the texture's own data.
const char *readTextureBlock(ModuleState &state, ExprInstance &inst, std::string_view value, const LWLoadState *ls) {
    // In "Rust,Type=2" the marker is at 4 and the number starts at 4 + 6 = 10. Without a marker
    // the whole value is the name and the type is 3.
    const std::size_t marker = findNoCase(value, ",Type=");
    const std::string_view name = value.substr(0, marker);
    const int type = marker == std::string_view::npos ? 3 : readInt(value.substr(marker + 6));
    const auto *tex = inst.host.global
                          ? static_cast<const LWTextureFuncs *>(inst.host.global(LWTEXTUREFUNCS_GLOBAL, GFUSE_TRANSIENT))
                          : nullptr;
    SharedTexture node;
    node.name = name;
    node.type = type;
    // Unlike a missing envelope service, a missing texture service is an error and ends the load.
    if (!tex || !tex->create) return kTextureCreateError;
    node.texture = tex->create(type, "Vtx Texture", nullptr, nullptr);
    if (!node.texture) return kTextureCreateError;
    // Loaded before the search for a duplicate, because the texture's records must be taken from
    // the stream either way.
    if (tex->load) tex->load(node.texture, ls);
    // The first texture of a name wins, ignoring case; the one just loaded is destroyed, since no
    // list entry will own it.
    for (const SharedTexture &t : state.textures)
        if (equalNoCase(t.name.view(), node.name.view())) {
            if (tex->destroy) tex->destroy(node.texture);
            return nullptr;
        }
    try {
        state.textures.push_back(node);
    } catch (const std::bad_alloc &) {
        // The list did not take the node, so its texture has to be released here.
        if (tex->destroy) tex->destroy(node.texture);
        return kTextureNodeError;
    }
    return nullptr;
}

// Blocks written before the format had a version carried the special functions in the X
// and H texts. Each one moved joins the special text, so none is lost.
void upgradeUnversioned(ExprInstance &inst) {
    // The first text moved replaces the special text and later ones are appended, each closed by
    // ';'. X "MOVEVEC(a)" with H "TARGET(b)" gives "MOVEVEC(a);TARGET(b);".
    bool moved = false;
    auto move = [&](ExprText &text) {
        std::string joined = moved ? std::string(inst.specialText.view()) : std::string();
        joined += text.view();
        joined += ';';
        inst.specialText = joined;
        text.clear();
        moved = true;
    };
    ExprText &x = inst.channelText[CH_X];
    ExprText &h = inst.channelText[CH_H];
    // The flag is taken before the move, which clears the text being searched.
    inst.hasMoveVec = x.view().find("MOVEVEC(") != std::string_view::npos ? 1 : 0;
    if (inst.hasMoveVec) move(x);
    inst.hasTarget = h.view().find("TARGET(") != std::string_view::npos ? 1 : 0;
    if (inst.hasTarget) move(h);
    // Searches what is left of X: a text holding both MOVEVEC( and MATCH( has already moved whole
    // and is now empty, so it is not added twice.
    if (x.view().find("MATCH(") != std::string_view::npos) move(x);
    if (inst.kind == InstanceKind::Morph && !x.empty()) {
        inst.specialText = x.view();
        x.clear();
    }
}

}  // namespace

const char *saveInstance(ModuleState &state, ExprInstance &inst, const LWSaveState *ss) {
    // Having nowhere to write is not an error.
    if (!ss || !ss->write) return nullptr;
    // The instance's own lookup function goes first, the module's is the fallback.
    GlobalFunc *global = inst.host.global ? inst.host.global : state.host.global;
    const auto *env = global ? static_cast<const LWEnvelopeFuncs *>(global(LWENVELOPEFUNCS_GLOBAL, GFUSE_TRANSIENT))
                             : nullptr;
    const auto *tex = global ? static_cast<const LWTextureFuncs *>(global(LWTEXTUREFUNCS_GLOBAL, GFUSE_TRANSIENT))
                             : nullptr;
    // Tested before the first record, so a missing service leaves no partial block in the scene.
    if (!env || !tex) return kNoServices;
    // Must run before writesSharedBlocks is read below.
    markSharedBlockWriter(state);

    RecordWriter w(ss);
    // VER goes first because loadInstance needs the version by the time it meets EVALPP.
    w.keyInt("VER", kFormatVersion);
    w.keyInt("VTXID", inst.instanceId);
    w.keyInt("LINKID", inst.linkId);
    w.keyInt("EXWC", inst.exwc);
    w.keyText("SPECIAL", inst.specialText.view());
    for (int k = 0; k < kChannelCount; ++k) w.keyText(kChannelNames[k], inst.channelText[k].view());
    for (int k = 0; k < kVariableCount; ++k) w.keyText(kVariableKeys[k], inst.variableText[k].view());
    for (int k = 0; k < kLimitCount; ++k) w.keyReal(("LIM" + std::to_string(k)).c_str(), inst.limits[k]);
    w.keyInt("Mode", inst.mode);
    w.keyInt("Disabled", inst.disabled);
    w.keyInt("UseDegrees", inst.useDegrees);
    w.keyInt("AfterIK", inst.afterIK);
    w.keyInt("RotContinuity", inst.rotContinuity);
    for (int k = 0; k < kCommentCount; ++k)
        w.keyText(("COMMENT" + std::to_string(k + 1)).c_str(), inst.comments[k].view());
    // Stored untranslated, which fits VER=2: the loader converts only version 1.
    w.keyInt("EVALPP", inst.evalPP);
    if (inst.profScriptBlock)
        for (int k = 0; k < kProfScriptLines; ++k)
            w.keyText(("ProfScript" + std::to_string(k)).c_str(), inst.profScriptBlock->lines[k].view());

    // Shared data belongs to the module, so only the marked instance writes it; the others go
    // straight to EndofData.
    if (inst.writesSharedBlocks) {
        for (const SharedEnvelope &e : state.envelopes) {
            // An entry without a host envelope has no data to save.
            if (!e.envelope) continue;
            char head[700];
            std::snprintf(head, sizeof head, "VtxEnv=%s,%s,%d,%f,%f", e.name.c_str(), e.groupName.c_str(), e.type,
                          e.real1, e.real2);
            w.line(head);
            // save returns null on success; an error text, or no save function at all, ends the
            // whole save here.
            if (!env->save || env->save(e.envelope, ss)) return kEnvelopeWriteError;
            // For readers of the file only: loadInstance has no key for this line and passes over
            // it, as it does for EndVtxTex.
            w.line("EndVtxEnv");
        }
        for (const SharedTexture &t : state.textures) {
            if (!t.texture) continue;
            char head[400];
            std::snprintf(head, sizeof head, "VtxTex=%s,Type=%d", t.name.c_str(), t.type);
            w.line(head);
            if (tex->save) tex->save(t.texture, ss);
            w.line("EndVtxTex");
        }
    }
    // Stops loadInstance, so that it does not read into what follows the block.
    w.line("EndofData");
    state.nameCache.empty();
    freeSlots(inst);
    return nullptr;
}

const char *loadInstance(ModuleState &state, ExprInstance &inst, const LWLoadState *ls) {
    if (!ls || !ls->read) return nullptr;
    // Binary blocks are read only when the option is on; otherwise the instance keeps what it had,
    // its id included, and no error is reported.
    if (ls->ioMode == LWIO_BINARY && !state.options.loadBinary) return nullptr;
    // The asserted sizes let one buffer, with its extra byte for the NUL, serve both modes.
    const int capacity = ls->ioMode == LWIO_BINARY ? kBinaryRecordSize : kTextRecordCapacity;
    char buf[kTextRecordCapacity + 1];
    static_assert(kTextRecordCapacity >= kBinaryRecordSize);

    // 0 stands until a VER record is read; if none comes, the upgrade after the loop runs.
    inst.fileVersion = 0;
    bool idRead = false;
    const char *error = nullptr;
    // Ends at EndofData, at the end of the data, at the first error or at the record limit. Fields
    // read up to then stay set.
    for (long count = 0; count < kMaxRecords && !error; ++count) {
        if (!readRecord(ls, buf, capacity)) break;
        const std::string_view record = recordText(buf);

        // Handled apart from the key table because these lines need a block that is allocated only
        // when such a record turns up.
        if (startsWithNoCase(record, "ProfScript")) {
            allocProfScript(inst);
            for (int k = 0; k < kProfScriptLines; ++k) {
                const std::string key = "ProfScript" + std::to_string(k) + "=";
                if (startsWithNoCase(record, key)) {
                    // Without a block the line is dropped and the load goes on.
                    if (inst.profScriptBlock) inst.profScriptBlock->lines[k] = record.substr(key.size());
                    break;
                }
            }
            // A number outside the known lines is ignored as well.
            continue;
        }
        const KeyRow *row = nullptr;
        for (const KeyRow &r : keyRows())
            if (startsWithNoCase(record, r.key)) {
                row = &r;
                break;
            }
        // Unknown records are no error, so closing markers and the data of an envelope that could
        // not be created are passed over.
        if (!row) continue;
        const std::string_view value = record.substr(row->key.size());
        bool end = false;
        switch (row->field) {
        case Field::Version: inst.fileVersion = readInt(value); break;
        case Field::Id:
            inst.instanceId = readInt(value);
            idRead = true;
            break;
        case Field::LinkId: inst.linkId = readInt(value); break;
        case Field::Exwc: inst.exwc = readInt(value); break;
        case Field::Special: inst.specialText = value; break;
        case Field::Channel: inst.channelText[row->index] = value; break;
        case Field::Variable: inst.variableText[row->index] = value; break;
        case Field::Limit: inst.limits[row->index] = readReal(value); break;
        case Field::Mode: inst.mode = readInt(value); break;
        case Field::Disabled: inst.disabled = readInt(value); break;
        case Field::UseDegrees: inst.useDegrees = readInt(value); break;
        case Field::AfterIK: inst.afterIK = readInt(value); break;
        case Field::RotContinuity: inst.rotContinuity = readInt(value); break;
        case Field::Comment: inst.comments[row->index] = value; break;
        case Field::EvalPP: {
            const int stored = readInt(value);
            // Relies on VER having come earlier in the block. A stored 3 becomes 7 in version 1
            // and stays 3 otherwise, also without a version.
            inst.evalPP = inst.fileVersion == 1 ? translateEvalPP(stored) : stored;
            break;
        }
        // A non-null error ends the loop through its condition.
        case Field::Envelope: error = readEnvelopeBlock(state, inst, value, ls); break;
        case Field::Texture: error = readTextureBlock(state, inst, value, ls); break;
        case Field::End: end = true; break;
        }
        // A break inside the switch leaves only the switch, hence the flag.
        if (end) break;
    }
    // A block without VTXID gets a new id from the module; an id that was read is kept.
    if (!idRead) {
        inst.instanceId = kUnreadInstanceId;  // its own id from create must not count
        inst.instanceId = nextInstanceId(state);
    }
    state.nameCache.empty();
    // The texts may have changed, so slots resolved from the old ones must not stay.
    freeSlots(inst);
    // Waits for the end of the loop because it needs the X, H and special texts complete. It also
    // runs for an empty block and after an error, as long as no version was read.
    if (inst.fileVersion == 0) upgradeUnversioned(inst);
    return error;
}

}  // namespace vantrix
