// Scene tokens, replaced once at compile time, and the item number taken from the name.
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/compiler.h"
#include "engine/instance.h"
#include "engine/module_state.h"
#include "engine/number_text.h"

namespace vantrix {

namespace {

// A replacement value may hold a token again (an item named "#ex"); the passes over the token
// list stop after this many, so such names expand a few times and then stay as they are.
constexpr int kMaxTokenPasses = 8;
// Bounds the walk up a channel group chain that a host could make circular.
constexpr int kMaxGroupDepth = 256;

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) noexcept {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

std::string_view trailingDigits(std::string_view name) noexcept {
    std::size_t begin = name.size();
    while (begin > 0 && isDigit(name[begin - 1])) --begin;
    return name.substr(begin);
}

// "Null (3)" gives 3 (the host's clone suffix, the last "(" in the name); otherwise the
// digits that end the name, after dropping ".lwo": "Ball12.lwo" gives 12, "Ball" nothing.
// At most the first seven digits are kept.
void takeItemNumber(ExprInstance &inst, std::string_view name) {
    std::string_view digits;
    if (const std::size_t open = name.rfind('('); open != std::string_view::npos) {
        std::size_t begin = open + 1;
        while (begin < name.size() && name[begin] == ' ') ++begin;
        std::size_t end = begin;
        while (end < name.size() && isDigit(name[end])) ++end;
        digits = name.substr(begin, end - begin);
    } else {
        if (endsWithIgnoringCase(name, ".lwo")) name.remove_suffix(4);
        digits = trailingDigits(name);
    }
    if (digits.size() > 7) digits = digits.substr(0, 7);
    inst.itemNumberText = digits;
    inst.itemNumber = 0;
    if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), inst.itemNumber);
}

struct ChannelNames {
    std::string channel, group, top, groupDigits;
};

ChannelNames channelNames(const ExprInstance &inst) {
    ChannelNames names;
    const LWChannelInfo *info = inst.host.channelInfo;
    if (!info || !inst.itemId) return names;
    auto text = [](const char *s) { return std::string(s ? s : ""); };
    const LWChannelID channel = drivenChannel(inst);
    if (info->channelName) names.channel = text(info->channelName(channel));
    LWChanGroupID group = info->channelParent ? info->channelParent(channel) : nullptr;
    if (!group || !info->groupName) return names;
    names.group = text(info->groupName(group));
    names.groupDigits = std::string(trailingDigits(names.group));
    LWChanGroupID top = group;
    for (int depth = 0; info->groupParent && depth < kMaxGroupDepth; ++depth) {
        LWChanGroupID parent = info->groupParent(top);
        if (!parent) break;
        top = parent;
    }
    names.top = text(info->groupName(top));
    return names;
}

// Replaces every occurrence of `token` by `value`, going on after each inserted value, so a
// value that holds the token is not expanded again in this pass.
bool replaceAll(TextSpan text, std::string_view token, std::string_view value) {
    bool replaced = false;
    for (std::size_t at = text.view().find(token); at != std::string_view::npos;
         at = text.view().find(token, at + value.size())) {
        text.replace(at, token.size(), value);
        replaced = true;
        if (at + value.size() >= text.size()) break;
    }
    return replaced;
}

}  // namespace

void replaceSceneTokens(ModuleState &, ExprInstance &inst, TextSpan text) {
    ChannelNames names;
    if (inst.kind == InstanceKind::Channel) {
        names = channelNames(inst);
        takeItemNumber(inst, names.top);
    } else {
        const char *name = inst.itemId && inst.host.itemInfo && inst.host.itemInfo->name
                               ? inst.host.itemInfo->name(inst.itemId)
                               : nullptr;
        takeItemNumber(inst, name ? name : "");
    }
    if (text.view().find('#') == std::string_view::npos) return;

    static const LWSceneInfo kNoScene{};
    const LWSceneInfo &scene = inst.sceneInfo ? *inst.sceneInfo : kNoScene;
    const std::string itemNumberText(inst.itemNumberText.view());
    auto integer = [](long long v) { return std::string(formatInteger(v).view()); };
    const struct {
        const char *lower, *upper;
        std::string value;
    } tokens[] = {
        {"#ex", "#EX", itemNumberText},
        {"#srfex", "#SRFEX", names.groupDigits},
        {"#cname", "#CNAME", names.channel},
        {"#gname", "#GNAME", names.group},
        {"#pname", "#PNAME", names.top},
        {"#rndrstrt", "#RNDRSTRT", integer(scene.frameStart)},
        {"#rndrend", "#RNDREND", integer(scene.frameEnd)},
        {"#rndrstep", "#RNDRSTEP", integer(scene.frameStep)},
        {"#frmwidth", "#FRMWIDTH", integer(scene.frameWidth)},
        {"#frmheight", "#FRMHEIGHT", integer(scene.frameHeight)},
        {"#frmaspect", "#FRMASPECT", std::string(formatFixed6(scene.pixelAspect).view())},
        {"#limregx1", "#LIMREGX1", integer(scene.limitedRegion[0])},
        {"#limregx2", "#LIMREGX2", integer(scene.limitedRegion[2])},
        {"#limregy1", "#LIMREGY1", integer(scene.limitedRegion[1])},
        {"#limregy2", "#LIMREGY2", integer(scene.limitedRegion[3])},
    };
    for (int pass = 0; pass < kMaxTokenPasses; ++pass) {
        bool replaced = false;
        for (const auto &token : tokens) {
            replaced |= replaceAll(text, token.lower, token.value);
            replaced |= replaceAll(text, token.upper, token.value);
        }
        if (!replaced) break;
    }
}

}  // namespace vantrix
