// The item, object, bone, light, camera, scene, interface and object-list services over a
// scene built in code, looked up by name through the host as a module does.
#include "lwhost/lwhost.h"
#include "lwsim/runtime/host.h"
#include "lwsim/services/scene_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace lwsim {
namespace {

// Runs the services a module uses to read a scene, through tables fetched by name from the host.
// The fixture builds one scene with a parent, a target, a goal and bones, installs the services on
// it and keeps the item tables; the tests change the scene through the model and read the outcome
// through the tables. The later tests turn to lifetimes: records that stay at one address while
// the scene changes, a host moved to another scene, and services that end with their host.
constexpr double kQuarter = M_PI / 2;

template <class T>
T *global(const char *name) {
    // The host hands out an untyped pointer, so nothing checks that T fits the name; a wrong pair
    // compiles and then reads the wrong table.
    return static_cast<T *>(Host::globalFunc(name, GFUSE_TRANSIENT));
}

// Clears the channel first so that exactly one key is left. The key's arguments are time, then
// value.
void setConstant(Item *item, int channel, double value) {
    item->motionChannel(channel).envelope().setKeys({});
    item->motionChannel(channel).envelope().addKey(0.0, value);
}

// Objects: Box (a file) and Handle (null, parent of Box, heading 90 at (1, 0, 0)); Box has
// bones Root and Tip (Tip inactive, child of Root); a spot light; two cameras.
class ItemServices : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of creation fixes the ids: Handle becomes object 0 and Box object 1, which the
        // numbering, bone and object-list tests count on.
        handle = scene.addNull("Handle");
        box = scene.addObject("objects/Box.lwo");
        root = scene.addBone(box, "Root");
        tip = scene.addChildBone(root, "Tip");
        light = scene.addLight("Spot", 2);
        camera = scene.addCamera("Camera");
        camera2 = scene.addCamera("Close");
        // These links can be refused, and most queries below depend on them, so a refusal ends the
        // setup at once.
        ASSERT_TRUE(scene.setParent(box, handle));
        ASSERT_TRUE(scene.setTarget(camera, box));
        ASSERT_TRUE(scene.setGoal(tip, handle));
        // Channels 0 to 2 are the position and 3 to 5 the rotation: x of Handle, its heading, then
        // z of Box.
        setConstant(handle, 0, 1.0);
        setConstant(handle, 3, kQuarter);
        setConstant(box, 2, 2.0);
        installSceneServices(host, scene);
        info = global<LWItemInfo>(LWITEMINFO_GLOBAL);
        info3 = global<LWItemInfo3>(LWITEMINFO3_GLOBAL);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info3, nullptr);
    }

    Host host;
    Scene scene;
    Item *handle, *box, *root, *tip, *light, *camera, *camera2;
    LWItemInfo *info = nullptr;
    LWItemInfo3 *info3 = nullptr;
};

// The object matters for bones, which are listed per object. The cap of 100 ends a walk that goes
// round in circles.
std::vector<std::string> walk(LWItemInfo *info, LWItemType type, LWItemID object = LWITEM_NULL) {
    std::vector<std::string> names;
    for (LWItemID id = info->first(type, object); id && names.size() < 100; id = info->next(id))
        names.push_back(info->name(id));
    return names;
}

TEST_F(ItemServices, EveryKindIsWalkedInTheHostsOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(walk(info, LWI_OBJECT), (V{"Handle", "Box"}));
    // Tip is a child of Root but appears in the same flat list, after it.
    EXPECT_EQ(walk(info, LWI_BONE, box->id()), (V{"Root", "Tip"}));
    EXPECT_EQ(walk(info, LWI_BONE), V{});                 // bones need their object
    EXPECT_EQ(walk(info, LWI_BONE, light->id()), V{});    // ... and a light owns none
    EXPECT_EQ(walk(info, LWI_LIGHT), (V{"Spot"}));
    EXPECT_EQ(walk(info, LWI_CAMERA), (V{"Camera", "Close"}));
    // A type outside the four kinds starts no walk.
    EXPECT_EQ(info->first(7, LWITEM_NULL), LWITEM_NULL);
}

