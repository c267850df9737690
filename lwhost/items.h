/* Item services: "LW Item Info 2" and "3", "LW Object Info 3", "LW Light Info",
   "LW Camera Info", "LW Bone Info" and "3". */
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
    unsigned int (*limits)(LWItemID item, LWItemParam param, LWDVector min, LWDVector max);
} LWItemInfo;

/* Version 3 adds the channel group, flags and the controller and lock queries. */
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
    LWChanGroupID (*chanGroup)(LWItemID item);
    unsigned int (*flags)(LWItemID item);                  /* LWITEMF_* */
    double (*goalStrength)(LWItemID item, LWTime t);
    void (*controller)(LWItemID item, LWItemParam param, int ctrl[3]); /* per axis: 0 keys, 4 IK ... */
    const char *(*server)(LWItemID item, const char *className, int index); /* applied servers, 1-based */
} LWItemInfo3;

typedef struct st_LWObjectInfo {
    const char *(*filename)(LWItemID obj);
    int (*numPoints)(LWItemID obj);
    int (*numPolygons)(LWItemID obj);
    double (*dissolve)(LWItemID obj, LWTime t);
    LWMeshInfoID (*meshInfo)(LWItemID obj, int frozen);   /* null for a null object */
} LWObjectInfo;

typedef struct st_LWLightInfo {
    int (*type)(LWItemID light);                                /* 0 distant, 1 point, 2 spot ... */
    void (*color)(LWItemID light, LWTime t, LWDVector rgb);     /* colour times intensity */
    double (*intensity)(LWItemID light, LWTime t);
    void (*coneAngles)(LWItemID light, LWTime t, double *radius, double *edge);
} LWLightInfo;

typedef struct st_LWCameraInfo {
    double (*zoomFactor)(LWItemID cam, LWTime t);
    double (*focalLength)(LWItemID cam, LWTime t);
    double (*focalDistance)(LWItemID cam, LWTime t);
    double (*fStop)(LWItemID cam, LWTime t);
    double (*blurLength)(LWItemID cam, LWTime t);
    void (*fovAngles)(LWItemID cam, LWTime t, double *horizontal, double *vertical);
} LWCameraInfo;

/* Bone rest parameters use the item parameter codes (position, rotation). */
typedef struct st_LWBoneInfo {
    unsigned int (*flags)(LWItemID bone);                           /* bit 0 active */
    void (*restParam)(LWItemID bone, LWItemParam param, LWDVector out);
    double (*restLength)(LWItemID bone);
    void (*limits)(LWItemID bone, double *inner, double *outer);
} LWBoneInfo;

enum { LWBONEF_ACTIVE = 1 << 0 };

/* Version 3 adds the bone type and the owning object. */
typedef struct st_LWBoneInfo3 {
    unsigned int (*flags)(LWItemID bone);
    void (*restParam)(LWItemID bone, LWItemParam param, LWDVector out);
    double (*restLength)(LWItemID bone);
    void (*limits)(LWItemID bone, double *inner, double *outer);
    int (*type)(LWItemID bone);                                     /* 0 Z axis, 1 joint */
    LWItemID (*object)(LWItemID bone);
} LWBoneInfo3;

#endif
