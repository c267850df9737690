// "LWXPanel": forms built from a control table, over the same headless panels.
#include "lwhost/xpanel.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"
#include "lwsim/ui/ui_services.h"

#include <cstring>
#include <set>

namespace lwsim {

namespace {

constexpr int kMaxFormControls = 10000;
constexpr int kMaxItems = 100000;

struct FormKind {
    int xpk;
    ControlKind kind;
};
constexpr FormKind kFormKinds[] = {
    {XPK_INTEGER, ControlKind::Num},   {XPK_FLOAT, ControlKind::Float}, {XPK_STRING, ControlKind::Edit},
    {XPK_INFO, ControlKind::Info},     {XPK_CHOICE, ControlKind::Choice}, {XPK_POPUP, ControlKind::Popup},
    {XPK_BOOL, ControlKind::Bool},     {XPK_COLOR, ControlKind::Color}, {XPK_VECTOR, ControlKind::FVec},
    {XPK_BUTTON, ControlKind::Button},
};

const FormKind *formKind(int xpk) {
    for (const auto &k : kFormKinds)
        if (k.xpk == xpk) return &k;
    return nullptr;
}

std::vector<std::string> copyItems(const char *const *items) {
    std::vector<std::string> out;
    for (int i = 0; items && items[i] && i < kMaxItems; ++i) out.emplace_back(items[i]);
    return out;
}

LWXPanelID handle(Panel *p) { return reinterpret_cast<LWXPanelID>(p); }

Panel *formOf(LWXPanelID id) {
    Panel *p = UiServices::livePanel(id);
    return p && p->isForm() ? p : nullptr;
}

Control *controlOf(LWXPanelID id, unsigned int cid) {
    Panel *p = formOf(id);
    return p ? p->byId(cid) : nullptr;
}

// Integers, choices, popups, bools and floats: the kinds getInt and getFloat read.
Control *numberOf(LWXPanelID id, unsigned int cid) {
    Control *c = controlOf(id, cid);
    return c && (c->info().value == ValueType::Int || c->info().value == ValueType::Float) ? c : nullptr;
}

LWXPanelID create(const char *title, const LWXPanelControl *controls, int count, void *userData) {
    return guarded<LWXPanelID>(nullptr, [&]() -> LWXPanelID {
        Host *host = Host::current();
        UiServices *ui = host ? UiServices::of(*host) : nullptr;
        if (!ui || count < 0 || count > kMaxFormControls || (count > 0 && !controls)) return nullptr;
        std::set<unsigned int> ids;
        for (int i = 0; i < count; ++i)
            if (controls[i].cid == 0 || !ids.insert(controls[i].cid).second || !formKind(controls[i].kind))
                return nullptr;
        Panel *p = ui->createPanel(title ? title : "", true, userData);
        LWXPanelID id = handle(p);
        for (int i = 0; i < count; ++i) {
            const LWXPanelControl &row = controls[i];
            Control &c = ui->addControl(*p, formKind(row.kind)->kind, row.label ? row.label : "");
            c.id = row.cid;
            c.items = copyItems(row.items);
            c.minValue = row.minValue;
            c.maxValue = row.maxValue;
            const unsigned int cid = row.cid;
            if (row.kind == XPK_BUTTON) {
                if (LWXPanelButtonFunc fn = row.button) c.onUser = [id, cid, fn, userData] { fn(id, cid, userData); };
            } else {
                c.onUser = [p, cid] {
                    if (p->onChange) p->onChange(cid);
                };
            }
        }
        return id;
    });
}

void destroy(LWXPanelID panel) {
    guarded([&] {
        if (Panel *p = formOf(panel)) p->ui().destroyPanel(*p);
    });
}

int post(LWXPanelID panel) {
    return guarded(0, [&] {
        Panel *p = formOf(panel);
        return p ? p->ui().openModal(*p) : 0;
    });
}

int open(LWXPanelID panel) {
    return guarded(0, [&] {
        Panel *p = formOf(panel);
        if (!p) return 0;
        p->ui().openModeless(*p);
        return 1;
    });
}

void close(LWXPanelID panel) {
    guarded([&] {
        if (Panel *p = formOf(panel)) p->ui().closeByServer(*p);
    });
}

int getInt(LWXPanelID panel, unsigned int cid) {
    return guarded(0, [&] {
        Control *c = numberOf(panel, cid);
        return c ? c->getInt() : 0;
    });
}

void setInt(LWXPanelID panel, unsigned int cid, int value) {
    guarded([&] {
        if (Control *c = numberOf(panel, cid)) c->setInt(value);
    });
}

double getFloat(LWXPanelID panel, unsigned int cid) {
    return guarded(0.0, [&] {
        Control *c = numberOf(panel, cid);
        return c ? c->getFloat() : 0.0;
    });
}

void setFloat(LWXPanelID panel, unsigned int cid, double value) {
    guarded([&] {
        if (Control *c = numberOf(panel, cid)) c->setFloat(value);
    });
}

void getVec(LWXPanelID panel, unsigned int cid, double out[3]) {
    if (!out) return;
    out[0] = out[1] = out[2] = 0.0;
    guarded([&] {
        Control *c = controlOf(panel, cid);
        if (!c || c->info().value != ValueType::Vec) return;
        for (int i = 0; i < 3; ++i) out[i] = c->vec[static_cast<size_t>(i)];
    });
}

void setVec(LWXPanelID panel, unsigned int cid, const double value[3]) {
    if (!value) return;
    guarded([&] {
        Control *c = controlOf(panel, cid);
        if (c && c->info().value == ValueType::Vec) c->vec = {value[0], value[1], value[2]};
    });
}

void getText(LWXPanelID panel, unsigned int cid, char *buf, int bufLen) {
    if (!buf || bufLen <= 0) return;
    buf[0] = '\0';
    guarded([&] {
        Control *c = controlOf(panel, cid);
        if (!c || c->info().value != ValueType::Text) return;
        size_t n = std::min(c->text.size(), static_cast<size_t>(bufLen - 1));
        std::memcpy(buf, c->text.data(), n);
        buf[n] = '\0';
    });
}

void setText(LWXPanelID panel, unsigned int cid, const char *text) {
    guarded([&] {
        Control *c = controlOf(panel, cid);
        if (c && c->info().value == ValueType::Text) c->text = text ? text : "";
    });
}

void setItems(LWXPanelID panel, unsigned int cid, const char *const *items) {
    guarded([&] {
        Control *c = controlOf(panel, cid);
        if (!c || (c->kind() != ControlKind::Choice && c->kind() != ControlKind::Popup)) return;
        c->items = copyItems(items);
        if (c->intValue < 0 || c->intValue >= static_cast<int>(c->items.size())) c->intValue = 0;
    });
}

void ghost(LWXPanelID panel, unsigned int cid, int ghosted) {
    guarded([&] {
        if (Control *c = controlOf(panel, cid)) c->ghosted = ghosted != 0;
    });
}

void setChangeEvent(LWXPanelID panel, LWXPanelChangeFunc event) {
    guarded([&] {
        Panel *p = formOf(panel);
        if (!p) return;
        void *userData = p->userData();
        if (event)
            p->onChange = [panel, event, userData](unsigned int cid) { event(panel, cid, userData); };
        else
            p->onChange = nullptr;
    });
}

LWXPanelFuncs gXPanelFuncs = {
    .version = LWXPANELS_VERSION,
    .create = create,
    .destroy = destroy,
    .post = post,
    .open = open,
    .close = close,
    .getInt = getInt,
    .setInt = setInt,
    .getFloat = getFloat,
    .setFloat = setFloat,
    .getVec = getVec,
    .setVec = setVec,
    .getText = getText,
    .setText = setText,
    .setItems = setItems,
    .ghost = ghost,
    .setChangeEvent = setChangeEvent,
};

}  // namespace

void *xpanelFuncsRecord() { return &gXPanelFuncs; }

}  // namespace lwsim
