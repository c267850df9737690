// PNG encoding for large images: rows filtered and deflated in slices on several threads,
// joined into one standard stream (8-bit RGB, no interlace).
#pragma once

#include "lwsim/formats/images/image.h"
#include "lwsim/formats/images/png_filter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lwsim::images {

enum class PngDeflater { libdeflate, zlib };
enum class PngZlibStrategy { standard, filtered, runLength };  // zlib's only

// How the encoder filters and deflates. The defaults are what writePng saves with:
// bench_uvdrafter sets the choices side by side, and these keep line art smallest for their
// CPU time (zlib's level 3 takes half the time on its drawing but codes the rows between
// repeated runs of a finer grid poorly, and libdeflate's low levels hash every byte of a long
// run, which makes them no faster than its level 7).
struct PngStreamSettings {
    PngDeflater deflater = PngDeflater::libdeflate;
    int level = 7;  // libdeflate 1..12, zlib 1..9
    PngZlibStrategy strategy = PngZlibStrategy::standard;
    PngFilter filter = PngFilter::perRow;
    // Under the up and per-row filters, runs of rows equal to the row above (zeros once
    // filtered) are written as repeated rows (deflate_runs) rather than given to the deflater.
    bool skipRuns = true;
    unsigned threads = 0;  // 0: every core
    size_t sliceBytes = size_t(4) << 20;  // filtered bytes in each slice the threads take in turn
};

// The whole PNG file's bytes. Null and `error` on failure.
std::optional<std::vector<uint8_t>> encodePngStream(const Image &image, std::string &error,
                                                    const PngStreamSettings &settings = {});

}  // namespace lwsim::images
