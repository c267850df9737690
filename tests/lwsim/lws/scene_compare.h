// Compares two scenes item by item: what the model holds, with messages naming the difference.
#pragma once

#include "lwsim/model/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace lwsim::scenecheck {

inline std::string where(const Item &i) { return "\"" + i.name() + "\""; }

// tol: relative tolerance of key values (the older form stores angles in degrees).
inline void expectSameEnvelope(const Envelope &a, const Envelope &b, const std::string &what, double tol = 0) {
    // Guards the indexing below. A failing ASSERT returns from this function only, so the caller
    // goes on with its next channel; it also requires the function to return void.
    ASSERT_EQ(a.keys().size(), b.keys().size()) << what;
    for (size_t k = 0; k < a.keys().size(); ++k) {
        const Key &x = a.keys()[k], &y = b.keys()[k];
        // A tolerance of 0 asks for equal doubles. Otherwise it is relative, but never scaled
        // below 1: with 1e-13 a value of 2 may differ by 2e-13, and a value of 0.01 still by
        // 1e-13.
        if (tol == 0) EXPECT_EQ(x.value, y.value) << what << " key " << k;
        else EXPECT_NEAR(x.value, y.value, tol * std::max(1.0, std::fabs(x.value))) << what << " key " << k;
        // Times stay exact whatever the tolerance, as do shapes and the six parameters, which the
        // messages number from 1.
        EXPECT_EQ(x.time, y.time) << what << " key " << k;
        EXPECT_EQ(x.shape, y.shape) << what << " key " << k;
        for (size_t p = 0; p < 6; ++p) EXPECT_EQ(x.p[p], y.p[p]) << what << " key " << k << " p" << p + 1;
    }
    EXPECT_EQ(a.preBehavior(), b.preBehavior()) << what;
    EXPECT_EQ(a.postBehavior(), b.postBehavior()) << what;
}

// Links are compared by id because the two scenes own separate items, whose addresses differ. A
// missing link becomes 0, so two missing ones agree.
inline uint32_t idOrZero(const Item *i) { return i ? fromItemId(i->id()) : 0; }

