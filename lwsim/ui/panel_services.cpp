// "LWPanelServices": the C record over the headless panels.
#include "lwhost/panels.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"
#include "lwsim/ui/ui_services.h"

#include <cstring>

namespace lwsim {

namespace {

// A server's null-terminated list; bounded so a missing terminator cannot run away.
constexpr int kMaxListEntries = 100000;

std::vector<std::string> copyList(const char *const *items) {
    std::vector<std::string> out;
    for (int i = 0; items && items[i] && i < kMaxListEntries; ++i) out.emplace_back(items[i]);
    return out;
}

LWPanelID handle(Panel *p) { return reinterpret_cast<LWPanelID>(p); }
LWControlID handle(Control *c) { return reinterpret_cast<LWControlID>(c); }

// Only panels of this record, never a form.
Panel *panelOf(LWPanelID id) {
    Panel *p = UiServices::livePanel(id);
    return p && !p->isForm() ? p : nullptr;
}
Control *controlOf(LWControlID id) { return UiServices::liveControl(id); }

LWPanelID create(const char *title, void *userData) {
    return guarded<LWPanelID>(nullptr, [&]() -> LWPanelID {
        Host *host = Host::current();
        UiServices *ui = host ? UiServices::of(*host) : nullptr;
        if (!ui) return nullptr;
        return handle(ui->createPanel(title ? title : "", false, userData));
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
        if (flags & PANF_BLOCKING) return p->ui().openModal(*p);
        p->ui().openModeless(*p);
        return 1;
    });
}

void close(LWPanelID panel) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->ui().closeByServer(*p);
    });
}

int isOpen(LWPanelID panel) {
    return guarded(0, [&] {
        Panel *p = panelOf(panel);
        return p && p->open ? 1 : 0;
    });
}

void setSize(LWPanelID panel, int width, int height) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) {
            p->width = width;
            p->height = height;
        }
    });
}

void setCloseEvent(LWPanelID panel, LWPanelEvent event, void *userData) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) {
            if (event)
                p->onClose = [panel, event, userData] { event(panel, userData); };
            else
                p->onClose = nullptr;
        }
    });
}

LWControlID addControl(LWPanelID panel, const char *kind, const LWPanControlDesc *desc, const char *label) {
    return guarded<LWControlID>(nullptr, [&]() -> LWControlID {
        Panel *p = panelOf(panel);
        const ControlKindInfo *info = kind ? kindByName(kind) : nullptr;
        if (!p || !info) return nullptr;
        Control &c = p->ui().addControl(*p, info->kind, label ? label : "");
        if (desc) {
            c.width = desc->width;
            c.visibleRows = desc->visibleRows;
            c.vertical = desc->vertical != 0;
            c.itemType = desc->itemType;
            c.minValue = desc->minValue;
            c.maxValue = desc->maxValue;
            c.countFn = desc->count;
            c.nameFn = desc->name;
            c.columnWidthFn = desc->columnWidth;
            c.cellNameFn = desc->cellName;
            c.entryData = desc->userData;
            if (c.kind() == ControlKind::Text)
                c.lines = copyList(desc->items);
            else
                c.items = copyList(desc->items);
            if (c.kind() == ControlKind::Slider && c.minValue < c.maxValue) c.intValue = c.minValue;
        }
        // Without both callbacks the entries are the fixed list.
        if (!c.countFn || (!c.nameFn && !c.cellNameFn)) c.countFn = nullptr;
        return handle(&c);
    });
}

void moveControl(LWControlID ctl, int x, int y) {
    guarded([&] {
        if (Control *c = controlOf(ctl)) {
            c->x = x;
            c->y = y;
        }
    });
}

void ghost(LWControlID ctl, int ghosted) {
    guarded([&] {
        if (Control *c = controlOf(ctl)) c->ghosted = ghosted != 0;
    });
}

void setEvent(LWControlID ctl, LWControlEvent event, void *userData) {
    guarded([&] {
        if (Control *c = controlOf(ctl)) {
            if (event)
                c->onUser = [ctl, event, userData] { event(ctl, userData); };
            else
                c->onUser = nullptr;
        }
    });
}

void redraw(LWControlID) {}  // headless: values are read when asked, nothing to repaint

int getInt(LWControlID ctl) {
    return guarded(0, [&] {
        Control *c = controlOf(ctl);
        return c ? c->getInt() : 0;
    });
}

void setInt(LWControlID ctl, int value) {
    guarded([&] {
        if (Control *c = controlOf(ctl)) c->setInt(value);
    });
}

