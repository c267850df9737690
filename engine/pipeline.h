// The evaluation pipeline: a compiled instance's working texts become numbers.
#ifndef VANTRIX_ENGINE_PIPELINE_H
#define VANTRIX_ENGINE_PIPELINE_H

#include "engine/family.h"
#include "engine/text.h"

namespace vantrix {

struct ExprInstance;
struct ModuleState;

// Rewrites a work buffer in place: run-time tokens and variable references, then every slot
// placeholder by its family's number. Returns 1 when the buffer may go to ExpressEval.
int evaluateText(ModuleState &state, ExprInstance &inst, TextSpan text, const EvalContext &ctx);
int evaluateText(ModuleState &state, ExprInstance &inst, TextSpan text, int frame, double x, double y,
                 double z, double time, int channel);

// ExpressEval of a work copy of a text (`text` ends within `capacity` bytes, which are all
// readable) after evaluateText; a text without "#" and "%" goes as it stands. 0 when
// evaluateText fails.
int evaluateTextCopy(ModuleState &state, ExprInstance &inst, const char *text, std::size_t capacity,
                     const EvalContext &ctx, double &value);

// ExpressEval of a text through the instance's record; 0 without an evaluator.
double expressEvaluate(const ExprInstance &inst, const char *text, double x, double y, double z, double time);

// The common order of the handlers. Returns 0 only when the instance has no evaluator.
int evaluateInstance(ModuleState &state, ExprInstance &inst, int frame, double time, double x, double y, double z);

// The steps of evaluateInstance, for handlers that use only some of them.
void evaluateVariables(ModuleState &state, ExprInstance &inst, int frame, double time, double x, double y,
                       double z);
void evaluateChannels(ModuleState &state, ExprInstance &inst, int channelCount, int frame, double time, double x,
                      double y, double z);
void applySpecialFunctions(ModuleState &state, ExprInstance &inst, const EvalContext &ctx);
int applyPointStep(ModuleState &state, ExprInstance &inst, const EvalContext &ctx);
void applyLimits(ExprInstance &inst, int channelCount) noexcept;
double applyChannelLimits(const ExprInstance &inst, int channel, double value) noexcept;

// Degrees in a rotation text hold when useDegrees % 10 == 1.
bool usesDegrees(const ExprInstance &inst) noexcept;
inline double degreesToRadians(double degrees) noexcept { return degrees * 6.283185307179586 * 0.002777777777777778; }
inline double radiansToDegrees(double radians) noexcept { return radians * 360.0 * 0.15915494309189535; }

// Deeper nesting of evaluateText (a time argument that names another slot, and so on)
// fails; user-typed placeholders could otherwise make two slots evaluate each other.
inline constexpr int kMaxEvaluateDepth = 32;

}  // namespace vantrix

#endif
