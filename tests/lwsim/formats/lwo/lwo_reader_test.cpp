// The object reader: real objects, the round trip through the writer, and truncated or
// corrupt files, each reported with the file, the chunk and a reason.
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/formats/lwo/lwo_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lwsim::lwo;

// LW_TESTDATA names the data folder; without it the path is relative to the working directory, so
// the tests must then start from the folder that holds tests/data.
std::string testdata(const std::string &name) {
    const char *dir = std::getenv("LW_TESTDATA");
    return std::string(dir ? dir : "tests/data") + "/" + name;
}

// Two layers: a quad and a triangle with surfaces and a UV map (point and polygon values) on
// the first, a skelegon on the second.
Mesh sample() {
    Mesh m;
    m.format = "LWO2";
    m.tags = {"Skin", "Other", "Bone"};
    Layer &a = m.layers.emplace_back();
    a.name = "first";
    a.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // One list serves all polygons of the layer, each taking a run of it: the quad the first 4
    // entries, the triangle the 3 from index 4, which are points 0, 2 and 3.
    a.vertexIndices = {0, 1, 2, 3, 0, 2, 3};
    Polygon quad;
    quad.vertexCount = 4;
    quad.surface = 0;
    Polygon tri;
    tri.firstVertex = 4;
    tri.vertexCount = 3;
    tri.surface = 1;
    a.polygons = {quad, tri};
    VertexMap &uv = a.vmaps.emplace_back();
    uv.type = kUV;
    uv.dimension = 2;
    uv.name = "UV";
    // Point p gets u = p / 4, so point 3 holds 0.75. Quarters are exact in a float, which lets the
    // tests compare with ==.
    for (uint32_t p = 0; p < 4; ++p) uv.add(p, 0, std::vector<float>{float(p) / 4, 0.5f});
    VertexMap &vmad = a.vmaps.emplace_back();
    vmad.type = kUV;
    vmad.dimension = 2;
    vmad.name = "UV";
    vmad.perPolygon = true;
    // Point 0 gets its own value on polygon 1, the triangle, alone. This map shares type and name
    // with the one before it; perPolygon is what tells the two apart in findVMap.
    vmad.add(0, 1, std::vector<float>{1, 1});
    Layer &b = m.layers.emplace_back();
    b.number = 1;
    b.name = "bones";
    b.parent = 0;
    b.points = {{0, 0, 0}, {0, 1, 0}};
    b.vertexIndices = {0, 1};
    Polygon bone;
    bone.type = kBone;
    bone.vertexCount = 2;
    // Surfaces and bone names are indexes into the mesh's tags; 2 is "Bone".
    bone.boneName = 2;
    b.polygons = {bone};
    m.surfaces = {{"Skin", ""}, {"Other", ""}};
    for (auto &l : m.layers)
        for (auto &v : l.vmaps) v.index();
    return m;
}

