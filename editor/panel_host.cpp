// PanelHost over "LWPanelServices": the one place the editor calls the host's panel records.
#include "editor/panel_host.h"

#include <map>

#include <cstring>

#include "lwhost/panel_controls.h"

namespace vantrix::editor {

// The header repeats the two key codes so that its users need not include the host's key
// definitions. This stops the build if the two sides ever differ.
static_assert(PanelHost::kKeyUp == LWDK_SC_UP && PanelHost::kKeyDown == LWDK_SC_DOWN);

namespace {

// Maps the editor's control type to the host's name for it. A new ControlType needs a row here and
// a case in the switch of PanelHost::add; without a row it would be created as a button.
const char *kindName(ControlType type) {
    struct Row {
        ControlType type;
        const char *name;
    };
    static const Row kRows[] = {
        {ControlType::Edit, LWPANCTL_EDIT},     {ControlType::Float, LWPANCTL_FLOAT},
        {ControlType::Num, LWPANCTL_NUM},       {ControlType::Bool, LWPANCTL_BOOL},
        {ControlType::Choice, LWPANCTL_CHOICE}, {ControlType::ListBox, LWPANCTL_LISTBOX},
        {ControlType::BoolButton, LWPANCTL_BOOLBUTTON}, {ControlType::Button, LWPANCTL_BUTTON},
        {ControlType::Popup, LWPANCTL_POPUP},   {ControlType::Text, LWPANCTL_TEXT},
        {ControlType::Slider, LWPANCTL_SLIDER}, {ControlType::MultiList, LWPANCTL_MULTILIST},
        {ControlType::Load, LWPANCTL_LOAD},     {ControlType::Save, LWPANCTL_SAVE},
        {ControlType::ItemList, LWPANCTL_ITEM},
    };
    for (const Row &r : kRows)
        if (r.type == type) return r.name;
    return LWPANCTL_BUTTON;
}

// The header keeps the table as a plain pointer to stay free of the host's types; this and ctl()
// are where they come back.
const LWPanelFuncs *api(const void *funcs) { return static_cast<const LWPanelFuncs *>(funcs); }
LWControl *ctl(ControlRef c) { return static_cast<LWControl *>(c); }

}  // namespace

// What the host's hooks hand back as their user data: one record a panel, one a control, owned
// here for as long as the PanelHost lives (the host may keep pointing at them).
struct PanelHost::Records {
    // The user data of a panel's hooks. The callbacks are kept here because the host takes plain
    // function pointers, which cannot carry a std::function.
    struct Panel {
        // The draw hook has no `this`, so it reaches the host's functions through here.
        PanelHost *host = nullptr;
        LWPanelID id = nullptr;
        // Set by openModeless and cleared by close, destroy or the close hook. openModal does not
        // touch it.
        bool open = false;
        std::function<void()> close;
        std::function<void(int)> key;
        std::function<std::vector<std::string>()> lines;
    };
    // The user data of one control. add fills it, and its texts must not change afterwards, since
    // `pointers` refers into them.
    struct Control {
        std::vector<std::string> texts;       // entries or lines the host points at
        std::vector<const char *> pointers;
        ListSource source;
        // Holds the text last returned by a name callback, which hands out a pointer into it. It
        // must outlive the callback, and the next row asked for overwrites it.
        std::string cellText;
        std::function<void()> event;
    };
    // Deques, because emplace_back leaves existing elements where they are. The host holds the
    // addresses of these records, and a vector would move them as it grew.
    std::deque<Panel> panels;
    std::deque<Control> controls;
    // Looks a panel up by the host's id. The result is null for a panel that create did not make,
    // so callers test it before use.
    Panel *panel(PanelRef ref) {
        for (Panel &p : panels)
            if (p.id == ref) return &p;
        return nullptr;
    }
};

PanelHost::PanelHost(const void *funcs) : funcs_(funcs), records_(std::make_unique<Records>()) {}
// Defined here, where Records is complete; in the header the unique_ptr would have to delete a
// type it only knows by name.
PanelHost::~PanelHost() = default;

std::unique_ptr<PanelHost> PanelHost::fromGlobal(GlobalFunc *global) {
    // GFUSE_TRANSIENT asks for the table without locking it. A missing global function and a host
    // without panel services both end as null.
    const void *funcs = global ? global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT) : nullptr;
    if (!funcs) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<PanelHost>(new PanelHost(funcs));
}

