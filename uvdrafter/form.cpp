// The form "UV Drafter Options": every option, the file name, "Save as" and "Generate".
#include "uvdrafter/module_state.h"

#include <vector>

namespace uvdrafter {

namespace {

enum ControlId : unsigned int {
    kUVMap = 1,
    kSelection,
    kSurface,
    kResolution,
    kWrap,
    kMarkVertices,
    kBackground,
    kForeground,
    kVertices,
    kImageType,
    kFilename,
    kSaveAs,
    kGenerate,
};

constexpr size_t kPathCapacity = 1024;
constexpr size_t kNameCapacity = 256;

std::vector<const char *> itemList(const std::vector<std::string> &names) {
    std::vector<const char *> items;
    for (const auto &n : names) items.push_back(n.c_str());
    items.push_back(nullptr);
    return items;
}

ModuleState &stateOf(void *userData) { return *static_cast<ModuleState *>(userData); }

void showOptions(ModuleState &s) {
    const LWXPanelFuncs *xp = s.host.xpanel;
    const Options &o = s.options;
    double rgb[3];
    xp->setInt(s.form, kUVMap, o.uvMap);
    xp->setInt(s.form, kSelection, o.selection);
    xp->setInt(s.form, kSurface, o.surface);
    xp->setInt(s.form, kResolution, o.resolution);
    xp->setInt(s.form, kWrap, o.wrap ? 1 : 0);
    xp->setInt(s.form, kMarkVertices, o.markVertices ? 1 : 0);
    colourToPanel(o.background, rgb);
    xp->setVec(s.form, kBackground, rgb);
    colourToPanel(o.foreground, rgb);
    xp->setVec(s.form, kForeground, rgb);
    colourToPanel(o.vertex, rgb);
    xp->setVec(s.form, kVertices, rgb);
    xp->setInt(s.form, kImageType, o.imageType);
    xp->setText(s.form, kFilename, imagePath(o.directory, o.fileName).c_str());
}

// Step 1 of Generate: every option control, over the options kept so far.
Options readOptions(const ModuleState &s) {
    const LWXPanelFuncs *xp = s.host.xpanel;
    Options o = s.options;
    double rgb[3];
    o.uvMap = xp->getInt(s.form, kUVMap);
    o.selection = xp->getInt(s.form, kSelection);
    o.surface = xp->getInt(s.form, kSurface);
    o.resolution = xp->getInt(s.form, kResolution);
    o.wrap = xp->getInt(s.form, kWrap) != 0;
    o.markVertices = xp->getInt(s.form, kMarkVertices) != 0;
    xp->getVec(s.form, kBackground, rgb);
    o.background = colourFromPanel(rgb);
    xp->getVec(s.form, kForeground, rgb);
    o.foreground = colourFromPanel(rgb);
    xp->getVec(s.form, kVertices, rgb);
    o.vertex = colourFromPanel(rgb);
    o.imageType = xp->getInt(s.form, kImageType);
    return o;
}

void saveAs(ModuleState &s) {
    Options &o = s.options;
    // The host's three buffers are of one size: room for a directory and a name joined.
    constexpr size_t kBufLen = kPathCapacity + kNameCapacity;
    std::vector<char> path(kBufLen, '\0'), name(kBufLen, '\0'), full(kBufLen, '\0');
    // A directory or name too long for the request cannot be handed to it.
    if (o.directory.size() >= kPathCapacity || o.fileName.size() >= kNameCapacity) {
        showError(s, "Unable to select file to save image");
        return;
    }
    o.directory.copy(path.data(), o.directory.size());
    o.fileName.copy(name.data(), o.fileName.size());
    LWFileReqLocal request{};
    request.reqType = FREQ_SAVE;
    request.title = "Save Image -";
    request.fileType = "Images";
    request.path = path.data();
    request.baseName = name.data();
    request.fullName = full.data();
    request.bufLen = int(kBufLen);
    request.result = FREQ_FAILED;
    if (s.host.fileRequest(LWFILEREQ_VERSION, &request) != AFUNC_OK || request.result == FREQ_FAILED) {
        showError(s, "Unable to select file to save image");
        return;
    }
    if (request.result != FREQ_CHOSEN) return;
    o.directory = path.data();
    o.fileName = name.data();
    o.overwriteConfirmed = false;  // a new file: its overwrite is asked anew
    s.host.xpanel->setText(s.form, kFilename, imagePath(o.directory, o.fileName).c_str());
}

// The host calls the buttons from inside post(): nothing may unwind into it. Only memory can
// run out here, and then the press does nothing.
void onSaveAs(LWXPanelID, unsigned int, void *userData) {
    try {
        saveAs(stateOf(userData));
    } catch (...) {
    }
}

void onGenerate(LWXPanelID, unsigned int, void *userData) {
    try {
        ModuleState &s = stateOf(userData);
        generate(s, readOptions(s));
    } catch (...) {
    }
}

}  // namespace

void runForm(ModuleState &s) {
    const auto uvItems = itemList(s.uvMaps);
    const auto selectionItems = itemList(s.selections);
    const auto surfaceItems = itemList(s.surfaces);
    const auto saverItems = itemList(s.savers);
    const LWXPanelControl controls[] = {
        {kUVMap, "UV Map", XPK_POPUP, uvItems.data()},
        {kSelection, "Polygon selection", XPK_CHOICE, selectionItems.data()},
        {kSurface, "Surface", XPK_POPUP, surfaceItems.data()},
        {kResolution, "Image resolution", XPK_INTEGER, nullptr, kMinResolution, kMaxResolution},
        {kWrap, "Wrap drawing", XPK_BOOL},
        {kMarkVertices, "Mark vertices", XPK_BOOL},
        {kBackground, "Background", XPK_COLOR},
        {kForeground, "Foreground", XPK_COLOR},
        {kVertices, "Vertices", XPK_COLOR},
        {kImageType, "Image type", XPK_POPUP, saverItems.data()},
        {kFilename, "Filename", XPK_INFO},
        {kSaveAs, "Save as", XPK_BUTTON, nullptr, 0, 0, onSaveAs},
        {kGenerate, "Generate", XPK_BUTTON, nullptr, 0, 0, onGenerate},
    };
    s.form = s.host.xpanel->create("UV Drafter Options", controls, int(std::size(controls)), &s);
    if (!s.form) return;
    showOptions(s);
    if (s.host.xpanel->post(s.form)) {
        // OK keeps what the form shows, when it could be drawn.
        Options shown = readOptions(s);
        if (!validationMessage(shown)) s.options = shown;
    }
    s.host.xpanel->destroy(s.form);
    s.form = nullptr;
}

}  // namespace uvdrafter
