// Named channels (CHAN) found by their dotted paths, the driven channel's value (CHANVAL) in a
// Channel instance, and the item references of a Channel instance (SELF is the owner of its
// channel).
#include <string>

#include "functions/item_functions.h"
#include "item_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kPrinted = 1e-9;

class Channels : public ItemFunctionTest {
protected:
    Channels() {
        box = vx.scene().addNull("Box");
        keyChannel(*box, CH_X, {{0.0, 1.0}, {1.0, 3.0}});
        setChannel(*box, CH_Y, 4.0);
        rig = vx.scene().createGroup(nullptr, "Rig");
        lwsim::ChannelGroup *arm = vx.scene().createGroup(rig, "Arm");
        vx.scene().createEnvelope(arm, "Bend", LWET_FLOAT)->addKey(0.0, 0.75);
        vx.scene().createEnvelope(arm, "Twist.Amount", LWET_FLOAT)->addKey(0.0, -2.0);
        vx.scene().createEnvelope(rig, "Lift", LWET_FLOAT)->addKey(0.0, 6.0);
        vx.scene().createGroup(rig, "Position");  // a group named like the first half of a channel
        reader = vx.scene().addNull("Reader");
        setChannel(*reader, CH_X, -1.0);
        channels = static_cast<const LWChannelInfo *>(vx.host().lookup(LWCHANNELINFO_GLOBAL, GFUSE_TRANSIENT));
    }
    double valueOf(const std::string &text, double frame = 0) {
        lwsim::Item *r = vx.scene().addNull("Reader" + std::to_string(++readers));
        setChannel(*r, CH_X, -1.0);
        attach(*r, {"X=" + text});
        return channelAt(*r, CH_X, frame);
    }
    // A Channel instance on the channel, with its one text; evaluated at a time by the engine.
    double channelInstanceValue(lwsim::Channel &channel, const std::string &text, double time) {
        ModuleState &state = moduleState();
        ExprInstance *inst = create(state, InstanceKind::Channel, reinterpret_cast<LWItemID>(&channel));
        EXPECT_NE(inst, nullptr);
        if (!inst) return 0;
        inst->channelText[0] = text;
        inst->channelValues[0] = -1.0;
        const int compiled = compilePass(state, *inst);
        EXPECT_EQ(compiled, 1) << text;
        refreshSceneInfo(*inst);
        evaluateInstance(state, *inst, static_cast<int>(time * 30), time, 0, 0, 0);
        const double value = inst->channelValues[0];
        destroy(state, inst);
        return value;
    }
    lwsim::Item *box, *reader;
    lwsim::ChannelGroup *rig;
    const LWChannelInfo *channels;
    int readers = 0;
};

