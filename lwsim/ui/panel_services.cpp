// "LWPanelServices": the host's panel records over the headless panels. Panels are read and
// written through attribute tags; each control is its own LWControl record, whose get/set
// carry values in LWValue by their type tag.
#include "lwhost/panels.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"
#include "lwsim/ui/ui_services.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lwsim {

namespace {

// A server's null-terminated list; bounded so a missing terminator cannot run away.
constexpr int kMaxListEntries = 100000;
// The headless panels' text metrics: every character this wide.
constexpr int kCharWidth = 8;
// The height reported for a control whose own height is zero or negative, and the base of the two
// text sizes in dispMetrics.
constexpr int kRowHeight = 20;

// Copies the strings, so the server may free or reuse its array afterwards. A null list gives an
// empty vector, and the first null entry ends the copy.
std::vector<std::string> copyList(const char *const *items) {
    std::vector<std::string> out;
    for (int i = 0; items && items[i] && i < kMaxListEntries; ++i) out.emplace_back(items[i]);
    return out;
}

// The handle is the Panel's own address, so a server may hold one after the panel is gone. That is
// why the entry points below turn handles back through panelOf rather than casting them.
LWPanelID handle(Panel *p) { return static_cast<LWPanelID>(p); }

// Only panels of this record, never a form.
Panel *panelOf(LWPanelID id) {
    // The lookup is static and gives null for a handle that is not a live panel. A form is turned
    // into null as well, so callers need only one test.
    Panel *p = UiServices::livePanel(id);
    return p && !p->isForm() ? p : nullptr;
}
// The same filter for controls: null unless the control is live and sits on a panel that is not a
// form.
Control *controlOf(LWControlID id) {
    Control *c = UiServices::liveControl(id);
    return c && !c->panel().isForm() ? c : nullptr;
}

// Declared ahead of its definition because ctlGet and get hand out its address, while the table
// itself needs the functions defined below.
extern LWPanelFuncs gPanelFuncs;

// ---- Values of controls, by the LWValue's type ----

int clampToInt(double v) {
    // NaN is the one value unequal to itself, and it becomes 0. The range tests must come before
    // the cast, since converting an out-of-range double to int is undefined. So 3.9 gives 3 and
    // 1e12 gives the largest int.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// bufLen counts the terminator, so at most bufLen - 1 bytes of text are copied. With bufLen 8,
// "Hello World" arrives as "Hello W" and a closing zero. A null buffer or a length of zero or less
// leaves the caller's memory untouched.
void copyOut(const std::string &text, LWValString &str) {
    if (!str.buf || str.bufLen <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(str.bufLen - 1));
    std::memcpy(str.buf, text.data(), n);
    str.buf[n] = '\0';
}

// A string the server hands over: at most bufLen bytes when it gives a length.
std::string copyIn(const LWValString &str) {
    if (!str.buf) return {};
    // Without a length the text has to be null-terminated, as it is read up to its zero byte.
    if (str.bufLen <= 0) return str.buf;
    // The search stops at bufLen bytes, so the buffer needs no terminator: "abc" with bufLen 2
    // yields "ab", and with bufLen 10 and a zero after the c it yields "abc".
    const void *end = std::memchr(str.buf, '\0', static_cast<size_t>(str.bufLen));
    size_t n = end ? static_cast<size_t>(static_cast<const char *>(end) - str.buf) : static_cast<size_t>(str.bufLen);
    return std::string(str.buf, n);
}

// The type tag is input here: the caller sets v.type before the call, and it decides both which
// union member is written and which conversion of the control is used. A type not listed leaves v
// unchanged.
void getValue(Control &c, LWValue &v) {
    switch (v.type) {
        case LWT_STRING: copyOut(c.getText(), v.str); break;
        case LWT_INTEGER:
        case LWT_BOOLEAN:
        case LWT_CHOICE:
        case LWT_RANGE:
        case LWT_POPUP:
        case LWT_MLIST: v.intv.value = c.getInt(); break;
        case LWT_FLOAT:
        case LWT_DISTANCE:
        case LWT_PERCENT: v.flt.value = c.getFloat(); break;
        case LWT_VFLOAT:
        case LWT_VDIST: {
            auto vec = c.getVec();
            std::copy(vec.begin(), vec.end(), v.fvec.val);
            break;
        }
        case LWT_VINT: {
            auto vec = c.getVec();
            // The components are doubles in the control, so each is cut toward zero and clamped to
            // the int range.
            for (int i = 0; i < 3; ++i) v.ivec.val[i] = clampToInt(vec[static_cast<size_t>(i)]);
            break;
        }
        case LWT_POINTER:
        // Only an item list has a pointer to give; other kinds answer null, so the caller never
        // reads a stale pointer.
        case LWT_LWITEM: v.ptr.ptr = c.kind() == ControlKind::LWList ? static_cast<void *>(c.item) : nullptr; break;
        default: break;
    }
}

// The mirror of getValue: the type tag picks the union member to read, and the control converts it
// to its own kind. It writes the value directly and does not run onUser, which is kept for changes
// made by the user.
void setValue(Control &c, const LWValue &v) {
    switch (v.type) {
        case LWT_STRING: c.setText(copyIn(v.str)); break;
        case LWT_INTEGER:
        case LWT_BOOLEAN:
        case LWT_CHOICE:
        case LWT_RANGE:
        case LWT_POPUP:
        case LWT_MLIST: c.setInt(v.intv.value); break;
        case LWT_FLOAT:
        case LWT_DISTANCE:
        case LWT_PERCENT: c.setFloat(v.flt.value); break;
        case LWT_VFLOAT:
        case LWT_VDIST: c.setVec({v.fvec.val[0], v.fvec.val[1], v.fvec.val[2]}); break;
        case LWT_VINT: c.setVec({double(v.ivec.val[0]), double(v.ivec.val[1]), double(v.ivec.val[2])}); break;
        case LWT_POINTER:
        case LWT_LWITEM:
            // A pointer offered to another kind of control is dropped, and its value stays as it
            // was.
            if (c.kind() == ControlKind::LWList) c.item = static_cast<LWItemID>(v.ptr.ptr);
            break;
        default: break;
    }
}

// Width of the label in the fixed text metrics: "Size" takes 4 * 8 = 32. The length is capped at
// 1000 characters, so the result never exceeds 8000 and the sums built on it start from a small
// number.
int labelWidth(const Control &c) { return static_cast<int>(std::min<size_t>(c.label().size(), 1000)) * kCharWidth; }

// The two states are independent bits, so a control that was ghosted and then erased reports both.
int controlFlags(const Control &c) { return (c.ghosted ? CTLF_GHOST : 0) | (c.erased ? CTLF_INVISIBLE : 0); }

// ---- The control record ----

void ctlDraw(LWControlID ctl, DrMode mode) {
    guarded([&] {
        Control *c = controlOf(ctl);
        if (!c) return;
        switch (mode) {
            case DR_GHOST: c->ghosted = true; break;
            // Rendering is the way back from both states. Ghosting an erased control leaves it
            // erased, and erasing keeps the ghosted state.
            case DR_RENDER: c->ghosted = c->erased = false; break;
            case DR_ERASE: c->erased = true; break;
            case DR_REFRESH: break;
        }
        // The hook runs for each mode, DR_REFRESH included, and after the state change, so a hook
        // that reads CTL_FLAGS sees the new state.
        if (c->drawHook) c->drawHook(ctl, c->userData, mode);
    });
}

// Except for CTL_VALUE, the tag alone decides which union member is written, and value's type
// field is neither read nor set. A dead handle or a null value makes the call do nothing.
void ctlGet(LWControlID ctl, cTag tag, LWValue *value) {
    guarded([&] {
        Control *c = controlOf(ctl);
        if (!c || !value) return;
        switch (tag) {
            case CTL_VALUE: getValue(*c, *value); break;
            case CTL_X:
            // The HOT tags describe the control without its label, which lies to its left. With x
            // 10, label "Size" and width 100, CTL_X is 10, CTL_HOTX is 42, CTL_W is 132 and
            // CTL_HOTW is 100.
            case CTL_HOTX: value->intv.value = c->x + (tag == CTL_HOTX ? labelWidth(*c) : 0); break;
            case CTL_Y:
            case CTL_HOTY: value->intv.value = c->y; break;
            case CTL_W: value->intv.value = labelWidth(*c) + c->width; break;
            case CTL_HOTW: value->intv.value = c->width; break;
            case CTL_H:
            case CTL_HOTH: value->intv.value = c->height > 0 ? c->height : kRowHeight; break;
            case CTL_LABELWIDTH: value->intv.value = labelWidth(*c); break;
            // There is no mouse on a headless panel, so position and button read as 0.
            case CTL_MOUSEX:
            case CTL_MOUSEY:
            case CTL_MOUSEBUTTON: value->intv.value = 0; break;
            case CTL_FLAGS: value->intv.value = controlFlags(*c); break;
            case CTL_USERDRAW: value->ptr.ptr = reinterpret_cast<void *>(c->drawHook); break;
            case CTL_USEREVENT: value->ptr.ptr = reinterpret_cast<void *>(c->eventHook); break;
            case CTL_LABEL: copyOut(c->label(), value->str); break;
            case CTL_USERDATA: value->ptr.ptr = c->userData; break;
            case CTL_PANEL: value->ptr.ptr = handle(&c->panel()); break;
            case CTL_PANFUN: value->ptr.ptr = &gPanelFuncs; break;
            case CTL_RANGEMIN: value->intv.value = c->minValue; break;
            case CTL_RANGEMAX: value->intv.value = c->maxValue; break;
            case CTL_ACTIVATE: break;
        }
    });
}

void ctlSet(LWControlID ctl, cTag tag, LWValue *value) {
    guarded([&] {
        Control *c = controlOf(ctl);
        if (!c || !value) return;
        switch (tag) {
            case CTL_VALUE: setValue(*c, *value); break;
            case CTL_X: c->x = value->intv.value; break;
            case CTL_Y: c->y = value->intv.value; break;
            // CTL_W includes the label, so the label's share is taken off to keep get and set in
            // step: 132 with a label of 32 stores 100. A total narrower than the label stores 0.
            case CTL_W: c->width = std::max(0, value->intv.value - labelWidth(*c)); break;
            case CTL_H: c->height = value->intv.value; break;
            case CTL_USERDRAW: c->drawHook = reinterpret_cast<LWCtlDrawHook>(value->ptr.ptr); break;
            case CTL_USEREVENT:
                // The hook and onUser are set and cleared together. The lambda reads eventHook and
                // userData when it runs, so user data set after the hook is still the one passed.
                // It holds a bare Control pointer, which is sound because onUser is a member of
                // that same control.
                c->eventHook = reinterpret_cast<LWCtlEventHook>(value->ptr.ptr);
                if (c->eventHook)
                    c->onUser = [c] {
                        if (c->eventHook) c->eventHook(c->handle(), c->userData);
                    };
                else
                    c->onUser = nullptr;
                break;
            // The label is copied, and a new length also changes CTL_W, CTL_HOTX and
            // CTL_LABELWIDTH, which are worked out from it on each read.
            case CTL_LABEL: c->setLabel(copyIn(value->str)); break;
            case CTL_USERDATA: c->userData = value->ptr.ptr; break;
            case CTL_RANGEMIN: c->minValue = value->intv.value; break;
            case CTL_RANGEMAX: c->maxValue = value->intv.value; break;
            default: break;  // read only, or nothing to do headless (CTL_ACTIVATE)
        }
    });
}

// Reads the settings a control of this kind takes from its member of the union.
void applyDesc(Control &c, const LWPanControlDesc &d) {
    // The control's kind, not d.type, picks the union member, so the server must have filled the
    // member that belongs to the type name it passed. Buttons are the exception and look at
    // d.type.
    switch (c.kind()) {
        case ControlKind::Edit:
        case ControlKind::Info:
        case ControlKind::Load:
        case ControlKind::Save: c.width = d.string.width; break;
        case ControlKind::Choice:
        case ControlKind::Popup:
            c.items = copyList(d.choice.items);
            // One descriptor field serves two purposes: for a choice it tells whether the entries
            // run vertically, for a popup it is the width.
            c.vertical = c.kind() == ControlKind::Choice && d.choice.vertical == MX_VCHOICE;
            if (c.kind() == ControlKind::Popup) c.width = d.choice.vertical;
            break;
        case ControlKind::Text: c.lines = copyList(d.text.text); break;
        case ControlKind::Slider:
            c.width = d.range.width;
            c.minValue = d.range.min;
            c.maxValue = d.range.max;
            // A slider starts at its lower end: a range of 10 to 50 gives 10. With an empty or
            // reversed range the value keeps its default of 0.
            if (c.minValue < c.maxValue) c.intValue = c.minValue;
            break;
        case ControlKind::LWList:
            c.itemType = d.lwitem.itemType;
            c.width = d.lwitem.width;
            break;
        case ControlKind::CustomPopup:
            c.width = d.popup.width;
            c.countFn = d.popup.countFn;
            c.nameFn = d.popup.nameFn;
            break;
        case ControlKind::ListBox:
            c.width = d.listbox.width;
            c.visibleRows = d.listbox.visItems;
            c.countFn = d.listbox.countFn;
            c.nameFn = d.listbox.nameFn;
            break;
        case ControlKind::MultiList:
            c.width = d.multiList.width;
            c.visibleRows = d.multiList.visItems;
            c.countFn = d.multiList.countFn;
            // A multi-column list names its cells by row and column, so its callback goes into
            // cellNameFn and nameFn stays null.
            c.cellNameFn = d.multiList.nameFn;
            c.columnWidthFn = d.multiList.colWidth;
            break;
        case ControlKind::Button:
        case ControlKind::BoolButton:
            // The width is read only when the descriptor says it holds an area; otherwise that
            // member was not filled and the width stays 0.
            if (d.type == LWT_AREA) c.width = d.area.width;
            break;
        default: break;
    }
    // Without both callbacks the entries are the fixed list.
    if (!c.countFn || (!c.nameFn && !c.cellNameFn)) c.countFn = nullptr;
}

// ---- The panel record ----

LWPanelID create(char *title, void *data) {
    // Panels belong to the UI services of the current host, so without a host or its services
    // there is no panel and the server gets null. A null title becomes an empty one.
    return guarded<LWPanelID>(nullptr, [&]() -> LWPanelID {
        Host *host = Host::current();
        UiServices *ui = host ? UiServices::of(*host) : nullptr;
        if (!ui) return nullptr;
        return handle(ui->createPanel(title ? title : "", false, data));
    });
}

void destroy(LWPanelID panel) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->ui().destroyPanel(*p);
    });
}

