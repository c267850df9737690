/* Texture services: "Texture Functions", the host's layered textures. */
#ifndef LWHOST_TEXTURES_H
#define LWHOST_TEXTURES_H

#include "lwhost/state.h"
#include "lwhost/types.h"

#define LWTEXTUREFUNCS_GLOBAL "Texture Functions"

typedef struct st_GCoreSurface *LWSurfID;
typedef struct st_TxtrLayer *LWTLayerID;
typedef struct st_TxtrContext *LWTxtrContextID;

/* What a texture yields when it is evaluated, and the kinds of its layers. */
enum { TRT_VECTOR = 0, TRT_COLOR = 1, TRT_PERCENT = 2, TRT_SCALAR = 3, TRT_DISPLACEMENT = 4 };
enum { TLT_IMAGE = 0, TLT_PROC = 1, TLT_GRAD = 2 };
/* Which layers an evaluation covers (LWMicropol.context). */
enum { TCC_ANY = 0, TCC_OBJECT = 1, TCC_WORLD = 2 };

/* Ray services a texture may call while it is evaluated. */
struct st_LWShaderAccess;
typedef double LWRayCastFunc(const LWDVector position, const LWDVector direction);
typedef double LWRayTraceFunc(const LWDVector position, const LWDVector direction, LWDVector color);
typedef double LWRayShadeFunc(const LWDVector position, const LWDVector direction,
                              struct st_LWShaderAccess *shaderAccess);
typedef int LWIlluminateFunc(LWItemID light, const LWDVector position, LWDVector direction, LWDVector color);

/* Original vertex indexes and perspective weights of a spot. */
typedef struct st_LWVertexIndexes {
    int VertexIndexes[4];
    LWPntID Verts[4];
    float Weights[4];
    float SpotSizeWidth;
    float SpotSizeHeight;
} LWVertexIndexes;

/* The spot a texture is evaluated at; the caller fills it. */
typedef struct st_LWMicropol {
    double oPos[3], wPos[3], oScl[3];        /* object and world position, object scale */
    double gNorm[3], wNorm[3], ray[3];
    double bumpHeight, txVal;
    double spotSize;
    double raySource[3];
    double rayLength;
    double cosine;
    double oXfrm[9], wXfrm[9];               /* object and world transformation */
    LWItemID objID;
    LWSurfID srfID;
    LWPntID verts[4];                        /* surrounding points */
    float weights[4];
    float vertsWPos[4][3];
    int polNum, oAxis, wAxis, context;       /* polygon number, dominant axes, TCC_* */
    LWIlluminateFunc *illuminate;
    LWRayTraceFunc *rayTrace;
    LWRayCastFunc *rayCast;
    LWRayShadeFunc *rayShade;
    void *userData;
    LWPolID polygon;
    LWVertexIndexes *VertexIndexes;
} LWMicropol;
typedef LWMicropol *LWMicropolID;

/* One input parameter of a gradient layer. */
typedef struct st_LWTxtrParamDesc {
    char *name;
    double start, end;
    int type, flags, itemType;
    LWItemID itemID;
    char *itemName;
} LWTxtrParamDesc;

typedef void *gParamData;
/* How a texture context evaluates its parameters; passed to contextCreate by value. */
typedef struct st_LWTxtrParamFuncs {
    double (*paramEvaluate)(LWTxtrParamDesc *param, int paramNb, LWMicropol *mp, gParamData data);
    gParamData (*paramTime)(void *userData, LWTxtrParamDesc *param, int paramNb, LWTime t, LWFrame f);
    void (*paramCleanup)(LWTxtrParamDesc *param, int paramNb, gParamData data);
} LWTxtrParamFuncs;

typedef struct st_LWTextureFuncs {
    LWTxtrContextID (*contextCreate)(LWTxtrParamFuncs funcs);
    void (*contextDestroy)(LWTxtrContextID context);
    void (*contextAddParam)(LWTxtrContextID context, LWTxtrParamDesc param);
    /* A new empty texture of a return type (TRT_*); the context may be null. */
    LWTextureID (*create)(int returnType, const char *name, LWTxtrContextID context, void *userData);
    void (*destroy)(LWTextureID tex);
    void (*copy)(LWTextureID to, LWTextureID from);
    void (*newtime)(LWTextureID tex, LWTime t, LWFrame f);
    void (*cleanup)(LWTextureID tex);
    /* Reads and writes the texture's own data through the scene's load and save state. */
    void (*load)(LWTextureID tex, const LWLoadState *ls);
    void (*save)(LWTextureID tex, const LWSaveState *ss);
    /* The texture's value at a spot (rv: its colour or vector, three doubles). */
    double (*evaluate)(LWTextureID tex, LWMicropolID mp, double *rv);
    void (*setEnvGroup)(LWTextureID tex, LWChanGroupID group);
    LWTLayerID (*firstLayer)(LWTextureID tex);
    LWTLayerID (*lastLayer)(LWTextureID tex);
    LWTLayerID (*nextLayer)(LWTextureID tex, LWTLayerID layer);
    LWTLayerID (*layerAdd)(LWTextureID tex, int layerType);      /* TLT_* */
    void (*layerSetType)(LWTLayerID layer, int layerType);
    int (*layerType)(LWTLayerID layer);
    double (*layerEvaluate)(LWTLayerID layer, LWMicropolID mp, double *rv);
    LWChanGroupID (*layerEnvGroup)(LWTLayerID layer);
    int (*setParam)(LWTLayerID layer, int tag, void *data);
    int (*getParam)(LWTLayerID layer, int tag, void *data);
    void (*evaluateUV)(LWTLayerID layer, int wAxis, int oAxis, double oPos[3], double wPos[3], double uv[2]);
    double (*noise)(double p[3]);                                 /* in 0..1 */
    void *(*userData)(LWTextureID tex);
    LWChanGroupID (*envGroup)(LWTextureID tex);
} LWTextureFuncs;

#endif
