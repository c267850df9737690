/* File requests: "File Request 2", the host's load and save file dialog.

   Usage (a save request):
       auto *request = static_cast<LWFileActivateFunc *>(global(LWFILEACTIVATEFUNC_GLOBAL, GFUSE_TRANSIENT));
       char path[512] = "/home/me/images", name[512] = "uvmap.bmp", full[512];
       LWFileReqLocal req{};
       req.reqType = FREQ_SAVE; req.title = "Save Image -"; req.fileType = "Images";
       req.path = path; req.baseName = name; req.fullName = full; req.bufLen = 512;
       if (request(LWFILEREQ_VERSION, &req) != AFUNC_OK || req.result < 0) ... could not ask
       else if (req.result == FREQ_CHOSEN) ... path, baseName and fullName hold the choice
       else ... the user cancelled; the buffers are unchanged */
#ifndef LWHOST_FILES_H
#define LWHOST_FILES_H

#include "lwhost/types.h"

#define LWFILEACTIVATEFUNC_GLOBAL "File Request 2"
#define LWFILEREQ_VERSION 3

/* Kinds of request. */
enum { FREQ_LOAD = 1, FREQ_SAVE = 2, FREQ_DIRECTORY = 3, FREQ_MULTILOAD = 4 };

/* Outcome of a request (LWFileReqLocal.result): the host's values, with our names. */
enum { FREQ_FAILED = -1, FREQ_CANCELLED = 0, FREQ_CHOSEN = 1 };

/* One request. The caller owns the three buffers, each of bufLen bytes; the host writes at
   most bufLen bytes, NUL included, into each. */
typedef struct st_LWFileReqLocal {
    int reqType;           /* FREQ_* */
    int result;            /* out: FREQ_CHOSEN, FREQ_CANCELLED, or negative when it failed */
    const char *title;     /* dialog title */
    const char *fileType;  /* kind of file ("Images", "Objects", "Scenes", ...); may be null */
    char *path;            /* in: starting directory (may be empty); out: directory of the choice */
    char *baseName;        /* in: suggested name; out: chosen name without its directory */
    char *fullName;        /* out: the chosen file, directory and name joined */
    int bufLen;            /* size of each of the three buffers */
    int (*pickName)(void); /* FREQ_MULTILOAD: called for each chosen file; nonzero stops */
} LWFileReqLocal;

/* "File Request 2" is this function. Returns AFUNC_OK when the request was made (the outcome
   is in result), another AFUNC_* code when it could not be. */
typedef int LWFileActivateFunc(int version, LWFileReqLocal *request);

#endif
