// compilePass and compileText: the texts of an instance become working copies whose library
// calls are slot placeholders.
#include "engine/compiler.h"

#include <cctype>
#include <string_view>

#include "engine/errors.h"
#include "engine/family.h"
#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix {

namespace {

// Tokens a "#" may start in a variable text without naming a variable.
constexpr std::string_view kTokenWords[] = {
    "DEF",      "FPS",      "FRM",       "EX",        "SRFEX",    "CNAME",    "GNAME",    "PNAME",    "RNDRSTRT",
    "RNDREND",  "RNDRSTEP", "FRMHEIGHT", "FRMASPECT", "LIMREGX1", "LIMREGX2", "LIMREGY1", "LIMREGY2",
};

bool startsWithIgnoringCase(std::string_view text, std::string_view word) noexcept {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(word[i])) return false;
    return true;
}

// A variable may only read the variables before it: in context 9 + v, "#" followed by the
// letter of v or a later one fails.
bool keepsVariableRule(std::string_view text, int context) noexcept {
    for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        bool token = false;
        for (std::string_view word : kTokenWords)
            if (startsWithIgnoringCase(rest, word)) token = true;
        if (token) continue;
        const int letter = rest.empty() ? 0 : std::tolower(static_cast<unsigned char>(rest[0]));
        if (letter - 'a' >= context - kFirstVariableContext) return false;
    }
    return true;
}

// Comments run from the first "//", or without one from the first "/*", to the end.
std::size_t commentStart(std::string_view text) noexcept {
    const std::size_t line = text.find("//");
    return line != std::string_view::npos ? line : text.find("/*");
}

bool balancedParentheses(std::string_view text) noexcept {
    std::size_t open = 0, close = 0;
    for (char c : text) {
        open += c == '(';
        close += c == ')';
    }
    return open == close;
}

template <std::size_t N>
bool holdsCall(const HeldText<N> &text, std::string_view name) {
    const std::string_view v = text.view();
    return v.substr(0, commentStart(v)).find(name) != std::string_view::npos;
}

