// The host's service records the engine uses, bound once at activation and copied into
// every instance when it is (re)initialised.
#ifndef VANTRIX_ENGINE_HOST_SERVICES_H
#define VANTRIX_ENGINE_HOST_SERVICES_H

#include "lwhost/lwhost.h"

namespace vantrix {

struct HostServices {
    GlobalFunc *global = nullptr;                      // the host's global lookup
    int hostVersion = 0;                              // interface version of the activation
    const LWItemInfo *itemInfo = nullptr;             // "LW Item Info 2"
    const LWObjectInfo *objectInfo = nullptr;         // "LW Object Info 3"
    const LWSceneInfo *sceneInfo = nullptr;           // "LW Scene Info"
    const LWMessageFuncs *messages = nullptr;         // "Info Messages"
    const LWLightInfo *lightInfo = nullptr;           // "LW Light Info"
    const LWBoneInfo *boneInfo = nullptr;             // "LW Bone Info"
    const LWCameraInfo *cameraInfo = nullptr;         // "LW Camera Info"
    const LWChannelInfo *channelInfo = nullptr;       // "Channel Info"
    const LWEnvelopeFuncs *envelopeFuncs = nullptr;   // "Animation Envelopes"
    const ExpressEvalFuncs *expressEval = nullptr;    // "ExpressEval"
    // "ExpressEval 2" when the same evaluator publishes it: its memo entry answers the texts
    // that go to the evaluator as they stand.
    const ExpressEvalFuncs2 *expressEval2 = nullptr;
};

}  // namespace vantrix

#endif
