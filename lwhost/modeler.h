/* Modeler: the CommandSequence local record, the mesh edit it opens (MeshEditOp of mesh edit
   version 4: the entries a host of that version and every later one has), and
   "LWM: State Query 3". */
#ifndef LWHOST_MODELER_H
#define LWHOST_MODELER_H

#include "lwhost/dyna.h"
#include "lwhost/meshes.h"
#include "lwhost/types.h"

#define LWSTATEQUERYFUNCS_GLOBAL "LWM: State Query 3"

/* Which layers a scan or count covers. */
typedef int EltOpLayer;
enum {
    OPLYR_PRIMARY = 0,   /* the first foreground layer */
    OPLYR_FG = 1,        /* the foreground (edited) layers */
    OPLYR_BG = 2,        /* the background layers */
    OPLYR_SELECT = 3,    /* foreground and background */
    OPLYR_ALL = 4,       /* every layer of the object */
    OPLYR_EMPTY = 5,     /* layers without points */
    OPLYR_NONEMPTY = 6   /* layers with points */
};

/* Which elements an edit or a command acts on (editBegin's and execute's selection). */
typedef int EltOpSelect;
enum { OPSEL_GLOBAL = 0, OPSEL_USER = 1, OPSEL_DIRECT = 2 };
#define OPSEL_MODIFY (1 << 15)

/* Element counts: every element, the selected ones, the deleted ones. */
enum { EDCOUNT_ALL = 0, EDCOUNT_SELECT = 1, EDCOUNT_DELETE = 2 };

typedef int EDError;
enum {
    EDERR_NONE = 0,
    EDERR_NOMEMORY = 1,
    EDERR_BADLAYER = 2,
    EDERR_BADSURF = 3,
    EDERR_USERABORT = 4,
    EDERR_BADARGS = 5,
    EDERR_BADVMAP = 6
};

/* How done() leaves the selection. */
enum {
    EDSELM_CLEARCURRENT = 1 << 0,
    EDSELM_SELECTNEW = 1 << 1,
    EDSELM_FORCEVRTS = 1 << 2,
    EDSELM_FORCEPOLS = 1 << 3
};

/* Element flags of the point and polygon infos (polygons also EDPF_* of meshes.h). */
enum { EDDF_SELECT = 1 << 0, EDDF_DELETE = 1 << 1 };

typedef struct st_MeshEditState *EDStateRef;

/* The infos are the host's: they are valid until the next info or scan step. */
typedef struct st_EDPointInfo {
    LWPntID pnt;
    void *userData;         /* the edit's per-point buffer (editBegin's size) */
    int layer;              /* layer number */
    int flags;              /* EDDF_* */
    double position[3];
    float *vmapVec;         /* value in the vertex map pointVSet chose, or null */
} EDPointInfo;

typedef struct st_EDPolygonInfo {
    LWPolID pol;
    void *userData;         /* the edit's per-polygon buffer */
    int layer;
    int flags;              /* EDDF_*, EDPF_* */
    int numPnts;
    const LWPntID *points;  /* numPnts vertices in order */
    const char *surface;    /* surface name, or null */
    unsigned int type;      /* LWPOLTYPE_* */
} EDPolygonInfo;

/* A boundary curve of a patch (addPatch). */
typedef struct st_EDBoundCv {
    LWPolID curve;
    int start, end;
} EDBoundCv;

/* Scan callbacks: return EDERR_NONE to go on; anything else stops the scan and is returned. */
typedef EDError EDPointScanFunc(void *data, const EDPointInfo *info);
typedef EDError EDPolyScanFunc(void *data, const EDPolygonInfo *info);

