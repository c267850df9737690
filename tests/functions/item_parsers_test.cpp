// The parsers of the item channel functions: every name is claimed by its own row of the
// binding order, with its kind, group, component and arguments; nested calls in times,
// shared slots, VTX references inside other calls, and the syntax messages.
#include <string>

#include "item_fixture.h"

namespace vantrix::test {
namespace {

// Compiles one text at a time against the instance of a single item and inspects what is left
// behind: the rewritten text, the call slots and the error log. The tests here never read a
// channel, so names such as Box or Sun stay plain argument texts and no item of that name is
// added.
class ItemParsers : public ItemFunctionTest {
protected:
    ItemParsers() {
        // Errors are logged under the name of the item that carries the instance, hence the "Ball
        // | " in front of each expected message.
        ball = vx.scene().addNull("Ball");
        // Attached without texts, so the slots that the tests count come from compile() alone.
        inst = &instance(attach(*ball, {}));
    }
    // Compiles one text under a context, as the compiler's top level does.
    int compile(const std::string &source, std::string &result, int context = 0) {
        ModuleState &state = moduleState();
        // Slots of the previous text are dropped first. Otherwise numbering would not start at
        // %000 again, and an equal call could share an old slot.
        freeSlots(*inst);
        state.compileDepth = 0;
        // Set again for every text, because the table of syntax errors expects a message from each
        // of its cases, not just from the first.
        state.reportErrors = 1;
        ExprText text(source);
        const int ok = compileText(state, *inst, text.span(), context);
        state.compileDepth = 0;
        // Copied out because the text buffer is local. It is filled in for a failed compile too,
        // so callers must look at the returned value first.
        result = std::string(text.view());
        return ok;
    }
    lwsim::Item *ball;
    ExprInstance *inst;
};

// Each source holds exactly one call, which is replaced by % and the three-digit number of its
// slot while the text around it stays. For example Y(Box,t-0.5)*2 becomes %000*2, and slot 0 holds
// component 1 with the arguments "Box" and "t-0.5".
TEST_F(ItemParsers, EveryNameBecomesASlotOfItsOwnRow) {
    struct Case {
        const char *source, *compiled;
        // Names may share two of these numbers and differ in the third: XW and XL have group 8 and
        // component 0 but kinds 0 and 23, and X, Y and Z differ only in the component.
        int kind, group, component;
        // The arguments in written order. Calls without an object, such as CAMZOOM, have their
        // time in arg0, and a call with a single argument leaves arg1 empty.
        const char *arg0, *arg1;
        int timeIsT;
    };
    const Case cases[] = {
        {"X(Box,t)", "%000", 0, 1, 0, "Box", "t", 1},
        {"Y(Box,t-0.5)*2", "%000*2", 0, 1, 1, "Box", "t-0.5", 0},
        {"Z(Box, t)", "%000", 0, 1, 2, "Box", " t", 0},  // only the exact text t is the current time
        {"H(Box,t)", "%000", 0, 5, 0, "Box", "t", 1},
        {"P(Box,t)", "%000", 0, 5, 1, "Box", "t", 1},
        {"B(Box,t)", "%000", 0, 5, 2, "Box", "t", 1},
        {"XS(Box,t)", "%000", 0, 6, 0, "Box", "t", 1},
        {"YS(Box,t)", "%000", 0, 6, 1, "Box", "t", 1},
        {"ZS(Box,t)", "%000", 0, 6, 2, "Box", "t", 1},
        {"XW(Box,t)", "%000", 0, 8, 0, "Box", "t", 1},
        {"YW(Box,t)", "%000", 0, 8, 1, "Box", "t", 1},
        {"ZW(Box,t)", "%000", 0, 8, 2, "Box", "t", 1},
        {"XL(Box,t)", "%000", 23, 8, 0, "Box", "t", 1},
        {"YL(Box,t)", "%000", 23, 8, 1, "Box", "t", 1},
        {"ZL(Box,t)", "%000", 23, 8, 2, "Box", "t", 1},
        {"UPX(Box,t)", "%000", 60, 0, 0, "Box", "t", 1},
        {"UPZ(Box,t)", "%000", 62, 0, 0, "Box", "t", 1},
        {"FORY(Box,t)", "%000", 64, 0, 0, "Box", "t", 1},
        {"RITX(Box,t)", "%000", 66, 0, 0, "Box", "t", 1},
        {"RITZ(Box,t)", "%000", 68, 0, 0, "Box", "t", 1},
        {"MOTX(Box,t)", "%000", 69, 0, 0, "Box", "t", 1},
        {"MOTZ(Box,t)", "%000", 71, 0, 0, "Box", "t", 1},
        {"OBJDIZ(Box,t)", "%000", 59, 0, 0, "Box", "t", 1},
        {"LIGHTCON(Sun,t)", "%000", 47, 0, 0, "Sun", "t", 1},
        {"LIGHTEDG(Sun,t)", "%000", 48, 0, 0, "Sun", "t", 1},
        {"LIGHTBLU(Sun,t)", "%000", 51, 0, 0, "Sun", "t", 1},
        {"CAMZOOM(t)", "%000", 52, 0, 0, "t", "", 0},  // the time is always computed
        {"CAMBLR(t+1)", "%000", 58, 0, 0, "t+1", "", 0},
        {"CAM2ZOOM(Cam,t)", "%000", 94, 0, 0, "Cam", "t", 1},
        {"CAM2BLR(Cam,t/2)", "%000", 100, 0, 0, "Cam", "t/2", 0},
        {"BONERH(Spine)", "%000", 46, 5, 0, "Spine", "", 0},
        {"BONERB(Spine)", "%000", 46, 5, 2, "Spine", "", 0},
        {"BONERX(Spine)", "%000", 46, 1, 0, "Spine", "", 0},
        {"BONERZ(Spine)", "%000", 46, 1, 2, "Spine", "", 0},
        {"BONERL(Spine)", "%000", 43, 1, 2, "Spine", "", 0},
        {"CHAN(Box.Position.X,t)", "%000", 77, 0, 0, "Box.Position.X", "t", 1},
        {"CHANVAL(t-1)", "%000", 101, 0, 0, "t-1", "", 0},
        // Object texts are kept as written: a name with parentheses, blanks and a comma-free
        // nesting, and VTX(...) inside a call whose name is not X.
        {"X(Null (2),t)", "%000", 0, 1, 0, "Null (2)", "t", 1},
        {"Y(VTX(Hand),t)+1", "%000+1", 0, 1, 1, "VTX(Hand)", "t", 1},
        {"2*X(VTX(Hand),t)", "2*%000", 0, 1, 0, "VTX(Hand)", "t", 1},
    };
    for (const Case &c : cases) {
        std::string compiled;
        ASSERT_EQ(compile(c.source, compiled), 1) << c.source;
        EXPECT_EQ(compiled, c.compiled) << c.source;
        // Also guards the VTX rows: the X( inside VTX(Hand) must not be claimed as a call of its
        // own, which would make a second slot.
        ASSERT_EQ(inst->slotCount, 1) << c.source;
        const CallSlot &slot = inst->slots[0];
        EXPECT_EQ(slot.kind, c.kind) << c.source;
        EXPECT_EQ(slot.group, c.group) << c.source;
        EXPECT_EQ(slot.component, c.component) << c.source;
        EXPECT_EQ(slot.args[0].view(), c.arg0) << c.source;
        EXPECT_EQ(slot.args[1].view(), c.arg1) << c.source;
        EXPECT_EQ(slot.timeIsT, c.timeIsT) << c.source;
    }
    // The log is not cleared between cases, so one check at the end covers all of them.
    EXPECT_TRUE(errors().empty());
}

// A call inside a time gets its slot before the call around it. In X(Box,Y(Box,t)+1) the Y call
// takes slot 0, the time of X is stored as "%000+1", and X itself takes slot 1, which leaves
// "%001" as the whole text.
TEST_F(ItemParsers, TimesAreCompiledAndEqualCallsShareASlot) {
    struct Case {
        const char *source, *compiled;
        // Calls with the same name and arguments count once: X(Box,t)+X(Box,t) needs one slot,
        // while another time or another component needs a second.
        int slots;
        const char *lastTime;  // args[1] (args[0] for CAM*) of the last slot
    };
    // Slot numbers follow the order in which names are claimed, not their place in the text. Only
    // calls of the same name are numbered from left to right.
    const Case cases[] = {
        {"X(Box,Y(Box,t)+1)", "%001", 2, "%000+1"},
        {"X(Box,t)+X(Box,t)", "%000+%000", 1, "t"},
        {"X(Box,t)+X(Box,t+1)", "%000+%001", 2, "t+1"},
        {"X(Box,t)+Y(Box,t)", "%000+%001", 2, "t"},
        {"X(Box,t)*XW(Box,t)", "%001*%000", 2, "t"},  // XW( is claimed before X(
        {"CAMZOOM(X(Box,t))", "%001", 2, "%000"},
        {"CHAN(Box.Position.X,Y(Box,t))", "%001", 2, "%000"},
    };
    for (const Case &c : cases) {
        std::string compiled;
        ASSERT_EQ(compile(c.source, compiled), 1) << c.source;
        EXPECT_EQ(compiled, c.compiled) << c.source;
        ASSERT_EQ(inst->slotCount, c.slots) << c.source;
        const CallSlot &last = inst->slots[c.slots - 1];
        // Kind 52 is CAMZOOM, the one call in this table whose time is its first argument.
        EXPECT_EQ(last.kind == 52 ? last.args[0].view() : last.args[1].view(), c.lastTime) << c.source;
    }
}

// A syntax error makes the compile return 0 and logs one message, even when the faulty call sits
// inside the time of a correct one.
TEST_F(ItemParsers, SyntaxErrorsNameTheFunctionAndFailTheText) {
    struct Case {
        const char *source, *message;
    };
    // In X(Box)+(1,2) the comma after the closing paren must not be taken for the missing one. The
    // leading ) in some texts keeps the numbers of opening and closing parens equal while the call
    // itself stays open.
    const Case cases[] = {
        {"X(Box)", "Invalid syntax (no comma) for X(object, time) function"},
        {"X(Box)+(1,2)", "Invalid syntax (no comma) for X(object, time) function"},
        {")+X(Box,t", "Invalid syntax (no ending paren) for X(object, time) function"},
        {"XL(Box)", "Invalid syntax (no comma) for XL(object, time) function"},
        {"MOTX(Box)", "Invalid syntax (no comma) for MOTX(object, time) function"},
        {"LIGHTCON(Sun)", "Invalid syntax (no comma) for LIGHTCON(object, time) function"},
        {")+OBJDIZ(Box,t", "Invalid syntax (no ending paren) for OBJDIZ(object, time) function"},
        {")+CAMZOOM(t", "Invalid syntax (no ending paren) for CAMZOOM(time) function"},
        {")+BONERX(Spine", "Invalid syntax (no ending paren) for BONERX(bone) function"},
        {"CHAN(Box.Position.X)", "Invalid syntax (not enough arguments) for CHAN() function"},
        {"CAM2ZOOM(t)", "Invalid syntax (not enough arguments) for CAM2ZOOM() function"},
        {"CHANVAL(t,1)", "Invalid syntax (too many arguments) for CHANVAL() function"},
        {"CHANVAL()", "Invalid syntax (no arguments) for CHANVAL() function"},
        {"X(Box,Y(Box))", "Invalid syntax (no comma) for Y(object, time) function"},  // in the time
    };
    for (const Case &c : cases) {
        vx.host().log().clear();
        std::string compiled;
        EXPECT_EQ(compile(c.source, compiled), 0) << c.source;
        // The whole list is compared, so a second message for the same text fails the case as
        // well.
        EXPECT_EQ(errors(), std::vector<std::string>{std::string("Ball | ") + c.message}) << c.source;
    }
}

}  // namespace
}  // namespace vantrix::test