int open(LWPanelID panel, int flags) {
    return guarded(0, [&] {
        Panel *p = panelOf(panel);
        if (!p) return 0;
        // Stored before the open hook runs, so a hook that asks for PAN_FLAGS gets those of this
        // open.
        p->flags = flags;
        // The hook runs only when the panel goes from closed to open; a second open of an open
        // panel skips it. As it is server code that may destroy the panel, the handle is looked up
        // again before p is used.
        if (p->openHook && !p->open) p->openHook(panel, p->userData());
        if (!panelOf(panel)) return 0;  // the open hook destroyed it
        // A blocking open returns what the modal run gives back, while a non-blocking one returns
        // 1 at once and leaves the server to call handleInput.
        if (flags & PANF_BLOCKING) return p->ui().openModal(*p);
        p->ui().openModeless(*p);
        return 1;
    });
}

// Hands the scripted user's pending actions to an open non-modal panel; 1 while it stays open.
int handleInput(LWPanelID panel, int) {
    return guarded(0, [&] {
        Panel *p = panelOf(panel);
        if (!p || !p->open) return 0;
        return p->ui().runScript(*p) ? 1 : 0;
    });
}

// The mode is not passed on: a draw hook installed through set is given DR_RENDER.
void draw(LWPanelID panel, DrMode) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->ui().draw(*p);
    });
}

