/* "ExpressEval": the arithmetic evaluator service published by the equation module. */
#ifndef LWHOST_EVAL_H
#define LWHOST_EVAL_H

#include "lwhost/types.h"

#define EXPRESSEVAL_GLOBAL "ExpressEval"

typedef struct st_ExpressEvalFuncs {
    /* Syntax check: 0 when the text parses; else the 1-based position of the first fault,
       with a message copied into msg (at most msgLen bytes, NUL-terminated). */
    int (*check)(const char *text, char *msg, int msgLen);
    /* Version of the vocabulary (number of functions and constants the evaluator knows). */
    int (*vocabulary)(void);
    /* Evaluates text with the variables x, y, z and t. */
    double (*evaluate)(const char *text, double x, double y, double z, double t);
} ExpressEvalFuncs;

/* "ExpressEval 2": the same service with one more entry, published beside "ExpressEval". */
#define EXPRESSEVAL2_GLOBAL "ExpressEval 2"

typedef struct st_ExpressEvalFuncs2 {
    /* The three entries of "ExpressEval", the same functions. */
    int (*check)(const char *text, char *msg, int msgLen);
    int (*vocabulary)(void);
    double (*evaluate)(const char *text, double x, double y, double z, double t);
    /* The value evaluate gives. memo is the caller's word for this text: 0 at first, written by
       the evaluator, and set to 0 by the caller whenever the text's bytes change. While it is
       kept, the evaluator may find what it keeps of the text without reading the text. */
    double (*evaluateMemo)(const char *text, unsigned long long *memo, double x, double y, double z, double t);
} ExpressEvalFuncs2;

#endif
