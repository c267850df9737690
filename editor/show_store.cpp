// Between the panel's controls and the instance's fields, in both directions.
#include "editor/editor.h"

namespace vantrix::editor {

namespace {

// The kinds a toggle stores for (the morph toggles and "Output in Degrees" have their own rules).
struct Toggle {
    // Member pointers let showInstance and storePanel walk the same table, so a toggle added here
    // is handled in both directions.
    ControlRef MainControls::*control;
    int ExprInstance::*field;
    bool motion, morph, channel;
};

constexpr Toggle kToggles[] = {
    {&MainControls::disable, &ExprInstance::disabled, true, true, true},
    {&MainControls::explicitWc, &ExprInstance::exwc, true, true, true},
    {&MainControls::afterIK, &ExprInstance::afterIK, true, false, true},
    {&MainControls::rotContinuity, &ExprInstance::rotContinuity, true, false, true},
};

// A kind that is neither Motion nor Morph uses the channel column. Where this is false the field
// is neither shown nor stored and keeps its value.
bool appliesTo(const Toggle &t, InstanceKind kind) {
    return kind == InstanceKind::Motion ? t.motion : kind == InstanceKind::Morph ? t.morph : t.channel;
}

}  // namespace

// Writes to the controls only and leaves the instance unchanged; storePanel is the way back.
void showInstance(InstancePanel &p) {
    ExprInstance &inst = *p.inst;
    PanelHost &ui = *p.ui;
    MainControls &c = p.c;
    const InstanceKind kind = inst.kind;
    for (const Toggle &t : kToggles)
        if (appliesTo(t, kind)) ui.setInt(c.*t.control, inst.*t.field ? 1 : 0);
    if (kind == InstanceKind::Channel) {
        // useDegrees packs two switches as decimal digits, units for rotInDeg and tens for
        // outputInDegrees: 11 sets both, 10 only the output one.
        ui.setInt(c.rotInDeg, inst.useDegrees % 10 == 1 ? 1 : 0);
        ui.setInt(c.outputInDegrees, (inst.useDegrees / 10) % 10 == 1 ? 1 : 0);
    } else {
        ui.setInt(c.rotInDeg, inst.useDegrees % 10 == 1 ? 1 : 0);
    }
    if (kind == InstanceKind::Morph)
        for (int bit = 0; bit < 3; ++bit) ui.setInt(c.morphToggle[bit], (inst.evalPP >> bit) & 1);
    for (int k = 0; k < channelTextCount(kind); ++k) ui.setText(c.channel[k], inst.channelText[k].view());
    if (c.special) ui.setText(c.special, inst.specialText.view());
    for (int k = 0; k < kCommentCount; ++k) ui.setText(c.comments[k], inst.comments[k].view());
    for (int k = 0; k < kVariableCount; ++k)
        if (p.variableField[k]) ui.setText(p.variableField[k], inst.variableText[k].view());
    for (int k = 0; k < kLimitCount; ++k) {
        if (!p.limitToggle[k]) continue;
        // UNSET means no limit. The field then shows 0.0 and is ghosted, and storePanel ignores
        // that 0.0 because the toggle is off.
        const bool set = inst.limits[k] != UNSET;
        ui.setInt(p.limitToggle[k], set ? 1 : 0);
        ui.setFloat(p.limitValue[k], set ? inst.limits[k] : 0.0);
        ui.ghost(p.limitValue[k], !set);
    }
    // The script buttons: on and runnable when the instance holds a script.
    const bool script = inst.profScriptBlock != nullptr;
    ui.setInt(c.script, script ? 1 : 0);
    // In debug mode both buttons keep the state they had.
    if (!p.editor->debugMode) {
        ui.ghost(c.runScript, !script);
        // Each refresh ghosts Revert, so code that wants it usable must enable it after calling
        // this.
        ui.ghost(c.revertScript, true);
    }
    ui.draw(p.main);
}

// Overwrites the instance with what the controls hold. The script toggle is not read, since
// showInstance derives it from profScriptBlock.
void storePanel(InstancePanel &p) {
    ExprInstance &inst = *p.inst;
    PanelHost &ui = *p.ui;
    MainControls &c = p.c;
    const InstanceKind kind = inst.kind;
    for (const Toggle &t : kToggles)
        if (appliesTo(t, kind)) inst.*t.field = ui.getInt(c.*t.control) ? 1 : 0;
    if (kind == InstanceKind::Channel)
        inst.useDegrees = (ui.getInt(c.rotInDeg) ? 1 : 0) + 10 * (ui.getInt(c.outputInDegrees) ? 1 : 0);
    else
        inst.useDegrees = ui.getInt(c.rotInDeg) ? 1 : 0;
    if (kind == InstanceKind::Morph) {
        // Rebuilt from zero so that a cleared toggle drops its bit: toggles 0 and 2 give 1 + 4 =
        // 5.
        inst.evalPP = 0;
        for (int bit = 0; bit < 3; ++bit)
            if (ui.getInt(c.morphToggle[bit])) inst.evalPP |= 1 << bit;
    }
    for (int k = 0; k < channelTextCount(kind); ++k)
        inst.channelText[k] = ui.text(c.channel[k], kExprTextCapacity);
    if (c.special) inst.specialText = ui.text(c.special, kSpecialTextCapacity);
    for (int k = 0; k < kCommentCount; ++k) inst.comments[k] = ui.text(c.comments[k], kExprTextCapacity);
    for (int k = 0; k < kVariableCount; ++k)
        if (p.variableField[k]) inst.variableText[k] = ui.text(p.variableField[k], kExprTextCapacity);
    // A toggle that is off stores UNSET and discards the number in the field.
    for (int k = 0; k < kLimitCount; ++k)
        if (p.limitToggle[k]) inst.limits[k] = ui.getInt(p.limitToggle[k]) ? ui.getFloat(p.limitValue[k]) : UNSET;
    // Changed texts compile again at the next evaluation.
    freeSlots(inst);
}

}  // namespace vantrix::editor
