// Reads LWO2 objects (and the LWO3 and older LWOB forms) into a Mesh. A truncated or corrupt
// file yields an error naming the file, the chunk and its offset; nothing is allocated from a
// size field before the bytes it promises are known to be there.
#pragma once

#include "lwsim/formats/lwo/mesh.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lwsim::lwo {

struct ReadError {
    std::string file;
    std::string chunk;   // e.g. "POLS", or "FORM" for the file as a whole
    size_t offset = 0;   // byte offset of the chunk in the file
    std::string detail;
    std::string message() const;  // "box.lwo: chunk POLS at byte 120: ..."
};

struct ReadResult {
    std::optional<Mesh> mesh;
    ReadError error;  // meaningful when mesh is empty
    explicit operator bool() const { return mesh.has_value(); }
};

inline constexpr size_t kMaxObjectFileSize = size_t(1) << 30;

ReadResult readObjectFile(const std::string &path);
// `name` is the file name used in error messages.
ReadResult readObject(std::span<const uint8_t> bytes, const std::string &name);

}  // namespace lwsim::lwo
