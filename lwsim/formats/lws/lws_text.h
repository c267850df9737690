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

// Keywords to numbers, for the tables the reader searches on every line: open addressing
// on the word's length and three of its bytes, which costs less than hashing every byte
// and walking the buckets of an unordered_map.
class WordTable {
public:
    void add(std::string_view word, int value);  // a word added again keeps its first value
    int find(std::string_view word) const;       // -1 when absent

private:
    static constexpr size_t kSlots = 512;
    static size_t home(std::string_view w) {
        if (w.empty()) return 0;
        const auto b = [&](size_t i) { return size_t(static_cast<unsigned char>(w[i])); };
        return (w.size() * 97 + b(0) * 31 + b(w.size() / 2) * 7 + b(w.size() - 1)) & (kSlots - 1);
    }
    struct Slot {
        std::string_view word;
        int value = -1;
    };
    Slot slots_[kSlots];
    size_t used_ = 0;
};

// Shortest text that reads back as the same double.
void appendNumber(std::string &out, double v);
void appendInt(std::string &out, long long v);
void appendHexId(std::string &out, uint32_t id);  // 8 lower-case hex digits

}  // namespace lwsim::lws
