// RGB pixels into the B, G, R order BMP and TGA store, many pixels at a time: the bytes are
// read as words (128-bit with SSE2, else 64-bit on little-endian machines), and red and blue
// trade places by shifts of two bytes across the words, green staying where it is. With SSE2
// and the next bytes fetched ahead, as fast as copying the bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lwsim::images {

namespace bgr_detail {

// Over a block of words, where byte p holds channel p % 3: which bytes of word `word` hold
// `channel`, as a mask of 0xFF bytes; `bytes` of it, from byte `from`.
constexpr uint64_t channelMask(int channel, int wordBytes, int word, int from) {
    uint64_t mask = 0;
    for (int b = 0; b < 8; ++b)
        if ((wordBytes * word + from + b) % 3 == channel) mask |= uint64_t(0xFF) << (8 * b);
    return mask;
}

}  // namespace bgr_detail

inline void copyAsBgr(const uint8_t *rgb, uint8_t *bgr, size_t pixels) {
    using bgr_detail::channelMask;
    size_t i = 0;
#if defined(__SSE2__)
    // 16 pixels: three 16-byte words.
    auto mask = [](int channel, int word) {
        return _mm_set_epi64x(int64_t(channelMask(channel, 16, word, 8)), int64_t(channelMask(channel, 16, word, 0)));
    };
    const __m128i red[3] = {mask(0, 0), mask(0, 1), mask(0, 2)};
    const __m128i green[3] = {mask(1, 0), mask(1, 1), mask(1, 2)};
    const __m128i blue[3] = {mask(2, 0), mask(2, 1), mask(2, 2)};
    constexpr size_t kPrefetch = 4096;  // bytes ahead: the rows come from memory, not the cache
    for (; i + 16 <= pixels; i += 16, rgb += 48, bgr += 48) {
        if ((pixels - i) * 3 > kPrefetch) _mm_prefetch(reinterpret_cast<const char *>(rgb + kPrefetch), _MM_HINT_T0);
        const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rgb));
        const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rgb + 16));
        const __m128i w2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rgb + 32));
        const __m128i ahead0 = _mm_or_si128(_mm_srli_si128(w0, 2), _mm_slli_si128(w1, 14));
        const __m128i ahead1 = _mm_or_si128(_mm_srli_si128(w1, 2), _mm_slli_si128(w2, 14));
        const __m128i ahead2 = _mm_srli_si128(w2, 2);
        const __m128i behind0 = _mm_slli_si128(w0, 2);
        const __m128i behind1 = _mm_or_si128(_mm_slli_si128(w1, 2), _mm_srli_si128(w0, 14));
        const __m128i behind2 = _mm_or_si128(_mm_slli_si128(w2, 2), _mm_srli_si128(w1, 14));
        auto merge = [&](__m128i w, __m128i ahead, __m128i behind, int k) {
            return _mm_or_si128(_mm_and_si128(w, green[k]),
                                _mm_or_si128(_mm_and_si128(ahead, red[k]), _mm_and_si128(behind, blue[k])));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bgr), merge(w0, ahead0, behind0, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bgr + 16), merge(w1, ahead1, behind1, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bgr + 32), merge(w2, ahead2, behind2, 2));
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        // 8 pixels: three 8-byte words.
        constexpr uint64_t kRed[3] = {channelMask(0, 8, 0, 0), channelMask(0, 8, 1, 0), channelMask(0, 8, 2, 0)};
        constexpr uint64_t kGreen[3] = {channelMask(1, 8, 0, 0), channelMask(1, 8, 1, 0), channelMask(1, 8, 2, 0)};
        constexpr uint64_t kBlue[3] = {channelMask(2, 8, 0, 0), channelMask(2, 8, 1, 0), channelMask(2, 8, 2, 0)};
        for (; i + 8 <= pixels; i += 8, rgb += 24, bgr += 24) {
            uint64_t w0, w1, w2;
            std::memcpy(&w0, rgb, 8);
            std::memcpy(&w1, rgb + 8, 8);
            std::memcpy(&w2, rgb + 16, 8);
            const uint64_t o0 = (w0 & kGreen[0]) | ((w0 >> 16 | w1 << 48) & kRed[0]) | (w0 << 16 & kBlue[0]);
            const uint64_t o1 = (w1 & kGreen[1]) | ((w1 >> 16 | w2 << 48) & kRed[1]) | ((w1 << 16 | w0 >> 48) & kBlue[1]);
            const uint64_t o2 = (w2 & kGreen[2]) | (w2 >> 16 & kRed[2]) | ((w2 << 16 | w1 >> 48) & kBlue[2]);
            std::memcpy(bgr, &o0, 8);
            std::memcpy(bgr + 8, &o1, 8);
            std::memcpy(bgr + 16, &o2, 8);
        }
    }
#endif
    for (; i < pixels; ++i, rgb += 3, bgr += 3) {
        bgr[0] = rgb[2];
        bgr[1] = rgb[1];
        bgr[2] = rgb[0];
    }
}

}  // namespace lwsim::images
