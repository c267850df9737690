#include "lwsim/formats/images/png_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lwsim::images {

namespace {

constexpr size_t kPixel = 3;

enum FilterType : uint8_t { kNone = 0, kSub = 1, kUp = 2 };

void filterNone(const uint8_t *row, size_t n, uint8_t *out) { std::memcpy(out, row, n); }

void filterSub(const uint8_t *row, size_t n, uint8_t *out) {
    for (size_t i = 0; i < n && i < kPixel; ++i) out[i] = row[i];
    for (size_t i = kPixel; i < n; ++i) out[i] = uint8_t(row[i] - row[i - kPixel]);
}

// `above` is null on the first row, where the row above counts as zeros.
void filterUp(const uint8_t *row, const uint8_t *above, size_t n, uint8_t *out) {
    if (!above) return filterNone(row, n, out);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - above[i]);
}

// A filtered byte's distance from zero, taken as a signed byte (the smaller of b and -b): the
// usual measure of how well a filter did.
inline uint8_t magnitude(uint8_t b) { return std::min(b, uint8_t(0u - b)); }

// The sums of magnitudes each filter leaves, in blocks short enough for 32-bit sums (which the
// compiler keeps in vector registers): none, sub, up. With no row above, up is none.
std::array<uint64_t, 3> filterCosts(const uint8_t *row, const uint8_t *above, size_t n) {
    constexpr size_t kBlock = size_t(1) << 20;  // 128 * 2^20 fits in 32 bits
    std::array<uint64_t, 3> total{};
    for (size_t i = 0; i < n && i < kPixel; ++i) {
        total[0] += magnitude(row[i]);
        total[1] += magnitude(row[i]);
        if (above) total[2] += magnitude(uint8_t(row[i] - above[i]));
    }
    for (size_t start = kPixel; start < n; start += kBlock) {
        const size_t end = std::min(n, start + kBlock);
        uint32_t none = 0, sub = 0, up = 0;
        for (size_t i = start; i < end; ++i) none += magnitude(row[i]);
        for (size_t i = start; i < end; ++i) sub += magnitude(uint8_t(row[i] - row[i - kPixel]));
        if (above)
            for (size_t i = start; i < end; ++i) up += magnitude(uint8_t(row[i] - above[i]));
        total[0] += none, total[1] += sub, total[2] += up;
    }
    if (!above) total[2] = total[0];
    return total;
}

// The filter among none, sub and up that leaves the smallest sum of magnitudes.
FilterType cheapestFilter(const uint8_t *row, const uint8_t *above, size_t n) {
    if (above && std::memcmp(row, above, n) == 0) return kUp;
    const auto [none, sub, up] = filterCosts(row, above, n);
    if (up <= sub && up <= none) return kUp;
    return sub < none ? kSub : kNone;
}

}  // namespace

void filterRows(const Image &image, int first, int last, PngFilter filter, uint8_t *out) {
    const size_t n = size_t(image.width) * kPixel;
    for (int y = first; y < last; ++y) {
        const uint8_t *row = image.pixel(0, y);
        const uint8_t *above = y > 0 ? image.pixel(0, y - 1) : nullptr;
        FilterType type = kNone;
        switch (filter) {
        case PngFilter::none: type = kNone; break;
        case PngFilter::sub: type = kSub; break;
        case PngFilter::up: type = kUp; break;
        case PngFilter::perRow: type = cheapestFilter(row, above, n); break;
        }
        *out++ = type;
        if (type == kUp) filterUp(row, above, n, out);
        else if (type == kSub) filterSub(row, n, out);
        else filterNone(row, n, out);
        out += n;
    }
}

}  // namespace lwsim::images
