/* Handler and interface records of the Layout classes, and the generic command record. */
#ifndef LWHOST_HANDLER_H
#define LWHOST_HANDLER_H

#include "lwhost/state.h"
#include "lwhost/types.h"

/* Instance life, common to every handler class. */
typedef struct st_LWInstanceFuncs {
    void *priv;                                                   /* server data, passed to create */
    LWInstance (*create)(void *priv, void *context, LWError *err); /* context: the item or channel */
    void (*destroy)(LWInstance inst);
    LWError (*copy)(LWInstance to, LWInstance from);
    LWError (*load)(LWInstance inst, const LWLoadState *ls);
    LWError (*save)(LWInstance inst, const LWSaveState *ss);
    const char *(*descln)(LWInstance inst);                        /* one-line description */
} LWInstanceFuncs;

/* Item dependencies: items the instance reads, and renumbering after the scene changed. */
typedef struct st_LWItemFuncs {
    const LWItemID *(*useItems)(LWInstance inst);                /* 0-terminated, or null */
    void (*changeID)(LWInstance inst, const LWItemID *idList);   /* (old, new) pairs, 0-terminated */
} LWItemFuncs;

/* Access to the evaluated item's own motion, given to the motion handler's evaluate. */
typedef struct st_LWItemMotionAccess {
    LWItemID item;
    LWFrame frame;
    LWTime time;
    void *hostData;                                               /* pass back to get and set */
    void (*getParam)(void *hostData, LWItemParam param, LWTime t, LWDVector out);
    void (*setParam)(void *hostData, LWItemParam param, const LWDVector value);
} LWItemMotionAccess;

enum { LWIMF_AFTERIK = 1 << 0 };  /* motion flags: evaluate after inverse kinematics */

typedef struct st_LWItemMotionHandler {
    LWInstanceFuncs *inst;
    LWItemFuncs *item;
    void (*evaluate)(LWInstance inst, const LWItemMotionAccess *access);
    unsigned int (*flags)(LWInstance inst);
} LWItemMotionHandler;

/* Access to one channel's value, given to the channel handler's evaluate. */
typedef struct st_LWChannelAccess {
    LWChannelID chan;
    LWFrame frame;
    LWTime time;
    double value;                                                 /* incoming value */
    void *hostData;
    void (*getChannel)(void *hostData, LWChannelID chan, LWTime t, double *value);
    void (*setChannel)(void *hostData, LWChannelID chan, double value);
    const char *(*channelName)(void *hostData, LWChannelID chan);
} LWChannelAccess;

typedef struct st_LWChannelHandler {
    LWInstanceFuncs *inst;
    LWItemFuncs *item;
    void (*evaluate)(LWInstance inst, const LWChannelAccess *access);
    unsigned int (*flags)(LWInstance inst);
} LWChannelHandler;

/* One point handed to the displacement handler's evaluate. */
typedef struct st_LWDisplacementAccess {
    LWDVector oPos;       /* base position of the point */
    LWDVector source;     /* position to change */
    LWPntID point;
    LWMeshInfoID info;
} LWDisplacementAccess;

enum { LWDMF_WORLD = 1 << 0, LWDMF_BEFOREBONES = 1 << 1 };  /* displacement flags */

typedef struct st_LWDisplacementHandler {
    LWInstanceFuncs *inst;
    LWItemFuncs *item;
    LWError (*newTime)(LWInstance inst, LWFrame frame, LWTime t);
    void (*evaluate)(LWInstance inst, LWDisplacementAccess *access);
    unsigned int (*flags)(LWInstance inst);
} LWDisplacementHandler;

/* The interface classes are activated with the instance itself as their local record. */

/* Local record of the LayoutGeneric class. */
typedef struct st_LWLayoutGeneric {
    /* Runs one Layout command text; returns 1 when the host accepted it, 0 otherwise. */
    int (*evaluate)(void *data, const char *command);
    void *data;
} LWLayoutGeneric;

#endif
