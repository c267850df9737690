// equation.p as the host sees it: loaded from its file, its "Global" server "ExpressEval"
// activated with an LWGlobalService, and the record it hands back called as the engine calls it.
#include "lwhost/eval.h"
#include "lwhost/module.h"
#include "lwsim/runtime/host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// LW_BIN_DIR names the folder that holds the module. Without it the path is relative, so the tests
// then have to run from that folder.
std::string modulePath() {
    const char *bin = std::getenv("LW_BIN_DIR");
    return std::string(bin ? bin : ".") + "/equation.p";
}

class EquationModule : public ::testing::Test {
protected:
    // Each test gets its own Host and loads the module afresh. A failed ASSERT here keeps the test
    // body from running, so the bodies use server without checking it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.modules().loadFile(modulePath(), error)) << error;
        server = host.modules().find(LWGLOBALSERVICE_CLASS, EXPRESSEVAL_GLOBAL);
        ASSERT_NE(server, nullptr);
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed
    // activation that leaves data null therefore returns null, and callers assert on the pointer
    // before they use it.
    const ExpressEvalFuncs *activate() {
        LWGlobalService service{EXPRESSEVAL_GLOBAL, nullptr};
        EXPECT_EQ(host.activate(*server, LWGLOBALSERVICE_VERSION, &service), AFUNC_OK);
        return static_cast<const ExpressEvalFuncs *>(service.data);
    }

    lwsim::Host host;
    const lwsim::Server *server = nullptr;
};

TEST_F(EquationModule, PublishesTheEvaluatorAndItsSecondRecord) {
    auto globals = host.modules().ofClass(LWGLOBALSERVICE_CLASS);
    // Fatal, because the next lines index both elements.
    ASSERT_EQ(globals.size(), 2u);
    EXPECT_EQ(globals[0]->name, "ExpressEval");
    EXPECT_EQ(globals[1]->name, "ExpressEval 2");
}

