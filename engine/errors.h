// Errors reach the user through the host's "Info Messages": title on the first line, the
// message on the second.
#ifndef VANTRIX_ENGINE_ERRORS_H
#define VANTRIX_ENGINE_ERRORS_H

namespace vantrix {

struct ExprInstance;
struct ModuleState;

// The name of what the instance drives: the item's name ("LW Item Info 2"), or for a
// Channel instance the channel's name ("Channel Info"). Empty when the host has none.
const char *drivenItemName(const ExprInstance &inst) noexcept;

// Once-only rule: shows the error only while reportErrors is set, and clears it. A null
// title means the driven item's name. Returns 1 when the message was shown.
int showError(ModuleState &state, const ExprInstance &inst, const char *title, const char *text) noexcept;

// Shows the error whatever the once-only switch says (the variable rule does).
void showErrorAlways(ModuleState &state, const ExprInstance &inst, const char *line1, const char *line2) noexcept;

}  // namespace vantrix

#endif
