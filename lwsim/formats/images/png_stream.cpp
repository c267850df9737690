// The PNG writer: every row filtered by the row above ("up"), the filtered rows deflated in
// slices on several threads, and the slices joined into one zlib stream (each slice but the
// last ends on a byte boundary with a sync flush and starts from the 32 KiB before it as its
// dictionary, so the stream is what one deflate of the whole would have been, nearly byte for
// byte in size). Line art on a flat background is mostly rows equal to the one above, which the
// filter turns into zeros.
#include "lwsim/formats/images/png_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

namespace lwsim::images {

namespace {

constexpr int kLevel = 6;
constexpr size_t kDictionary = 32768;
constexpr int kMinRowsPerSlice = 64;
constexpr unsigned kMaxThreads = 16;
constexpr uint8_t kFilterUp = 2;

void putBig32(std::vector<uint8_t> &out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void putChunk(std::vector<uint8_t> &out, const char type[4], const uint8_t *data, size_t size) {
    putBig32(out, uint32_t(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + at, uInt(4));
    for (size_t done = 0; done < size;) {  // crc32 takes at most a uInt at a time
        const size_t n = std::min<size_t>(size - done, size_t(1) << 30);
        crc = crc32(crc, data + done, uInt(n));
        done += n;
    }
    putBig32(out, uint32_t(crc));
}

// Rows [first, last) filtered: a filter byte, then each byte minus the byte above it.
void filterRows(const Image &image, int first, int last, std::vector<uint8_t> &out) {
    const size_t stride = size_t(image.width) * 3;
    out.resize(size_t(last - first) * (stride + 1));
    uint8_t *o = out.data();
    for (int y = first; y < last; ++y) {
        const uint8_t *row = image.pixel(0, y);
        *o++ = kFilterUp;
        if (y == 0) {
            std::memcpy(o, row, stride);
        } else {
            const uint8_t *above = image.pixel(0, y - 1);
            for (size_t i = 0; i < stride; ++i) o[i] = uint8_t(row[i] - above[i]);
        }
        o += stride;
    }
}

struct Slice {
    int first = 0, last = 0;
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    bool ok = false;
};

// Deflates a slice as raw deflate data; `dictionary` is the filtered data just before it.
void deflateSlice(Slice &slice, const uint8_t *dictionary, size_t dictionarySize, bool last) {
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    if (dictionarySize && deflateSetDictionary(&z, dictionary, uInt(dictionarySize)) != Z_OK) {
        deflateEnd(&z);
        return;
    }
    slice.deflated.resize(deflateBound(&z, uLong(slice.filtered.size())) + 64);
    z.next_in = slice.filtered.data();
    z.avail_in = uInt(slice.filtered.size());
    z.next_out = slice.deflated.data();
    z.avail_out = uInt(slice.deflated.size());
    const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    slice.ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    slice.deflated.resize(z.total_out);
    deflateEnd(&z);
    slice.adler = adler32(1L, slice.filtered.data(), uInt(slice.filtered.size()));
}

}  // namespace

std::optional<std::vector<uint8_t>> encodePngStream(const Image &image, std::string &error, unsigned threads) {
    if (image.width <= 0 || image.height <= 0) return error = "the image is empty", std::nullopt;
    const size_t stride = size_t(image.width) * 3 + 1;
    // A slice's filtered bytes go to zlib in one call: keep each below what a uInt counts.
    const size_t maxRows = std::max<size_t>(1, (size_t(1) << 30) / stride);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min(threads, kMaxThreads);
    size_t count = std::min<size_t>(threads, std::max<size_t>(1, size_t(image.height) / kMinRowsPerSlice));
    count = std::max(count, (size_t(image.height) + maxRows - 1) / maxRows);

    std::vector<Slice> slices(count);
    for (size_t i = 0; i < count; ++i) {
        slices[i].first = int(size_t(image.height) * i / count);
        slices[i].last = int(size_t(image.height) * (i + 1) / count);
    }
    auto work = [&](size_t i) noexcept {
        Slice &s = slices[i];
        try {
        filterRows(image, s.first, s.last, s.filtered);
        // The dictionary: the filtered bytes of the rows just above the slice.
        std::vector<uint8_t> dictionary;
        if (s.first > 0) {
            const int rows = int(std::min<size_t>(size_t(s.first), kDictionary / stride + 1));
            filterRows(image, s.first - rows, s.first, dictionary);
            if (dictionary.size() > kDictionary) dictionary.erase(dictionary.begin(), dictionary.end() - kDictionary);
        }
        deflateSlice(s, dictionary.data(), dictionary.size(), i + 1 == count);
        } catch (...) {
            s.ok = false;  // out of memory: reported below
        }
        s.filtered.clear();
        s.filtered.shrink_to_fit();
    };
    std::vector<std::thread> pool;
    size_t started = 0;
    try {
        for (size_t i = 1; i < count; ++i, ++started) pool.emplace_back(work, i);
    } catch (const std::system_error &) {
        // No more threads to be had: the rest run here, one after the other.
    }
    for (size_t i = started + 1; i < count; ++i) work(i);
    work(0);
    for (auto &t : pool) t.join();

    std::vector<uint8_t> idat;
    idat.push_back(0x78);  // deflate, 32 KiB window
    idat.push_back(0x9C);  // default level, no preset dictionary
    uLong adler = 1;
    for (const Slice &s : slices) {
        if (!s.ok) return error = "the image could not be compressed", std::nullopt;
        idat.insert(idat.end(), s.deflated.begin(), s.deflated.end());
        const z_off_t length = z_off_t(size_t(s.last - s.first) * stride);
        adler = adler32_combine(adler, s.adler, length);
    }
    putBig32(idat, uint32_t(adler));

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<uint8_t, 13> header{};
    const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
    for (int k = 0; k < 4; ++k) {
        header[size_t(k)] = uint8_t(w >> (24 - 8 * k));
        header[size_t(4 + k)] = uint8_t(h >> (24 - 8 * k));
    }
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    putChunk(out, "IHDR", header.data(), header.size());
    // IDAT chunks of at most 1 MiB, as readers expect moderate chunk sizes.
    constexpr size_t kChunk = size_t(1) << 20;
    for (size_t at = 0; at < idat.size(); at += kChunk)
        putChunk(out, "IDAT", idat.data() + at, std::min(kChunk, idat.size() - at));
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace lwsim::images
