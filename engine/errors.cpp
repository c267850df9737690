// The one road of engine errors to the host's message service.
#include "engine/errors.h"

#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix {

namespace {

const LWMessageFuncs *messagesOf(const ModuleState &state, const ExprInstance &inst) noexcept {
    return inst.host.messages ? inst.host.messages : state.host.messages;
}

}  // namespace

const char *drivenItemName(const ExprInstance &inst) noexcept {
    const char *name = nullptr;
    if (inst.kind == InstanceKind::Channel) {
        // A channel id is not an item: asking the item service for its name would be wrong.
        if (inst.itemId && inst.host.channelInfo && inst.host.channelInfo->channelName)
            name = inst.host.channelInfo->channelName(drivenChannel(inst));
    } else if (inst.itemId && inst.host.itemInfo && inst.host.itemInfo->name) {
        name = inst.host.itemInfo->name(inst.itemId);
    }
    return name ? name : "";
}

int showError(ModuleState &state, const ExprInstance &inst, const char *title, const char *text) noexcept {
    if (!state.reportErrors) return 0;
    state.reportErrors = 0;
    const LWMessageFuncs *messages = messagesOf(state, inst);
    if (messages && messages->error) messages->error(title ? title : drivenItemName(inst), text);
    return 1;
}

void showErrorAlways(ModuleState &state, const ExprInstance &inst, const char *line1, const char *line2) noexcept {
    const LWMessageFuncs *messages = messagesOf(state, inst);
    if (messages && messages->error) messages->error(line1, line2);
}

}  // namespace vantrix
