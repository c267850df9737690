// Joining raw deflate streams compressed apart (by a library that can only finish a stream)
// into one: every stream but the last has its final block turned into an ordinary one and is
// closed with an empty stored block, so that it ends on a byte boundary and the next stream's
// first block follows it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lwsim::images {

// Where the final block of a complete raw deflate stream starts (the bit of its final flag)
// and where it ends (the bit after its end-of-block code), counted from the first byte's
// lowest bit. Null when the data is no complete deflate stream.
struct DeflateFinalBlock {
    size_t flagBit = 0;
    size_t endBit = 0;
};
std::optional<DeflateFinalBlock> findFinalBlock(const uint8_t *data, size_t size);

// Makes a complete raw deflate stream continue: after it, another stream's bytes decode as
// the blocks that follow. False (and the bytes unchanged) when it is no complete stream.
bool continueDeflateStream(std::vector<uint8_t> &stream);

}  // namespace lwsim::images
