/* Modeler: the CommandSequence local record, the mesh edit operations it opens, and
   "LWM: State Query 3". */
#ifndef LWHOST_MODELER_H
#define LWHOST_MODELER_H

#include "lwhost/meshes.h"
#include "lwhost/types.h"

#define LWSTATEQUERYFUNCS_GLOBAL "LWM: State Query 3"

/* Which layers a scan or count covers. */
enum {
    OPLYR_PRIMARY = 0,   /* the first foreground layer */
    OPLYR_FG = 1,        /* the foreground (edited) layers */
    OPLYR_BG = 2,        /* the background layers */
    OPLYR_SELECT = 3,    /* foreground and background */
    OPLYR_ALL = 4,       /* every layer of the object */
    OPLYR_EMPTY = 5,     /* layers without points */
    OPLYR_NONEMPTY = 6   /* layers with points */
};

/* Which elements an edit acts on by default (editBegin's selection mode). */
enum { OPSEL_GLOBAL = 0, OPSEL_USER = 1, OPSEL_DIRECT = 2 };

/* Element counts: every element, or only the selected ones. */
enum { EDCOUNT_ALL = 0, EDCOUNT_SELECT = 1 };

typedef enum {
    EDERR_NONE = 0,
    EDERR_NOMEMORY = 1,
    EDERR_BADLAYER = 2,
    EDERR_BADSURF = 3,
    EDERR_USERABORT = 4,
    EDERR_BADARGS = 5,
    EDERR_BADVMAP = 6
} EDError;

/* Element flags of the point and polygon infos. */
enum { EDDF_SELECT = 1 << 0, EDDF_DELETE = 1 << 1 };

typedef struct st_EDPointInfo {
    LWPntID pnt;
    int layer;              /* 1-based layer number (the file's layer number + 1) */
    unsigned int flags;     /* EDDF_* */
    double position[3];
} EDPointInfo;

typedef struct st_EDPolygonInfo {
    LWPolID pol;
    int layer;
    unsigned int flags;     /* EDDF_* */
    LWID type;              /* LWPOLTYPE_* */
    int numPnts;
    const LWPntID *points;  /* numPnts vertices in order; valid until the next info or scan step */
    const char *surface;    /* surface tag, or null */
} EDPolygonInfo;

/* Scan callbacks: return 0 to go on; anything else stops the scan. */
typedef EDError EDPointScanFunc(void *data, const EDPointInfo *info);
typedef EDError EDPolyScanFunc(void *data, const EDPolygonInfo *info);

/* One open edit of the current object, from editBegin to done. */
typedef struct st_MeshEditOp {
    void *state;                                                                /* pass to every entry */
    int layerNum;                                                               /* 1-based number of the primary layer */
    /* Ends the edit: EDERR_NONE keeps the changes, anything else drops them. */
    void (*done)(void *state, EDError error, int selectionMode);
    int (*pointCount)(void *state, int layerMode, int countMode);               /* OPLYR_*, EDCOUNT_* */
    int (*polyCount)(void *state, int layerMode, int countMode);
    EDError (*pointScan)(void *state, EDPointScanFunc *fn, void *data, int layerMode);
    EDError (*polyScan)(void *state, EDPolyScanFunc *fn, void *data, int layerMode);
    const EDPointInfo *(*pointInfo)(void *state, LWPntID pnt);                  /* null for a bad id */
    const EDPolygonInfo *(*polyInfo)(void *state, LWPolID pol);
    const char *(*polyTag)(void *state, LWPolID pol, LWID tagType);             /* LWPTAG_*; null when untagged */
    /* Selects the vertex map of that type and name for the gets below. Returns its dimension
       (the most of any layer: the gets write that many values), 0 when it does not exist. */
    int (*pointVSet)(void *state, LWID type, const char *name);
    int (*pointVGet)(void *state, LWPntID pnt, float *vector);                  /* 1 with the point value */
    int (*pointVPGet)(void *state, LWPntID pnt, LWPolID pol, float *vector);    /* 1 with a polygon-specific value */
    /* Edits. */
    EDError (*pntSelect)(void *state, LWPntID pnt, int selected);
    EDError (*polSelect)(void *state, LWPolID pol, int selected);
    EDError (*polSurf)(void *state, LWPolID pol, const char *surface);
} MeshEditOp;

/* Local record of the CommandSequence class: the command runs inside its activation. */
typedef struct st_LWModCommand {
    void *data;                                                                 /* pass to the entries */
    const char *argument;                                                       /* command argument, or "" */
    /* Opens an edit of the current object; null when one is open already. */
    MeshEditOp *(*editBegin)(void *data, int pointBufSize, int polyBufSize, int selectionMode);
    /* Runs one Modeler command text; 1 when the host accepted it. */
    int (*evaluate)(void *data, const char *command);
} LWModCommand;

/* "LWM: State Query 3": Modeler's current state. */
typedef struct st_LWStateQueryFuncs {
    int (*numLayers)(void);                                 /* layers of the current object */
    unsigned int (*layerMask)(int which);                   /* OPLYR_FG, _BG or _SELECT: bit n set when layer n+1 is in it */
    const char *(*surface)(void);                           /* current surface name, or null */
    const char *(*object)(void);                            /* current object's name (its file name when saved), or null */
    const char *(*vmap)(LWID type);                         /* current vertex map of that type, or null */
} LWStateQueryFuncs;

#endif
