// The form "UV Drafter Options": every option, the file name, "Save as" and "Generate".
#include "uvdrafter/module_state.h"

#include <cstring>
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

// The form's values go through formSet and formGet, typed by each control's class.
void setInt(const ModuleState &s, unsigned int cid, int value) { s.host.xpanel->formSet(s.form, cid, &value); }
void setColour(const ModuleState &s, unsigned int cid, Rgb colour) {
    double rgb[3];
    colourToPanel(colour, rgb);
    s.host.xpanel->formSet(s.form, cid, rgb);
}
void setText(const ModuleState &s, unsigned int cid, const std::string &text) {
    s.host.xpanel->formSet(s.form, cid, const_cast<char *>(text.c_str()));  // the host copies it
}
int getInt(const ModuleState &s, unsigned int cid) {
    const void *v = s.host.xpanel->formGet(s.form, cid);
    return v ? *static_cast<const int *>(v) : 0;
}
Rgb getColour(const ModuleState &s, unsigned int cid) {
    const void *v = s.host.xpanel->formGet(s.form, cid);
    double rgb[3] = {0, 0, 0};
    if (v) std::memcpy(rgb, v, sizeof rgb);
    return colourFromPanel(rgb);
}

void showOptions(ModuleState &s) {
    const Options &o = s.options;
    setInt(s, kUVMap, o.uvMap);
    setInt(s, kSelection, o.selection);
    setInt(s, kSurface, o.surface);
    setInt(s, kResolution, o.resolution);
    setInt(s, kWrap, o.wrap ? 1 : 0);
    setInt(s, kMarkVertices, o.markVertices ? 1 : 0);
    setColour(s, kBackground, o.background);
    setColour(s, kForeground, o.foreground);
    setColour(s, kVertices, o.vertex);
    setInt(s, kImageType, o.imageType);
    setText(s, kFilename, imagePath(o.directory, o.fileName));
}

// Step 1 of Generate: every option control, over the options kept so far.
Options readOptions(const ModuleState &s) {
    Options o = s.options;
    o.uvMap = getInt(s, kUVMap);
    o.selection = getInt(s, kSelection);
    o.surface = getInt(s, kSurface);
    o.resolution = getInt(s, kResolution);
    o.wrap = getInt(s, kWrap) != 0;
    o.markVertices = getInt(s, kMarkVertices) != 0;
    o.background = getColour(s, kBackground);
    o.foreground = getColour(s, kForeground);
    o.vertex = getColour(s, kVertices);
    o.imageType = getInt(s, kImageType);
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
    setText(s, kFilename, imagePath(o.directory, o.fileName));
}

// The host calls the buttons from inside post(): nothing may unwind into it. Only memory can
// run out here, and then the press does nothing.
// The form's own data is the module state (set in runForm).
ModuleState *stateOf(LWXPanelID panel) {
    ModuleState &s = moduleState();
    return s.host.xpanel && panel ? static_cast<ModuleState *>(s.host.xpanel->getData(panel, 0)) : nullptr;
}

void onSaveAs(LWXPanelID panel, int) {
    try {
        if (ModuleState *s = stateOf(panel)) saveAs(*s);
    } catch (...) {
    }
}

void onGenerate(LWXPanelID panel, int) {
    try {
        if (ModuleState *s = stateOf(panel)) generate(*s, readOptions(*s));
    } catch (...) {
    }
}

}  // namespace

void runForm(ModuleState &s) {
    const auto uvItems = itemList(s.uvMaps);
    const auto selectionItems = itemList(s.selections);
    const auto surfaceItems = itemList(s.surfaces);
    const auto saverItems = itemList(s.savers);
    LWXPanelControl controls[] = {
        {kUVMap, "UV Map", "iPopChoice"},
        {kSelection, "Polygon selection", "iChoice"},
        {kSurface, "Surface", "iPopChoice"},
        {kResolution, "Image resolution", "iSliderText"},
        {kWrap, "Wrap drawing", "iBoolean"},
        {kMarkVertices, "Mark vertices", "iBoolean"},
        {kBackground, "Background", "color"},
        {kForeground, "Foreground", "color"},
        {kVertices, "Vertices", "color"},
        {kImageType, "Image type", "iPopChoice"},
        {kFilename, "Filename", "sInfo"},
        {kSaveAs, "Save as", "vButton"},
        {kGenerate, "Generate", "vButton"},
        {0, nullptr, nullptr},
    };
    LWXPanelHint hints[] = {
        XpLABEL(0, "UV Drafter Options"),
        XpSTRLIST(kUVMap, uvItems.data()),
        XpSTRLIST(kSelection, selectionItems.data()),
        XpSTRLIST(kSurface, surfaceItems.data()),
        XpSTRLIST(kImageType, saverItems.data()),
        XpMIN(kResolution, kMinResolution),
        XpMAX(kResolution, kMaxResolution),
        XpBUTNOTIFY(kSaveAs, onSaveAs),
        XpBUTNOTIFY(kGenerate, onGenerate),
        XpEND,
    };
    s.form = s.host.xpanel->create(LWXP_FORM, controls);
    if (!s.form) return;
    s.host.xpanel->hint(s.form, 0, hints);
    s.host.xpanel->setData(s.form, 0, &s);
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