double getFloat(LWControlID ctl) {
    return guarded(0.0, [&] {
        Control *c = controlOf(ctl);
        return c ? c->getFloat() : 0.0;
    });
}

void setFloat(LWControlID ctl, double value) {
    guarded([&] {
        if (Control *c = controlOf(ctl)) c->setFloat(value);
    });
}

void getText(LWControlID ctl, char *buf, int bufLen) {
    if (!buf || bufLen <= 0) return;
    buf[0] = '\0';
    guarded([&] {
        Control *c = controlOf(ctl);
        if (!c) return;
        std::string text = c->getText();
        size_t n = std::min(text.size(), static_cast<size_t>(bufLen - 1));
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
    });
}

void setText(LWControlID ctl, const char *text) {
    guarded([&] {
        if (Control *c = controlOf(ctl)) c->setText(text ? text : "");
    });
}

void getVec(LWControlID ctl, double out[3]) {
    if (!out) return;
    out[0] = out[1] = out[2] = 0.0;
    guarded([&] {
        if (Control *c = controlOf(ctl)) {
            auto v = c->getVec();
            out[0] = v[0];
            out[1] = v[1];
            out[2] = v[2];
        }
    });
}

void setVec(LWControlID ctl, const double value[3]) {
    if (!value) return;
    guarded([&] {
        if (Control *c = controlOf(ctl)) c->setVec({value[0], value[1], value[2]});
    });
}

LWItemID getItem(LWControlID ctl) {
    return guarded(LWITEM_NULL, [&] {
        Control *c = controlOf(ctl);
        return c && c->kind() == ControlKind::LWList ? c->item : LWITEM_NULL;
    });
}

void setItem(LWControlID ctl, LWItemID item) {
    guarded([&] {
        Control *c = controlOf(ctl);
        if (c && c->kind() == ControlKind::LWList) c->item = item;
    });
}

int isSelected(LWControlID ctl, int index) {
    return guarded(0, [&] {
        Control *c = controlOf(ctl);
        if (!c) return 0;
        if (c->kind() == ControlKind::MultiList) return c->rows.count(index) ? 1 : 0;
        if (c->kind() == ControlKind::ListBox) return c->intValue == index && index >= 0 ? 1 : 0;
        return 0;
    });
}

void select(LWControlID ctl, int index, int selected) {
    guarded([&] {
        Control *c = controlOf(ctl);
        if (!c || index < 0 || index >= c->entryCount()) return;
        if (c->kind() == ControlKind::MultiList) {
            if (selected)
                c->rows.insert(index);
            else
                c->rows.erase(index);
        } else if (c->kind() == ControlKind::ListBox) {
            if (selected)
                c->intValue = index;
            else if (c->intValue == index)
                c->intValue = -1;
        }
    });
}

void setKeyEvent(LWPanelID panel, LWPanelKeyEvent event, void *userData) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) {
            if (event)
                p->onKey = [panel, event, userData](int key) { event(panel, userData, key); };
            else
                p->onKey = nullptr;
        }
    });
}

void setDrawEvent(LWPanelID panel, LWPanelEvent event, void *userData) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) {
            if (event)
                p->onDraw = [panel, event, userData] { event(panel, userData); };
            else
                p->onDraw = nullptr;
        }
    });
}

void draw(LWPanelID panel) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->ui().draw(*p);
    });
}

void drawText(LWPanelID panel, const char *text, int x, int y) {
    guarded([&] {
        if (Panel *p = panelOf(panel)) p->drawn.push_back({text ? text : "", x, y});
    });
}

LWPanelFuncs gPanelFuncs = {
    .version = 1,
    .create = create,
    .destroy = destroy,
    .open = open,
    .close = close,
    .isOpen = isOpen,
    .setSize = setSize,
    .setCloseEvent = setCloseEvent,
    .addControl = addControl,
    .moveControl = moveControl,
    .ghost = ghost,
    .setEvent = setEvent,
    .redraw = redraw,
    .getInt = getInt,
    .setInt = setInt,
    .getFloat = getFloat,
    .setFloat = setFloat,
    .getText = getText,
    .setText = setText,
    .getVec = getVec,
    .setVec = setVec,
    .getItem = getItem,
    .setItem = setItem,
    .isSelected = isSelected,
    .select = select,
    .setKeyEvent = setKeyEvent,
    .setDrawEvent = setDrawEvent,
    .draw = draw,
    .drawText = drawText,
};

}  // namespace

void *panelFuncsRecord() { return &gPanelFuncs; }

}  // namespace lwsim
