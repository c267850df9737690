// The registry of live groups, channels and envelopes: the address set against a plain set
// over addresses that fold onto the same slots, and liveness of envelopes through their
// channels and of free envelopes.
#include "lwsim/model/pointer_set.h"
#include "lwsim/model/scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace lwsim {
namespace {

const void *address(uint64_t a) { return reinterpret_cast<const void *>(static_cast<uintptr_t>(a)); }

// Runs of neighbouring addresses, the same runs a table span apart (they meet in the same
// slots), and scattered ones; every third one erased again, then all looked up.
TEST(PointerSet, AgreesWithASetOverFoldingAddresses) {
    struct Layout {
        const char *what;
        uint64_t stride;  // between runs
        uint64_t step;    // inside a run
    };
    const Layout layouts[] = {{"neighbours", 0x1000, 16}, {"one span apart", uint64_t(1) << 24, 192},
                              {"far apart", uint64_t(1) << 36, 48}, {"scattered", 0, 0}};
    for (const Layout &l : layouts) {
        PointerSet set;
        std::set<const void *> plain;
        std::mt19937_64 random(7);
        std::vector<const void *> all;
        for (uint64_t run = 0; run < 200; ++run)
            for (uint64_t i = 0; i < 50; ++i) {
                const uint64_t a = l.stride ? 0x7f0000000000ull + run * l.stride + i * l.step
                                            : (random() & 0x7ffffffffff0ull) | 0x10;
                all.push_back(address(a));
                EXPECT_EQ(set.insert(address(a)), plain.insert(address(a)).second) << l.what;
            }
        EXPECT_FALSE(set.insert(all.front())) << l.what;  // already there
        EXPECT_FALSE(set.insert(nullptr)) << l.what;
        for (size_t i = 0; i < all.size(); i += 3) EXPECT_EQ(set.erase(all[i]), plain.erase(all[i])) << l.what;
        EXPECT_EQ(set.size(), plain.size()) << l.what;
        for (const void *p : all) ASSERT_EQ(set.count(p), plain.count(p)) << l.what;
        EXPECT_EQ(set.count(address(0x10)), plain.count(address(0x10))) << l.what;
    }
}

TEST(Registry, EnvelopesAreLiveWithTheirChannels) {
    Scene scene;
    Item *a = scene.addNull("A");
    ChannelGroup *group = scene.createGroup(nullptr, "Rig");
    Envelope *inGroup = scene.createEnvelope(group, "Lift", LWET_FLOAT);
    Envelope *free = scene.createEnvelope(nullptr, "Free", LWET_FLOAT);
    ASSERT_TRUE(inGroup && free);
    for (int c = 0; c < kMotionChannels; ++c) {
        EXPECT_TRUE(scene.isLive(&a->motionChannel(c)));
        EXPECT_TRUE(scene.isLive(&a->motionChannel(c).envelope()));
    }
    EXPECT_TRUE(scene.isLive(inGroup));
    EXPECT_TRUE(scene.isLive(free));
    EXPECT_FALSE(scene.isLive(static_cast<const Envelope *>(nullptr)));
    // An address inside a channel that is not its envelope is no envelope.
    const auto *channelAsEnvelope = reinterpret_cast<const Envelope *>(&a->motionChannel(0));
    EXPECT_FALSE(scene.isLive(channelAsEnvelope));

    EXPECT_FALSE(scene.destroyEnvelope(&a->motionChannel(0).envelope()));  // motion envelopes stay
    const Channel *lift = inGroup->channel();
    ASSERT_TRUE(scene.destroyEnvelope(inGroup));
    EXPECT_FALSE(scene.isLive(lift));
    EXPECT_FALSE(scene.isLive(inGroup));
    ASSERT_TRUE(scene.destroyEnvelope(free));
    EXPECT_FALSE(scene.isLive(free));

    const Envelope *gone = &a->motionChannel(3).envelope();
    scene.removeItem(a);
    EXPECT_FALSE(scene.isLive(gone));
}

}  // namespace
}  // namespace lwsim
