// Item state sampling: every read of another item's position, rotation, scaling, axes or
// world position at some time goes through these, so that the module-wide time override
// and the explicit world coordinates (`exwc`) apply alike everywhere.
#ifndef VANTRIX_ENGINE_SAMPLING_H
#define VANTRIX_ENGINE_SAMPLING_H

#include "lwhost/types.h"

namespace vantrix {

struct ExprInstance;
struct ModuleState;

// The host's parameter query for `item` at `time` (LWIP_* code). While the query runs the
// module-wide time override holds (item, time); afterwards it is (0, UNSET). Without an item
// info record, or for no item, the result is (0, 0, 0).
void sampleParam(ModuleState &state, const ExprInstance &inst, LWItemID item, LWItemParam code, double time,
                 double out[3]);

inline void samplePosition(ModuleState &s, const ExprInstance &i, LWItemID item, double t, double out[3]) {
    sampleParam(s, i, item, LWIP_POSITION, t, out);
}
inline void sampleRotation(ModuleState &s, const ExprInstance &i, LWItemID item, double t, double out[3]) {
    sampleParam(s, i, item, LWIP_ROTATION, t, out);
}
inline void sampleScaling(ModuleState &s, const ExprInstance &i, LWItemID item, double t, double out[3]) {
    sampleParam(s, i, item, LWIP_SCALING, t, out);
}
inline void samplePivot(ModuleState &s, const ExprInstance &i, LWItemID item, double t, double out[3]) {
    sampleParam(s, i, item, LWIP_PIVOT, t, out);
}
inline void samplePivotRotation(ModuleState &s, const ExprInstance &i, LWItemID item, double t, double out[3]) {
    sampleParam(s, i, item, LWIP_PIVOT_ROT, t, out);
}

// What the host reports for one item's frame at one time: enough to carry a point between the
// item's frame and its parent's.
struct ItemFrame {
    double position[3], rotation[3], scaling[3], pivot[3], pivotRotation[3];
};
inline ItemFrame sampleItemFrame(ModuleState &s, const ExprInstance &i, LWItemID item, double t) {
    ItemFrame f;
    samplePosition(s, i, item, t, f.position);
    sampleRotation(s, i, item, t, f.rotation);
    sampleScaling(s, i, item, t, f.scaling);
    samplePivot(s, i, item, t, f.pivot);
    samplePivotRotation(s, i, item, t, f.pivotRotation);
    return f;
}

// The item's world position: the host's answer, or with `exwc` the item's position carried
// up through every ancestor's frame.
void sampleWorldPosition(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double out[3]);

// Carries `point` (given in the space of the item's position, that is its parent's frame)
// up through the parent and every further ancestor into world space.
void parentSpaceToWorld(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, double point[3]);

enum class Axis { Forward, Right, Up };

// The item's axis in world space: the host's answer, or with `exwc` the unit axis turned by
// the item's and each ancestor's rotation, scaling and pivot rotation.
void sampleAxis(ModuleState &state, const ExprInstance &inst, LWItemID item, double time, Axis axis, double out[3]);

// Ancestor chains longer than this are taken as a host fault (a cycle) and cut.
inline constexpr int kMaxAncestorDepth = 4096;

}  // namespace vantrix

#endif
