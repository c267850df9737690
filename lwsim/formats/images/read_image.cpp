// Reading an image by the extension of its file name.
#include "lwsim/formats/images/image.h"

#include <cctype>

namespace lwsim::images {

std::optional<Image> readImage(const std::string &path, std::string &error) {
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".bmp") return readBmp(path, error);
    if (ext == ".tga") return readTga(path, error);
    if (ext == ".png") return readPng(path, error);
    error = path + ": unknown image type";
    return std::nullopt;
}

}  // namespace lwsim::images
