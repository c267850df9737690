// Items that read items at other times: a time that is no number fails its call, branching
// reads compute each (item, time) once within one evaluation, and a budget ends the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vantrix_session.h"

namespace vantrix::test {
namespace {

// "ExpressEval" that counts its evaluations: the work one evaluation did.
struct CountingEval {
    static inline long calls = 0;
    static double evaluate(const char *text, double x, double y, double z, double t) {
        ++calls;
        return expressEvalRecord()->evaluate(text, x, y, z, t);
    }
    static inline ExpressEvalFuncs record = {nullptr, nullptr, evaluate};
};

class NestedEvaluation : public ::testing::Test {
protected:
    NestedEvaluation() {
        vx.host().provide(EXPRESSEVAL_GLOBAL, &CountingEval::record);
        moduleState().reportErrors = 1;
    }
    ~NestedEvaluation() override {
        moduleState().interactive = 0;
        moduleState().reportErrors = 1;
        moduleState().nested.budget = NestedEvaluations::kDefaultBudget;
        moduleState().nested.keepValues = true;
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const std::string &m : vx.messages())
            if (m.rfind("error:", 0) == 0) out.push_back(m);
        return out;
    }
    VantrixSession vx;
};

// Each text reads the item's X at a time that is not finite: that call fails, the channel keeps
// its keyed value (7), one message names the argument, and the frame ends at once.
TEST_F(NestedEvaluation, ATimeThatIsNoNumberFailsTheCallOnce) {
    struct Case {
        const char *text;
        const char *argument;
    };
    const Case cases[] = {{"X=X(SELF,0/0)", "0/0"},
                          {"X=X(SELF,1/0)+1", "1/0"},
                          {"X=XW(SELF,-1/0)", "-1/0"},
                          {"X=Y(SELF,t*(0/0))", "t*(0/0)"}};
    for (const Case &c : cases) {
        VantrixSession session;
        session.host().provide(EXPRESSEVAL_GLOBAL, &CountingEval::record);
        moduleState().reportErrors = 1;
        lwsim::Item *ball = session.scene().addNull("Ball");
        setChannel(*ball, CH_X, 7.0);
        session.attach(*ball, {"VER=2", c.text, "EndofData"});
        CountingEval::calls = 0;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_NEAR(session.motionAt(*ball, frame).position[0], 7.0, 1e-12) << c.text;
        EXPECT_LT(CountingEval::calls, 20) << c.text;
        std::vector<std::string> shown;
        for (const std::string &m : session.messages())
            if (m.rfind("error:", 0) == 0) shown.push_back(m);
        EXPECT_EQ(shown, std::vector<std::string>{"error: Ball | Error, time is not a finite number - " +
                                                  std::string(c.argument)})
            << c.text;
    }
}

// I0 moves with t; every further item is the sum of the one before at t-1/30 and at t-2/30.
// Interactive mode turns the per-time caches off, so only the values kept within one evaluation
// stand between this chain and 2^N evaluations.
TEST_F(NestedEvaluation, BranchingReadsComputeEachItemAndTimeOnce) {
    constexpr int kItems = 22;
    moduleState().interactive = 1;
    std::vector<lwsim::Item *> items;
    for (int k = 0; k < kItems; ++k) {
        items.push_back(vx.scene().addNull("I" + std::to_string(k)));
        const std::string prev = "I" + std::to_string(k - 1);
        vx.attach(*items.back(), {"VER=2", k == 0 ? "X=t" : "X=X(" + prev + ",t-1/30)+X(" + prev + ",t-2/30)",
                                  "EndofData"});
    }
    // The same sums written directly, by frames.
    std::function<double(int, double)> expected = [&](int k, double frame) -> double {
        return k == 0 ? frame / 30.0 : expected(k - 1, frame - 1) + expected(k - 1, frame - 2);
    };
    for (double frame : {0.0, 10.0}) {
        CountingEval::calls = 0;
        const double x = vx.motionAt(*items.back(), frame).position[0];
        EXPECT_NEAR(x, expected(kItems - 1, frame), 1e-6 * std::fabs(x)) << frame;
        // Item k is asked for at k + 1 times: about kItems^2 / 2 evaluations, far below 2^21.
        EXPECT_LT(CountingEval::calls, 4 * kItems * kItems) << frame;
        for (int k : {1, 5, 12}) EXPECT_NEAR(vx.motionAt(*items[size_t(k)], frame).position[0], expected(k, frame),
                                             1e-6 * (1 + std::fabs(expected(k, frame))))
                                     << k;
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Reads of itself with no end: the items evaluated at one time stop past their shared budget
// of nested evaluations, one message says so, and the next frames stop as quickly.
TEST_F(NestedEvaluation, EndlessBranchingStopsAtTheBudgetWithOneMessage) {
    struct Case {
        const char *text;
        bool interactive;
        int items;
    };
    const Case cases[] = {{"X=X(SELF,t-1/30)+X(SELF,t-2/30)", false, 1},
                          {"X=X(SELF,t-1/30)+X(SELF,t-2/30)+X(SELF,t-3/30)", true, 1},
                          {"X=XW(SELF,t-1/30)+Y(SELF,t-2/30)", false, 1},
                          {"X=X(SELF,t-1/30)+X(SELF,t-2/30)", false, 4}};
    for (const Case &c : cases) {
        VantrixSession session;
        session.host().provide(EXPRESSEVAL_GLOBAL, &CountingEval::record);
        moduleState().reportErrors = 1;
        moduleState().interactive = c.interactive;
        moduleState().nested.budget = 2000;
        std::vector<lwsim::Item *> items;
        for (int k = 0; k < c.items; ++k) {
            items.push_back(session.scene().addNull(k ? "Ball" + std::to_string(k) : "Ball"));
            session.attach(*items.back(), {"VER=2", c.text, "EndofData"});
        }
        for (int frame = 0; frame < 3; ++frame) {
            CountingEval::calls = 0;
            for (lwsim::Item *item : items) {
                EXPECT_TRUE(std::isfinite(session.motionAt(*item, frame).position[0])) << c.text;
                EXPECT_LE(moduleState().nested.evaluations(), 2001) << c.text;
            }
            EXPECT_LT(CountingEval::calls, 20 * 2000 + 100 * c.items) << c.text;
        }
        std::vector<std::string> shown;
        for (const std::string &m : session.messages())
            if (m.rfind("error:", 0) == 0) shown.push_back(m);
        EXPECT_EQ(shown, std::vector<std::string>{std::string("error: Ball | ") + kTooManyNestedEvaluations}) << c.text;
        moduleState().interactive = 0;
    }
}

// A chain that reads each item one lag back stays exactly as it was: each value is the one
// before it a frame earlier plus one, down to the keyed item.
TEST_F(NestedEvaluation, LinearChainsKeepTheirValues) {
    constexpr int kItems = 12;
    std::vector<lwsim::Item *> items;
    items.push_back(vx.scene().addNull("Base"));
    keyChannel(*items[0], CH_X, {{0.0, 0.0}, {1.0, 3.0}});
    for (int k = 1; k < kItems; ++k) {
        items.push_back(vx.scene().addNull("C" + std::to_string(k)));
        const std::string prev = k == 1 ? "Base" : "C" + std::to_string(k - 1);
        vx.attach(*items.back(), {"VER=2", "X=X(" + prev + ",t-1/30)+1", "Y=X(SELF,t)*2", "EndofData"});
    }
    for (int interactive : {0, 1}) {
        moduleState().interactive = interactive;
        for (double frame : {15.0, 20.0}) {
            const lwsim::Motion m = vx.motionAt(*items.back(), frame);
            const double base = 3.0 * (frame - (kItems - 1)) / 30.0;
            EXPECT_NEAR(m.position[0], base + (kItems - 1), 1e-9) << interactive;
        }
    }
}

// Keeping values never changes them: scenes that reach one item and time along paths of
// different depths (one of them past the nesting limits) or that read items being evaluated
// give the same values as evaluating everything again.
TEST_F(NestedEvaluation, KeptValuesAreThoseOfEvaluatingAgain) {
    using Texts = std::vector<std::pair<std::string, std::string>>;  // item name, X text
    auto chain = [](const std::string &prefix, int count, const std::string &lag, const std::string &last) {
        Texts t;
        for (int k = 0; k < count; ++k)
            t.push_back({prefix + std::to_string(k),
                         "X=XW(" + prefix + std::to_string(k + 1) + "," + lag + ")+1"});
        t.push_back({prefix + std::to_string(count), last});
        return t;
    };
    struct Case {
        const char *what;
        Texts texts;
    };
    std::vector<Case> cases;
    {
        // D reads C0 directly and again at the end of a 15-item chain: there C0's 20 levels pass
        // the nesting limit. World positions: no value an instance just computed stands in.
        Texts t = chain("C", 20, "t-1/30", "X=t*3");
        Texts e = chain("E", 14, "t-1/30", "X=XW(C0,t-1/30)+100");
        t.insert(t.end(), e.begin(), e.end());
        t.push_back({"D", "X=XW(C0,t-15/30)+XW(E0,t)*1000"});
        cases.push_back({"one item and time at two depths", t});
    }
    cases.push_back({"items reading each other at the same time and a frame apart",
                     {{"P", "X=X(Q,t)+X(Q,t-1/30)+1"}, {"Q", "X=X(P,t)*0.5"}, {"R", "X=X(P,t-1/30)+X(Q,t-2/30)"}}});
    for (const Case &c : cases) {
        std::vector<double> got[2];
        for (int keep : {0, 1}) {
            VantrixSession session;
            moduleState().nested.keepValues = keep;
            moduleState().nested.budget = 1L << 40;
            std::vector<lwsim::Item *> items;
            for (const auto &[name, text] : c.texts) items.push_back(session.scene().addNull(name));
            for (size_t k = 0; k < items.size(); ++k) session.attach(*items[k], {"VER=2", c.texts[k].second, "EndofData"});
            for (int interactive : {0, 1}) {
                moduleState().interactive = interactive;
                for (double frame : {0.0, 3.0})
                    for (lwsim::Item *item : items) got[keep].push_back(session.motionAt(*item, frame).position[0]);
            }
            moduleState().interactive = 0;
        }
        ASSERT_EQ(got[0].size(), got[1].size());
        for (size_t i = 0; i < got[0].size(); ++i) EXPECT_EQ(got[1][i], got[0][i]) << c.what << " value " << i;
    }
}

}  // namespace
}  // namespace vantrix::test