void close(LWPanelID panel) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->ui().closeByServer(*p);
    });
}

// Writes through an untyped pointer, so T fixes how many bytes are stored. The caller's variable
// must be of exactly the type the tag stands for: an int for the geometry tags, a pointer for
// titles, hooks and user data.
template <class T>
void put(void *value, T v) {
    *static_cast<T *>(value) = v;
}

void get(LWPanelID panel, pTag tag, void *value) {
    guarded([&] {
        Panel *p = panelOf(panel);
        if (!p || !value) return;
        switch (tag) {
            case PAN_X: put(value, p->x); break;
            case PAN_Y: put(value, p->y); break;
            case PAN_W: put(value, p->width); break;
            case PAN_H: put(value, p->height); break;
            case PAN_MOUSEX:
            case PAN_MOUSEY:
            case PAN_MOUSEBUTTON:
            case PAN_QUALIFIERS: put(value, 0); break;
            case PAN_FLAGS: put(value, p->flags); break;
            case PAN_VERSION: put(value, LWPANELS_API_VERSION); break;
            case PAN_RESULT: put(value, p->result); break;
            // Hands out the panel's own string, not a copy; the pointer goes stale when the title
            // changes or the panel is freed.
            case PAN_TITLE: put(value, p->title().c_str()); break;
            case PAN_USERDATA: put(value, p->userData()); break;
            case PAN_PANFUN: put(value, static_cast<void *>(&gPanelFuncs)); break;
            case PAN_USERDRAW: put(value, reinterpret_cast<void *>(p->drawHook)); break;
            case PAN_USERCLOSE: put(value, reinterpret_cast<void *>(p->closeHook)); break;
            case PAN_USEROPEN: put(value, reinterpret_cast<void *>(p->openHook)); break;
            case PAN_USERKEYS: put(value, reinterpret_cast<void *>(p->keyHook)); break;
            case PAN_HOSTDISPLAY: put(value, static_cast<void *>(nullptr)); break;
            default: break;  // nothing headless to report; the value is left as it was
        }
    });
}

