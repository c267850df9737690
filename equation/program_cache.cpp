// A set-associative store of programs with an admission filter: a text's hash is noted at its
// first sighting and the text is compiled at its second, when it comes back before four other
// new texts of its set. Fixed size, one store a thread.
#include "equation/program_cache.h"

#include "equation/evaluator.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace equation::detail {
namespace {

constexpr std::size_t kWays = 4;
constexpr std::size_t kSets = 256;  // 1024 programs, about 1 MB

// What a repeated answer reads (the last run and the start of the key) shares the entry's
// first line; the program follows.
struct alignas(64) Entry {
    std::uint8_t length = 0;  // of the key, at most kMaxCachedText
    bool remembered = false;  // lastInputs and lastValue hold a run
    bool runnable = false;    // the program is not TooLong
    std::uint8_t variables = 0;
    std::uint32_t spare = 0;
    std::uint64_t stamp = 0;  // names this filling of the entry in memos; 0 while empty
    double lastValue = 0.0;
    std::uint64_t lastInputs[4] = {};  // the bits of x, y, z, t of the last run
    char key[kMaxCachedText];
    Program program;
};
static_assert(kMaxCachedText <= 255, "the length of a key fits its byte");
static_assert(offsetof(Entry, lastInputs) + sizeof(Entry::lastInputs) <= 64, "a repeated answer reads one line");

// A memo holds an entry's stamp above the entry's number.
constexpr unsigned kEntryBits = 10;
static_assert((std::size_t{1} << kEntryBits) == kSets * kWays, "every entry has a number");

// Stamps are unique in the process, across threads and fillings: a memo names one filling of
// one entry. They begin at a count from the clock, so memos kept across a reload of the
// evaluator name nothing it holds afterwards.
std::uint64_t nextStamp() noexcept {
    static std::atomic<std::uint64_t> stamps{
        (static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) & 0x3FFFFFFFFFFFULL) |
        1};
    return stamps.fetch_add(1, std::memory_order_relaxed) & ((std::uint64_t{1} << (64 - kEntryBits)) - 1);
}

// The hashes of a set's programs and of the last texts of the set that were seen only once,
// in one cache line: a text that is not kept costs one line to look at.
struct alignas(64) SetTags {
    std::uint64_t kept[kWays] = {};  // 0 marks an empty way
    std::uint64_t seen[kWays] = {};
};

struct Store {
    SetTags tags[kSets];
    std::uint8_t nextKept[kSets] = {};  // the way the set's next program replaces
    std::uint8_t nextSeen[kSets] = {};
    Entry entries[kSets][kWays];
};

std::uint64_t load64(const char *p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint64_t load32(const char *p) noexcept {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// Nonzero when a byte of the word is 0.
std::uint64_t zeroByte(std::uint64_t word) noexcept {
    return (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
}

// Two independent lanes over 16-byte blocks, the last block read overlapping the one before
// it; the length is mixed in, so overlapping reads cannot make two lengths alike. Never 0,
// so that 0 can mark an empty way; 0 instead when the text holds a NUL.
[[gnu::always_inline]] inline std::uint64_t hashOf(std::string_view text) noexcept {
    constexpr std::uint64_t k1 = 0x87c37b91114253d5ULL, k2 = 0x4cf5ad432745937fULL;
    const char *p = text.data();
    const std::size_t n = text.size();
    std::uint64_t a = 0x9e3779b97f4a7c15ULL ^ n, b = 0xc2b2ae3d27d4eb4fULL, nul = 0;
    if (n >= 16) {
        const char *last = p + n - 16;
        for (; p < last; p += 16) {
            const std::uint64_t w1 = load64(p), w2 = load64(p + 8);
            nul |= zeroByte(w1) | zeroByte(w2);
            a = (a ^ w1) * k1;
            b = (b ^ w2) * k2;
            a ^= a >> 29;
            b ^= b >> 31;
        }
        const std::uint64_t w1 = load64(last), w2 = load64(last + 8);
        nul |= zeroByte(w1) | zeroByte(w2);
        a ^= w1;
        b ^= w2;
    } else if (n >= 8) {
        const std::uint64_t w1 = load64(p), w2 = load64(p + n - 8);
        nul |= zeroByte(w1) | zeroByte(w2);
        a ^= w1;
        b ^= w2;
    } else if (n >= 4) {
        // Four bytes widened with ones above them, so only the text's own bytes can be 0.
        const std::uint64_t w1 = load32(p), w2 = load32(p + n - 4);
        nul |= zeroByte(w1 | 0xFFFFFFFF00000000ULL) | zeroByte(w2 | 0xFFFFFFFF00000000ULL);
        a ^= w1;
        b ^= w2;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i] == '\0') nul = 1;
            a = (a ^ static_cast<unsigned char>(p[i])) * k1;
        }
    }
    if (nul) return 0;
    std::uint64_t h = (a * k1) ^ (b * k2);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h | 1;
}

// The bytes of two texts of the same length n (1..kMaxCachedText) are the same.
[[gnu::always_inline]] inline bool sameBytes(const char *a, const char *b, std::size_t n) noexcept {
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load64(a + i) != load64(b + i)) return false;
        return load64(a + n - 8) == load64(b + n - 8);
    }
    if (n >= 4) return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The calling thread's store, made at its first use; null when it cannot be allocated. The
