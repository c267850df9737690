// The channel handler drives one channel from its X text and variables, caches off; the
// Layout commands switch evaluation, error reporting and interactive mode, and open the
// editor on the first instance of a kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vantrix_session.h"

namespace vantrix::test {
namespace {

constexpr double kPi = 3.141592653589793;

// Each test gets a session of its own with one item, the ball, whose Y is the channel driven
// unless another item is given.
class ChannelHandler : public ::testing::Test {
protected:
    // A Vtx_Channeler instance on the ball's Y position channel, loaded from the lines.
    lwsim::HandlerAttachment *drive(const std::vector<std::string> &lines, lwsim::Item *item = nullptr) {
        // A null item means the ball. A failed attachment is recorded with its error text but does
        // not stop the test, so the caller may get null back.
        std::string error;
        lwsim::Item &target = item ? *item : *ball;
        lwsim::HandlerAttachment *h = vx.layout().attachToChannel(target.motionChannel(CH_Y), "Vtx_Channeler", lines, error);
        EXPECT_NE(h, nullptr) << error;
        return h;
    }
    // Takes a frame number, whereas keyChannel takes its key times in seconds.
    double yAt(double frame, lwsim::Item *item = nullptr) { return vx.motionAt(item ? *item : *ball, frame).position[1]; }
    // Returns only the command's status; the error text is dropped, and what a command tells the
    // user is read from vx.messages().
    int command(const char *name) {
        std::string error;
        return vx.layout().runGeneric(name, nullptr, error);
    }

