// FOLLOWPNT and MORPHPNT put an item on a point of an object (in the frame of the object's
// parent), TEX reports a missing texture once, and the displacement functions parse with their
// combine operations and messages.
#include <cmath>

#include "functions/point_functions.h"
#include "lwsim/services/textures.h"
#include "item_fixture.h"
#include "point_fixture.h"

namespace vantrix::test {
namespace {

class PointFunctions : public ItemFunctionTest {
protected:
    lwsim::Item *mover = vx.scene().addNull("Mover");
    // Points of A are (i, 0, 0); the points of B are those of A raised by 10 in Y.
    lwsim::Item *a = meshObject(vx.scene(), "A", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    lwsim::Item *b = meshObject(vx.scene(), "B", {{0, 10, 0}, {1, 10, 0}, {2, 10, 0}, {3, 10, 0}, {4, 10, 0}, {5, 10, 0}});

    lwsim::Vec3 at(double frame) { return vx.motionAt(*mover, frame).position; }
};

TEST_F(PointFunctions, FollowPointPutsTheItemOnAPointInTheObjectsParentFrame) {
    struct Case {
        const char *special;
        lwsim::Vec3 expected;
    };
    const Case cases[] = {
        {"FOLLOWPNT(A,0)", {0, 0, 0}},     // the first scanned point of an unmoved object
        {"FOLLOWPNT(A,2.9)", {2, 0, 0}},   // the number is truncated toward zero
        {"FOLLOWPNT(A,1+1)", {2, 0, 0}},   // an expression
        {"MORPHPNT(A,B,5,0)", {5, 0, 0}},  // amount 0: object 1's point
        {"MORPHPNT(A,B,5,1)", {5, 10, 0}}, // amount 1: object 2's point
        {"MORPHPNT(A,B,3,0.5)", {3, 5, 0}},
    };
    for (const Case &c : cases) {
        lwsim::Item *item = vx.scene().addNull(std::string("On ") + c.special);
        attach(*item, {std::string("SPECIAL=") + c.special});
        const lwsim::Vec3 got = vx.motionAt(*item, 0).position;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], c.expected[size_t(k)], 1e-6) << c.special;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(PointFunctions, FollowPointCarriesThePointThroughTheObjectsMotion) {
    keyChannel(*a, CH_X, {{0.0, 0.0}, {1.0, 10.0}});  // A moves along X
    setChannel(*a, CH_H, kHalfPi);                    // and is turned a quarter to the left
    setChannel(*a, CH_XS, 2.0);                       // and scaled twice in X
    attach(*mover, {"SPECIAL=FOLLOWPNT(A,1)"});
    // Point (1,0,0) scaled to (2,0,0), turned by heading 90 degrees to (0,0,-2), then moved.
    const lwsim::Vec3 got = at(15);
    EXPECT_NEAR(got[0], 5.0, 1e-6);
    EXPECT_NEAR(got[1], 0.0, 1e-6);
    EXPECT_NEAR(got[2], -2.0, 1e-6);
}

TEST_F(PointFunctions, PointsOutOfRangeFailWithTheirNumber) {
    struct Case {
        const char *special, *message;
    };
    const Case cases[] = {
        {"FOLLOWPNT(A,6)", "FOLLOWPNT: Error - point out of range - 6"},
        {"FOLLOWPNT(A,-1)", "FOLLOWPNT: Error - point out of range - -1"},
        {"MORPHPNT(A,B,6,0.5)", "MORPHPNT: Error - point out of range - 6"},
        {"FOLLOWPNT(Nobody,0)", "Followpnt: Unable to find object Nobody"},
        {"FOLLOWPNT(Mover,0)", "FOLLOWPNT: empty object"},
    };
    for (const Case &c : cases) {
        moduleState().reportErrors = 1;
        vx.host().log().clear();
        lwsim::Item *item = vx.scene().addNull(std::string("Off ") + c.special);
        setChannel(*item, CH_Y, 7.0);
        attach(*item, {std::string("SPECIAL=") + c.special});
        EXPECT_NEAR(vx.motionAt(*item, 0).position[1], 7.0, 1e-9) << c.special << ": the item keeps its values";
        const std::vector<std::string> shown = errors();
        ASSERT_EQ(shown.size(), 1u) << c.special;  // once only: the point step's own line stays silent
        EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
    }
}

TEST_F(PointFunctions, AMissingTextureIsReportedOnceAndTheTextFails) {
    setChannel(*mover, CH_X, 3.0);
    attach(*mover, {"X=TEX(Marble,x,y,z)+1"});
    EXPECT_NEAR(at(0)[0], 3.0, 1e-9);
    EXPECT_NEAR(at(1)[0], 3.0, 1e-9);
    const std::vector<std::string> shown = errors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Missing Texture Marble for TEX() function"), std::string::npos) << shown[0];
}

// A texture of the module's list, made through the host's texture services from block lines.
void addTexture(VantrixSession &vx, const char *name, int returnType, int listType, std::vector<std::string> body) {
    lwsim::TextureServices *services = lwsim::TextureServices::of(vx.host());
    ASSERT_NE(services, nullptr);
    lwsim::Texture *t = services->create(returnType, name);
    t->body = std::move(body);
    t->pattern = lwsim::parseProceduralTexture(t->body);
    SharedTexture shared;
    shared.name = name;
    shared.type = listType;
    shared.texture = lwsim::TextureServices::idOf(t);
    moduleState().textures.push_back(shared);
}

TEST_F(PointFunctions, TexturesGiveTheirValueOrColourAtThePosition) {
    // A value gradient along X from 0 at x = 0 to 10 at x = 1; a colour checkerboard of unit
    // cells between red and blue.
    addTexture(vx, "Ramp", TRT_SCALAR, 3, {"Pattern Gradient", "Values 0 10", "Axis 0", "Range 0 1"});
    addTexture(vx, "Checks", TRT_COLOR, 1, {"Pattern Checkerboard", "Colors 1 0 0 0 0 1", "Size 1 1 1"});
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {
        {"TEX(Ramp,0.25,0,0)", 2.5},
        {"TEXR(Ramp,0.25,0,0)", 2.5},           // a value texture: every variant is its value
        {"TEXB(Ramp,2,0,0)", 10.0},             // clamped beyond the end
        {"TEX(Checks,0.5,0.5,0.5)", 1.0 / 3},   // red: the mean of the colour
        {"TEXR(Checks,0.5,0.5,0.5)", 1.0},
        {"TEXB(Checks,1.5,0.5,0.5)", 1.0},      // the next cell is blue
        {"TEXG(Checks,1.5,0.5,0.5)", 0.0},
        {"TEX(Ramp,t,0,0)", 5.0},               // the position computed at the time (frame 15: t = 0.5)
    };
    for (const Case &c : cases) {
        lwsim::Item *item = vx.scene().addNull(std::string("Tex ") + c.text);
        attach(*item, {std::string("X=") + c.text});
        EXPECT_NEAR(vx.motionAt(*item, 15).position[0], c.expected, 1e-9) << c.text;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(PointFunctions, ATextureMadeAfterTheMessageIsFoundWhenTheTextCompilesAgain) {
    lwsim::HandlerAttachment *h = attach(*mover, {"X=TEX(Later,x,y,z)+1"});
    at(0);
    ASSERT_EQ(errors().size(), 1u);
    addTexture(vx, "Later", TRT_SCALAR, 3, {"Values 4 4"});
    freeSlots(instance(h));  // a recompile, as after an edit
    EXPECT_NEAR(at(1)[0], 5.0, 1e-9);
}

TEST_F(PointFunctions, TheMorphFamilyParsesWithItsOperationAndMessages) {
    struct Case {
        const char *special;
        int kind;  // 0: the compile fails
        const char *message;
    };
    const Case cases[] = {
        {"+MORPH(B,1)", 29, nullptr},
        {"*MORPH(B,1)", 30, nullptr},
        {"-MORPH(B,1)", 31, nullptr},
        {"/MORPH(B,1)", 32, nullptr},
        {"MORPH(B,0.5)", 33, nullptr},
        {"&MORPH(B,0.5)", 33, nullptr},
        {"^MORPH(B,0.5)", 34, nullptr},
        {"+EMORPH(B,Mover,1,2)", 37, nullptr},
        {"^EMORPH(B,Mover,1,2)", 42, nullptr},
        {"TXMORPH(B,Marble,1)", 86, nullptr},
        {"-TXMORPH(B,Marble,1)", 84, nullptr},
        {"MORPH(B)", 0, "Invalid syntax (missing comma) for MORPH(object, value) function"},
        {"MORPH(B,1", 0, "Unbalanced parentheses in expression!"},  // the whole text's count comes first
        {"EMORPH(B)", 0, "Invalid syntax (missing 1st comma/param) for EMORPH(object,effector,min_rad,max_rad) function"},
        {"EMORPH(B,Mover)", 0, "Invalid syntax (missing 2nd comma/param) for EMORPH(object,effector,min_rad,max_rad) function"},
        {"EMORPH(B,Mover,1)", 0, "Invalid syntax (missing 3rd comma/param) for EMORPH(object,effector,min_rad,max_rad) function"},
        {"EMORPH(B,Mover,1,2", 0, "Unbalanced parentheses in expression!"},
        {"TXMORPH(B)", 0, "Invalid syntax (missing comma) for TXMORPH(object, value) function"},
    };
    for (const Case &c : cases) {
        moduleState().reportErrors = 1;
        vx.host().log().clear();
        lwsim::Item *item = vx.scene().addNull(std::string("Parse ") + c.special);
        lwsim::HandlerAttachment *h = attach(*item, {std::string("SPECIAL=") + c.special});
        vx.motionAt(*item, 0);
        ExprInstance &inst = instance(h);
        if (c.kind) {
            ASSERT_TRUE(inst.compiled) << c.special;
            ASSERT_EQ(inst.slotCount, 1) << c.special;
            EXPECT_EQ(inst.slots[0].kind, c.kind) << c.special;
            EXPECT_EQ(std::string(inst.compiledSpecialText.view()), "%000") << c.special << ": the sign goes with the call";
        } else {
            EXPECT_FALSE(inst.compiled) << c.special;
            const std::vector<std::string> shown = errors();
            ASSERT_EQ(shown.size(), 1u) << c.special;
            EXPECT_NE(shown[0].find(c.message), std::string::npos) << c.special << ": " << shown[0];
        }
    }
}

TEST_F(PointFunctions, TextureDisplacementsTakeTheirAxisAndTwoArguments) {
    lwsim::HandlerAttachment *h = attach(*mover, {"SPECIAL=TXDISPX(Marble,1) TXDISPZ(Marble,2*t)"});
    vx.motionAt(*mover, 0);
    ExprInstance &inst = instance(h);
    ASSERT_TRUE(inst.compiled);
    ASSERT_EQ(inst.slotCount, 2);
    EXPECT_EQ(inst.slots[0].kind, kTextureDisplaceKind);
    EXPECT_EQ(inst.slots[0].component, 0);
    EXPECT_EQ(inst.slots[1].component, 2);
}

}  // namespace
}  // namespace vantrix::test
