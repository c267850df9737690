// "Channel Info" and "Animation Envelopes" over a scene built in code: the group and channel
// walk, channel values with their handlers, envelopes and keys created by a module, and the
// envelope block written and read through the load and save states.
#include "lwhost/lwhost.h"
#include "lwsim/formats/lws/block_state.h"
#include "lwsim/runtime/host.h"
#include "lwsim/services/scene_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lwsim {
namespace {

// Runs the channel and envelope tables against a scene of two nulls, A and B, calling them through
// the host's function pointers as a module would. SetUp fills the scene, installs the services and
// only then looks the tables up; its fatal assertion keeps a test body from running with a null
// table. The helpers pass values by address in the type each tag expects and turn the id walks
// into lists of names. Changes made through one table, such as a new group or envelope, are then
// checked through the other.
class ChannelServices : public ::testing::Test {
protected:
    void SetUp() override {
        a = scene.addNull("A");
        b = scene.addNull("B");
        installSceneServices(host, scene);
        ci = static_cast<LWChannelInfo *>(Host::globalFunc(LWCHANNELINFO_GLOBAL, GFUSE_TRANSIENT));
        ef = static_cast<LWEnvelopeFuncs *>(Host::globalFunc(LWENVELOPEFUNCS_GLOBAL, GFUSE_TRANSIENT));
        ASSERT_TRUE(ci && ef);
    }

    // Key values go through the host as doubles, the shape and the envelope settings as ints.
    int keySet(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, double value) {
        // The address is that of a by-value parameter, so it is good only for the length of this
        // call.
        return ef->keySet(env, key, tag, &value);
    }
    // The shape must travel as an int; passing it through keySet would hand over the address of a
    // double.
    int shapeSet(LWEnvelopeID env, LWEnvKeyframeID key, int shape) { return ef->keySet(env, key, LWKEY_SHAPE, &shape); }
    int shapeGet(LWEnvelopeID env, LWEnvKeyframeID key, int *shape) { return ef->keyGet(env, key, LWKEY_SHAPE, shape); }
    int egSet(LWEnvelopeID env, int tag, int value) { return ef->egSet(env, nullptr, tag, &value); }
    int egGet(LWEnvelopeID env, int tag, int *value) { return ef->egGet(env, nullptr, tag, value); }

    // A null id starts the walk and each id is handed back to get the next one. The cap of 100
    // turns a walk that circles into a failed comparison instead of a hang.
    std::vector<std::string> groups(LWChanGroupID parent) {
        std::vector<std::string> out;
        for (LWChanGroupID g = ci->nextGroup(parent, nullptr); g && out.size() < 100; g = ci->nextGroup(parent, g))
            out.push_back(ci->groupName(g));
        return out;
    }
    std::vector<std::string> channels(LWChanGroupID group) {
        std::vector<std::string> out;
        for (LWChannelID c = ci->nextChannel(group, nullptr); c && out.size() < 100; c = ci->nextChannel(group, c))
            out.push_back(ci->channelName(c));
        return out;
    }
    // Gives null when no name matches exactly, so a test that uses the result should expect the
    // name to be there.
    LWChannelID channelNamed(LWChanGroupID group, const std::string &name) {
        for (LWChannelID c = ci->nextChannel(group, nullptr); c; c = ci->nextChannel(group, c))
            if (name == ci->channelName(c)) return c;
        return nullptr;
    }