// Byte offset of the first chunk with this id at or after `from`, walking the chunk headers.
size_t chunkAt(const std::vector<uint8_t> &bytes, const char *id, size_t from = 12) {
    // The walk starts at 12, past "FORM", the form's size and its type, even when `from` is
    // larger, since `from` need not fall on a chunk header. Stepping by headers also avoids
    // matching an id that happens to occur inside a chunk's data.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = (uint32_t(bytes[at + 4]) << 24) | (uint32_t(bytes[at + 5]) << 16) |
                              (uint32_t(bytes[at + 6]) << 8) | bytes[at + 7];
        if (at >= from && std::equal(id, id + 4, bytes.begin() + std::ptrdiff_t(at))) return at;
        // The size leaves out the 8 header bytes and the pad byte that follows odd data: a chunk
        // of 7 bytes takes 8 + 7 + 1 = 16.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// Overwrites two bytes in place, high byte first as IFF files store numbers. The vector is not
// grown, so at + 1 must lie inside it.
void put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

TEST(LwoReader, WrittenObjectsReadBackTheSame) {
    const Mesh m = sample();
    auto r = readObject(writeObject(m), "sample.lwo");
    ASSERT_TRUE(r) << r.error.message();
    const Mesh &got = *r.mesh;
    EXPECT_EQ(got.tags, m.tags);
    ASSERT_EQ(got.layers.size(), 2u);
    EXPECT_EQ(got.layers[1].parent, 0);
    EXPECT_EQ(got.layers[0].points, m.layers[0].points);
    EXPECT_EQ(got.layers[0].vertexIndices, m.layers[0].vertexIndices);
    EXPECT_EQ(got.layers[0].polygons[1].surface, 1);
    EXPECT_EQ(got.layers[1].polygons[0].type, kBone);
    EXPECT_EQ(got.tag(got.layers[1].polygons[0].boneName), "Bone");
    const VertexMap *vmad = got.layers[0].findVMap(kUV, "UV", true);
    ASSERT_TRUE(vmad);
    ASSERT_TRUE(vmad->polygonValue(0, 1));
    EXPECT_EQ(vmad->polygonValue(0, 1)[0], 1.0f);
    // The quad has no value of its own at point 0, and the lookup must answer null rather than
    // fall back to the value in the point map.
    EXPECT_FALSE(vmad->polygonValue(0, 0));
    ASSERT_TRUE(got.layers[0].findVMap(kUV, "UV", false)->pointValue(3));
    EXPECT_EQ(got.layers[0].findVMap(kUV, "UV", false)->pointValue(3)[0], 0.75f);
}

TEST(LwoReader, BadFilesNameTheFileAndTheChunk) {
    const std::vector<uint8_t> good = writeObject(sample());
    struct Case {
        const char *what;
        // A function, so that each case damages its own copy of the good file when its turn comes.
        std::function<std::vector<uint8_t>()> bytes;
        std::string chunk;     // "" when the fault is the file as a whole
        std::string reason;    // a part of the detail
    };
    // Offsets count from the chunk's id: 8 header bytes, then the data. In POLS and PTAG a 4-byte
    // type comes first, so 12 is the first vertex count or polygon and 14 the first point or tag.
    // In VMAP, type, dimension and the padded name "UV" take 4 + 2 + 4 bytes, which puts the first
    // point at 18, and in VMAD its polygon at 20. Shortening PNTS by 2 turns 48 bytes into 46, no
    // multiple of the 12 a point takes.
    const Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }, "", "empty"},
        {"not IFF", [] { return std::vector<uint8_t>(20, 'x'); }, "", "no FORM header"},
        {"other form", [&] { auto b = good; b[8] = 'X'; return b; }, "FORM", "form type XWO2"},
        {"cut inside POLS",
         [&] { auto b = good; b.resize(chunkAt(good, "POLS") + 12); return b; }, "POLS", "the file ends before its form does"},
        {"cut inside a chunk header",
         [&] { auto b = good; b.resize(chunkAt(good, "PTAG") + 5); return b; }, "PTAG", "truncated chunk header"},
        {"cut between chunks",
         [&] { auto b = good; b.resize(chunkAt(good, "VMAD")); return b; }, "FORM", "the form declares"},
        {"chunk longer than its form",
         [&] { auto b = good; put16(b, chunkAt(good, "PNTS") + 6, 0x7000); return b; }, "PNTS", "the chunk declares"},
        {"points not a whole number",
         [&] { auto b = good; std::vector<uint8_t> c = b; c[chunkAt(good, "PNTS") + 7] -= 2; return c; }, "PNTS",
         "not a whole number of points"},
        {"polygon vertex out of range",
         [&] { auto b = good; put16(b, chunkAt(good, "POLS") + 14, 9); return b; }, "POLS", "refers to point 9"},
        {"polygon count beyond the chunk",
         [&] { auto b = good; put16(b, chunkAt(good, "POLS") + 12, 1000); return b; }, "POLS", "truncated polygon vertices"},
        {"tag index out of range",
         [&] { auto b = good; put16(b, chunkAt(good, "PTAG") + 14, 7); return b; }, "PTAG", "tag index 7"},
        {"tagged polygon out of range",
         [&] { auto b = good; put16(b, chunkAt(good, "PTAG") + 12, 5); return b; }, "PTAG", "tagged polygon 5"},
        {"mapped point out of range",
         [&] { auto b = good; put16(b, chunkAt(good, "VMAP") + 8 + 10, 40); return b; }, "VMAP", "mapped point 40"},
        {"map name without its zero byte",
         [&] {
             auto b = good;
             const size_t at = chunkAt(good, "VMAP");
             const uint32_t size = (uint32_t(b[at + 6]) << 8) | b[at + 7];
             // The name starts at 14, after the header, type and dimension. Filling from there to
             // the chunk's end leaves no zero byte among the values either, so the search for the
             // terminator must stop at the chunk's edge.
             std::fill(b.begin() + std::ptrdiff_t(at + 14), b.begin() + std::ptrdiff_t(at + 8 + size), uint8_t('n'));
             return b;
         },
         "VMAP", "map name has no terminating zero byte"},
        {"mapped polygon out of range",
         [&] { auto b = good; put16(b, chunkAt(good, "VMAD") + 8 + 10 + 2, 3); return b; }, "VMAD", "mapped polygon 3"},
    };
    for (const auto &k : cases) {
        auto r = readObject(k.bytes(), "bad.lwo");
        ASSERT_FALSE(r) << k.what;
        const std::string m = r.error.message();
        EXPECT_EQ(r.error.chunk, k.chunk) << k.what << ": " << m;
        // rfind with position 0 tests for a prefix only. It is "bad.lwo: chunk POLS" for a fault
        // in POLS, and just "bad.lwo: " when the file as a whole is at fault.
        EXPECT_EQ(m.rfind("bad.lwo: " + (k.chunk.empty() ? std::string() : "chunk " + k.chunk), 0), 0u) << k.what << ": " << m;
        EXPECT_NE(m.find(k.reason), std::string::npos) << k.what << ": " << m;
    }
}

