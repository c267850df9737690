// "LW Scene Info" and "LW Scene Info 2": plain records kept up to date as the scene changes.
#include "lwhost/scene.h"
#include "lwsim/services/records.h"

namespace lwsim {

namespace {

LWItemID renderCamera(LWTime) {
    return services::guard(LWITEM_NULL, [] {
        Scene *s = SceneServices::currentScene();
        return s ? services::idOf(s->renderCamera()) : LWITEM_NULL;
    });
}

}  // namespace

void SceneServices::fillSceneInfo() {
    static const Scene kEmpty;
    const Scene &s = scene_ ? *scene_ : kEmpty;
    // Texts a module kept from an earlier lookup stay valid while the scene keeps its name.
    if (name_ != s.name()) name_ = s.name();
    if (fileName_ != s.fileName()) fileName_ = s.fileName();
    LWSceneInfo &r = sceneInfo_;
    r = LWSceneInfo{};
    r.name = name_.c_str();
    r.filename = fileName_.c_str();
    const long long points = s.meshPoints(), polygons = s.meshPolygons();
    r.numPoints = points > INT32_MAX ? INT32_MAX : int(points);
    r.numPolygons = polygons > INT32_MAX ? INT32_MAX : int(polygons);
    r.frameStart = s.settings().firstFrame;
    r.frameEnd = s.settings().lastFrame;
    r.frameStep = s.settings().frameStep;
    r.framesPerSecond = s.framesPerSecond();
    CameraSettings camera;
    if (const Item *c = s.renderCamera()) camera = c->camera();
    r.frameWidth = camera.frameWidth;
    r.frameHeight = camera.frameHeight;
    r.pixelAspect = camera.pixelAspect;
    r.minSamplesPerPixel = r.maxSamplesPerPixel = 1;
    r.limitedRegion[2] = r.frameWidth;
    r.limitedRegion[3] = r.frameHeight;

    LWSceneInfo2 &r2 = sceneInfo2_;
    r2.name = r.name;
    r2.filename = r.filename;
    r2.numPoints = r.numPoints;
    r2.numPolygons = r.numPolygons;
    r2.renderType = r.renderType;
    r2.renderOpts = r.renderOpts;
    r2.frameStart = r.frameStart;
    r2.frameEnd = r.frameEnd;
    r2.frameStep = r.frameStep;
    r2.framesPerSecond = r.framesPerSecond;
    r2.frameWidth = r.frameWidth;
    r2.frameHeight = r.frameHeight;
    r2.pixelAspect = r.pixelAspect;
    r2.minSamplesPerPixel = r.minSamplesPerPixel;
    r2.maxSamplesPerPixel = r.maxSamplesPerPixel;
    for (int i = 0; i < 4; ++i) r2.limitedRegion[i] = r.limitedRegion[i];
    r2.renderCamera = renderCamera;
}

// A lookup fills them too: a change made around the model's setters still shows.
LWSceneInfo *SceneServices::sceneInfo() {
    fillSceneInfo();
    return &sceneInfo_;
}

LWSceneInfo2 *SceneServices::sceneInfo2() {
    fillSceneInfo();
    return &sceneInfo2_;
}

}  // namespace lwsim