TEST_F(ItemServices, IdsFollowTheSceneNumbering) {
    // The top hex digit gives the kind, 1 for objects to 4 for bones, and the low digits the place
    // in that kind's list. A bone also carries its own index above the index of its object.
    EXPECT_EQ(info->first(LWI_OBJECT, LWITEM_NULL), toItemId(0x10000000));
    EXPECT_EQ(info->next(toItemId(0x10000000)), toItemId(0x10000001));
    EXPECT_EQ(info->first(LWI_LIGHT, LWITEM_NULL), toItemId(0x20000000));
    EXPECT_EQ(info->first(LWI_CAMERA, LWITEM_NULL), toItemId(0x30000000));
    EXPECT_EQ(info->first(LWI_BONE, box->id()), toItemId(0x40000001));  // bone 0 of object 1
}

TEST_F(ItemServices, LinksAndTypes) {
    EXPECT_EQ(info->parent(box->id()), handle->id());
    EXPECT_EQ(info->parent(handle->id()), LWITEM_NULL);
    // A child bone answers with its parent bone, not with the object that owns the skeleton.
    EXPECT_EQ(info->parent(tip->id()), root->id());
    EXPECT_EQ(info->target(camera->id()), box->id());
    EXPECT_EQ(info->goal(tip->id()), handle->id());
    EXPECT_EQ(info->firstChild(handle->id()), box->id());
    // nextChild takes the parent and the child just seen; Box is the only child, so the walk ends
    // here.
    EXPECT_EQ(info->nextChild(handle->id(), box->id()), LWITEM_NULL);
    const struct {
        Item *item;
        LWItemType type;
    } kinds[] = {{handle, LWI_OBJECT}, {root, LWI_BONE}, {light, LWI_LIGHT}, {camera2, LWI_CAMERA}};
    for (const auto &k : kinds) EXPECT_EQ(info->type(k.item->id()), k.type) << k.item->name();
}

TEST_F(ItemServices, UnknownIdsGiveEmptyAnswers) {
    // Object 9 when there are two, a kind digit that no item has, and bone 5 of object 1, which
    // has two bones.
    const LWItemID bad[] = {toItemId(0x10000009), toItemId(0x50000000), toItemId(0x40050001)};
    for (LWItemID id : bad) {
        EXPECT_EQ(info->name(id), nullptr);
        EXPECT_EQ(info->type(id), -1);
        EXPECT_EQ(info->next(id), LWITEM_NULL);
        EXPECT_EQ(info->parent(id), LWITEM_NULL);
        // Filled with 7 so that a zero shows the call did write its empty answer.
        LWDVector v = {7, 7, 7};
        info->param(id, LWIP_POSITION, 0.0, v);
        EXPECT_EQ(v[0], 0.0);
        EXPECT_EQ(info3->chanGroup(id), nullptr);
    }
    LWDVector v = {7, 7, 7};
    info->param(box->id(), 99, 0.0, v);  // no such parameter
    EXPECT_EQ(v[0], 0.0);
    info->param(box->id(), LWIP_POSITION, 0.0, nullptr);  // nowhere to write: nothing happens
}

// Box sits at (0, 0, 2) under Handle (at (1, 0, 0), heading 90): in the world at (3, 0, 0).
TEST_F(ItemServices, ParameterQueries) {
    // Heading 90 turns +Z into +X and +X into -Z. The local (0, 0, 2) of Box becomes (2, 0, 0),
    // and adding the (1, 0, 0) of Handle gives (3, 0, 0). Box has no rotation of its own, so its
    // forward and right axes turn the same way.
    struct Case {
        int code;
        Item **item;
        double x, y, z;
    } cases[] = {
        {LWIP_POSITION, &box, 0, 0, 2},    {LWIP_W_POSITION, &box, 3, 0, 0},
        {LWIP_ROTATION, &handle, kQuarter, 0, 0}, {LWIP_SCALING, &box, 1, 1, 1},
        {LWIP_FORWARD, &box, 1, 0, 0},     {LWIP_RIGHT, &box, 0, 0, -1},
        {LWIP_UP, &box, 0, 1, 0},          {LWIP_PIVOT, &box, 0, 0, 0},
    };
    for (const auto &c : cases) {
        LWDVector v;
        info->param((*c.item)->id(), c.code, 0.0, v);
        // A tolerance is needed because the cosine of M_PI / 2 is a tiny number in floating point,
        // not exactly 0.
        EXPECT_NEAR(v[0], c.x, 1e-12) << "code " << c.code;
        EXPECT_NEAR(v[1], c.y, 1e-12) << "code " << c.code;
        EXPECT_NEAR(v[2], c.z, 1e-12) << "code " << c.code;
    }
    // Any time: a key later on moves the answer at that time only.
    box->motionChannel(2).envelope().addKey(1.0, 4.0);
    // The new key is replaced by its serial to make it linear; Key takes value, time, shape. Going
    // from 2 at time 0 to 4 at time 1 gives 3 halfway.
    box->motionChannel(2).envelope().setKey(box->motionChannel(2).envelope().keys()[1].serial,
                                            Key{4.0, 1.0, SHAPE_LINE});
    LWDVector v;
    info->param(box->id(), LWIP_POSITION, 0.5, v);
    EXPECT_NEAR(v[2], 3.0, 1e-12);
    handle->setPivotRotation({0, kQuarter, 0});
    info->param(handle->id(), LWIP_PIVOT_ROT, 0.0, v);
    EXPECT_NEAR(v[1], kQuarter, 1e-12);
}