// Unlike get, value has two meanings here. For geometry it points to an int, and null reads as 0.
// For the title, user data and hooks it is the pointer itself, and null clears the setting.
void set(LWPanelID panel, pTag tag, void *value) {
    guarded([&] {
        Panel *p = panelOf(panel);
        if (!p) return;
        auto intOf = [value] { return value ? *static_cast<const int *>(value) : 0; };
        switch (tag) {
            case PAN_X: p->x = intOf(); break;
            case PAN_Y: p->y = intOf(); break;
            case PAN_W: p->width = intOf(); break;
            case PAN_H: p->height = intOf(); break;
            case PAN_TITLE: p->setTitle(value ? static_cast<const char *>(value) : ""); break;
            case PAN_USERDATA: p->setUserData(value); break;
            case PAN_USERDRAW:
                // As with the close and key hooks below, the raw hook is kept for get to report
                // and a lambda is installed for the panel to call. The lambda looks up hook and
                // user data at call time, so changing the user data needs no new hook.
                p->drawHook = reinterpret_cast<LWPanDrawHook>(value);
                if (p->drawHook)
                    p->onDraw = [panel, p] {
                        if (p->drawHook) p->drawHook(panel, p->userData(), DR_RENDER);
                    };
                else
                    p->onDraw = nullptr;
                break;
            case PAN_USERCLOSE:
                p->closeHook = reinterpret_cast<LWPanHook>(value);
                if (p->closeHook)
                    p->onClose = [panel, p] {
                        if (p->closeHook) p->closeHook(panel, p->userData());
                    };
                else
                    p->onClose = nullptr;
                break;
            // No lambda is needed: open calls this hook directly.
            case PAN_USEROPEN: p->openHook = reinterpret_cast<LWPanHook>(value); break;
            case PAN_USERKEYS:
                p->keyHook = reinterpret_cast<LWPanKeyHook>(value);
                if (p->keyHook)
                    p->onKey = [panel, p](int key) {
                        if (p->keyHook) p->keyHook(panel, p->userData(), static_cast<LWDualKey>(key));
                    };
                else
                    p->onKey = nullptr;
                break;
            default: break;  // nothing to do headless
        }
    });
}

