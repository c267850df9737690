/*
 * Keeps one loaded mesh together with the state that goes with it: foreground flags, polygon
 * selection, surface names and mesh info records. Replacing the mesh rebuilds all of that, because
 * the flags are indexed in step with the mesh's layers and polygons. Foreground and selection
 * requests are worked out on a copy and moved into place only when the whole request is good.
 * Running a command makes its session current for that time, since the C callbacks reach the
 * session through gCurrent. A command can have one mesh edit open at a time, and one still open
 * when it returns is discarded.
 */
#include "lwsim/modeler/modeler_session.h"

#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/modeler/mesh_edit.h"
#include "lwsim/modeler/records.h"
#include "lwsim/ui/ui_services.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace lwsim {

namespace {
ModelerSession *gCurrent = nullptr;
constexpr int kMaxImageSide = 16384;


bool equalNoCase(std::string_view a, std::string_view b) {
    // std::tolower is undefined for negative values, so each char goes through unsigned char
    // first; the sizes are compared before, which keeps the three-iterator std::equal inside b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The whole text must be one number. from_chars stops at the first character that is not a digit,
// so the end check is what refuses "12x". A minus sign, an empty text and a value too large for
// size_t fail as well.
bool parseNumber(std::string_view s, size_t &out) {
    s = trim(s);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
}

}  // namespace


const std::vector<ImageSaver> &imageSavers() {
    static const std::vector<ImageSaver> savers = {
        {"LW_BMP24(.bmp)", images::writeBmp},
        {"LW_TGA24(.tga)", images::writeTga},
        {"LW_PNG(.png)", images::writePng},
    };
    return savers;
}

struct ModelerSession::LayerRecord : MeshInfoRecord {};

// previous_ takes the old pointer before the body overwrites gCurrent, which lets sessions nest.
ModelerSession::ModelerSession() : previous_(gCurrent) {
    gCurrent = this;
    installUiServices(host_);
    installModelerServices(host_);
}

ModelerSession::~ModelerSession() {
    // The edit was built on this session, so it is released while the other members are still
    // alive.
    edit_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

ModelerSession *ModelerSession::current() { return gCurrent; }

bool ModelerSession::loadObject(const std::string &path, std::string &error) {
    auto result = lwo::readObjectFile(path);
    if (!result) {
        error = result.error.message();
        return false;
    }
    setObject(std::move(*result.mesh), path);
    return true;
}

void ModelerSession::setObject(lwo::Mesh mesh, const std::string &path) {
    // An open edit belongs to the old mesh and must go before that mesh is replaced.
    edit_.reset();
    mesh_ = std::move(mesh);
    hasObject_ = true;
    path_ = path;
    // "models/chair.lwo" gives "chair".
    name_ = std::filesystem::path(path).stem().string();
    resetState();
}

// Must run after mesh_ has been replaced, since the flag vectors take their sizes from it. Every
// layer starts in the foreground and no polygon starts selected.
void ModelerSession::resetState() {
    // This frees the records behind the pointers layerMesh gave out, so none of them may be used
    // after a load.
    layerRecords_.clear();
    foreground_.assign(mesh_.layers.size(), true);
    selected_.clear();
    for (const auto &l : mesh_.layers) selected_.emplace_back(l.polygons.size(), false);
    surfaceNames_.clear();
    auto addSurface = [&](const std::string &n) {
        // The linear search keeps names unique and in the order first seen. That order matters:
        // the surface ids given to modules are positions in this list.
        if (std::find(surfaceNames_.begin(), surfaceNames_.end(), n) == surfaceNames_.end()) surfaceNames_.push_back(n);
    };
    for (const auto &s : mesh_.surfaces) addSurface(s.name);
    for (const auto &l : mesh_.layers)
        for (const auto &p : l.polygons)
            if (p.surface >= 0 && size_t(p.surface) < mesh_.tags.size()) addSurface(mesh_.tags[size_t(p.surface)]);
}

// An empty list puts every layer in the background, and a repeated number does no harm. One
// unknown number fails the whole call and leaves the foreground as it was.
bool ModelerSession::setForegroundLayers(const std::vector<int> &numbers, std::string &error) {
    std::vector<bool> fg(mesh_.layers.size(), false);
    for (int n : numbers) {
        bool found = false;
        // The search does not stop at the first match, so layers that share a number are all
        // taken.
        for (size_t i = 0; i < mesh_.layers.size(); ++i)
            if (mesh_.layers[i].number + 1 == n) fg[i] = found = true;
        if (!found) {
            error = "the object has no layer " + std::to_string(n);
            return false;
        }
    }
    foreground_ = std::move(fg);
    return true;
}

bool ModelerSession::isSelected(size_t layer, size_t polygon) const {
    return layer < selected_.size() && polygon < selected_[layer].size() && selected_[layer][polygon];
}

void ModelerSession::selectPolygon(size_t layer, size_t polygon, bool selected) {
    if (layer < selected_.size() && polygon < selected_[layer].size()) selected_[layer][polygon] = selected;
}

void ModelerSession::selectAll(bool selected) {
    for (auto &l : selected_) std::fill(l.begin(), l.end(), selected);
}

size_t ModelerSession::selectedCount() const {
    size_t n = 0;
    for (const auto &l : selected_) n += size_t(std::count(l.begin(), l.end(), true));
    return n;
}

bool ModelerSession::applySelection(std::string_view selection, std::string &error) {
    // Starts from the present selection, so "0-5" adds to it while "none;0-5" replaces it. Parts
    // are applied from left to right, and an error in any part throws the copy away.
    auto wanted = selected_;
    auto all = [&](bool on) { for (auto &l : wanted) std::fill(l.begin(), l.end(), on); };
    const size_t total = mesh_.polygonCount();
    while (!selection.empty()) {
        size_t semi = selection.find(';');
        std::string_view part = trim(selection.substr(0, semi));
        selection = semi == std::string_view::npos ? std::string_view{} : selection.substr(semi + 1);
        // Empty parts are skipped, so a trailing ';' is accepted and an empty text changes
        // nothing.
        if (part.empty()) continue;
        if (part == "all") {
            all(true);
        } else if (part == "none") {
            all(false);
        } else if (part.starts_with("surface:")) {
            std::string_view name = trim(part.substr(8));
            bool any = false;
            for (size_t l = 0; l < mesh_.layers.size(); ++l)
                for (size_t p = 0; p < mesh_.layers[l].polygons.size(); ++p)
                    if (equalNoCase(mesh_.tag(mesh_.layers[l].polygons[p].surface), name)) wanted[l][p] = any = true;
            // The comma operator sets the message and then yields false as the return value.
            if (!any) return error = "no polygon has the surface \"" + std::string(name) + "\"", false;
        } else if (part.starts_with("layer:")) {
            size_t n;
            bool found = false;
            if (!parseNumber(part.substr(6), n)) return error = "bad layer number in \"" + std::string(part) + "\"", false;
            for (size_t l = 0; l < mesh_.layers.size(); ++l)
                if (size_t(mesh_.layers[l].number) + 1 == n) {
                    std::fill(wanted[l].begin(), wanted[l].end(), true);
                    found = true;
                }
            if (!found) return error = "the object has no layer " + std::to_string(n), false;
        } else {
            // Polygon numbers and ranges over the whole object.
            while (!part.empty()) {
                size_t comma = part.find(',');
                std::string_view item = trim(part.substr(0, comma));
                part = comma == std::string_view::npos ? std::string_view{} : part.substr(comma + 1);
                size_t dash = item.find('-');
                size_t first, last;
                // Without a dash both calls read the whole item, so "5" becomes the range 5 to 5.
                // "5-", "-5", "7-3" and "1-2-3" are refused, the last because "2-3" is not a
                // number.
                if (!parseNumber(item.substr(0, dash), first) ||
                    !parseNumber(dash == std::string_view::npos ? item : item.substr(dash + 1), last) || last < first)
                    return error = "bad polygon selection \"" + std::string(item) + "\"", false;
                // Checked before any flag is set, so the loop below need not deal with a range
                // that runs past the last layer.
                if (last >= total)
                    return error = "polygon " + std::to_string(last) + " does not exist (the object has " +
                                   std::to_string(total) + ")",
                           false;
                // base is the object-wide number of the layer's first polygon. With layers of 4
                // and 3 polygons, "3-5" sets polygon 3 of the first layer; then base is 4, i
                // starts at max(3, 4) = 4, and polygons 0 and 1 of the second layer are set.
                size_t base = 0;
                for (size_t l = 0; l < mesh_.layers.size(); ++l) {
                    size_t n = mesh_.layers[l].polygons.size();
                    for (size_t i = std::max(first, base); i <= last && i < base + n; ++i) wanted[l][i - base] = true;
                    base += n;
                }
            }
        }
    }
    selected_ = std::move(wanted);
    return true;
}

// Null means no map of this type has been set. The text belongs to currentVMaps_ and may change
// with the next setCurrentVMap for the type.
const char *ModelerSession::currentVMap(lwo::Id type) const {
    auto it = currentVMaps_.find(type);
    return it == currentVMaps_.end() ? nullptr : it->second.c_str();
}

std::vector<std::string> ModelerSession::loadModules(const std::string &dir) { return host_.modules().loadFolder(dir); }

bool ModelerSession::runCommand(const std::string &name, const std::string &argument, int &status, std::string &error) {
    const Server *server = host_.modules().find(LWMODCOMMAND_CLASS, name);
    if (!server) {
        error = "no " LWMODCOMMAND_CLASS " server named \"" + name + "\" is loaded";
        return false;
    }
    // Logged before activation, so events the command causes come after its own entry.
    host_.log().append(Event{EventKind::Command, name, argument, ""});
    LWModCommand local{};
    // evaluate gets this pointer back as its first argument and casts it to a ModelerSession, so
    // the type stored here must stay the same.
    local.data = this;
    local.argument = argument.c_str();
    // editBegin carries no context: it opens the edit of the session whose command is running.
    local.editBegin = [](int, int, EltOpSelect selectionMode) -> MeshEditOp * {
        return guard<MeshEditOp *>(nullptr, [&]() -> MeshEditOp * {
            ModelerSession *s = ModelerSession::current();
            return s ? s->beginEdit(selectionMode) : nullptr;
        });
    };
    // No Modeler commands are implemented: lookup knows none, and texts are logged and fail.
    local.lookup = [](void *, const char *) -> LWCommandCode { return 0; };
    // The result is marked as holding no value, for a caller that looks at it in spite of the
    // failure.
    local.execute = [](void *, LWCommandCode, int, const DynaValue *, EltOpSelect, DynaValue *result) -> int {
        if (result) result->type = DY_NULL;
        return CSERR_OPFAILURE;
    };
    local.evaluate = [](void *data, const char *command) -> int {
        return guard(int(CSERR_OPFAILURE), [&] {
            static_cast<ModelerSession *>(data)->host().log().append(
                Event{EventKind::Command, command ? command : "", "", "not available in this host"});
            return int(CSERR_OPFAILURE);
        });
    };
    // The session being run need not be the current one, and editBegin and the service records
    // look only at gCurrent. The old value is put back once the server returns.
    ModelerSession *saved = gCurrent;
    gCurrent = this;
    status = host_.activate(*server, LWMODCOMMAND_VERSION, &local);
    gCurrent = saved;
    // An edit left open would make beginEdit refuse every later command, so it is closed here. The
    // status of the command is not changed by this.
    if (edit_) {
        host_.log().append(Event{EventKind::Note, name, "the command left its mesh edit open; its edits were dropped", ""});
        edit_.reset();
    }
    return true;
}

// Records are made on first request and then reused, so asking again for a layer gives the same
// pointer. The deque matters here: emplace_back does not move the records already handed out.
LWMeshInfoID ModelerSession::layerMesh(size_t layer) {
    if (layer >= mesh_.layers.size()) return nullptr;
    for (auto &r : layerRecords_)
        if (r.layer == layer) return &r.info;
    LayerRecord &r = layerRecords_.emplace_back();
    initMeshInfo(r, mesh_, layer);
    return &r.info;
}

MeshEditOp *ModelerSession::beginEdit(int selectionMode) {
    // Null when an edit is already open, so edits cannot nest, or when there is no object to edit.
    if (edit_ || !hasObject_) return nullptr;
    edit_ = std::make_unique<MeshEdit>(*this, selectionMode);
    return edit_->op();
}

void ModelerSession::endEdit() {
    // The surface list may have grown; existing records keep pointing at the same layers.
    std::vector<std::string> names = surfaceNames_;
    // New names are only appended, so surface ids given out earlier keep their positions. A name
    // that no polygon uses any longer stays in the list until the next load.
    for (const auto &l : mesh_.layers)
        for (const auto &p : l.polygons)
            if (p.surface >= 0 && size_t(p.surface) < mesh_.tags.size() &&
                std::find(names.begin(), names.end(), mesh_.tags[size_t(p.surface)]) == names.end())
                names.push_back(mesh_.tags[size_t(p.surface)]);
    // The old strings are destroyed here, so name pointers taken from the list before the edit
    // ended are no longer valid.
    surfaceNames_ = std::move(names);
    edit_.reset();
}

LWPixmapID ModelerSession::createImage(int width, int height) {
    // Both sides must lie in 1 to kMaxImageSide; anything else gives null before memory is asked
    // for.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
    try {
        auto image = std::make_unique<images::Image>(width, height);
        // Ids count up from 1 and are not reused after destroyImage, so a stale id finds nothing
        // and null never names an image. The id is a number in pointer form and must not be
        // dereferenced.
        uintptr_t id = nextImage_++;
        images_[id] = std::move(image);
        return reinterpret_cast<LWPixmapID>(id);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

images::Image *ModelerSession::image(LWPixmapID id) {
    auto it = images_.find(reinterpret_cast<uintptr_t>(id));
    return it == images_.end() ? nullptr : it->second.get();
}

// Erasing an id that is not in the map does nothing, so null or a repeated call is harmless.
void ModelerSession::destroyImage(LWPixmapID id) { images_.erase(reinterpret_cast<uintptr_t>(id)); }

}  // namespace lwsim
