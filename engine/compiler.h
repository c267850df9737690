// The expression compiler: cuts comments, counts parentheses, replaces the scene tokens,
// checks the variable rule and turns every library call into a slot placeholder.
#ifndef VANTRIX_ENGINE_COMPILER_H
#define VANTRIX_ENGINE_COMPILER_H

#include "engine/text.h"

namespace vantrix {

struct ExprInstance;
struct ModuleState;

// Compiles the instance's texts into their working copies: variables A..R, the kind's
// channels, then the special text (not for Channel instances). Returns 1 when the instance
// ends compiled. A text that fails, and the texts after it in its group, are left empty.
int compilePass(ModuleState &state, ExprInstance &inst);

// Compiles one text in place under a slot context (0..8 channels, 9..26 variables, 100 the
// special text). Returns 1 or 0; a compiled instance returns 1 at once.
int compileText(ModuleState &state, ExprInstance &inst, TextSpan text, int context);

// Replaces the scene tokens (#ex, #srfex, #cname, #gname, #pname, #rndrstrt, ...) and sets
// itemNumber and itemNumberText from the driven item's name.
void replaceSceneTokens(ModuleState &state, ExprInstance &inst, TextSpan text);

// Deeper nesting than this fails the compile (the nesting is already bounded by the text's
// length; this keeps the stack small whatever the text).
inline constexpr int kMaxCompileDepth = 64;

}  // namespace vantrix

#endif
