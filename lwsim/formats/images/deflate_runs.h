// A deflate block written without a compressor: the same short row again and again, a lead
// byte then zeros, as the up filter leaves every row equal to the one above. Each row costs a
// few bytes whatever its length (runs of 258 zeros, the longest deflate match, at two bits a
// run), and writing it takes no look at the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lwsim::images {

// Appends a deflate block, starting on a byte boundary, that decodes to `rows` times the byte
// `lead` followed by `zeros` zero bytes (`zeros` >= 1). Unless it is the stream's last block, an
// empty stored block follows it, so it ends on a byte boundary too; the last one is padded.
void appendRepeatedRows(std::vector<uint8_t> &out, uint8_t lead, size_t zeros, size_t rows, bool last);

}  // namespace lwsim::images