    Host host;
    Scene scene;
    Item *a, *b;
    LWChannelInfo *ci = nullptr;
    LWEnvelopeFuncs *ef = nullptr;
};

TEST_F(ChannelServices, GroupsAndChannelsAreWalked) {
    LWChanGroupID custom = ef->createGroup(nullptr, "Rig");
    LWChanGroupID inner = ef->createGroup(custom, "Arms");
    ASSERT_TRUE(custom && inner);
    // The items' own groups come first, in scene order, then the created ones. Arms is missing
    // because a walk stays on one level.
    EXPECT_EQ(groups(nullptr), (std::vector<std::string>{"A", "B", "Rig"}));
    EXPECT_EQ(groups(custom), std::vector<std::string>{"Arms"});
    EXPECT_EQ(ci->groupParent(inner), custom);
    EXPECT_EQ(ci->groupParent(custom), nullptr);
    // The first top-level group is the one of item A.
    LWChanGroupID ga = ci->nextGroup(nullptr, nullptr);
    EXPECT_EQ(channels(ga), (std::vector<std::string>{"Position.X", "Position.Y", "Position.Z", "Rotation.H",
                                                      "Rotation.P", "Rotation.B", "Scale.X", "Scale.Y", "Scale.Z"}));
    LWChannelID h = channelNamed(ga, "Rotation.H");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ci->channelParent(h), ga);
    EXPECT_EQ(ci->channelType(h), LWET_ANGLE);
    EXPECT_EQ(ci->channelType(channelNamed(ga, "Position.X")), LWET_DISTANCE);
    // No handler has been applied to the channel, so even the first server slot is empty.
    EXPECT_EQ(ci->server(h, LWCHANNEL_HCLASS, 1), nullptr);
    // Stale or foreign ids end the walk instead of being followed.
    int junk = 0;
    EXPECT_EQ(ci->nextGroup(nullptr, reinterpret_cast<LWChanGroupID>(&junk)), nullptr);
    EXPECT_EQ(ci->nextChannel(ga, reinterpret_cast<LWChannelID>(&junk)), nullptr);
    EXPECT_EQ(ci->channelName(reinterpret_cast<LWChannelID>(&junk)), nullptr);
    // The id of the destroyed group is kept on purpose: asking for its name afterwards must give
    // null.
    ef->destroyGroup(inner);
    EXPECT_EQ(groups(custom), std::vector<std::string>{});
    EXPECT_EQ(ci->groupName(inner), nullptr);
}

