// Dr. Equation Maker: an expression built up entry by entry from the function catalogue, the
// scene's items, the host's and the module's channels and the module's textures, each choice
// put in at the "@" of the equation or after its text.
#include <algorithm>

#include "functions/catalogue.h"
#include "lwhost/items.h"
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

using editor::ControlSetup;
using editor::ControlType;

// Lets the user assemble an expression in a panel of its own and copies it back to the field on
// OK. runEquationMaker loads the field's text, refills the lists and opens the panel; picked turns
// a selection into the current choice, and the button inserts that choice into the equation. All
// of this state sits in one Maker per instance panel, kept in the Desk. The panel's callbacks hold
// pointers into the Maker, so it must stay at one address for as long as the panel lives.
constexpr const char *kTitle = "Ask the Professor - 'Help me build an expression'";
constexpr const char *kBuilding = "Here is the equation we are currently building";
constexpr const char *kHint =
    "Hint: to insert an expression into an existing one, put an '@' character where you want the insertion";
constexpr const char *kAddChoice = "Add Choice to Expression";
constexpr int kEquationWidth = 80;
constexpr int kListWidth = 160;
constexpr int kListRows = 10;

// A row of a list: what it shows, what it puts into the equation (empty: nothing, as for
// headings, separators and group lines) and its description.
struct Row {
    std::string shown, inserted, description;
};

// The source decides how a list gets its rows, which control shows it and how a pick in it is
// read.
enum class Source { Catalogue, Items, VtxObjects, HostChannels, VtxChannels, Textures };

struct ListSpec {
    const char *label;
    Source source;
    // Used by Catalogue lists alone, and called when the rows are made rather than while the table
    // is set up. itemType matters just for Items.
    const CatalogueList *(*catalogue)() = nullptr;
    int itemType = 0;
};

// The position in this table is also the index into Maker's lists and rows, and the order of the
// lists on the panel.
const ListSpec kLists[] = {
    {"Functions:", Source::Catalogue, [] { return &functionCatalogue().arithmetic; }},
    {"Math Constants:", Source::Catalogue, [] { return &functionCatalogue().constants; }},
    {"Vantrix Functions:", Source::Catalogue, [] { return &functionCatalogue().library; }},
    {"Special Vantrix Objects:", Source::Catalogue, [] { return &functionCatalogue().itemReferences; }},
    {"Special Functions:", Source::Catalogue, [] { return &functionCatalogue().specialFunctions; }},
    {"Objects:", Source::Items, nullptr, LWI_OBJECT},
    {"Bones:", Source::Items, nullptr, LWI_BONE},
    {"Lights:", Source::Items, nullptr, LWI_LIGHT},
    {"VtxObjects:", Source::VtxObjects},
    {"Pick a Channel", Source::HostChannels},
    {"Vtx Channels", Source::VtxChannels},
    {"Textures:", Source::Textures},
};
constexpr std::size_t kListCount = std::size(kLists);

// Both arrays take their size from kLists, so a list added there gets its control and rows here.
struct Maker {
    PanelRef panel = nullptr;
    ControlRef equation = nullptr;
    ControlRef lists[kListCount] = {};
    std::vector<Row> rows[kListCount];
    FieldRef field;  // the equation field, at the capacity of the field the builder was asked for
    // The current choice is the row last picked, in whichever list: a later pick in another list
    // takes its place, and a pick of a row that puts nothing in leaves no choice.
    std::string choice, description;
};

// Keeps one row per catalogue entry, headings and separators included, so the row number the
// control reports is also the entry's index.
std::vector<Row> catalogueRows(const CatalogueList &list) {
    std::vector<Row> rows;
    for (std::size_t k = 0; k < list.entries.size(); ++k) {
        const std::string entry = list.entries[k];
        // Entry 0 is the list's heading. It and the separators are shown but have nothing to
        // insert.
        const bool insertable = k > 0 && !isCatalogueSeparator(entry);
        rows.push_back({entry, insertable ? entry : std::string(),
                        k < list.descriptions.size() ? list.descriptions[k] : std::string()});
    }
    return rows;
}

// The instance's own item info comes first, then the shared one; the result can be null, and
// callers check for that.
const LWItemInfo *itemInfoOf(const InstancePanel &p) {
    return p.inst->host.itemInfo ? p.inst->host.itemInfo : p.state->host.itemInfo;
}