    VantrixSession vx;
    // Must stay declared after vx: members are initialized in declaration order, and this one
    // already uses the session's scene.
    lwsim::Item *ball = vx.scene().addNull("Ball");
};

// Each case: the instance's lines, the keyed Y value, and what the channel receives.
TEST_F(ChannelHandler, TheXTextWithItsVariablesAndLimitsGivesTheChannelValue) {
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        double keyed, expected;
    };
    // With UseDegrees=10 the result 0.5 is taken as radians and arrives as about 28.648; with
    // UseDegrees=1 it arrives as 0.5. The limits act last: 1.5 becomes 1, -3 becomes 0, and an
    // incoming 4 without an X text becomes 1.
    const std::vector<Case> cases = {
        {"#def doubles the keyed value", {"X=#def*2"}, 1.5, 3.0},
        {"x is the incoming value", {"X=x+1"}, 2.0, 3.0},
        {"output in degrees: 0.5 turned into degrees", {"X=0.5", "UseDegrees=10"}, 0.0, 0.5 * 360 / (2 * kPi)},
        {"rotation texts in degrees alone do not convert", {"X=0.5", "UseDegrees=1"}, 0.0, 0.5},
        {"LIM1 clamps from above", {"X=1.5", "LIM0=0", "LIM1=1"}, 0.0, 1.0},
        {"LIM0 clamps from below", {"X=-3", "LIM0=0", "LIM1=1"}, 0.0, 0.0},
        {"limits apply to the incoming value of an empty text", {"LIM0=0", "LIM1=1"}, 4.0, 1.0},
        {"a variable feeds the X text", {"A=3", "X=#a+1"}, 0.0, 4.0},
        {"variables see the incoming value in x", {"A=x*10", "X=#a"}, 0.25, 2.5},
        {"an empty X text keeps the incoming value", {"A=7"}, 0.75, 0.75},
    };
    for (const Case &c : cases) {
        // A new item for each case keeps the instances of earlier cases off the channel under
        // test.
        lwsim::Item *item = vx.scene().addNull(c.what);
        setChannel(*item, CH_Y, c.keyed);
        std::vector<std::string> lines = {"VER=2"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back("EndofData");
        drive(lines, item);
        EXPECT_NEAR(yAt(0, item), c.expected, 1e-9) << c.what;
    }
}

TEST_F(ChannelHandler, ReadsOtherItemsAndFollowsTime) {
    lwsim::Item *box = vx.scene().addNull("Box");
    keyChannel(*box, CH_X, {{0.0, 0.0}, {1.0, 10.0}});
    drive({"VER=2", "X=X(Box,t)+t", "EndofData"});
    // Frame 15 is 0.5 seconds: the box is halfway to 10, which gives 5, and t adds 0.5.
    EXPECT_NEAR(yAt(15), 5.0 + 0.5, 1e-9);
    EXPECT_NEAR(yAt(30), 10.0 + 1.0, 1e-9);
}

TEST_F(ChannelHandler, ChanValReadsTheDrivenChannelOnlyInAChannelInstance) {
    keyChannel(*ball, CH_Y, {{0.0, 0.0}, {1.0, 3.0}});
    drive({"VER=2", "X=CHANVAL(t)*2", "EndofData"});
    // The keys give 1.5 at frame 15, and the text doubles it.
    EXPECT_NEAR(yAt(15), 3.0, 1e-9);  // the channel's own value at the time, before the handler

    lwsim::Item *mover = vx.scene().addNull("Mover");
    ASSERT_NE(vx.attach(*mover, {"VER=2", "X=CHANVAL(t)", "EndofData"}), nullptr);
    // The motion is evaluated for its side effect, the error message; the result is not needed.
    vx.motionAt(*mover, 0);
    bool reported = false;
    for (const std::string &m : vx.messages()) reported |= m.find("CHANVAL") != std::string::npos;
    EXPECT_TRUE(reported) << "a motion instance's CHANVAL is an error";
}

TEST_F(ChannelHandler, ChannelTokensNameTheChannelAndItsGroups) {
    // Surfaces / Chrome07 / Luminosity: a channel of a nested custom group.
    lwsim::ChannelGroup *surfaces = vx.scene().createGroup(nullptr, "Surfaces");
    ASSERT_NE(surfaces, nullptr);
    lwsim::ChannelGroup *chrome = vx.scene().createGroup(surfaces, "Chrome07");
    ASSERT_NE(chrome, nullptr);
    lwsim::Channel *luminosity = chrome->addChannel("Luminosity", 0);
    ASSERT_NE(luminosity, nullptr);
    std::string error;
    lwsim::HandlerAttachment *h =
        vx.layout().attachToChannel(*luminosity, "Vtx_Channeler", {"VER=2", "X=#srfex*10+0*t", "EndofData"}, error);
    ASSERT_NE(h, nullptr) << error;
    // The token gives the digits that end the group name Chrome07, so the text works out as 07*10
    // + 0*t = 70.
    EXPECT_DOUBLE_EQ(vx.scene().channelValue(luminosity, 0.0), 70.0);

    lwsim::HandlerAttachment *names =
        vx.layout().attachToChannel(*luminosity, "Vtx_Channeler", {"VER=2", "A=#cname #gname #pname #SRFEX", "EndofData"}, error);
    ASSERT_NE(names, nullptr) << error;
    // The value is discarded; the call makes the instance evaluate, so that its compiled text can
    // be read below.
    vx.scene().channelValue(luminosity, 0.0);
    ExprInstance &inst = VantrixSession::instance(*names);
    ASSERT_TRUE(inst.compiled);
    // The tokens run from the inside out: channel, its group, that group's parent, then the digits
    // of the group name. Index 0 is variable A.
    EXPECT_EQ(std::string(inst.compiledVariableText[0].view()), "Luminosity Chrome07 Surfaces 07");
}

TEST_F(ChannelHandler, ACompileFailureLeavesTheIncomingValue) {
    setChannel(*ball, CH_Y, 2.5);
    // The parenthesis is never closed, so the text gives no value and the keyed 2.5 passes
    // through.
    drive({"VER=2", "X=(1+", "EndofData"});
    EXPECT_DOUBLE_EQ(yAt(0), 2.5);
}

TEST_F(ChannelHandler, DisableAndEnableLeaveItemsKeyedThenDrivenAgain) {
    setChannel(*ball, CH_Y, 1.0);
    // The text ignores the incoming value, so a 1 can only be the keyed value and a 9 only the
    // expression.
    drive({"VER=2", "X=9", "EndofData"});
    EXPECT_DOUBLE_EQ(yAt(0), 9.0);

    EXPECT_EQ(command("*VTX:Disable_Vantrix"), AFUNC_OK);
    EXPECT_DOUBLE_EQ(yAt(1), 1.0);
    EXPECT_EQ(command("*VTX:Enable_Vantrix"), AFUNC_OK);
    EXPECT_DOUBLE_EQ(yAt(2), 9.0);

    const std::vector<std::string> expected = {"info: Vantrix is now Disabled | Enjoy your Stop-over!",
                                               "info: Vantrix is now Enabled! | Enjoy your Journey!"};
    // Comparing the whole list also proves that nothing else was reported and that the order is
    // right.
    EXPECT_EQ(vx.messages(), expected);
}

TEST_F(ChannelHandler, OneErrorIsShownUntilErrorsAreRestarted) {
    lwsim::Item *a = vx.scene().addNull("A");
    lwsim::Item *b = vx.scene().addNull("B");
    // Two instances with different missing names show that the limit of one error spans instances:
    // the second item's failure stays silent although its message would be new.
    vx.attach(*a, {"VER=2", "X=X(Nobody,t)", "EndofData"});
    vx.attach(*b, {"VER=2", "X=X(Nowhere,t)", "EndofData"});
    auto errors = [&] {
        int n = 0;
        // Only messages that begin with "error:" count, so an info message from the restart
        // command cannot change the number.
        for (const std::string &m : vx.messages()) n += m.rfind("error:", 0) == 0;
        return n;
    };
    vx.motionAt(*a, 0);
    vx.motionAt(*b, 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(command("*VTX:Restart_Vtx_Errors"), AFUNC_OK);
    // The second item still fails; after the restart its error is shown, raising the count from 1
    // to 2.
    vx.motionAt(*b, 1);
    EXPECT_EQ(errors(), 2);
}

TEST_F(ChannelHandler, InteractiveModeTurnsTheMotionCachesOff) {
    lwsim::Item *mover = vx.scene().addNull("Mover");
    lwsim::HandlerAttachment *h = vx.attach(*mover, {"VER=2", "X=t", "EndofData"});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(command("*VTX:Make_Vtx_Interactive"), AFUNC_OK);
    EXPECT_EQ(moduleState().interactive, 1);
    // The command sets the module's flag; the item is evaluated before the instance's own flag is
    // read, here and again after switching back.
    vx.motionAt(*mover, 0);
    EXPECT_EQ(VantrixSession::instance(*h).interactive, 1);
    EXPECT_EQ(command("*VTX:Make_Vtx_Not_Interactive"), AFUNC_OK);
    EXPECT_EQ(moduleState().interactive, 0);
    vx.motionAt(*mover, 1);
    EXPECT_EQ(VantrixSession::instance(*h).interactive, 0);
    const std::vector<std::string> expected = {"info: Vantrix is now in Interactive Mode | ",
                                               "info: Vantrix is now in NON-Interactive Mode | "};
    EXPECT_EQ(vx.messages(), expected);
}

TEST_F(ChannelHandler, AccessCommandsAnswerByKindWithoutAnInstance) {
    struct Case {
        const char *command;
        int status;
    };
    // The ball carries no handler, so each command meets a scene without instances. The motion
    // command still answers AFUNC_OK, so its status alone does not tell that an instance was
    // found.
    const Case cases[] = {{"*VTX:Global_Motion_Access", AFUNC_OK},
                          {"*VTX:Global_Morph_Access", AFUNC_BADVERSION},
                          {"*VTX:Global_Channl_Access", AFUNC_BADGLOBAL}};
    for (const Case &c : cases) EXPECT_EQ(command(c.command), c.status) << c.command;
}

TEST_F(ChannelHandler, AccessCommandsBringTheFirstInstanceOfTheirKindToTheHead) {
    lwsim::Item *mover = vx.scene().addNull("Mover");
    lwsim::HandlerAttachment *motion = vx.attach(*mover, {"VER=2", "X=1", "EndofData"});
    lwsim::HandlerAttachment *channel = drive({"VER=2", "X=1", "EndofData"});
    ASSERT_NE(motion, nullptr);
    ASSERT_NE(channel, nullptr);
    // The channel instance was attached last and heads the list. This start matters: were the
    // motion instance already first, the next command could do nothing and still pass.
    ASSERT_EQ(moduleState().instances, &VantrixSession::instance(*channel));  // newest first

    EXPECT_EQ(command("*VTX:Global_Motion_Access"), AFUNC_OK);
    EXPECT_EQ(moduleState().instances, &VantrixSession::instance(*motion));
    // The motion instance is at the head now, so this has to move the channel instance back in
    // front of it.
    EXPECT_EQ(command("*VTX:Global_Channl_Access"), AFUNC_OK);
    EXPECT_EQ(moduleState().instances, &VantrixSession::instance(*channel));
    // Neither instance is of the morph kind, so the answer is the same as in a scene without
    // instances.
    EXPECT_EQ(command("*VTX:Global_Morph_Access"), AFUNC_BADVERSION);
}

}  // namespace
}  // namespace vantrix::test
