#include "lwsim/modeler/mesh_edit.h"

#include "lwsim/modeler/modeler_session.h"

#include <algorithm>

namespace lwsim {

namespace {

MeshEdit *edit(void *state) { return static_cast<MeshEdit *>(state); }

void opDone(void *state, EDError error, int) {
    guard([&] { edit(state)->done(error); });
}
int opPointCount(void *s, int lm, int cm) { return guard(0, [&] { return edit(s)->pointCount(lm, cm); }); }
int opPolyCount(void *s, int lm, int cm) { return guard(0, [&] { return edit(s)->polyCount(lm, cm); }); }
EDError opPointScan(void *s, EDPointScanFunc *fn, void *d, int lm) {
    return guard(EDERR_BADARGS, [&] { return edit(s)->pointScan(fn, d, lm); });
}
EDError opPolyScan(void *s, EDPolyScanFunc *fn, void *d, int lm) {
    return guard(EDERR_BADARGS, [&] { return edit(s)->polyScan(fn, d, lm); });
}
const EDPointInfo *opPointInfo(void *s, LWPntID p) {
    return guard<const EDPointInfo *>(nullptr, [&] { return edit(s)->pointInfo(p); });
}
const EDPolygonInfo *opPolyInfo(void *s, LWPolID p) {
    return guard<const EDPolygonInfo *>(nullptr, [&] { return edit(s)->polyInfo(p); });
}
const char *opPolyTag(void *s, LWPolID p, LWID t) {
    return guard<const char *>(nullptr, [&] { return edit(s)->polyTag(p, t); });
}
int opPointVSet(void *s, LWID t, const char *n) { return guard(0, [&] { return edit(s)->pointVSet(t, n); }); }
int opPointVGet(void *s, LWPntID p, float *v) { return guard(0, [&] { return edit(s)->pointVGet(p, v); }); }
int opPointVPGet(void *s, LWPntID p, LWPolID q, float *v) {
    return guard(0, [&] { return edit(s)->pointVPGet(p, q, v); });
}
EDError opPntSelect(void *s, LWPntID p, int on) { return guard(EDERR_NOMEMORY, [&] { return edit(s)->pntSelect(p, on); }); }
EDError opPolSelect(void *s, LWPolID p, int on) { return guard(EDERR_NOMEMORY, [&] { return edit(s)->polSelect(p, on); }); }
EDError opPolSurf(void *s, LWPolID p, const char *n) {
    return guard(EDERR_NOMEMORY, [&] { return edit(s)->polSurf(p, n); });
}

}  // namespace

bool layerInMode(const ModelerSession &session, size_t layer, int layerMode) {
    const auto &layers = session.mesh().layers;
    if (layer >= layers.size()) return false;
    switch (layerMode) {
    case OPLYR_PRIMARY:
        for (size_t i = 0; i < layers.size(); ++i)
            if (session.isForeground(i)) return i == layer;
        return false;
    case OPLYR_FG: return session.isForeground(layer);
    case OPLYR_BG: return !session.isForeground(layer);
    case OPLYR_SELECT:
    case OPLYR_ALL: return true;
    case OPLYR_EMPTY: return layers[layer].points.empty();
    case OPLYR_NONEMPTY: return !layers[layer].points.empty();
    default: return false;
    }
}

MeshEdit::MeshEdit(ModelerSession &session, int) : session_(session) {
    op_.state = this;
    op_.layerNum = 0;
    for (size_t i = 0; i < session.mesh().layers.size(); ++i)
        if (session.isForeground(i)) {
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
    op_.polyTag = opPolyTag;
    op_.pointVSet = opPointVSet;
    op_.pointVGet = opPointVGet;
    op_.pointVPGet = opPointVPGet;
    op_.pntSelect = opPntSelect;
    op_.polSelect = opPolSelect;
    op_.polSurf = opPolSurf;
}

const EDPointInfo *MeshEdit::fillPoint(size_t layer, size_t point) {
    const auto &l = session_.mesh().layers[layer];
    pointInfo_ = EDPointInfo{};
    pointInfo_.pnt = pointId(layer, point);
    pointInfo_.layer = l.number + 1;
    for (int i = 0; i < 3; ++i) pointInfo_.position[i] = l.points[point][size_t(i)];
    return &pointInfo_;
}

const EDPolygonInfo *MeshEdit::fillPolygon(size_t layer, size_t polygon) {
    const auto &l = session_.mesh().layers[layer];
    const auto &p = l.polygons[polygon];
    vertices_.clear();
    for (uint32_t v : l.vertices(p)) vertices_.push_back(pointId(layer, v));
    polyInfo_ = EDPolygonInfo{};
    polyInfo_.pol = polygonId(layer, polygon);
    polyInfo_.layer = l.number + 1;
    polyInfo_.flags = session_.isSelected(layer, polygon) ? unsigned(EDDF_SELECT) : 0u;
    polyInfo_.type = p.type;
    polyInfo_.numPnts = int(vertices_.size());
    polyInfo_.points = vertices_.data();
    polyInfo_.surface = polygonTag(session_.mesh(), p, LWPTAG_SURF);
    return &polyInfo_;
}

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
    for (size_t l = 0; l < layers.size(); ++l)
        if (layerInMode(session_, l, layerMode) && countMode == EDCOUNT_ALL) n += layers[l].points.size();
    return int(std::min<size_t>(n, INT32_MAX));
}

int MeshEdit::polyCount(int layerMode, int countMode) {
    const auto &layers = session_.mesh().layers;
    size_t n = 0;
    for (size_t l = 0; l < layers.size(); ++l) {
        if (!layerInMode(session_, l, layerMode)) continue;
        if (countMode == EDCOUNT_ALL) n += layers[l].polygons.size();
        else
            for (size_t p = 0; p < layers[l].polygons.size(); ++p) n += session_.isSelected(l, p);
    }
    return int(std::min<size_t>(n, INT32_MAX));
}

const EDPointInfo *MeshEdit::pointInfo(LWPntID pnt) {
    size_t l, p;
    if (!decodePoint(pnt, l, p) || l >= session_.mesh().layers.size() || p >= session_.mesh().layers[l].points.size())
        return nullptr;
    return fillPoint(l, p);
}

const EDPolygonInfo *MeshEdit::polyInfo(LWPolID pol) {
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
    return polygonTag(session_.mesh(), session_.mesh().layers[l].polygons[p], type);
}

int MeshEdit::pointVSet(LWID type, const char *name) {
    vmapSet_ = false;
    if (!name) return 0;
    int dimension = 0;
    for (const auto &l : session_.mesh().layers) {
        VMapHandle h = findVMap(l, type, name);
        if (h.point || h.polygon) vmapSet_ = true;
        dimension = std::max(dimension, h.dimension);
    }
    vmapType_ = type;
    vmapName_ = name;
    return vmapSet_ ? dimension : 0;
}

int MeshEdit::pointVGet(LWPntID pnt, float *vector) {
    size_t l, p;
    if (!vmapSet_ || !decodePoint(pnt, l, p) || l >= session_.mesh().layers.size()) return 0;
    const auto &layer = session_.mesh().layers[l];
    if (p >= layer.points.size()) return 0;
    return pointValue(findVMap(layer, vmapType_, vmapName_.c_str()), uint32_t(p), vector) ? 1 : 0;
}

int MeshEdit::pointVPGet(LWPntID pnt, LWPolID pol, float *vector) {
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
    pending_.push_back([this, l, p, selected] { session_.selectPolygon(l, p, selected != 0); });
    return EDERR_NONE;
}

EDError MeshEdit::polSurf(LWPolID pol, const char *surface) {
    size_t l, p;
    if (!surface || !decodePolygon(pol, l, p) || l >= session_.mesh().layers.size() ||
        p >= session_.mesh().layers[l].polygons.size())
        return surface ? EDERR_BADARGS : EDERR_BADSURF;
    std::string name = surface;
    pending_.push_back([this, l, p, name] {
        auto &mesh = session_.mutableMesh();
        auto it = std::find(mesh.tags.begin(), mesh.tags.end(), name);
        int32_t tag = int32_t(it - mesh.tags.begin());
        if (it == mesh.tags.end()) mesh.tags.push_back(name);
        mesh.layers[l].polygons[p].surface = tag;
    });
    return EDERR_NONE;
}

void MeshEdit::done(EDError error) {
    if (error == EDERR_NONE)
        for (auto &apply : pending_) apply();
    pending_.clear();
    session_.endEdit();  // destroys this edit: nothing may follow
}

}  // namespace lwsim
