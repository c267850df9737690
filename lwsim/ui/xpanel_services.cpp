// "LWXPanel": forms built from a control table and a hint list, over the same headless
// panels. View panels (values through the server's get and set) are not offered: create
// makes forms only.
#include "lwhost/xpanel.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"
#include "lwsim/ui/ui_services.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace lwsim {

namespace {

// Bounds the scan of a module's table, whose end is marked only by a row with cid 0.
constexpr int kMaxFormControls = 10000;
// A longer list is cut off here without an error.
constexpr int kMaxItems = 100000;
constexpr size_t kMaxHints = 100000;  // values of one hint list at most
// Values beyond this are stepped over but not passed on to applyHint.
constexpr size_t kMaxHintArgs = 16;

// Maps a control class name from the module's table to the kind of control that stands in for it.
// Several names share a kind, and the kind's value type decides what formGet and formSet exchange.
struct FormClass {
    const char *name;
    ControlKind kind;
};
constexpr FormClass kFormClasses[] = {
    {"integer", ControlKind::Num},    {"iSlider", ControlKind::Num},       {"iSliderText", ControlKind::Num},
    {"iBoolean", ControlKind::Bool},  {"iChoice", ControlKind::Choice},    {"iPopChoice", ControlKind::Popup},
    {"float", ControlKind::Float},    {"distance", ControlKind::Float},    {"percent", ControlKind::Float},
    {"angle", ControlKind::Float},    {"float3", ControlKind::FVec},       {"distance3", ControlKind::FVec},
    {"color", ControlKind::Color},    {"string", ControlKind::Edit},       {"sFileName", ControlKind::Edit},
    {"sInfo", ControlKind::Info},     {"vButton", ControlKind::Button},
};

// The match is exact, including case. Null means an unknown class, which makes create refuse the
// whole table.
const FormClass *formClass(const char *name) {
    if (!name) return nullptr;
    for (const auto &k : kFormClasses)
        if (std::string_view(name) == k.name) return &k;
    return nullptr;
}

// Copies the strings, so the module's array need not outlive the call. A null array gives an empty
// list.
std::vector<std::string> copyItems(const char *const *items) {
    std::vector<std::string> out;
    for (int i = 0; items && items[i] && i < kMaxItems; ++i) out.emplace_back(items[i]);
    return out;
}

// A form's id is its panel's address; formOf turns it back by lookup, so a stale id is found out
// before it is used.
LWXPanelID handle(Panel *p) { return reinterpret_cast<LWXPanelID>(p); }

// Also refuses live panels that were not made as forms, so a handle from the other panel service
// does nothing here.
Panel *formOf(LWXPanelID id) {
    Panel *p = UiServices::livePanel(id);
    return p && p->isForm() ? p : nullptr;
}

// Id 0 never names a control: it ends the table in create and means the panel itself in hints and
// data calls.
Control *controlOf(LWXPanelID id, unsigned int cid) {
    Panel *p = formOf(id);
    return p && cid ? p->byId(cid) : nullptr;
}

// What the hints of a form keep beside its controls.
struct FormHints {
    // Called when the user changes a control's value; buttons have their own handler. Null means
    // nobody is told.
    LWXPanelChangeNotifyFunc *change = nullptr;
    LWXPanelDestroyNotifyFunc *destroyed = nullptr;
};
// Entries appear when a form first gets a notify hint, and destroy removes them.
std::map<const Panel *, FormHints> &formHints() {
    static std::map<const Panel *, FormHints> hints;
    return hints;
}

// Hint values travel as pointers. Going through the signed intptr_t brings a negative number back
// intact, so a minimum of -5 stays -5.
int intArg(void *v) { return static_cast<int>(reinterpret_cast<intptr_t>(v)); }
unsigned int idArg(void *v) { return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(v)); }

