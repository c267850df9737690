// Arbitrary bytes as an instance block: split at newlines for the text mode and into
// 1024-byte records for the binary mode, loaded, saved and freed. The envelope and texture
// services are small stand-ins that own heap handles, so a list left behind shows as a leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "functions/families.h"
#include "host/vantrix.h"

namespace {

using namespace vantrix;

// A cursor over prepared records. Reading only moves next forward, so the same list can be
// replayed by setting it back to 0.
struct Records {
    std::vector<std::string> items;
    size_t next = 0;
};

// The handles now alive: newHandle adds, freeHandle removes, and run demands an empty set at its
// end.
std::set<void *> &handles() {
    static std::set<void *> h;
    return h;
}
void *newHandle() {
    void *p = new char[8];
    handles().insert(p);
    return p;
}
// Deletes only what the set still holds, so null or an unknown pointer passes without effect.
void freeHandle(void *p) {
    if (handles().erase(p)) delete[] static_cast<char *>(p);
}

// Returns the length, or -1 at the end. The count stays below len to leave room for the NUL: with
// len 1024, a 5-byte record gives 5, and a full 1024-byte block gives 1023 and loses its last
// byte.
int readRecord(void *data, char *buf, int len) {
    auto *r = static_cast<Records *>(data);
    if (r->next >= r->items.size() || len <= 0) return -1;
    const std::string &s = r->items[r->next++];
    const int n = static_cast<int>(s.size()) < len ? static_cast<int>(s.size()) : len - 1;
    std::memcpy(buf, s.data(), static_cast<size_t>(n));
    buf[n < len ? n : len - 1] = '\0';
    return n;
}
void writeRecord(void *, const char *, int) {}

// Envelope and texture data: records up to a line "}".
LWError readUntilBrace(const LWLoadState *ls) {
    // Must be larger than the 1024 passed to read, because index 1024 is written as a terminator
    // below.
    char buf[1100];
    for (int i = 0; i < 100000; ++i) {
        const int n = ls->read(ls->readData, buf, 1024);
        if (n < 0) return "ended";
        buf[1024] = '\0';
        // Only the first character counts, so "}abc" closes the data too.
        if (buf[0] == '}') return nullptr;
    }
    return "too long";
}

LWEnvelopeID envCreate(LWChanGroupID, const char *, int) { return static_cast<LWEnvelopeID>(newHandle()); }
void envDestroy(LWEnvelopeID e) { freeHandle(e); }
// A group owns nothing here, so a fixed non-null id will do and the handle set never sees it.
LWChanGroupID groupCreate(LWChanGroupID, const char *) { return reinterpret_cast<LWChanGroupID>(1); }
LWError envLoad(LWEnvelopeID, const LWLoadState *ls) { return readUntilBrace(ls); }
LWError envSave(LWEnvelopeID, const LWSaveState *) { return nullptr; }

LWTextureID texCreate(int, const char *, LWTxtrContextID, void *) { return static_cast<LWTextureID>(newHandle()); }
void texDestroy(LWTextureID t) { freeHandle(t); }
// The error is dropped because this callback returns nothing; what matters is that the records are
// consumed.
void texLoad(LWTextureID, const LWLoadState *ls) { readUntilBrace(ls); }
void texSave(LWTextureID, const LWSaveState *) {}

LWEnvelopeFuncs gEnvelopes = {.create = envCreate, .destroy = envDestroy, .createGroup = groupCreate,
                              .load = envLoad, .save = envSave};
LWTextureFuncs gTextures = {.create = texCreate, .destroy = texDestroy, .load = texLoad, .save = texSave};

void *global(const char *name, int) {
    if (!std::strcmp(name, LWENVELOPEFUNCS_GLOBAL)) return &gEnvelopes;
    if (!std::strcmp(name, LWTEXTUREFUNCS_GLOBAL)) return &gTextures;
    return nullptr;
}

void destroyTexture(ModuleState &, LWTextureID t) { texDestroy(t); }

void run(const std::vector<std::string> &records, int mode, bool morph) {
    ModuleState state{libraryFamilies()};
    state.host.global = global;
    state.host.envelopeFuncs = &gEnvelopes;
    state.textureHooks.destroyTexture = destroyTexture;
    // Both instances share one ModuleState, so the second load can meet envelopes and textures
    // that the first has already listed.
    ExprInstance *a = create(state, morph ? InstanceKind::Morph : InstanceKind::Motion, nullptr);
    ExprInstance *b = create(state, InstanceKind::Motion, nullptr);
    if (!a || !b) return;
    Records r{records};
    LWLoadState ls{};
    ls.ioMode = mode;
    ls.readData = &r;
    ls.read = readRecord;
    loadInstance(state, *a, &ls);
    // Rewinds the reader so that b loads the same records as a.
    r.next = 0;
    loadInstance(state, *b, &ls);
    LWSaveState ss{};
    ss.ioMode = mode;
    ss.write = writeRecord;
    saveInstance(state, *a, &ss);
    saveInstance(state, *b, &ss);
    destroy(state, a);
    destroy(state, b);
    // Checked only after both instances are gone, when no shared entry and no handle may remain.
    if (!state.envelopes.empty() || !state.textures.empty() || !handles().empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= yields a last, possibly empty line: "a\n" gives "a" and "", and empty input gives one
    // empty line.
    while (start <= bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) nl = bytes.size();
        lines.push_back(bytes.substr(start, nl - start));
        start = nl + 1;
    }
    std::vector<std::string> blocks;
    // 1500 bytes give blocks of 1024 and 476; empty input gives none.
    for (size_t at = 0; at < bytes.size(); at += 1024) blocks.push_back(bytes.substr(at, 1024));
    // An odd input size makes the first instance a morph, in text mode only.
    run(lines, LWIO_ASCII, size % 2 == 1);
    run(blocks, LWIO_BINARY, false);
    return 0;
}