// plain pointer is what every call reads (no guard of a thread_local with a destructor).
thread_local Store *tStore = nullptr;

[[gnu::noinline]] Store *makeThreadStore() noexcept {
    thread_local std::unique_ptr<Store> owner;
    thread_local bool unavailable = false;
    if (!owner && !unavailable) {
        try {
            owner = std::make_unique<Store>();
        } catch (const std::bad_alloc &) {
            unavailable = true;
        }
    }
    tStore = owner.get();
    return tStore;
}

inline Store *threadStore() noexcept { return tStore ? tStore : makeThreadStore(); }

// The entry that keeps `text` (of that hash), or null; a text seen for the second time is
// compiled.
Entry *findEntry(std::string_view text, std::uint64_t hash) noexcept {
    Store *store = threadStore();
    if (!store) return nullptr;
    const std::size_t length = text.size();
    const std::size_t set = static_cast<std::size_t>(hash >> 32) & (kSets - 1);
    SetTags &tags = store->tags[set];
    Entry *entries = store->entries[set];
    for (std::size_t way = 0; way < kWays; ++way)
        if (tags.kept[way] == hash && entries[way].length == length && sameBytes(entries[way].key, text.data(), length))
            return &entries[way];

    bool seenBefore = false;
    for (std::size_t way = 0; way < kWays; ++way) {
        if (tags.seen[way] == hash) {
            tags.seen[way] = 0;
            seenBefore = true;
        }
    }
    if (!seenBefore) {
        const std::size_t way = store->nextSeen[set];
        store->nextSeen[set] = static_cast<std::uint8_t>((way + 1) % kWays);
        tags.seen[way] = hash;
        return nullptr;
    }
    const std::size_t way = store->nextKept[set];
    store->nextKept[set] = static_cast<std::uint8_t>((way + 1) % kWays);
    Entry &entry = entries[way];
    compileProgram(text, entry.program);
    entry.length = static_cast<std::uint8_t>(length);
    entry.stamp = nextStamp();
    entry.remembered = false;
    entry.runnable = entry.program.form != Program::Form::TooLong;
    entry.variables = entry.program.variables;
    std::memcpy(entry.key, text.data(), length);
    tags.kept[way] = hash;
    return &entry;
}

// The entry's value for the variables: the last run's when the variables it reads are bit for
// bit the same, else a new run.
double answerFrom(Entry &entry, double x, double y, double z, double t) noexcept {
    const double values[4] = {x, y, z, t};
    std::uint64_t inputs[4];
    std::memcpy(inputs, values, sizeof inputs);
    if (entry.remembered) {
        bool same = true;
        for (unsigned k = 0; k < 4; ++k)
            if ((entry.variables >> k & 1u) && inputs[k] != entry.lastInputs[k]) same = false;
        if (same) return entry.lastValue;
    }
    const double value = runProgram(entry.program, x, y, z, t);
    std::memcpy(entry.lastInputs, inputs, sizeof inputs);
    entry.lastValue = value;
    entry.remembered = true;
    return value;
}

// The runnable entry that keeps the text, or null; `read` as for answerKept.
Entry *keptEntry(std::string_view text, std::string_view &read) noexcept {
    if (text.size() > kMaxCachedText) text = untilNul(text);
    read = text;
    if (text.empty() || text.size() > kMaxCachedText) return nullptr;
    std::uint64_t hash = hashOf(text);
    if (hash == 0) {  // a NUL ends it early
        read = text = untilNul(text);
        if (text.empty()) return nullptr;
        hash = hashOf(text);
    }
    Entry *entry = findEntry(text, hash);
    return entry && entry->runnable ? entry : nullptr;
}

}  // namespace

bool answerKept(std::string_view text, double x, double y, double z, double t, double &value,
                std::string_view &read) noexcept {
    Entry *entry = keptEntry(text, read);
    if (!entry) return false;
    value = answerFrom(*entry, x, y, z, t);
    return true;
}

}  // namespace equation::detail

namespace equation {

// Beside the store it reads, so a memo that names its entry answers without a further call. The
// memo is written whenever an entry answers, set to 0 otherwise.
double evaluate(const char *text, std::uint64_t &memo, double x, double y, double z, double t) noexcept {
    using namespace detail;
    if (Store *store = memo ? threadStore() : nullptr) {
        const std::size_t number = memo & ((std::size_t{1} << kEntryBits) - 1);
        Entry &entry = store->entries[number / kWays][number % kWays];
        if (entry.stamp == memo >> kEntryBits && entry.runnable) [[likely]]
            return answerFrom(entry, x, y, z, t);
    }
    memo = 0;
    std::string_view read;
    Entry *entry = keptEntry(text ? std::string_view(text) : std::string_view(), read);
    if (!entry) return evaluateText(read, x, y, z, t);
    Store *store = threadStore();
    const std::size_t number = static_cast<std::size_t>(entry - &store->entries[0][0]);
    memo = entry->stamp << kEntryBits | number;
    return answerFrom(*entry, x, y, z, t);
}

}  // namespace equation