LWControl *addControl(LWPanelID panel, char *type, LWPanControlDesc *desc, char *label) {
    return guarded<LWControl *>(nullptr, [&]() -> LWControl * {
        Panel *p = panelOf(panel);
        // An unknown or null type name yields null before anything is added, so a failed call
        // leaves the panel as it was.
        const ControlKindInfo *info = type ? kindByName(type) : nullptr;
        if (!p || !info) return nullptr;
        // The panel's services must have given the control its record by the time this returns, as
        // the next statement fills it in. The record is what the server gets as its control
        // handle.
        Control &c = p->ui().addControl(*p, info->kind, label ? label : "");
        *c.record = LWControl{ctlDraw, ctlGet, ctlSet, &c};
        if (desc) applyDesc(c, *desc);
        return c.record;
    });
}

// Steps through the controls in the order they were added. A null ctl asks for the first one, and
// passing each result back reaches null after the last. A control that is not on this panel also
// gives null.
LWControl *nextControl(LWPanelID panel, LWControlID ctl) {
    return guarded<LWControl *>(nullptr, [&]() -> LWControl * {
        Panel *p = panelOf(panel);
        if (!p) return nullptr;
        const auto &all = p->controls();
        size_t i = 0;
        if (ctl) {
            while (i < all.size() && all[i]->handle() != ctl) ++i;
            if (i == all.size()) return nullptr;
            ++i;
        }
        return i < all.size() ? all[i]->record : nullptr;
    });
}

