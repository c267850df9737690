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
#define LWDIRINFO_GLOBAL "Directory Info"

/* The scene info records are plain data, filled by the host when they are looked up. */
typedef struct st_LWSceneInfo {
    const char *name;
    const char *filename;
    int numPoints;
    int numPolygons;
    int renderType;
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
    LWItemID (*renderCamera)(LWTime t);
} LWSceneInfo2;

/* General flags of the interface info (generalFlags). */
enum {
    LWGENF_HIDETOOLBAR = 1 << 0,
    LWGENF_RIGHTTOOLBAR = 1 << 1,
    LWGENF_PARENTINPLACE = 1 << 2,   /* value 4: parent in place */
    LWGENF_FRACTIONALFRAME = 1 << 3,
    LWGENF_KEYSINSLIDER = 1 << 4,
    LWGENF_PLAYEXACTRATE = 1 << 5
};

/* Item flags of the interface info (itemFlags). */
enum {
    LWITEMF_SELECTED = 1 << 0,
    LWITEMF_SHOWCHILDREN = 1 << 1,
    LWITEMF_SHOWCHANNELS = 1 << 2,
    LWITEMF_LOCKED = 1 << 3          /* value 8 */
};

/* Visibility values of itemVis (objects: 0 hidden .. 6 textured; bones and others: 0 or 1). */
enum { LWOVIS_HIDDEN = 0, LWOVIS_VISIBLE = 1 };

/* Lock bits of the move and rotate locks (itemLocks): X/H 1, Y/P 2, Z/B 4. */

typedef struct st_LWInterfaceInfo {
    LWTime curTime;
    const LWItemID *selItems;                       /* 0-terminated */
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
    int (*itemColor)(LWItemID item);
    void (*setItemColorIndex)(LWItemID item, int color);
    unsigned int (*moveLocks)(LWItemID item);       /* bits X 1, Y 2, Z 4 */
    unsigned int (*rotateLocks)(LWItemID item);     /* bits H 1, P 2, B 4 */
} LWInterfaceInfo;

/* "LW Interface Info 3" has the same record: the host answers both names with it. */
typedef LWInterfaceInfo LWInterfaceInfo3;

/* "Product Info" is an unsigned int whose address the lookup returns:
   product code in bits 0..3, build in bits 4..15, minor version 16..19, major 20..23. */
#define LWINF_PRODUCT(v) ((v) & 0xF)
#define LWINF_BUILD(v) (((v) >> 4) & 0xFFF)
#define LWINF_MINOR(v) (((v) >> 16) & 0xF)
#define LWINF_MAJOR(v) (((v) >> 20) & 0xF)
enum { LWINF_PRODLWAV = 1, LWINF_PRODINSP3D = 2, LWINF_PRODLWLAYOUT = 4 };

/* "Directory Info" is a function from a directory kind ("Install", "Content", "Images",
   "Objects", "Scenes", ...) to its path, or null. */
typedef const char *(*LWDirInfoFunc)(const char *kind);

#endif
