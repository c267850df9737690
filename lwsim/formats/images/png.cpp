// PNG: written by the sliced encoder (png_stream), read and, for comparison, written through
// libpng: 8-bit RGB, no interlace. libpng reports errors by longjmp, so the
// functions that call it hold only plain data between setjmp and the calls.
#include "lwsim/formats/images/atomic_file.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/images/png_stream.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace lwsim::images {

namespace {

// PNG files are written from bytes encoded fully in memory and read back through libpng's
// simplified API. The comparison path drives libpng's classic writer instead: its callbacks append
// output to a vector and keep the error text, both reached through one sink that must outlive the
// encode call. Failures come back as a message in the caller's string or result.
struct PngSink {
    std::vector<uint8_t> *memory = nullptr;
    char message[200] = "";
};

// libpng requires that an error handler not return, so the text is saved, cut to fit the array,
// before the jump back into encode.
void onError(png_structp png, png_const_charp msg) {
    auto *sink = static_cast<PngSink *>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", msg ? msg : "PNG error");
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    auto *sink = static_cast<PngSink *>(png_get_io_ptr(png));
    sink->memory->insert(sink->memory->end(), data, data + length);
}
void onFlush(png_structp) {}

// Returns true when the whole image was encoded into the sink.
bool encode(const Image &image, PngSink &sink, const PngEncoding &encoding) {
    // The sink is registered as the error pointer here and as the I/O pointer below; onError and
    // onWrite each fetch it from their own slot.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) return std::snprintf(sink.message, sizeof sink.message, "out of memory"), false;
    png_infop info = png_create_info_struct(png);
    // setjmp first returns 0; a later libpng error lands here again with a nonzero value, and the
    // structs are freed. png and info are not changed in between, so they are still valid after
    // the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &sink, onWrite, onFlush);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, encoding.filters);
    png_set_compression_level(png, encoding.level);
    png_set_compression_strategy(png, encoding.strategy);
    png_set_compression_buffer_size(png, 1 << 20);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

WriteResult writePng(const Image &image, const std::string &path) {
    if (image.width <= 0 || image.height <= 0) return "the image is empty";
    std::string error;
    // Encoding comes before the file writer is called, so an encoding failure never touches the
    // path.
    const std::optional<std::vector<uint8_t>> bytes = encodePngStream(image, error);
    if (!bytes) return error;
    return writeFileAtomically(path, [&](std::FILE *f, std::string &why) {
        if (std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size()) return true;
        why = "write failed";
        return false;
    });
}

std::optional<std::vector<uint8_t>> encodePngWithLibpng(const Image &image, std::string &error, const PngEncoding &encoding) {
    std::vector<uint8_t> bytes;
    PngSink sink;
    sink.memory = &bytes;
    if (image.width <= 0 || image.height <= 0) return error = "the image is empty", std::nullopt;
    // After a failure bytes may hold the start of a PNG; it is dropped, not returned.
    if (!encode(image, sink, encoding)) return error = sink.message, std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> encodePng(const Image &image, std::string &error) {
    return encodePngStream(image, error);
}

std::optional<Image> readPng(const std::string &path, std::string &error) {
    png_image reader;
    // libpng expects the struct zeroed and the version set before the first call.
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return error = path + ": " + reader.message, std::nullopt;
    constexpr png_uint_32 kMaxSide = 65536;
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32. The limit of
    // 2^28 pixels, such as 16384 x 16384, keeps the RGB buffer to 768 MiB.
    if (reader.width == 0 || reader.height == 0 || reader.width > kMaxSide || reader.height > kMaxSide ||
        uint64_t(reader.width) * reader.height > (uint64_t(1) << 28)) {
        // The header read succeeded, so libpng holds state that an early return must free.
        png_image_free(&reader);
        return error = path + ": PNG too large", std::nullopt;
    }
    reader.format = PNG_FORMAT_RGB;
    Image image(int(reader.width), int(reader.height));
    // A row stride of 0 means tightly packed rows, which is how Image lays out its pixels.
    if (!png_image_finish_read(&reader, nullptr, image.rgb.data(), 0, nullptr)) {
        error = path + ": " + reader.message;
        png_image_free(&reader);
        return std::nullopt;
    }
    return image;
}

}  // namespace lwsim::images
