// Object dissolve, light cone and colour, camera values of the first and of a named camera,
// and bone rest values, read by expressions; the wrong kind of item is reported once.
#include <cmath>
#include <string>

#include "item_fixture.h"

namespace vantrix::test {
namespace {

// Wide enough for expected values written with nine decimals: 30 degrees are 0.5235987756 radians,
// and the table's 0.523598776 is about 4e-10 away.
constexpr double kPrinted = 1e-9;

// Sets up one item of each kind with known settings and reads them back through expressions on
// throwaway reader items. Main is added before Side, which makes it the camera that the CAM* calls
// are expected to read.
class ItemValues : public ItemFunctionTest {
protected:
    ItemValues() {
        box = vx.scene().addNull("Box");
        // Settings are changed in a local copy and written back whole, so the fields not named
        // here keep the values the item came with.
        lwsim::ObjectSettings object = box->object();
        object.dissolve = 0.25;
        box->setObject(object);

        sun = vx.scene().addLight("Sun", 2);
        lwsim::LightSettings light = sun->light();
        light.coneAngle = 30.0;
        light.edgeAngle = 5.0;
        // With the intensity of 2 below, the light reads as (2, 1, 0.5).
        light.color = {1.0, 0.5, 0.25};
        light.intensity = 2.0;
        sun->setLight(light);

        mainCam = vx.scene().addCamera("Main");
        lwsim::CameraSettings camera = mainCam->camera();
        camera.zoom = 2.0;
        camera.focalDistance = 7.5;
        camera.fStop = 2.8;
        camera.blurLength = 0.25;
        mainCam->setCamera(camera);
        side = vx.scene().addCamera("Side");
        // Still the settings made for Main, so Side differs from it only in zoom and f-stop and
        // shares the focal distance and blur length.
        camera.zoom = 5.0;
        camera.fStop = 11.0;
        side->setCamera(camera);

        body = vx.scene().addNull("Body");
        spine = vx.scene().addBone(body, "Spine");
        lwsim::BoneSettings bone = spine->bone();
        bone.restPosition = {0.0, 0.5, 1.0};
        // Heading, pitch and bank in radians, here 90, 0 and 45 degrees, whereas the light angles
        // above are set in degrees.
        bone.restRotation = {kHalfPi, 0.0, kHalfPi / 2};
        bone.restLength = 2.5;
        spine->setBone(bone);
    }
    // The value an X text gives at a frame, on a fresh reader with the degree setting.
    double valueOf(const std::string &text, int useDegrees = 0, double frame = 0) {
        // Every call adds a reader under a new number, so no value comes from slots that an
        // earlier case filled.
        lwsim::Item *reader = vx.scene().addNull("Reader" + std::to_string(++readers));
        // The channel keeps this value when the text fails. No case expects -1 as a proper result,
        // so a failure cannot pass for one.
        setChannel(*reader, CH_X, -1.0);
        attach(*reader, {"X=" + text, "UseDegrees=" + std::to_string(useDegrees)});
        return channelAt(*reader, CH_X, frame);
    }
    lwsim::Item *box, *sun, *mainCam, *side, *body, *spine;
    int readers = 0;
};

TEST_F(ItemValues, ObjectLightCameraAndBoneValues) {
    // Zoom 2 gives a vertical angle of about 53.13 degrees. The horizontal one also takes in the
    // 4:3 frame, 2 * atan(1.333 / 2), about 67.38 degrees.
    const double vertical = 2 * std::atan(1 / 2.0), horizontal = 2 * std::atan((640.0 / 480.0) / 2.0);
    const double degrees = 180 / M_PI;
    struct Case {
        const char *text;
        // Matters for angles only: LIGHTBLU and BONERL give the same kind of number with the
        // setting on.
        int useDegrees;
        double expected;
    };
    const Case cases[] = {
        {"OBJDIZ(Box,t)", 0, 0.25},
        {"LIGHTCON(Sun,t)", 1, 30.0},
        {"LIGHTCON(Sun,t)", 0, 0.523598776},  // the host's degrees, in radians
        {"LIGHTEDG(Sun,t)", 1, 5.0},
        {"LIGHTEDG(Sun,t)", 0, 0.087266463},
        {"LIGHTRED(Sun,t)", 0, 2.0},  // colour times intensity
        {"LIGHTGRN(Sun,t)", 0, 1.0},
        {"LIGHTBLU(Sun,t)", 1, 0.5},
        // CAM* read the first camera; their time is an expression even when it is t.
        {"CAMZOOM(t)", 0, 2.0},
        {"CAMZOOM(t+1)", 0, 2.0},
        {"CAMFL(t)", 0, 2.0 * 0.015 * 1000 / 2},
        {"CAMFD(t)", 0, 7.5},
        {"CAMFSTP(t)", 0, 2.8},
        {"CAMBLR(t)", 0, 0.25},
        {"CAMVERT(t)", 0, vertical},
        {"CAMVERT(t)", 1, vertical * degrees},
        {"CAMHORZ(t)", 1, horizontal * degrees},
        {"CAM2ZOOM(Side,t)", 0, 5.0},
        {"CAM2FSTP(Side,t-1)", 0, 11.0},
        {"CAM2ZOOM(Main,t)", 0, 2.0},
        {"CAM2VERT(Side,t)", 1, 2 * std::atan(1 / 5.0) * degrees},
        {"CAM2ZOOM(Box,t)", 0, 0.0},  // not checked for a camera: the host has no zoom for it
        {"BONERX(Spine)", 0, 0.0},
        {"BONERY(Spine)", 0, 0.5},
        {"BONERZ(Spine)", 0, 1.0},
        {"BONERH(Spine)", 1, 90.0},
        {"BONERH(Spine)", 0, 1.570796327},
        {"BONERB(Spine)", 1, 45.0},
        {"BONERP(Spine)", 1, 0.0},
        {"BONERL(Spine)", 1, 2.5},
        {"BONERL(Spine)*2+BONERY(Spine)", 0, 5.5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(valueOf(c.text, c.useDegrees), c.expected, kPrinted) << c.text << " " << c.useDegrees;
    EXPECT_TRUE(errors().empty());
}

// Two readers evaluate each bad text, but only the first one logs it. Both keep their own channel
// value.
TEST_F(ItemValues, TheWrongKindOfItemIsReportedOnce) {
    struct Case {
        const char *text, *message;
    };
    // For objects, lights and bones a missing item and one of the wrong kind share a message.
    // CAM2ZOOM complains only about a name that is not found.
    const Case cases[] = {
        {"OBJDIZ(Sun,t)", "Error, unknown object or not an object - Sun"},
        {"OBJDIZ(Nope,t)", "Error, unknown object or not an object - Nope"},
        {"LIGHTCON(Box,t)", "Error, unknown object or not a light- Box"},
        {"LIGHTRED(Nope,t)", "Error, unknown object or not a light- Nope"},
        {"BONERX(Body)", "Error, unknown object or object not a bone - Body"},
        {"BONERL(Nope)", "Error, unknown object or object not a bone - Nope"},
        {"CAM2ZOOM(Nope,t)", "Error, unknown object - Nope"},
    };
    for (const Case &c : cases) {
        vx.host().log().clear();
        // Reporting must be switched on again for each case, since the message of the case before
        // has used it up.
        moduleState().reportErrors = 1;
        EXPECT_NEAR(valueOf(c.text), -1.0, kPrinted) << c.text;  // the host's value stays
        EXPECT_NEAR(valueOf(c.text), -1.0, kPrinted) << c.text;
        // The first of the two readers is the one reported. In the first case they are Reader1 and
        // Reader2, readers is 2, and the message carries Reader1.
        EXPECT_EQ(errors(), std::vector<std::string>{"Reader" + std::to_string(readers - 1) + " | " + c.message})
            << c.text;
    }
}

// The equal calls in the X and Y texts share one slot, which remembers the time and item of its
// last value.
TEST_F(ItemValues, BoneValuesAreComputedOncePerTime) {
    lwsim::Item *reader = vx.scene().addNull("Reader");
    lwsim::HandlerAttachment *h = attach(*reader, {"X=BONERL(Spine)", "Y=BONERL(Spine)+1"});
    EXPECT_NEAR(channelAt(*reader, CH_Y, 0), 3.5, kPrinted);
    EXPECT_EQ(instance(h).slotCount, 1);
    EXPECT_EQ(instance(h).slots[0].cacheTime, 0.0);
    EXPECT_EQ(instance(h).slots[0].cacheItem, spine->id());
    // A new rest length shows at the next time.
    lwsim::BoneSettings bone = spine->bone();
    bone.restLength = 4.0;
    spine->setBone(bone);
    // Frame 1 has another time than the cached 0.0, so the slot is computed again and picks up the
    // new length.
    EXPECT_NEAR(channelAt(*reader, CH_X, 1), 4.0, kPrinted);
}

}  // namespace
}  // namespace vantrix::test
