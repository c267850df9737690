/* Load and save state: how a server reads and writes its block of a scene file. */
#ifndef LWHOST_STATE_H
#define LWHOST_STATE_H

#include "lwhost/types.h"

enum { LWIO_BINARY = 0, LWIO_ASCII = 1 };

/* Text mode: one line per record. Binary mode: records of the size the server asks for. */
typedef struct st_LWLoadState {
    int ioMode;
    void *readData;
    /* Reads one record of at most `len` bytes into buf; returns its length, -1 at the end.
       In text mode the record is NUL-terminated (the NUL is not counted). */
    int (*read)(void *readData, char *buf, int len);
    /* Typed reads of `n` values; return the count read. Text mode reads blank-separated values. */
    int (*readI2)(void *readData, short *vals, int n);
    int (*readU4)(void *readData, uint32_t *vals, int n);
    int (*readFP)(void *readData, float *vals, int n);
} LWLoadState;

typedef struct st_LWSaveState {
    int ioMode;
    void *writeData;
    /* Writes one record of `len` bytes (text mode: one line; a trailing NUL is dropped). */
    void (*write)(void *writeData, const char *buf, int len);
    void (*writeI2)(void *writeData, const short *vals, int n);
    void (*writeU4)(void *writeData, const uint32_t *vals, int n);
    void (*writeFP)(void *writeData, const float *vals, int n);
} LWSaveState;

#endif
