// What every professor shares: the field it was asked from, its question panel (made on first
// use from a table of questions, reset to the starting values at each opening), the answers
// read back, titled messages, the "Warning!" panel and the fields results go to.
#ifndef VANTRIX_PROFESSORS_DESK_H
#define VANTRIX_PROFESSORS_DESK_H

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "professors/professors.h"

namespace vantrix::professors {

using editor::PanelRef;

inline constexpr int kItemNameCapacity = 255;
inline constexpr const char *kPanelFailure = "Error creating prof panel or control on prof panel";

// The field whose popup was used.
struct Target {
    enum class Kind { Channel, Variable, Special } kind = Kind::Channel;
    int index = 0;  // channel 0..8 or variable 0..17
    FieldRef field;
};

enum class Ask {
    Item,      // an item name (EditControl) with a pick button beside it
    Channel,   // "CHAN(name,t)" (EditControl) with a channel pick button beside it
    Text,      // free text (EditControl); with a button, "Expression" opens the equation builder on it
    Float,     // FloatControl
    Integer,   // NumControl
    Toggle,    // BoolButtonControl
    Check,     // BoolControl
    Choice,    // ChoiceControl of `entries`
    Channels,  // the nine channel toggles "X" .. "ZScale"; the answer is a mask (bit k: channel k)
    Caption,   // TextControl showing `entries` as lines
    Popup,     // CustomPopupControl of the rows `rows` gives when the panel opens
    ListBox,   // ListBoxControl of the same; the answer is -1 with no row chosen
};

class Session;

struct Question {
    Ask ask;
    const char *label = "";
    const char *button = nullptr;  // Item, Channel, Text: the button beside the field
    double initial = 0;            // Float, Integer, Toggle, Check, Choice
    std::vector<std::string> entries = {};
    int width = 0;
    std::vector<std::string> (*rows)(Session &) = nullptr;  // Popup, ListBox
};

struct Sheet {
    const char *title;
    std::vector<Question> questions;
};

struct Answer {
    std::string text;   // Item, Channel, Text; Popup and ListBox: the chosen row's text
    double number = 0;  // Float, Integer
    int value = 0;      // Toggle, Check (0/1), Choice, Popup, ListBox (row), Channels (mask)
    bool on() const { return value != 0; }
    bool has(int channel) const { return (value >> channel) & 1; }
    bool empty() const;  // a text of blanks only
};

// The professors' panels of one instance panel, by sheet.
struct Desk {
    struct Built {
        PanelRef panel = nullptr;
        std::vector<std::vector<ControlRef>> controls;  // per question
        std::vector<std::vector<std::string>> rows;     // per question: the rows shown
    };
    std::map<const Sheet *, Built> sheets;
    // "Pick a Channel, Any Channel", shared by both channel pickers: a row shows `label`; a
    // channel's row also holds its full dotted name.
    struct ChannelPicker {
        PanelRef panel = nullptr;
        ControlRef list = nullptr;
        std::vector<std::pair<std::string, std::string>> rows;  // label, full name
    } channelPicker;
    // Panels a professor builds beyond the question tables, by a key of its own.
    std::map<const void *, std::shared_ptr<void>> own;
};

Desk &deskOf(InstancePanel &p);

// The rows of a channel picker: its caption ("[Channels]" or "[Vtx Channels]"), then for host
// channels a line per group followed by its channels, for the module's channels "group.name".
// A row holds its label and the channel's full dotted name (empty on the caption and group lines).
using ChannelRow = std::pair<std::string, std::string>;
std::vector<ChannelRow> channelRows(InstancePanel &p, bool moduleChannels);
// A panel of the professors, destroyed with the instance panel.
PanelRef makePanel(InstancePanel &p, const std::string &title);

class Session {
public:
    Session(InstancePanel &p, Target target);

    InstancePanel &panel() const { return p_; }
    const Target &target() const { return target_; }

    // Opens the sheet's panel (built on first use) with every input at its starting value;
    // false on Cancel, and after reporting a panel failure.
    bool ask(const Sheet &sheet, std::vector<Answer> &answers);
    // The built panel of a sheet that `ask` has opened (null before).
    Desk::Built *built(const Sheet &sheet);

    // A message panel titled `title` with the lines, closed with OK.
    void tell(const std::string &title, const std::vector<std::string> &lines);
    // The "Warning!" panel asking to clear the variable slots from `first` to R; on OK those
    // variable fields are emptied. False on Cancel.
    bool permitClearing(char first);

    bool degrees() const;  // the instance's rotations are in degrees
    double framesPerSecond() const;
    FieldRef channelField(int channel) const;
    FieldRef variableField(int variable) const;
    std::string text(FieldRef field) const;
    void write(FieldRef field, std::string_view text, Placement mode = Placement::Replace);

private:
    InstancePanel &p_;
    Target target_;
    Desk &desk_;
};

// printf with the professors' templates: "%s" a name or sub-expression, "%f" six decimals.
std::string format(const char *pattern, ...);

// The nine channel letters as the templates name them, and as the toggles show them.
inline constexpr const char *kChannelLetters[9] = {"X", "Y", "Z", "H", "P", "B", "XS", "YS", "ZS"};
inline constexpr const char *kChannelToggleLabels[9] = {"X", "Y", "Z", "H", "P", "B", "XScale", "YScale", "ZScale"};
inline bool isRotation(int channel) { return channel >= 3 && channel <= 5; }

}  // namespace vantrix::professors

#endif
