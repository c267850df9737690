// One row is coded once into bits (the lead byte and the first zero as literals, the other
// zeros as matches one byte back), and those bits are repeated for every row, inside a block
// whose Huffman codes are built from the row's own symbol counts.
#include "lwsim/formats/images/deflate_runs.h"

#include <algorithm>
#include <array>

namespace lwsim::images {

namespace {

constexpr unsigned kEndOfBlock = 256;
constexpr size_t kMaxMatch = 258, kMinMatch = 3;
constexpr unsigned kLengthCodes = 29;
constexpr uint16_t kLengthBase[kLengthCodes] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which a dynamic block's header gives the code-length code's lengths.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Bits lowest first, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t> &out) : out_(out) {}
    void put(uint32_t value, unsigned bits) {  // bits <= 32
        acc_ |= uint64_t(value) << count_;
        count_ += bits;
        for (; count_ >= 8; count_ -= 8, acc_ >>= 8) out_.push_back(uint8_t(acc_));
    }
    void alignToByte() {
        if (count_) put(0, 8 - count_);
    }
    // The bits not yet in a whole byte.
    uint64_t pending() const { return acc_; }
    unsigned pendingBits() const { return count_; }

private:
    std::vector<uint8_t> &out_;
    uint64_t acc_ = 0;
    unsigned count_ = 0;
};

// Huffman code lengths for the symbols counted (none for a count of zero). Used on alphabets
// of a handful of symbols, whose codes are at most that many bits minus one: well within the
// limits of 15 bits (literals and lengths) and 7 (code lengths).
std::vector<uint8_t> huffmanLengths(const std::vector<uint64_t> &counts) {
    std::vector<uint8_t> lengths(counts.size(), 0);
    struct Node {
        uint64_t weight;
        std::vector<size_t> symbols;
    };
    std::vector<Node> nodes;
    for (size_t s = 0; s < counts.size(); ++s)
        if (counts[s]) nodes.push_back({counts[s], {s}});
    if (nodes.size() == 1) lengths[nodes[0].symbols[0]] = 1;
    while (nodes.size() > 1) {
        std::sort(nodes.begin(), nodes.end(), [](const Node &a, const Node &b) { return a.weight > b.weight; });
        Node a = std::move(nodes.back());
        nodes.pop_back();
        Node &b = nodes.back();
        b.weight += a.weight;
        b.symbols.insert(b.symbols.end(), a.symbols.begin(), a.symbols.end());
        for (size_t s : b.symbols) ++lengths[s];
    }
    return lengths;
}

// Canonical codes for the lengths, bit-reversed for writing lowest bit first.
std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t> &lengths) {
    std::array<unsigned, 16> count{}, next{};
    for (uint8_t len : lengths) ++count[len];
    count[0] = 0;
    for (unsigned len = 1, code = 0; len < 16; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s) {
        if (!lengths[s]) continue;
        unsigned code = next[lengths[s]]++, reversed = 0;
        for (unsigned i = 0; i < lengths[s]; ++i, code >>= 1) reversed = reversed << 1 | (code & 1);
        codes[s] = uint16_t(reversed);
    }
    return codes;
}

struct Symbol {
    uint16_t code;
    uint16_t extra = 0;
    uint8_t extraBits = 0;
    bool match = false;  // followed by the distance of one byte back
};

Symbol lengthSymbol(size_t length) {
    unsigned i = kLengthCodes - 1;
    while (kLengthBase[i] > length) --i;
    return {uint16_t(257 + i), uint16_t(length - kLengthBase[i]), kLengthExtra[i], true};
}

