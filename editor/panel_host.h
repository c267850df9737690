// The editor's view of the host's panels: create a panel, add controls of a kind with a label,
// read and write their values, ghost them, hook their events, open and close. Every call of
// the host's panel services is behind this class (panel_host.cpp), so the rest of the editor
// never sees the host's panel records.
#ifndef VANTRIX_EDITOR_PANEL_HOST_H
#define VANTRIX_EDITOR_PANEL_HOST_H

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lwhost/module.h"
#include "lwhost/types.h"

namespace vantrix::editor {

enum class ControlType {
    Edit, Float, Num, Bool, BoolButton, Button, Choice, Popup, ListBox, Text, Slider, MultiList, Load, Save, ItemList
};

using PanelRef = void *;
using ControlRef = void *;

// A multi-column list: its row count and the text of a cell (row -1: the column's heading).
struct ListSource {
    std::vector<int> columnWidths;
    std::function<int()> count;
    std::function<std::string(int row, int column)> cell;
};

struct ControlSetup {
    ControlType type = ControlType::Button;
    std::string label;
    int width = 0;
    std::vector<std::string> items;  // popup and choice entries, or the lines of a text control
    int minValue = 0, maxValue = 0;  // slider
    int visibleRows = 0;             // list
    int itemType = 0;                // item list: the host's item type it lists
    ListSource list;                 // multi-column list; a list box's or a changing popup's rows
};

class PanelHost {
public:
    // Null when the host has no panel services.
    static std::unique_ptr<PanelHost> fromGlobal(GlobalFunc *global);
    ~PanelHost();
    PanelHost(const PanelHost &) = delete;
    PanelHost &operator=(const PanelHost &) = delete;

    PanelRef create(const std::string &title);
    void destroy(PanelRef panel);
    ControlRef add(PanelRef panel, const ControlSetup &setup);  // null on failure

    void setText(ControlRef c, std::string_view text);
    std::string text(ControlRef c, int capacity);  // cut at capacity characters
    void setInt(ControlRef c, int value);
    int getInt(ControlRef c);
    void setFloat(ControlRef c, double value);
    double getFloat(ControlRef c);
    bool isSelected(ControlRef c, int row);
    LWItemID item(ControlRef c);  // item list: the chosen item, or null
    void setItem(ControlRef c, LWItemID item);
    void ghost(ControlRef c, bool ghosted);
    void redraw(ControlRef c);

    void onEvent(ControlRef c, std::function<void()> event);
    void onClose(PanelRef panel, std::function<void()> event);
    void onKey(PanelRef panel, std::function<void(int)> event);
    // The panel's own drawing: `lines` gives the text lines drawn below the controls.
    void onDraw(PanelRef panel, std::function<std::vector<std::string>()> lines);
    void draw(PanelRef panel);

    bool openModal(PanelRef panel);  // true for OK
    bool openModeless(PanelRef panel);
    void close(PanelRef panel);
    bool isOpen(PanelRef panel);

    static constexpr int kKeyUp = 0x1012, kKeyDown = 0x1013;  // the host's cursor up and down keys

private:
    struct Records;
    explicit PanelHost(const void *funcs);
    const void *funcs_;
    std::unique_ptr<Records> records_;
};

}  // namespace vantrix::editor

#endif