TEST_F(ItemServices, Version3FlagsGroupsAndServers) {
    EXPECT_STREQ(global<LWChannelInfo>(LWCHANNELINFO_GLOBAL)->groupName(info3->chanGroup(box->id())), "Box");
    // Settings are handed out as a copy: the change counts only once setBone gives it back.
    BoneSettings off = tip->bone();
    off.active = false;
    tip->setBone(off);
    tip->setIkFlags(LWITEMF_GOAL_ORIENT | LWITEMF_FULLTIME_IK);
    tip->setGoalStrength(2.5);
    EXPECT_EQ(info3->flags(root->id()), unsigned(LWITEMF_ACTIVE));
    // Tip is switched off, so its flags hold just the two IK bits and not the active one.
    EXPECT_EQ(info3->flags(tip->id()), unsigned(LWITEMF_GOAL_ORIENT | LWITEMF_FULLTIME_IK));
    // Masked, since this check concerns only the active bit of the light.
    EXPECT_EQ(info3->flags(light->id()) & LWITEMF_ACTIVE, unsigned(LWITEMF_ACTIVE));
    EXPECT_DOUBLE_EQ(info3->goalStrength(tip->id(), 0.0), 2.5);
    // Starts at 9s so that a sum of 0 needs the call to fill the array.
    int ctrl[3] = {9, 9, 9};
    info3->controller(box->id(), LWIP_POSITION, ctrl);
    EXPECT_EQ(ctrl[0] + ctrl[1] + ctrl[2], 0);
    EXPECT_EQ(info3->server(box->id(), LWITEMMOTION_HCLASS, 1), nullptr);  // none applied
    EXPECT_EQ(info3->server(box->id(), nullptr, 1), nullptr);
}

