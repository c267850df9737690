// Blocks of repeated rows (a lead byte, then zeros) decode, by zlib, to exactly those rows,
// at row lengths around the longest match (258) where a row's zeros split differently, alone
// as a stream's last block and followed by another stream's blocks.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include "lwsim/formats/images/deflate_runs.h"
#include "tests/lwsim/formats/images/deflate_test_support.h"

namespace lwsim::images {
namespace {

std::vector<uint8_t> rows(uint8_t lead, size_t zeros, size_t count) {
    std::vector<uint8_t> v;
    for (size_t r = 0; r < count; ++r) {
        v.push_back(lead);
        v.insert(v.end(), zeros, 0);
    }
    return v;
}

TEST(DeflateRuns, RepeatedRowsDecodeToThoseRows) {
    struct Case {
        uint8_t lead;
        size_t zeros, rows;
    };
    // 1-3 zeros: literals only; 259-261: the split into two matches; 0 as the lead: one literal.
    const Case cases[] = {{2, 1, 1},   {2, 2, 3},   {2, 3, 5},   {2, 4, 2},      {2, 257, 2},    {2, 258, 2},
                          {2, 259, 1}, {2, 260, 4}, {2, 261, 1}, {2, 516, 3},    {0, 24576, 7},  {2, 24576, 300},
                          {255, 7, 9}, {2, 1000, 1}, {2, 3 * 10000, 65}};
    const std::vector<uint8_t> tail = {'e', 'n', 'd', 0, 0, 0, 0, 'e', 'n', 'd'};
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(6);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.lead) + ", " + std::to_string(c.zeros) + " zeros, " + std::to_string(c.rows) + " rows");
        const std::vector<uint8_t> expected = rows(c.lead, c.zeros, c.rows);

        std::vector<uint8_t> last = {};
        appendRepeatedRows(last, c.lead, c.zeros, c.rows, true);
        const auto alone = testing::inflateRaw(last);
        ASSERT_TRUE(alone);
        EXPECT_TRUE(*alone == expected);
        EXPECT_LT(last.size(), 64 + c.rows * (c.zeros / 258 + 8) / 2);  // about two bits a run of 258

        std::vector<uint8_t> followed;
        appendRepeatedRows(followed, c.lead, c.zeros, c.rows, false);
        std::vector<uint8_t> next(libdeflate_deflate_compress_bound(compressor, tail.size()));
        next.resize(libdeflate_deflate_compress(compressor, tail.data(), tail.size(), next.data(), next.size()));
        followed.insert(followed.end(), next.begin(), next.end());
        const auto both = testing::inflateRaw(followed);
        ASSERT_TRUE(both);
        std::vector<uint8_t> all = expected;
        all.insert(all.end(), tail.begin(), tail.end());
        EXPECT_TRUE(*both == all);
    }
    libdeflate_free_compressor(compressor);
}

}  // namespace
}  // namespace lwsim::images
