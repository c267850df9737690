/*
 * Evaluates the point functions and the texture functions, and turns the calls of the MORPH family
 * into registered slots that the text then refers to by placeholders. The two point evaluators
 * share one path: objectTable resolves the object and finds or builds its table, a point saved for
 * the same time may end the call early, and otherwise the index is checked, the point is carried
 * into the parent frame and storePoint writes it. Texture evaluation looks up the texture by name,
 * samples it at three computed coordinates and writes one component into the output text. The call
 * slot is the shared state: it holds the point tables, the last point with its time, and the
 * texture found.
 */
#include "functions/point_functions.h"

#include <cmath>
#include <string>

#include "engine/compiler.h"
#include "engine/errors.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "engine/sampling.h"
#include "functions/item_common.h"
#include "functions/point_table.h"
#include "functions/vector3.h"

namespace vantrix {

namespace {

constexpr const char *kFindTitle = "Vantrix - ERROR!";
constexpr const char *kTableTitle = "Vantrix ERROR!";
constexpr const char *kRangeTitle = "Vantrix: ERROR!";
constexpr const char *kUnknownObject = "Followpnt: Unable to find object %s";
constexpr const char *kMissingTexture = "Missing Texture %s for TEX() function";

// The two point functions share the table messages, with their own name in front.
struct PointFunctionTexts {
    // outOfRange must contain "%d": pointIndex looks for it and replaces it, and
    // std::string::replace throws when the search finds nothing.
    const char *empty, *noMemory, *outOfRange;
};
constexpr PointFunctionTexts kFollowTexts = {"FOLLOWPNT: empty object", "FOLLOWPNT: unable to allocate point database array",
                                             "FOLLOWPNT: Error - point out of range - %d"};
constexpr PointFunctionTexts kMorphPointTexts = {"MORPHPNT: empty object", "MORPHPNT: unable to allocate point database array",
                                                 "MORPHPNT: Error - point out of range - %d"};

// The slot's table of the object named by args[which] (cacheItem / cacheItem2), built on first
// use into buffer[which]; null after showing why.
PointTable *objectTable(ModuleState &state, ExprInstance &inst, CallSlot &slot, int which,
                        const PointFunctionTexts &texts, LWItemID &object) {
    const std::string_view name = slot.args[which].view();
    // The object is resolved on every call, even when its table already exists, because the caller
    // needs the id to sample the item's frame.
    object = which == 0 ? resolveItemRef(state, inst, slot, name) : resolveItemRef2(state, inst, slot, name);
    if (!object) {
        itemError(state, inst, kFindTitle, kUnknownObject, name);
        return nullptr;
    }
    if (PointTable *table = slotPointTable(slot, which)) return table;
    PointTableFailure failure = PointTableFailure::None;
    PointTable *table = readPointTable(inst.host.objectInfo, object, failure);
    if (!table) {
        // A mesh that is missing and a mesh without points share the "empty" text; only a failed
        // allocation has its own. Null is returned whether or not the message is shown.
        if (state.reportErrors)
            showError(state, inst, kTableTitle, failure == PointTableFailure::NoMemory ? texts.noMemory : texts.empty);
        return nullptr;
    }
    // From here the slot owns the table, and the next call with the same `which` takes it from
    // there without reading the mesh again.
    slot.buffer[which] = table;
    return table;
}

// The point number argument truncated toward zero; false (and the message) outside the tables.
bool pointIndex(ModuleState &state, ExprInstance &inst, const CallSlot &slot, int arg, const EvalContext &ctx,
                int count, const PointFunctionTexts &texts, int &index) {
    double number = 0;
    if (!evaluateArgument(state, inst, slot, arg, ctx, number)) return false;
    const double truncated = std::trunc(number);
    // The upper bound is exclusive: with 8 points, 7.9 becomes 7 and is accepted, while 8 is
    // refused. Truncation toward zero turns -0.5 into -0.0, which passes as point 0, and -1 fails.
    // A NaN fails both comparisons and so ends in the message, and the cast below sees only values
    // that fit.
    if (truncated >= 0 && truncated < count) {
        index = static_cast<int>(truncated);
        return true;
    }
    if (state.reportErrors) {
        // A number far outside int (or not a number) is shown clamped, never converted blindly.
        const long long shown = std::isnan(truncated) ? -1
                                : truncated > 2147483647.0 ? 2147483647LL
                                : truncated < -2147483648.0 ? -2147483648LL
                                                            : static_cast<long long>(truncated);
        std::string message(texts.outOfRange);
        message.replace(message.find("%d"), 2, std::to_string(shown));
        showError(state, inst, kRangeTitle, message.c_str());
    }
    return false;
}

// The point's base position carried into the frame of the object's parent at the time.
void pointInParentFrame(ModuleState &state, const ExprInstance &inst, LWItemID object, const PointEntry &entry,
                        double time, double out[3]) {
    // The frame is sampled at the evaluation time, so the point follows the object's motion, while
    // its place within the object stays the base position read from the mesh.
    const ItemFrame f = sampleItemFrame(state, inst, object, time);
    for (int k = 0; k < 3; ++k) out[k] = entry.position[static_cast<std::size_t>(k)];
    // localToParent changes `out` in place, so the base position has to be copied in first.
    localToParent(out, f.rotation, f.scaling, f.position, f.pivot, f.pivotRotation);
}

// The point result goes to X, Y, Z of the channels and is kept in the slot.
int storePoint(CallSlot &slot, ExprInstance &inst, const double point[3]) {
    for (int k = 0; k < 3; ++k) {
        // The channels take the result and scratch keeps the copy that reuseSavedPoint restores;
        // both must receive the same three values.
        inst.channelValues[CH_X + k] = point[k];
        slot.scratch[k] = point[k];
    }
    return 1;
}

// A saved point of this time is used again unless the instance is interactive.
bool reuseSavedPoint(CallSlot &slot, ExprInstance &inst, const EvalContext &ctx) {
    if (slot.cacheTime != ctx.time || inst.interactive) return false;
    for (int k = 0; k < 3; ++k) inst.channelValues[CH_X + k] = slot.scratch[k];
    return true;
}

// ---- The MORPH family's parser ---------------------------------------------------------------

struct MorphForm {
    // A slot's kind is this base plus the operation code, so the family and the operation can both
    // be read back from the one number.
    int base;           // first kind of the family
    int arguments;      // arguments the call takes
    const char *name;   // as the messages spell it
    const char *noStart;  // kept with the family's texts; a call is found by its "("
    const char *noEnd;
    const char *missing[3];  // the message for argument k + 2 missing
};

constexpr MorphForm kMorphForm = {kMorphKind, 2, "MORPH(",
                                  "Invalid syntax (no starting paren) for MORPH(object, value) function",
                                  "Invalid syntax (no ending paren) for MORPH(object, value) function",
                                  {"Invalid syntax (missing comma) for MORPH(object, value) function", nullptr, nullptr}};
constexpr MorphForm kEffectorForm = {
    kEffectorMorphKind, 4, "EMORPH(",
    "Invalid syntax (no starting paren) for EMORPH(object,effector,min_rad,max_rad) function",
    "Invalid syntax (no ending paren) for EMORPH(object,effector,min_rad,max_rad) function",
    {"Invalid syntax (missing 1st comma/param) for EMORPH(object,effector,min_rad,max_rad) function",
     "Invalid syntax (missing 2nd comma/param) for EMORPH(object,effector,min_rad,max_rad) function",
     "Invalid syntax (missing 3rd comma/param) for EMORPH(object,effector,min_rad,max_rad) function"}};
// TXMORPH(object, texture, strength): the morph handler reads the texture from argument 2 and
// the strength from argument 3; the messages keep the family's own wording.
constexpr MorphForm kTextureForm = {kTextureMorphKind, 3, "TXMORPH(",
                                    "Invalid syntax (no starting paren) for TXMORPH(object, value) function",
                                    "Invalid syntax (no ending paren) for MORPH(object, value) function",
                                    {"Invalid syntax (missing comma) for TXMORPH(object, value) function",
                                     "Invalid syntax (missing comma) for TXMORPH(object, value) function", nullptr}};

// The combine operation written before the name: "+" 0, "*" 1, "-" 2, "/" 3, "&" or none 4, "^" 5.
struct MorphOperation {
    char sign;
    int code;
};
// The codes are added to a family's base kind, so they have to stay within 0 .. kMorphOperations -
// 1; a larger one would fall outside the range that isMorphKind accepts.
constexpr MorphOperation kMorphOperationsTable[] = {{'+', 0}, {'*', 1}, {'-', 2}, {'/', 3}, {'&', 4}, {'^', 5}};
constexpr int kDefaultMorphOperation = 4;

void showMorphError(ModuleState &state, const ExprInstance &inst, const char *text) {
    showError(state, inst, nullptr, text);
}

}  // namespace

// Tests each family's block of kMorphOperations consecutive kinds. Kind 39 lies in 37 .. 42, so
// the base is 37 and the operation 39 - 37 = 2, a "-". When the answer is false, `base` is left
// unchanged.
bool isMorphKind(int kind, int *base) noexcept {
    for (int b : {int(kMorphKind), int(kEffectorMorphKind), int(kTextureMorphKind)})
        if (kind >= b && kind < b + kMorphOperations) {
            if (base) *base = b;
            return true;
        }
    return false;
}

// Replaces the calls one at a time, searching from the start of the text again after each
// replacement. Returns 1 when no call is left, and 0 after a syntax error, an argument that does
// not compile or a slot that cannot be registered; calls replaced before the failure stay
// replaced.
int parseMorph(ModuleState &state, ExprInstance &inst, TextSpan text, const ParserRow &, int context) {
    if (inst.compiled) return 1;
    // Found by "MORPH(": MORPHPNT( is another function.
    constexpr std::string_view kKey = "MORPH";
    // The bound guarantees an end even if replacing a call should leave "MORPH(" in the text;
    // running out of passes counts as a failure.
    for (std::size_t pass = 0; pass <= text.capacity(); ++pass) {
        const std::string_view current = text.view();
        const std::size_t key = current.find("MORPH(");
        if (key == std::string_view::npos) return 1;
        // The letters before the key choose the family, the sign before them the operation.
        std::size_t nameStart = key;
        const MorphForm *form = &kMorphForm;
        // "TX" is tested before the single "E", and the start of the name moves back over the
        // prefix so that the sign is looked for in front of the whole name. In "*TXMORPH(a,b,1)"
        // the key is found at 3 and the name starts at 1, so the sign is read at 0: operation 1,
        // kind 82 + 1 = 83.
        if (key >= 2 && current.substr(key - 2, 2) == "TX") {
            form = &kTextureForm;
            nameStart = key - 2;
        } else if (key >= 1 && current[key - 1] == 'E') {
            form = &kEffectorForm;
            nameStart = key - 1;
        }
        int operation = kDefaultMorphOperation;
        std::size_t callStart = nameStart;
        if (nameStart >= 1)
            for (const MorphOperation &op : kMorphOperationsTable)
                if (current[nameStart - 1] == op.sign) {
                    operation = op.code;
                    // The sign belongs to the call and is replaced together with it; left in the
                    // text, it would act as an ordinary operator in front of the placeholder.
                    callStart = nameStart - 1;
                }
        const std::size_t open = key + kKey.size();
        // The search starts just behind the opening parenthesis, so parentheses nested in the
        // arguments are matched before the one that closes the call.
        const std::size_t close = matchingParen(current, open + 1);
        if (close == std::string_view::npos) {
            showMorphError(state, inst, form->noEnd);
            return 0;
        }
        std::string_view parts[kMaxCallArgs];
        const int count = splitArguments(current.substr(open + 1, close - open - 1), parts, kMaxCallArgs);
        // Argument 0 is not checked here. Argument k + 1 has its message at missing[k - 1], and a
        // form without one for that place falls back to its first message.
        for (int k = 1; k < form->arguments; ++k)
            if (count <= k || parts[k].empty()) {
                showMorphError(state, inst, form->missing[k - 1] ? form->missing[k - 1] : form->missing[0]);
                return 0;
            }
        CallSlot record;
        blankSlot(record);
        record.kind = form->base + operation;
        // Bounds the copy to the size of both arrays whatever count comes back. Arguments beyond
        // those the form requires are kept and compiled too.
        const int used = count < kMaxCallArgs ? count : kMaxCallArgs;
        for (int k = 0; k < used; ++k) record.args[k] = parts[k];
        // The target and the effector are names; the values are expressions.
        for (int k = 1; k < used; ++k) {
            const bool name = form == &kEffectorForm ? k == 1 : form == &kTextureForm ? k == 1 : false;
            // The loop starts at 1, so the target name is never compiled; argument 1 is also
            // skipped for EMORPH and TXMORPH, where it is the effector or the texture.
            if (!name && !compileText(state, inst, record.args[k].span(), context)) return 0;
        }
        const int index = registerSlot(state, inst, record);
        if (index < 0) return 0;
        // This has to come last: `current` and `parts` are views into the text being rewritten.
        // The range runs from the sign, if there is one, through the closing parenthesis.
        replaceByPlaceholder(text, callStart, close + 1, index);
    }
    return 0;
}

int evaluateFollowPoint(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan, std::string_view,
                        std::string_view, const EvalContext &ctx) {
    LWItemID object = nullptr;
    // The table comes before the saved point is tried, so an object that can no longer be resolved
    // makes the call fail even at a time already evaluated.
    PointTable *table = objectTable(state, inst, slot, 0, kFollowTexts, object);
    if (!table) return 0;
    if (reuseSavedPoint(slot, inst, ctx)) return 1;
    slot.cacheTime = ctx.time;
    int index = 0;
    if (!pointIndex(state, inst, slot, 1, ctx, table->size(), kFollowTexts, index)) return 0;
    double point[3];
    pointInParentFrame(state, inst, object, table->points[static_cast<std::size_t>(index)], ctx.time, point);
    return storePoint(slot, inst, point);
}

int evaluateMorphPoint(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan, std::string_view,
                       std::string_view, const EvalContext &ctx) {
    LWItemID first = nullptr, second = nullptr;
    PointTable *a = objectTable(state, inst, slot, 0, kMorphPointTexts, first);
    if (!a) return 0;
    PointTable *b = objectTable(state, inst, slot, 1, kMorphPointTexts, second);
    if (!b) return 0;
    if (reuseSavedPoint(slot, inst, ctx)) return 1;
    slot.cacheTime = ctx.time;
    int index = 0;
    // One index is used in both tables, so the smaller one sets the limit: with 100 and 80 points,
    // 0 .. 79 are valid.
    const int count = a->size() < b->size() ? a->size() : b->size();
    if (!pointIndex(state, inst, slot, 2, ctx, count, kMorphPointTexts, index)) return 0;
    double amount = 0;
    if (!evaluateArgument(state, inst, slot, 3, ctx, amount)) return 0;
    double p1[3], p2[3], point[3];
    pointInParentFrame(state, inst, first, a->points[static_cast<std::size_t>(index)], ctx.time, p1);
    pointInParentFrame(state, inst, second, b->points[static_cast<std::size_t>(index)], ctx.time, p2);
    // Blends linearly from the first object's point to the second's. With x = 2 and x = 6, an
    // amount of 0.25 gives 1.5 + 1.5 = 3. The amount is not clamped, so 1.5 goes past the second
    // point, to 8.
    for (int k = 0; k < 3; ++k) point[k] = amount * p2[k] + (1 - amount) * p1[k];
    return storePoint(slot, inst, point);
}

const SharedTexture *findTexture(ModuleState &state, CallSlot &slot, std::string_view name) {
    // The name decides only until a texture has been found; after that the list is searched for
    // the remembered pointer and the name is no longer compared.
    for (const SharedTexture &t : state.textures)
        if (slot.cacheTexture ? t.texture == slot.cacheTexture : t.name.view() == name) {
            slot.cacheTexture = t.texture;
            return &t;
        }
    return nullptr;
}

int textureValue(ModuleState &state, const SharedTexture &texture, double time, int frame, const double position[3],
                 double &value, double rgb[3]) {
    // Without the hook there is nothing to sample and the result is 0. On this and on a failed
    // sample `value` is not written, so callers must check the return before using it.
    if (!state.textureHooks.evaluateTexture) return 0;
    double single = 0;
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (!state.textureHooks.evaluateTexture(state, texture.texture, time, frame, position, single, rgb)) return 0;
    constexpr int kValueKind = 3;
    if (texture.type == kValueKind) {
        // A value texture has no colour, so its single value fills all three components and TEXR,
        // TEXG and TEXB return the same number as TEX.
        rgb[0] = rgb[1] = rgb[2] = single;
        value = single;
    } else {
        // The plain mean, with equal weights: a colour of 0.2, 0.4, 0.6 gives 0.4.
        value = 0.3333333333333333 * (rgb[0] + rgb[1] + rgb[2]);
    }
    return 1;
}

int evaluateTexture(ModuleState &state, CallSlot &slot, ExprInstance &inst, TextSpan out, std::string_view before,
                    std::string_view after, const EvalContext &ctx) {
    const SharedTexture *texture = findTexture(state, slot, slot.args[0].view());
    if (!texture) return itemError(state, inst, nullptr, kMissingTexture, slot.args[0].view());
    double position[3];
    // Argument 0 is the texture's name, so the coordinates are arguments 1 .. 3; the first that
    // cannot be computed ends the call with nothing written.
    for (int k = 0; k < 3; ++k)
        if (!evaluateArgument(state, inst, slot, k + 1, ctx, position[k])) return 0;
    double value = 0, rgb[3];
    if (!textureValue(state, *texture, ctx.time, ctx.frame, position, value, rgb)) return 0;
    // The clamp keeps component - 1 within rgb: 0 selects the value itself, and 1 .. 3 select
    // rgb[0] .. rgb[2].
    const int component = slot.component < 0 ? 0 : slot.component > 3 ? 3 : slot.component;
    const double result = component == 0 ? value : rgb[component - 1];
    slot.value = result;
    writeSlotResult(out, before, result, after);
    return 1;
}

}  // namespace vantrix
