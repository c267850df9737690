// Reading a scene file into the model and writing it back, beside merely reading and writing
// the same bytes, on generated scenes of 10,000 and 100,000 items (objects with keyed motion,
// parents and kept lines, bones, lights, a camera). Prints the ratios at the end.
#include "bench/support/ratio.h"
#include "lwsim/formats/images/atomic_file.h"
#include "lwsim/formats/lws/lws_reader.h"
#include "lwsim/formats/lws/lws_writer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string hex8(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", v);
    return b;
}

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

void channel(std::string &s, int k, int keys, double seed) {
    s += "Channel " + std::to_string(k) + "\n{ Envelope\n  " + std::to_string(keys) + "\n";
    for (int i = 0; i < keys; ++i)
        s += "  Key " + num(seed * (i + 1) + k * 0.37) + " " + num(i / 3.0) + " 0 0 0 0 " + num(seed * 0.1) + " " +
             num(-seed * 0.2) + " 0\n";
    s += "  Behaviors 1 1\n}\n";
}

void motion(std::string &s, const char *kw, double seed) {
    s += kw;
    s += "\nNumChannels 9\n";
    for (int k = 0; k < 9; ++k) channel(s, k, k < 3 ? 3 : 1, seed);
}

// `items` items in all: objects (every tenth with a bone), one light in fifty, one camera.
std::string generatedScene(size_t items) {
    std::string s = "LWSC\n5\n\nRenderRangeType 0\nFirstFrame 1\nLastFrame 60\nFrameStep 1\nFramesPerSecond 30\n\n";
    size_t made = 1;  // the camera
    unsigned objects = 0, lights = 0;
    std::string lightText;
    while (made < items) {
        const double seed = 0.001 * double(made % 997);
        if (made % 50 == 0) {
            lightText += "AddLight " + hex8(0x20000000u + lights) + "\nLightName Light" + std::to_string(lights) +
                         "\nShowLight 1 -1 0.94 0.37 0.94\n";
            ++lights;
            motion(lightText, "LightMotion", seed);
            lightText += "LightColor 1 1 1\nLightIntensity 1\nAffectCaustics 1\nLightType 1\nShadowType 1\n\n";
            ++made;
            continue;
        }
        s += "LoadObjectLayer 1 " + hex8(0x10000000u + objects) + " Objects/Part" + std::to_string(objects % 1000) + ".lwo\n";
        s += "ChangeObject 0\nShowObject 7 -1 0.376471 0.878431 0.941176\nGroup 0\n";
        motion(s, "ObjectMotion", seed);
        s += "PathAlignLookAhead 0.033\nPathAlignMaxLookSteps 10\nPathAlignReliableDist 0.001\nIKInitialState 0\n"
             "SubPatchLevel 3 3\nShadowOptions 7\n";
        if (objects > 0) s += "ParentItem " + hex8(0x10000000u + objects - 1) + "\n";
        ++made;
        if (objects % 10 == 0 && objects < 60000 && made < items) {  // bone ids hold 16 bits of object index
            s += "\nAddBone " + hex8(0x40000000u | objects) + "\nBoneName Root\nShowBone 1 -1\n";
            motion(s, "BoneMotion", seed);
            s += "BoneRestPosition 0 0 0\nBoneRestDirection 0 0 0\nBoneRestLength 1\nBoneStrength 1\n";
            ++made;
        }
        ++objects;
        s += "\n";
    }
    s += "AmbientColor 1 1 1\nAmbientIntensity 0.05\n\n" + lightText;
    s += "AddCamera 30000000\nCameraName Camera\nShowCamera 1 -1 0.125 0.878 0.125\n";
    motion(s, "CameraMotion", 0.5);
    s += "ZoomFactor 3.2\nZoomType 2\nFrameSize 640 480\nTargetItem 10000000\n\nSolidBackdrop 1\nRenderMode 2\n";
    return s;
}

// Read as the scene reader reads a file: its size, then one read.
std::string readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string text(size_t(std::max<std::streamoff>(size, 0)), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    return text;
}

void writeBytes(const std::string &path, const std::string &text) {
    lwsim::images::writeFileAtomically(path, [&](std::FILE *f, std::string &) {
        return std::fwrite(text.data(), 1, text.size(), f) == text.size();
    });
}

struct Files {
    std::string scene, output;
    size_t bytes = 0;
};

