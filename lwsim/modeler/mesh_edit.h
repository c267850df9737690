// The mesh edit a running command opens with editBegin: scans over the foreground,
// background or all layers, element infos, vertex map values and the edits, which are kept
// until done() and applied only when it reports no error.
#pragma once

#include "lwhost/modeler.h"
#include "lwsim/modeler/records.h"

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
    const EDPointInfo *pointInfo(LWPntID pnt);
    const EDPolygonInfo *polyInfo(LWPolID pol);
    const char *polyTag(LWPolID pol, LWID type);
    int pointVSet(LWID type, const char *name);
    int pointVGet(LWPntID pnt, float *vector);
    int pointVPGet(LWPntID pnt, LWPolID pol, float *vector);
    EDError pntSelect(LWPntID pnt, int selected);
    EDError polSelect(LWPolID pol, int selected);
    EDError polSurf(LWPolID pol, const char *surface);
    void done(EDError error);

private:
    const EDPolygonInfo *fillPolygon(size_t layer, size_t polygon);
    const EDPointInfo *fillPoint(size_t layer, size_t point);

    ModelerSession &session_;
    MeshEditOp op_{};
    EDPointInfo pointInfo_{};
    EDPolygonInfo polyInfo_{};
    std::vector<LWPntID> vertices_;  // polyInfo_.points
    lwo::Id vmapType_ = 0;
    std::string vmapName_;
    bool vmapSet_ = false;
    std::vector<std::function<void()>> pending_;  // edits applied at done(EDERR_NONE)
};

}  // namespace lwsim