// "ExpressEval 2" begins with the entries of "ExpressEval"; its memo entry gives what evaluate
// gives, for a memo kept across calls and for one set to 0 when the text changes.
TEST_F(EquationModule, TheSecondRecordsMemoEntryAnswersAsEvaluateDoes) {
    const ExpressEvalFuncs *funcs = activate();
    auto *funcs2 = static_cast<const ExpressEvalFuncs2 *>(lwsim::Host::globalFunc(EXPRESSEVAL2_GLOBAL, GFUSE_TRANSIENT));
    ASSERT_NE(funcs, nullptr);
    ASSERT_NE(funcs2, nullptr);
    EXPECT_EQ(funcs2->evaluate, funcs->evaluate);
    EXPECT_EQ(funcs2->check, funcs->check);
    EXPECT_EQ(funcs2->vocabulary, funcs->vocabulary);
    ASSERT_NE(funcs2->evaluateMemo, nullptr);
    // A writable array rather than a literal, so that a different text can later stand at the same
    // address.
    char text[32] = "sin(t)*2+x";
    unsigned long long memo = 0;
    for (int call = 0; call < 4; ++call)  // read, kept, then answered through the memo
        EXPECT_DOUBLE_EQ(funcs2->evaluateMemo(text, &memo, 1.0, 0, 0, 0.25 * call), std::sin(0.25 * call) * 2 + 1.0)
            << "call " << call;
    EXPECT_NE(memo, 0u);
    std::strcpy(text, "t*3");
    memo = 0;
    for (int call = 0; call < 3; ++call) EXPECT_DOUBLE_EQ(funcs2->evaluateMemo(text, &memo, 0, 0, 0, 2.0), 6.0);
    // A null text gives 0.0 even though memo was last used for "t*3", and a null memo pointer
    // still gets the text evaluated.
    EXPECT_EQ(funcs2->evaluateMemo(nullptr, &memo, 0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(funcs2->evaluateMemo("1+2", nullptr, 0, 0, 0, 0), 3.0);
}

TEST_F(EquationModule, ActivationHandsOutTheRecord) {
    const ExpressEvalFuncs *funcs = activate();
    ASSERT_NE(funcs, nullptr);
    ASSERT_NE(funcs->evaluate, nullptr);
    // With t = 0.5 this is -25 + 0.5 = -24.5; the next one is 1 + 2*3 = 7, so the product binds
    // first.
    EXPECT_DOUBLE_EQ(funcs->evaluate("-12.500000000*2+t", 0, 0, 0, 0.5), -24.5);
    EXPECT_DOUBLE_EQ(funcs->evaluate("x+y*z", 1, 2, 3, 0), 7.0);
    EXPECT_DOUBLE_EQ(funcs->evaluate("bessj(0,1)", 0, 0, 0, 0), 0.7651976865579666);
    // A malformed text gives 0.0, the same as a text whose value is zero; only check tells the two
    // apart.
    EXPECT_EQ(funcs->evaluate("1+", 0, 0, 0, 0), 0.0);
    EXPECT_EQ(funcs->evaluate(nullptr, 0, 0, 0, 0), 0.0);
    EXPECT_GE(funcs->vocabulary(), 30 + 55);
    // every activation hands out the same record
    EXPECT_EQ(activate(), funcs);
}

TEST_F(EquationModule, CheckReportsOnePlusOffsetAndMessage) {
    const ExpressEvalFuncs *funcs = activate();
    ASSERT_NE(funcs, nullptr);
    char msg[64];
    // Filled with 'x' so that the empty string expected after a success proves that check wrote
    // the terminator.
    std::memset(msg, 'x', sizeof msg);
    EXPECT_EQ(funcs->check("sin(t)*2", msg, sizeof msg), 0);
    EXPECT_STREQ(msg, "");
    // The unclosed parenthesis is at offset 2, hence 3. Counting from one keeps 0 free to mean
    // success, so an error at the very start returns 1.
    EXPECT_EQ(funcs->check("1+(2", msg, sizeof msg), 3);
    EXPECT_STREQ(msg, "Unclosed (");
    EXPECT_EQ(funcs->check("", msg, sizeof msg), 1);
    EXPECT_STREQ(msg, "Empty expression");
    EXPECT_EQ(funcs->check(nullptr, msg, sizeof msg), 1);
    EXPECT_STREQ(msg, "Empty expression");
}

TEST_F(EquationModule, CheckNeverWritesPastTheMessageBuffer) {
    const ExpressEvalFuncs *funcs = activate();
    ASSERT_NE(funcs, nullptr);
    char msg[8];
    std::memset(msg, 'x', sizeof msg);
    // A size of 5 leaves room for four characters and the terminator, so "Unma" fills msg[0] to
    // msg[4] and msg[5] must keep its 'x'. The position is still returned when there is no buffer
    // or its size is 0.
    EXPECT_EQ(funcs->check("1)", msg, 5), 2);
    EXPECT_STREQ(msg, "Unma");
    EXPECT_EQ(msg[5], 'x');
    EXPECT_EQ(funcs->check("1)", nullptr, 5), 2);
    EXPECT_EQ(funcs->check("1)", msg, 0), 2);
}

TEST_F(EquationModule, RefusesAnotherVersionAndAMissingLocal) {
    LWGlobalService service{EXPRESSEVAL_GLOBAL, nullptr};
    // A refused version must leave data null, so that a host can't pick up a record it didn't
    // agree on.
    EXPECT_EQ(host.activate(*server, LWGLOBALSERVICE_VERSION + 1, &service), AFUNC_BADVERSION);
    EXPECT_EQ(service.data, nullptr);
    EXPECT_EQ(host.activate(*server, LWGLOBALSERVICE_VERSION, nullptr), AFUNC_BADLOCAL);
}

// The engine binds the evaluator through the host's global lookup, in either use mode.
TEST_F(EquationModule, TheHostsGlobalLookupFindsIt) {
    // No call to activate() comes first: the lookup has to reach the record by name alone.
    auto *funcs = static_cast<const ExpressEvalFuncs *>(lwsim::Host::globalFunc("ExpressEval", GFUSE_ACQUIRE));
    ASSERT_NE(funcs, nullptr);
    EXPECT_EQ(lwsim::Host::globalFunc("ExpressEval", GFUSE_TRANSIENT), funcs);
    EXPECT_DOUBLE_EQ(funcs->evaluate("sin(_pi/2)*t", 0, 0, 0, 3.0), 3.0);
}

}  // namespace
