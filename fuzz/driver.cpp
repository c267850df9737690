// Runs a fuzz target without libFuzzer: every file of the seed folders given on the command
// line, then a bounded number of pseudo-random mutations of them (fixed seed, repeatable).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    // Reads up to the end of the stream; a file that cannot be opened yields an empty vector,
    // which then counts as an empty seed.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Applies one to eight random edits in place: overwrite, insert, erase or truncate. On an empty
// input only the insertion has an effect.
void mutate(std::vector<uint8_t> &bytes, std::mt19937 &rng) {
    std::uniform_int_distribution<int> op(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    size_t count = 1 + rng() % 8;
    for (size_t i = 0; i < count; ++i) {
        // Drawn again for each edit because the size changes; it is below the current size, so the
        // iterators built from it are valid.
        size_t at = bytes.empty() ? 0 : rng() % bytes.size();
        switch (op(rng)) {
        case 0: if (!bytes.empty()) bytes[at] = static_cast<uint8_t>(byte(rng)); break;
        case 1: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(byte(rng))); break;
        case 2: if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
        // Keeps the first `at` bytes, so a position of 0 empties the input.
        default: if (!bytes.empty()) bytes.resize(at); break;
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::vector<uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        // A folder that cannot be opened sets ec and gives an end iterator, so it adds no seeds
        // instead of throwing.
        for (const auto &e : std::filesystem::recursive_directory_iterator(argv[i], ec))
            if (e.is_regular_file()) seeds.push_back(readFile(e.path()));
    }
    // Guarantees one input to run and a non-zero divisor for the modulo below.
    if (seeds.empty()) seeds.push_back({});
    for (const auto &s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    std::mt19937 rng(12345);
    constexpr int kMutations = 2000;
    for (int i = 0; i < kMutations; ++i) {
        // Takes the seeds in turn and copies them, so edits do not pile up: with 3 seeds, round 4
        // starts again from the unedited seed 1.
        std::vector<uint8_t> bytes = seeds[static_cast<size_t>(i) % seeds.size()];
        mutate(bytes, rng);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu seeds and %d mutations ran clean\n", seeds.size(), kMutations);
    return 0;
}
