/* Item services: "LW Item Info 2" and "3", "LW Object Info 3", "LW Light Info",
   "LW Camera Info", "LW Bone Info" and "3".

   Each record is the version its name binds: a later version of a service keeps these
   entries in this order and appends its own. */
#ifndef LWHOST_ITEMS_H
#define LWHOST_ITEMS_H

#include "lwhost/types.h"

#define LWITEMINFO_GLOBAL "LW Item Info 2"
#define LWITEMINFO3_GLOBAL "LW Item Info 3"
#define LWOBJECTINFO_GLOBAL "LW Object Info 3"
#define LWLIGHTINFO_GLOBAL "LW Light Info"
#define LWCAMERAINFO_GLOBAL "LW Camera Info"
#define LWBONEINFO_GLOBAL "LW Bone Info"
#define LWBONEINFO3_GLOBAL "LW Bone Info 3"

/* Which components of a limits() or axisLocks() vector hold a value. */
enum { LWVECF_0 = 1 << 0, LWVECF_1 = 1 << 1, LWVECF_2 = 1 << 2 };

/* Flags of the servers applied to an item (serverFlags). */
enum { LWSRVF_DISABLED = 1 << 0, LWSRVF_HIDDEN = 1 << 1 };

/* What drives each axis of an item parameter (controller). */
enum {
    LWMOTCTL_KEYFRAMES = 0,
    LWMOTCTL_TARGETING = 1,
    LWMOTCTL_ALIGN_TO_VELOCITY = 2,
    LWMOTCTL_IK = 3,
    LWMOTCTL_ALIGN_TO_PATH = 4
};

/* Item flags of "LW Item Info 3" flags(). */
enum {
    LWITEMF_ACTIVE = 1 << 0,
    LWITEMF_UNAFFECT_BY_IK = 1 << 1,
    LWITEMF_FULLTIME_IK = 1 << 2,
    LWITEMF_GOAL_ORIENT = 1 << 3,
    LWITEMF_REACH_GOAL = 1 << 4
};

typedef struct st_LWItemInfo {
    LWItemID (*first)(LWItemType type, LWItemID object);  /* object: owner, for bones */
    LWItemID (*next)(LWItemID item);
    LWItemID (*firstChild)(LWItemID parent);
    LWItemID (*nextChild)(LWItemID parent, LWItemID prevChild);
    LWItemID (*parent)(LWItemID item);
    LWItemID (*target)(LWItemID item);
    LWItemID (*goal)(LWItemID item);
    LWItemType (*type)(LWItemID item);
    const char *(*name)(LWItemID item);
    void (*param)(LWItemID item, LWItemParam param, LWTime t, LWDVector out);
    unsigned int (*limits)(LWItemID item, LWItemParam param, LWDVector min, LWDVector max); /* LWVECF_* */
    const char *(*getTag)(LWItemID item, int tag);                  /* 1-based; null past the end */
    void (*setTag)(LWItemID item, int tag, const char *text);       /* tag 0 adds one */
    LWChanGroupID (*chanGroup)(LWItemID item);
    const char *(*server)(LWItemID item, const char *className, int index); /* applied servers, 1-based */
    unsigned int (*serverFlags)(LWItemID item, const char *className, int index); /* LWSRVF_* */
    void (*controller)(LWItemID item, LWItemParam param, int type[3]);   /* LWMOTCTL_* per axis */
} LWItemInfo;

/* Version 3 adds the inverse-kinematics settings and the interface's axis locks. */
typedef struct st_LWItemInfo3 {
    LWItemID (*first)(LWItemType type, LWItemID object);
    LWItemID (*next)(LWItemID item);
    LWItemID (*firstChild)(LWItemID parent);
    LWItemID (*nextChild)(LWItemID parent, LWItemID prevChild);
    LWItemID (*parent)(LWItemID item);
    LWItemID (*target)(LWItemID item);
    LWItemID (*goal)(LWItemID item);
    LWItemType (*type)(LWItemID item);
    const char *(*name)(LWItemID item);
    void (*param)(LWItemID item, LWItemParam param, LWTime t, LWDVector out);
    unsigned int (*limits)(LWItemID item, LWItemParam param, LWDVector min, LWDVector max);
    const char *(*getTag)(LWItemID item, int tag);
    void (*setTag)(LWItemID item, int tag, const char *text);
    LWChanGroupID (*chanGroup)(LWItemID item);
    const char *(*server)(LWItemID item, const char *className, int index);
    unsigned int (*serverFlags)(LWItemID item, const char *className, int index);
    void (*controller)(LWItemID item, LWItemParam param, int type[3]);
    unsigned int (*flags)(LWItemID item);                             /* LWITEMF_* */
    LWTime (*lookAhead)(LWItemID item);
    double (*goalStrength)(LWItemID item, LWTime t);
    void (*stiffness)(LWItemID item, LWItemParam param, LWDVector out);
    /* Channels locked in the interface: LWVECF_* bits (X, Y, Z or H, P, B). */
    unsigned int (*axisLocks)(LWItemID item, LWItemParam param);
} LWItemInfo3;

