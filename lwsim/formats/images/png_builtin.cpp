// PNG without libpng and zlib (the Windows build): written through the stored-block encoder; reading
// PNG files is left to builds with libpng.
#include "lwsim/formats/images/atomic_file.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/images/png_stored.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lwsim::images {

WriteResult writePng(const Image &image, const std::string &path) {
    if (image.width <= 0 || image.height <= 0) return "the image is empty";
    const std::vector<uint8_t> bytes = encodePngStored(image);
    return writeFileAtomically(path, [&](std::FILE *f, std::string &why) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size()) return true;
        why = std::strerror(errno);
        return false;
    });
}

std::optional<std::vector<uint8_t>> encodePng(const Image &image, std::string &error) {
    if (image.width <= 0 || image.height <= 0) return error = "the image is empty", std::nullopt;
    return encodePngStored(image);
}

std::optional<Image> readPng(const std::string &path, std::string &error) {
    error = path + ": this build of lwsim reads no PNG images (it has no libpng); use BMP or TGA";
    return std::nullopt;
}

}  // namespace lwsim::images
