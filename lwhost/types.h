/* Basic types shared by every record of the host interface. */
#ifndef LWHOST_TYPES_H
#define LWHOST_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define LWHOST_EXTERN_C extern "C"
#else
#define LWHOST_EXTERN_C
#endif

/* Opaque identifiers handed out by the host. The host declares most of them as plain void
   pointers; each is a distinct pointer to an incomplete struct here, which has the same size
   and is passed the same way, so that mixing up two kinds of id fails to compile. Item ids
   carry the item type in the top hex digit (1 object, 2 light, 3 camera, 4 bone) and the
   index below it. */
typedef struct st_LWItem *LWItemID;
typedef struct st_LWChannel *LWChannelID;
typedef struct st_LWChanGroup *LWChanGroupID;
typedef struct st_LWEnvelope *LWEnvelopeID;
typedef struct st_LWMeshInfo *LWMeshInfoID;
typedef struct st_LWPoint *LWPntID;
typedef struct st_LWPolygon *LWPolID;
typedef struct st_LWTexture *LWTextureID;
typedef struct st_LWImage *LWImageID;
typedef struct st_LWPixmap *LWPixmapID;
#define LWITEM_NULL ((LWItemID)0)

typedef void *LWInstance;     /* a server's own instance data */
typedef const char *LWError;  /* null on success, else a message the host shows */
typedef double LWTime;        /* seconds */
typedef int LWFrame;
typedef double LWDVector[3];
typedef float LWFVector[3];
typedef float LWFMatrix3[3][3];
typedef double LWDMatrix4[4][4];
typedef int LWCommandCode;    /* a Layout command looked up by name */

/* A four-character code as it stands in object files ("TXUV", "FACE", "SURF" ...). */
typedef unsigned int LWID;
#define LWID_(a, b, c, d) \
    ((((unsigned int)(a)) << 24) | (((unsigned int)(b)) << 16) | (((unsigned int)(c)) << 8) | ((unsigned int)(d)))

/* Item types as "LW Item Info" reports them. */
typedef int LWItemType;
enum { LWI_OBJECT = 0, LWI_LIGHT = 1, LWI_CAMERA = 2, LWI_BONE = 3 };

/* Item parameter codes of the item-info param query. */
typedef int LWItemParam;
enum {
    LWIP_POSITION = 1,
    LWIP_RIGHT = 2,
    LWIP_UP = 3,
    LWIP_FORWARD = 4,
    LWIP_ROTATION = 5,
    LWIP_SCALING = 6,
    LWIP_PIVOT = 7,
    LWIP_W_POSITION = 8,
    LWIP_W_RIGHT = 9,
    LWIP_W_UP = 10,
    LWIP_W_FORWARD = 11,
    LWIP_PIVOT_ROT = 12
};

#endif
