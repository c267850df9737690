/*
 * Registers the four Modeler service records with a host under their global names, where a
 * module's request for one of those globals can find them.
 */
#include "lwhost/images.h"
#include "lwhost/modeler.h"
#include "lwhost/sceneobjects.h"
#include "lwhost/surfaces.h"
#include "lwsim/runtime/host.h"
#include "lwsim/modeler/records.h"

namespace lwsim {

void installModelerServices(Host &host) {
    host.provide(LWSTATEQUERYFUNCS_GLOBAL, stateQueryRecord());
    host.provide(LWOBJECTFUNCS3_GLOBAL, sceneObjectsRecord());
    host.provide(LWSURFACEFUNCS_GLOBAL, surfaceFuncsRecord());
    host.provide(LWIMAGEUTIL_GLOBAL, imageUtilityRecord());
}

}  // namespace lwsim