PanelRef PanelHost::create(const std::string &title) {
    const LWPanelFuncs *f = api(funcs_);
    if (!f->create) return nullptr;
    // The host's create takes a writable char pointer, so it gets a copy and not the caller's
    // const title.
    std::string copy(title);
    LWPanelID id = f->create(copy.data(), nullptr);
    if (!id) return nullptr;
    Records::Panel &record = records_->panels.emplace_back();
    record.host = this;
    record.id = id;
    // Every hook set later gets this record as its data. It must therefore be attached before
    // onClose, onKey or onDraw can work.
    lwpanSetUserData(f, id, &record);
    return id;
}

void PanelHost::destroy(PanelRef panel) {
    if (!panel || !api(funcs_)->destroy) return;
    // Only marks the panel closed. The record stays in the deque, since removing it could
    // invalidate the others.
    if (Records::Panel *p = records_->panel(panel)) p->open = false;
    api(funcs_)->destroy(static_cast<LWPanelID>(panel));
}

ControlRef PanelHost::add(PanelRef panel, const ControlSetup &setup) {
    const LWPanelFuncs *f = api(funcs_);
    if (!panel || !f->addControl) return nullptr;
    // Made before the control, because the description below points into it. It also stays when
    // the host refuses the control.
    Records::Control &record = records_->controls.emplace_back();
    record.texts = setup.items;
    // Taken after the texts reached their final place: a short string keeps its characters inside
    // the object, so moving it would leave these pointers behind.
    for (const std::string &t : record.texts) record.pointers.push_back(t.c_str());
    // The host finds the end of the list by this null, so even a control without items gets a
    // valid, empty list.
    record.pointers.push_back(nullptr);
    record.source = setup.list;

    // A list box and a popup of changing entries ask the control's source for their rows.
    constexpr auto rowCount = [](void *data) -> int {
        // The lambdas capture nothing, which lets them turn into the plain function pointers the
        // host wants; what they need comes through data. The record is attached only once the
        // control exists, and null data counts as no rows.
        auto *r = static_cast<Records::Control *>(data);
        return r && r->source.count ? r->source.count() : 0;
    };
    constexpr auto rowName = [](void *data, int row) -> char * {
        auto *r = static_cast<Records::Control *>(data);
        if (!r) return nullptr;
        // One-column lists always ask for column 0. The text is parked in the record so the
        // returned pointer stays valid after this call.
        r->cellText = r->source.cell ? r->source.cell(row, 0) : std::string();
        return r->cellText.data();
    };

    LWPanControlDesc desc;
    // Each case sets only the fields its kind uses; the rest must read as 0 and not as leftover
    // stack contents.
    std::memset(&desc, 0, sizeof desc);
    switch (setup.type) {
    case ControlType::Edit:
    case ControlType::Load:
    case ControlType::Save:
        desc.string.type = LWT_STRING;
        desc.string.width = setup.width;
        break;
    case ControlType::Float: desc.type = LWT_FLOAT; break;
    case ControlType::Num: desc.type = LWT_INTEGER; break;
    case ControlType::Bool:
    case ControlType::BoolButton: desc.type = LWT_BOOLEAN; break;
    case ControlType::Choice:
        desc.choice.type = LWT_CHOICE;
        desc.choice.items = record.pointers.data();
        desc.choice.vertical = MX_HCHOICE;
        break;
    case ControlType::ListBox:
        desc.listbox.type = LWT_POPUP;
        desc.listbox.width = setup.width;
        desc.listbox.visItems = setup.visibleRows;
        desc.listbox.countFn = rowCount;
        desc.listbox.nameFn = rowName;
        break;
    case ControlType::Button:
        // A button with a width is described as an area of that width; without one, the host
        // chooses the size.
        if (setup.width > 0) {
            desc.area.type = LWT_AREA;
            desc.area.width = setup.width;
        } else {
            desc.type = LWT_INTEGER;
        }
        break;
    case ControlType::Popup:
        if (setup.list.count) {  // entries that change: the host asks for them when it shows them
            desc.popup.type = LWT_POPUP;
            desc.popup.width = setup.width;
            desc.popup.countFn = rowCount;
            desc.popup.nameFn = rowName;
            break;
        }
        // Entries fixed at creation use the record's own pointers instead of callbacks. The width
        // goes into the `vertical` field here.
        desc.choice.type = LWT_CHOICE;
        desc.choice.items = record.pointers.data();
        desc.choice.vertical = setup.width;
        break;
    case ControlType::Text:
        desc.text.type = LWT_TEXT;
        desc.text.text = record.pointers.data();
        break;
    case ControlType::Slider:
        desc.range.type = LWT_RANGE;
        desc.range.width = setup.width;
        desc.range.min = setup.minValue;
        desc.range.max = setup.maxValue;
        break;
    case ControlType::MultiList:
        desc.multiList.type = LWT_MLIST;
        desc.multiList.width = setup.width;
        desc.multiList.visItems = setup.visibleRows;
        desc.multiList.countFn = [](void *data) {
            auto *r = static_cast<Records::Control *>(data);
            return r && r->source.count ? r->source.count() : 0;
        };
        // Like rowName, but with the column passed on. The source also has to answer row -1, which
        // asks for the heading.
        desc.multiList.nameFn = [](void *data, int row, int column) -> char * {
            auto *r = static_cast<Records::Control *>(data);
            if (!r) return nullptr;
            r->cellText = r->source.cell ? r->source.cell(row, column) : std::string();
            return r->cellText.data();
        };
        desc.multiList.colWidth = [](void *data, int column) {
            auto *r = static_cast<Records::Control *>(data);
            // Columns beyond the given widths get 0. With {100, 400}, column 0 gives 100, column 1
            // gives 400 and column 2 gives 0.
            return r && column >= 0 && column < static_cast<int>(r->source.columnWidths.size())
                       ? r->source.columnWidths[static_cast<size_t>(column)]
                       : 0;
        };
        break;
    case ControlType::ItemList:
        desc.lwitem.type = LWT_LWITEM;
        desc.lwitem.global = reinterpret_cast<void *>(f->globalFun);
        desc.lwitem.itemType = setup.itemType;
        desc.lwitem.width = setup.width;
        break;
    }
    std::string label = setup.label;
    // Uses the same test as the popup case above. The two must agree, since the kind decides how
    // the host reads the description: callbacks for a custom popup, a fixed list for the plain
    // one.
    const char *kind = setup.type == ControlType::Popup && setup.list.count ? LWPANCTL_CUSTPOPUP : kindName(setup.type);
    LWControl *c = lwpanAdd(f, static_cast<LWPanelID>(panel), kind, &desc,
                            label.empty() ? nullptr : label.c_str());
    if (c) lwctlSetUserData(c, &record);  // the list callbacks and the event read it
    return c;
}