TEST_F(ItemServices, ObjectBoneLightAndCameraSettings) {
    auto *obj = global<LWObjectInfo>(LWOBJECTINFO_GLOBAL);
    auto *bone = global<LWBoneInfo>(LWBONEINFO_GLOBAL);
    auto *bone3 = global<LWBoneInfo3>(LWBONEINFO3_GLOBAL);
    auto *li = global<LWLightInfo>(LWLIGHTINFO_GLOBAL);
    auto *cam = global<LWCameraInfo>(LWCAMERAINFO_GLOBAL);
    ASSERT_TRUE(obj && bone && bone3 && li && cam);

    EXPECT_STREQ(obj->filename(box->id()), "objects/Box.lwo");
    // Handle is an object but a null, so it has no file to name.
    EXPECT_EQ(obj->filename(handle->id()), nullptr);
    EXPECT_EQ(obj->filename(light->id()), nullptr);  // not an object
    ObjectSettings os = box->object();
    os.dissolve = 0.25;
    box->setObject(os);
    EXPECT_DOUBLE_EQ(obj->dissolve(box->id(), 0.0), 0.25);
    EXPECT_EQ(obj->meshInfo(box->id(), 0), nullptr);

    // Only some fields are set; the rest keep their defaults, which the later checks for the
    // active flag and a strength of 1 read back.
    BoneSettings bs;
    bs.restPosition = {0, 0.5, 0};
    bs.restRotation = {0, -kQuarter, 0};
    bs.restLength = 0.75;
    bs.type = 1;
    bs.innerLimit = 0.1;
    bs.outerLimit = 0.9;
    tip->setBone(bs);
    LWDVector v;
    bone->restParam(tip->id(), LWIP_POSITION, v);
    EXPECT_EQ(v[1], 0.5);
    bone->restParam(tip->id(), LWIP_ROTATION, v);
    EXPECT_EQ(v[1], -kQuarter);
    EXPECT_EQ(bone->restLength(tip->id()), 0.75);
    EXPECT_EQ(bone->flags(tip->id()), unsigned(LWBONEF_ACTIVE));
    double inner = 0, outer = 0;
    bone->limits(tip->id(), &inner, &outer);
    EXPECT_EQ(inner, 0.1);
    EXPECT_EQ(outer, 0.9);
    // Version 3 answers the first entries as version 1 does, and its own after them.
    EXPECT_EQ(bone3->restLength(tip->id()), 0.75);
    EXPECT_EQ(bone3->weightMap(tip->id()), nullptr);
    EXPECT_EQ(bone3->strength(tip->id()), 1.0);
    // Box is an object, not a bone, so the bone queries answer 0 for it.
    EXPECT_EQ(bone3->strength(box->id()), 0.0);
    EXPECT_EQ(bone->restLength(box->id()), 0.0);

    LightSettings ls;
    ls.color = {1.0, 0.5, 0.0};
    ls.intensity = 0.8;
    ls.type = 2;
    ls.coneAngle = 40;
    ls.edgeAngle = 10;
    light->setLight(ls);
    // The colour comes back multiplied by the intensity: 1.0 * 0.8 = 0.8 and 0.5 * 0.8 = 0.4.
    li->color(light->id(), 0.0, v);
    EXPECT_DOUBLE_EQ(v[0], 0.8);
    EXPECT_DOUBLE_EQ(v[1], 0.4);
    EXPECT_DOUBLE_EQ(v[2], 0.0);
    EXPECT_EQ(li->type(light->id()), 2);
    EXPECT_EQ(li->shadowType(light->id()), LWLSHAD_OFF);
    double cone = 0, edge = 0;
    li->coneAngles(light->id(), &cone, &edge);
    EXPECT_EQ(cone, 40.0);  // degrees, as the scene stores them
    EXPECT_EQ(edge, 10.0);

    // Zoom 3.2 with a 15 mm aperture height: a 24 mm lens; 640 x 480 at aspect 1.
    EXPECT_DOUBLE_EQ(cam->zoomFactor(camera->id(), 0.0), 3.2);
    // The focal length is the zoom times half the aperture height: 3.2 * 15 / 2 = 24.
    EXPECT_NEAR(cam->focalLength(camera->id(), 0.0), 24.0, 1e-12);
    double h = 0, vert = 0;
    cam->fovAngles(camera->id(), 0.0, &h, &vert);
    // The half height of the frame is 1 at a distance equal to the zoom, so the full angle is
    // twice atan(1 / 3.2). The half width is 4/3 in the same units.
    EXPECT_NEAR(vert, 2 * std::atan(1 / 3.2), 1e-12);
    EXPECT_NEAR(h, 2 * std::atan((4.0 / 3.0) / 3.2), 1e-12);
    EXPECT_EQ(cam->fStop(camera->id(), 0.0), 4.0);
    // A light is not a camera, so its zoom is 0.
    EXPECT_EQ(cam->zoomFactor(light->id(), 0.0), 0.0);
}