// Applies one hint: the tag and the values that follow it.
void applyHint(LWXPanelID id, Panel &p, uintptr_t tag, void *const *a) {
    Control *c = nullptr;
    // Stores the control in c as well as returning it, so a branch can test and use it in one
    // condition. An unknown id gives null and the hint is skipped.
    auto control = [&](void *cid) { return c = p.byId(idArg(cid)); };
    if (tag == reinterpret_cast<uintptr_t>(XPTAG_LABEL)) {
        const char *text = static_cast<const char *>(a[1]);
        // Id 0 addresses the panel, so this is how a form gets its title; create leaves it empty.
        if (idArg(a[0]) == 0) p.setTitle(text ? text : "");
        else if (control(a[0])) c->setLabel(text ? text : "");
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_STRLIST)) {
        if (control(a[0]) && (c->kind() == ControlKind::Choice || c->kind() == ControlKind::Popup)) {
            c->items = copyItems(static_cast<const char *const *>(a[1]));
            // A new list may be shorter than the old one: with index 4 selected and 3 new items,
            // the choice returns to 0. An empty list also gives 0.
            if (c->intValue < 0 || c->intValue >= static_cast<int>(c->items.size())) c->intValue = 0;
        }
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_MIN)) {
        if (control(a[0])) c->minValue = intArg(a[1]);
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_MAX)) {
        if (control(a[0])) c->maxValue = intArg(a[1]);
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_RANGE) || tag == reinterpret_cast<uintptr_t>(XPTAG_HARDMINMAX)) {
        if (control(a[0])) {
            c->minValue = intArg(a[1]);
            c->maxValue = intArg(a[2]);
        }
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_BUTNOTIFY)) {
        auto *fn = reinterpret_cast<LWXPanelBtnClickFunc *>(a[1]);
        if (control(a[0]) && c->kind() == ControlKind::Button) {
            const int cid = intArg(a[0]);
            // The handler keeps the ids by value and runs when the user presses the button. A null
            // function removes an earlier handler.
            c->onUser = fn ? std::function<void()>([id, cid, fn] { fn(id, cid); }) : nullptr;
        }
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_CHGNOTIFY)) {
        formHints()[&p].change = reinterpret_cast<LWXPanelChangeNotifyFunc *>(a[0]);
    } else if (tag == reinterpret_cast<uintptr_t>(XPTAG_DESTROYNOTIFY)) {
        formHints()[&p].destroyed = reinterpret_cast<LWXPanelDestroyNotifyFunc *>(a[0]);
    }
    // Layout, grouping, enabling and the other hints change nothing a headless form shows.
}

// A hint list: each tag, the number of values its low 7 bits give, then (bit 7) a list
// ended by XPTAG_NULL; XPTAG_END ends the list.
void applyHints(LWXPanelID id, Panel &p, LWXPanelHint *hints) {
    // A low byte of 0x02 means two values, so the hint takes three entries. With 0x82, a list
    // follows those two values and runs up to and including its null. Fixed values are counted
    // rather than tested, so a null among them, such as a cleared callback, does not end the list.
    size_t i = 0;
    while (hints && i < kMaxHints && hints[i]) {
        const auto tag = reinterpret_cast<uintptr_t>(hints[i++]);
        const size_t fixed = tag & 0x7f;
        // Starts as nulls, so applyHint reads null for a value the hint did not carry.
        void *args[kMaxHintArgs] = {};
        for (size_t k = 0; k < fixed && i < kMaxHints; ++k, ++i)
            if (k < kMaxHintArgs) args[k] = hints[i];
        // The post-increment also steps past the closing null, leaving i on the next tag. The
        // list's values are skipped, not handed on.
        if (tag & 0x80)
            while (i < kMaxHints && hints[i++]) {
            }
        applyHint(id, p, tag, args);
    }
}

// Checks the whole table before making a panel, so a refused table leaves nothing to undo. A
// duplicate id, an unknown class, or a type other than LWXP_FORM gives null.
LWXPanelID create(int type, LWXPanelControl *controls) {
    return guarded<LWXPanelID>(nullptr, [&]() -> LWXPanelID {
        Host *host = Host::current();
        UiServices *ui = host ? UiServices::of(*host) : nullptr;
        if (!ui || type != LWXP_FORM || !controls) return nullptr;
        int count = 0;
        std::set<unsigned int> ids;
        // The limit is tested with <= so that the row after the last allowed one is still looked
        // at: 10000 controls and an end row pass, while a 10001st control makes count 10001 and is
        // refused.
        for (; count <= kMaxFormControls && controls[count].cid; ++count)
            if (!ids.insert(controls[count].cid).second || !formClass(controls[count].ctrlclass)) return nullptr;
        if (count > kMaxFormControls) return nullptr;
        Panel *p = ui->createPanel("", true, nullptr);
        LWXPanelID id = handle(p);
        for (int i = 0; i < count; ++i) {
            const LWXPanelControl &row = controls[i];
            Control &c = ui->addControl(*p, formClass(row.ctrlclass)->kind, row.label ? row.label : "");
            c.id = row.cid;
            const unsigned int cid = row.cid;
            if (c.kind() != ControlKind::Button)
                c.onUser = [p, id, cid] {
                    // Looked up when the event happens, not when the control is made, because the
                    // change callback arrives in a hint after create has returned.
                    auto it = formHints().find(p);
                    if (it != formHints().end() && it->second.change) it->second.change(id, cid, cid, LWXPEVENT_VALUE);
                };
        }
        return id;
    });
}

// The callback and user data are read first, since destroyPanel may free the panel. The callback
// runs last, when the id no longer resolves, so calling destroy again from inside it does nothing.
void destroy(LWXPanelID panel) {
    guarded([&] {
        Panel *p = formOf(panel);
        if (!p) return;
        auto it = formHints().find(p);
        LWXPanelDestroyNotifyFunc *notify = it != formHints().end() ? it->second.destroyed : nullptr;
        void *data = p->userData();
        if (it != formHints().end()) formHints().erase(it);
        p->ui().destroyPanel(*p);
        if (notify) notify(data);
    });
}