// The items that carry a motion or morph instance of the module, by name.
std::vector<Row> vtxObjectRows(const InstancePanel &p) {
    const LWItemInfo *info = itemInfoOf(p);
    std::vector<std::string> names;
    for (const ExprInstance *inst = p.state->instances; inst; inst = inst->next) {
        // Channel instances and instances without an item are passed over. Without item info no
        // name can be found and the list stays empty.
        if (inst->kind == InstanceKind::Channel || !inst->itemId || !info || !info->name) continue;
        const char *name = info->name(inst->itemId);
        if (name && *name) names.emplace_back(name);
    }
    // unique drops only neighbouring duplicates, so the names must be sorted first: Cube, Ball,
    // Cube becomes Ball, Cube, Cube and then Ball, Cube.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<Row> rows;
    for (std::string &name : names) rows.push_back({name, name, ""});
    return rows;
}

std::vector<Row> channelChoices(InstancePanel &p, bool moduleChannels) {
    std::vector<Row> rows;
    for (const ChannelRow &r : channelRows(p, moduleChannels))
        rows.push_back({r.first, r.second.empty() ? std::string() : format("CHAN(%s,t)", r.second.c_str()), ""});
    return rows;
}

// The catalogue's heading, then the module's textures in place of its samples.
std::vector<Row> textureRows(const InstancePanel &p) {
    std::vector<Row> rows;
    const CatalogueList &samples = functionCatalogue().textures;
    // The heading row is added even when the catalogue has no samples, so the textures start at
    // row 1 either way.
    rows.push_back({samples.entries.empty() ? std::string() : samples.entries[0], "", ""});
    for (const SharedTexture &t : p.state->textures) {
        const std::string name(t.name.view());
        if (!name.empty()) rows.push_back({name, name, ""});
    }
    return rows;
}

std::vector<Row> rowsOf(InstancePanel &p, const ListSpec &spec) {
    switch (spec.source) {
    case Source::Catalogue: return catalogueRows(*spec.catalogue());
    case Source::VtxObjects: return vtxObjectRows(p);
    case Source::HostChannels: return channelChoices(p, false);
    case Source::VtxChannels: return channelChoices(p, true);
    case Source::Textures: return textureRows(p);
    // An item list gets no rows here; its control is set up with an item type instead.
    case Source::Items: break;
    }
    return {};
}

// Used both when the control is made and when its selection is reset, because a popup starts at
// row 0 and a list box at -1.
bool isPopup(Source source) { return source == Source::HostChannels || source == Source::VtxChannels; }

// The user picked in list k: its row becomes the current choice and its description is shown.
void picked(InstancePanel &p, Maker &m, std::size_t k) {
    editor::PanelHost &ui = *p.ui;
    // Cleared first, so that a pick with nothing to insert can't leave the previous choice behind
    // for the button.
    m.choice.clear();
    m.description.clear();
    if (kLists[k].source == Source::Items) {
        // Item lists report an item rather than a row number, so the name is looked up at once.
        // With no item or no name there is no choice.
        const LWItemID item = ui.item(m.lists[k]);
        const LWItemInfo *info = itemInfoOf(p);
        const char *name = item && info && info->name ? info->name(item) : nullptr;
        if (name) m.choice = name;
    } else {
        const int row = ui.getInt(m.lists[k]);
        if (row >= 0 && row < static_cast<int>(m.rows[k].size())) {
            const Row &r = m.rows[k][static_cast<std::size_t>(row)];
            // A heading leaves the choice empty, yet any description it has is still shown.
            m.choice = r.inserted;
            m.description = r.description;
        }
    }
    // Redrawing runs the panel's draw callback, which shows the new description.
    ui.draw(m.panel);
}

ControlRef addText(InstancePanel &p, PanelRef panel, const char *line) {
    ControlSetup setup;
    setup.type = ControlType::Text;
    setup.items = {line};
    return p.ui->add(panel, setup);
}

