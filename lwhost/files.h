/* File requests: "File Request 2", the host's load and save file dialog.

   Usage (a save request):
       auto request = reinterpret_cast<LWFileReqFunc>(global(LWFILEREQFUNC_GLOBAL, GFUSE_TRANSIENT));
       char path[512] = "/home/me/images", name[256] = "uvmap.bmp", full[768];
       LWFileReqLocal req = {FREQ_SAVE, "Save Image -", "Images", path, name, full, 0};
       req.pathLen = sizeof path; req.baseNameLen = sizeof name; req.fullNameLen = sizeof full;
       if (request(LWFILEREQ_VERSION, &req) != AFUNC_OK || req.result < 0) ... could not ask
       else if (req.result == FREQ_CHOSEN) ... path, baseName and fullName hold the choice
       else ... the user cancelled; the buffers are unchanged */
#ifndef LWHOST_FILES_H
#define LWHOST_FILES_H

#include "lwhost/types.h"

#define LWFILEREQFUNC_GLOBAL "File Request 2"
#define LWFILEREQ_VERSION 1

/* Kinds of request. */
enum { FREQ_LOAD = 1, FREQ_SAVE = 2, FREQ_DIRECTORY = 3 };

/* Outcome of a request (LWFileReqLocal.result). */
enum { FREQ_FAILED = -1, FREQ_CANCELLED = 0, FREQ_CHOSEN = 1 };

/* One request. The caller owns the three buffers; the host writes at most each one's length
   bytes, NUL included, and fails the request rather than cut a chosen name. */
typedef struct st_LWFileReqLocal {
    int reqType;           /* FREQ_LOAD, FREQ_SAVE or FREQ_DIRECTORY */
    const char *title;     /* dialog title */
    const char *fileType;  /* kind of file ("Images", "Objects", "Scenes", ...) or a pattern; may be null */
    char *path;            /* in: starting directory (may be empty); out: directory of the choice */
    char *baseName;        /* in: suggested name; out: chosen name without its directory (empty for FREQ_DIRECTORY) */
    char *fullName;        /* out: the chosen file, directory and name joined */
    int result;            /* out: FREQ_CHOSEN, FREQ_CANCELLED or FREQ_FAILED */
    int pathLen;           /* capacity of path */
    int baseNameLen;       /* capacity of baseName */
    int fullNameLen;       /* capacity of fullName */
} LWFileReqLocal;

/* "File Request 2" is this function. Returns AFUNC_OK when the request was made (the outcome is
   in result), AFUNC_BADVERSION for an unknown version, AFUNC_BADLOCAL for a request without
   buffers or title; in those cases nothing is asked and result is FREQ_FAILED. */
typedef int (*LWFileReqFunc)(int version, LWFileReqLocal *request);

#endif