// View panels are not offered: their descriptions and instances are ignored.
void describe(LWXPanelID, LWXPanelDataDesc *, LWXPanelGetFunc *, LWXPanelSetFunc *) {}
void viewInst(LWXPanelID, void *) {}
void viewRefresh(LWXPanelID) {}

// The second argument is not used: the hints themselves carry the ids of the controls they apply
// to.
void hint(LWXPanelID panel, unsigned int, LWXPanelHint *hints) {
    guarded([&] {
        if (Panel *p = formOf(panel)) applyHints(panel, *p, hints);
    });
}

// Id 0 is the panel's own data; controls keep none of their own here.
void *getData(LWXPanelID panel, unsigned int id) {
    return guarded<void *>(nullptr, [&]() -> void * {
        Panel *p = formOf(panel);
        return p && id == 0 ? p->userData() : nullptr;
    });
}

void setData(LWXPanelID panel, unsigned int id, void *data) {
    guarded([&] {
        if (Panel *p = formOf(panel); p && id == 0) p->setUserData(data);
    });
}

// Where formGet puts a value: valid until the next formGet.
struct Fetched {
    int i = 0;
    double d = 0.0;
    double v[3] = {0, 0, 0};
    std::string s;
};
Fetched &fetched() {
    // One per thread, so a call on another thread does not overwrite a value still being read on
    // this one.
    static thread_local Fetched f;
    return f;
}

// Returns a pointer to an int, a double, three doubles or a string, depending on the control's
// value type. The caller must cast to match. Null means an unknown form or control, or a kind with
// no value.
void *formGet(LWXPanelID panel, unsigned int cid) {
    return guarded<void *>(nullptr, [&]() -> void * {
        Control *c = controlOf(panel, cid);
        if (!c) return nullptr;
        Fetched &f = fetched();
        switch (c->info().value) {
        case ValueType::Int: f.i = c->getInt(); return &f.i;
        case ValueType::Float: f.d = c->getFloat(); return &f.d;
        case ValueType::Vec: {
            const auto v = c->getVec();
            for (int k = 0; k < 3; ++k) f.v[k] = v[size_t(k)];
            return f.v;
        }
        case ValueType::Text: f.s = c->getText(); return f.s.data();
        default: return nullptr;
        }
    });
}

// The mirror of formGet: value must point to the same type that formGet returns for this control,
// because nothing here can check it.
void formSet(LWXPanelID panel, unsigned int cid, void *value) {
    guarded([&] {
        Control *c = controlOf(panel, cid);
        if (!c || !value) return;
        switch (c->info().value) {
        case ValueType::Int: c->setInt(*static_cast<const int *>(value)); break;
        case ValueType::Float: c->setFloat(*static_cast<const double *>(value)); break;
        case ValueType::Vec: {
            const auto *v = static_cast<const double *>(value);
            c->setVec({v[0], v[1], v[2]});
            break;
        }
        case ValueType::Text: c->setText(static_cast<const char *>(value)); break;
        default: break;
        }
    });
}

// Returns only when the form has closed: 1 for OK, 0 for cancel. A stale id or an exception in
// host code gives 0 too.
int post(LWXPanelID panel) {
    return guarded(0, [&] {
        Panel *p = formOf(panel);
        return p ? p->ui().openModal(*p) : 0;
    });
}

// Returns without waiting for the user. The result is 1 for any valid form, including one that is
// already open.
int open(LWXPanelID panel) {
    return guarded(0, [&] {
        Panel *p = formOf(panel);
        if (!p) return 0;
        p->ui().openModeless(*p);
        return 1;
    });
}

// Forms here have no drawing areas: the drawing calls draw nothing and measure nothing.
void noPixel(LWXPDrAreaID, int, int, int) {}
void noRGBPixel(LWXPDrAreaID, int, int, int, int, int) {}
void noLine(LWXPDrAreaID, int, int, int, int, int) {}
void noBox(LWXPDrAreaID, int, int, int, int, int) {}
void noRGBBox(LWXPDrAreaID, int, int, int, int, int, int, int) {}
void noBorder(LWXPDrAreaID, int, int, int, int, int) {}
int noTextSize(LWXPDrAreaID, char *) { return 0; }
void noText(LWXPDrAreaID, char *, int, int, int) {}
LWXPDrawFuncs gDrawFuncs = {noPixel, noRGBPixel, noLine, noBox, noRGBBox, noBorder, noTextSize, noTextSize, noText};

// One static record serves every host, so it carries no host state: create asks Host::current(),
// and the other calls reach their services through the panel.
LWXPanelFuncs gXPanelFuncs = {
    .version = kXPanelVersion,
    .drawf = &gDrawFuncs,
    .create = create,
    .destroy = destroy,
    .describe = describe,
    .hint = hint,
    .getData = getData,
    .setData = setData,
    .formGet = formGet,
    .formSet = formSet,
    .viewInst = viewInst,
    .viewRefresh = viewRefresh,
    .post = post,
    .open = open,
};

}  // namespace

void *xpanelFuncsRecord() { return &gXPanelFuncs; }

}  // namespace lwsim