// Stops at the first control that can't be made and leaves the panel in `m` for makerOf to
// destroy.
bool build(InstancePanel &p, Maker &m) {
    m.panel = makePanel(p, kTitle);
    if (!m.panel) return false;
    editor::PanelHost &ui = *p.ui;
    if (!addText(p, m.panel, kBuilding)) return false;
    ControlSetup edit;
    edit.type = ControlType::Edit;
    edit.width = kEquationWidth;
    m.equation = ui.add(m.panel, edit);
    if (!m.equation || !addText(p, m.panel, kHint)) return false;
    Maker *mm = &m;
    InstancePanel *pp = &p;
    for (std::size_t k = 0; k < kListCount; ++k) {
        const ListSpec &spec = kLists[k];
        ControlSetup setup;
        setup.label = spec.label;
        setup.width = kListWidth;
        if (spec.source == Source::Items) {
            setup.type = ControlType::ItemList;
            setup.itemType = spec.itemType;
        } else {
            setup.type = isPopup(spec.source) ? ControlType::Popup : ControlType::ListBox;
            setup.visibleRows = kListRows;
            // Points at an element of the Maker's array. Each opening assigns new rows to that
            // element, so the pointer stays good while its contents change.
            std::vector<Row> *rows = &m.rows[k];
            setup.list.count = [rows] { return static_cast<int>(rows->size()); };
            setup.list.cell = [rows](int row, int) {
                return row >= 0 && row < static_cast<int>(rows->size()) ? (*rows)[static_cast<std::size_t>(row)].shown
                                                                        : std::string();
            };
        }
        m.lists[k] = ui.add(m.panel, setup);
        if (!m.lists[k]) return false;
        ui.onEvent(m.lists[k], [pp, mm, k] { picked(*pp, *mm, k); });
    }
    ControlSetup button;
    button.type = ControlType::Button;
    button.label = kAddChoice;
    ControlRef add = ui.add(m.panel, button);
    if (!add) return false;
    // The choice goes into the builder's own equation, not the caller's field. The target is read
    // at the click, so it carries the capacity set for the current opening.
    ui.onEvent(add, [pp, mm] {
        if (!mm->choice.empty()) placeResult(*pp, mm->field, mm->choice, Placement::Insert);
    });
    ui.onDraw(m.panel, [mm] { return mm->description.empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{mm->description}; });
    return true;
}

// The builder of this instance panel, made on first use.
Maker *makerOf(InstancePanel &p) {
    // Serves through its address as a unique key in the desk; its value is not used.
    static const int key = 0;
    Desk &desk = deskOf(p);
    auto it = desk.own.find(&key);
    if (it != desk.own.end()) return static_cast<Maker *>(it->second.get());
    // Allocated before build runs, since build hands the Maker's address to the callbacks.
    auto m = std::make_shared<Maker>();
    if (!build(p, *m)) {
        if (m->panel) {
            // The panel is taken off the list and destroyed while `m` still exists, because its
            // callbacks point into it.
            std::erase(p.professorPanels, m->panel);
            p.ui->destroy(m->panel);
        }
        editor::showError(p, kPanelFailure);
        return nullptr;
    }
    // Stored only after a complete build, so a failed one is tried again at the next request.
    desk.own.emplace(&key, m);
    return m.get();
}

}  // namespace

// Works on a copy of the field's text, so Cancel leaves the field as it was. A null field or a
// capacity of 0 or less does nothing.
void runEquationMaker(InstancePanel &p, ControlRef field, int capacity) {
    if (!field || capacity <= 0) return;
    Maker *m = makerOf(p);
    if (!m) return;
    editor::PanelHost &ui = *p.ui;
    const std::size_t size = static_cast<std::size_t>(capacity);
    // Set at each opening, because the one panel serves fields of different capacities.
    m->field = {m->equation, size};
    ui.setText(m->equation, ui.text(field, capacity));
    m->choice.clear();
    m->description.clear();
    for (std::size_t k = 0; k < kListCount; ++k) {
        // The rows are filled before the selection is set, so the starting row refers to the new
        // contents.
        m->rows[k] = rowsOf(p, kLists[k]);
        if (kLists[k].source == Source::Items) ui.setItem(m->lists[k], nullptr);
        else ui.setInt(m->lists[k], isPopup(kLists[k].source) ? 0 : -1);
    }
    if (!ui.openModal(m->panel)) return;
    // The equation began as the field's own text, so it replaces that text; inserting it would
    // repeat what was there.
    placeResult(p, {field, size}, ui.text(m->equation, capacity), Placement::Replace);
}

// Entry point from the menu: it edits the field the professor was asked from, within that field's
// capacity.
void equationMaker(Session &s) {
    const FieldRef &field = s.target().field;
    runEquationMaker(s.panel(), field.control, static_cast<int>(field.capacity));
}

}  // namespace vantrix::professors