TEST_F(ItemServices, SceneInfoIsFilledAtEachLookup) {
    SceneSettings s = scene.settings();
    s.firstFrame = 5;
    s.lastFrame = 50;
    s.framesPerSecond = 24;
    scene.setSettings(s);
    scene.setFileName("/tmp/shots/Walk.lws");
    scene.setRenderCamera(camera2);
    auto *si = global<LWSceneInfo>(LWSCENEINFO_GLOBAL);
    // The name is the file name without its folder and extension.
    EXPECT_STREQ(si->name, "Walk");
    EXPECT_STREQ(si->filename, "/tmp/shots/Walk.lws");
    EXPECT_EQ(si->frameStart, 5);
    EXPECT_EQ(si->frameEnd, 50);
    EXPECT_EQ(si->framesPerSecond, 24.0);
    EXPECT_EQ(si->frameWidth, 640);
    auto *si2 = global<LWSceneInfo2>(LWSCENEINFO2_GLOBAL);
    EXPECT_EQ(si2->frameEnd, 50);
    // The render camera is a function of time in version 2, and it gives an item id.
    EXPECT_EQ(si2->renderCamera(0.0), camera2->id());
    s.lastFrame = 80;
    scene.setSettings(s);
    EXPECT_EQ(global<LWSceneInfo>(LWSCENEINFO_GLOBAL)->frameEnd, 80);
}

// A mesh of fixed counts, for the scene's totals.
class CountedMesh : public MeshRef {
public:
    // Only the counts are kept, which is all that the totals of the scene information need.
    CountedMesh(int points, int polygons) : points_(points), polygons_(polygons) {}
    int numPoints() const override { return points_; }
    int numPolygons() const override { return polygons_; }

private:
    int points_, polygons_;
};

// A negative point count takes the mesh away, and the polygon count is then ignored. Going through
// setObject is what lets the scene notice the change.
void giveMesh(Item *object, int points, int polygons) {
    ObjectSettings s = object->object();
    s.mesh = points < 0 ? nullptr : std::make_shared<CountedMesh>(points, polygons);
    object->setObject(std::move(s));
}

// Modules keep the record from one lookup and read it at every evaluation: it shows each
// change of the scene without another lookup, at the same address, and the mesh totals
// follow objects and meshes as they come and go.
TEST_F(ItemServices, SceneInfoStaysLiveBetweenLookups) {
    // These two pointers are fetched once and reused to the end of the test; fetching them again
    // would hide a record that had gone stale.
    const auto *si = global<LWSceneInfo>(LWSCENEINFO_GLOBAL);
    const auto *si2 = global<LWSceneInfo2>(LWSCENEINFO2_GLOBAL);
    ASSERT_NE(si, nullptr);
    EXPECT_EQ(si->numPoints, 0);
    SceneSettings s = scene.settings();
    s.framesPerSecond = 25;
    s.lastFrame = 250;
    scene.setSettings(s);
    scene.setFileName("/tmp/shots/Run.lws");
    EXPECT_EQ(si->framesPerSecond, 25.0);
    EXPECT_EQ(si2->frameEnd, 250);
    EXPECT_STREQ(si->name, "Run");
    CameraSettings wide = camera2->camera();
    wide.frameWidth = 1920;
    camera2->setCamera(wide);
    // A camera's frame size reaches the record only while it is the render camera, so 1920 shows
    // up after the switch below.
    EXPECT_EQ(si->frameWidth, 640);  // camera2 is not the render camera yet
    scene.setRenderCamera(camera2);
    EXPECT_EQ(si->frameWidth, 1920);
    EXPECT_EQ(si2->limitedRegion[2], 1920);

    giveMesh(box, 8, 6);
    Item *rock = scene.addObject("objects/Rock.lwo");
    giveMesh(rock, 100, 50);
    // 8 + 100 points, and 6 + 50 polygons below. The replaced mesh then counts 4 instead of 8,
    // which gives 104.
    EXPECT_EQ(si->numPoints, 108);
    EXPECT_EQ(si2->numPolygons, 56);
    giveMesh(box, 4, 1);  // a mesh replaced
    EXPECT_EQ(si->numPoints, 104);
    std::string why;
    // The clone brings the mesh counts of its source with it: 4 + 100 + 100 = 204.
    ASSERT_NE(scene.cloneItem(*rock, "Rock copy", why), nullptr) << why;
    EXPECT_EQ(si->numPoints, 204);
    // Only the original goes. The clone still counts, leaving 4 + 100 points and 1 + 50 polygons.
    scene.removeItem(rock);
    EXPECT_EQ(si->numPoints, 104);
    EXPECT_EQ(si->numPolygons, 51);
    giveMesh(box, -1, 0);  // no mesh
    EXPECT_EQ(si->numPoints, 100);
    EXPECT_EQ(global<LWSceneInfo>(LWSCENEINFO_GLOBAL), si);

    // Another scene: the same records show it, and the first scene no longer reaches them.
    Scene other;
    installSceneServices(host, other);
    EXPECT_EQ(global<LWSceneInfo>(LWSCENEINFO_GLOBAL), si);
    EXPECT_EQ(si->framesPerSecond, 30.0);
    EXPECT_EQ(si->numPoints, 0);
    // The first scene is changed while detached, and the records must go on showing the other one.
    scene.setSettings(s);
    giveMesh(box, 9, 9);
    EXPECT_EQ(si->numPoints, 0);
    EXPECT_EQ(si->framesPerSecond, 30.0);
    // Back on the first scene the totals are counted afresh, changes made in between included: 100
    // from the clone and 9 from Box. This also happens before the local scene is destroyed at the
    // end of the body.
    installSceneServices(host, scene);
    EXPECT_EQ(si->numPoints, 109);
    EXPECT_EQ(si->framesPerSecond, 25.0);
}

