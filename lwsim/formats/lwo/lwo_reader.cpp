// The chunk loop and the chunks of LWO2 (also LWO3, whose geometry chunks are the same) and
// of the older LWOB form. Indices are checked against what was read before them, so the
// mesh never holds a polygon, tag or map entry that points outside it.
#include "lwsim/formats/lwo/lwo_reader.h"

#include "lwsim/formats/lwo/byte_cursor.h"

#include <filesystem>
#include <fstream>

namespace lwsim::lwo {

namespace {

constexpr Id kForm = makeId("FORM");

// What the chunk functions pass from one chunk to the next: the mesh so far and the range of the
// latest POLS. One Reader serves one readObject call, and a chunk that fails drops it along with
// its partial mesh.
struct Reader {
    Mesh mesh;
    size_t polsStart = 0;   // PTAG and VMAD polygon indices count from the latest POLS chunk
    size_t polsCount = 0;
    bool havePols = false;

    // The reference points into mesh.layers, so it holds only until another layer is added.
    Layer &layer() {
        if (mesh.layers.empty()) mesh.layers.emplace_back();  // points before any LAYR: layer 0
        return mesh.layers.back();
    }
    uint32_t point(ByteCursor &in, const Layer &l, const char *what) {
        uint32_t p = in.vx(what);
        if (p >= l.points.size())
            throw Corrupt(std::string(what) + " " + std::to_string(p) + " is out of range (the layer has " +
                          std::to_string(l.points.size()) + " points)");
        return p;
    }
    // Turns an index relative to the latest POLS into one for the layer's whole polygon list: with
    // polsStart 100 and polsCount 20, index 5 gives 105 and index 20 throws.
    uint32_t polygon(ByteCursor &in, const char *what) {
        uint32_t p = in.vx(what);
        if (!havePols || p >= polsCount)
            throw Corrupt(std::string(what) + " " + std::to_string(p) + " is out of range (the last POLS has " +
                          std::to_string(havePols ? polsCount : 0) + " polygons)");
        return uint32_t(polsStart + p);
    }
    int32_t tagIndex(uint16_t t) const {
        if (t >= mesh.tags.size())
            throw Corrupt("tag index " + std::to_string(t) + " is out of range (the object has " +
                          std::to_string(mesh.tags.size()) + " tags)");
        return int32_t(t);
    }
};

using ChunkFn = void (*)(Reader &, ByteCursor &);
struct ChunkRow {
    Id id;
    ChunkFn read;
};

// Names are appended, so with several TAGS chunks the tag indices run on across them. Each s0 call
// consumes at least the zero byte, which is what ends the loop.
void readTags(Reader &r, ByteCursor &in) {
    while (!in.atEnd()) r.mesh.tags.emplace_back(in.s0("tag"));
}

void readLayer(Reader &r, ByteCursor &in) {
    Layer l;
    l.number = in.u2("layer number");
    l.flags = in.u2("layer flags");
    for (float &c : l.pivot) c = in.f4("pivot");
    l.name = std::string(in.s0("layer name"));
    // The parent is optional at the end of the chunk; without it the Layer's default stays. The
    // value is signed, so 0xFFFF reads as -1.
    if (in.remaining() >= 2) l.parent = int16_t(in.u2("parent"));
    r.mesh.layers.push_back(std::move(l));
    // polsStart and polsCount describe the previous layer. Until this layer has a POLS of its own,
    // a polygon index must be refused rather than applied to the wrong list.
    r.havePols = false;
}

void readPoints(Reader &r, ByteCursor &in) {
    // Checked up front so that the loop, which stops only at the exact end, never runs out in the
    // middle of a point.
    if (in.remaining() % 12 != 0)
        throw Corrupt("size " + std::to_string(in.remaining()) + " is not a whole number of points");
    Layer &l = r.layer();
    l.points.reserve(l.points.size() + in.remaining() / 12);
    while (!in.atEnd()) {
        std::array<float, 3> p;
        for (float &c : p) c = in.f4("point");
        l.points.push_back(p);
    }
}

Id polygonType(Id raw) { return raw == makeId("SKEL") ? kBone : raw; }

// One polygon: count (and flags), then its vertices. LWOB has a full 16-bit count and 2-byte indices.
void readPolygon(Reader &, ByteCursor &in, Layer &l, Id type, bool lwob) {
    uint16_t word = in.u2("polygon vertex count");
    Polygon poly;
    poly.type = type;
    // The low ten bits are the count and the upper six the flags: 0x0804 is 4 vertices with flags
    // 2.
    poly.vertexCount = lwob ? word : word & 0x03FFu;
    poly.flags = lwob ? 0 : uint16_t(word >> 10);
    // A polygon owns the vertexCount entries of the layer's vertexIndices that start here, so its
    // vertices must be appended in one stretch.
    poly.firstVertex = uint32_t(l.vertexIndices.size());
    in.need(poly.vertexCount * 2, "polygon vertices");  // at least two bytes each
    for (uint32_t i = 0; i < poly.vertexCount; ++i) {
        uint32_t p = lwob ? in.u2("polygon vertex") : in.vx("polygon vertex");
        // Only points already read count, so a layer's PNTS has to come before the polygons that
        // use them.
        if (p >= l.points.size())
            throw Corrupt("polygon " + std::to_string(l.polygons.size()) + " refers to point " + std::to_string(p) +
                          ", but the layer has " + std::to_string(l.points.size()) + " points");
        l.vertexIndices.push_back(p);
    }
    l.polygons.push_back(poly);
}

void readPolygons(Reader &r, ByteCursor &in) {
    Id type = polygonType(in.u4("polygon type"));
    Layer &l = r.layer();
    // Set before any polygon is added, so that the count taken after the loop covers this chunk
    // alone even when the layer already had polygons.
    r.polsStart = l.polygons.size();
    while (!in.atEnd()) readPolygon(r, in, l, type, false);
    r.polsCount = l.polygons.size() - r.polsStart;
    r.havePols = true;
}

void readPolygonTags(Reader &r, ByteCursor &in) {
    Id type = in.u4("tag type");
    // Picks the Polygon member this chunk fills, so one loop serves all the tag types. A smoothing
    // group is a plain number, not an index into the tags, and is therefore stored without the
    // range check.
    int32_t Polygon::*field = nullptr;
    bool isTagIndex = true;
    if (type == makeId("SURF")) field = &Polygon::surface;
    else if (type == makeId("PART")) field = &Polygon::part;
    else if (type == makeId("BONE")) field = &Polygon::boneName;
    else if (type == makeId("BNUP")) field = &Polygon::boneUp;
    else if (type == makeId("SMGP")) field = &Polygon::smoothingGroup, isTagIndex = false;
    // Returning with bytes unread is harmless to the chunks that follow: readObject advances by
    // the declared size, not by what was consumed.
    if (!field) return;  // colour and other tags are not needed by anything here
    Layer &l = r.layer();
    while (!in.atEnd()) {
        uint32_t poly = r.polygon(in, "tagged polygon");
        uint16_t tag = in.u2("tag index");
        // If r.layer() had to create a layer, havePols is still false and r.polygon has thrown by
        // now, so the index lies within `l`. A polygon tagged twice keeps the later value.
        l.polygons[poly].*field = isTagIndex ? r.tagIndex(tag) : int32_t(tag);
    }
}

// Finds the layer's map with this type, name and kind, or adds it, so repeated chunks extend one
// map. A VMAP and a VMAD of the same name stay separate. The reference holds only until another
// map is added to the layer.
VertexMap &mapFor(Layer &l, Id type, int dimension, std::string_view name, bool perPolygon) {
    for (auto &m : l.vmaps)
        if (m.type == type && m.perPolygon == perPolygon && m.name == name) {
            if (m.dimension != dimension)
                throw Corrupt("vertex map \"" + std::string(name) + "\" is repeated with another dimension");
            return m;
        }
    VertexMap &m = l.vmaps.emplace_back();
    m.type = type;
    m.dimension = dimension;
    m.name = std::string(name);
    m.perPolygon = perPolygon;
    return m;
}

// Shared by VMAP and VMAD. Each entry is a point index, for VMAD also a polygon index, then
// `dimension` floats; entries run to the end of the chunk.
void readMap(Reader &r, ByteCursor &in, bool perPolygon) {
    Id type = in.u4("map type");
    int dimension = in.u2("map dimension");
    std::string_view name = in.s0("map name");
    if (r.mesh.layers.empty()) throw Corrupt("vertex map before any points");
    Layer &l = r.mesh.layers.back();
    VertexMap &m = mapFor(l, type, dimension, name, perPolygon);
    std::vector<float> values(static_cast<size_t>(dimension));  // at most 65535, independent of the data
    while (!in.atEnd()) {
        uint32_t point = r.point(in, l, "mapped point");
        // VMAP entries belong to no polygon, and the 0 merely fills the argument; perPolygon on
        // the map tells the two kinds apart.
        uint32_t poly = perPolygon ? r.polygon(in, "mapped polygon") : 0;
        // Checks the whole entry at once, so the error gives its full size: 8 bytes for dimension
        // 2.
        in.need(size_t(dimension) * 4, "map values");
        for (float &v : values) v = in.f4("map value");
        m.add(point, poly, values);
    }
}

void readVMap(Reader &r, ByteCursor &in) { readMap(r, in, false); }
void readVMad(Reader &r, ByteCursor &in) { readMap(r, in, true); }

// Takes the name and, if present, the source; the rest of the chunk is left unread.
void readSurface(Reader &r, ByteCursor &in) {
    Surface s;
    s.name = std::string(in.s0("surface name"));
    if (!in.atEnd()) s.source = std::string(in.s0("surface source"));
    r.mesh.surfaces.push_back(std::move(s));
}

// LWO3 keeps surfaces (and clips) in nested forms; the surface's name leads its first block.
void readNestedForm(Reader &r, ByteCursor &in) {
    // Nested forms of other types are passed over without an error.
    if (in.u4("form type") != makeId("SURF")) return;
    in.u4("block id");
    uint32_t size = in.u4("block size");
    in.need(size, "surface name block");
    Surface s;
    s.name = std::string(in.s0("surface name"));
    r.mesh.surfaces.push_back(std::move(s));
}

// LWOB: surface names, and polygons ending in a 1-based surface index; a negative index is
// followed by the polygon's detail polygons, read here as ordinary polygons.
void readSurfaceNames(Reader &r, ByteCursor &in) {
    // Each name goes into both tags and surfaces. The tags entry is what lets an LWOB polygon's
    // surface be checked and stored as a tag index, just as a SURF tag is in LWO2.
    while (!in.atEnd()) {
        std::string_view name = in.s0("surface name");
        r.mesh.tags.emplace_back(name);
        r.mesh.surfaces.push_back(Surface{std::string(name), {}});
    }
}

void readLwobPolygon(Reader &r, ByteCursor &in, Layer &l, bool detail) {
    readPolygon(r, in, l, kFace, true);
    // The sign carries a flag: -3 means surface 3, stored as tag index 2, with a detail polygon
    // count to follow.
    int surface = int16_t(in.u2("polygon surface"));
    bool hasDetails = surface < 0;
    if (hasDetails) surface = -surface;
    // Must happen before the details are read, while back() is still this polygon. A surface of 0
    // leaves the field at its default.
    if (surface >= 1) l.polygons.back().surface = r.tagIndex(uint16_t(surface - 1));
    if (!hasDetails) return;
    // Only one level of details is accepted, which also bounds the recursion whatever the file
    // holds.
    if (detail) throw Corrupt("detail polygon with detail polygons of its own");
    int count = int16_t(in.u2("detail polygon count"));
    // A negative count runs no rounds, and one too large for the data ends in a Corrupt from the
    // cursor.
    for (int i = 0; i < count; ++i) readLwobPolygon(r, in, l, true);
}

// Leaves polsStart, polsCount and havePols alone, since no chunk in the LWOB table refers back to
// polygons. SRFS must come first, because surface indices are checked against the names read so
// far.
void readLwobPolygons(Reader &r, ByteCursor &in) {
    Layer &l = r.layer();
    while (!in.atEnd()) readLwobPolygon(r, in, l, false);
}

// Chunks whose ID is not in the form's table are skipped by readObject, so supporting another
// chunk takes one function and one row.
constexpr ChunkRow kLwo2Chunks[] = {
    {makeId("TAGS"), readTags},        {makeId("LAYR"), readLayer}, {makeId("PNTS"), readPoints},
    {makeId("POLS"), readPolygons},    {makeId("PTAG"), readPolygonTags}, {makeId("VMAP"), readVMap},
    {makeId("VMAD"), readVMad},        {makeId("SURF"), readSurface},     {kForm, readNestedForm},
};
constexpr ChunkRow kLwobChunks[] = {
    {makeId("PNTS"), readPoints},
    {makeId("SRFS"), readSurfaceNames},
    {makeId("POLS"), readLwobPolygons},
};

struct FormRow {
    Id type;
    std::span<const ChunkRow> chunks;
};
constexpr FormRow kForms[] = {
    {makeId("LWO2"), kLwo2Chunks},
    {makeId("LWO3"), kLwo2Chunks},
    {makeId("LWOB"), kLwobChunks},
};

ReadResult fail(const std::string &name, const std::string &chunk, size_t offset, std::string detail) {
    ReadResult r;
    r.error = ReadError{name, chunk, offset, std::move(detail)};
    return r;
}

uint32_t be32(const uint8_t *p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

}  // namespace

// An empty chunk name marks an error about the file as a whole, and the position is then left out,
// as in "a.lwo: the file is empty".
std::string ReadError::message() const {
    std::string m = file + ": ";
    if (!chunk.empty()) m += "chunk " + chunk + " at byte " + std::to_string(offset) + ": ";
    return m + detail;
}

// Checks the form header, picks the chunk table for the form type, then walks the chunks in file
// order and hands each one's bytes to its function. The first error ends the reading, and the
// result then carries the error without the partial mesh.
ReadResult readObject(std::span<const uint8_t> bytes, const std::string &name) {
    if (bytes.size() < 12) {
        if (bytes.empty()) return fail(name, "", 0, "the file is empty");
        return fail(name, "FORM", 0, "too short for an object file (" + std::to_string(bytes.size()) + " bytes)");
    }
    if (be32(bytes.data()) != kForm) return fail(name, "", 0, "not an object file (no FORM header)");
    const size_t formSize = be32(bytes.data() + 4);
    if (formSize < 4) return fail(name, "FORM", 0, "the form is too small to hold its type");
    // A file cut short is read up to its end, so that the error names the chunk it cuts.
    const bool cut = formSize > bytes.size() - 8;
    const std::string formTruncated = "truncated: the form declares " + std::to_string(formSize) +
                                      " bytes, the file holds " + std::to_string(bytes.size() - 8);
    const Id formType = be32(bytes.data() + 8);
    const FormRow *form = nullptr;
    for (const auto &f : kForms)
        if (f.type == formType) form = &f;
    if (!form) return fail(name, "FORM", 0, "not an LWO2 object (form type " + idText(formType) + ")");

    Reader reader;
    reader.mesh.format = idText(formType);
    // At least 12 either way, since formSize is at least 4 and the file has at least 12 bytes.
    // Bytes after the form's end are not read.
    const size_t end = cut ? bytes.size() : 8 + formSize;
    const std::string atFileEnd = cut ? " (the file ends before its form does)" : "";
    size_t at = 12;
    while (at < end) {
        if (end - at < 8)
            return fail(name, end - at >= 4 ? idText(be32(bytes.data() + at)) : "FORM", at,
                        "truncated chunk header (" + std::to_string(end - at) + " bytes left)" + atFileEnd);
        const Id id = be32(bytes.data() + at);
        const size_t size = be32(bytes.data() + at + 4);
        const std::string chunk = idText(id);
        // The check above leaves at least 8 bytes, so the subtraction cannot wrap. Comparing
        // against what remains also avoids adding a size taken from the file to an offset.
        if (size > end - at - 8)
            return fail(name, chunk, at,
                        "truncated: the chunk declares " + std::to_string(size) + " bytes, " +
                            std::to_string(end - at - 8) + " remain" + atFileEnd);
        for (const auto &row : form->chunks) {
            if (row.id != id) continue;
            // The cursor spans this chunk only, so a function that reads too far throws instead of
            // running into the next chunk.
            ByteCursor in(bytes.data() + at + 8, size);
            try {
                row.read(reader, in);
            } catch (const Corrupt &e) {
                return fail(name, chunk, at, e.what());
            }
            break;
        }
        // Chunks are padded to even length and the pad byte is not in the size: size 5 advances 8
        // + 5 + 1 = 14. If the last pad byte is absent, `at` passes `end` by one and the loop
        // still stops.
        at += 8 + size + (size & 1);
    }
    if (cut) return fail(name, "FORM", 0, formTruncated);  // cut between two chunks
    // Done only after the last chunk, because a later one can still add entries to an existing
    // map.
    for (auto &l : reader.mesh.layers)
        for (auto &m : l.vmaps) m.index();
    ReadResult result;
    result.mesh = std::move(reader.mesh);
    return result;
}

ReadResult readObjectFile(const std::string &path) {
    std::error_code ec;
    // The error_code form reports a missing file without throwing, and knowing the size first lets
    // an oversized file be refused before memory is taken for it.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail(path, "", 0, "cannot read the file (" + ec.message() + ")");
    if (size > kMaxObjectFileSize)
        return fail(path, "", 0, "the file is too large for an object (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that has become shorter since its size was taken fails here. An empty one passes, and
    // readObject reports it.
    if (!in || !in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size())))
        return fail(path, "", 0, "cannot read the file");
    return readObject(bytes, path);
}

}  // namespace lwsim::lwo
