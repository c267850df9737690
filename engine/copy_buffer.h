// The module-wide copy of an instance's texts and options. The editor fills it; while it is
// marked as a template, every new instance starts from it.
#ifndef VANTRIX_ENGINE_COPY_BUFFER_H
#define VANTRIX_ENGINE_COPY_BUFFER_H

#include "engine/constants.h"

namespace vantrix {

struct ExprInstance;

struct CopyBuffer {
    ExprText channelText[kChannelCount];
    ExprText variableText[kVariableCount];
    SpecialText specialText;
    ExprText comments[kCommentCount];
    double limits[kLimitCount];
    int useDegrees = 0, exwc = 0, rotContinuity = 0, afterIK = 0, evalPP = 0;
    ScriptLine script[kProfScriptLines];
    bool hasScript = false;
    bool templateActive = false;   // the scene professors' template for new instances

    CopyBuffer();
};

// Copies the buffer's texts, comments, limits, options and script lines into the instance.
void applyTemplate(const CopyBuffer &buffer, ExprInstance &inst);

}  // namespace vantrix

#endif
