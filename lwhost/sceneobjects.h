/* Object list services: "Scene Objects 3" (Modeler and Layout) and "Scene Objects 4" (Layout). */
#ifndef LWHOST_SCENEOBJECTS_H
#define LWHOST_SCENEOBJECTS_H

#include "lwhost/types.h"

#define LWOBJECTFUNCS3_GLOBAL "Scene Objects 3"
#define LWOBJECTFUNCS4_GLOBAL "Scene Objects 4"

/* Objects are addressed by their 0-based index in the scene's object list; layers are 1-based. */
typedef struct st_LWObjectFuncs3 {
    int (*numObjects)(void);
    const char *(*filename)(int obj);               /* null for a null object */
    const char *(*userName)(int obj);               /* name shown to the user */
    const char *(*refName)(int obj);                /* name unique within the scene */
    int (*numPoints)(int obj);
    int (*numPolygons)(int obj);
    int (*maxLayers)(int obj);                      /* highest layer number in use */
    int (*layerExists)(int obj, int layer);
    LWMeshInfoID (*layerMesh)(int obj, int layer);  /* null when the layer has no mesh */
    const char *(*layerName)(int obj, int layer);
} LWObjectFuncs3;

/* Version 4 adds the Layout item of each object. */
typedef struct st_LWObjectFuncs4 {
    int (*numObjects)(void);
    const char *(*filename)(int obj);
    const char *(*userName)(int obj);
    const char *(*refName)(int obj);
    int (*numPoints)(int obj);
    int (*numPolygons)(int obj);
    int (*maxLayers)(int obj);
    int (*layerExists)(int obj, int layer);
    LWMeshInfoID (*layerMesh)(int obj, int layer);
    const char *(*layerName)(int obj, int layer);
    LWItemID (*objectItem)(int obj);                /* the object's item id, or null */
} LWObjectFuncs4;

#endif
