// The copy buffer's initial texts and its use as a template for new instances.
#include "engine/copy_buffer.h"

#include <string>

#include "engine/instance.h"

namespace vantrix {

// Fills each text with a hint that starts with "//", so an instance given these texts by
// applyTemplate compiles as if they were blank: the compiler cuts "//insert X channel expression
// here" at position 0.
CopyBuffer::CopyBuffer() {
    for (int k = 0; k < kChannelCount; ++k)
        channelText[k] = "//insert " + std::string(kChannelNames[k]) + " channel expression here";
    for (int k = 0; k < kVariableCount; ++k)
        variableText[k] = "//insert " + std::string(kVariableNames[k]) + " variable expression here";
    specialText = "//insert 'special' functions here";
    // The header gives this array no initial value, and UNSET is what marks a limit as absent.
    for (double &limit : limits) limit = UNSET;
}

// Does not test templateActive; that choice is the caller's.
void applyTemplate(const CopyBuffer &buffer, ExprInstance &inst) {
    for (int k = 0; k < kChannelCount; ++k) inst.channelText[k] = buffer.channelText[k].view();
    for (int k = 0; k < kVariableCount; ++k) inst.variableText[k] = buffer.variableText[k].view();
    inst.specialText = buffer.specialText.view();
    for (int k = 0; k < kCommentCount; ++k) inst.comments[k] = buffer.comments[k].view();
    for (int k = 0; k < kLimitCount; ++k) inst.limits[k] = buffer.limits[k];
    inst.useDegrees = buffer.useDegrees;
    inst.exwc = buffer.exwc;
    inst.rotContinuity = buffer.rotContinuity;
    inst.afterIK = buffer.afterIK;
    inst.evalPP = buffer.evalPP;
    // profScript holds pointers, so the lines are written only once allocProfScript succeeds; if
    // it fails, everything copied above stays.
    if (buffer.hasScript && allocProfScript(inst))
        for (int k = 0; k < kProfScriptLines; ++k) *inst.profScript[k] = buffer.script[k].view();
}

}  // namespace vantrix
