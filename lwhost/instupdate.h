/* "Instance Update": tells the host that a handler instance changed (after a panel edit),
   so it re-evaluates and redraws what depends on it. */
#ifndef LWHOST_INSTUPDATE_H
#define LWHOST_INSTUPDATE_H

#include "lwhost/types.h"

#define LWINSTUPDATE_GLOBAL "Instance Update"

/* The global is this function (the lookup returns an LWInstUpdate *); className is the handler class, e.g. "ItemMotionHandler". */
typedef void LWInstUpdate(const char *className, LWInstance inst);

#endif
