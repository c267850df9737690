// Headless panels: a panel is a titled list of controls, a control a record of its kind,
// label, geometry, ghosted state, value and the hook that runs when the user changes it.
// "LWPanelServices" and "LWXPanel" are both thin C records over these.
#pragma once

#include "lwhost/panels.h"
#include "lwhost/types.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim {

class UiServices;

enum class ControlKind {
    Edit, Float, Num, Bool, BoolButton, Button, Choice, Popup, CustomPopup, Text, Slider,
    LWList, MultiList, ListBox, Load, Save, Info, FVec,
    Color  // form colour: three components in 0..1
};

// What a kind holds and how the user reaches it.
enum class ValueType { Int, Float, Vec, Text, Lines, Item, Rows, None };

struct ControlKindInfo {
    ControlKind kind;
    const char *name;    // the LWPANCTL_* type name of "LWPanelServices"
    ValueType value;
    bool userSettable;   // the scripted user may `set` it
    bool pressable;      // the scripted user may `press` it
};

const ControlKindInfo &kindInfo(ControlKind kind);
const ControlKindInfo *kindByName(std::string_view name);  // null for an unknown name

struct DrawnText {
    std::string text;
    int x = 0, y = 0;
};

class Panel;

// "\"A\", \"B\", \"C\"" (the first 40, then how many more): for messages that list what fits.
std::string quotedList(const std::vector<std::string> &names);

class Control {
public:
    Control(Panel &panel, ControlKind kind, std::string label, int number);
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    Panel &panel() const { return *panel_; }
    ControlKind kind() const { return kind_; }
    const ControlKindInfo &info() const { return kindInfo(kind_); }
    const std::string &label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    int number() const { return number_; }  // 1-based place in the panel, the `#N` of a script
    unsigned int id = 0;                    // form control id; 0 in "LWPanelServices" panels

    // Geometry and state.
    int x = 0, y = 0, width = 0, height = 0, visibleRows = 0;
    bool ghosted = false;
    bool erased = false;  // hidden from the user until drawn again

    // Entries of choices, popups and lists: a fixed copy, or the server's callbacks.
    std::vector<std::string> items;
    // The callbacks receive the control's user data.
    int (*countFn)(void *) = nullptr;
    char *(*nameFn)(void *, int) = nullptr;
    int (*columnWidthFn)(void *, int) = nullptr;
    char *(*cellNameFn)(void *, int, int) = nullptr;
    int itemType = LWI_OBJECT;  // LWListControl
    int minValue = 0, maxValue = 0;
    bool vertical = false;

    // Value, by the kind's ValueType.
    int intValue = 0;
    double floatValue = 0.0;
    std::array<double, 3> vec{0.0, 0.0, 0.0};
    std::string text;
    std::vector<std::string> lines;  // TextControl
    LWItemID item = LWITEM_NULL;
    std::set<int> rows;              // MultiListBoxControl selection

    // Runs after the user set or pressed the control.
    std::function<void()> onUser;

    // "LWPanelServices": the control's own record (its handle; UiServices owns it), its user
    // data and hooks.
    LWControl *record = nullptr;
    LWControlID handle() const { return record; }
    void *userData = nullptr;
    LWCtlEventHook eventHook = nullptr;
    LWCtlDrawHook drawHook = nullptr;

    // Entry texts as the user sees them (first column of a list; item names of an LWListControl).
    std::vector<std::string> entries() const;
    int entryCount() const;
    // Items an LWListControl lists, in the host's order.
    std::vector<LWItemID> listedItems() const;

    // Uniform reads and writes of the C records; each converts between the kinds sensibly.
    int getInt() const;
    void setInt(int value);
    double getFloat() const;
    void setFloat(double value);
    std::string getText() const;
    void setText(std::string_view value);
    std::array<double, 3> getVec() const;
    void setVec(const std::array<double, 3> &value);

    // The scripted user's `set LABEL = VALUE`: parses the text by kind. Returns an empty string
    // on success, else why the value does not fit (nothing changed).
    std::string userSet(std::string_view value);

private:
    Panel *panel_;
    ControlKind kind_;
    std::string label_;
    int number_;
};

class Panel {
public:
    Panel(UiServices &ui, std::string title, bool form, void *userData);
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    UiServices &ui() const { return *ui_; }
    const std::string &title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    bool isForm() const { return form_; }  // an "LWXPanel" form
    void *userData() const { return userData_; }
    void setUserData(void *data) { userData_ = data; }

    Control &add(ControlKind kind, std::string label);
    const std::vector<std::unique_ptr<Control>> &controls() const { return controls_; }
    // A control named by a script: its label, or `#N` for the N-th control. Null when none.
    Control *find(std::string_view name) const;
    // What a script may name each control by, in order: its label, or #N when it has none.
    std::vector<std::string> scriptNames() const;
    Control *byId(unsigned int id) const;

    int x = 0, y = 0, width = 0, height = 0;
    int flags = 0;  // of the last open
    bool open = false;
    bool modal = false;
    int result = 0;          // of the last modal open: 1 OK, 0 Cancel
    int busy = 0;            // depth of host code running on the panel (modal loop, events)
    bool destroyed = false;  // destroy() came while busy: freed when the last user leaves

    std::function<void()> onClose;  // the user closed the panel
    std::function<void(int)> onKey;
    std::function<void(unsigned int)> onChange;  // forms: the user changed control `id`
    std::function<void()> onDraw;
    std::vector<DrawnText> drawn;   // what the last draw put on the panel

    // "LWPanelServices" hooks; each receives the panel's user data when it runs.
    LWPanHook closeHook = nullptr;
    LWPanHook openHook = nullptr;
    LWPanDrawHook drawHook = nullptr;
    LWPanKeyHook keyHook = nullptr;

private:
    UiServices *ui_;
    std::string title_;
    bool form_;
    void *userData_;
    std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace lwsim
