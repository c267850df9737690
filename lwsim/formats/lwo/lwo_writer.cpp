/*
 * Serializes a Mesh into one growing byte buffer of nested chunks, numbers high byte first. A
 * single Out is passed down the functions: a chunk is opened with a zero size, its data is
 * appended, and closing it patches the size into bytes already written. A layer's polygons are
 * split into runs of one type, and the tags and per-polygon maps of a run follow it directly,
 * because their polygon indices count from its start.
 */
#include "lwsim/formats/lwo/lwo_writer.h"

#include <cstring>

namespace lwsim::lwo {

namespace {

class Out {
public:
    std::vector<uint8_t> bytes;

    void u1(uint8_t v) { bytes.push_back(v); }
    void u2(uint16_t v) {
        u1(uint8_t(v >> 8));
        u1(uint8_t(v));
    }
    void u4(uint32_t v) {
        u2(uint16_t(v >> 16));
        u2(uint16_t(v));
    }
    // Copies the bit pattern instead of converting the value, so 1.0f becomes 3F 80 00 00.
    void f4(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        u4(bits);
    }
    // The first byte tells the two forms apart: 0xFEFF is written as FE FF, while 0xFF00 takes
    // four bytes, FF 00 FF 00. An index has to fit in 24 bits, as the top byte is the marker.
    void vx(uint32_t v) {
        if (v < 0xFF00) u2(uint16_t(v));
        else u4(v | 0xFF000000u);
    }
    void s0(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        // The terminator counts towards the padding: "box" takes 4 bytes, "ab" takes 3 and gets a
        // second zero.
        u1(0);
        if (bytes.size() & 1) u1(0);
    }
    // Opens a chunk; close() fills in its size and pads it.
    size_t open(Id id) {
        u4(id);
        u4(0);
        // An offset, not a pointer, because later appends may reallocate the buffer. The size
        // field is the four bytes just before it.
        return bytes.size();
    }
    void close(size_t start) {
        // Measured before the pad byte, which therefore counts only in the enclosing chunk.
        uint32_t size = uint32_t(bytes.size() - start);
        for (int i = 0; i < 4; ++i) bytes[start - 4 + size_t(i)] = uint8_t(size >> (24 - 8 * i));
        if (size & 1) u1(0);
    }
};

void writeTags(Out &out, const Layer &l, size_t first, size_t last, int32_t Polygon::*field, Id type) {
    bool any = false;
    for (size_t i = first; i < last && !any; ++i) any = l.polygons[i].*field >= 0;
    if (!any) return;
    size_t c = out.open(makeId("PTAG"));
    out.u4(type);
    for (size_t i = first; i < last; ++i)
        if (l.polygons[i].*field >= 0) {
            // Relative to the run: polygon 12 of a run starting at 10 is written as 2.
            out.vx(uint32_t(i - first));
            out.u2(uint16_t(l.polygons[i].*field));
        }
    out.close(c);
}

// Needs first < last, since the run's type is read from its first polygon.
void writeRun(Out &out, const Layer &l, size_t first, size_t last) {
    size_t c = out.open(makeId("POLS"));
    out.u4(l.polygons[first].type);
    for (size_t i = first; i < last; ++i) {
        const Polygon &p = l.polygons[i];
        // Flags sit above the 10-bit count: flags 1 with 4 vertices gives 0x0404.
        out.u2(uint16_t((p.vertexCount & 0x03FF) | (uint32_t(p.flags) << 10)));
        for (uint32_t v : l.vertices(p)) out.vx(v);
    }
    out.close(c);
    writeTags(out, l, first, last, &Polygon::surface, makeId("SURF"));
    writeTags(out, l, first, last, &Polygon::part, makeId("PART"));
    writeTags(out, l, first, last, &Polygon::boneName, makeId("BONE"));
    writeTags(out, l, first, last, &Polygon::boneUp, makeId("BNUP"));
    writeTags(out, l, first, last, &Polygon::smoothingGroup, makeId("SMGP"));
    for (const auto &m : l.vmaps) {
        if (!m.perPolygon) continue;
        bool any = false;
        for (uint32_t p : m.polygons) any = any || (p >= first && p < last);
        if (!any) continue;
        size_t v = out.open(makeId("VMAD"));
        out.u4(m.type);
        out.u2(uint16_t(m.dimension));
        out.s0(m.name);
        for (size_t e = 0; e < m.size(); ++e) {
            if (m.polygons[e] < first || m.polygons[e] >= last) continue;
            out.vx(m.points[e]);
            out.vx(uint32_t(m.polygons[e] - first));
            for (int d = 0; d < m.dimension; ++d) out.f4(m.values[e * size_t(m.dimension) + size_t(d)]);
        }
        out.close(v);
    }
}

void writeLayer(Out &out, const Layer &l) {
    size_t c = out.open(makeId("LAYR"));
    out.u2(uint16_t(l.number));
    out.u2(l.flags);
    for (float f : l.pivot) out.f4(f);
    out.s0(l.name);
    // The parent field is left out altogether for a layer without one.
    if (l.parent >= 0) out.u2(uint16_t(l.parent));
    out.close(c);

    c = out.open(makeId("PNTS"));
    for (const auto &p : l.points)
        for (float f : p) out.f4(f);
    out.close(c);

    for (const auto &m : l.vmaps) {
        if (m.perPolygon) continue;
        c = out.open(makeId("VMAP"));
        out.u4(m.type);
        out.u2(uint16_t(m.dimension));
        out.s0(m.name);
        for (size_t e = 0; e < m.size(); ++e) {
            out.vx(m.points[e]);
            for (int d = 0; d < m.dimension; ++d) out.f4(m.values[e * size_t(m.dimension) + size_t(d)]);
        }
        out.close(c);
    }

    // Only neighbours are grouped, which keeps the polygon order: FACE FACE BONE FACE gives three
    // runs.
    for (size_t first = 0; first < l.polygons.size();) {
        size_t last = first + 1;
        while (last < l.polygons.size() && l.polygons[last].type == l.polygons[first].type) ++last;
        writeRun(out, l, first, last);
        first = last;
    }
}

}  // namespace

std::vector<uint8_t> writeObject(const Mesh &mesh) {
    Out out;
    size_t form = out.open(makeId("FORM"));
    out.u4(makeId("LWO2"));
    if (!mesh.tags.empty()) {
        size_t c = out.open(makeId("TAGS"));
        for (const auto &t : mesh.tags) out.s0(t);
        out.close(c);
    }
    for (const auto &l : mesh.layers) writeLayer(out, l);
    for (const auto &s : mesh.surfaces) {
        size_t c = out.open(makeId("SURF"));
        out.s0(s.name);
        out.s0(s.source);
        out.close(c);
    }
    // Closed last, because its size spans all the chunks above.
    out.close(form);
    // A member of a local is not moved implicitly; without std::move the buffer would be copied.
    return std::move(out.bytes);
}

}  // namespace lwsim::lwo
