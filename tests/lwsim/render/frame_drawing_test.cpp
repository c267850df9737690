// Frames of small scenes whose pictures are known: where a cube, a null and a bone land is
// worked out from the camera's zoom; degenerate meshes and a camera inside an object.
#include "render_fixture.h"

#include "lwsim/render/frame_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace rendertest;
using lwsim::images::Image;
using lwsim::render::DrawOptions;
using lwsim::render::FrameDrawer;

constexpr int CH_X = 0, CH_Y = 1, CH_Z = 2, CH_H = 3;

lwsim::Item *unitCube(lwsim::Scene &scene, double z) {
    std::vector<std::array<float, 3>> points;
    for (int i = 0; i < 8; ++i) points.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    lwsim::Item *cube = meshObject(scene, "Cube", points,
                                   {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}});
    key(*cube, CH_Z, 0, z);
    return cube;
}

Image drawAt(lwsim::Scene &scene, double frame, bool labels = false) {
    FrameDrawer drawer(scene, DrawOptions{kWidth, kHeight, labels});
    return drawer.draw(frame, lwsim::render::cameraView(*scene.renderCamera()));
}

TEST(FrameDrawing, AUnitCubeAheadLandsWhereTheZoomPutsIt) {
    for (const double distance : {3.0, 5.0, 9.0}) {
        lwsim::Scene scene;
        addViewCamera(scene);
        unitCube(scene, distance);
        const Image image = drawAt(scene, 0);
        // The front face (z = distance - 0.5) is the outline; the back face lies inside it.
        const auto topLeft = expectedPixel(-0.5, 0.5, distance - 0.5);
        const auto bottomRight = expectedPixel(0.5, -0.5, distance - 0.5);
        const Box box = litBox(image);
        EXPECT_NEAR(box.left, topLeft[0], 1) << distance;
        EXPECT_NEAR(box.top, topLeft[1], 1) << distance;
        EXPECT_NEAR(box.right, bottomRight[0], 1) << distance;
        EXPECT_NEAR(box.bottom, bottomRight[1], 1) << distance;
        // The back face's corner, and nothing at the centre.
        const auto back = expectedPixel(0.5, 0.5, distance + 0.5);
        EXPECT_TRUE(lit(image, back[0], back[1]) || lit(image, back[0] - 1, back[1]) || lit(image, back[0], back[1] + 1))
            << distance;
        EXPECT_FALSE(lit(image, kWidth / 2, kHeight / 2)) << distance;
    }
}

TEST(FrameDrawing, TheFramesAspectIsFittedIntoTheImage) {
    lwsim::Scene scene;
    addViewCamera(scene);
    unitCube(scene, 5.0);
    // A 1280x480 image: the 4:3 frame is 640 wide in the middle, scaled as before.
    FrameDrawer drawer(scene, DrawOptions{1280, 480, false});
    const Image image = drawer.draw(0, lwsim::render::cameraView(*scene.renderCamera()));
    const auto topLeft = expectedPixel(-0.5, 0.5, 4.5);
    // The frame's border at x = 320 and 959 is drawn; the cube in the middle.
    EXPECT_TRUE(lit(image, 320, 100));
    EXPECT_TRUE(lit(image, 959, 100));
    EXPECT_FALSE(lit(image, 200, 100));
    EXPECT_TRUE(lit(image, topLeft[0] + 320, topLeft[1] + 10));
}

TEST(FrameDrawing, ANullMovingAlongXShiftsRightByTheExpectedPixels) {
    lwsim::Scene scene;
    addViewCamera(scene);
    lwsim::Item *null = scene.addNull("Marker");
    key(*null, CH_Z, 0, 10.0);
    key(*null, CH_X, 0, 0.0);
    null->motionChannel(CH_X).envelope().addKey(1.0 / 30.0, 1.0, 3);  // linear
    const Box at0 = litBox(drawAt(scene, 0)), at1 = litBox(drawAt(scene, 1));
    ASSERT_GT(at0.count, 0);
    ASSERT_GT(at1.count, 0);
    const double expectedShift = kZoom * (kHeight / 2.0) * 1.0 / 10.0;  // 48 pixels
    EXPECT_NEAR(at1.sumX / double(at1.count) - at0.sumX / double(at0.count), expectedShift, 0.5);
    EXPECT_NEAR(at1.sumY / double(at1.count), at0.sumY / double(at0.count), 0.5);
    // The cross is centred on the null's pixel.
    const auto centre = expectedPixel(0, 0, 10);
    EXPECT_NEAR((at0.left + at0.right) / 2.0, centre[0], 1);
    EXPECT_NEAR((at0.top + at0.bottom) / 2.0, centre[1], 1);
}

