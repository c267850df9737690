// The morph handler moves an object's points: by and towards the points of target objects and
// of the object's own morph maps with each combine operation, weighted by effectors, through
// the X, Y and Z texts (which see the point), per point or once a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwsim/services/textures.h"
#include "point_fixture.h"
#include "vantrix_session.h"

namespace vantrix::test {
namespace {

class Morph : public ::testing::Test {
protected:
    VantrixSession vx;
    // Base (i, 0, 0) for i = 0..3; Target (i, 2, 4).
    lwsim::Item *base = meshObject(vx.scene(), "Base", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                   {{"Lift", {{1, {0, 5, 0}}, {3, {0, 7, 0}}}}});
    lwsim::Item *target = meshObject(vx.scene(), "Target", {{0, 2, 4}, {1, 2, 4}, {2, 2, 4}, {3, 2, 4}});

    lwsim::HandlerAttachment *morph(const std::vector<std::string> &lines) {
        std::vector<std::string> block = {"VER=2"};
        block.insert(block.end(), lines.begin(), lines.end());
        block.push_back("EndofData");
        std::string error;
        lwsim::HandlerAttachment *h = vx.layout().attachToItem(*base, LWDISPLACEMENT_HCLASS, "Vantrix_Morph", block, error);
        EXPECT_NE(h, nullptr) << error;
        return h;
    }
    std::vector<lwsim::Vec3> points(double frame = 0) { return vx.scene().deformedPoints(base, frame / 30.0); }
    static void expectPoints(const std::vector<lwsim::Vec3> &got, const std::vector<lwsim::Vec3> &expected,
                             const std::string &what) {
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], expected[i][k], 1e-6) << what << " point " << i;
    }
};

TEST_F(Morph, EachCombineOperationMovesEveryPoint) {
    struct Case {
        const char *special;
        std::vector<lwsim::Vec3> expected;
    };
    const std::vector<Case> cases = {
        {"+MORPH(Target,1)", {{0, 2, 4}, {2, 2, 4}, {4, 2, 4}, {6, 2, 4}}},          // p + q
        {"&MORPH(Target,0.5)", {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {3, 1, 2}}},       // half way
        {"MORPH(Target,1)", {{0, 2, 4}, {1, 2, 4}, {2, 2, 4}, {3, 2, 4}}},           // blend is the default
        {"-MORPH(Target,0.5)", {{0, -1, -2}, {0.5, -1, -2}, {1, -1, -2}, {1.5, -1, -2}}},
        {"*MORPH(Target,1)", {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {9, 0, 0}}},
        {"/MORPH(Target,1)", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},          // a zero divisor is skipped
        {"&MORPH(ENDO:Lift,1)", {{0, 0, 0}, {1, 5, 0}, {2, 0, 0}, {3, 7, 0}}},      // the map covers points 1 and 3
        {"+MORPH(Target,t)", {{0, 1, 2}, {1.5, 1, 2}, {3, 1, 2}, {4.5, 1, 2}}},      // the weight at frame 15
    };
    for (const Case &c : cases) {
        lwsim::HandlerAttachment *h = morph({std::string("SPECIAL=") + c.special});
        ASSERT_NE(h, nullptr);
        expectPoints(points(15), c.expected, c.special);
        base->displacementHandlers().clear();
    }
    EXPECT_TRUE(vx.messages().empty()) << vx.messages().front();
}

TEST_F(Morph, AnEffectorWeighsByDistance) {
    lwsim::Item *effector = vx.scene().addNull("Effector");
    setChannel(*effector, CH_X, 0.0);
    // Within radius 1.5 of the origin: full weight; beyond 2.5: none; between: falling.
    morph({"SPECIAL=&EMORPH(Target,Effector,1.5,2.5)"});
    expectPoints(points(), {{0, 2, 4}, {1, 2, 4}, {2, 1, 2}, {3, 0, 0}}, "EMORPH");
}

