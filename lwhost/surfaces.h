/* "Surface Functions 2": the surfaces of the loaded objects. */
#ifndef LWHOST_SURFACES_H
#define LWHOST_SURFACES_H

#include "lwhost/types.h"

#define LWSURFACEFUNCS_GLOBAL "Surface Functions 2"

typedef struct st_LWSurface *LWSurfaceID;

/* Surface channels (getInt, getFlt, getEnv, getTex, getImg). */
#define SURF_COLR "BaseColor"
#define SURF_LUMI "Luminosity"
#define SURF_DIFF "Diffuse"
#define SURF_SPEC "Specularity"
#define SURF_REFL "Reflectivity"
#define SURF_TRAN "Transparency"
#define SURF_TRNL "Translucency"
#define SURF_RIND "IOR"
#define SURF_BUMP "Bump"
#define SURF_GLOS "Glossiness"
#define SURF_SMAN "SmoothingAngle"
#define SURF_SIDE "Sidedness"
#define SURF_VCOL "VertexColoring"

typedef struct st_LWSurfaceFuncs {
    LWSurfaceID (*create)(const char *objName, const char *surfName);  /* null when it cannot be made */
    LWSurfaceID (*first)(void);
    LWSurfaceID (*next)(LWSurfaceID surf);                      /* null after the last */
    /* Surfaces of that name (of one object, or of any when objName is null); null-terminated. */
    LWSurfaceID *(*byName)(const char *name, const char *objName);
    LWSurfaceID *(*byObject)(const char *objName);             /* null-terminated */
    const char *(*name)(LWSurfaceID surf);
    const char *(*sceneObject)(LWSurfaceID surf);               /* name of the object it belongs to */
    /* Channel values: an int, or a double triple (null for an unknown channel), and the
       channel's envelope, texture and image when it has one. */
    int (*getInt)(LWSurfaceID surf, const char *channel);
    double *(*getFlt)(LWSurfaceID surf, const char *channel);
    LWEnvelopeID (*getEnv)(LWSurfaceID surf, const char *channel);
    LWTextureID (*getTex)(LWSurfaceID surf, const char *channel);
    LWImageID (*getImg)(LWSurfaceID surf, const char *channel);
    LWChanGroupID (*chanGrp)(LWSurfaceID surf);
    const char *(*getColorVMap)(LWSurfaceID surf);               /* null when none */
    void (*setColorVMap)(LWSurfaceID surf, const char *vmapName, int type);
} LWSurfaceFuncs;

#endif
