/*
 * Forwards to the shared file writer, passing the path and fill callback through and returning its
 * result unchanged.
 */
#include "lwsim/formats/images/atomic_file.h"

#include "common/file_write.h"

namespace lwsim::images {

std::optional<std::string> writeFileAtomically(const std::string &path,
                                               const std::function<bool(std::FILE *, std::string &)> &fill) {
    return lwcommon::writeFile(path, fill);
}

}  // namespace lwsim::images
