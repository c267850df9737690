/* "Image Utility": in-memory images and the host's image savers. */
#ifndef LWHOST_IMAGES_H
#define LWHOST_IMAGES_H

#include "lwhost/types.h"

#define LWIMAGEUTIL_GLOBAL "Image Utility"


/* Pixel types of create; RGB24 pixels are three unsigned chars (r, g, b). */
enum { LWIMTYP_RGB24 = 0, LWIMTYP_GREY8 = 1 };

typedef struct st_LWImageUtil {
    /* A new image, every pixel zero (black); null when it cannot be made. */
    LWPixmapID (*create)(int width, int height, int pixelType);
    void (*destroy)(LWPixmapID image);
    /* Saves with the saver of that index (0 .. saverCount-1); 1 on success. The file is
       written whole or not at all. */
    int (*save)(LWPixmapID image, int saver, const char *path);
    /* Pixel access; coordinates outside the image are ignored (get yields zeros). */
    void (*setPixel)(LWPixmapID image, int x, int y, const void *pixel);
    void (*getPixel)(LWPixmapID image, int x, int y, void *pixel);
    void (*getInfo)(LWPixmapID image, int *width, int *height, int *pixelType);
    int (*saverCount)(void);
    const char *(*saverName)(int saver);                    /* e.g. "LW_BMP24(.bmp)"; null past the end */
} LWImageUtil;

#endif
