/* Module descriptor, server table, global lookup and activation. */
#ifndef LWHOST_MODULE_H
#define LWHOST_MODULE_H

#include "lwhost/types.h"

#define LWMODULE_SYNC 0x04121994UL

/* Global lookup: returns the named service record, or null when the host has none. */
typedef void *(*GlobalFunc)(const char *serviceName, int useMode);
enum { GFUSE_TRANSIENT = 0, GFUSE_ACQUIRE = 1, GFUSE_RELEASE = 2 };

/* Activation of one server; `local` is the class's own record (handler, generic, ...). */
typedef int (*ActivateFunc)(int version, GlobalFunc global, void *local, void *serverData);
enum {
    AFUNC_OK = 0,
    AFUNC_BADVERSION = 1,
    AFUNC_BADGLOBAL = 2,
    AFUNC_BADLOCAL = 3
};

typedef struct st_ServerRecord {
    const char *className;  /* e.g. "ItemMotionHandler"; null ends the table */
    const char *name;       /* server name the user and the scene file see */
    ActivateFunc activate;
} ServerRecord;

typedef struct st_ModuleDescriptor {
    unsigned long sync;                /* LWMODULE_SYNC */
    unsigned long sysVersion;          /* plug-in system version */
    unsigned long machine;             /* machine code of the build */
    void *(*startup)(void);            /* nonzero token on success */
    void (*shutdown)(void *token);
    ServerRecord *servers;             /* terminated by a record with a null class */
} ModuleDescriptor;

/* The one symbol a module exports. */
#define LWMODULE_DESCRIPTOR_SYMBOL "_mod_descrip"

/* Class names a host knows. */
#define LWITEMMOTION_HCLASS "ItemMotionHandler"
#define LWITEMMOTION_ICLASS "ItemMotionInterface"
#define LWCHANNEL_HCLASS "ChannelHandler"
#define LWCHANNEL_ICLASS "ChannelInterface"
#define LWDISPLACEMENT_HCLASS "DisplacementHandler"
#define LWDISPLACEMENT_ICLASS "DisplacementInterface"
#define LWLAYOUTGENERIC_CLASS "LayoutGeneric"
#define LWMODCOMMAND_CLASS "CommandSequence"
#define LWGLOBALSERVICE_CLASS "Global"

/* Activation version the host offers each class (generics fall back to 2 when refused). */
#define LWITEMMOTION_VERSION 4
#define LWCHANNEL_VERSION 4
#define LWDISPLACEMENT_VERSION 4
#define LWINTERFACE_VERSION 4
#define LWLAYOUTGENERIC_VERSION 3
#define LWMODCOMMAND_VERSION 2
#define LWGLOBALSERVICE_VERSION 1

/* Local record of the "Global" class: the host asks for `id`, the server fills `data`. */
typedef struct st_LWGlobalService {
    const char *id;
    void *data;
} LWGlobalService;

#endif
