// Item references as the item functions meet them over the simulated Layout's scene: the
// kinship keywords at the ends of lists and hierarchies, VTX within one hierarchy, the name
// cache and the case of a name, and cameras found before objects of the same name.
#include <cmath>
#include <string>

#include "item_fixture.h"

namespace vantrix::test {
namespace {

constexpr double kPrinted = 1e-9;
constexpr double kUnknown = -1.0;  // the reader's own X: the text failed

// Objects A (X 10) with children B (20) and C (30), D (40) alone; object Body (50) with bones
// Upper (60) and Lower (70, a child of Upper) and a light (80) and a camera (90).
class ItemRefs : public ItemFunctionTest {
protected:
    ItemRefs() {
        lwsim::Scene &s = vx.scene();
        a = item(s.addNull("A"), 10);
        b = item(s.addNull("B"), 20);
        c = item(s.addNull("C"), 30);
        d = item(s.addNull("D"), 40);
        EXPECT_TRUE(s.setParent(b, a));
        EXPECT_TRUE(s.setParent(c, a));
        body = item(s.addNull("Body"), 50);
        upper = item(s.addBone(body, "Upper"), 60);
        lower = item(s.addChildBone(upper, "Lower"), 70);
        item(s.addLight("Lamp"), 80);
        item(s.addCamera("Cam"), 90);
    }
    lwsim::Item *item(lwsim::Item *it, double x) {
        setChannel(*it, CH_X, x);
        return it;
    }
    // What an expression on `driver` reads as X(ref,t): in its Y channel, so that its own X
    // (which others read) stays keyed.
    double readFrom(lwsim::Item &driver, const std::string &ref) {
        setChannel(driver, CH_Y, kUnknown);
        lwsim::HandlerAttachment *h = attach(driver, {"Y=X(" + ref + ",t)"});
        const double v = channelAt(driver, CH_Y, 0);
        // One reader at a time: the next case gets a fresh instance.
        auto &handlers = driver.motionHandlers();
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (it->get() == h) {
                handlers.erase(it);
                break;
            }
        return v;
    }
    lwsim::Item *a, *b, *c, *d, *body, *upper, *lower;
};

TEST_F(ItemRefs, KinshipKeywordsAtTheEndsOfListsAndHierarchies) {
    struct Case {
        const char *driver, *ref;
        double x;
    };
    const Case cases[] = {
        {"B", "SELF", 20},     {"B", "self", 20},    {"B", "PARENT", 10},  {"A", "PARENT", kUnknown},
        {"B", "Root", 10},     {"A", "ROOT", 10},    // the root of a root item is the item
        {"A", "PREV", kUnknown},                       // the first object
        {"B", "PREV", 10},     {"B", "NEXT", 30},    {"Body", "NEXT", kUnknown},  // the last object
        {"B", "PREVSIB", kUnknown},                    // a first child
        {"C", "PREVSIB", 20},  {"C", "NEXTSIB", kUnknown},  // the last child
        {"B", "NEXTSIB", 30},  {"D", "PREVSIB", 30},  // no parent: as PREV
        {"A", "NEXTSIB", 20},  {"B", "prev", kUnknown},  // PREV only in capitals: a name here
        {"Upper", "NEXT", 70}, {"Lower", "PREV", 60}, {"Upper", "PREV", kUnknown},  // among the bones
        {"Lower", "ROOT", 50}, {"Lower", "PARENT", 60},
    };
    for (const Case &k : cases) {
        lwsim::Item *driver = vx.scene().findByName(k.driver);
        ASSERT_NE(driver, nullptr) << k.driver;
        moduleState().reportErrors = 1;
        vx.host().log().clear();
        EXPECT_NEAR(readFrom(*driver, k.ref), k.x, kPrinted) << k.driver << " " << k.ref;
        const std::vector<std::string> expected =
            k.x == kUnknown ? std::vector<std::string>{std::string(k.driver) + " | Error, unknown object - " + k.ref}
                            : std::vector<std::string>{};
        EXPECT_EQ(errors(), expected) << k.driver << " " << k.ref;
    }
}

TEST_F(ItemRefs, VtxFindsTheItemOfTheSameHierarchyOnly) {
    lwsim::Scene &s = vx.scene();
    // The other hierarchy comes first in the scan.
    lwsim::Item *other = item(s.addNull("Other"), 100);
    lwsim::Item *otherHand = item(s.addNull("Hand_L"), 101);
    setChannel(*otherHand, CH_Y, 5);
    lwsim::Item *rig = item(s.addNull("Rig"), 200);
    lwsim::Item *arm = item(s.addNull("Arm"), 201);
    lwsim::Item *hand = item(s.addNull("Hand_L"), 202);
    lwsim::Item *loner = item(s.addNull("Loner"), 300);
    ASSERT_TRUE(s.setParent(otherHand, other));
    ASSERT_TRUE(s.setParent(arm, rig));
    ASSERT_TRUE(s.setParent(hand, arm));
    setChannel(*hand, CH_Z, 7);
    EXPECT_NEAR(readFrom(*arm, "VTX(Hand)"), 202, kPrinted);
    EXPECT_NEAR(readFrom(*rig, "VTX(hand)"), 202, kPrinted);  // the prefix ignores case
    EXPECT_NEAR(readFrom(*other, "VTX(Hand)"), 101, kPrinted);
    EXPECT_NEAR(readFrom(*loner, "VTX(Hand)"), kUnknown, kPrinted);
    // VTX(...) inside the other item functions is the reference, not a call of X.
    attach(*arm, {"Z=Z(VTX(Hand),t)", "XS=YW(VTX(Hand),t)+2"});
    EXPECT_NEAR(channelAt(*arm, CH_Z, 0), 7, kPrinted);
    EXPECT_NEAR(channelAt(*arm, CH_XS, 0), worldPosition(*hand, 0)[1] + 2, kPrinted);
    EXPECT_NE(worldPosition(*hand, 0)[1], worldPosition(*otherHand, 0)[1]);
}

TEST_F(ItemRefs, LikeMeFindsTheItemNamedLikeThisOneInAnotherHierarchy) {
    lwsim::Scene &s = vx.scene();
    lwsim::Item *left = item(s.addNull("Left"), 100);
    lwsim::Item *hand = item(s.addNull("Hand"), 101);
    lwsim::Item *right = item(s.addNull("Right"), 200);
    lwsim::Item *clone = item(s.addNull("Hand (2)"), 201);
    lwsim::Item *handle = item(s.addNull("Handle"), 202);  // begins like Hand too, but later
    ASSERT_TRUE(s.setParent(hand, left));
    ASSERT_TRUE(s.setParent(clone, right));
    ASSERT_TRUE(s.setParent(handle, right));
    EXPECT_NEAR(readFrom(*hand, "LIKEME(Right)"), 201, kPrinted);
    EXPECT_NEAR(readFrom(*clone, "LIKEME(Left)"), 101, kPrinted);  // its name cut before " ("
    EXPECT_NEAR(readFrom(*hand, "LIKEME(PARENT)"), 101, kPrinted);
    EXPECT_NEAR(readFrom(*hand, "LIKEME(Nope)"), kUnknown, kPrinted);
}

TEST_F(ItemRefs, ActiveCamIsTheRenderCamera) {
    lwsim::Item *second = item(vx.scene().addCamera("Second"), 95);
    EXPECT_NEAR(readFrom(*d, "ACTIVECAM"), 90, kPrinted);  // none chosen: the first camera
    vx.scene().setRenderCamera(second);
    EXPECT_NEAR(readFrom(*d, "activecam"), 95, kPrinted);
}

TEST_F(ItemRefs, TheNameCacheKeepsNamesAsTyped) {
    ModuleState &state = moduleState();
    attach(*d, {"Y=X(b,t)", "Z=X(B,t)"});
    EXPECT_NEAR(channelAt(*d, CH_Y, 0), 20, kPrinted);  // found by the scan, ignoring case
    EXPECT_NEAR(channelAt(*d, CH_Z, 0), 20, kPrinted);
    EXPECT_EQ(state.nameCache.find("b"), b->id());  // entered as typed, once per spelling
    EXPECT_EQ(state.nameCache.find("B"), b->id());
    EXPECT_EQ(state.nameCache.find("Bee"), nullptr);
    EXPECT_EQ(state.nameCache.size(), 2u);
    // A new instance empties the cache: renamed, the item is found under its new name only.
    ASSERT_TRUE(vx.scene().rename(b, "Bee"));
    EXPECT_NEAR(readFrom(*c, "b"), kUnknown, kPrinted);
    EXPECT_NEAR(readFrom(*c, "BEE"), 20, kPrinted);
}

TEST_F(ItemRefs, ACameraIsFoundBeforeAnObjectOfTheSameName) {
    lwsim::Scene &s = vx.scene();
    item(s.addNull("Twin"), 1);
    item(s.addCamera("Twin"), 2);
    item(s.addLight("Lamp2"), 3);
    item(s.addNull("lamp2"), 4);  // objects before lights
    EXPECT_NEAR(readFrom(*d, "Twin"), 2, kPrinted);
    EXPECT_NEAR(readFrom(*d, "LAMP2"), 4, kPrinted);
    EXPECT_NEAR(readFrom(*d, "Lower"), 70, kPrinted);  // bones before lights
}

}  // namespace
}  // namespace vantrix::test