// Compiles one group of texts in order; the text that fails and those after it are left
// empty, so no half-compiled copy and no copy of an earlier pass (whose placeholders may
// name other slots now) is ever evaluated.
bool compileGroup(ModuleState &state, ExprInstance &inst, const ExprText *source, ExprText *working, int count,
                  int firstContext, double *eventFlags) {
    bool ok = true;
    for (int k = 0; k < count; ++k) {
        if (!ok) {
            working[k].clear();
            if (eventFlags) eventFlags[k] = 0.0;
            continue;
        }
        working[k] = source[k].view();
        if (eventFlags) eventFlags[k] = holdsCall(working[k], "EVTIME(") || holdsCall(working[k], "EVONE(") ? 1.0 : 0.0;
        if (working[k].empty()) continue;  // nothing to compile, and no bytes to take for it
        if (!compileText(state, inst, working[k].span(), firstContext + k)) {
            working[k].clear();
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int compileText(ModuleState &state, ExprInstance &inst, TextSpan text, int context) {
    if (inst.compiled) return 1;
    ++state.compileDepth;
    refreshSceneInfo(inst);
    const bool topLevel = state.compileDepth == 1;
    if (state.compileDepth > kMaxCompileDepth) {
        showError(state, inst, nullptr, "Expression nested too deeply");
        --state.compileDepth;
        inst.compiled = 0;
        return 0;
    }

    if (topLevel) {
        text.truncate(commentStart(text.view()));
        if (!balancedParentheses(text.view())) {
            showError(state, inst, "Unbalanced parentheses in expression!", text.c_str());
            inst.compiled = 0;
            state.compileDepth = 0;
            return 0;
        }
        replaceSceneTokens(state, inst, text);
    }

    if (isVariableContext(context) && !keepsVariableRule(text.view(), context)) {
        // Shown at every attempt; compileDepth stays raised, so the pass cannot end compiled.
        showErrorAlways(state, inst, "Illegal variable use", "You have a higher lettered variable in a lower slot");
        return 0;
    }

    for (const ParserRow *row = state.parsers; row && row->name; ++row) {
        if (row->specialOnly && !(topLevel && context == kSpecialContext)) continue;
        if (!row->parse || !row->parse(state, inst, text, *row, context)) {
            --state.compileDepth;
            inst.compiled = 0;
            return 0;
        }
    }

    --state.compileDepth;
    if (topLevel && context == kSpecialContext) {
        inst.compiled = 1;
        inst.compiledTexts.valid = false;  // the pass that asked makes the list
        inst.targetCursor = inst.matchCursor = inst.moveVecCursor = -1;
    }
    return 1;
}

namespace {

// The compiled texts that hold something, for a pass that compiled the instance.
void listCompiledTexts(ModuleState &state, ExprInstance &inst) {
    CompiledTextList &list = inst.compiledTexts;
    list = CompiledTextList{};
    if (!inst.compiled) return;
    // The compiled texts keep only the bytes they use: nothing edits them until the next pass.
    auto plain = [](std::string_view text) { return text.find_first_of("#%") == std::string_view::npos; };
    for (int k = 0; k < kVariableCount; ++k) {
        inst.compiledVariableText[k].fit();
        if (inst.compiledVariableText[k].empty()) continue;
        list.variables[list.variableCount++] = static_cast<std::uint8_t>(k);
        if (plain(inst.compiledVariableText[k].view())) list.plain |= 1u << CompiledTextList::variableText(k);
    }
    for (int k = 0; k < kChannelCount; ++k) {
        inst.compiledChannelText[k].fit();
        if (inst.compiledChannelText[k].empty()) continue;
        list.channels[list.channelCount++] = static_cast<std::uint8_t>(k);
        if (plain(inst.compiledChannelText[k].view())) list.plain |= 1u << CompiledTextList::channelText(k);
    }
    inst.compiledSpecialText.fit();
    const int used = inst.slotCount < inst.slots.capacity() ? inst.slotCount : inst.slots.capacity();
    for (int i = 0; i < used && !list.pointSlots; ++i) {
        const EvaluatorRow *row = state.evaluators.find(inst.slots[i].kind);
        list.pointSlots = row && row->pointFailure && row->evaluate;
    }
    list.valid = true;
    list.generation = ++state.compileGeneration;
}

int compileTexts(ModuleState &state, ExprInstance &inst);

}  // namespace

int compilePass(ModuleState &state, ExprInstance &inst) {
    if (inst.compiled) return 1;
    inst.compiledTexts.valid = false;
    const int compiled = compileTexts(state, inst);
    listCompiledTexts(state, inst);
    return compiled;
}

namespace {

// The texts of compilePass in their order: variables, channels, the special text.
int compileTexts(ModuleState &state, ExprInstance &inst) {
    state.compileDepth = 0;
    const bool variablesOk = compileGroup(state, inst, inst.variableText, inst.compiledVariableText, kVariableCount,
                                          kFirstVariableContext, inst.usesEventTime);
    const int channels = channelTextCount(inst.kind);
    if (state.compileDepth != 0) {
        // The variable rule failed: the pass cannot end compiled, and compiling the rest at
        // the wrong depth (no comment cut, no parenthesis count) could only show misleading
        // messages. The working copies are cleared and the pass runs again next time.
        for (ExprText &text : inst.compiledChannelText) text.clear();
        inst.compiledSpecialText.clear();
        inst.compiled = 0;
        state.compileDepth = 0;
        return 0;
    }
    if (inst.kind == InstanceKind::Channel) {
        // A channel instance has no special text: it is compiled when every text compiled.
        const bool channelOk =
            variablesOk && compileGroup(state, inst, inst.channelText, inst.compiledChannelText, channels, 0, nullptr);
        if (!variablesOk) inst.compiledChannelText[0].clear();
        for (int k = channels; k < kChannelCount; ++k) inst.compiledChannelText[k].clear();
        inst.compiled = variablesOk && channelOk && state.compileDepth == 0 ? 1 : 0;
        if (inst.compiled) inst.targetCursor = inst.matchCursor = inst.moveVecCursor = -1;
        state.compileDepth = 0;
        return inst.compiled;
    }
    compileGroup(state, inst, inst.channelText, inst.compiledChannelText, channels, 0, nullptr);
    for (int k = channels; k < kChannelCount; ++k) inst.compiledChannelText[k].clear();

    inst.compiledSpecialText = inst.specialText.view();
    inst.hasTarget = holdsCall(inst.compiledSpecialText, "TARGET(");
    inst.hasMatch = holdsCall(inst.compiledSpecialText, "MATCH(");
    inst.hasMoveVec = holdsCall(inst.compiledSpecialText, "MOVEVEC(");
    // An empty special text still ends the pass (it sets `compiled`), without taking bytes.
    char none[1] = {};
    compileText(state, inst, inst.compiledSpecialText.empty() ? TextSpan(none, 0) : inst.compiledSpecialText.span(),
                kSpecialContext);
    state.compileDepth = 0;
    return inst.compiled;
}

}  // namespace

}  // namespace vantrix
