/*
 * Builds a whole PNG file in memory. encodePngStored writes the signature and the header chunk,
 * zlibStored turns the rows into one zlib stream of stored blocks closed by an Adler-32 sum, and
 * that stream is then cut into IDAT chunks, each with its own CRC-32. The two cuts are
 * independent: a stored block may straddle two chunks, because readers join the IDAT data before
 * they inflate it. PNG and zlib sums are big-endian here, while the block lengths inside deflate
 * go low byte first.
 */
#include "lwsim/formats/images/png_stored.h"

#include <array>
#include <string_view>

namespace lwsim::images {

namespace {

constexpr size_t kStoredBlockMax = 65535;  // a stored block's length field is 16 bits
constexpr size_t kChunkDataMax = 1 << 20;  // IDAT chunks of at most 1 MiB

const std::array<uint32_t, 256> &crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // The reflected CRC-32 polynomial, low bit first: n = 128 shifts down to 1 in seven
            // steps, and the eighth makes t[128] = 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc32(const uint8_t *p, size_t n, uint32_t crc = 0) {
    const auto &table = crcTable();
    // Inverting on entry and again on return lets a caller pass an earlier result as `crc` and
    // carry the sum on.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

struct Adler32 {
    uint32_t a = 1, b = 0;
    void add(const uint8_t *p, size_t n) {
        // 5552 bytes is the most that can be summed before the 32-bit sums must be reduced.
        while (n > 0) {
            const size_t run = n < 5552 ? n : 5552;
            for (size_t i = 0; i < run; ++i) a += p[i], b += a;
            a %= 65521;
            b %= 65521;
            p += run;
            n -= run;
        }
    }
    // For the single byte 1, a = 2 and b = 2, which gives 0x00020002.
    uint32_t value() const { return (b << 16) | a; }
};

void putBE32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t> &out, std::string_view type, const uint8_t *data, size_t n) {
    putBE32(out, uint32_t(n));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + n);
    putBE32(out, crc32(out.data() + start, out.size() - start));
}

// The zlib stream of the filtered rows (a 0 filter byte before each row).
std::vector<uint8_t> zlibStored(const Image &image) {
    const size_t rowBytes = size_t(image.width) * 3;
    const size_t rawSize = (rowBytes + 1) * size_t(image.height);
    std::vector<uint8_t> raw;
    raw.reserve(rawSize);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.pixel(0, y), image.pixel(0, y) + rowBytes);
    }
    std::vector<uint8_t> z;
    // Five header bytes for each full block; the 16 covers a shorter last block's header, the two
    // zlib header bytes and the four of the sum.
    z.reserve(rawSize + rawSize / kStoredBlockMax * 5 + 16);
    z.push_back(0x78);  // deflate, 32K window
    z.push_back(0x01);  // no preset dictionary, fastest; (0x78 << 8 | 0x01) is a multiple of 31
    for (size_t at = 0; at < raw.size();) {
        const size_t n = raw.size() - at < kStoredBlockMax ? raw.size() - at : kStoredBlockMax;
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        // The length's ones' complement follows it, as deflate requires: n = 10 is written 0A 00
        // F5 FF.
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    }
    Adler32 adler;
    adler.add(raw.data(), raw.size());
    putBE32(z, adler.value());
    return z;
}

}  // namespace

std::vector<uint8_t> encodePngStored(const Image &image) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    putBE32(header, uint32_t(image.width));
    putBE32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header.data(), header.size());
    const std::vector<uint8_t> z = zlibStored(image);
    for (size_t at = 0; at < z.size(); at += kChunkDataMax)
        putChunk(out, "IDAT", z.data() + at, z.size() - at < kChunkDataMax ? z.size() - at : kChunkDataMax);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace lwsim::images
