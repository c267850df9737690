// "Texture Functions" over the host's texture list.
#include "lwsim/services/textures.h"

#include "lwsim/runtime/host.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace lwsim {

namespace {

// A texture block longer than this is taken as a reader that never ends.
constexpr size_t kMaxTextureLines = 1'000'000;
// The most characters asked of the reader for one line, without the terminator.
constexpr int kMaxLineLength = 4096;

// Finds a host's texture state for entries that are handed only ids. It owns nothing; the
// constructor and destructor of TextureServices keep it in step.
std::map<const Host *, TextureServices *> &states() {
    static std::map<const Host *, TextureServices *> s;
    return s;
}

// Returns a view into the caller's characters, so the result must not outlive them.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The end also loses line ends and NULs that a reader may leave, so "}\r\n" compares equal to
    // "}".
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// The inner spacing must match: one space between the brace and the word.
bool opensTexture(std::string_view line) { return trim(line) == "{ Texture"; }

// The entries are called through C function pointers, and an exception must not leave them.
// Whatever the body throws becomes the fallback; R is named by the caller where the fallback is a
// plain nullptr.
template <class R, class F>
R guarded(R fallback, F &&body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

TextureServices *services() { return TextureServices::current(); }

LWTextureID create(int returnType, const char *name, LWTxtrContextID, void *) {
    return guarded<LWTextureID>(nullptr, [&]() -> LWTextureID {
        TextureServices *s = services();
        // evaluate picks its result by this type, so a value outside the known range is refused
        // here, before a texture exists.
        if (!s || returnType < TRT_VECTOR || returnType > TRT_DISPLACEMENT) return nullptr;
        return TextureServices::idOf(s->create(returnType, name ? name : ""));
    });
}

void destroy(LWTextureID id) {
    guarded(0, [&] {
        // An unknown id is ignored; the result of destroy is not passed on.
        if (TextureServices *s = services()) s->destroy(id);
        return 0;
    });
}

void copy(LWTextureID to, LWTextureID from) {
    guarded(0, [&] {
        TextureServices *s = services();
        Texture *t = s ? s->live(to) : nullptr;
        const Texture *f = s ? s->live(from) : nullptr;
        // Copies the stored lines and the pattern read from them together, so the two still agree.
        // The target keeps its own name, return type and time. Unknown ids and a copy onto itself
        // do nothing.
        if (t && f && t != f) {
            t->body = f->body;
            t->pattern = f->pattern;
        }
        return 0;
    });
}

// Reads "{ Texture" ... "}"; the texture changes only when the block is whole.
LWError loadBlock(LWTextureID id, const LWLoadState *ls) {
    // The error texts are literals, so the caller may keep the pointer after the call.
    return guarded<LWError>("The texture could not be read", [&]() -> LWError {
        TextureServices *s = services();
        Texture *t = s ? s->live(id) : nullptr;
        if (!t) return "Unknown texture";
        if (!ls || !ls->read) return "No state to read the texture from";
        // One character more than the reader may fill, so a line of full length still has room for
        // its terminator.
        std::string buf(size_t(kMaxLineLength) + 1, '\0');
        std::vector<std::string> body;
        bool open = false;
        int depth = 0;
        for (size_t n = 0; n < kMaxTextureLines; ++n) {
            const int len = ls->read(ls->readData, buf.data(), kMaxLineLength);
            if (len < 0) break;
            // The reported length is capped before it is used as an index, in case the reader
            // names more than it was given room for.
            buf[size_t(std::min(len, kMaxLineLength))] = '\0';
            // Built from the C string, so the line ends at its first NUL.
            const std::string line(buf.c_str());
            if (!open) {
                // Blank lines before the block are skipped; any other line that does not open a
                // texture is an error.
                if (trim(line).empty()) continue;
                if (!opensTexture(line)) return "Expected \"{ Texture\"";
                open = true;
                depth = 1;
                continue;
            }
            const std::string_view text = trim(line);
            // Counts nested blocks so that an inner "}" does not end the texture. The lines "{
            // Texture", "{ A", "}", "}" take the depth through 1, 2, 1, 0, and the body keeps "{
            // A" and the first "}".
            if (!text.empty() && text.front() == '{') ++depth;
            if (text == "}" && --depth == 0) {
                // The first change to the texture; every earlier return leaves it as it was. The
                // pattern is parsed from t->body because the local body has just been moved away.
                t->body = std::move(body);
                t->pattern = parseProceduralTexture(t->body);
                return nullptr;
            }
            // Kept untrimmed and whether or not the key is known, so saveBlock can write the line
            // back as it was read.
            body.push_back(line);
        }
        // Reached when the reader reports its end or the line limit is used up; open tells a
        // cut-off block from none at all.
        return open ? "The texture block ends without its \"}\"" : "No texture block";
    });
}

// Passes the length without the terminator and adds no line end of its own.
void writeLine(const LWSaveState *ss, const std::string &line) {
    ss->write(ss->writeData, line.c_str(), int(line.size()));
}

LWError saveBlock(LWTextureID id, const LWSaveState *ss) {
    return guarded<LWError>("The texture could not be written", [&]() -> LWError {
        TextureServices *s = services();
        const Texture *t = s ? s->live(id) : nullptr;
        if (!t) return "Unknown texture";
        if (!ss || !ss->write) return "No state to write the texture to";
        // The body holds neither the opening nor the closing line, so both are written around it.
        // The lines come from the body, not from the parsed pattern, which would lose unknown
        // keys.
        writeLine(ss, "{ Texture");
        for (const std::string &line : t->body) writeLine(ss, line);
        writeLine(ss, "}");
        return nullptr;
    });
}

// The host's entries report nothing; the services' own calls give the reason.
void load(LWTextureID id, const LWLoadState *ls) { loadBlock(id, ls); }
void save(LWTextureID id, const LWSaveState *ss) { saveBlock(id, ss); }

// Contexts of gradient parameters and layers are not offered: a texture is its stored block,
// evaluated as the procedural pattern the block describes, at the spot's world position.
LWTxtrContextID contextCreate(LWTxtrParamFuncs) { return nullptr; }
void contextDestroy(LWTxtrContextID) {}
void contextAddParam(LWTxtrContextID, LWTxtrParamDesc) {}
// evaluate is given no time, so the one stored here holds for each evaluation until the next call.
// The frame is not used.
void newtime(LWTextureID id, LWTime t, LWFrame) {
    guarded(0, [&] {
        TextureServices *s = services();
        if (Texture *tex = s ? s->live(id) : nullptr) tex->time = t;
        return 0;
    });
}
void cleanup(LWTextureID) {}
// A value (scalar, percent, displacement) texture returns its value and gives it in all three
// of rv; a colour or vector texture gives its colour in rv and returns the colour's mean.
double evaluate(LWTextureID id, LWMicropolID mp, double *rv) {
    return guarded(0.0, [&] {
        // These zeros are the answer for an unknown texture or a null mp, and they are written to
        // rv as well.
        double colour[3] = {0, 0, 0};
        double value = 0;
        TextureServices *s = services();
        const Texture *t = s ? s->live(id) : nullptr;
        if (t && mp) {
            // The type given at creation decides whether the block's Colors or its Values are
            // read.
            if (t->returnType == TRT_COLOR || t->returnType == TRT_VECTOR) {
                textureColor(t->pattern, mp->wPos, t->time, colour);
                value = (colour[0] + colour[1] + colour[2]) / 3.0;
            } else {
                value = textureValue(t->pattern, mp->wPos, t->time);
                colour[0] = colour[1] = colour[2] = value;
            }
        }
        // rv may be null when the caller wants only the returned value.
        if (rv) std::copy(colour, colour + 3, rv);
        return value;
    });
}
void setEnvGroup(LWTextureID, LWChanGroupID) {}
// Serves as both firstLayer and lastLayer, so a walk over the layers ends before it starts.
LWTLayerID noLayer(LWTextureID) { return nullptr; }
LWTLayerID nextLayer(LWTextureID, LWTLayerID) { return nullptr; }
LWTLayerID layerAdd(LWTextureID, int) { return nullptr; }
void layerSetType(LWTLayerID, int) {}
int layerType(LWTLayerID) { return -1; }
// A null id matches no texture, so this returns 0 and clears rv.
double layerEvaluate(LWTLayerID, LWMicropolID mp, double *rv) { return evaluate(nullptr, mp, rv); }
LWChanGroupID layerEnvGroup(LWTLayerID) { return nullptr; }
// Stands for both setParam and getParam: nothing is stored, and the caller's data is left
// untouched.
int noParam(LWTLayerID, int, void *) { return 0; }
void evaluateUV(LWTLayerID, int, int, double[3], double[3], double uv[2]) {
    if (uv) uv[0] = uv[1] = 0.0;
}
double noise(double[3]) { return 0.0; }
void *userData(LWTextureID) { return nullptr; }
LWChanGroupID envGroup(LWTextureID) { return nullptr; }

// One table for all hosts. It holds no texture state; the entries that need a texture look up the
// current host's services at each call.
LWTextureFuncs gTextureFuncs = {
    .contextCreate = contextCreate, .contextDestroy = contextDestroy, .contextAddParam = contextAddParam,
    .create = create, .destroy = destroy, .copy = copy, .newtime = newtime, .cleanup = cleanup, .load = load,
    .save = save, .evaluate = evaluate, .setEnvGroup = setEnvGroup, .firstLayer = noLayer, .lastLayer = noLayer,
    .nextLayer = nextLayer, .layerAdd = layerAdd, .layerSetType = layerSetType, .layerType = layerType,
    .layerEvaluate = layerEvaluate, .layerEnvGroup = layerEnvGroup, .setParam = noParam, .getParam = noParam,
    .evaluateUV = evaluateUV, .noise = noise, .userData = userData, .envGroup = envGroup,
};

}  // namespace

TextureServices::TextureServices(Host &host) : host_(&host) { states()[&host] = this; }

TextureServices::~TextureServices() {
    auto it = states().find(host_);
    // Erases the entry only while it still points here, since a later state for the same host
    // would have replaced it.
    if (it != states().end() && it->second == this) states().erase(it);
}

TextureServices *TextureServices::of(const Host &host) {
    auto it = states().find(&host);
    return it == states().end() ? nullptr : it->second;
}

TextureServices *TextureServices::current() {
    Host *h = Host::current();
    return h ? of(*h) : nullptr;
}

Texture *TextureServices::create(int returnType, std::string name) {
    auto t = std::make_unique<Texture>();
    t->returnType = returnType;
    t->name = std::move(name);
    // Each texture has its own allocation, so growing the vector does not move it and ids made
    // from its address stay good.
    textures_.push_back(std::move(t));
    return textures_.back().get();
}

Texture *TextureServices::live(LWTextureID id) const {
    // The id is only compared with those of the textures held here and never read through, so one
    // that matches none gives null.
    for (const auto &t : textures_)
        if (idOf(t.get()) == id) return t.get();
    return nullptr;
}

LWError TextureServices::load(LWTextureID id, const LWLoadState *ls) { return loadBlock(id, ls); }
LWError TextureServices::save(LWTextureID id, const LWSaveState *ss) { return saveBlock(id, ss); }

bool TextureServices::destroy(LWTextureID id) {
    auto it = std::find_if(textures_.begin(), textures_.end(), [&](const auto &t) { return idOf(t.get()) == id; });
    if (it == textures_.end()) return false;
    // Frees the texture, so pointers got earlier from live or create must not be used afterwards.
    textures_.erase(it);
    return true;
}

TextureServices &installTextureServices(Host &host) {
    // A repeated call keeps the existing state and with it the textures already created.
    if (TextureServices *s = TextureServices::of(host)) return *s;
    // The host's service table owns the state: it goes with the host.
    auto state = std::make_shared<TextureServices>(host);
    // The entry returns the shared table but captures state, which keeps this host's textures
    // alive as long as the entry and the returned reference valid.
    host.provide(LWTEXTUREFUNCS_GLOBAL, [state](int) -> void * { return &gTextureFuncs; });
    return *state;
}

}  // namespace lwsim
