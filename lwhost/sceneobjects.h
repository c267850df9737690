/* Object list services: "Scene Objects 3" (Modeler and Layout) and "Scene Objects 4" (Layout). */
#ifndef LWHOST_SCENEOBJECTS_H
#define LWHOST_SCENEOBJECTS_H

#include "lwhost/meshes.h"
#include "lwhost/types.h"

#define LWOBJECTFUNCS3_GLOBAL "Scene Objects 3"
#define LWOBJECTFUNCS4_GLOBAL "Scene Objects 4"

/* Objects are addressed by their 0-based index in the object database (each loaded object
   file once); layers by their index, 0 .. maxLayers - 1. The vertex map list is the host's
   one list of every loaded object's maps. Version 4 has the same entries; its meshes are
   the later mesh info record. */
typedef struct st_LWObjectFuncs {
    int (*numObjects)(void);
    const char *(*filename)(int obj);               /* null for an object never saved */
    int (*maxLayers)(int obj);                      /* one more than the highest layer index */
    int (*layerExists)(int obj, int layer);
    void (*pivotPoint)(int obj, int layer, LWFVector pos);
    LWMeshInfo *(*layerMesh)(int obj, int layer);   /* null when the layer does not exist */
    int (*numVMaps)(LWID type);                     /* type 0 counts every map */
    const char *(*vmapName)(LWID type, int index);  /* null past the end */
    int (*vmapDim)(LWID type, int index);
    LWID (*vmapType)(int index);                    /* of the index-th of all maps */
    const char *(*layerName)(int obj, int layer);
    int (*layerVis)(int obj, int layer);
    const char *(*userName)(int obj);               /* name shown to the user */
    const char *(*refName)(int obj);                /* name unique within the scene */
} LWObjectFuncs;

typedef LWObjectFuncs LWObjectFuncs3;
typedef LWObjectFuncs LWObjectFuncs4;

#endif
