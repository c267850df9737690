// An object as read from an LWO2 (or older LWOB) file: its tags, surfaces and layers, each
// layer with its points, polygons (faces, skelegons, patches ...) and vertex maps.
// Shared by the Modeler and Layout sides of the host and by tools that read skelegons.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim::lwo {

// A four-character code as stored in the file ("FACE", "TXUV", "SURF" ...).
using Id = uint32_t;
constexpr Id makeId(const char (&code)[5]) {
    return (Id(uint8_t(code[0])) << 24) | (Id(uint8_t(code[1])) << 16) | (Id(uint8_t(code[2])) << 8) |
           Id(uint8_t(code[3]));
}
std::string idText(Id id);  // "FACE"; unprintable bytes as '?'

inline constexpr Id kFace = makeId("FACE");
inline constexpr Id kCurve = makeId("CURV");
inline constexpr Id kPatch = makeId("PTCH");
inline constexpr Id kMetaball = makeId("MBAL");
inline constexpr Id kBone = makeId("BONE");  // skelegons; files may also say "SKEL", read as BONE
inline constexpr Id kUV = makeId("TXUV");

inline constexpr int32_t kNoTag = -1;

struct Polygon {
    Id type = kFace;
    uint16_t flags = 0;             // the top 6 bits of the vertex count word
    uint32_t firstVertex = 0;       // into Layer::vertexIndices
    uint32_t vertexCount = 0;
    int32_t surface = kNoTag;       // index into Mesh::tags (PTAG SURF)
    int32_t part = kNoTag;          // PTAG PART
    int32_t boneName = kNoTag;      // PTAG BONE: the skelegon's name
    int32_t boneUp = kNoTag;        // PTAG BNUP: the skelegon's up-vector tag
    int32_t smoothingGroup = -1;    // PTAG SMGP value (not a tag index)
};

// A vertex map: values per point (VMAP) or per point of one polygon (VMAD, "discontinuous").
class VertexMap {
public:
    Id type = 0;
    int dimension = 0;
    std::string name;
    bool perPolygon = false;         // VMAD
    std::vector<uint32_t> points;    // one per entry
    std::vector<uint32_t> polygons;  // one per entry (VMAD only); index into Layer::polygons
    std::vector<float> values;       // `dimension` values per entry

    size_t size() const { return points.size(); }
    // The values of a point (VMAP), or of a point of one polygon (VMAD); null when the map
    // holds none. When an entry is repeated the last one counts.
    const float *pointValue(uint32_t point) const;
    const float *polygonValue(uint32_t point, uint32_t polygon) const;

    // Adds an entry (readers and tests); call index() after the last one.
    void add(uint32_t point, uint32_t polygon, std::span<const float> entryValues);
    void index();

private:
    std::vector<int32_t> entryOfPoint_;  // VMAP: dense by point, -1 none
    std::vector<std::pair<uint64_t, uint32_t>> entryOfKey_;  // VMAD: (polygon << 32 | point) sorted
};

struct Layer {
    int number = 0;                  // as stored (LAYR); layers are looked up by it
    uint16_t flags = 0;              // bit 0: hidden
    std::array<float, 3> pivot{};
    std::string name;
    int parent = -1;                 // parent layer number, -1 none
    std::vector<std::array<float, 3>> points;
    std::vector<Polygon> polygons;
    std::vector<uint32_t> vertexIndices;  // the polygons' vertices, point indices of this layer
    std::vector<VertexMap> vmaps;

    std::span<const uint32_t> vertices(const Polygon &polygon) const {
        return {vertexIndices.data() + polygon.firstVertex, polygon.vertexCount};
    }
    const VertexMap *findVMap(Id type, std::string_view name, bool perPolygon) const;
};

struct Surface {
    std::string name;
    std::string source;  // the surface it derives from, or empty
};

struct Mesh {
    std::string format;  // "LWO2", "LWO3" or "LWOB"
    std::vector<std::string> tags;
    std::vector<Layer> layers;  // in file order
    std::vector<Surface> surfaces;

    // The tag's text, or empty for kNoTag and indices past the end.
    std::string_view tag(int32_t index) const;
    const Layer *findLayer(int number) const;
    size_t polygonCount() const;
    size_t pointCount() const;
};

// One entry of an object's vertex map list: each type and name once, in the order the
// layers and their maps stand in the file; the largest dimension any layer gives it.
struct VMapListEntry {
    Id type = 0;
    int dimension = 0;
    const std::string *name = nullptr;  // points into the mesh
};
std::vector<VMapListEntry> vertexMapList(const Mesh &mesh);

}  // namespace lwsim::lwo