TEST_F(Morph, TheTextsSeeThePointAndPointByPointEvaluatesTheWeightPerPoint) {
    // X doubles each point's x; with point-by-point evaluation variable A (= the point's x)
    // weighs the morph point by point.
    morph({"X=x*2", "A=x/3", "SPECIAL=&MORPH(Target,#a)", "EVALPP=1"});
    // Point i: w = i/3, the blend gives (i, 2w, 4w), then X = 2i.
    expectPoints(points(), {{0, 0, 0}, {2, 2.0 / 3, 4.0 / 3}, {4, 4.0 / 3, 8.0 / 3}, {6, 2, 4}}, "point by point");
    base->displacementHandlers().clear();

    // Once a frame the variables see the object's position (the origin): A is 0, no morph.
    morph({"X=x*2", "A=x/3", "SPECIAL=&MORPH(Target,#a)", "EVALPP=0"});
    expectPoints(points(), {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, "once a frame");
}

TEST_F(Morph, MissingTargetsAndEffectorsLeaveThePointsAndSayWhy) {
    struct Case {
        const char *special, *message;
    };
    const Case cases[] = {
        {"+MORPH(Nowhere,1)", "Unable to get point data for morph/endomorph target"},
        {"+MORPH(ENDO:NoSuchMap,1)", "Unable to get point data for morph/endomorph target"},
        {"+EMORPH(Target,Nobody,1,2)", "Unable to Find Morph Effector"},
        {"TXDISPY(Marble,1)", "unable to find named texture"},
    };
    for (const Case &c : cases) {
        moduleState().reportErrors = 1;
        vx.host().log().clear();
        morph({std::string("SPECIAL=") + c.special});
        expectPoints(points(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, c.special);
        points(1);
        const std::vector<std::string> shown = vx.messages();
        ASSERT_EQ(shown.size(), 1u) << c.special;  // once only
        EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
        base->displacementHandlers().clear();
    }
}

TEST_F(Morph, TexturesDisplaceAnAxisOrBlendTowardsTheTarget) {
    // A value gradient along X: 0 at x = 0, 1 at x = 3.
    lwsim::TextureServices *services = lwsim::TextureServices::of(vx.host());
    ASSERT_NE(services, nullptr);
    auto list = [&] {
        lwsim::Texture *ramp = services->create(TRT_SCALAR, "Ramp");
        ramp->body = {"Pattern Gradient", "Values 0 1", "Axis 0", "Range 0 3"};
        ramp->pattern = lwsim::parseProceduralTexture(ramp->body);
        SharedTexture shared;
        shared.name = "Ramp";
        shared.texture = lwsim::TextureServices::idOf(ramp);
        moduleState().textures.push_back(shared);
    };
    struct Case {
        const char *special;
        std::vector<lwsim::Vec3> expected;
    };
    const std::vector<Case> cases = {
        // Y becomes the texture's value times the strength.
        {"TXDISPY(Ramp,2)", {{0, 0, 0}, {1, 2.0 / 3, 0}, {2, 4.0 / 3, 0}, {3, 2, 0}}},
        // The point blends towards the target by the texture's value (g = x / 3).
        {"&TXMORPH(Target,Ramp,1)", {{0, 0, 0}, {1, 2.0 / 3, 4.0 / 3}, {2, 4.0 / 3, 8.0 / 3}, {3, 2, 4}}},
    };
    for (const Case &c : cases) {
        list();
        morph({std::string("SPECIAL=") + c.special});
        expectPoints(points(), c.expected, c.special);
        base->displacementHandlers().clear();  // the last instance takes the texture list (and texture) with it
    }
}

TEST_F(Morph, ACompileFailureIsReportedAndMovesNothing) {
    morph({"X=(x*2"});
    expectPoints(points(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "compile failure");
    bool reported = false;
    for (const std::string &m : vx.messages()) reported |= m.find("Unbalanced") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(Morph, DisablingVantrixLeavesThePoints) {
    morph({"SPECIAL=+MORPH(Target,1)"});
    moduleState().enabled = 0;
    expectPoints(points(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "disabled");
    moduleState().enabled = 1;
    expectPoints(points(1), {{0, 2, 4}, {2, 2, 4}, {4, 2, 4}, {6, 2, 4}}, "enabled again");
}

TEST_F(Morph, WorldCoordinatesAndFlags) {
    lwsim::HandlerAttachment *h = morph({"X=x+1", "EVALPP=2"});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flags(), static_cast<unsigned>(LWDMF_WORLD));
    setChannel(*base, CH_X, 10.0);  // the object stands at x = 10: its points are world x 10..13
    // X sees world x and adds 1; the point comes back into the object's frame.
    expectPoints(points(), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, "world");
    base->displacementHandlers().clear();
    lwsim::HandlerAttachment *local = morph({"X=x+1"});
    EXPECT_EQ(local->flags(), static_cast<unsigned>(LWDMF_BEFOREBONES));
}

}  // namespace
}  // namespace vantrix::test
