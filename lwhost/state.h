/* Load and save state: how a server reads and writes its block of a scene or object file. */
#ifndef LWHOST_STATE_H
#define LWHOST_STATE_H

#include "lwhost/types.h"

enum { LWIO_BINARY = 0, LWIO_ASCII = 1 };
#define LWIO_OBJECT LWIO_BINARY
#define LWIO_SCENE LWIO_ASCII

/* A block of a file: its four-character id (binary) and its keyword (text). */
typedef struct st_LWBlockIdent {
    LWID id;
    const char *token;
} LWBlockIdent;

/* Text mode: one line per record, values separated by blanks. Binary mode: records of the
   size the server asks for. The typed calls take and return counts of values. */
typedef struct st_LWSaveState {
    int ioMode;
    void *writeData;                                              /* pass to every call */
    void (*write)(void *writeData, const char *buf, int len);     /* one raw record (text mode: a line) */
    void (*writeI1)(void *writeData, const char *vals, int n);
    void (*writeI2)(void *writeData, const short *vals, int n);
    void (*writeI4)(void *writeData, const int *vals, int n);
    void (*writeU1)(void *writeData, const unsigned char *vals, int n);
    void (*writeU2)(void *writeData, const unsigned short *vals, int n);
    void (*writeU4)(void *writeData, const unsigned int *vals, int n);
    void (*writeFP)(void *writeData, const float *vals, int n);
    void (*writeStr)(void *writeData, const char *text);
    void (*writeID)(void *writeData, const LWBlockIdent *id);
    void (*beginBlk)(void *writeData, const LWBlockIdent *id, int leaf);
    void (*endBlk)(void *writeData);
    int (*depth)(void *writeData);                                /* open blocks */
    void (*writeDP)(void *writeData, const double *vals, int n);
} LWSaveState;

typedef struct st_LWLoadState {
    int ioMode;
    void *readData;                                               /* pass to every call */
    /* One raw record of at most len bytes; its length, -1 at the end of the block.
       Text mode: the line, NUL-terminated (the NUL not counted). */
    int (*read)(void *readData, char *buf, int len);
    int (*readI1)(void *readData, char *vals, int n);
    int (*readI2)(void *readData, short *vals, int n);
    int (*readI4)(void *readData, int *vals, int n);
    int (*readU1)(void *readData, unsigned char *vals, int n);
    int (*readU2)(void *readData, unsigned short *vals, int n);
    int (*readU4)(void *readData, unsigned int *vals, int n);
    int (*readFP)(void *readData, float *vals, int n);
    int (*readStr)(void *readData, char *buf, int max);           /* a string; its length, -1 at the end */
    /* Block ids: readID/findBlk return the id of the entry of the null-terminated list that
       the next block matches (findBlk skips others), 0 when none; endBlk leaves the block. */
    LWID (*readID)(void *readData, const LWBlockIdent *ids);
    LWID (*findBlk)(void *readData, const LWBlockIdent *ids);
    void (*endBlk)(void *readData);
    int (*depth)(void *readData);
    int (*readDP)(void *readData, double *vals, int n);
} LWLoadState;

#endif
