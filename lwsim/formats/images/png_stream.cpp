// The PNG writer: the image is cut into slices of rows, a few MiB each, which threads take in
// turn. Within a slice, runs of rows equal to the row above (line art on a flat background is
// mostly those) are written as repeated rows without a look at their bytes (deflate_runs); the
// other rows are filtered and deflated, each stretch on its own, as raw deflate data that ends
// on a byte boundary. Everything is then joined in order into one zlib stream. zlib ends a
// stretch with a sync flush; libdeflate can only finish a stream, which deflate_join makes go
// on. No stretch looks back at the one before: between them lie the repeated rows, zeros once
// filtered, which would be a poor dictionary and a costly one to hash.
#include "lwsim/formats/images/png_stream.h"

#include "lwsim/formats/images/deflate_join.h"
#include "lwsim/formats/images/deflate_runs.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace lwsim::images {

namespace {

constexpr unsigned kMaxThreads = 16;
constexpr size_t kChunk = size_t(1) << 20;  // IDAT chunks of at most 1 MiB, as readers expect
constexpr size_t kMinRunBytes = 16384;  // a run of repeated rows shorter than this stays with the deflater
constexpr uint8_t kUpFilterType = 2;

void putBig32(std::vector<uint8_t> &out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void putChunk(std::vector<uint8_t> &out, const char type[4], const uint8_t *data, size_t size) {
    putBig32(out, uint32_t(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    putBig32(out, libdeflate_crc32(0, out.data() + at, size + 4));
}

// The zlib header's second byte: the level class (fastest, fast, default, best) and the check bits.
uint8_t zlibFlags(int level) {
    const unsigned levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    const unsigned flags = levelClass << 6;
    return uint8_t(flags + 31 - (0x7800 + flags) % 31);
}

struct Slice {
    int first = 0, last = 0;
    std::vector<uint8_t> deflated;
    uint32_t adler = 1;
    bool ok = false;
};

// Deflates filtered rows. Each worker thread owns one.
class SegmentDeflater {
public:
    explicit SegmentDeflater(const PngStreamSettings &settings) : settings_(settings) {
        static constexpr int kStrategy[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE};
        if (settings.deflater == PngDeflater::libdeflate)
            compressor_.reset(libdeflate_alloc_compressor(std::clamp(settings.level, 1, 12)));
        else
            zlibReady_ = deflateInit2(&zlib_, std::clamp(settings.level, 1, 9), Z_DEFLATED, -15, 8,
                                      kStrategy[int(settings.strategy)]) == Z_OK;
    }
    ~SegmentDeflater() {
        if (zlibReady_) deflateEnd(&zlib_);
    }
    SegmentDeflater(const SegmentDeflater &) = delete;
    SegmentDeflater &operator=(const SegmentDeflater &) = delete;

    // Appends the bytes as raw deflate data to `out`: `last` ends the stream, otherwise it ends
    // on a byte boundary for what follows.
    bool deflate(const std::vector<uint8_t> &in, bool last, std::vector<uint8_t> &out) {
        const bool ok = settings_.deflater == PngDeflater::libdeflate ? withLibdeflate(in, last) : withZlib(in, last);
        if (ok) out.insert(out.end(), scratch_.begin(), scratch_.end());
        return ok;
    }

private:
    struct FreeCompressor {
        void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
    };

    bool withLibdeflate(const std::vector<uint8_t> &in, bool last) {
        if (!compressor_) return false;
        scratch_.resize(libdeflate_deflate_compress_bound(compressor_.get(), in.size()));
        const size_t size = libdeflate_deflate_compress(compressor_.get(), in.data(), in.size(), scratch_.data(),
                                                        scratch_.size());
        if (size == 0) return false;
        scratch_.resize(size);
        return last || continueDeflateStream(scratch_);
    }

    bool withZlib(const std::vector<uint8_t> &in, bool last) {
        if (!zlibReady_ || deflateReset(&zlib_) != Z_OK) return false;
        scratch_.resize(deflateBound(&zlib_, uLong(in.size())) + 64);
        zlib_.next_in = const_cast<Bytef *>(in.data());
        zlib_.avail_in = uInt(in.size());
        zlib_.next_out = scratch_.data();
        zlib_.avail_out = uInt(scratch_.size());
        const int rc = ::deflate(&zlib_, last ? Z_FINISH : Z_SYNC_FLUSH);
        scratch_.resize(scratch_.size() - zlib_.avail_out);
        return last ? rc == Z_STREAM_END : rc == Z_OK && zlib_.avail_in == 0;
    }

    const PngStreamSettings &settings_;
    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor_;
    z_stream zlib_{};
    bool zlibReady_ = false;
    std::vector<uint8_t> scratch_;
};

// The Adler-32 sum carried over `rows` rows that filter to the up filter's type byte and zeros.
uint32_t adlerOfRepeatedRows(uint32_t adler, size_t rowBytes, size_t rows) {
    constexpr uint64_t kBase = 65521;
    uint64_t a = adler & 0xFFFF, b = adler >> 16;
    const uint64_t zeros = (rowBytes - 1) % kBase;
    for (size_t r = 0; r < rows; ++r) {
        a = (a + kUpFilterType) % kBase;
        b = (b + a + zeros * a) % kBase;  // the type byte, then each zero adds `a` again
    }
    return uint32_t(b << 16 | a);
}

// Works through one slice: rows equal to the one above in runs long enough to pay for a block
// of their own are written as repeated rows, the rest are filtered and deflated.
class SliceEncoder {
public:
    SliceEncoder(const Image &image, const PngStreamSettings &settings)
        : image_(image), settings_(settings), stride_(size_t(image.width) * 3 + 1), deflater_(settings),
          minRun_(std::max<size_t>(2, (kMinRunBytes + stride_ - 1) / stride_)),
          skipRuns_(settings.skipRuns && (settings.filter == PngFilter::up || settings.filter == PngFilter::perRow)) {}

    // Sets `ok` only once the slice is whole.
    void encode(Slice &s, bool lastSlice) {
        s.ok = false;
        s.deflated.clear();
        s.adler = 1;
        bool ok = true;
        int pending = s.first;  // rows from here on are not written yet
        for (int y = s.first; y < s.last && ok;) {
            int run = y;
            if (skipRuns_)
                while (run < s.last && repeatsRowAbove(run)) ++run;
            if (size_t(run - y) < minRun_) {
                y = std::max(run, y + 1);
                continue;
            }
            if (pending < y) ok = deflateRows(s, pending, y, false);
            appendRepeatedRows(s.deflated, kUpFilterType, stride_ - 1, size_t(run - y), lastSlice && run == s.last);
            s.adler = adlerOfRepeatedRows(s.adler, stride_, size_t(run - y));
            pending = y = run;
        }
        if (ok && pending < s.last) ok = deflateRows(s, pending, s.last, lastSlice);
        s.ok = ok;
    }

private:
    bool repeatsRowAbove(int y) const {
        return y > 0 && std::memcmp(image_.pixel(0, y), image_.pixel(0, y - 1), stride_ - 1) == 0;
    }

    bool deflateRows(Slice &s, int first, int last, bool end) {
        filtered_.resize(size_t(last - first) * stride_);
        filterRows(image_, first, last, settings_.filter, filtered_.data());
        s.adler = libdeflate_adler32(s.adler, filtered_.data(), filtered_.size());
        return deflater_.deflate(filtered_, end, s.deflated);
    }

    const Image &image_;
    const PngStreamSettings &settings_;
    const size_t stride_;
    SegmentDeflater deflater_;
    const size_t minRun_;
    const bool skipRuns_;
    std::vector<uint8_t> filtered_;
};

// Encodes the slices whose numbers `next` hands out, until none is left.
void encodeSlices(const Image &image, const PngStreamSettings &settings, std::vector<Slice> &slices,
                  std::atomic<size_t> &next) noexcept {
    try {
        SliceEncoder encoder(image, settings);
        for (size_t i; (i = next.fetch_add(1)) < slices.size();) encoder.encode(slices[i], i + 1 == slices.size());
    } catch (...) {
        // Out of memory: the slices left without `ok` are reported by the caller.
    }
}

}  // namespace

std::optional<std::vector<uint8_t>> encodePngStream(const Image &image, std::string &error,
                                                    const PngStreamSettings &settings) {
    if (image.width <= 0 || image.height <= 0) return error = "the image is empty", std::nullopt;
    const size_t stride = size_t(image.width) * 3 + 1;
    // zlib takes a slice in one call: keep each below what its counts hold.
    const size_t rowsPerSlice = std::max<size_t>(1, std::min(settings.sliceBytes, size_t(1) << 30) / stride);
    const size_t count = (size_t(image.height) + rowsPerSlice - 1) / rowsPerSlice;
    std::vector<Slice> slices(count);
    for (size_t i = 0; i < count; ++i) {
        slices[i].first = int(i * rowsPerSlice);
        slices[i].last = int(std::min(size_t(image.height), (i + 1) * rowsPerSlice));
    }

    unsigned threads = settings.threads ? settings.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<size_t>({threads, kMaxThreads, count}));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    try {
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(encodeSlices, std::cref(image), std::cref(settings), std::ref(slices), std::ref(next));
    } catch (const std::system_error &) {
        // No more threads to be had: the ones there are, and this one, share the slices.
    }
    encodeSlices(image, settings, slices, next);
    for (auto &t : pool) t.join();

    std::vector<uint8_t> idat = {0x78, zlibFlags(settings.level)};  // deflate, 32 KiB window
    uLong adler = 1;
    for (const Slice &s : slices) {
        if (!s.ok) return error = "the image could not be compressed", std::nullopt;
        idat.insert(idat.end(), s.deflated.begin(), s.deflated.end());
        adler = adler32_combine(adler, s.adler, z_off_t(size_t(s.last - s.first) * stride));
    }
    putBig32(idat, uint32_t(adler));

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(idat.size() + idat.size() / kChunk * 12 + 64);
    std::array<uint8_t, 13> header{};
    const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
    for (int k = 0; k < 4; ++k) {
        header[size_t(k)] = uint8_t(w >> (24 - 8 * k));
        header[size_t(4 + k)] = uint8_t(h >> (24 - 8 * k));
    }
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    putChunk(out, "IHDR", header.data(), header.size());
    for (size_t at = 0; at < idat.size(); at += kChunk)
        putChunk(out, "IDAT", idat.data() + at, std::min(kChunk, idat.size() - at));
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace lwsim::images
