/* "Surface Functions 2": the surfaces of the loaded objects. */
#ifndef LWHOST_SURFACES_H
#define LWHOST_SURFACES_H

#include "lwhost/types.h"

#define LWSURFACEFUNCS_GLOBAL "Surface Functions 2"

typedef struct st_LWSurface *LWSurfaceID;

typedef struct st_LWSurfaceFuncs {
    LWSurfaceID (*first)(void);
    LWSurfaceID (*next)(LWSurfaceID surf);                      /* null after the last */
    /* Surfaces of that name (of one object, or of any when objName is null); null-terminated. */
    const LWSurfaceID *(*byName)(const char *name, const char *objName);
    const LWSurfaceID *(*byObject)(const char *objName);       /* null-terminated */
    const char *(*name)(LWSurfaceID surf);
    const char *(*sceneObject)(LWSurfaceID surf);               /* name of the object it belongs to */
} LWSurfaceFuncs;

#endif