TEST_F(Channels, DottedPathsFindGroupsFromTheRootAndChannelNamesWithADot) {
    struct Case {
        const char *path, *group, *channel;  // null group: not found
    };
    const Case cases[] = {
        {"Box.Position.X", "Box", "Position.X"},
        {"Box.Rotation.H", "Box", "Rotation.H"},
        {"Rig.Lift", "Rig", "Lift"},
        {"Rig.Arm.Bend", "Arm", "Bend"},
        {"Rig.Arm.Twist.Amount", "Arm", "Twist.Amount"},
        {"Rig.Position.X", nullptr, nullptr},   // the group exists and holds no X
        {"Rig.Missing.Bend", nullptr, nullptr},  // Missing.Bend is no channel of Rig
        {"Rig.Missing.Other.Bend", nullptr, nullptr},  // a missing group before the last
        {"Position.X", nullptr, nullptr},        // no root group named Position
        {"X", nullptr, nullptr},                 // no dot
        {"", nullptr, nullptr},
        {"Box.position.x", nullptr, nullptr},    // names match byte for byte
        {"Box.Position.X.", nullptr, nullptr},
        {"a.b.c.d.e", nullptr, nullptr},         // four dots: walked, nothing there
        {"Rig.Arm.Bend.x.y.z", nullptr, nullptr},  // five dots
    };
    for (const Case &c : cases) {
        CallSlot slot;
        blankSlot(slot);
        slot.cacheItem = nullptr;
        const LWChannelID found = findChannel(*channels, slot, c.path);
        if (!c.group) {
            EXPECT_EQ(found, nullptr) << c.path;
            EXPECT_EQ(slot.cacheItem, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_STREQ(channels->channelName(found), c.channel) << c.path;
        EXPECT_STREQ(channels->groupName(channels->channelParent(found)), c.group) << c.path;
        EXPECT_EQ(slot.cacheItem, reinterpret_cast<LWItemID>(found)) << c.path;
        // Kept in the slot: asked again, the slot answers without a walk.
        EXPECT_EQ(findChannel(*channels, slot, "no.such.path"), found) << c.path;
    }
}

TEST_F(Channels, ChanReadsTheChannelAtItsTime) {
    struct Case {
        const char *text;
        double frame, expected;
    };
    const Case cases[] = {
        {"CHAN(Box.Position.X,t)", 15, 2.0},     {"CHAN(Box.Position.X,t-0.5)", 30, 2.0},
        {"CHAN(Box.Position.Y,t)", 0, 4.0},      {"CHAN(Rig.Arm.Bend,t)*4", 0, 3.0},
        {"CHAN(Rig.Arm.Twist.Amount,t)", 9, -2.0}, {"CHAN(Rig.Lift,X(Box,t))", 0, 6.0},
    };
    for (const Case &c : cases) EXPECT_NEAR(valueOf(c.text, c.frame), c.expected, kPrinted) << c.text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(Channels, UnknownChannelsAndChanvalOutsideAChannelInstanceAreReportedWithoutTitle) {
    struct Case {
        const char *text, *message;
    };
    const Case cases[] = {
        {"CHAN(X,t)", "Error, unknown channel - X"},
        {"CHAN(Box.Position.W,t)", "Error, unknown channel - Box.Position.W"},
        {"CHAN(a.b.c.d.e.f,t)", "Error, unknown channel - a.b.c.d.e.f"},
        {"CHANVAL(t)", "Error, CHANVAL only supported by Vtx_Channeler"},
    };
    for (const Case &c : cases) {
        vx.host().log().clear();
        moduleState().reportErrors = 1;
        EXPECT_NEAR(valueOf(c.text), -1.0, kPrinted) << c.text;
        EXPECT_NEAR(valueOf(c.text), -1.0, kPrinted) << c.text;
        EXPECT_EQ(errors(), std::vector<std::string>{std::string(" | ") + c.message}) << c.text;
    }
}

TEST_F(Channels, AChannelInstanceReadsItsChannelAndTakesItsOwnerAsSelf) {
    attach(*reader, {});  // activates the module, binding the host's services
    lwsim::Channel &boxX = box->motionChannel(CH_X);
    struct Case {
        const char *text;
        double time, expected;
    };
    const Case cases[] = {
        {"CHANVAL(t)", 0.5, 2.0},
        {"CHANVAL(t-0.5)*10", 1.0, 20.0},
        {"X(SELF,t)+100", 1.0, 103.0},      // SELF: the item that owns the channel
        {"Y(SELF,t)", 0.0, 4.0},
        {"X(ROOT,t)", 0.0, 1.0},
        {"CHAN(Box.Position.Y,t)", 0.0, 4.0},
    };
    for (const Case &c : cases) EXPECT_NEAR(channelInstanceValue(boxX, c.text, c.time), c.expected, kPrinted) << c.text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(Channels, ACustomChannelsInstanceHasNoOwnerForItsKeywords) {
    attach(*reader, {});
    lwsim::Channel *lift = rig->channels().front().get();
    ASSERT_EQ(lift->name(), "Lift");
    moduleState().reportErrors = 1;
    EXPECT_NEAR(channelInstanceValue(*lift, "CHANVAL(t)+1", 0), 7.0, kPrinted);
    // SELF names nothing: the text fails and the channel keeps what it had.
    EXPECT_NEAR(channelInstanceValue(*lift, "X(SELF,t)", 0), -1.0, kPrinted);
    EXPECT_EQ(errors(), std::vector<std::string>{"Lift | Error, unknown object - SELF"});
}

}  // namespace
}  // namespace vantrix::test