void PanelHost::setText(ControlRef c, std::string_view text) {
    // A string_view need not end in a zero, and the host reads up to one.
    const std::string copy(text);
    lwctlSetText(ctl(c), copy.c_str());
}

// Reads the control into a zero-filled buffer with one extra place for the terminator, then cuts
// it at the first zero. If the host writes nothing the result is empty, and so it is for a null
// control or a negative capacity.
std::string PanelHost::text(ControlRef c, int capacity) {
    if (!c || capacity < 0) return {};
    std::string buffer(static_cast<size_t>(capacity) + 1, '\0');
    lwctlGetText(ctl(c), buffer.data(), capacity + 1);
    buffer.resize(buffer.find('\0'));
    return buffer;
}

void PanelHost::setInt(ControlRef c, int value) { lwctlSetInt(ctl(c), value); }
// The readers treat a null control as 0, so a control that this kind of panel lacks simply reads
// as off.
int PanelHost::getInt(ControlRef c) { return c ? lwctlGetInt(ctl(c)) : 0; }
void PanelHost::setFloat(ControlRef c, double value) { lwctlSetFloat(ctl(c), value); }
double PanelHost::getFloat(ControlRef c) { return c ? lwctlGetFloat(ctl(c)) : 0.0; }
// A list's value is its selected row.
bool PanelHost::isSelected(ControlRef c, int row) { return c && lwctlGetInt(ctl(c)) == row; }
LWItemID PanelHost::item(ControlRef c) { return c ? lwctlGetItem(ctl(c)) : nullptr; }
void PanelHost::setItem(ControlRef c, LWItemID item) { lwctlSetItem(ctl(c), item); }
void PanelHost::ghost(ControlRef c, bool ghosted) { lwctlGhost(ctl(c), ghosted ? 1 : 0); }
void PanelHost::redraw(ControlRef c) { lwctlRedraw(ctl(c)); }