TEST_F(ItemServices, InterfaceFlagsLocksAndSelection) {
    scene.interface().currentTime = 1.5;
    scene.interface().selection = {box, light};
    scene.interface().generalFlags = LWGENF_PARENTINPLACE;
    box->setLocked(true);
    // One bit for each axis: 1 | 4 locks x and z and reads back as 5, and 2 locks the middle
    // rotation axis.
    box->setMoveLocks(1 | 4);
    box->setRotateLocks(2);
    handle->setVisibility(0);
    auto *items = global<LWItemInfo3>(LWITEMINFO3_GLOBAL);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->axisLocks(box->id(), LWIP_POSITION), 5u);
    EXPECT_EQ(items->axisLocks(box->id(), LWIP_ROTATION), 2u);
    EXPECT_EQ(items->axisLocks(box->id(), LWIP_SCALING), 0u);
    auto *ui3 = global<LWInterfaceInfo3>(LWINTERFACEINFO3_GLOBAL);
    ASSERT_NE(ui3, nullptr);
    // The item colour belongs to version 3, so it is tested on that table before the loop over
    // what both versions share.
    ui3->setItemColorIndex(box->id(), 3);
    EXPECT_EQ(ui3->itemColor(box->id()), 3);
    // Both versions are read through the plain table type, which works because they begin with the
    // same entries.
    for (const char *name : {LWINTERFACEINFO2_GLOBAL, LWINTERFACEINFO3_GLOBAL}) {
        auto *ui = global<LWInterfaceInfo>(name);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->curTime, 1.5);
        ASSERT_EQ(ui->selItems[0], box->id());
        EXPECT_EQ(ui->selItems[1], light->id());
        // The selection is a list of ids in selection order that ends with a null id.
        EXPECT_EQ(ui->selItems[2], LWITEM_NULL);
        EXPECT_EQ(ui->generalFlags & LWGENF_PARENTINPLACE, unsigned(LWGENF_PARENTINPLACE));
        EXPECT_EQ(ui->itemFlags(box->id()), unsigned(LWITEMF_SELECTED | LWITEMF_LOCKED));
        EXPECT_EQ(ui->itemFlags(handle->id()), 0u);
        EXPECT_EQ(ui->itemVis(handle->id()), 0);
        EXPECT_NE(ui->itemVis(box->id()), 0);
        EXPECT_EQ(ui->itemFlags(toItemId(0x1000000f)), 0u);
    }
}

