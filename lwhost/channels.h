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

/* Key fields of keyGet/keySet. The value points at a double, except LWKEY_SHAPE: an int. */
typedef enum {
    LWKEY_VALUE, LWKEY_TIME, LWKEY_SHAPE, LWKEY_TENSION, LWKEY_CONTINUITY, LWKEY_BIAS,
    LWKEY_PARAM_0, LWKEY_PARAM_1, LWKEY_PARAM_2, LWKEY_PARAM_3
} LWKeyTag;
/* Envelope fields of egGet/egSet; every value points at an int. */
typedef enum { LWENVTAG_VISIBLE, LWENVTAG_PREBEHAVE, LWENVTAG_POSTBEHAVE, LWENVTAG_KEYCOUNT } LWEnvTag;

/* Change notifications an envelope or channel can send to a watcher. */
typedef enum {
    LWEEVNT_DESTROY,
    LWEEVNT_KEY_INSERT,
    LWEEVNT_KEY_DELETE,
    LWEEVNT_KEY_VALUE,
    LWEEVNT_KEY_TIME,
    LWCEVNT_VALUE,
    LWCEVNT_TRACK,
    LWCEVNT_CREATE,
    LWCEVNT_EDITTEST,
    LWEEVNT_RENAME
} LWEnvEvent;
typedef int (*LWEnvEventFunc)(void *data, LWEnvelopeID env, LWEnvEvent event, void *eventData);
typedef int (*LWChanEventFunc)(void *data, LWChannelID chan, int event, void *eventData);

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
    int (*setChannelEvent)(LWChannelID chan, LWChanEventFunc event, void *data);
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
    int (*edit)(LWChanGroupID group, LWEnvelopeID env, int flags, void *data); /* opens the graph editor */
    int (*envAge)(LWEnvelopeID env);                                        /* grows with every change */
    LWEnvKeyframeID (*createKey)(LWEnvelopeID env, LWTime t, double value);
    void (*destroyKey)(LWEnvelopeID env, LWEnvKeyframeID key);
    LWEnvKeyframeID (*findKey)(LWEnvelopeID env, LWTime t);
    LWEnvKeyframeID (*nextKey)(LWEnvelopeID env, LWEnvKeyframeID prev);     /* null prev: first */
    LWEnvKeyframeID (*prevKey)(LWEnvelopeID env, LWEnvKeyframeID next);     /* null next: last */
    int (*keySet)(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, void *value);
    int (*keyGet)(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, void *value);
    int (*setEnvEvent)(LWEnvelopeID env, LWEnvEventFunc event, void *data);
    int (*egSet)(LWEnvelopeID env, LWChanGroupID group, int tag, void *value);  /* LWENVTAG_* */
    int (*egGet)(LWEnvelopeID env, LWChanGroupID group, int tag, void *value);
} LWEnvelopeFuncs;

#endif
