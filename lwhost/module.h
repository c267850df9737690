/* Module descriptor, server table, global lookup and activation. */
#ifndef LWHOST_MODULE_H
#define LWHOST_MODULE_H

#include "lwhost/types.h"

/* The descriptor's fixed words. */
#define MOD_SYSSYNC 0x04121994u
#define MOD_SYSVER 3u
#define MOD_MACHINE 0x300u   /* the Windows (Intel) build code, which every module here carries */

/* Global lookup: the named service record, or null when the host has none. Hosts and modules
   pass it around as a pointer (GlobalFunc *). */
typedef void *GlobalFunc(const char *serviceName, int useMode);
enum { GFUSE_TRANSIENT = 0, GFUSE_ACQUIRE = 1, GFUSE_RELEASE = 2 };

/* Activation of one server; `local` is the class's own record (handler, interface, generic ...). */
typedef int ActivateFunc(int version, GlobalFunc *global, void *local, void *serverData);
enum {
    AFUNC_OK = 0,
    AFUNC_BADVERSION = 1,
    AFUNC_BADGLOBAL = 2,
    AFUNC_BADLOCAL = 3,
    AFUNC_BADAPP = 4,         /* the server does not run in this application */
    AFUNC_BADAPP_SILENT = 5   /* the same, without telling the user */
};

/* Server tags: the tag kind in the high word, a language id in the low word. */
#define SRVTAG_USERNAME 0x00000u
#define SRVTAG_BUTTONNAME 0x10000u
#define SRVTAG_CMDGROUP 0x20000u
#define SRVTAG_MENU 0x30000u
#define SRVTAG_DESCRIPTION 0x40000u
#define SRVTAG_ENABLE 0x50000u
#define SRVTAG_SELECTCMD 0x60000u
#define SRVTAG_NODEGROUP 0x70000u
#define LANGID_GERMAN 0x0407u
#define LANGID_USENGLISH 0x0409u
#define LANGID_UKENGLISH 0x0809u
#define LANGID_SPANISH 0x040au
#define LANGID_FRENCH 0x040cu
#define LANGID_ITALIAN 0x0410u
#define LANGID_JAPANESE 0x0411u
#define LANGID_KOREAN 0x0412u
#define LANGID_RUSSIAN 0x0419u
#define LANGID_SWEDISH 0x041Du

/* One tag of a server; a tag with a null string ends the list. */
typedef struct st_ServerTagInfo {
    const char *string;
    unsigned int tag;         /* SRVTAG_* | LANGID_* */
} ServerTagInfo;

typedef struct st_ServerRecord {
    const char *className;    /* e.g. "ItemMotionHandler"; null ends the table */
    const char *name;         /* server name the scene file and commands use */
    ActivateFunc *activate;
    ServerTagInfo *tagInfo;   /* user name, menu placement ...; may be null */
} ServerRecord;

typedef struct st_ModuleDescriptor {
    unsigned int sysSync;     /* MOD_SYSSYNC */
    unsigned int sysVersion;  /* MOD_SYSVER */
    unsigned int sysMachine;  /* MOD_MACHINE */
    void *(*startup)(void);   /* nonzero token on success */
    void (*shutdown)(void *token);
    ServerRecord *serverDefs; /* terminated by a record with a null class */
} ModuleDescriptor;

/* The one symbol a module exports. */
#define LWMODULE_DESCRIPTOR_SYMBOL "_mod_descrip"

/* Class names and the activation version each binds. */
#define LWITEMMOTION_HCLASS "ItemMotionHandler"
#define LWITEMMOTION_ICLASS "ItemMotionInterface"
#define LWITEMMOTION_VERSION 4
#define LWCHANNEL_HCLASS "ChannelHandler"
#define LWCHANNEL_ICLASS "ChannelInterface"
#define LWCHANNEL_VERSION 4
#define LWDISPLACEMENT_HCLASS "DisplacementHandler"
#define LWDISPLACEMENT_ICLASS "DisplacementInterface"
#define LWDISPLACEMENT_VERSION 4
#define LWINTERFACE_VERSION 4
#define LWLAYOUTGENERIC_CLASS "LayoutGeneric"
#define LWLAYOUTGENERIC_VERSION 2   /* hosts offer their newest first, then older ones */
#define LWMODCOMMAND_CLASS "CommandSequence"
#define LWMODCOMMAND_VERSION 2
#define LWGLOBALSERVICE_CLASS "Global"
#define LWGLOBALSERVICE_VERSION 1

/* Local record of the "Global" class: the host asks for `id`, the server fills `data`. */
typedef struct st_LWGlobalService {
    const char *id;
    void *data;
} LWGlobalService;

#endif
