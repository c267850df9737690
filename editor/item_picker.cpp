// "Pick an Item": the item picker of the professors and of the script runner's "Pick Item".
#include <cctype>

#include "editor/editor.h"
#include "lwhost/items.h"

namespace vantrix::editor {

namespace {

struct ListRow {
    const char *label;
    int itemType;
};
// In panel order; a result is taken from the last row first (bone, object, light, camera).
constexpr ListRow kLists[] = {
    {"Pick a Camera", LWI_CAMERA}, {"Pick an Object", LWI_OBJECT}, {"Pick a Light", LWI_LIGHT}, {"Pick a Bone", LWI_BONE}};

// Makes the panel on first use and keeps it in p for later calls. If any control fails, the panel
// is destroyed and its pointer cleared, so the next call starts afresh instead of using a
// half-built panel.
bool buildPicker(InstancePanel &p) {
    if (p.pickerPanel) return true;
    p.pickerPanel = p.ui->create("Pick an Item");
    bool ok = p.pickerPanel != nullptr;
    ControlSetup setup;
    setup.type = ControlType::BoolButton;
    setup.label = "Pick SELF";
    p.pickSelf = ok ? p.ui->add(p.pickerPanel, setup) : nullptr;
    setup.label = "Pick PARENT";
    p.pickParent = ok ? p.ui->add(p.pickerPanel, setup) : nullptr;
    ok = ok && p.pickSelf && p.pickParent;
    // The bound must match both kLists and p.pickLists, which share the index k.
    for (int k = 0; k < 4 && ok; ++k) {
        ControlSetup list;
        list.type = ControlType::ItemList;
        list.label = kLists[k].label;
        list.itemType = kLists[k].itemType;
        list.visibleRows = 6;
        p.pickLists[k] = p.ui->add(p.pickerPanel, list);
        ok = p.pickLists[k] != nullptr;
    }
    if (ok) return true;
    showError(p, "Error creating prof panel or control on prof panel");
    if (p.pickerPanel) p.ui->destroy(p.pickerPanel);
    p.pickerPanel = nullptr;
    return false;
}

}  // namespace

// Returns "SELF", "PARENT", the item's name in lower case, or empty text when the panel fails, is
// cancelled or has no choice. The id in picked is set only for a listed item; for SELF and PARENT
// it stays null.
std::string pickItem(InstancePanel &p, LWItemID *picked) {
    if (picked) *picked = nullptr;
    if (!buildPicker(p)) return {};
    // The panel is reused, so the choices of the last opening are cleared first.
    p.ui->setInt(p.pickSelf, 0);
    p.ui->setInt(p.pickParent, 0);
    for (ControlRef list : p.pickLists) p.ui->setItem(list, nullptr);
    if (!p.ui->openModal(p.pickerPanel)) return {};
    if (p.ui->getInt(p.pickSelf)) return "SELF";
    if (p.ui->getInt(p.pickParent)) return "PARENT";
    // The instance's own item table is preferred; the one in the module state is the fallback.
    const LWItemInfo *info = p.inst->host.itemInfo ? p.inst->host.itemInfo : p.state->host.itemInfo;
    for (int k = 3; k >= 0; --k) {
        const LWItemID item = p.ui->item(p.pickLists[k]);
        if (!item || !info || !info->name) continue;
        const char *name = info->name(item);
        std::string lower(name ? name : "");
        if (picked) *picked = item;
        // tolower needs a value in the unsigned char range, and a plain char above 127 may be
        // negative.
        for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }
    return {};
}

}  // namespace vantrix::editor
