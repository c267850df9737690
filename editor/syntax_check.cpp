// Why a text gives 0: the evaluator's own syntax check over the arithmetic each compiled text
// leaves once the library's calls are replaced by their numbers.
#include <cstdio>

#include "editor/editor.h"
#include "engine/compiler.h"
#include "engine/pipeline.h"

namespace vantrix::editor {

// Finds the first text of an instance that the evaluator's syntax check rejects and describes it.
// Each compiled text, variables before channels, is evaluated in a copy and the result is passed
// to the check. An empty result means that no problem was found, but also that nothing could be
// checked, as when there is no check function or the compile fails.
std::string checkInstance(ModuleState &state, ExprInstance &inst) {
    const ExpressEvalFuncs *eval = inst.host.expressEval ? inst.host.expressEval : state.host.expressEval;
    if (!eval || !eval->check) return {};
    if (!inst.compiled && !compilePass(state, inst)) return {};
    auto checkText = [&](const char *field, std::string_view compiled, int context) -> std::string {
        if (compiled.empty()) return {};
        // evaluateText gets a writable span, so it works on a copy and the compiled text stays as
        // it was.
        SpecialText work(compiled);
        if (!evaluateText(state, inst, work.span(), 0, 0, 0, 0, 0, context)) return {};
        char message[160] = {};
        const int position = eval->check(work.c_str(), message, sizeof message);
        // Only a position above zero counts as an error.
        if (position <= 0) return {};
        char out[400];
        std::snprintf(out, sizeof out, "%s: position %d of \"%.200s\": %s", field, position, work.c_str(), message);
        return out;
    };
    for (int k = 0; k < kVariableCount; ++k) {
        const std::string name = std::string(kVariableNames[k]) + " (variable)";
        if (auto why = checkText(name.c_str(), inst.compiledVariableText[k].view(), kFirstVariableContext + k); !why.empty())
            return why;
    }
    for (int k = 0; k < channelTextCount(inst.kind); ++k)
        if (auto why = checkText(kChannelNames[k], inst.compiledChannelText[k].view(), k); !why.empty()) return why;
    return {};
}

}  // namespace vantrix::editor