// ---- Drawing: text is kept for the panel's inspection, shapes are drawn nowhere ----

void drawPixel(LWPanelID, int, int, int) {}
void drawRGBPixel(LWPanelID, int, int, int, int, int) {}
void drawLine(LWPanelID, int, int, int, int, int) {}
void drawBox(LWPanelID, int, int, int, int, int) {}
void drawRGBBox(LWPanelID, int, int, int, int, int, int, int) {}
void drawBorder(LWPanelID, int, int, int, int, int) {}

// Uses the same metrics as labelWidth: "abc" is 24 wide and null is 0. The cap on the length keeps
// the product within an int.
int textWidth(LWPanelID, char *text) {
    return text ? static_cast<int>(std::min<size_t>(std::strlen(text), 100000)) * kCharWidth : 0;
}

// Adds to what is already kept, so repeated calls pile up. The colour is dropped, and null text is
// stored as an empty string.
void drawText(LWPanelID panel, char *text, int, int x, int y) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->drawn.push_back({text ? text : "", x, y});
    });
}

// The record is static, so the pointer stays valid after the call. Its last two members work out
// to 16 and 12.
const LWDisplayMetrics *dispMetrics() {
    static const LWDisplayMetrics kMetrics = {1920, 1080, 96, 96, 1 << 24, 24, kRowHeight - 4, kRowHeight - 8};
    return &kMetrics;
}

DrawFuncs gDrawFuncs = {
    .drawPixel = drawPixel,
    .drawRGBPixel = drawRGBPixel,
    .drawLine = drawLine,
    .drawBox = drawBox,
    .drawRGBBox = drawRGBBox,
    .drawBorder = drawBorder,
    .textWidth = textWidth,
    .drawText = drawText,
    .dispMetrics = dispMetrics,
};

// One table shared by the panels of this service; its address is also what PAN_PANFUN and
// CTL_PANFUN report.
LWPanelFuncs gPanelFuncs = {
    .create = create,
    .destroy = destroy,
    .open = open,
    .handle = handleInput,
    .draw = draw,
    .close = close,
    .get = get,
    .set = set,
    .addControl = addControl,
    .nextControl = nextControl,
    .drawFuncs = &gDrawFuncs,
    .user_data = nullptr,
    .globalFun = nullptr,
};

}  // namespace

// globalFun is null in the static table and is filled in here, so the record should be obtained
// through this function. Repeated calls return the same pointer.
void *panelFuncsRecord() {
    gPanelFuncs.globalFun = Host::globalFunc;
    return &gPanelFuncs;
}

}  // namespace lwsim