void PanelHost::onEvent(ControlRef c, std::function<void()> event) {
    if (!c) return;
    // Fetches the record that add attached to the control. Without one there is nowhere to keep
    // the callback, and the call does nothing.
    auto *record = static_cast<Records::Control *>(lwctlGetPointerTag(ctl(c), CTL_USERDATA));
    if (!record) return;
    // Stored before the hook is set, so the hook finds it from its first call. A later onEvent on
    // the same control replaces the earlier callback instead of adding to it.
    record->event = std::move(event);
    lwctlSetEvent(
        ctl(c),
        [](LWControlID, void *data) {
            auto *r = static_cast<Records::Control *>(data);
            if (r && r->event) r->event();
        },
        record);
}

// The hook's data is the panel record set in create. This hook is also what clears `open` when the
// closing does not come through close().
void PanelHost::onClose(PanelRef panel, std::function<void()> event) {
    Records::Panel *p = records_->panel(panel);
    if (!p) return;
    p->close = std::move(event);
    lwpanSetCloseHook(api(funcs_), static_cast<LWPanelID>(panel), [](LWPanelID, void *data) {
        auto *r = static_cast<Records::Panel *>(data);
        if (!r) return;
        // Cleared before the callback runs, so isOpen already answers false inside it.
        r->open = false;
        if (r->close) r->close();
    });
}

void PanelHost::onKey(PanelRef panel, std::function<void(int)> event) {
    Records::Panel *p = records_->panel(panel);
    if (!p) return;
    p->key = std::move(event);
    lwpanSetKeyHook(api(funcs_), static_cast<LWPanelID>(panel), [](LWPanelID, void *data, LWDualKey key) -> int {
        auto *r = static_cast<Records::Panel *>(data);
        // The host's key code goes on unchanged; callers compare it with kKeyUp and kKeyDown or
        // with a character.
        if (r && r->key) r->key(key);
        return 1;
    });
}

// The callback is asked again on each draw, so it should give the current lines and stay cheap.
// Nothing is cached between draws.
void PanelHost::onDraw(PanelRef panel, std::function<std::vector<std::string>()> lines) {
    Records::Panel *p = records_->panel(panel);
    if (!p) return;
    p->lines = std::move(lines);
    lwpanSetDrawHook(api(funcs_), static_cast<LWPanelID>(panel), [](LWPanelID id, void *data, DrMode) {
        auto *r = static_cast<Records::Panel *>(data);
        if (!r || !r->lines) return;
        int y = 0;
        for (const std::string &line : r->lines()) lwpanDrawText(api(r->host->funcs_), id, line.c_str(), 0, y++);
    });
}

void PanelHost::draw(PanelRef panel) {
    if (panel && api(funcs_)->draw) api(funcs_)->draw(static_cast<LWPanelID>(panel), DR_REFRESH);
}

bool PanelHost::openModal(PanelRef panel) {
    // Just the result 1 counts as OK; a null panel reads like a Cancel.
    return panel && lwpanRunModal(api(funcs_), static_cast<LWPanelID>(panel)) == 1;
}
bool PanelHost::openModeless(PanelRef panel) {
    if (!panel || !api(funcs_)->open) return false;
    Records::Panel *p = records_->panel(panel);
    // Set before the host is called, so code that runs during the opening already sees the panel
    // as open. It is taken back below if the opening fails.
    if (p) p->open = true;
    const bool opened = api(funcs_)->open(static_cast<LWPanelID>(panel), 0) == 1;
    if (p && !opened) p->open = false;
    return opened;
}
void PanelHost::close(PanelRef panel) {
    if (!panel || !api(funcs_)->close) return;
    api(funcs_)->close(static_cast<LWPanelID>(panel));
    // Done here as well, because a panel without an onClose callback has no hook to clear it.
    if (Records::Panel *p = records_->panel(panel)) p->open = false;
}
// Covers modeless panels. An unknown panel, or one shown with openModal alone, counts as not open.
bool PanelHost::isOpen(PanelRef panel) {
    const Records::Panel *p = records_->panel(panel);
    return p && p->open;
}

}  // namespace vantrix::editor