// Reads the object, bone, light and camera settings of every item whatever its kind, so those
// accessors must be callable on all kinds. Messages carry the name from a, also when the names
// differ. Only the motion keys, here and in the bones below, use tol.
inline void expectSameItem(const Item &a, const Item &b, double tol = 0) {
    const std::string w = where(a);
    EXPECT_EQ(a.kind(), b.kind()) << w;
    EXPECT_EQ(a.name(), b.name()) << w;
    EXPECT_EQ(fromItemId(a.id()), fromItemId(b.id())) << w;
    EXPECT_EQ(idOrZero(a.parent()), idOrZero(b.parent())) << w << " parent";
    EXPECT_EQ(idOrZero(a.target()), idOrZero(b.target())) << w << " target";
    EXPECT_EQ(idOrZero(a.goal()), idOrZero(b.goal())) << w << " goal";
    EXPECT_EQ(a.pivot(), b.pivot()) << w;
    // Rotations get a fixed allowance of 1e-12, independent of tol, while the pivot position must
    // match exactly. Rest rotation and light color below are treated the same way.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a.pivotRotation()[i], b.pivotRotation()[i], 1e-12) << w;
    EXPECT_EQ(a.visibility(), b.visibility()) << w;
    EXPECT_EQ(a.color(), b.color()) << w;
    EXPECT_EQ(a.colorRgb(), b.colorRgb()) << w;
    EXPECT_EQ(a.lockedChannels(), b.lockedChannels()) << w;
    EXPECT_EQ(a.goalStrength(), b.goalStrength()) << w;
    for (int ax = 0; ax < 3; ++ax) EXPECT_EQ(a.controller(ax), b.controller(ax)) << w;
    EXPECT_EQ(a.isNull(), b.isNull()) << w;
    EXPECT_EQ(a.object().path, b.object().path) << w;
    EXPECT_EQ(a.object().layer, b.object().layer) << w;
    EXPECT_EQ(a.object().dissolve, b.object().dissolve) << w;
    EXPECT_EQ(a.object().subPatchDisplayLevel, b.object().subPatchDisplayLevel) << w;
    EXPECT_EQ(a.object().subPatchRenderLevel, b.object().subPatchRenderLevel) << w;
    EXPECT_EQ(a.bone().restPosition, b.bone().restPosition) << w;
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a.bone().restRotation[i], b.bone().restRotation[i], 1e-12) << w;
    EXPECT_EQ(a.bone().restLength, b.bone().restLength) << w;
    EXPECT_EQ(a.bone().active, b.bone().active) << w;
    EXPECT_EQ(a.bone().type, b.bone().type) << w;
    EXPECT_EQ(a.bone().innerLimit, b.bone().innerLimit) << w;
    EXPECT_EQ(a.bone().outerLimit, b.bone().outerLimit) << w;
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a.light().color[i], b.light().color[i], 1e-12) << w;
    EXPECT_EQ(a.light().intensity, b.light().intensity) << w;
    EXPECT_EQ(a.light().type, b.light().type) << w;
    EXPECT_EQ(a.light().coneAngle, b.light().coneAngle) << w;
    EXPECT_EQ(a.light().edgeAngle, b.light().edgeAngle) << w;
    EXPECT_EQ(a.camera().zoom, b.camera().zoom) << w;
    EXPECT_EQ(a.camera().focalDistance, b.camera().focalDistance) << w;
    EXPECT_EQ(a.camera().fStop, b.camera().fStop) << w;
    EXPECT_EQ(a.camera().blurLength, b.camera().blurLength) << w;
    EXPECT_EQ(a.camera().apertureHeight, b.camera().apertureHeight) << w;
    EXPECT_EQ(a.camera().frameWidth, b.camera().frameWidth) << w;
    EXPECT_EQ(a.camera().frameHeight, b.camera().frameHeight) << w;
    EXPECT_EQ(a.camera().pixelAspect, b.camera().pixelAspect) << w;
    // The tolerance reaches only channels 3 to 5, the angles; the others are passed 0 and must
    // match exactly. With tol 1e-13, channel 4 may differ slightly but channel 6 may not.
    for (int c = 0; c < kMotionChannels; ++c)
        expectSameEnvelope(a.motionChannel(c).envelope(), b.motionChannel(c).envelope(), w + " " + kMotionChannelNames[c],
                           c >= 3 && c < 6 ? tol : 0);
    // Handlers are matched by position, so their order counts. If the numbers differ, the function
    // returns here and the bones of this item are not compared.
    ASSERT_EQ(a.motionHandlers().size(), b.motionHandlers().size()) << w;
    for (size_t h = 0; h < a.motionHandlers().size(); ++h)
        EXPECT_EQ(a.motionHandlers()[h]->serverName(), b.motionHandlers()[h]->serverName()) << w;
    // For handlers on a single channel only the number is compared, not their names.
    for (int c = 0; c < kMotionChannels; ++c)
        EXPECT_EQ(a.motionChannel(c).handlers().size(), b.motionChannel(c).handlers().size()) << w << " channel " << c;
    // Bones are items themselves, so the same comparison runs on them and on the bones below them,
    // with the tolerance handed down. It ends at an item without bones.
    ASSERT_EQ(a.bones().size(), b.bones().size()) << w;
    for (size_t i = 0; i < a.bones().size(); ++i) expectSameItem(*a.bones()[i], *b.bones()[i], tol);
}

// Pass the scene read first as a: its format version picks the tolerance, and its names appear in
// the messages.
inline void expectSameScene(const Scene &a, const Scene &b) {
    const SceneSettings &x = a.settings(), &y = b.settings();
    EXPECT_EQ(x.firstFrame, y.firstFrame);
    EXPECT_EQ(x.lastFrame, y.lastFrame);
    EXPECT_EQ(x.frameStep, y.frameStep);
    EXPECT_EQ(x.previewFirstFrame, y.previewFirstFrame);
    EXPECT_EQ(x.previewLastFrame, y.previewLastFrame);
    EXPECT_EQ(x.previewFrameStep, y.previewFrameStep);
    EXPECT_EQ(x.currentFrame, y.currentFrame);
    EXPECT_EQ(x.framesPerSecond, y.framesPerSecond);
    // Once this holds, the tolerance picked from a below fits b as well.
    EXPECT_EQ(a.formatVersion(), b.formatVersion());
    for (ItemKind k : {ItemKind::Object, ItemKind::Light, ItemKind::Camera}) {
        // Items are paired by position within their kind, so a changed order shows up as
        // differences. A differing count ends the comparison, and later kinds are skipped. Bones
        // are not listed as a kind here because expectSameItem reaches them through their owners.
        // Version 2 gets a tolerance of 1e-13, versions 3 and 5 get 0.
        ASSERT_EQ(a.itemsOf(k).size(), b.itemsOf(k).size()) << "items of kind " << int(k);
        for (size_t i = 0; i < a.itemsOf(k).size(); ++i)
            expectSameItem(*a.itemsOf(k)[i], *b.itemsOf(k)[i], a.formatVersion() < 3 ? 1e-13 : 0);
    }
}

}  // namespace lwsim::scenecheck
