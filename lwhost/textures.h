/* Texture services: "Texture Functions", the host's procedural and image textures. */
#ifndef LWHOST_TEXTURES_H
#define LWHOST_TEXTURES_H

#include "lwhost/state.h"
#include "lwhost/types.h"

#define LWTEXTUREFUNCS_GLOBAL "Texture Functions"

/* What a texture yields when it is evaluated. */
enum { TRT_VECTOR = 0, TRT_COLOR = 1, TRT_PERCENT = 2, TRT_SCALAR = 3, TRT_DISPLACEMENT = 4 };

typedef struct st_LWTextureFuncs {
    /* A new empty texture of a return type (TRT_*); gizmo and envGroup may be null. */
    LWTextureID (*create)(int returnType, const char *name, void *gizmo, void *envGroup);
    void (*destroy)(LWTextureID tex);
    void (*copy)(LWTextureID to, LWTextureID from);
    /* Reads and writes the texture's own data through the scene's load and save state. */
    LWError (*load)(LWTextureID tex, const LWLoadState *ls);
    LWError (*save)(LWTextureID tex, const LWSaveState *ss);
    const char *(*name)(LWTextureID tex);
    int (*type)(LWTextureID tex);                                 /* TRT_* */
} LWTextureFuncs;

#endif
