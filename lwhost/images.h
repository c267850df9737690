/* "Image Utility": in-memory images (pixmaps) and the host's image savers. */
#ifndef LWHOST_IMAGES_H
#define LWHOST_IMAGES_H

#include "lwhost/types.h"

#define LWIMAGEUTIL_GLOBAL "Image Utility"

/* Pixel types; RGB24 pixels are three unsigned chars (r, g, b). */
typedef enum en_LWImageType {
    LWIMTYP_RGB24 = 0,
    LWIMTYP_GREY8,
    LWIMTYP_INDEX8,
    LWIMTYP_GREYFP,
    LWIMTYP_RGBFP,
    LWIMTYP_RGBA32,
    LWIMTYP_RGBAFP,
    LWIMTYP_SPECIAL
} LWImageType;

/* How resample fills the new pixels. */
enum {
    LWISM_SUBSAMPLING = 0,
    LWISM_MEDIAN,
    LWISM_SUPERSAMPLING,
    LWISM_BILINEAR,
    LWISM_BSPLINE,
    LWISM_BICUBIC
};

typedef struct st_LWImageUtil {
    /* A new image, every pixel zero (black); null when it cannot be made. */
    LWPixmapID (*create)(int width, int height, LWImageType type);
    void (*destroy)(LWPixmapID image);
    /* Saves with the saver of that index (0 .. saverCount-1); 1 on success. */
    int (*save)(LWPixmapID image, int saver, const char *path);
    /* Pixel access in the image's own type; coordinates outside the image are ignored
       (get yields zeros). */
    void (*setPixel)(LWPixmapID image, int x, int y, void *pixel);
    void (*getPixel)(LWPixmapID image, int x, int y, void *pixel);
    void (*getInfo)(LWPixmapID image, int *width, int *height, int *type);
    /* A new image of another size made from this one (LWISM_*); null when it cannot be made. */
    LWPixmapID (*resample)(LWPixmapID image, int width, int height, int mode);
    int (*saverCount)(void);
    const char *(*saverName)(int saver);                    /* e.g. "LW_BMP24(.bmp)"; null past the end */
} LWImageUtil;

#endif
