// PanelHost over "LWPanelServices": the one place the editor calls the host's panel records.
#include "editor/panel_host.h"

#include <map>

#include "lwhost/panels.h"

namespace vantrix::editor {

static_assert(PanelHost::kKeyUp == LWKEY_UP && PanelHost::kKeyDown == LWKEY_DOWN);

namespace {

const char *kindName(ControlType type) {
    struct Row {
        ControlType type;
        const char *name;
    };
    static const Row kRows[] = {
        {ControlType::Edit, EDIT_CTL},     {ControlType::Float, FLOAT_CTL},   {ControlType::BoolButton, BOOLBUTTON_CTL},
        {ControlType::Button, BUTTON_CTL}, {ControlType::Popup, POPUP_CTL},   {ControlType::Text, TEXT_CTL},
        {ControlType::Slider, SLIDER_CTL}, {ControlType::MultiList, MULTILIST_CTL}, {ControlType::Load, LOAD_CTL},
        {ControlType::Save, SAVE_CTL},     {ControlType::ItemList, LWLIST_CTL},
    };
    for (const Row &r : kRows)
        if (r.type == type) return r.name;
    return BUTTON_CTL;
}

const LWPanelFuncs &api(const void *funcs) { return *static_cast<const LWPanelFuncs *>(funcs); }

// Entry lists the host may keep pointing at: owned here for as long as the PanelHost lives.
struct EntryList {
    std::vector<std::string> texts;
    std::vector<const char *> pointers;
};

struct ListRecord {
    ListSource source;
    std::string cellText;
};

}  // namespace

struct PanelHost::Records {
    std::deque<std::function<void()>> controlEvents;
    std::deque<std::function<void()>> closeEvents;
    std::deque<std::function<void(int)>> keyEvents;
    struct Draw {
        PanelHost *host;
        PanelRef panel;
        std::function<std::vector<std::string>()> lines;
    };
    std::deque<Draw> drawEvents;
    std::deque<EntryList> entries;
    std::deque<ListRecord> lists;
};

PanelHost::PanelHost(const void *funcs) : funcs_(funcs), records_(std::make_unique<Records>()) {}
PanelHost::~PanelHost() = default;

std::unique_ptr<PanelHost> PanelHost::fromGlobal(GlobalFunc *global) {
    const void *funcs = global ? global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT) : nullptr;
    if (!funcs) return nullptr;
    return std::unique_ptr<PanelHost>(new PanelHost(funcs));
}

PanelRef PanelHost::create(const std::string &title) {
    return api(funcs_).create ? api(funcs_).create(title.c_str(), this) : nullptr;
}

void PanelHost::destroy(PanelRef panel) {
    if (panel && api(funcs_).destroy) api(funcs_).destroy(static_cast<LWPanelID>(panel));
}

ControlRef PanelHost::add(PanelRef panel, const ControlSetup &setup) {
    if (!panel || !api(funcs_).addControl) return nullptr;
    LWPanControlDesc desc{};
    desc.width = setup.width;
    desc.visibleRows = setup.visibleRows;
    desc.minValue = setup.minValue;
    desc.maxValue = setup.maxValue;
    desc.itemType = setup.itemType;
    if (!setup.items.empty()) {
        EntryList &list = records_->entries.emplace_back();
        list.texts = setup.items;
        for (const std::string &t : list.texts) list.pointers.push_back(t.c_str());
        list.pointers.push_back(nullptr);
        desc.items = list.pointers.data();
    }
    if (setup.list.count) {
        ListRecord &record = records_->lists.emplace_back();
        record.source = setup.list;
        desc.userData = &record;
        desc.count = [](void *data) {
            auto *r = static_cast<ListRecord *>(data);
            return r->source.count ? r->source.count() : 0;
        };
        desc.columnWidth = [](void *data, int column) {
            auto *r = static_cast<ListRecord *>(data);
            return column >= 0 && column < static_cast<int>(r->source.columnWidths.size()) ? r->source.columnWidths[column]
                                                                                           : 0;
        };
        desc.cellName = [](void *data, int row, int column) -> const char * {
            auto *r = static_cast<ListRecord *>(data);
            r->cellText = r->source.cell ? r->source.cell(row, column) : std::string();
            return r->cellText.c_str();
        };
        desc.name = [](void *data, int row) -> const char * {
            auto *r = static_cast<ListRecord *>(data);
            r->cellText = r->source.cell ? r->source.cell(row, 0) : std::string();
            return r->cellText.c_str();
        };
    }
    return api(funcs_).addControl(static_cast<LWPanelID>(panel), kindName(setup.type), &desc,
                                  setup.label.empty() ? nullptr : setup.label.c_str());
}

void PanelHost::setText(ControlRef c, std::string_view text) {
    if (!c || !api(funcs_).setText) return;
    const std::string copy(text);
    api(funcs_).setText(static_cast<LWControlID>(c), copy.c_str());
}

