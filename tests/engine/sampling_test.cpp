// Item state sampling over the simulated Layout's item info: the host's own answers, the
// composition of explicit world coordinates, and the time override around every query.
#include "engine/sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/instance.h"
#include "engine/module_state.h"
#include "lwsim/layout/layout_session.h"

namespace vantrix {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The host's item info, with the world position and the world-space axes answered wrongly
// on purpose, so that a result built from the local values is told apart from the host's.
// Every query also records the override the module had set while it ran.
struct Probe {
    static inline const LWItemInfo *real = nullptr;
    static inline ModuleState *state = nullptr;
    static inline std::vector<std::pair<LWItemID, double>> seen;  // (override item, time) per query
    static inline bool lie = true;

    static void param(LWItemID item, LWItemParam code, LWTime t, LWDVector out) {
        seen.emplace_back(state->timeOverride.item, state->timeOverride.time);
        if (lie && (code == LWIP_W_POSITION || code == LWIP_FORWARD)) {
            out[0] = out[1] = out[2] = 99.0;
            return;
        }
        real->param(item, code, t, out);
    }
};

class Sampling : public ::testing::Test {
protected:
    void SetUp() override {
        lwsim::LayoutOptions options;
        options.loadModules = false;
        session = std::make_unique<lwsim::LayoutSession>(options);
        lwsim::Scene &scene = session->scene();
        root = scene.addNull("Root");
        parent = scene.addNull("Parent");
        child = scene.addNull("Child");
        ASSERT_TRUE(scene.setParent(parent, root));
        ASSERT_TRUE(scene.setParent(child, parent));
        set(*root, {0, 10, 0}, {0, 0, 0}, {1, 1, 1});
        // Parent: at (1, 0, 0), heading 90 degrees, scaled 2, pivot (1, 0, 0).
        set(*parent, {1, 0, 0}, {kHalfPi, 0, 0}, {2, 2, 2});
        parent->setPivot({1, 0, 0});
        set(*child, {0, 0, 2}, {0, 0, 0}, {1, 1, 1});

        Probe::real = static_cast<const LWItemInfo *>(session->host().lookup(LWITEMINFO_GLOBAL, GFUSE_TRANSIENT));
        ASSERT_NE(Probe::real, nullptr);
        probe = *Probe::real;
        probe.param = Probe::param;
        Probe::state = &state;
        Probe::seen.clear();
        Probe::lie = true;
        state.host.itemInfo = &probe;
        inst = create(state, InstanceKind::Motion, child->id());
        ASSERT_NE(inst, nullptr);
    }
    void TearDown() override { destroy(state, inst); }

    static void set(lwsim::Item &item, lwsim::Vec3 pos, lwsim::Vec3 rot, lwsim::Vec3 scl) {
        for (int k = 0; k < 3; ++k) {
            item.motionChannel(k).envelope().addKey(0.0, pos[size_t(k)]);
            item.motionChannel(3 + k).envelope().addKey(0.0, rot[size_t(k)]);
            item.motionChannel(6 + k).envelope().addKey(0.0, scl[size_t(k)]);
        }
    }
    void expectOverrideCleared() const {
        EXPECT_EQ(state.timeOverride.item, nullptr);
        EXPECT_EQ(state.timeOverride.time, UNSET);
    }

