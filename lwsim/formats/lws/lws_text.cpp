/*
 * Cuts lines into words and converts words to and from numbers without allocating on the reading
 * side. The word functions return views into the caller's text, so that text must outlive them.
 * The parsers report failure by returning false and may already have changed their output by then,
 * so use it only after true. The append functions add to the end of a string without separators.
 */
#include "lwsim/formats/lws/lws_text.h"

#include <charconv>
#include <cmath>

namespace lwsim::lws {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view firstWord(std::string_view line, std::string_view *rest) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !isBlank(line[j])) ++j;
    // `line` is a copy of the view, so `rest` may point at the very variable passed as `line`.
    if (rest) {
        size_t k = j;
        while (k < line.size() && isBlank(line[k])) ++k;
        *rest = line.substr(k);
        while (!rest->empty() && isBlank(rest->back())) rest->remove_suffix(1);
    }
    return line.substr(i, j - i);
}

int splitWords(std::string_view s, std::string_view *words, int max) {
    int n = 0;
    size_t i = 0;
    while (true) {
        while (i < s.size() && isBlank(s[i])) ++i;
        if (i >= s.size()) return n;
        size_t j = i;
        while (j < s.size() && !isBlank(s[j])) ++j;
        // The first `max` words are already stored here: "a b c" with max 2 fills a and b and
        // returns 3.
        if (n == max) return max + 1;
        words[n++] = s.substr(i, j - i);
        i = j;
    }
}

bool parseNumber(std::string_view w, double &out) {
    // from_chars rejects a leading plus, so it is dropped first.
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // The end check refuses "1.5x"; isfinite refuses "inf" and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == w.data() + w.size() && std::isfinite(out);
}

bool parseInt(std::string_view w, long long &out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && ptr == w.data() + w.size();
}

bool parseHexId(std::string_view w, uint32_t &out) {
    if (w.size() != 8) return false;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out, 16);
    return ec == std::errc() && ptr == w.data() + w.size();
}

void WordTable::add(std::string_view word, int value) {
    // One slot must stay empty, since the probe below has no other bound when the word is new.
    if (used_ + 1 >= kSlots) return;  // the tables are of a few dozen keywords
    for (size_t i = home(word);; i = (i + 1) & (kSlots - 1)) {
        // A negative value marks a free slot, so stored values must be zero or more.
        if (slots_[i].value < 0) {
            slots_[i] = {word, value};
            ++used_;
            return;
        }
        if (slots_[i].word == word) return;
    }
}

int WordTable::find(std::string_view word) const {
    for (size_t i = home(word), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
        const Slot &s = slots_[i];
        // Nothing is ever removed, so a free slot ends the probe chain.
        if (s.value < 0) return -1;
        if (s.word == word) return s.value;
    }
    return -1;
}

void appendNumber(std::string &out, double v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? size_t(ptr - buf) : 0);
}

void appendInt(std::string &out, long long v) {
    char buf[24];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? size_t(ptr - buf) : 0);
}

void appendHexId(std::string &out, uint32_t id) {
    static const char kDigits[] = "0123456789abcdef";
    // Highest digit first, keeping leading zeros: 10 gives "0000000a".
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kDigits[(id >> shift) & 0xF]);
}

}  // namespace lwsim::lws