/* One open edit of the current object, from editBegin to done. Changes take effect at done. */
typedef struct st_MeshEditOp {
    EDStateRef state;                                                         /* pass to every entry */
    int layerNum;                                                             /* the primary layer */
    /* Ends the edit: EDERR_NONE keeps the changes, anything else drops them. */
    void (*done)(EDStateRef state, EDError error, int selm);                  /* selm: EDSELM_* */
    int (*pointCount)(EDStateRef state, EltOpLayer layers, int mode);         /* EDCOUNT_* */
    int (*polyCount)(EDStateRef state, EltOpLayer layers, int mode);
    EDError (*pointScan)(EDStateRef state, EDPointScanFunc *fn, void *data, EltOpLayer layers);
    EDError (*polyScan)(EDStateRef state, EDPolyScanFunc *fn, void *data, EltOpLayer layers);
    EDPointInfo *(*pointInfo)(EDStateRef state, LWPntID pnt);                  /* null for a bad id */
    EDPolygonInfo *(*polyInfo)(EDStateRef state, LWPolID pol);
    int (*polyNormal)(EDStateRef state, LWPolID pol, double normal[3]);        /* 1 when it has one */
    LWPntID (*addPoint)(EDStateRef state, double *xyz);
    LWPolID (*addFace)(EDStateRef state, const char *surface, int numPnt, const LWPntID *points);
    LWPolID (*addCurve)(EDStateRef state, const char *surface, int numPnt, const LWPntID *points, int flags);
    EDError (*addQuad)(EDStateRef state, LWPntID a, LWPntID b, LWPntID c, LWPntID d);
    EDError (*addTri)(EDStateRef state, LWPntID a, LWPntID b, LWPntID c);
    EDError (*addPatch)(EDStateRef state, int nr, int nc, int lr, int lc, EDBoundCv *r0, EDBoundCv *r1,
                        EDBoundCv *c0, EDBoundCv *c1);
    EDError (*remPoint)(EDStateRef state, LWPntID pnt);
    EDError (*remPoly)(EDStateRef state, LWPolID pol);
    EDError (*pntMove)(EDStateRef state, LWPntID pnt, const double *xyz);
    EDError (*polSurf)(EDStateRef state, LWPolID pol, const char *surface);
    EDError (*polPnts)(EDStateRef state, LWPolID pol, int numPnt, const LWPntID *points);
    EDError (*polFlag)(EDStateRef state, LWPolID pol, int mask, int value);
    EDError (*polTag)(EDStateRef state, LWPolID pol, LWID tagType, const char *tag);
    EDError (*pntVMap)(EDStateRef state, LWPntID pnt, LWID type, const char *name, int dim, float *value);
    LWPolID (*addPoly)(EDStateRef state, LWID type, LWPolID like, const char *surface, int numPnt,
                       const LWPntID *points);
    LWPntID (*addIPnt)(EDStateRef state, double *xyz, int numPnt, const LWPntID *points, const double *weights);
    EDError (*initUV)(EDStateRef state, float *uv);
    /* Selects the vertex map of that type and name (or the one vmap names, from an earlier
       call) for the gets below; returns its id for later calls, null when there is none. */
    void *(*pointVSet)(EDStateRef state, void *vmap, LWID type, const char *name);
    int (*pointVGet)(EDStateRef state, LWPntID pnt, float *vector);            /* 1 with the point value */
    const char *(*polyTag)(EDStateRef state, LWPolID pol, LWID tagType);       /* LWPTAG_*; null when untagged */
    EDError (*pntSelect)(EDStateRef state, LWPntID pnt, int selected);
    EDError (*polSelect)(EDStateRef state, LWPolID pol, int selected);
    int (*pointVPGet)(EDStateRef state, LWPntID pnt, LWPolID pol, float *vector); /* 1 with a polygon value */
    int (*pointVEval)(EDStateRef state, LWPntID pnt, LWPolID pol, float *vector); /* polygon value, else point value */
    EDError (*pntVPMap)(EDStateRef state, LWPntID pnt, LWPolID pol, LWID type, const char *name, int dim,
                        float *value);
} MeshEditOp;

/* Opens an edit of the current object: buffer sizes for per-point and per-polygon user data,
   and which elements count as selected. Null when an edit is open already. */
typedef MeshEditOp *MeshEditBegin(int pointBufSize, int polyBufSize, EltOpSelect selection);

/* Results of execute. */
enum {
    CSERR_NONE = 0,
    CSERR_MEMORY = 1,
    CSERR_IO = 2,
    CSERR_USERABORT = 4,
    CSERR_ARGCOUNT = 2901,
    CSERR_ARGTYPE = 2902,
    CSERR_ARGVALUE = 2903,
    CSERR_OPFAILURE = 2904,
    CSERR_BADSEL = 2905
};

/* Local record of the CommandSequence class (version 2): the command runs inside its
   activation. */
typedef struct st_LWModCommand {
    void *data;                                                       /* pass to lookup, execute and evaluate */
    const char *argument;                                             /* command argument, or "" */
    LWCommandCode (*lookup)(void *data, const char *cmdName);         /* 0 for an unknown command */
    int (*execute)(void *data, LWCommandCode cmd, int argc, const DynaValue *argv, EltOpSelect selection,
                   DynaValue *result);                                /* CSERR_* */
    MeshEditBegin *editBegin;
    /* Runs one Modeler command text; CSERR_NONE when the host carried it out. */
    int (*evaluate)(void *data, const char *command);
} LWModCommand;

/* Kinds of current vertex map (vmap) and of mode (mode). */
enum { LWM_VMAP_WEIGHT = 0, LWM_VMAP_TEXTURE = 1, LWM_VMAP_MORPH = 2 };
enum { LWM_MODE_SELECTION = 0, LWM_MODE_SYMMETRY = 1 };

/* "LWM: State Query 3": Modeler's current state. */
typedef struct st_LWStateQueryFuncs {
    int (*numLayers)(void);                                  /* layers of the current object */
    unsigned int (*layerMask)(EltOpLayer which);             /* OPLYR_FG, _BG or _SELECT: bit n for layer n + 1 */
    const char *(*surface)(void);                            /* current surface name, or null */
    unsigned int (*bbox)(EltOpLayer which, double *minmax);  /* point count; minmax: x0 x1 y0 y1 z0 z1 */
    const char *(*layerList)(EltOpLayer which, const char *objName); /* layer numbers, blank-separated */
    const char *(*object)(void);                             /* current object's name (its file when saved), or null */
    int (*mode)(int which);                                  /* LWM_MODE_* */
    const char *(*vmap)(int which, LWID *type);              /* LWM_VMAP_*: current map's name and type, or null */
} LWStateQueryFuncs;

#endif