    std::unique_ptr<lwsim::LayoutSession> session;
    lwsim::Item *root = nullptr, *parent = nullptr, *child = nullptr;
    LWItemInfo probe{};
    ModuleState state;
    ExprInstance *inst = nullptr;
};

#define EXPECT_VEC(v, x, y, z)          \
    do {                                \
        EXPECT_NEAR((v)[0], (x), 1e-9); \
        EXPECT_NEAR((v)[1], (y), 1e-9); \
        EXPECT_NEAR((v)[2], (z), 1e-9); \
    } while (0)

TEST_F(Sampling, WorldPositionOfAChildOfARotatedParent) {
    double out[3];
    inst->exwc = 0;
    sampleWorldPosition(state, *inst, child->id(), 0.0, out);
    EXPECT_VEC(out, 99, 99, 99);  // the host's answer, whatever it is

    // (0,0,2) - pivot (1,0,0) = (-1,0,2); x2 = (-2,0,4); heading 90 = (4,0,2); + (1,0,0);
    // then the root's (0,10,0).
    inst->exwc = 1;
    sampleWorldPosition(state, *inst, child->id(), 0.0, out);
    EXPECT_VEC(out, 5, 10, 2);
    expectOverrideCleared();

    // The host's own composition agrees with the module's.
    Probe::lie = false;
    inst->exwc = 0;
    sampleWorldPosition(state, *inst, child->id(), 0.0, out);
    EXPECT_VEC(out, 5, 10, 2);
}

TEST_F(Sampling, ItemWithoutParentIsAtItsPosition) {
    lwsim::Item *lone = session->scene().addNull("Lone");
    set(*lone, {3, -4, 7}, {0.3, 0.2, 0.1}, {5, 5, 5});
    double out[3];
    inst->exwc = 1;
    sampleWorldPosition(state, *inst, lone->id(), 0.0, out);
    EXPECT_VEC(out, 3, -4, 7);
}

TEST_F(Sampling, ParentSpacePointCarriedToWorld) {
    double point[3] = {0, 0, 2};
    parentSpaceToWorld(state, *inst, child->id(), 0.0, point);
    EXPECT_VEC(point, 5, 10, 2);
    double atOrigin[3] = {1, 0, 0};  // the parent's pivot lands on the parent's position
    parentSpaceToWorld(state, *inst, child->id(), 0.0, atOrigin);
    EXPECT_VEC(atOrigin, 1, 10, 0);
    expectOverrideCleared();
}

TEST_F(Sampling, AxesWithAndWithoutExplicitWorld) {
    struct Case {
        Axis axis;
        double x, y, z;
    };
    // Child unrotated; the parent scales by 2 and turns heading 90: forward (0,0,1) -> (2,0,0),
    // right (1,0,0) -> (0,0,-2), up (0,1,0) -> (0,2,0). Translation never applies.
    const Case cases[] = {{Axis::Forward, 2, 0, 0}, {Axis::Right, 0, 0, -2}, {Axis::Up, 0, 2, 0}};
    inst->exwc = 1;
    for (const Case &c : cases) {
        double out[3];
        sampleAxis(state, *inst, child->id(), 0.0, c.axis, out);
        EXPECT_VEC(out, c.x, c.y, c.z);
    }
    inst->exwc = 0;
    double out[3];
    sampleAxis(state, *inst, child->id(), 0.0, Axis::Forward, out);
    EXPECT_VEC(out, 99, 99, 99);
    expectOverrideCleared();
}

TEST_F(Sampling, OverrideHoldsTheQueriedItemAndTimeDuringEachQuery) {
    double out[3];
    sampleParam(state, *inst, parent->id(), LWIP_ROTATION, 1.25, out);
    EXPECT_VEC(out, kHalfPi, 0, 0);
    ASSERT_EQ(Probe::seen.size(), 1u);
    EXPECT_EQ(Probe::seen[0].first, parent->id());
    EXPECT_EQ(Probe::seen[0].second, 1.25);
    expectOverrideCleared();

    Probe::seen.clear();
    inst->exwc = 1;
    sampleWorldPosition(state, *inst, child->id(), 0.5, out);
    // The child's position, then five values of each of the two ancestors, all at 0.5.
    ASSERT_EQ(Probe::seen.size(), 11u);
    for (const auto &[item, time] : Probe::seen) EXPECT_EQ(time, 0.5);
    EXPECT_EQ(Probe::seen.front().first, child->id());
    EXPECT_EQ(Probe::seen.back().first, root->id());
    expectOverrideCleared();
}

TEST_F(Sampling, NoItemOrNoHostGivesZero) {
    double out[3] = {7, 7, 7};
    sampleParam(state, *inst, nullptr, LWIP_POSITION, 0.0, out);
    EXPECT_VEC(out, 0, 0, 0);
    inst->host.itemInfo = nullptr;
    out[0] = 7;
    sampleWorldPosition(state, *inst, child->id(), 0.0, out);
    EXPECT_VEC(out, 0, 0, 0);
    expectOverrideCleared();
}

}  // namespace
}  // namespace vantrix