TEST(FrameDrawing, ABoneIsDrawnFromItsRestPositionAlongItsLength) {
    lwsim::Scene scene;
    addViewCamera(scene);
    lwsim::Item *rig = scene.addNull("Rig");
    lwsim::Item *bone = scene.addBone(rig, "Arm");
    lwsim::BoneSettings s = bone->bone();
    s.restPosition = {-1.0, 0.5, 8.0};
    s.restRotation = {M_PI / 2, 0, 0};  // heading 90: along +X
    s.restLength = 2.0;
    bone->setBone(s);
    for (int k = 0; k < 3; ++k) key(*bone, CH_X + k, 0, s.restPosition[size_t(k)]);
    key(*bone, CH_H, 0, s.restRotation[0]);
    const Image image = drawAt(scene, 0);
    const auto base = expectedPixel(-1.0, 0.5, 8.0), tip = expectedPixel(1.0, 0.5, 8.0);
    const Box box = litBox(image);
    EXPECT_NEAR(box.left, base[0], 1);
    EXPECT_NEAR(box.right, tip[0], 1);
    // Tapered: wide at the base, a line at the tip.
    auto thickness = [&](int x) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) n += lit(image, x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GE(thickness(base[0] + 2), 5);
    EXPECT_LE(thickness(tip[0] - 1), 2);
    EXPECT_TRUE(lit(image, (base[0] + tip[0]) / 2, base[1]));

    // Moved by its keys, the bone follows them.
    key(*bone, CH_Y, 1.0 / 30.0, -0.5);
    const Box moved = litBox(drawAt(scene, 1));
    EXPECT_NEAR((moved.top + moved.bottom) / 2.0, expectedPixel(0, -0.5, 8.0)[1], 1.5);
}

TEST(FrameDrawing, ItemsBehindTheCameraAreNotDrawn) {
    lwsim::Scene scene;
    addViewCamera(scene);
    lwsim::Item *null = scene.addNull("Behind");
    key(*null, CH_Z, 0, -5.0);
    lwsim::Item *light = scene.addLight("Lamp");
    key(*light, CH_Z, 0, -1.0);
    unitCube(scene, -4.0);
    EXPECT_EQ(litBox(drawAt(scene, 0, true)).count, 0);
}

TEST(FrameDrawing, ALightIsAStarAndLabelsNameTheItems) {
    lwsim::Scene scene;
    addViewCamera(scene);
    lwsim::Item *light = scene.addLight("Lamp");
    key(*light, CH_Z, 0, 6.0);
    const Box plain = litBox(drawAt(scene, 0));
    const auto centre = expectedPixel(0, 0, 6.0);
    EXPECT_NEAR((plain.left + plain.right) / 2.0, centre[0], 1);
    EXPECT_LE(plain.right - plain.left, 12);
    const Box labelled = litBox(drawAt(scene, 0, true));
    EXPECT_GT(labelled.right, plain.right + 20);  // "Lamp" to its right
}

TEST(FrameDrawing, DegenerateMeshesDrawWhatIsSoundAndNeverHang) {
    lwsim::Scene scene;
    addViewCamera(scene);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    meshObject(scene, "Odd",
               {{-1, -1, 5}, {0, -1, 5}, {0, 0, 5}, {-1, 0, 5},  // a good quad
                {1, 0.5f, 5}, {1.5f, 0.5f, 5}, {2, 0.5f, 5},     // three points on a line
                {-2, 1, 5}, {nan, 1, 5}, {-1, 1, 5},             // a NaN point
                {1, -1, 5}, {2, -1, 5}, {2, -1.5f, 5}},          // a triangle with a repeated point
               {{0, 1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 10, 11, 12}, {2, 2}, {}});
    const Image image = drawAt(scene, 0);
    const auto quadEdge = expectedPixel(-0.5, -1, 5), line = expectedPixel(1.5, 0.5, 5),
               nanEdge = expectedPixel(-1.5, 1, 5), repeated = expectedPixel(1.5, -1, 5);
    EXPECT_TRUE(lit(image, quadEdge[0], quadEdge[1]) || lit(image, quadEdge[0], quadEdge[1] - 1));
    EXPECT_FALSE(lit(image, line[0], line[1]));        // no area: left out
    EXPECT_FALSE(lit(image, nanEdge[0], nanEdge[1]));  // a point that is not there: left out
    EXPECT_TRUE(lit(image, repeated[0], repeated[1]) || lit(image, repeated[0], repeated[1] - 1));
}

TEST(FrameDrawing, ACameraInsideAnObjectIsSaidOnce) {
    lwsim::Scene scene;
    addViewCamera(scene);
    lwsim::Item *box = unitCube(scene, 0.2);
    key(*box, 8, 0, 40.0);  // z scaled: from -19.8 to 20.2, its far face ahead
    FrameDrawer drawer(scene, DrawOptions{kWidth, kHeight, false});
    const auto view = lwsim::render::cameraView(*scene.renderCamera());
    const Image image = drawer.draw(0, view);
    const auto notes = drawer.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("the camera is inside \"Cube\" at frame 0"), std::string::npos) << notes[0];
    EXPECT_GT(litBox(image).count, 0);  // the part in front is still drawn
    drawer.draw(1, view);
    EXPECT_TRUE(drawer.takeNotes().empty());
}

TEST(FrameDrawing, WithoutACameraTheOverallViewHoldsEverything) {
    lwsim::Scene scene;
    lwsim::Item *a = scene.addNull("A");
    key(*a, CH_X, 0, -30.0);
    lwsim::Item *b = scene.addNull("B");
    key(*b, CH_X, 0, 30.0);
    key(*b, CH_Y, 0, 12.0);
    FrameDrawer drawer(scene, DrawOptions{kWidth, kHeight, false});
    const Box box = litBox(drawer.draw(0, lwsim::render::overallView(scene, 0)));
    EXPECT_GT(box.left, 0);
    EXPECT_LT(box.right, kWidth - 1);
    EXPECT_GT(box.right - box.left, kWidth / 4);  // not a speck either
}

}  // namespace
