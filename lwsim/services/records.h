// The C records of the scene services, one source each, and what they share.
#pragma once

#include "lwsim/runtime/c_boundary.h"
#include "lwhost/channels.h"
#include "lwsim/model/scene.h"
#include "lwsim/services/scene_services.h"

namespace lwsim::services {

void *itemInfoRecord();        // "LW Item Info 2"
void *itemInfo3Record();       // "LW Item Info 3"
void *objectInfoRecord();      // "LW Object Info 3"
void *boneInfoRecord();        // "LW Bone Info"
void *boneInfo3Record();       // "LW Bone Info 3"
void *lightInfoRecord();       // "LW Light Info"
void *cameraInfoRecord();      // "LW Camera Info"
void *channelInfoRecord();     // "Channel Info"
void *envelopeFuncsRecord();   // "Animation Envelopes"
void *sceneObjects3Record();   // "Scene Objects 3"
void *sceneObjects4Record();   // "Scene Objects 4"
void *instanceUpdateRecord();  // "Instance Update": the LWInstUpdate *itself

// The item behind an id of the current scene, or null.
Item *itemOf(LWItemID id);
LWItemID idOf(const Item *item);  // 0 for null
// Channel, group and envelope ids of the current scene, checked; null when not live.
Channel *channelOf(LWChannelID id);
ChannelGroup *groupOf(LWChanGroupID id);
Envelope *envelopeOf(LWEnvelopeID id);
inline LWChannelID idOf(const Channel *c) { return reinterpret_cast<LWChannelID>(const_cast<Channel *>(c)); }
inline LWChanGroupID idOf(const ChannelGroup *g) {
    return reinterpret_cast<LWChanGroupID>(const_cast<ChannelGroup *>(g));
}
inline LWEnvelopeID idOf(const Envelope *e) { return reinterpret_cast<LWEnvelopeID>(const_cast<Envelope *>(e)); }

// The name of the index-th (1-based) attached server of a class, or null.
const char *serverAt(const std::vector<std::unique_ptr<HandlerAttachment>> &handlers, const char *className,
                     int index);

inline void put(LWDVector out, const Vec3 &v) {
    if (!out) return;
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

using lwsim::guard;

}  // namespace lwsim::services
