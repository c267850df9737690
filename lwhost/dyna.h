/* Dynamic values: the typed arguments and results of commands run by code (execute). */
#ifndef LWHOST_DYNA_H
#define LWHOST_DYNA_H

#include "lwhost/types.h"

typedef int DynaType;
enum {
    DY_NULL = 0,
    DY_STRING = 1,
    DY_INTEGER = 2,
    DY_FLOAT = 3,
    DY_DISTANCE = 4,
    DY_VINT = 5,
    DY_VFLOAT = 6,
    DY_VDIST = 7,
    DY_BOOLEAN = 8,
    DY_CHOICE = 9,
    DY_SURFACE = 10,
    DY_FONT = 11,
    DY_TEXT = 12,
    DY_LAYERS = 13,
    DY_CUSTOM = 14,
    DY_RANGE = 15,
    DY_LWITEM = 16,
    DY_PERCENT = 17,
    DY_POPUP = 18,
    DY_AREA = 19,
    DY_XPANEL = 20,
    DY_TREE = 21,
    DY_MLIST = 22,
    DY_POINTER = 23
};

/* Each value starts with its type; the union is read by that type. */
typedef struct st_DyValString {
    DynaType type;
    char *buf;
    int bufLen;
} DyValString;

typedef struct st_DyValInt {
    DynaType type;
    int value;
    int defVal;
} DyValInt;

typedef struct st_DyValFloat {
    DynaType type;
    double value;
    double defVal;
} DyValFloat;

typedef struct st_DyValIVector {
    DynaType type;
    int val[3];
    int defVal;
} DyValIVector;

typedef struct st_DyValFVector {
    DynaType type;
    double val[3];
    double defVal;
} DyValFVector;

typedef struct st_DyValCustom {
    DynaType type;
    size_t val[4];
} DyValCustom;

typedef struct st_DyValPointer {
    DynaType type;
    void *ptr;
} DyValPointer;

typedef union un_DynaValue {
    DynaType type;
    DyValString str;      /* DY_STRING, DY_SURFACE, DY_TEXT ... */
    DyValInt intv;        /* DY_INTEGER, DY_BOOLEAN, DY_CHOICE ... */
    DyValFloat flt;       /* DY_FLOAT, DY_DISTANCE, DY_PERCENT */
    DyValIVector ivec;    /* DY_VINT */
    DyValFVector fvec;    /* DY_VFLOAT, DY_VDIST */
    DyValPointer ptr;     /* DY_POINTER */
    DyValCustom cust;     /* DY_CUSTOM */
} DynaValue;

#endif