// One row's symbols: the lead byte, a zero, and the other zeros as matches of one byte back.
std::vector<Symbol> rowSymbols(uint8_t lead, size_t zeros) {
    std::vector<Symbol> row = {{lead}, {0}};
    size_t left = zeros - 1;
    for (; left > kMaxMatch + kMinMatch - 1; left -= kMaxMatch) row.push_back(lengthSymbol(kMaxMatch));
    if (left > kMaxMatch) {  // 259 or 260: two matches, neither shorter than 3
        row.push_back(lengthSymbol(left - kMinMatch));
        left = kMinMatch;
    }
    if (left >= kMinMatch) row.push_back(lengthSymbol(left));
    else
        for (; left > 0; --left) row.push_back({0});
    return row;
}

// The header of a dynamic block: the literal/length code's lengths and the one distance code,
// run-length coded (17 and 18 for runs of unused symbols) under a code of their own.
void putHeader(BitWriter &bits, const std::vector<uint8_t> &litlen) {
    size_t nlit = litlen.size();
    while (nlit > 257 && litlen[nlit - 1] == 0) --nlit;
    std::vector<uint8_t> all(litlen.begin(), litlen.begin() + std::ptrdiff_t(nlit));
    all.push_back(1);  // distance code 0 (one byte back), one bit
    std::vector<Symbol> coded;
    for (size_t i = 0; i < all.size();) {
        size_t run = 0;
        while (all[i] == 0 && i + run < all.size() && all[i + run] == 0) ++run;
        if (run >= 11) {
            run = std::min<size_t>(run, 138);
            coded.push_back({18, uint16_t(run - 11), 7});
        } else if (run >= 3) {
            coded.push_back({17, uint16_t(run - 3), 3});
        } else {
            run = 1;
            coded.push_back({all[i]});
        }
        i += run;
    }
    std::vector<uint64_t> counts(19, 0);
    for (const Symbol &s : coded) ++counts[s.code];
    const std::vector<uint8_t> lengths = huffmanLengths(counts);
    const std::vector<uint16_t> codes = canonicalCodes(lengths);
    unsigned hclen = 19;
    while (hclen > 4 && lengths[kCodeLengthOrder[hclen - 1]] == 0) --hclen;
    bits.put(unsigned(nlit - 257), 5);
    bits.put(0, 5);  // one distance code
    bits.put(hclen - 4, 4);
    for (unsigned i = 0; i < hclen; ++i) bits.put(lengths[kCodeLengthOrder[i]], 3);
    for (const Symbol &s : coded) {
        bits.put(codes[s.code], lengths[s.code]);
        if (s.extraBits) bits.put(s.extra, s.extraBits);
    }
}

}  // namespace

void appendRepeatedRows(std::vector<uint8_t> &out, uint8_t lead, size_t zeros, size_t rows, bool last) {
    const std::vector<Symbol> row = rowSymbols(lead, zeros);
    std::vector<uint64_t> counts(286, 0);
    for (const Symbol &s : row) counts[s.code] += rows;
    counts[kEndOfBlock] = 1;
    const std::vector<uint8_t> lengths = huffmanLengths(counts);
    const std::vector<uint16_t> codes = canonicalCodes(lengths);

    // The row's bits, once.
    std::vector<uint8_t> pattern;
    BitWriter patternBits(pattern);
    for (const Symbol &s : row) {
        patternBits.put(codes[s.code], lengths[s.code]);
        if (s.extraBits) patternBits.put(s.extra, s.extraBits);
        if (s.match) patternBits.put(0, 1);  // distance code 0, its one-bit code
    }

    BitWriter bits(out);
    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2);  // dynamic Huffman codes
    putHeader(bits, lengths);
    for (size_t r = 0; r < rows; ++r) {
        for (uint8_t byte : pattern) bits.put(byte, 8);
        bits.put(uint32_t(patternBits.pending()), patternBits.pendingBits());
    }
    bits.put(codes[kEndOfBlock], lengths[kEndOfBlock]);
    if (!last) bits.put(0, 3);  // an empty stored block
    bits.alignToByte();
    if (!last) bits.put(0xFFFF0000u, 32);  // its length, 0, and the length's complement
}

}  // namespace lwsim::images
