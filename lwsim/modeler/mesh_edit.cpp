/*
 * Gives a command a table of C callbacks through which it reads the session's mesh and asks for
 * changes. Each working callback turns the opaque state back into the MeshEdit and forwards to the
 * method behind it. Point and polygon ids are decoded into layer and element indices and checked
 * against the mesh before it is indexed. Reads see the mesh as it stands, while changes wait in a
 * queue, so a command doesn't see its own edits through this object. Calling done() runs or drops
 * the queue and ends the edit, so it must be the last call.
 */
#include "lwsim/modeler/mesh_edit.h"

#include "lwsim/modeler/modeler_session.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lwsim {

namespace {

// Reverses the cast made in the constructor. The state is the object's own address, so it must not
// be used after done().
MeshEdit *edit(EDStateRef state) { return reinterpret_cast<MeshEdit *>(state); }

void opDone(EDStateRef state, EDError error, int) {
    guard([&] { edit(state)->done(error); });
}
int opPointCount(EDStateRef s, EltOpLayer lm, int cm) { return guard(0, [&] { return edit(s)->pointCount(lm, cm); }); }
int opPolyCount(EDStateRef s, EltOpLayer lm, int cm) { return guard(0, [&] { return edit(s)->polyCount(lm, cm); }); }
EDError opPointScan(EDStateRef s, EDPointScanFunc *fn, void *d, EltOpLayer lm) {
    return guard(EDError(EDERR_BADARGS), [&] { return edit(s)->pointScan(fn, d, lm); });
}
EDError opPolyScan(EDStateRef s, EDPolyScanFunc *fn, void *d, EltOpLayer lm) {
    return guard(EDError(EDERR_BADARGS), [&] { return edit(s)->polyScan(fn, d, lm); });
}
EDPointInfo *opPointInfo(EDStateRef s, LWPntID p) {
    return guard<EDPointInfo *>(nullptr, [&] { return edit(s)->pointInfo(p); });
}
EDPolygonInfo *opPolyInfo(EDStateRef s, LWPolID p) {
    return guard<EDPolygonInfo *>(nullptr, [&] { return edit(s)->polyInfo(p); });
}
int opPolyNormal(EDStateRef s, LWPolID p, double n[3]) { return guard(0, [&] { return edit(s)->polyNormal(p, n); }); }
const char *opPolyTag(EDStateRef s, LWPolID p, LWID t) {
    return guard<const char *>(nullptr, [&] { return edit(s)->polyTag(p, t); });
}
void *opPointVSet(EDStateRef s, void *id, LWID t, const char *n) {
    return guard<void *>(nullptr, [&] { return edit(s)->pointVSet(id, t, n); });
}
int opPointVGet(EDStateRef s, LWPntID p, float *v) { return guard(0, [&] { return edit(s)->pointVGet(p, v); }); }
int opPointVPGet(EDStateRef s, LWPntID p, LWPolID q, float *v) {
    return guard(0, [&] { return edit(s)->pointVPGet(p, q, v); });
}
// The polygon's own value when it has one, else the point's.
int opPointVEval(EDStateRef s, LWPntID p, LWPolID q, float *v) {
    // The short circuit matters: the point lookup runs when the polygon lookup fails, so it can't
    // overwrite a value already found in v.
    return guard(0, [&] { return edit(s)->pointVPGet(p, q, v) || edit(s)->pointVGet(p, v) ? 1 : 0; });
}
EDError opPntSelect(EDStateRef s, LWPntID p, int on) {
    return guard(EDError(EDERR_NOMEMORY), [&] { return edit(s)->pntSelect(p, on); });
}
EDError opPolSelect(EDStateRef s, LWPolID p, int on) {
    return guard(EDError(EDERR_NOMEMORY), [&] { return edit(s)->polSelect(p, on); });
}
EDError opPolSurf(EDStateRef s, LWPolID p, const char *n) {
    return guard(EDError(EDERR_NOMEMORY), [&] { return edit(s)->polSurf(p, n); });
}
EDError opPolTag(EDStateRef s, LWPolID p, LWID t, const char *tag) {
    return guard(EDError(EDERR_NOMEMORY), [&] { return edit(s)->polTag(p, t, tag); });
}
EDError opPntMove(EDStateRef s, LWPntID p, const double *xyz) {
    return guard(EDError(EDERR_NOMEMORY), [&] { return edit(s)->pntMove(p, xyz); });
}

// Geometry is not created, removed or re-linked here: these refuse.
LWPntID noAddPoint(EDStateRef, double *) { return nullptr; }
LWPolID noAddFace(EDStateRef, const char *, int, const LWPntID *) { return nullptr; }
LWPolID noAddCurve(EDStateRef, const char *, int, const LWPntID *, int) { return nullptr; }
EDError noAddQuad(EDStateRef, LWPntID, LWPntID, LWPntID, LWPntID) { return EDERR_BADARGS; }
EDError noAddTri(EDStateRef, LWPntID, LWPntID, LWPntID) { return EDERR_BADARGS; }
EDError noAddPatch(EDStateRef, int, int, int, int, EDBoundCv *, EDBoundCv *, EDBoundCv *, EDBoundCv *) {
    return EDERR_BADARGS;
}
EDError noRemPoint(EDStateRef, LWPntID) { return EDERR_BADARGS; }
EDError noRemPoly(EDStateRef, LWPolID) { return EDERR_BADARGS; }
EDError noPolPnts(EDStateRef, LWPolID, int, const LWPntID *) { return EDERR_BADARGS; }
EDError noPolFlag(EDStateRef, LWPolID, int, int) { return EDERR_BADARGS; }
EDError noPntVMap(EDStateRef, LWPntID, LWID, const char *, int, float *) { return EDERR_BADVMAP; }
LWPolID noAddPoly(EDStateRef, LWID, LWPolID, const char *, int, const LWPntID *) { return nullptr; }
LWPntID noAddIPnt(EDStateRef, double *, int, const LWPntID *, const double *) { return nullptr; }
EDError noInitUV(EDStateRef, float *) { return EDERR_BADARGS; }
EDError noPntVPMap(EDStateRef, LWPntID, LWPolID, LWID, const char *, int, float *) { return EDERR_BADVMAP; }

}  // namespace

