// The Modeler records as a command sees them: the object's layers and its vertex map list,
// the state query, the mesh edit's map ids, normals, moves and refusals, and resampling.
#include "lwhost/images.h"
#include "lwhost/modeler.h"
#include "lwhost/sceneobjects.h"
#include "lwsim/modeler/modeler_session.h"

#include <gtest/gtest.h>

#include <string>

namespace lwsim {
namespace {

using lwo::makeId;

// Layer 0: a unit square (surface "Top") with a UV map; layer 2: one triangle (surface
// "Side") with a 3-D map of the same name and a weight map.
lwo::Mesh twoLayers() {
    lwo::Mesh m;
    m.tags = {"Top", "Side"};
    // The polygon keeps only an offset and a count into the layer's shared index list, so
    // firstVertex has to be read before the corners are appended; read afterwards, it would point
    // past them.
    auto face = [](lwo::Layer &l, std::initializer_list<uint32_t> v, int32_t surface) {
        lwo::Polygon p;
        p.firstVertex = uint32_t(l.vertexIndices.size());
        p.vertexCount = uint32_t(v.size());
        p.surface = surface;
        l.vertexIndices.insert(l.vertexIndices.end(), v);
        l.polygons.push_back(p);
    };
    // Each listed point gets the same values, cut to the map's dimension: a 2-D map stores (0.25,
    // 0.5), a weight map just 0.25. A dimension above 3 would read past the array. Points left out
    // of the list stay unmapped, which later tests rely on.
    auto map = [](lwo::Layer &l, lwo::Id type, const char *name, int dim, std::initializer_list<uint32_t> points) {
        lwo::VertexMap &vm = l.vmaps.emplace_back();
        vm.type = type;
        vm.name = name;
        vm.dimension = dim;
        const float values[3] = {0.25f, 0.5f, 0.75f};
        for (uint32_t p : points) vm.add(p, 0, std::span<const float>(values, size_t(dim)));
        vm.index();
    };
    lwo::Layer &a = m.layers.emplace_back();
    a.number = 0;
    a.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    face(a, {0, 1, 2, 3}, 0);
    map(a, lwo::kUV, "UV", 2, {0, 1});
    lwo::Layer &b = m.layers.emplace_back();
    // The layer number differs from the position in m.layers: this layer sits at position 1 but is
    // number 2, leaving number 1 as a gap for the tests to probe.
    b.number = 2;
    b.pivot = {1, 2, 3};
    b.points = {{-1, 0, 5}, {0, 2, 5}, {1, 0, 5}};
    face(b, {0, 1, 2}, 1);
    // Same type and name as layer 0's map but one dimension more, so the object's list has to
    // merge the two into one entry of dimension 3.
    map(b, lwo::kUV, "UV", 3, {2});
    map(b, makeId("WGHT"), "Weight", 1, {0});
    return m;
}

class ModelerRecords : public ::testing::Test {
protected:
    void SetUp() override { session.setObject(twoLayers(), "/objects/TwoLayers.lwo"); }
    template <class T>
    T *global(const char *name) {
        // The lookup result is untyped, so T has to be the record type that belongs to the name;
        // nothing here checks the pairing.
        return static_cast<T *>(session.host().lookup(name, GFUSE_TRANSIENT));
    }
    ModelerSession session;
};

TEST_F(ModelerRecords, LayersCountFromZeroAndTheMapListIsTheObjects) {
    auto *so = global<LWObjectFuncs3>(LWOBJECTFUNCS3_GLOBAL);
    ASSERT_NE(so, nullptr);
    // The highest layer number plus one, not the two layers that exist, so a loop up to it must
    // ask layerExists for each number.
    EXPECT_EQ(so->maxLayers(0), 3);
    EXPECT_EQ(so->layerExists(0, 0), 1);
    EXPECT_EQ(so->layerExists(0, 1), 0);
    EXPECT_EQ(so->layerExists(0, 2), 1);
    EXPECT_EQ(so->layerMesh(0, 1), nullptr);
    ASSERT_NE(so->layerMesh(0, 2), nullptr);
    EXPECT_EQ(so->layerMesh(0, 2)->numPoints(so->layerMesh(0, 2)), 3);
    float pivot[3] = {9, 9, 9};
    so->pivotPoint(0, 2, pivot);
    EXPECT_EQ(pivot[2], 3.0f);
    // Each map once, in file order, with the largest dimension a layer gives it.
    EXPECT_EQ(so->numVMaps(0), 2);
    // With a type given, indices count only maps of that type; with 0 they run over the whole
    // list. Weight is therefore index 1 under type 0, while UV index 1 is already out of range.
    EXPECT_EQ(so->numVMaps(lwo::kUV), 1);
    EXPECT_STREQ(so->vmapName(lwo::kUV, 0), "UV");
    EXPECT_EQ(so->vmapDim(lwo::kUV, 0), 3);
    EXPECT_EQ(so->vmapType(1), makeId("WGHT"));
    EXPECT_STREQ(so->vmapName(0, 1), "Weight");
    EXPECT_EQ(so->vmapName(lwo::kUV, 1), nullptr);
    EXPECT_EQ(so->vmapType(2), 0u);
    EXPECT_EQ(so->vmapDim(lwo::kUV, -1), 0);
}

TEST_F(ModelerRecords, MeshInfoReadsAGivenMapWithoutSelectingIt) {
    auto *so = global<LWObjectFuncs3>(LWOBJECTFUNCS3_GLOBAL);
    LWMeshInfo *mesh = so->layerMesh(0, 0);
    ASSERT_NE(mesh, nullptr);
    void *uv = mesh->pntVLookup(mesh, lwo::kUV, "UV");
    ASSERT_NE(uv, nullptr);
    LWPntID points[4] = {};
    struct Collect {
        LWPntID *out;
        size_t n = 0;
    } c{points};
    // The callback has no captures so that it converts to a plain function pointer; its state
    // travels through the void pointer. The ids arrive in point order, so points[1] is a mapped
    // corner and points[2] an unmapped one.
    mesh->scanPoints(
        mesh, [](void *d, LWPntID p) -> size_t {
            auto *c = static_cast<Collect *>(d);
            c->out[c->n++] = p;
            return 0;
        },
        &c);
    ASSERT_EQ(c.n, 4u);
    float v[2] = {};
    EXPECT_EQ(mesh->pntVIDGet(mesh, points[1], v, uv), 1);
    EXPECT_EQ(v[1], 0.5f);
    EXPECT_EQ(mesh->pntVIDGet(mesh, points[2], v, uv), 0);  // not mapped
    EXPECT_EQ(mesh->pntVGet(mesh, points[1], v), 0);        // nothing selected
    int notAMap = 0;
    EXPECT_EQ(mesh->pntVIDGet(mesh, points[1], v, &notAMap), 0);
}

TEST_F(ModelerRecords, StateQueryBoundsListsAndCurrentMaps) {
    auto *q = global<LWStateQueryFuncs>(LWSTATEQUERYFUNCS_GLOBAL);
    ASSERT_NE(q, nullptr);
    double box[6];
    // Both layers start in the foreground: 4 points of the square plus 3 of the triangle. The box
    // is laid out as low and high per axis: x in 0 and 1, y in 2 and 3, z in 4 and 5.
    EXPECT_EQ(q->bbox(OPLYR_FG, box), 7u);
    EXPECT_EQ(box[0], -1.0);  // x from -1 to 1, y 0 to 2, z 0 to 5
    EXPECT_EQ(box[1], 1.0);
    EXPECT_EQ(box[3], 2.0);
    EXPECT_EQ(box[5], 5.0);
    // Layers count from one here, unlike in the object record: numbers 0 and 2 read as "1 3", and
    // the 3 passed to setForegroundLayers below is the triangle's layer.
    EXPECT_STREQ(q->layerList(OPLYR_FG, nullptr), "1 3");
    std::string error;
    ASSERT_TRUE(session.setForegroundLayers({3}, error)) << error;
    EXPECT_EQ(q->bbox(OPLYR_FG, box), 3u);
    EXPECT_EQ(box[4], 5.0);
    EXPECT_STREQ(q->layerList(OPLYR_FG, nullptr), "3");
    EXPECT_EQ(q->mode(LWM_MODE_SELECTION), 0);

    session.setCurrentVMap(lwo::kUV, "UV");
    // Starts as nonzero so that the 0 expected after the failed weight query shows the call writes
    // the type even when it returns no map.
    LWID type = 1;
    EXPECT_STREQ(q->vmap(LWM_VMAP_TEXTURE, &type), "UV");
    EXPECT_EQ(type, lwo::kUV);
    EXPECT_EQ(q->vmap(LWM_VMAP_WEIGHT, &type), nullptr);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(q->vmap(7, &type), nullptr);
}

TEST_F(ModelerRecords, MeshEditMapIdsNormalsMovesAndRefusals) {
    MeshEditOp *op = session.beginEdit(OPSEL_GLOBAL);
    ASSERT_NE(op, nullptr);
    void *uv = op->pointVSet(op->state, nullptr, lwo::kUV, "UV");
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(op->pointVSet(op->state, nullptr, lwo::kUV, "UV"), uv);  // the same map, the same id
    EXPECT_EQ(op->pointVSet(op->state, nullptr, lwo::kUV, "None"), nullptr);
    // pointVEval takes no map argument and reads the chosen one, so UV is chosen again after the
    // failed lookup of "None".
    EXPECT_EQ(op->pointVSet(op->state, uv, 0, nullptr), uv);             // chosen again by its id

    struct First {
        LWPolID square = nullptr;
        LWPntID corner = nullptr, far = nullptr;
    } f;
    // Keeps ids from the first polygon scanned, the square of layer 0: corner is point 1, mapped
    // and at x = 1, and far is point 2, which has no UV value.
    op->polyScan(
        op->state,
        [](void *d, const EDPolygonInfo *info) -> EDError {
            auto *f = static_cast<First *>(d);
            if (!f->square) {
                f->square = info->pol;
                f->corner = info->points[1];
                f->far = info->points[2];
            }
            return EDERR_NONE;
        },
        &f, OPLYR_ALL);
    ASSERT_NE(f.square, nullptr);
    double n[3] = {};
    ASSERT_EQ(op->polyNormal(op->state, f.square, n), 1);
    // The square lies in the z = 0 plane, so only the z component is nonzero; its sign is left
    // open.
    EXPECT_DOUBLE_EQ(std::abs(n[2]), 1.0);
    EXPECT_DOUBLE_EQ(n[0], 0.0);
    float v[3] = {};
    EXPECT_EQ(op->pointVEval(op->state, f.corner, f.square, v), 1);  // its point value
    EXPECT_EQ(v[0], 0.25f);
    EXPECT_EQ(op->pointVEval(op->state, f.far, f.square, v), 0);

    double xyz[3] = {4, 5, 6};
    EXPECT_EQ(op->addPoint(op->state, xyz), nullptr);  // geometry is not created here
    EXPECT_EQ(op->remPoly(op->state, f.square), EDERR_BADARGS);
    EXPECT_EQ(op->pntMove(op->state, f.corner, xyz), EDERR_NONE);
    EXPECT_EQ(op->polTag(op->state, f.square, LWPTAG_SURF, "Moved"), EDERR_NONE);
    EXPECT_EQ(op->polTag(op->state, f.square, LWPTAG_PART, "Part"), EDERR_BADARGS);
    // Moves are held back until done: within the edit the corner still reports x = 1, and the mesh
    // shows 4 only after done gets EDERR_NONE.
    EXPECT_EQ(op->pointInfo(op->state, f.corner)->position[0], 1.0);  // not before done
    op->done(op->state, EDERR_NONE, 0);
    EXPECT_EQ(session.mesh().layers[0].points[1][0], 4.0f);
    EXPECT_EQ(session.mesh().tags[size_t(session.mesh().layers[0].polygons[0].surface)], "Moved");

    op = session.beginEdit(OPSEL_GLOBAL);
    ASSERT_NE(op, nullptr);
    double back[3] = {0, 0, 0};
    // The point id from the first edit is used again in this one. The move itself is accepted, but
    // ending with an abort discards it, so x stays 4 rather than 0.
    EXPECT_EQ(op->pntMove(op->state, f.corner, back), EDERR_NONE);
    op->done(op->state, EDERR_USERABORT, 0);  // dropped
    EXPECT_EQ(session.mesh().layers[0].points[1][0], 4.0f);
}

TEST_F(ModelerRecords, ResampleMakesANewImageOfTheNearestPixels) {
    auto *util = global<LWImageUtil>(LWIMAGEUTIL_GLOBAL);
    ASSERT_NE(util, nullptr);
    LWPixmapID small = util->create(2, 1, LWIMTYP_RGB24);
    ASSERT_NE(small, nullptr);
    unsigned char red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    util->setPixel(small, 0, 0, red);
    util->setPixel(small, 1, 0, blue);
    // Doubling both sides makes each source pixel a 2 by 2 block: columns 0 and 1 are red, 2 and 3
    // blue. Although bilinear is asked for, the pixels beside the border, columns 1 and 2, keep
    // their full colour.
    LWPixmapID big = util->resample(small, 4, 2, LWISM_BILINEAR);
    ASSERT_NE(big, nullptr);
    int w = 0, h = 0, type = -1;
    util->getInfo(big, &w, &h, &type);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    unsigned char px[3] = {};
    util->getPixel(big, 1, 1, px);
    EXPECT_EQ(px[0], 255);
    util->getPixel(big, 2, 0, px);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(util->resample(small, 0, 4, LWISM_SUBSAMPLING), nullptr);
    util->destroy(big);
    util->destroy(small);
    EXPECT_EQ(session.imageCount(), 0u);
}

}  // namespace
}  // namespace lwsim