std::string PanelHost::text(ControlRef c, int capacity) {
    if (!c || !api(funcs_).getText || capacity < 0) return {};
    std::string buffer(static_cast<size_t>(capacity) + 1, '\0');
    api(funcs_).getText(static_cast<LWControlID>(c), buffer.data(), capacity + 1);
    buffer.resize(buffer.find('\0'));
    return buffer;
}

void PanelHost::setInt(ControlRef c, int value) {
    if (c && api(funcs_).setInt) api(funcs_).setInt(static_cast<LWControlID>(c), value);
}
int PanelHost::getInt(ControlRef c) { return c && api(funcs_).getInt ? api(funcs_).getInt(static_cast<LWControlID>(c)) : 0; }
void PanelHost::setFloat(ControlRef c, double value) {
    if (c && api(funcs_).setFloat) api(funcs_).setFloat(static_cast<LWControlID>(c), value);
}
double PanelHost::getFloat(ControlRef c) {
    return c && api(funcs_).getFloat ? api(funcs_).getFloat(static_cast<LWControlID>(c)) : 0.0;
}
bool PanelHost::isSelected(ControlRef c, int row) {
    return c && api(funcs_).isSelected && api(funcs_).isSelected(static_cast<LWControlID>(c), row) != 0;
}
LWItemID PanelHost::item(ControlRef c) {
    return c && api(funcs_).getItem ? api(funcs_).getItem(static_cast<LWControlID>(c)) : nullptr;
}
void PanelHost::setItem(ControlRef c, LWItemID item) {
    if (c && api(funcs_).setItem) api(funcs_).setItem(static_cast<LWControlID>(c), item);
}
void PanelHost::ghost(ControlRef c, bool ghosted) {
    if (c && api(funcs_).ghost) api(funcs_).ghost(static_cast<LWControlID>(c), ghosted ? 1 : 0);
}
void PanelHost::redraw(ControlRef c) {
    if (c && api(funcs_).redraw) api(funcs_).redraw(static_cast<LWControlID>(c));
}

void PanelHost::onEvent(ControlRef c, std::function<void()> event) {
    if (!c || !api(funcs_).setEvent) return;
    auto &slot = records_->controlEvents.emplace_back(std::move(event));
    api(funcs_).setEvent(
        static_cast<LWControlID>(c), [](LWControlID, void *data) { (*static_cast<std::function<void()> *>(data))(); },
        &slot);
}

void PanelHost::onClose(PanelRef panel, std::function<void()> event) {
    if (!panel || !api(funcs_).setCloseEvent) return;
    auto &slot = records_->closeEvents.emplace_back(std::move(event));
    api(funcs_).setCloseEvent(
        static_cast<LWPanelID>(panel), [](LWPanelID, void *data) { (*static_cast<std::function<void()> *>(data))(); },
        &slot);
}

void PanelHost::onKey(PanelRef panel, std::function<void(int)> event) {
    if (!panel || !api(funcs_).setKeyEvent) return;
    auto &slot = records_->keyEvents.emplace_back(std::move(event));
    api(funcs_).setKeyEvent(
        static_cast<LWPanelID>(panel),
        [](LWPanelID, void *data, int key) { (*static_cast<std::function<void(int)> *>(data))(key); }, &slot);
}

void PanelHost::onDraw(PanelRef panel, std::function<std::vector<std::string>()> lines) {
    if (!panel || !api(funcs_).setDrawEvent) return;
    auto &slot = records_->drawEvents.emplace_back(Records::Draw{this, panel, std::move(lines)});
    api(funcs_).setDrawEvent(
        static_cast<LWPanelID>(panel),
        [](LWPanelID, void *data) {
            auto *d = static_cast<Records::Draw *>(data);
            const LWPanelFuncs &f = api(d->host->funcs_);
            if (!f.drawText) return;
            int y = 0;
            for (const std::string &line : d->lines()) f.drawText(static_cast<LWPanelID>(d->panel), line.c_str(), 0, y++);
        },
        &slot);
}

void PanelHost::draw(PanelRef panel) {
    if (panel && api(funcs_).draw) api(funcs_).draw(static_cast<LWPanelID>(panel));
}

bool PanelHost::openModal(PanelRef panel) {
    return panel && api(funcs_).open && api(funcs_).open(static_cast<LWPanelID>(panel), PANF_BLOCKING | PANF_CANCEL) == 1;
}
bool PanelHost::openModeless(PanelRef panel) {
    return panel && api(funcs_).open && api(funcs_).open(static_cast<LWPanelID>(panel), 0) == 1;
}
void PanelHost::close(PanelRef panel) {
    if (panel && api(funcs_).close) api(funcs_).close(static_cast<LWPanelID>(panel));
}
bool PanelHost::isOpen(PanelRef panel) {
    return panel && api(funcs_).isOpen && api(funcs_).isOpen(static_cast<LWPanelID>(panel)) != 0;
}

}  // namespace vantrix::editor
