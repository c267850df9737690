// A whole reorder (read the scene, write the list, read the edited list, write the
// reordered scene) beside merely reading and writing the same bytes, on generated scenes of
// 10,000 and 100,000 objects with two bones each. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "bench/support/ratio.h"
#include "ordinex/listfile.h"
#include "ordinex/rewrite.h"
#include "ordinex/scan.h"
#include "ordinex/textfile.h"

namespace {

using namespace ordinex;

std::string hex(size_t value, int width) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*zx", width, value);
    return digits;
}

// Item-ID form; object k is parented to object k - 1, its second bone to its first; names
// repeat every 1000 objects so that the instance suffixes are exercised.
std::string generatedScene(size_t objects) {
    std::string s = "LWSC\r\n3\r\n\r\nFirstFrame 1\r\nLastFrame 60\r\n\r\n";
    for (size_t k = 0; k < objects; ++k) {
        s += "LoadObjectLayer 1 Objects/Part" + std::to_string(k % 1000) + ".lwo\r\n";
        s += "ShowObject 6 7\r\nObjectMotion\r\nNumChannels 9\r\nChannel 0\r\n{ Envelope\r\n  1\r\n"
             "  Key 0 0 0 0 0 0 0 0 0\r\n  Behaviors 1 1\r\n}\r\n";
        if (k > 0) s += "ParentItem 1" + hex(k - 1, 7) + "\r\n";
        s += "\r\nAddBone\r\nBoneName Root\r\nBoneRestLength 1\r\n\r\n";
        s += "AddBone\r\nBoneName Tip\r\nParentItem 4000" + hex(k, 4) + "\r\nBoneRestLength 0.5\r\n\r\n";
        s += "ShadowOptions 7\r\n\r\n";
    }
    s += "AmbientColor 1 1 1\r\nAddLight\r\nParentItem 10000000\r\nTargetItem 10000001\r\n";
    return s;
}

// The list as a user would leave it: the objects in reverse, their bones too.
std::string reversedList(const Scene &scene) {
    const std::vector<std::string_view> lines = splitLines(editList(scene, true));
    std::string out;
    for (size_t i = lines.size(); i-- > 0;) appendLine(out, lines[i]);
    return out;
}

struct Files {
    std::string dir, scene, list, edited, output;
};

const Files &filesFor(size_t objects) {
    static std::map<size_t, Files> made;
    auto it = made.find(objects);
    if (it != made.end()) return it->second;
    Files f;
    f.dir = (std::filesystem::temp_directory_path() / ("ordinex-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(f.dir);
    const std::string n = std::to_string(objects);
    f.scene = f.dir + "/scene" + n + ".lws";
    f.list = f.dir + "/Edit" + n + ".me";
    f.edited = f.dir + "/Edited" + n + ".me";
    f.output = f.dir + "/scene" + n + "_Ordx.lws";
    const std::string text = generatedScene(objects);
    writeFileAtomically(f.scene, text);
    writeFileAtomically(f.edited, reversedList(*scanScene(text)));
    return made.emplace(objects, f).first->second;
}

void BM_Reorder(benchmark::State &state) {
    const Files &f = filesFor(static_cast<size_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::optional<Scene> scene = scanScene(readFileOrEmpty(f.scene));
        writeFileAtomically(f.list, editList(*scene, true));
        const Placement placement = placeObjects(*scene, readFileOrEmpty(f.edited), true);
        const std::string output = rewriteScene(*scene, placement, true);
        writeFileAtomically(f.output, output);
        bytes = output.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The floor: the same scene read and written back through the same file functions.
void BM_ReadAndWrite(benchmark::State &state) {
    const Files &f = filesFor(static_cast<size_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = readFileOrEmpty(f.scene);
        writeFileAtomically(f.output, text);
        bytes = text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_Reorder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    bench::printRatio(times, "reorder / read and write, 10000 objects", "BM_Reorder/10000", "BM_ReadAndWrite/10000",
                      bench::atMost(5));
    bench::printRatio(times, "reorder / read and write, 100000 objects", "BM_Reorder/100000",
                      "BM_ReadAndWrite/100000", bench::atMost(5));
    bench::printRatio(times, "reorder 100000 / 10000 objects (linear: 10)", "BM_Reorder/100000", "BM_Reorder/10000",
                      bench::atMost(12));
    if (!times.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("ordinex-bench-" + std::to_string(::getpid())), ec);
    }
    benchmark::Shutdown();
    return 0;
}
