/* Message services: "Info Messages" and "Info Messages 2". */
#ifndef LWHOST_MESSAGES_H
#define LWHOST_MESSAGES_H

#include "lwhost/types.h"

#define LWMESSAGEFUNCS_GLOBAL "Info Messages"
#define LWMESSAGEFUNCS2_GLOBAL "Info Messages 2"

/* Each message has a first and a second line (either may be null). */
typedef struct st_LWMessageFuncs {
    void (*info)(const char *line1, const char *line2);
    void (*error)(const char *line1, const char *line2);
    void (*warning)(const char *line1, const char *line2);
} LWMessageFuncs;

/* The questions of version 2 answer with the numbers their comments give; 0 is always the
   refusing answer (cancel or no), which is also what a host without a user returns. */

typedef struct st_LWMessageFuncs2 {
    void (*info)(const char *line1, const char *line2);
    void (*error)(const char *line1, const char *line2);
    void (*warning)(const char *line1, const char *line2);
    int (*okCancel)(const char *title, const char *line1, const char *line2);     /* 1 OK, 0 cancel */
    int (*yesNo)(const char *title, const char *line1, const char *line2);        /* 1 yes, 0 no */
    int (*yesNoCan)(const char *title, const char *line1, const char *line2);     /* 2 yes, 1 no, 0 cancel */
    int (*yesNoAll)(const char *title, const char *line1, const char *line2);     /* 3 all, 2 yes, 1 no, 0 cancel */
} LWMessageFuncs2;

#endif
