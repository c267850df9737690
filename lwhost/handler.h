/* Handler and interface records of the Layout classes, and the generic command record. */
#ifndef LWHOST_HANDLER_H
#define LWHOST_HANDLER_H

#include "lwhost/dyna.h"
#include "lwhost/meshes.h"
#include "lwhost/state.h"
#include "lwhost/types.h"

/* Instance life, common to every handler class. */
typedef struct st_LWInstanceFuncs {
    void *priv;                                                    /* server data, passed to create */
    LWInstance (*create)(void *priv, void *context, LWError *err); /* context: the item or channel */
    void (*destroy)(LWInstance inst);
    LWError (*copy)(LWInstance to, LWInstance from);
    LWError (*load)(LWInstance inst, const LWLoadState *ls);
    LWError (*save)(LWInstance inst, const LWSaveState *ss);
    const char *(*descln)(LWInstance inst);                        /* one-line description */
} LWInstanceFuncs;

/* Item dependencies: items the instance reads, and renumbering after the scene changed.
   (Hosts of version 8.2 and later read a third entry, changeName, which these classes at
   their version 4 do not have.) */
typedef struct st_LWItemFuncs {
    const LWItemID *(*useItems)(LWInstance inst);                /* 0-terminated, or null */
    void (*changeID)(LWInstance inst, const LWItemID *idList);   /* (old, new) pairs, 0-terminated */
} LWItemFuncs;

/* Render-time calls of the handlers that take part in rendering. */
typedef struct st_LWRenderFuncs {
    LWError (*init)(LWInstance inst, int mode);                  /* LWINIT_* */
    void (*cleanup)(LWInstance inst);
    LWError (*newTime)(LWInstance inst, LWFrame frame, LWTime t);
} LWRenderFuncs;
enum { LWINIT_PREVIEW = 0, LWINIT_RENDER = 1 };

/* The evaluated item's own motion, given to the motion handler's evaluate. The two calls
   take no context: the host knows which item it is evaluating. */
typedef struct st_LWItemMotionAccess {
    LWItemID item;
    LWFrame frame;
    LWTime time;
    void (*getParam)(LWItemParam param, LWTime t, LWDVector out);
    void (*setParam)(LWItemParam param, const LWDVector value);
} LWItemMotionAccess;

enum { LWIMF_AFTERIK = 1 << 0 };  /* motion flags: evaluate after inverse kinematics */

typedef struct st_LWItemMotionHandler {
    LWInstanceFuncs *inst;
    LWItemFuncs *item;
    void (*evaluate)(LWInstance inst, const LWItemMotionAccess *access);
    unsigned int (*flags)(LWInstance inst);
} LWItemMotionHandler;

/* One channel's value, given to the channel handler's evaluate. */
typedef struct st_LWChannelAccess {
    LWChannelID chan;
    LWFrame frame;
    LWTime time;
    double value;                                                 /* incoming value */
    void (*getChannel)(LWChannelID chan, LWTime t, double *value);
    void (*setChannel)(LWChannelID chan, const double value);
    const char *(*channelName)(LWChannelID chan);
} LWChannelAccess;

typedef struct st_LWChannelHandler {
    LWInstanceFuncs *inst;
    LWItemFuncs *item;
    void (*evaluate)(LWInstance inst, const LWChannelAccess *access);
    unsigned int (*flags)(LWInstance inst);
} LWChannelHandler;

/* One point handed to the displacement handler's evaluate (version 4: no normal). */
typedef struct st_LWDisplacementAccess {
    LWDVector oPos;       /* base position of the point */
    LWDVector source;     /* position to change */
    LWPntID point;
    LWMeshInfo *info;
} LWDisplacementAccess;

enum { LWDMF_WORLD = 1 << 0, LWDMF_BEFOREBONES = 1 << 1 };  /* displacement flags */

typedef struct st_LWDisplacementHandler {
    LWInstanceFuncs *inst;
    LWItemFuncs *item;
    LWRenderFuncs *rend;
    void (*evaluate)(LWInstance inst, LWDisplacementAccess *access);
    unsigned int (*flags)(LWInstance inst);
} LWDisplacementHandler;

/* Local record of the interface classes: the instance to edit; the server either names a
   form panel or fills `options`, which the host calls to open the server's own panel. */
typedef struct st_LWXPanel *LWXPanelID;
typedef struct st_LWInterface {
    LWInstance inst;
    LWXPanelID panel;
    LWError (*options)(LWInstance inst);
    LWError (*command)(LWInstance inst, const char *command);
} LWInterface;

/* Local record of the LayoutGeneric class. */
typedef struct st_LWLayoutGeneric {
    int (*saveScene)(const char *file);
    int (*loadScene)(const char *file, const char *name);
    void *data;                                                   /* pass to the three calls below */
    LWCommandCode (*lookup)(void *data, const char *cmdName);
    int (*execute)(void *data, LWCommandCode cmd, int argc, const DynaValue *argv, DynaValue *result);
    /* Runs one Layout command text; nonzero when the host accepted it. */
    int (*evaluate)(void *data, const char *command);
} LWLayoutGeneric;

#endif
