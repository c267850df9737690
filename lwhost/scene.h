/* Scene services: "LW Scene Info" and "2", "LW Interface Info 2" and "3",
   "Product Info", "Directory Info". */
#ifndef LWHOST_SCENE_H
#define LWHOST_SCENE_H

#include "lwhost/types.h"

#define LWSCENEINFO_GLOBAL "LW Scene Info"
#define LWSCENEINFO2_GLOBAL "LW Scene Info 2"
#define LWINTERFACEINFO2_GLOBAL "LW Interface Info 2"
#define LWINTERFACEINFO3_GLOBAL "LW Interface Info 3"
#define LWPRODUCTINFO_GLOBAL "Product Info"
#define LWDIRINFOFUNC_GLOBAL "Directory Info"

/* Render types and options of the scene info. */
enum { LWRTYPE_WIRE = 0, LWRTYPE_QUICK = 1, LWRTYPE_REALISTIC = 2 };

/* The scene info records are plain data, filled by the host when they are looked up. */
typedef struct st_LWSceneInfo {
    const char *name;
    const char *filename;
    int numPoints;
    int numPolygons;
    int renderType;             /* LWRTYPE_* */
    int renderOpts;
    LWFrame frameStart;         /* render range */
    LWFrame frameEnd;
    LWFrame frameStep;
    double framesPerSecond;
    int frameWidth;
    int frameHeight;
    double pixelAspect;
    int minSamplesPerPixel;
    int maxSamplesPerPixel;
    int limitedRegion[4];       /* x0, y0, x1, y1 */
    int recursionDepth;         /* ray-tracing depth */
} LWSceneInfo;

/* Version 2 adds the render camera. */
typedef struct st_LWSceneInfo2 {
    const char *name;
    const char *filename;
    int numPoints;
    int numPolygons;
    int renderType;
    int renderOpts;
    LWFrame frameStart;
    LWFrame frameEnd;
    LWFrame frameStep;
    double framesPerSecond;
    int frameWidth;
    int frameHeight;
    double pixelAspect;
    int minSamplesPerPixel;
    int maxSamplesPerPixel;
    int limitedRegion[4];
    int recursionDepth;
    LWItemID (*renderCamera)(LWTime t);
} LWSceneInfo2;

/* Item flags of the interface info (itemFlags). */
enum {
    LWITEMF_SELECTED = 1 << 0,
    LWITEMF_SHOWCHILDREN = 1 << 1,
    LWITEMF_SHOWCHANNELS = 1 << 2,
    LWITEMF_LOCKED = 1 << 3
};

/* Dynamic update setting (dynaUpdate). */
enum { LWDYNUP_OFF = 0, LWDYNUP_DELAYED = 1, LWDYNUP_INTERACTIVE = 2 };

/* Visibility values of itemVis: objects LWOVIS_*, other items LWIVIS_*. */
enum { LWIVIS_HIDDEN = 0, LWIVIS_VISIBLE = 1 };
enum {
    LWOVIS_HIDDEN = 0,
    LWOVIS_BOUNDINGBOX = 1,
    LWOVIS_VERTICES = 2,
    LWOVIS_WIREFRAME = 3,
    LWOVIS_FFWIREFRAME = 4,
    LWOVIS_SHADED = 5,
    LWOVIS_TEXTURED = 6
};

/* Display flags (displayFlags). */
enum {
    LWDISPF_MOTIONPATHS = 1 << 0,
    LWDISPF_HANDLES = 1 << 1,
    LWDISPF_IKCHAINS = 1 << 2,
    LWDISPF_CAGES = 1 << 3,
    LWDISPF_SAFEAREAS = 1 << 4,
    LWDISPF_FIELDCHART = 1 << 5
};

/* General flags (generalFlags). */
enum {
    LWGENF_HIDETOOLBAR = 1 << 0,
    LWGENF_RIGHTTOOLBAR = 1 << 1,
    LWGENF_PARENTINPLACE = 1 << 2,
    LWGENF_FRACTIONALFRAME = 1 << 3,
    LWGENF_KEYSINSLIDER = 1 << 4,
    LWGENF_PLAYEXACTRATE = 1 << 5
};

enum { LWALERT_BEGINNER = 0, LWALERT_INTERMEDIATE = 1, LWALERT_EXPERT = 2 };

/* "LW Interface Info 2". */
typedef struct st_LWInterfaceInfo {
    LWTime curTime;
    const LWItemID *selItems;                       /* 0-terminated */
    unsigned int (*itemFlags)(LWItemID item);       /* LWITEMF_SELECTED ... */
    LWFrame previewStart;
    LWFrame previewEnd;
    LWFrame previewStep;
    int dynaUpdate;                                 /* LWDYNUP_* */
    void (*schemaPos)(LWItemID item, double *x, double *y);
    int (*itemVis)(LWItemID item);
    unsigned int displayFlags;                      /* LWDISPF_* */
    unsigned int generalFlags;                      /* LWGENF_* */
} LWInterfaceInfo;

/* "LW Interface Info 3" adds the bounding-box threshold, item colours and the alert level. */
typedef struct st_LWInterfaceInfo3 {
    LWTime curTime;
    const LWItemID *selItems;
    unsigned int (*itemFlags)(LWItemID item);
    LWFrame previewStart;
    LWFrame previewEnd;
    LWFrame previewStep;
    int dynaUpdate;
    void (*schemaPos)(LWItemID item, double *x, double *y);
    int (*itemVis)(LWItemID item);
    unsigned int displayFlags;
    unsigned int generalFlags;
    int boxThreshold;
    int (*itemColor)(LWItemID item);                /* palette index */
    void (*setItemColorIndex)(LWItemID item, int color);
    void (*setItemColorCustom)(LWItemID item, double *rgb);
    int alertLevel;                                 /* LWALERT_* */
} LWInterfaceInfo3;

/* "Product Info" is an unsigned int whose address the lookup returns. */
#define LWINF_PRODUCT 0x0000000Fu
#define LWINF_BUILD 0x0000FFF0u
#define LWINF_MINORREV 0x000F0000u
#define LWINF_MAJORREV 0x00F00000u
#define LWINF_RESERVED 0xFF000000u
#define LWINF_GETMAJOR(x) (((x) & LWINF_MAJORREV) >> 20)
#define LWINF_GETMINOR(x) (((x) & LWINF_MINORREV) >> 16)
#define LWINF_GETBUILD(x) (((x) & LWINF_BUILD) >> 4)
enum { LWINF_PRODLWAV = 1, LWINF_PRODINSP3D = 2, LWINF_PRODOTHER = 4 };

/* "Directory Info" is this function: from a directory kind (LWFTYPE_*) to its path, or null. */
typedef const char *LWDirInfoFunc(const char *kind);
#define LWFTYPE_CONTENT "Content"
#define LWFTYPE_IMAGE "Images"
#define LWFTYPE_OBJECT "Objects"
#define LWFTYPE_PLUGIN "Plug-ins"
#define LWFTYPE_SCENE "Scenes"
#define LWFTYPE_SETTING "Settings"
#define LWFTYPE_INSTALL "Install"

#endif
