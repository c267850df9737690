/* Channel and envelope services: "Channel Info" and "Animation Envelopes". */
#ifndef LWHOST_CHANNELS_H
#define LWHOST_CHANNELS_H

#include "lwhost/state.h"
#include "lwhost/types.h"

#define LWCHANNELINFO_GLOBAL "Channel Info"
#define LWENVELOPEFUNCS_GLOBAL "Animation Envelopes"

typedef struct st_LWEnvKey *LWEnvKeyframeID;

/* Envelope (channel) types. */
enum { LWET_FLOAT = 2, LWET_DISTANCE = 3, LWET_PERCENT = 4, LWET_ANGLE = 5 };

/* Key shapes and pre/post behaviours, as stored in scene files. */
enum { SHAPE_TCB = 0, SHAPE_HERM = 1, SHAPE_BEZI = 2, SHAPE_LINE = 3, SHAPE_STEP = 4, SHAPE_BEZ2 = 5 };
enum { BEH_RESET = 0, BEH_CONSTANT = 1, BEH_REPEAT = 2, BEH_OSCILLATE = 3, BEH_OFFSET = 4, BEH_LINEAR = 5 };

/* Key and envelope fields for keyGet/keySet and egGet/egSet; values are doubles
   (shape and behaviours are passed as doubles holding the integer). */
typedef enum {
    LWKEY_VALUE, LWKEY_TIME, LWKEY_SHAPE, LWKEY_TENSION, LWKEY_CONTINUITY, LWKEY_BIAS,
    LWKEY_PARAM_0, LWKEY_PARAM_1, LWKEY_PARAM_2, LWKEY_PARAM_3
} LWKeyTag;
typedef enum { LWENVTAG_VISIBLE, LWENVTAG_PREBEHAVE, LWENVTAG_POSTBEHAVE, LWENVTAG_KEYCOUNT } LWEnvTag;

typedef struct st_LWChannelInfo {
    LWChanGroupID (*nextGroup)(LWChanGroupID parent, LWChanGroupID prev);   /* null parent: roots */
    LWChannelID (*nextChannel)(LWChanGroupID group, LWChannelID prev);
    const char *(*groupName)(LWChanGroupID group);
    const char *(*channelName)(LWChannelID chan);
    LWChanGroupID (*groupParent)(LWChanGroupID group);
    LWChanGroupID (*channelParent)(LWChannelID chan);
    int (*channelType)(LWChannelID chan);                                   /* LWET_* */
    double (*channelEvaluate)(LWChannelID chan, LWTime t);
    LWEnvelopeID (*channelEnvelope)(LWChannelID chan);
    const char *(*server)(LWChannelID chan, const char *className, int index); /* 1-based */
} LWChannelInfo;

typedef struct st_LWEnvelopeFuncs {
    LWEnvelopeID (*create)(LWChanGroupID group, const char *name, int type);
    void (*destroy)(LWEnvelopeID env);
    LWChanGroupID (*createGroup)(LWChanGroupID parent, const char *name);
    void (*destroyGroup)(LWChanGroupID group);
    LWError (*copy)(LWEnvelopeID to, LWEnvelopeID from);
    LWError (*load)(LWEnvelopeID env, const LWLoadState *ls);
    LWError (*save)(LWEnvelopeID env, const LWSaveState *ss);
    double (*evaluate)(LWEnvelopeID env, LWTime t);
    LWEnvKeyframeID (*createKey)(LWEnvelopeID env, LWTime t, double value);
    void (*destroyKey)(LWEnvelopeID env, LWEnvKeyframeID key);
    LWEnvKeyframeID (*findKey)(LWEnvelopeID env, LWTime t);
    LWEnvKeyframeID (*nextKey)(LWEnvelopeID env, LWEnvKeyframeID prev);     /* null prev: first */
    LWEnvKeyframeID (*prevKey)(LWEnvelopeID env, LWEnvKeyframeID next);     /* null next: last */
    int (*keySet)(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, double value);
    int (*keyGet)(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, double *value);
    int (*egSet)(LWEnvelopeID env, LWChanGroupID group, LWEnvTag tag, double value);
    int (*egGet)(LWEnvelopeID env, LWChanGroupID group, LWEnvTag tag, double *value);
} LWEnvelopeFuncs;

#endif