std::string benchDir() {
    return (std::filesystem::temp_directory_path() / ("lws-bench-" + std::to_string(::getpid()))).string();
}

const Files &filesFor(size_t items) {
    static std::map<size_t, Files> made;
    if (auto it = made.find(items); it != made.end()) return it->second;
    std::filesystem::create_directories(benchDir());
    Files f;
    f.scene = benchDir() + "/scene" + std::to_string(items) + ".lws";
    f.output = benchDir() + "/out" + std::to_string(items) + ".lws";
    const std::string text = generatedScene(items);
    f.bytes = text.size();
    writeBytes(f.scene, text);
    // Check once that the scene is what it says, and that the round trip keeps it.
    lwsim::Scene s;
    const auto r = lwsim::lws::readScene(s, f.scene);
    if (!r.ok || s.itemCount() != items || lwsim::lws::writeSceneText(s) != text) {
        std::fprintf(stderr, "generated scene of %zu items does not round trip: %s (%zu items)\n", items, r.error.c_str(),
                     s.itemCount());
        std::exit(1);
    }
    return made.emplace(items, f).first->second;
}

void BM_ReadAndWriteScene(benchmark::State &state) {
    const Files &f = filesFor(size_t(state.range(0)));
    for (auto _ : state) {
        auto scene = std::make_unique<lwsim::Scene>();
        const auto r = lwsim::lws::readScene(*scene, f.scene);
        const auto w = lwsim::lws::writeScene(*scene, f.output);
        benchmark::DoNotOptimize(r.ok && w.ok);
        // Taking the model down again is not part of reading and writing it.
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

// The floor: the same bytes read and written back through the same file functions.
void BM_ReadAndWriteBytes(benchmark::State &state) {
    const Files &f = filesFor(size_t(state.range(0)));
    for (auto _ : state) {
        const std::string text = readBytes(f.scene);
        writeBytes(f.output, text);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

// A few seconds each, so that the large scene runs more than once and its mean is steady.
BENCHMARK(BM_ReadAndWriteScene)->Arg(10000)->Arg(100000)->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWriteBytes)->Arg(10000)->Arg(100000)->MinTime(3.0)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
double statusBytes(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) return std::stod(line.substr(n)) * 1024.0;
    return -1;
}

// What one read and write of the scene holds at most beyond the process before it: the
// resident peak (the kernel's high-water mark, reset first) and the heap the model keeps.
struct Memory {
    double peak = -1, model = 0;
};
Memory roundTripMemory(size_t items) {
    const Files &f = filesFor(items);
    Memory m;
    malloc_trim(0);
    const size_t heapBefore = mallinfo2().uordblks;
    const bool reset = bool(std::ofstream("/proc/self/clear_refs") << "5");
    const double before = statusBytes("VmRSS:");
    {
        lwsim::Scene scene;
        lwsim::lws::readScene(scene, f.scene);
        m.model = double(mallinfo2().uordblks) - double(heapBefore);
        lwsim::lws::writeScene(scene, f.output);
    }
    const double peak = statusBytes("VmHWM:");
    if (reset && before > 0 && peak > 0) m.peak = peak - before;
    return m;
}

void printMemory(size_t items) {
    const Files &f = filesFor(items);
    const Memory m = roundTripMemory(items);
    std::printf("memory at %zu items (file %.1f MB): model %.1f MB (%.0f bytes an item)", items, f.bytes / 1e6,
                m.model / 1e6, m.model / double(items));
    if (m.peak >= 0) std::printf(", peak of read + write %.1f MB (%.0f bytes an item)", m.peak / 1e6, m.peak / double(items));
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
    bench::initializeRepeated(&argc, argv, 5);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    bench::printRatio(times, "scene / bytes, 10000 items", "BM_ReadAndWriteScene/10000", "BM_ReadAndWriteBytes/10000",
                      bench::atMost(3));
    bench::printRatio(times, "scene / bytes, 100000 items", "BM_ReadAndWriteScene/100000",
                      "BM_ReadAndWriteBytes/100000", bench::atMost(3));
    bench::printRatio(times, "scene 100000 / 10000 items (linear: 10)", "BM_ReadAndWriteScene/100000",
                      "BM_ReadAndWriteScene/10000", bench::atMost(11));
    printMemory(10000);
    printMemory(100000);
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    benchmark::Shutdown();
    return 0;
}