TEST_F(ItemServices, ObjectListAddressesObjectsByPlace) {
    // The objects now stand at 0 Handle, 1 Box and 2 Box. The second keeps the same user name, and
    // only its reference name gets a number to tell the two apart.
    scene.addObject("objects/Box.lwo");  // a second Box
    auto *so = global<LWObjectFuncs4>(LWOBJECTFUNCS4_GLOBAL);
    auto *so3 = global<LWObjectFuncs3>(LWOBJECTFUNCS3_GLOBAL);
    ASSERT_TRUE(so && so3);
    EXPECT_EQ(so->numObjects(), 3);
    EXPECT_EQ(so3->numObjects(), 3);
    // Places outside the list give null, and so does place 0, which is valid but holds a null
    // without a file.
    EXPECT_EQ(so->filename(3), nullptr);
    EXPECT_EQ(so->filename(-1), nullptr);
    EXPECT_EQ(so->filename(0), nullptr);
    EXPECT_STREQ(so->filename(1), "objects/Box.lwo");
    EXPECT_STREQ(so->userName(2), "Box");
    EXPECT_STREQ(so->refName(1), "Box");
    EXPECT_STREQ(so->refName(2), "Box (2)");
    // Layer indices count from 0: the scene's layer 1 is index 0.
    EXPECT_EQ(so->maxLayers(1), 1);
    EXPECT_EQ(so->layerExists(1, 0), 1);
    EXPECT_EQ(so->layerExists(1, 1), 0);
    EXPECT_EQ(so->maxLayers(0), 0);
    EXPECT_EQ(so->numVMaps(0), 0);  // Layout keeps no meshes, so no vertex maps
    EXPECT_EQ(so->vmapName(LWVMAP_TXUV, 0), nullptr);
}

TEST_F(ItemServices, InstanceUpdateReachesTheSession) {
    std::vector<std::string> heard;
    SceneServices *s = SceneServices::of(host);
    ASSERT_NE(s, nullptr);
    // The callback holds the local list by reference, so no update may arrive after this test's
    // body has ended.
    s->onInstanceUpdate = [&](const std::string &cls, LWInstance) { heard.push_back(cls); };
    // This global is a function, not a table, so the object pointer needs a reinterpret_cast and
    // the helper above cannot be used.
    auto update = reinterpret_cast<LWInstUpdate *>(Host::globalFunc(LWINSTUPDATE_GLOBAL, GFUSE_TRANSIENT));
    ASSERT_NE(update, nullptr);
    int instance = 0;
    update(LWITEMMOTION_HCLASS, &instance);
    // A null class is still passed on, as an empty string, and it is counted like the other
    // update.
    update(nullptr, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{LWITEMMOTION_HCLASS, ""}));
    EXPECT_EQ(s->instanceUpdates, 2u);
}

TEST_F(ItemServices, RecordsFollowTheSceneTheyAreGiven) {
    Scene other;
    other.addLight("Key");
    installSceneServices(host, other);
    // The table fetched in SetUp is used here without a new lookup: it now lists the light of the
    // other scene and none of the fixture's objects.
    EXPECT_EQ(walk(info, LWI_LIGHT), std::vector<std::string>{"Key"});
    EXPECT_EQ(walk(info, LWI_OBJECT), std::vector<std::string>{});
    // After clearScene the tables can still be called and answer as for an empty scene.
    SceneServices::of(host)->clearScene();
    EXPECT_EQ(info->first(LWI_LIGHT, LWITEM_NULL), LWITEM_NULL);
    EXPECT_EQ(global<LWSceneInfo>(LWSCENEINFO_GLOBAL)->frameStart, 1);  // an empty scene's
    // Puts the fixture's scene back before the local one is destroyed.
    installSceneServices(host, scene);
}

// Uses no fixture, because it has to decide for itself when the host dies: at the inner closing
// brace, while the scene lives on.
TEST(SceneServicesLifetime, GoWithTheirHost) {
    Scene scene;
    scene.addNull("N");
    {
        Host host;
        installSceneServices(host, scene);
        EXPECT_NE(SceneServices::of(host), nullptr);
        EXPECT_NE(Host::globalFunc(LWITEMINFO_GLOBAL, GFUSE_TRANSIENT), nullptr);
    }
    Host fresh;  // may reuse the address: it must not inherit the old services
    // Neither the services nor the item table of the dead host can be found any more.
    EXPECT_EQ(SceneServices::of(fresh), nullptr);
    EXPECT_EQ(Host::globalFunc(LWITEMINFO_GLOBAL, GFUSE_TRANSIENT), nullptr);
    // The scene outlives the services it kept up to date: its changes reach nobody.
    SceneSettings s = scene.settings();
    s.framesPerSecond = 48;
    // Changing settings and adding an item both notify whoever follows the scene, so either would
    // go wrong if the dead services were still registered with it.
    scene.setSettings(s);
    scene.addNull("M");
    EXPECT_EQ(scene.itemCount(), 2u);
}

}  // namespace
}  // namespace lwsim
