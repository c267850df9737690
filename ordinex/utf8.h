// UTF-8 texts as code points and back. Bytes that are not UTF-8 become U+DC80..U+DCFF and
// turn back into the same bytes, so any file name survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace ordinex {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string &out, char32_t c);

}  // namespace ordinex
