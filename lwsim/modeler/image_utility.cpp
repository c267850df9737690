// "Image Utility": images held by the session and the host's savers.
#include "lwhost/images.h"
#include "lwsim/modeler/modeler_session.h"
#include "lwsim/modeler/records.h"

#include <cstdint>
#include <cstring>

namespace lwsim {

namespace {

// Null when no session is current, so callers can test the image alone before touching pixels.
images::Image *imageOf(LWPixmapID id) {
    ModelerSession *s = ModelerSession::current();
    return s ? s->image(id) : nullptr;
}

LWPixmapID create(int width, int height, LWImageType pixelType) {
    return guard<LWPixmapID>(nullptr, [&]() -> LWPixmapID {
        ModelerSession *s = ModelerSession::current();
        // No other pixel type is accepted, which is why the pixel functions below copy exactly 3
        // bytes.
        if (!s || pixelType != LWIMTYP_RGB24) return nullptr;
        return s->createImage(width, height);
    });
}

void destroy(LWPixmapID image) {
    guard([&] {
        if (ModelerSession *s = ModelerSession::current()) s->destroyImage(image);
    });
}

int save(LWPixmapID id, int saver, const char *path) {
    return guard(0, [&] {
        ModelerSession *s = ModelerSession::current();
        images::Image *image = imageOf(id);
        const auto &savers = imageSavers();
        // The index is checked before savers is subscripted, and a refusal here returns 0 without
        // a log entry.
        if (!s || !image || !path || saver < 0 || size_t(saver) >= savers.size()) return 0;
        const ImageSaver &with = savers[size_t(saver)];
        // A set result means the write failed and holds the reason, which goes to the log. With
        // nothing set, the file is logged as written and 1 is returned.
        if (auto failure = with.write(*image, path)) {
            s->host().log().append(Event{EventKind::Note, with.name, "image not saved", *failure});
            return 0;
        }
        s->host().log().append(Event{EventKind::FileWritten, path, with.name, ""});
        return 1;
    });
}

void setPixel(LWPixmapID id, int x, int y, void *pixel) {
    images::Image *image = imageOf(id);
    // A position outside the image is ignored, since the copy below has no bounds check of its
    // own.
    if (!image || !pixel || !image->contains(x, y)) return;
    std::memcpy(image->pixel(x, y), pixel, 3);
}

void getPixel(LWPixmapID id, int x, int y, void *pixel) {
    if (!pixel) return;
    images::Image *image = imageOf(id);
    if (!image || !image->contains(x, y)) {
        // The caller's buffer gets black instead of staying unset when the image or position is
        // not valid.
        std::memset(pixel, 0, 3);
        return;
    }
    std::memcpy(pixel, image->pixel(x, y), 3);
}

void getInfo(LWPixmapID id, int *width, int *height, int *pixelType) {
    images::Image *image = imageOf(id);
    // An image that can't be found reports 0 by 0. Each output pointer may be null if the caller
    // doesn't want that value.
    if (width) *width = image ? image->width : 0;
    if (height) *height = image ? image->height : 0;
    if (pixelType) *pixelType = LWIMTYP_RGB24;
}

// Nearest pixel of the source for every mode: the simulated host has one resampler.
LWPixmapID resample(LWPixmapID id, int width, int height, int) {
    return guard<LWPixmapID>(nullptr, [&]() -> LWPixmapID {
        ModelerSession *s = ModelerSession::current();
        images::Image *from = imageOf(id);
        if (!s || !from || from->width <= 0 || from->height <= 0) return nullptr;
        LWPixmapID made = s->createImage(width, height);
        images::Image *to = made ? s->image(made) : nullptr;
        if (!to) return nullptr;
        // A width or height of 0 or less skips the loops, so the divisions inside never see a zero
        // divisor.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The product is taken in 64 bits because two large ints could overflow. Going
                // from 2 to 4 pixels wide, x = 0, 1, 2, 3 reads source columns 0, 0, 1, 1. As x
                // stays below width, sx stays below from->width.
                const int sx = int((int64_t(x) * from->width) / width);
                const int sy = int((int64_t(y) * from->height) / height);
                std::memcpy(to->pixel(x, y), from->pixel(sx, sy), 3);
            }
        return made;
    });
}

// Valid indices for save and saverName run from 0 to this count less one.
int saverCount() { return int(imageSavers().size()); }

const char *saverName(int saver) {
    const auto &savers = imageSavers();
    // The sign test comes first, then the cast to size_t for the upper bound; an index out of
    // range gives null.
    return saver >= 0 && size_t(saver) < savers.size() ? savers[size_t(saver)].name : nullptr;
}

}  // namespace

void *imageUtilityRecord() {
    // Static, so the returned pointer stays valid after the call and repeated calls hand out the
    // same table.
    static LWImageUtil record{
        .create = create, .destroy = destroy, .save = save, .setPixel = setPixel, .getPixel = getPixel,
        .getInfo = getInfo, .resample = resample, .saverCount = saverCount, .saverName = saverName,
    };
    return &record;
}

}  // namespace lwsim