TEST_F(ChannelServices, ChannelEvaluateAndTheEnvelopeBehindIt) {
    Envelope &x = a->motionChannel(0).envelope();
    // Key takes the value before the time: the second key is 4 at time 2. The line rises by 2 a
    // second, which gives 1 at 0.5 and 3 at 1.5.
    x.setKeys({Key{0.0, 0.0, SHAPE_LINE}, Key{4.0, 2.0, SHAPE_LINE}});
    LWChannelID cx = channelNamed(ci->nextGroup(nullptr, nullptr), "Position.X");
    EXPECT_DOUBLE_EQ(ci->channelEvaluate(cx, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(ci->channelEvaluate(cx, 1.5), 3.0);
    LWEnvelopeID env = ci->channelEnvelope(cx);
    EXPECT_DOUBLE_EQ(ef->evaluate(env, 1.0), 2.0);
    int count = 0;
    ASSERT_TRUE(egGet(env, LWENVTAG_KEYCOUNT, &count));
    EXPECT_EQ(count, 2);
    // This envelope belongs to the item, so destroy has to leave it alone; the value at 1.0 is
    // read again to show it.
    ef->destroy(env);  // the items' own channels stay
    EXPECT_DOUBLE_EQ(ef->evaluate(env, 1.0), 2.0);
}

// Keys: t 0 -> 1, t 1 -> 3, t 2 -> 2, all linear.
TEST_F(ChannelServices, KeysAreCreatedWalkedChangedAndRemoved) {
    LWChanGroupID g = ef->createGroup(nullptr, "Sliders");
    LWEnvelopeID env = ef->create(g, "Mix", LWET_FLOAT);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(channels(g), std::vector<std::string>{"Mix"});
    EXPECT_EQ(ci->channelType(channelNamed(g, "Mix")), LWET_FLOAT);
    // createKey takes the time before the value, the reverse of Key. The latest key is made first
    // so that the walk below proves ordering by time, not by creation.
    LWEnvKeyframeID k2 = ef->createKey(env, 2.0, 2.0);
    LWEnvKeyframeID k0 = ef->createKey(env, 0.0, 1.0);
    LWEnvKeyframeID k1 = ef->createKey(env, 1.0, 3.0);
    // Linear shapes make the values between keys simple averages: (1 + 3) / 2 = 2 at 0.5 and (3 +
    // 2) / 2 = 2.5 at 1.5.
    for (LWEnvKeyframeID k : {k0, k1, k2}) ASSERT_TRUE(shapeSet(env, k, SHAPE_LINE));
    EXPECT_EQ(ef->nextKey(env, nullptr), k0);
    EXPECT_EQ(ef->nextKey(env, k0), k1);
    EXPECT_EQ(ef->nextKey(env, k2), nullptr);
    // From null, prevKey starts at the last key, as nextKey starts at the first; stepping past
    // either end gives null.
    EXPECT_EQ(ef->prevKey(env, nullptr), k2);
    EXPECT_EQ(ef->prevKey(env, k0), nullptr);
    EXPECT_EQ(ef->findKey(env, 1.0), k1);
    // findKey wants a key at that time and does not settle for a neighbour.
    EXPECT_EQ(ef->findKey(env, 1.5), nullptr);
    EXPECT_DOUBLE_EQ(ef->evaluate(env, 0.5), 2.0);
    EXPECT_DOUBLE_EQ(ef->evaluate(env, 1.5), 2.5);

    // Moving k1 past k2 reorders the walk.
    ASSERT_TRUE(keySet(env, k1, LWKEY_TIME, 3.0));
    // The ids survive the move: k1 still names the same key, now at time 3 and last in line.
    EXPECT_EQ(ef->nextKey(env, k0), k2);
    EXPECT_EQ(ef->nextKey(env, k2), k1);
    double v = 0;
    ASSERT_TRUE(ef->keyGet(env, k1, LWKEY_TIME, &v));
    EXPECT_EQ(v, 3.0);
    ASSERT_TRUE(ef->keyGet(env, k1, LWKEY_VALUE, &v));
    EXPECT_EQ(v, 3.0);

    // Parameters by shape: TCB tension, Hermite tangents, 2-D Bezier handles.
    ASSERT_TRUE(shapeSet(env, k0, SHAPE_TCB));
    ASSERT_TRUE(keySet(env, k0, LWKEY_TENSION, 0.5));
    ASSERT_TRUE(ef->keyGet(env, k0, LWKEY_TENSION, &v));
    EXPECT_EQ(v, 0.5);
    ASSERT_TRUE(shapeSet(env, k2, SHAPE_HERM));
    ASSERT_TRUE(keySet(env, k2, LWKEY_PARAM_1, -1.25));
    // Which parameters a key accepts depends on its current shape, so the shape is set before
    // them. The same tag is accepted below on a 2-D Bezier key.
    EXPECT_FALSE(keySet(env, k2, LWKEY_PARAM_3, 1.0));  // Hermite keys have two
    ASSERT_TRUE(shapeSet(env, k1, SHAPE_BEZ2));
    ASSERT_TRUE(keySet(env, k1, LWKEY_PARAM_3, 0.75));
    ASSERT_TRUE(ef->keyGet(env, k1, LWKEY_PARAM_3, &v));
    EXPECT_EQ(v, 0.75);

    // What does not fit is refused and changes nothing.
    EXPECT_FALSE(shapeSet(env, k0, 9));
    EXPECT_FALSE(shapeSet(env, k0, -1));
    EXPECT_FALSE(keySet(env, k0, LWKEY_VALUE, std::nan("")));
    EXPECT_FALSE(egSet(env, LWENVTAG_POSTBEHAVE, 6));
    // The key count can be read but not set; it changes only as keys are created and destroyed.
    EXPECT_FALSE(egSet(env, LWENVTAG_KEYCOUNT, 1));
    EXPECT_FALSE(ef->keyGet(env, reinterpret_cast<LWEnvKeyframeID>(uintptr_t(999)), LWKEY_VALUE, &v));
    // Starts at a number that is no shape, so a get that wrote nothing could not pass for a right
    // answer.
    int shape = -1;
    ASSERT_TRUE(shapeGet(env, k0, &shape));
    EXPECT_EQ(shape, SHAPE_TCB);

    ef->destroyKey(env, k2);
    EXPECT_EQ(ef->nextKey(env, k0), k1);
    ef->destroy(env);
    EXPECT_EQ(channels(g), std::vector<std::string>{});
    // The first key still held 1 at time 0, so a 0 here cannot come from keys left behind.
    EXPECT_EQ(ef->evaluate(env, 0.0), 0.0);          // a destroyed envelope answers nothing
    EXPECT_EQ(ef->createKey(env, 0.0, 1.0), nullptr);
}

TEST_F(ChannelServices, BehavioursAndVisibility) {
    LWEnvelopeID env = ef->create(nullptr, "Free", LWET_FLOAT);  // an envelope of no group
    ASSERT_NE(env, nullptr);
    ef->createKey(env, 0.0, 0.0);
    ef->createKey(env, 1.0, 1.0);
    // Changing shapes during the walk is fine because only a change of time reorders the keys.
    for (LWEnvKeyframeID k = ef->nextKey(env, nullptr); k; k = ef->nextKey(env, k))
        shapeSet(env, k, SHAPE_LINE);
    ASSERT_TRUE(egSet(env, LWENVTAG_POSTBEHAVE, BEH_REPEAT));
    // The keys span one second, so 1.25 wraps round to 0.25, where the line from 0 to 1 gives
    // 0.25.
    EXPECT_DOUBLE_EQ(ef->evaluate(env, 1.25), 0.25);
    ASSERT_TRUE(egSet(env, LWENVTAG_PREBEHAVE, BEH_RESET));
    // Reset gives 0 ahead of the first key; carrying the line on would give -0.5.
    EXPECT_DOUBLE_EQ(ef->evaluate(env, -0.5), 0.0);
    ASSERT_TRUE(egSet(env, LWENVTAG_POSTBEHAVE, BEH_LINEAR));
    // The slope of 1 goes on past the last key, so time 3 gives 3.
    EXPECT_DOUBLE_EQ(ef->evaluate(env, 3.0), 3.0);
    // Starts at 1 so that the 0 read back must have been written by the get.
    int v = 1;
    ASSERT_TRUE(egSet(env, LWENVTAG_VISIBLE, 0));
    ASSERT_TRUE(egGet(env, LWENVTAG_VISIBLE, &v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(egGet(env, LWENVTAG_POSTBEHAVE, &v));
    EXPECT_EQ(v, BEH_LINEAR);
}

TEST_F(ChannelServices, EnvelopesSaveAndLoadTheirBlock) {
    LWEnvelopeID env = ef->create(nullptr, "Src", LWET_FLOAT);
    LWEnvKeyframeID k = ef->createKey(env, 0.5, 2.0);
    shapeSet(env, k, SHAPE_STEP);
    ef->createKey(env, 1.5, -1.0);
    egSet(env, LWENVTAG_POSTBEHAVE, BEH_OSCILLATE);
    lws::TextSaveState out;
    // save, load and copy return null on success and an error message otherwise, which is why the
    // checks look inverted.
    ASSERT_EQ(ef->save(env, out.state()), nullptr);
    ASSERT_FALSE(out.lines().empty());
    EXPECT_EQ(out.lines().front(), "{ Envelope");
    EXPECT_EQ(out.lines().back(), "}");

    LWEnvelopeID copy = ef->create(nullptr, "Dst", LWET_FLOAT);
    lws::TextLoadState in(out.lines());
    ASSERT_EQ(ef->load(copy, in.state()), nullptr);
    // The times cover the stretch before the first key, both keys, the span between them, and two
    // points past the last key where the oscillation takes over.
    for (double t : {0.0, 0.5, 1.0, 1.5, 2.0, 2.75})
        EXPECT_DOUBLE_EQ(ef->evaluate(copy, t), ef->evaluate(env, t)) << "t " << t;
    int post = 0;
    egGet(copy, LWENVTAG_POSTBEHAVE, &post);
    EXPECT_EQ(post, BEH_OSCILLATE);

    LWEnvelopeID dup = ef->create(nullptr, "Dup", LWET_FLOAT);
    // The destination comes first. A null source is refused with a message.
    ASSERT_EQ(ef->copy(dup, env), nullptr);
    EXPECT_DOUBLE_EQ(ef->evaluate(dup, 1.5), -1.0);
    EXPECT_NE(ef->copy(dup, nullptr), nullptr);
}

// A block that is cut short or garbled is refused with a message; the envelope keeps its keys.
TEST_F(ChannelServices, DamagedBlocksLeaveTheEnvelopeAsItWas) {
    // In order: no lines, a key with no block around it, a count of 2 with one key and no closing
    // brace, a word for a number, two keys under a count of 1, a behaviour out of range, and a
    // negative count.
    const std::vector<std::vector<std::string>> blocks = {
        {},
        {"Key 1 0 0 0 0 0 0 0 0"},
        {"{ Envelope", "  2", "  Key 1 0 0 0 0 0 0 0 0"},
        {"{ Envelope", "  1", "  Key one 0 0 0 0 0 0 0 0", "}"},
        {"{ Envelope", "  1", "  Key 1 0 0 0 0 0 0 0 0", "  Key 2 1 0 0 0 0 0 0 0", "}"},
        {"{ Envelope", "  1", "  Key 1 0 0 0 0 0 0 0 0", "  Behaviors 1 9", "}"},
        {"{ Envelope", "  -3", "}"},
    };
    LWEnvelopeID env = ef->create(nullptr, "Keep", LWET_FLOAT);
    ef->createKey(env, 0.0, 7.0);
    for (const auto &lines : blocks) {
        // Each block gets a new reader. The well-formed first keys hold 1 at time 0, so reading 7
        // shows that a key parsed before the error was not kept.
        lws::TextLoadState in(lines);
        EXPECT_NE(ef->load(env, in.state()), nullptr) << (lines.empty() ? "(empty)" : lines.back());
        EXPECT_EQ(ef->evaluate(env, 0.0), 7.0);
    }
    EXPECT_NE(ef->load(env, nullptr), nullptr);
}

}  // namespace
}  // namespace lwsim