/* Shadow options of an object (shadowOpts). */
enum { LWOSHAD_SELF = 1 << 0, LWOSHAD_CAST = 1 << 1, LWOSHAD_RECEIVE = 1 << 2 };

typedef struct st_LWObjectInfo {
    const char *(*filename)(LWItemID obj);
    int (*numPoints)(LWItemID obj);
    int (*numPolygons)(LWItemID obj);
    unsigned int (*shadowOpts)(LWItemID obj);                  /* LWOSHAD_* */
    double (*dissolve)(LWItemID obj, LWTime t);
    LWMeshInfoID (*meshInfo)(LWItemID obj, int frozen);        /* null for a null object */
    unsigned int (*flags)(LWItemID obj);
    double (*fog)(LWItemID obj, LWTime t);
    LWTextureID (*dispMap)(LWItemID obj);
    LWTextureID (*clipMap)(LWItemID obj);
} LWObjectInfo;

enum { LWLIGHT_DISTANT = 0, LWLIGHT_POINT = 1, LWLIGHT_SPOT = 2, LWLIGHT_LINEAR = 3, LWLIGHT_AREA = 4 };
enum { LWLSHAD_OFF = 0, LWLSHAD_RAYTRACE = 1, LWLSHAD_MAP = 2 };

/* The first version: the cone angles and the range take no time, the angles are degrees. */
typedef struct st_LWLightInfo {
    void (*ambient)(LWTime t, LWDVector rgb);                   /* ambient colour times intensity */
    int (*type)(LWItemID light);                                /* LWLIGHT_* */
    void (*color)(LWItemID light, LWTime t, LWDVector rgb);     /* colour times intensity */
    int (*shadowType)(LWItemID light);                          /* LWLSHAD_* */
    void (*coneAngles)(LWItemID light, double *radius, double *edge);
    unsigned int (*flags)(LWItemID light);
    double (*range)(LWItemID light);
} LWLightInfo;

typedef struct st_LWCameraInfo {
    double (*zoomFactor)(LWItemID cam, LWTime t);
    double (*focalLength)(LWItemID cam, LWTime t);
    double (*focalDistance)(LWItemID cam, LWTime t);
    double (*fStop)(LWItemID cam, LWTime t);
    double (*blurLength)(LWItemID cam, LWTime t);
    void (*fovAngles)(LWItemID cam, LWTime t, double *horizontal, double *vertical);
} LWCameraInfo;

enum { LWBONEF_ACTIVE = 1 << 0, LWBONEF_LIMITED_RANGE = 1 << 1 };

/* Bone rest parameters use the item parameter codes (position, rotation). */
typedef struct st_LWBoneInfo {
    unsigned int (*flags)(LWItemID bone);                           /* LWBONEF_* */
    void (*restParam)(LWItemID bone, LWItemParam param, LWDVector out);
    double (*restLength)(LWItemID bone);
    void (*limits)(LWItemID bone, double *inner, double *outer);
    const char *(*weightMap)(LWItemID bone);                        /* null when none */
} LWBoneInfo;

/* Version 3 adds strength, falloff, joint compensation and muscle flexing. */
typedef struct st_LWBoneInfo3 {
    unsigned int (*flags)(LWItemID bone);
    void (*restParam)(LWItemID bone, LWItemParam param, LWDVector out);
    double (*restLength)(LWItemID bone);
    void (*limits)(LWItemID bone, double *inner, double *outer);
    const char *(*weightMap)(LWItemID bone);
    double (*strength)(LWItemID bone);
    int (*falloff)(LWItemID bone);
    void (*jointComp)(LWItemID bone, double *self, double *parent);
    void (*muscleFlex)(LWItemID bone, double *self, double *parent);
} LWBoneInfo3;

#endif
