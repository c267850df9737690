// The mesh edit a running command opens with editBegin: scans over the foreground,
// background or all layers, element infos, vertex map values and the edits (selection,
// surfaces, tags and point moves), which are kept until done() and applied only when it
// reports no error. Creating or removing geometry is not offered: those entries fail.
#pragma once

#include "lwhost/modeler.h"
#include "lwsim/modeler/records.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace lwsim {

class ModelerSession;

class MeshEdit {
public:
    MeshEdit(ModelerSession &session, int selectionMode);
    MeshEditOp *op() { return &op_; }
    ModelerSession &session() { return session_; }

    EDError pointScan(EDPointScanFunc *fn, void *data, int layerMode);
    EDError polyScan(EDPolyScanFunc *fn, void *data, int layerMode);
    int pointCount(int layerMode, int countMode);
    int polyCount(int layerMode, int countMode);
    EDPointInfo *pointInfo(LWPntID pnt);
    EDPolygonInfo *polyInfo(LWPolID pol);
    int polyNormal(LWPolID pol, double normal[3]);
    const char *polyTag(LWPolID pol, LWID type);
    // Selects a map by an id an earlier call returned, else by type and name; its id, or null.
    void *pointVSet(void *vmap, LWID type, const char *name);
    int pointVGet(LWPntID pnt, float *vector);
    int pointVPGet(LWPntID pnt, LWPolID pol, float *vector);
    EDError pntSelect(LWPntID pnt, int selected);
    EDError polSelect(LWPolID pol, int selected);
    EDError polSurf(LWPolID pol, const char *surface);
    EDError polTag(LWPolID pol, LWID type, const char *tag);
    EDError pntMove(LWPntID pnt, const double *xyz);
    void done(EDError error);

private:
    EDPolygonInfo *fillPolygon(size_t layer, size_t polygon);
    EDPointInfo *fillPoint(size_t layer, size_t point);
    bool validPolygon(LWPolID pol, size_t &layer, size_t &polygon) const;

    ModelerSession &session_;
    MeshEditOp op_{};
    EDPointInfo pointInfo_{};
    EDPolygonInfo polyInfo_{};
    std::vector<LWPntID> vertices_;  // polyInfo_.points
    struct VMapChoice {
        lwo::Id type;
        std::string name;
    };
    std::deque<VMapChoice> vmapIds_;  // what pointVSet handed out
    lwo::Id vmapType_ = 0;
    std::string vmapName_;
    bool vmapSet_ = false;
    std::vector<std::function<void()>> pending_;  // edits applied at done(EDERR_NONE)
};

}  // namespace lwsim
