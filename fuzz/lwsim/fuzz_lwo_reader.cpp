// The object reader on arbitrary bytes: it never crashes or reads outside them; a failure
// names the file; a mesh it returns holds no index that points outside it, and an LWO2 mesh
// reads back the same after the writer.
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/formats/lwo/lwo_writer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace {

using namespace lwsim::lwo;

// Traps instead of using assert, so the check also holds in builds with NDEBUG.
void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Each range is checked before it is used: a polygon's vertex run before its vertices are walked,
// a map's array sizes before its entries are indexed.
void checkIndices(const Mesh &mesh) {
    for (const Layer &l : mesh.layers) {
        for (const Polygon &p : l.polygons) {
            // Widened to size_t first, so the sum is not formed in a narrower type.
            require(size_t(p.firstVertex) + p.vertexCount <= l.vertexIndices.size());
            for (uint32_t v : l.vertices(p)) require(v < l.points.size());
            // A tag is either kNoTag or an index into mesh.tags; the sign is tested before the
            // cast, which would turn a negative into a huge number.
            for (int32_t t : {p.surface, p.part, p.boneName, p.boneUp}) require(t == kNoTag || (t >= 0 && size_t(t) < mesh.tags.size()));
        }
        for (const VertexMap &m : l.vmaps) {
            // Values lie flat, dimension floats per entry: 3 entries of dimension 2 need 6 values.
            require(m.values.size() == m.size() * size_t(m.dimension));
            require(!m.perPolygon || m.polygons.size() == m.size());
            for (size_t e = 0; e < m.size(); ++e) {
                require(m.points[e] < l.points.size());
                if (m.perPolygon) require(m.polygons[e] < l.polygons.size());
                // Looks the entry up by its own point and polygon, so the lookup must find
                // whatever the arrays list.
                const float *v = m.perPolygon ? m.polygonValue(m.points[e], m.polygons[e]) : m.pointValue(m.points[e]);
                require(v != nullptr);
            }
        }
    }
}

// Compares bits, not values: a NaN equals itself, while 0 and -0 differ. Two nulls match, one null
// does not.
bool sameBits(const float *a, const float *b, int n) {
    return (a == nullptr) == (b == nullptr) && (!a || std::memcmp(a, b, sizeof(float) * size_t(n)) == 0);
}

// Counts are compared before elements, since the loops index both meshes by the same position.
void checkRoundTrip(const Mesh &mesh) {
    const std::vector<uint8_t> bytes = writeObject(mesh);
    ReadResult again = readObject(bytes, "written");
    require(bool(again));
    const Mesh &m2 = *again.mesh;
    require(m2.tags == mesh.tags);
    require(m2.layers.size() == mesh.layers.size());
    for (size_t i = 0; i < mesh.layers.size(); ++i) {
        const Layer &a = mesh.layers[i], &b = m2.layers[i];
        require(a.number == b.number && a.name == b.name);
        require(a.points.size() == b.points.size());
        require(std::memcmp(a.points.data(), b.points.data(), a.points.size() * sizeof(a.points[0])) == 0);
        require(a.polygons.size() == b.polygons.size());
        for (size_t p = 0; p < a.polygons.size(); ++p) {
            const Polygon &x = a.polygons[p], &y = b.polygons[p];
            require(x.type == y.type && x.vertexCount == y.vertexCount && x.surface == y.surface);
            auto vx = a.vertices(x), vy = b.vertices(y);
            require(std::equal(vx.begin(), vx.end(), vy.begin(), vy.end()));
        }
        for (const VertexMap &m : a.vmaps) {
            const VertexMap *n = b.findVMap(m.type, m.name, m.perPolygon);
            if (m.size() == 0) continue;  // an empty polygon map has no run to be written with
            require(n && n->dimension == m.dimension && n->size() == m.size());
            // Entries are matched by point and polygon rather than by position, so the order
            // within a map may change on the way through the file.
            for (size_t e = 0; e < m.size(); ++e)
                require(m.perPolygon ? sameBits(m.polygonValue(m.points[e], m.polygons[e]),
                                                n->polygonValue(m.points[e], m.polygons[e]), m.dimension)
                                     : sameBits(m.pointValue(m.points[e]), n->pointValue(m.points[e]), m.dimension));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // An exact-size copy, so any read past the end is caught.
    auto bytes = std::make_unique<uint8_t[]>(size ? size : 1);
    // Skipped for empty input, where data may be null and memcpy must not be given it; the
    // one-byte buffer then backs an empty span.
    if (size) std::memcpy(bytes.get(), data, size);
    ReadResult r = readObject(std::span<const uint8_t>(bytes.get(), size), "fuzz.lwo");
    if (!r) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        require(r.error.message().rfind("fuzz.lwo: ", 0) == 0);
        return 0;
    }
    checkIndices(*r.mesh);
    // Meshes of other formats end with the index check.
    if (r.mesh->format == "LWO2") checkRoundTrip(*r.mesh);
    return 0;
}