// Takes a zero-based index into the mesh's layers, not the layer number shown to the command.
// Counts and scans share this test, so for one mode they cover the same layers.
bool layerInMode(const ModelerSession &session, size_t layer, int layerMode) {
    const auto &layers = session.mesh().layers;
    if (layer >= layers.size()) return false;
    switch (layerMode) {
    case OPLYR_PRIMARY:
        // The primary layer is the first foreground one in index order. With layer 0 in the
        // background and layers 1 and 2 in the foreground, only index 1 matches; with no
        // foreground layer, nothing does.
        for (size_t i = 0; i < layers.size(); ++i)
            if (session.isForeground(i)) return i == layer;
        return false;
    case OPLYR_FG: return session.isForeground(layer);
    case OPLYR_BG: return !session.isForeground(layer);
    case OPLYR_SELECT:
    case OPLYR_ALL: return true;
    // Emptiness is judged by points alone.
    case OPLYR_EMPTY: return layers[layer].points.empty();
    case OPLYR_NONEMPTY: return !layers[layer].points.empty();
    // An unknown mode matches no layer, so counts come out as 0 and scans finish without calling
    // back.
    default: return false;
    }
}

// The table stores this object's address, so the object must stay where it was built: a copy or a
// moved object would carry a state that still points at the old one. The selection mode is
// ignored.
MeshEdit::MeshEdit(ModelerSession &session, int) : session_(session) {
    op_.state = reinterpret_cast<EDStateRef>(this);
    op_.layerNum = 0;
    for (size_t i = 0; i < session.mesh().layers.size(); ++i)
        if (session.isForeground(i)) {
            // Stored layer numbers are raised by one for the command, so number 0 is reported as
            // 1. The 0 set above remains when no layer is in the foreground.
            op_.layerNum = session.mesh().layers[i].number + 1;
            break;
        }
    op_.done = opDone;
    op_.pointCount = opPointCount;
    op_.polyCount = opPolyCount;
    op_.pointScan = opPointScan;
    op_.polyScan = opPolyScan;
    op_.pointInfo = opPointInfo;
    op_.polyInfo = opPolyInfo;
    op_.polyNormal = opPolyNormal;
    op_.addPoint = noAddPoint;
    op_.addFace = noAddFace;
    op_.addCurve = noAddCurve;
    op_.addQuad = noAddQuad;
    op_.addTri = noAddTri;
    op_.addPatch = noAddPatch;
    op_.remPoint = noRemPoint;
    op_.remPoly = noRemPoly;
    op_.pntMove = opPntMove;
    op_.polSurf = opPolSurf;
    op_.polPnts = noPolPnts;
    op_.polFlag = noPolFlag;
    op_.polTag = opPolTag;
    op_.pntVMap = noPntVMap;
    op_.addPoly = noAddPoly;
    op_.addIPnt = noAddIPnt;
    op_.initUV = noInitUV;
    op_.pointVSet = opPointVSet;
    op_.pointVGet = opPointVGet;
    op_.polyTag = opPolyTag;
    op_.pntSelect = opPntSelect;
    op_.polSelect = opPolSelect;
    op_.pointVPGet = opPointVPGet;
    op_.pointVEval = opPointVEval;
    op_.pntVPMap = noPntVPMap;
}

