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

#endif
