// Arbitrary bytes as the editor's texts: the first byte picks what runs. The rest is split at
// newlines into up to ten ZodedivedUrided lines that are parsed and applied with every step
// answered; or into a text, a search and a replacement for replaceInText at either case rule;
// or into a text whose variable references shift up and down. Texts must stay within their
// capacity and every loop must end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace {

using namespace vantrix;

std::vector<std::string> split(std::string_view data) {
    std::vector<std::string> out;
    while (!data.empty() && out.size() < 12) {
        const size_t nl = data.find('\n');
        out.emplace_back(data.substr(0, nl));
        data = nl == std::string_view::npos ? std::string_view() : data.substr(nl + 1);
    }
    return out;
}

void checkText(std::string_view text, size_t capacity) {
    if (text.size() > capacity) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::vector<std::string> parts = split(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
    if (mode == 0) {
        ExprInstance inst;
        if (!allocProfScript(inst)) return 0;
        for (size_t k = 0; k < parts.size() && k < kProfScriptLines; ++k) *inst.profScript[k] = parts[k];
        for (int k = 0; k < kChannelCount; ++k) inst.channelText[k] = parts.empty() ? "" : parts[0];
        for (int k = 0; k < kVariableCount; ++k) inst.variableText[k] = parts.size() > 1 ? parts[1] : "";
        std::vector<editor::ScriptCommand> commands;
        if (editor::parseScript(inst, commands, [](bool, const std::string &, const std::string &) {})) {
            if (commands.size() > editor::kMaxScriptCommands) __builtin_trap();
            editor::ScriptRun run;
            for (int &a : run.answer) a = 1;
            editor::applyScript(inst, commands, run);
        }
        for (const auto &t : inst.channelText) checkText(t.view(), kExprTextCapacity);
        checkText(inst.specialText.view(), kSpecialTextCapacity);
    } else if (mode == 1) {
        ExprText text(parts.empty() ? "" : parts[0]);
        const std::string search = parts.size() > 1 ? parts[1].substr(0, editor::kSearchCapacity) : "";
        const std::string replace = parts.size() > 2 ? parts[2].substr(0, editor::kSearchCapacity) : "";
        editor::replaceInText(text.span(), search, replace, (data[0] & 4) != 0);
        checkText(text.view(), kExprTextCapacity);
    } else {
        ExprText text(parts.empty() ? "" : parts[0]);
        int warnings = 0;
        editor::shiftReferences(text.span(), true, [&](const char *) { ++warnings; });
        editor::shiftReferences(text.span(), false, [&](const char *) { ++warnings; });
        checkText(text.view(), kExprTextCapacity);
    }
    return 0;
}