bool MeshEdit::validPolygon(LWPolID pol, size_t &l, size_t &p) const {
    // The order of the tests matters: l and p have values once decoding succeeds, and the layer
    // must be in range before its polygons are looked at. Callers may use l and p only when this
    // returns true.
    return decodePolygon(pol, l, p) && l < session_.mesh().layers.size() && p < session_.mesh().layers[l].polygons.size();
}

// Fills the one point record that pointInfo and pointScan share, so the next call overwrites what
// an earlier pointer shows. The indices are not checked here; callers must have done so.
EDPointInfo *MeshEdit::fillPoint(size_t layer, size_t point) {
    const auto &l = session_.mesh().layers[layer];
    pointInfo_ = EDPointInfo{};
    pointInfo_.pnt = pointId(layer, point);
    pointInfo_.layer = l.number + 1;
    for (int i = 0; i < 3; ++i) pointInfo_.position[i] = l.points[point][size_t(i)];
    return &pointInfo_;
}

EDPolygonInfo *MeshEdit::fillPolygon(size_t layer, size_t polygon) {
    const auto &l = session_.mesh().layers[layer];
    const auto &p = l.polygons[polygon];
    // The vertex list is shared in the same way as the record, so the points array of an earlier
    // polygon info is replaced too.
    vertices_.clear();
    for (uint32_t v : l.vertices(p)) vertices_.push_back(pointId(layer, v));
    polyInfo_ = EDPolygonInfo{};
    polyInfo_.pol = polygonId(layer, polygon);
    polyInfo_.layer = l.number + 1;
    // Shows the selection held by the session; a polSelect still in the queue is not reflected.
    polyInfo_.flags = session_.isSelected(layer, polygon) ? EDDF_SELECT : 0;
    polyInfo_.type = p.type;
    polyInfo_.numPnts = int(vertices_.size());
    // Taken after the list is complete, since growing the vector can move its storage.
    polyInfo_.points = vertices_.data();
    polyInfo_.surface = polygonTag(session_.mesh(), p, LWPTAG_SURF);
    return &polyInfo_;
}

// Visits points in layer and then index order. The first nonzero result from fn stops the scan and
// is returned as it is. Because edits are queued, fn may ask for moves while the scan runs without
// changing what is being walked, but a call to pointInfo from fn overwrites the record it was
// given.
EDError MeshEdit::pointScan(EDPointScanFunc *fn, void *data, int layerMode) {
    if (!fn) return EDERR_BADARGS;
    const auto &layers = session_.mesh().layers;
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layerInMode(session_, l, layerMode)) continue;
        for (size_t p = 0; p < layers[l].points.size(); ++p)
            if (EDError e = fn(data, fillPoint(l, p))) return e;
    }
    return EDERR_NONE;
}

// Same order and stopping rule as pointScan. The info and its points array hold for one callback,
// so fn must copy what it wants to keep.
EDError MeshEdit::polyScan(EDPolyScanFunc *fn, void *data, int layerMode) {
    if (!fn) return EDERR_BADARGS;
    const auto &layers = session_.mesh().layers;
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layerInMode(session_, l, layerMode)) continue;
        for (size_t p = 0; p < layers[l].polygons.size(); ++p)
            if (EDError e = fn(data, fillPolygon(l, p))) return e;
    }
    return EDERR_NONE;
}

int MeshEdit::pointCount(int layerMode, int countMode) {
    const auto &layers = session_.mesh().layers;
    size_t n = 0;
    // Points have no selection here, so any count mode other than EDCOUNT_ALL gives 0.
    for (size_t l = 0; l < layers.size(); ++l)
        if (layerInMode(session_, l, layerMode) && countMode == EDCOUNT_ALL) n += layers[l].points.size();
    // Clamped before the cast, so a huge total gives INT32_MAX rather than a wrapped or negative
    // count.
    return int(std::min<size_t>(n, INT32_MAX));
}

