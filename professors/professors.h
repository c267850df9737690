// "Ask the Professor": the guided expression builders behind the popups beside the instance
// panel's fields, the item and channel pickers they share, and where their results go.
#ifndef VANTRIX_PROFESSORS_PROFESSORS_H
#define VANTRIX_PROFESSORS_PROFESSORS_H

#include <string>
#include <string_view>

#include "editor/editor.h"

namespace vantrix::professors {

using editor::ControlRef;
using editor::InstancePanel;

enum class Placement { Replace, Insert };

inline constexpr std::size_t kInsertSearchCapacity = 699;  // what insert mode reads of a field

// The text a field holds after a result is placed: in replace mode the result; in insert mode
// the result in place of the first "@" of the current text, or after it without one. Cut at
// `capacity` characters.
std::string placedText(std::string_view current, std::string_view result, Placement mode, std::size_t capacity);

// A field of the open panel, or of a professor's own panel, that a result is written into.
struct FieldRef {
    ControlRef control = nullptr;
    std::size_t capacity = 0;
};
void placeResult(InstancePanel &p, FieldRef field, std::string_view text, Placement mode);

struct PickerRequest {
    InstancePanel *panel = nullptr;
    FieldRef field;
    LWItemID picked = nullptr;  // out: the item chosen (null for SELF, PARENT or none)
    Placement mode = Placement::Replace;
};
// The item picker: places SELF, PARENT or the chosen item's name; false when nothing was chosen.
bool pickItem(PickerRequest &request);
// The channel pickers: host channels, or the module's own channels; places "CHAN(name,t)".
bool pickChannel(PickerRequest &request, bool moduleChannels);

// Dr. Equation Maker aimed at an edit field of `capacity` characters: the equation starts as
// the field's text, and on OK the equation built replaces it.
void runEquationMaker(InstancePanel &p, ControlRef field, int capacity);

// Runs the professor of the popup's entry, aimed at the field beside the popup.
void dispatchProfessor(InstancePanel &p, ControlRef popup);
// What the module hands the editor.
editor::ProfessorHooks hooks();

}  // namespace vantrix::professors

#endif
