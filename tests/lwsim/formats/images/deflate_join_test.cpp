// Streams that libdeflate finished apart, joined into one, decode (by zlib) to their data one
// after the other, whatever blocks they hold: stored (noise), fixed codes (short texts) or
// codes of their own (long, repetitive data). The walk that finds a final block rejects
// truncated data and stops on any bytes.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>
#include <string>

#include "lwsim/formats/images/deflate_join.h"
#include "tests/lwsim/formats/images/deflate_test_support.h"

namespace lwsim::images {
namespace {

std::vector<uint8_t> compress(const std::vector<uint8_t> &data, int level) {
    libdeflate_compressor *c = libdeflate_alloc_compressor(level);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

std::vector<uint8_t> noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> v(n);
    for (auto &b : v) b = uint8_t(random());
    return v;
}

std::vector<uint8_t> text(const std::string &s, size_t repeats) {
    std::vector<uint8_t> v;
    for (size_t i = 0; i < repeats; ++i) v.insert(v.end(), s.begin(), s.end());
    return v;
}

TEST(DeflateJoin, JoinedStreamsDecodeToTheirDataInOrder) {
    const std::vector<std::vector<uint8_t>> pieces = {
        noise(70000, 1),                              // stored blocks, one longer than a block holds
        text("abc", 1),                               // fixed codes
        {},                                           // nothing at all
        std::vector<uint8_t>(500000, 0),              // one long run
        text("the row above, the row below; ", 9000),  // codes of its own, several blocks
        noise(17, 2),
        text("x", 1),
    };
    for (const int level : {1, 6, 12}) {
        std::vector<uint8_t> joined, expected;
        for (size_t i = 0; i < pieces.size(); ++i) {
            std::vector<uint8_t> stream = compress(pieces[i], level);
            if (i + 1 < pieces.size()) {
                ASSERT_TRUE(continueDeflateStream(stream)) << "piece " << i << ", level " << level;
            }
            joined.insert(joined.end(), stream.begin(), stream.end());
            expected.insert(expected.end(), pieces[i].begin(), pieces[i].end());
        }
        const auto decoded = testing::inflateRaw(joined);
        ASSERT_TRUE(decoded) << "level " << level;
        EXPECT_TRUE(*decoded == expected) << "level " << level;
    }
}

TEST(DeflateJoin, TheFinalBlockEndsWhereTheStreamEnds) {
    const std::vector<uint8_t> data = text("line art, line art, flat background ", 5000);
    const std::vector<uint8_t> stream = compress(data, 6);
    const auto block = findFinalBlock(stream.data(), stream.size());
    ASSERT_TRUE(block);
    EXPECT_EQ((block->endBit + 7) / 8, stream.size());
    EXPECT_LT(block->flagBit, block->endBit);
    EXPECT_EQ(stream[block->flagBit / 8] >> (block->flagBit % 8) & 1, 1);
}

TEST(DeflateJoin, TruncatedOrForeignDataIsNoStream) {
    const std::vector<uint8_t> stream = compress(text("0123456789", 3000), 6);
    for (size_t n = 0; n < stream.size(); ++n) {
        EXPECT_FALSE(findFinalBlock(stream.data(), n)) << n << " of " << stream.size() << " bytes";
        std::vector<uint8_t> cut(stream.begin(), stream.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(continueDeflateStream(cut));
        EXPECT_EQ(cut.size(), n);
    }
    // Any bytes: the walk ends, and a block it reports lies within them.
    for (unsigned seed = 0; seed < 2000; ++seed) {
        const std::vector<uint8_t> bytes = noise(1 + seed % 300, seed);
        if (const auto block = findFinalBlock(bytes.data(), bytes.size())) {
            EXPECT_LE(block->endBit, bytes.size() * 8);
        }
    }
}

}  // namespace
}  // namespace lwsim::images