int MeshEdit::polyCount(int layerMode, int countMode) {
    const auto &layers = session_.mesh().layers;
    size_t n = 0;
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layerInMode(session_, l, layerMode)) continue;
        // All polygons are counted by size; for the selected count each is asked for in turn and
        // adds 1 or 0. Other count modes add nothing.
        if (countMode == EDCOUNT_ALL) n += layers[l].polygons.size();
        else if (countMode == EDCOUNT_SELECT)
            for (size_t p = 0; p < layers[l].polygons.size(); ++p) n += session_.isSelected(l, p);
    }
    return int(std::min<size_t>(n, INT32_MAX));
}

EDPointInfo *MeshEdit::pointInfo(LWPntID pnt) {
    size_t l, p;
    // Decoding sets l and p, so it must come first, and the layer test must precede the lookup of
    // its points. An id that fails gives null and leaves the shared record as it was.
    if (!decodePoint(pnt, l, p) || l >= session_.mesh().layers.size() || p >= session_.mesh().layers[l].points.size())
        return nullptr;
    return fillPoint(l, p);
}

EDPolygonInfo *MeshEdit::polyInfo(LWPolID pol) {
    size_t l, p;
    if (!decodePolygon(pol, l, p) || l >= session_.mesh().layers.size() ||
        p >= session_.mesh().layers[l].polygons.size())
        return nullptr;
    return fillPolygon(l, p);
}

const char *MeshEdit::polyTag(LWPolID pol, LWID type) {
    size_t l, p;
    if (!decodePolygon(pol, l, p) || l >= session_.mesh().layers.size() ||
        p >= session_.mesh().layers[l].polygons.size())
        return nullptr;
    // Reads the mesh directly, so a surface name queued by polSurf does not appear until done()
    // has applied it.
    return polygonTag(session_.mesh(), session_.mesh().layers[l].polygons[p], type);
}

void *MeshEdit::pointVSet(void *vmap, LWID type, const char *name) {
    // Cleared first, so a failed call leaves no map chosen and later value reads return 0 instead
    // of using the previous map.
    vmapSet_ = false;
    // The id is compared by address with the entries handed out and is never dereferenced, so an
    // unknown pointer just fails to match. On a match the entry's type and name replace the
    // arguments.
    for (VMapChoice &c : vmapIds_)
        if (&c == vmap) {
            type = c.type;
            name = c.name.c_str();
        }
    // A null name is fine together with a known id, which has supplied one by now.
    if (!name) return nullptr;
    // One layer holding the map is enough. The handle itself is not kept, because it belongs to a
    // single layer; the value reads look the map up again in the point's own layer.
    bool exists = false;
    for (const auto &l : session_.mesh().layers) {
        VMapHandle h = findVMap(l, type, name);
        if (h.point || h.polygon) exists = true;
    }
    if (!exists) return nullptr;
    vmapType_ = type;
    vmapName_ = name;
    vmapSet_ = true;
    // Choosing the same map again returns the same id and adds no second entry.
    for (VMapChoice &c : vmapIds_)
        if (c.type == type && c.name == vmapName_) return &c;
    // Adding at the end of a deque leaves its existing elements in place, so ids handed out
    // earlier stay valid. A vector could move them when it grows.
    vmapIds_.push_back({type, vmapName_});
    return &vmapIds_.back();
}

