// Writes a file whole or not at all: a temporary file in the same folder, renamed into place;
// a FIFO or device is written straight into, a link's file is replaced (common/file_write.h).
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace lwsim::images {

// `fill` writes the contents to the open temporary file and returns false (with a reason)
// when it cannot; the temporary file is removed on any failure. Returns the reason, or
// nullopt when the file is in place.
std::optional<std::string> writeFileAtomically(const std::string &path,
                                               const std::function<bool(std::FILE *, std::string &)> &fill);

}  // namespace lwsim::images
