// Inflating raw deflate data with zlib, the reference decoder the deflate tests check against.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace lwsim::images::testing {

// The decoded bytes of a complete raw deflate stream; null if zlib rejects it or it does not
// end exactly at its last byte.
inline std::optional<std::vector<uint8_t>> inflateRaw(const std::vector<uint8_t> &in) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buffer[1 << 14];
    z.next_in = const_cast<Bytef *>(in.data());
    z.avail_in = uInt(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace lwsim::images::testing
