// An instance whose item name, variables, channels and special text are arbitrary bytes is
// compiled and evaluated at a few times: nothing crashes, overruns or loops, every working text
// stays inside its capacity and the nesting counters come back to 0. Every line is also
// resolved as an item reference, from a motion and from a channel instance: the result is no
// item or an item of the scene.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "functions/families.h"
#include "engine/item_refs.h"
#include "fake_host.h"
#include "test_family.h"

namespace {

using namespace vantrix;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

template <typename Text>
void requireBounded(const Text &text) {
    require(std::memchr(text.c_str(), '\0', Text::kCapacity + 1) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);

    // Lines: the item name, then the texts A..R, X..ZS and the special text in turn.
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin <= rest.size() && lines.size() < 64;) {
        const std::size_t end = rest.find('\n', begin);
        lines.push_back(rest.substr(begin, (end == std::string_view::npos ? rest.size() : end) - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }

    test::FakeHost host;
    // One module state for the whole run, as in the module: its name cache table is made
    // once, and every instance created below empties the cache of the previous input.
    static ModuleState state{libraryFamilies()};
    host.bind(state);
    test::useTestFamily(state);
    test::testFamily.positions["Box"] = {1.0, 2.0, 3.0};
    test::testFamily.positions["bad"] = {0.0, 0.0, 0.0};
    state.options.slotCapacity = (options & 0x80) ? 3 : kDefaultSlotCapacity;

    // A small scene: a hierarchy, bones, a camera and a light, some named like the keywords.
    const LWItemID rig = host.addItem("Rig");
    const LWItemID hand = host.addItem("Hand_L", LWI_OBJECT, rig);
    const LWItemID bone = host.addItem("SELF", LWI_BONE, hand);
    host.addItem("Hand_L (2)", LWI_BONE, bone);
    host.renderCamera = host.addItem("Camera", LWI_CAMERA);
    host.addItem("VTX(Hand)", LWI_LIGHT);
    LWChanGroupID group = host.addGroup("Hand_L", nullptr);
    host.setItemGroup(hand, group);
    const LWChannelID channel = host.addChannel("Position.X", group);

    const InstanceKind kind = (options & 3) == 1 ? InstanceKind::Morph : InstanceKind::Motion;
    ExprInstance *inst = create(state, kind, host.addItem(std::string(lines[0])));
    require(inst != nullptr);
    inst->useDegrees = (options >> 2) & 1;
    inst->interactive = (options >> 3) & 1;
    if (options & 0x10) inst->limits[0] = 0.0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t k = (i - 1) % 28;
        if (k < 18) inst->variableText[k] = lines[i];
        else if (k < 27) inst->channelText[k - 18] = lines[i];
        else inst->specialText = lines[i];
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        state.reportErrors = 1;
        compilePass(state, *inst);
        require(state.compileDepth == 0);
        require(inst->slotCount >= 0 && inst->slotCount <= inst->slots.capacity());
        for (const ExprText &t : inst->compiledVariableText) requireBounded(t);
        for (const ExprText &t : inst->compiledChannelText) requireBounded(t);
        requireBounded(inst->compiledSpecialText);
        if (!inst->compiled) continue;
        for (double time : {0.0, 0.5, 0.5, -1.0}) {
            for (int k = 0; k < kChannelCount; ++k) inst->channelValues[k] = inst->hostValues[k] = k;
            evaluateInstance(state, *inst, static_cast<int>(time * 30), time, 1.0, 2.0, 3.0);
            require(state.evaluateDepth == 0);
        }
        freeSlots(*inst);
    }
    ExprInstance *channelInst = create(state, InstanceKind::Channel, reinterpret_cast<LWItemID>(channel));
    require(channelInst != nullptr);
    // The host names every item of its scene and nothing else.
    auto known = [&](LWItemID item) { return !item || state.host.itemInfo->name(item) != nullptr; };
    for (std::string_view line : lines) {
        for (ExprInstance *from : {inst, channelInst}) {
            CallSlot slot;
            blankSlot(slot);
            const LWItemID first = resolveItemRef(state, *from, slot, line);
            require(known(first) && slot.cacheItem == first);
            require(known(resolveItemRef2(state, *from, slot, line)));
        }
    }
    destroy(state, channelInst);
    destroy(state, inst);
    return 0;
}