// Newell's normal of the polygon's base positions; 0 for fewer than three vertices or no area.
int MeshEdit::polyNormal(LWPolID pol, double normal[3]) {
    size_t l, p;
    if (!normal || !validPolygon(pol, l, p)) return 0;
    // From here on a failure leaves a zero vector in the caller's array; a bad id has returned
    // before this and leaves it untouched.
    normal[0] = normal[1] = normal[2] = 0.0;
    const auto &layer = session_.mesh().layers[l];
    const auto verts = layer.vertices(layer.polygons[p]);
    if (verts.size() < 3) return 0;
    double n[3] = {0, 0, 0};
    for (size_t i = 0; i < verts.size(); ++i) {
        const auto &a = layer.points[verts[i]];
        // The modulo closes the outline by pairing the last vertex with the first.
        const auto &b = layer.points[verts[(i + 1) % verts.size()]];
        // Each edge adds to all three sums, so no single corner decides the result and collinear
        // vertices do no harm. For (0,0,0), (0,0,1), (1,0,0) the second edge adds 1 to n[1] and
        // everything else is 0, giving (0,1,0). Reversing the vertex order flips the sign.
        n[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
        n[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
        n[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
    }
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written as a negated test so that a NaN length is refused along with 0.
    if (!(len > 0)) return 0;
    for (int k = 0; k < 3; ++k) normal[k] = n[k] / len;
    return 1;
}

// Only surface tags are kept per polygon here.
EDError MeshEdit::polTag(LWPolID pol, LWID type, const char *tag) {
    if (type == LWPTAG_SURF) return polSurf(pol, tag);
    return EDERR_BADARGS;
}

EDError MeshEdit::pntMove(LWPntID pnt, const double *xyz) {
    size_t l, p;
    if (!xyz || !decodePoint(pnt, l, p) || l >= session_.mesh().layers.size() ||
        p >= session_.mesh().layers[l].points.size())
        return EDERR_BADARGS;
    // Copied by value and narrowed to float now, since the caller's array need not outlive this
    // call.
    const std::array<float, 3> to{float(xyz[0]), float(xyz[1]), float(xyz[2])};
    // Keeps indices rather than a reference to the point, and fetches the mesh when the edit is
    // applied. If a point is moved twice, the later move wins.
    pending_.push_back([this, l, p, to] { session_.mutableMesh().layers[l].points[p] = to; });
    return EDERR_NONE;
}

int MeshEdit::pointVGet(LWPntID pnt, float *vector) {
    size_t l, p;
    // Needs a successful pointVSet first. Without one, or with an id out of range, the result is 0
    // and vector is not written.
    if (!vmapSet_ || !decodePoint(pnt, l, p) || l >= session_.mesh().layers.size()) return 0;
    const auto &layer = session_.mesh().layers[l];
    if (p >= layer.points.size()) return 0;
    return pointValue(findVMap(layer, vmapType_, vmapName_.c_str()), uint32_t(p), vector) ? 1 : 0;
}

int MeshEdit::pointVPGet(LWPntID pnt, LWPolID pol, float *vector) {
    // A point and a polygon from different layers have no common value, so l and l2 must agree;
    // one layer's map then serves both indices.
    size_t l, p, l2, q;
    if (!vmapSet_ || !decodePoint(pnt, l, p) || !decodePolygon(pol, l2, q) || l != l2 ||
        l >= session_.mesh().layers.size())
        return 0;
    const auto &layer = session_.mesh().layers[l];
    if (p >= layer.points.size() || q >= layer.polygons.size()) return 0;
    return polygonValue(findVMap(layer, vmapType_, vmapName_.c_str()), uint32_t(p), uint32_t(q), vector) ? 1 : 0;
}

EDError MeshEdit::pntSelect(LWPntID pnt, int) {
    size_t l, p;
    if (!decodePoint(pnt, l, p) || l >= session_.mesh().layers.size()) return EDERR_BADARGS;
    return EDERR_NONE;  // points carry no selection of their own here
}

EDError MeshEdit::polSelect(LWPolID pol, int selected) {
    size_t l, p;
    if (!decodePolygon(pol, l, p) || l >= session_.mesh().layers.size() ||
        p >= session_.mesh().layers[l].polygons.size())
        return EDERR_BADARGS;
    // Queued with its flag, so of several calls for one polygon the last decides. Any nonzero
    // value selects.
    pending_.push_back([this, l, p, selected] { session_.selectPolygon(l, p, selected != 0); });
    return EDERR_NONE;
}

EDError MeshEdit::polSurf(LWPolID pol, const char *surface) {
    size_t l, p;
    // A missing name and a bad polygon id get different codes: EDERR_BADSURF for the first,
    // EDERR_BADARGS for the second. Neither queues anything.
    if (!surface || !decodePolygon(pol, l, p) || l >= session_.mesh().layers.size() ||
        p >= session_.mesh().layers[l].polygons.size())
        return surface ? EDERR_BADARGS : EDERR_BADSURF;
    // The closure owns a copy of the name, because the caller's string may be gone by the time the
    // edit is applied.
    std::string name = surface;
    pending_.push_back([this, l, p, name] {
        auto &mesh = session_.mutableMesh();
        // Looked up when applied, so two queued edits that bring in the same new name end up
        // sharing one tag.
        auto it = std::find(mesh.tags.begin(), mesh.tags.end(), name);
        // Computed before the push, which may invalidate the iterator. With tags A and B, the name
        // B gives 1, while a new name C gives 2, the very slot the push then fills.
        int32_t tag = int32_t(it - mesh.tags.begin());
        if (it == mesh.tags.end()) mesh.tags.push_back(name);
        mesh.layers[l].polygons[p].surface = tag;
    });
    return EDERR_NONE;
}

void MeshEdit::done(EDError error) {
    // Edits run in the order they were asked for. With any error none runs and the mesh keeps its
    // state.
    if (error == EDERR_NONE)
        for (auto &apply : pending_) apply();
    pending_.clear();
    session_.endEdit();  // destroys this edit: nothing may follow
}

}  // namespace lwsim