TEST(LwoReader, EveryRealObjectReadsAndRoundTrips) {
    int read = 0;
    for (const auto &e : std::filesystem::directory_iterator(testdata("lwo"))) {
        if (e.path().extension() != ".lwo") continue;
        const std::string name = e.path().filename().string();
        auto r = readObjectFile(e.path().string());
        // The one file expected to fail; its whole message is compared, and it does not count as
        // read.
        if (name == "empty.lwo") {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error.message(), e.path().string() + ": the file is empty");
            continue;
        }
        ASSERT_TRUE(r) << r.error.message();
        ++read;
        const Mesh &m = *r.mesh;
        EXPECT_FALSE(m.layers.empty()) << name;
        EXPECT_GT(m.pointCount(), 0u) << name;
        // Compares the mesh with its own rewritten form, not bytes with bytes, so the writer may
        // lay the file out differently. Vertex indices must match exactly; points and maps are
        // compared by count.
        auto again = readObject(writeObject(m), name);
        ASSERT_TRUE(again) << again.error.message();
        ASSERT_EQ(again.mesh->layers.size(), m.layers.size()) << name;
        for (size_t i = 0; i < m.layers.size(); ++i) {
            EXPECT_EQ(again.mesh->layers[i].points.size(), m.layers[i].points.size()) << name;
            EXPECT_EQ(again.mesh->layers[i].vertexIndices, m.layers[i].vertexIndices) << name;
            EXPECT_EQ(again.mesh->layers[i].vmaps.size(), m.layers[i].vmaps.size()) << name;
        }
    }
    // Without this floor, a folder with no objects in it would pass, since the loop would check
    // nothing.
    EXPECT_GE(read, 18);
}

