// The final block is found by walking the stream block by block: stored blocks are skipped by
// their length, compressed ones by decoding their codes (values are not produced, extra bits
// are stepped over). Every step consumes bits and stops at the end of the data, so no input
// makes the walk run on.
#include "lwsim/formats/images/deflate_join.h"

#include <array>

namespace lwsim::images {

namespace {

// Bits lowest first, as deflate packs them; past the end it reads zeros and reports overrun.
class BitReader {
public:
    BitReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    uint32_t peek(unsigned n) const {  // n <= 16
        const size_t byte = pos_ >> 3;
        uint32_t word = 0;
        for (size_t k = 0; k < 3 && byte + k < size_; ++k) word |= uint32_t(data_[byte + k]) << (8 * k);
        return (word >> (pos_ & 7)) & ((1u << n) - 1);
    }
    void skip(size_t n) { pos_ += n; }
    uint32_t take(unsigned n) {
        const uint32_t v = peek(n);
        pos_ += n;
        return v;
    }
    void alignToByte() { pos_ = (pos_ + 7) & ~size_t(7); }
    bool overrun() const { return pos_ > size_ * 8; }
    size_t position() const { return pos_; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

constexpr unsigned kMaxBits = 15;
constexpr unsigned kFastBits = 10;
constexpr unsigned kMaxSymbols = 288;

// A canonical Huffman code: codes of up to kFastBits bits through one table look-up, longer
// ones bit by bit.
class Huffman {
public:
    // False when the lengths over-subscribe the code.
    bool build(const uint8_t *lengths, unsigned n) {
        count_.fill(0);
        for (unsigned s = 0; s < n; ++s) ++count_[lengths[s]];
        count_[0] = 0;
        int left = 1;
        for (unsigned len = 1; len <= kMaxBits; ++len) {
            left = 2 * left - count_[len];
            if (left < 0) return false;
        }
        std::array<uint16_t, kMaxBits + 2> offset{};
        for (unsigned len = 1; len <= kMaxBits; ++len) offset[len + 1] = uint16_t(offset[len] + count_[len]);
        for (unsigned s = 0; s < n; ++s)
            if (lengths[s]) symbol_[offset[lengths[s]]++] = uint16_t(s);
        fast_.fill(0);
        unsigned code = 0, index = 0;
        for (unsigned len = 1; len <= kFastBits; ++len, code <<= 1)
            for (unsigned k = 0; k < count_[len]; ++k, ++code) {
                const unsigned reversed = reverse(code, len);
                const auto entry = uint16_t(symbol_[index++] << 4 | len);
                for (unsigned fill = reversed; fill < (1u << kFastBits); fill += 1u << len) fast_[fill] = entry;
            }
        return true;
    }

    // The next symbol, or -1 for a code that is not in use.
    int decode(BitReader &in) const {
        if (const uint16_t entry = fast_[in.peek(kFastBits)]) {
            in.skip(entry & 15);
            return entry >> 4;
        }
        int code = 0, first = 0, index = 0;
        for (unsigned len = 1; len <= kMaxBits; ++len) {
            code |= int(in.take(1));
            const int count = count_[len];
            if (code - count < first) return symbol_[size_t(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    static unsigned reverse(unsigned code, unsigned len) {
        unsigned r = 0;
        for (unsigned i = 0; i < len; ++i, code >>= 1) r = r << 1 | (code & 1);
        return r;
    }

    std::array<uint16_t, kMaxBits + 1> count_{};
    std::array<uint16_t, kMaxSymbols> symbol_{};
    std::array<uint16_t, 1u << kFastBits> fast_{};
};

constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kLastLength = 285;
constexpr unsigned kLastDistance = 29;
// Extra bits after each length code (257 on) and each distance code.
constexpr uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Steps over a compressed block's codes up to and past its end-of-block code.
bool skipCodes(BitReader &in, const Huffman &lengths, const Huffman &distances) {
    for (;;) {
        const int symbol = lengths.decode(in);
        if (symbol < 0 || in.overrun()) return false;
        if (symbol < int(kEndOfBlock)) continue;
        if (symbol == int(kEndOfBlock)) return true;
        if (symbol > int(kLastLength)) return false;
        in.skip(kLengthExtra[symbol - 257]);
        const int distance = distances.decode(in);
        if (distance < 0 || distance > int(kLastDistance)) return false;
        in.skip(kDistanceExtra[distance]);
        if (in.overrun()) return false;
    }
}

bool skipStored(BitReader &in) {
    in.alignToByte();
    const uint32_t length = in.take(16), check = in.take(16);
    if ((length ^ 0xFFFF) != check) return false;
    in.skip(size_t(length) * 8);
    return !in.overrun();
}

bool skipFixed(BitReader &in) {
    std::array<uint8_t, kMaxSymbols> lengths{};
    for (unsigned s = 0; s < kMaxSymbols; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::array<uint8_t, 30> distanceLengths;
    distanceLengths.fill(5);
    Huffman litlen, distance;
    litlen.build(lengths.data(), kMaxSymbols);
    distance.build(distanceLengths.data(), 30);
    return skipCodes(in, litlen, distance);
}

bool skipDynamic(BitReader &in) {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const unsigned nlen = in.take(5) + 257, ndist = in.take(5) + 1, ncode = in.take(4) + 4;
    if (nlen > 286 || ndist > 30) return false;
    std::array<uint8_t, 19> codeLengths{};
    for (unsigned i = 0; i < ncode; ++i) codeLengths[kOrder[i]] = uint8_t(in.take(3));
    Huffman lengthCode;
    if (!lengthCode.build(codeLengths.data(), 19)) return false;
    std::array<uint8_t, 286 + 30> lengths{};
    for (unsigned index = 0; index < nlen + ndist;) {
        const int symbol = lengthCode.decode(in);
        if (symbol < 0 || in.overrun()) return false;
        if (symbol < 16) {
            lengths[index++] = uint8_t(symbol);
            continue;
        }
        uint8_t value = 0;
        unsigned repeat = 0;
        if (symbol == 16) {
            if (index == 0) return false;
            value = lengths[index - 1];
            repeat = 3 + in.take(2);
        } else if (symbol == 17) {
            repeat = 3 + in.take(3);
        } else {
            repeat = 11 + in.take(7);
        }
        if (index + repeat > nlen + ndist) return false;
        for (; repeat > 0; --repeat) lengths[index++] = value;
    }
    if (lengths[kEndOfBlock] == 0) return false;
    Huffman litlen, distance;
    if (!litlen.build(lengths.data(), nlen) || !distance.build(lengths.data() + nlen, ndist)) return false;
    return skipCodes(in, litlen, distance);
}

}  // namespace

std::optional<DeflateFinalBlock> findFinalBlock(const uint8_t *data, size_t size) {
    BitReader in(data, size);
    for (;;) {
        const size_t flag = in.position();
        const bool last = in.take(1) != 0;
        bool ok = false;
        switch (in.take(2)) {
        case 0: ok = skipStored(in); break;
        case 1: ok = skipFixed(in); break;
        case 2: ok = skipDynamic(in); break;
        default: break;
        }
        if (!ok || in.overrun()) return std::nullopt;
        if (last) return DeflateFinalBlock{flag, in.position()};
    }
}

bool continueDeflateStream(std::vector<uint8_t> &stream) {
    const std::optional<DeflateFinalBlock> block = findFinalBlock(stream.data(), stream.size());
    if (!block) return false;
    stream[block->flagBit >> 3] &= uint8_t(~(1u << (block->flagBit & 7)));
    // An empty stored block: three zero bits (not final, stored), zeros up to the byte boundary,
    // then a length of 0 and its complement.
    const size_t end = block->endBit;
    stream.resize((end + 3 + 7) / 8, 0);
    if (end & 7) stream[end >> 3] &= uint8_t((1u << (end & 7)) - 1);
    for (size_t i = (end + 7) / 8; i < stream.size(); ++i) stream[i] = 0;
    stream.insert(stream.end(), {0x00, 0x00, 0xFF, 0xFF});
    return true;
}

}  // namespace lwsim::images
