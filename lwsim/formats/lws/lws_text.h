// Small text helpers of the scene format: words of a line, numbers read and written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lwsim::lws {

std::string_view trim(std::string_view s);
// The first blank-separated word; `rest` gets what follows it, leading blanks removed.
std::string_view firstWord(std::string_view line, std::string_view *rest = nullptr);

// Splits into at most `max` words; returns how many there were (more than max: max + 1).
int splitWords(std::string_view s, std::string_view *words, int max);

// Finite numbers only; the whole word must be the number.
bool parseNumber(std::string_view word, double &out);
bool parseInt(std::string_view word, long long &out);
bool parseHexId(std::string_view word, uint32_t &out);  // exactly 8 hex digits

// Shortest text that reads back as the same double.
void appendNumber(std::string &out, double v);
void appendInt(std::string &out, long long v);
void appendHexId(std::string &out, uint32_t id);  // 8 lower-case hex digits

}  // namespace lwsim::lws