TEST(LwoReader, MapsWithoutValuesStillHoldTheirPoints) {
    Mesh m = sample();
    VertexMap &pick = m.layers[0].vmaps.emplace_back();
    pick.type = makeId("PICK");
    pick.dimension = 0;
    pick.name = "Set";
    // With dimension 0 there are no numbers to store, so being listed is all the map says about a
    // point. pointValue must therefore return non-null for point 2 although no value stands behind
    // it.
    pick.add(2, 0, {});
    auto r = readObject(writeObject(m), "pick.lwo");
    ASSERT_TRUE(r) << r.error.message();
    const VertexMap *set = r.mesh->layers[0].findVMap(makeId("PICK"), "Set", false);
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->pointValue(2)) << "point 2 is in the set";
    EXPECT_FALSE(set->pointValue(1));
}

TEST(LwoReader, OlderLwobObjectsAreRead) {
    // PNTS (4 points), SRFS ("Default"), POLS: a quad on surface 1, then a triangle with one
    // detail polygon (a negative surface and a detail count before it).
    auto be16 = [](std::vector<uint8_t> &b, int v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); };
    // Writes the id, a 32-bit size with the high byte first, then the data. It adds no pad byte,
    // so the data must have an even length, as the 48, 8 and 32 bytes used here do.
    auto chunk = [&](std::vector<uint8_t> &b, const char *id, const std::vector<uint8_t> &data) {
        b.insert(b.end(), id, id + 4);
        for (int i = 3; i >= 0; --i) b.push_back(uint8_t(data.size() >> (8 * i)));
        b.insert(b.end(), data.begin(), data.end());
    };
    // 48 bytes are 4 points of three 4-byte floats, all at the origin; the reader only needs them
    // to exist for the indexes to be valid.
    std::vector<uint8_t> pnts(48, 0), srfs{'D', 'e', 'f', 'a', 'u', 'l', 't', 0}, pols;
    be16(pols, 4);
    for (int v : {0, 1, 2, 3}) be16(pols, v);
    // Surface numbers count from 1 in this format, so 1 means the first name in SRFS.
    be16(pols, 1);
    be16(pols, 3);
    for (int v : {0, 1, 2}) be16(pols, v);
    // The sign says that detail polygons follow and the magnitude is still the surface: -1 is
    // surface 1, stored as the bytes FF FF.
    be16(pols, -1);
    be16(pols, 1);  // one detail polygon
    be16(pols, 2);
    for (int v : {2, 3}) be16(pols, v);
    be16(pols, 1);
    std::vector<uint8_t> body{'L', 'W', 'O', 'B'};
    chunk(body, "PNTS", pnts);
    chunk(body, "SRFS", srfs);
    chunk(body, "POLS", pols);
    std::vector<uint8_t> file{'F', 'O', 'R', 'M'};
    // The form's size counts its type as well as the chunks: 4 + 56 + 16 + 40 = 116.
    for (int i = 3; i >= 0; --i) file.push_back(uint8_t(body.size() >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());

    auto r = readObject(file, "old.lwo");
    ASSERT_TRUE(r) << r.error.message();
    EXPECT_EQ(r.mesh->format, "LWOB");
    ASSERT_EQ(r.mesh->layers.size(), 1u);
    const Layer &l = r.mesh->layers[0];
    // Detail polygons become ordinary polygons placed after their parent, so the triangle is at
    // index 1 and its detail at 2.
    ASSERT_EQ(l.polygons.size(), 3u) << "the quad, the triangle and its detail polygon";
    EXPECT_EQ(l.polygons[0].vertexCount, 4u);
    EXPECT_EQ(r.mesh->tag(l.polygons[1].surface), "Default");
    EXPECT_EQ(r.mesh->tag(l.polygons[2].surface), "Default");
    EXPECT_EQ(std::vector<uint32_t>(l.vertices(l.polygons[2]).begin(), l.vertices(l.polygons[2]).end()),
              (std::vector<uint32_t>{2, 3}));
}

TEST(LwoReader, MissingFileIsAnErrorNamingIt) {
    auto r = readObjectFile("/nonexistent/x.lwo");
    ASSERT_FALSE(r);
    // Only the start of the message is fixed, so what follows the reason is free to differ.
    EXPECT_EQ(r.error.message().rfind("/nonexistent/x.lwo: cannot read the file", 0), 0u) << r.error.message();
}

}  // namespace
