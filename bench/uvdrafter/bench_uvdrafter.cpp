// uvdrafter's drawing at 8192 x 8192 for a 200,000-polygon object, beside the PNG encoding of
// the same image and beside the floor: copying the object's bytes and writing the image's.
// The drawing runs twice: over plain arrays (the drawing core) and through the host's mesh
// info and "Image Utility" records, the way the module reaches them. A series over the
// resolution shows the time per drawn pixel staying flat (linear growth).
#include "bench/support/ratio.h"
#include "common/file_write.h"
#include "lwhost/images.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/images/png_stream.h"
#include "lwsim/formats/lwo/lwo_writer.h"
#include "lwsim/modeler/modeler_session.h"
#include "uvdrafter/draw.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 500, kRows = 400;  // 200,000 quads
// At three bytes a pixel an image of this size takes 8192 * 8192 * 3 = 201,326,592 bytes.
constexpr int kFullSize = 8192;

using lwsim::lwo::Mesh;

// A grid of quads whose UV map covers the unit square.
const Mesh &gridObject() {
    // Built on first use and shared by the benchmarks, so they all draw the same object. It has
    // 501 * 401 = 200,901 points, because neighbouring quads share their corners.
    static const Mesh mesh = [] {
        Mesh m;
        m.format = "LWO2";
        m.tags = {"Grid"};
        auto &l = m.layers.emplace_back();
        auto &uv = l.vmaps.emplace_back();
        uv.type = lwsim::lwo::kUV;
        uv.dimension = 2;
        uv.name = "Texture";
        for (int j = 0; j <= kRows; ++j)
            for (int i = 0; i <= kColumns; ++i) {
                // The point goes in first, so size() - 1 below is its own index when the UV value
                // is added.
                l.points.push_back({float(i), float(j), 0});
                // Dividing by the number of quads, not of points, makes the last column and row
                // land on exactly 1: i = 250 gives 0.5, i = 500 gives 1.
                const float value[2] = {float(i) / kColumns, float(j) / kRows};
                uv.add(uint32_t(l.points.size() - 1), 0, value);
            }
        // Index of a grid point, matching the row-by-row order in which the points were added:
        // at(2, 3) is 3 * 501 + 2 = 1505.
        auto at = [](int i, int j) { return uint32_t(j * (kColumns + 1) + i); };
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                lwsim::lwo::Polygon p;
                // Must be read before the four corners are appended, so that it names the first of
                // them: 0 for the first quad, 4 for the second.
                p.firstVertex = uint32_t(l.vertexIndices.size());
                p.vertexCount = 4;
                p.surface = 0;
                // The corners go around the quad, so consecutive ones, and the last with the
                // first, share an edge.
                l.vertexIndices.insert(l.vertexIndices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                l.polygons.push_back(p);
            }
        // Called once all values have been added, before anything looks them up.
        uv.index();
        return m;
    }();
    return mesh;
}

const std::vector<uint8_t> &objectBytes() {
    // Encoded once; main prints the size, and BM_ReadWriteBytes copies these bytes as its reading
    // half.
    static const std::vector<uint8_t> bytes = lwsim::lwo::writeObject(gridObject());
    return bytes;
}

// Lets the drawing core write straight into an image's memory. It holds a reference, so the image
// must outlive it. The writes counter goes up with each set call, so a pixel set twice counts
// twice.
class ImageTarget : public uvdrafter::PixelTarget {
public:
    explicit ImageTarget(lwsim::images::Image &image) : image_(image) {}
    void set(int x, int y, uvdrafter::Rgb c) override {
        uint8_t *p = image_.pixel(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
        ++writes;
    }
    uvdrafter::Rgb get(int x, int y) const override {
        const uint8_t *p = image_.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    size_t writes = 0;

private:
    lwsim::images::Image &image_;
};

// The polygon walk of "Entire Object" over the mesh's own arrays.
void drawCore(const Mesh &mesh, uvdrafter::PixelTarget &target, int n) {
    // Only the resolution is set; the other settings keep their defaults, as in
    // BM_DrawThroughHost, so that both benchmarks ask for the same drawing.
    uvdrafter::DrawSettings s;
    s.resolution = n;
    uvdrafter::Drafter d(target, s);
    for (const auto &l : mesh.layers) {
        // Looked up once per layer, outside the polygon loop, so the search by name does not weigh
        // on the time per polygon.
        const auto *uv = l.findVMap(lwsim::lwo::kUV, "Texture", false);
        for (const auto &p : l.polygons) {
            d.beginPolygon();
            for (uint32_t v : l.vertices(p)) d.vertex(uv->pointValue(v));
            d.endPolygon();
        }
    }
}

// One image per resolution, created on first request and kept until exit. Callers share it: what
// BM_Draw leaves in the 8192 image is what the encoders and savers read through fullImage.
lwsim::images::Image &image(int n) {
    static std::map<int, std::unique_ptr<lwsim::images::Image>> images;
    auto &slot = images[n];
    if (!slot) slot = std::make_unique<lwsim::images::Image>(n, n);
    return *slot;
}

// An entry also tells fullImage that the image of that size has already been drawn. The map's
// ordering gives main the resolutions from small to large, which its cost per added pixel depends
// on.
std::map<int, double> gPixelsDrawn;  // by resolution

void BM_Draw(benchmark::State &state) {
    const int n = int(state.range(0));
    const Mesh &mesh = gridObject();
    ImageTarget target(image(n));
    for (auto _ : state) {
        // Reset in each iteration, so that the count after the loop is that of one drawing and
        // does not grow with the number of iterations.
        target.writes = 0;
        drawCore(mesh, target, n);
        // Makes the compiler treat the pixels as read, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    gPixelsDrawn[n] = double(target.writes);
    state.counters["pixels"] = double(target.writes);
}

// The host's records: mesh info scans and vertex map reads, pixels through "Image Utility".
void BM_DrawThroughHost(benchmark::State &state) {
    const int n = int(state.range(0));
    lwsim::ModelerSession session;
    session.setObject(gridObject(), "grid.lwo");
    auto *util = static_cast<LWImageUtil *>(session.host().lookup(LWIMAGEUTIL_GLOBAL, 0));
    LWMeshInfoID info = session.layerMesh(0);
    // Session, object and pixmap are set up before the loop, so the timing holds only the drawing
    // itself and the calls through the records.
    LWPixmapID pixmap = util->create(n, n, LWIMTYP_RGB24);
    // Same role as ImageTarget, but a pixel passes through the record's function pointers and a
    // three-byte buffer. The Drafter above it is the same, so the difference from BM_Draw comes
    // from the way mesh and pixels are reached.
    class HostTarget : public uvdrafter::PixelTarget {
    public:
        HostTarget(LWImageUtil *u, LWPixmapID i) : u_(u), i_(i) {}
        void set(int x, int y, uvdrafter::Rgb c) override {
            unsigned char px[3] = {c.r, c.g, c.b};
            u_->setPixel(i_, x, y, px);
        }
        uvdrafter::Rgb get(int x, int y) const override {
            unsigned char px[3];
            u_->getPixel(i_, x, y, px);
            return {px[0], px[1], px[2]};
        }
        LWImageUtil *u_;
        LWPixmapID i_;
    } target(util, pixmap);
    // What the scan callback needs. The callback is a plain function pointer, so its lambda cannot
    // capture anything and gets this through the data pointer instead. The uv array is scratch
    // space overwritten for each vertex that has a value.
    struct Visit {
        LWMeshInfoID info;
        uvdrafter::Drafter *d;
        float uv[2];
    };
    for (auto _ : state) {
        uvdrafter::DrawSettings s;
        s.resolution = n;
        uvdrafter::Drafter d(target, s);
        Visit visit{info, &d, {}};
        // The map must be selected before the scan, because pntVPGet and pntVGet in the callback
        // read from whichever map is selected and take no map argument.
        info->pntVSelect(info, info->pntVLookup(info, LWVMAP_TXUV, "Texture"));
        info->scanPolys(
            info,
            [](void *data, LWPolID pol) -> size_t {
                auto *v = static_cast<Visit *>(data);
                const int size = v->info->polSize(v->info, pol);
                v->d->beginPolygon();
                for (int i = 0; i < size; ++i) {
                    LWPntID pnt = v->info->polVertex(v->info, pol, i);
                    // A value specific to this polygon takes precedence; only when there is none
                    // is the point's shared value read. With neither, the drafter gets a null
                    // pointer instead of the previous vertex's leftover coordinates.
                    const bool has = v->info->pntVPGet(v->info, pnt, pol, v->uv) || v->info->pntVGet(v->info, pnt, v->uv);
                    v->d->vertex(has ? v->uv : nullptr);
                }
                v->d->endPolygon();
                // Zero lets the scan go on to the next polygon; a nonzero result would end it
                // early.
                return 0;
            },
            &visit);
        benchmark::ClobberMemory();
    }
    util->destroy(pixmap);
}

// CPU time of the whole process (every thread), in nanoseconds.
double processCpuNs() {
    // Needed because the library's own CPU figure covers by default just the thread running the
    // benchmark, which would miss encoder threads. Only differences between two readings are
    // meaningful: 2 s and 500,000,000 ns read as 2.5e9.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

const lwsim::images::Image &fullImage() {
    lwsim::images::Image &img = image(kFullSize);
    // Draws the picture here when BM_Draw has not done so at this size, for instance when a filter
    // selects only the encoders. gPixelsDrawn is left alone, so main's series lists just the
    // resolutions BM_Draw ran. Callers fetch the image before their timed loop, which keeps this
    // drawing out of their results.
    if (gPixelsDrawn.count(kFullSize) == 0) {
        ImageTarget target(img);
        drawCore(gridObject(), target, kFullSize);
    }
    return img;
}

// Sets the counters every encoding reports: its size, and the CPU time of all its threads
// per iteration.
void reportEncoding(benchmark::State &state, size_t bytes, double cpuNs) {
    state.counters["KiB"] = double(bytes) / 1024.0;
    // Call this after the loop, when iterations() is the number completed. 3e9 ns over 10
    // iterations gives 300 ms, comparable with a wall time per iteration.
    state.counters["cpu_ms"] = cpuNs / double(state.iterations()) / 1e6;
}

// What writePng saves with.
void BM_EncodePng(benchmark::State &state) {
    const lwsim::images::Image &img = fullImage();
    size_t size = 0;
    // Read after fullImage(), so that a drawing done there is not charged to the encoding.
    const double cpu = processCpuNs();
    for (auto _ : state) {
        std::string error;
        auto bytes = lwsim::images::encodePng(img, error);
        if (!bytes) state.SkipWithError(error.c_str());
        else size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    reportEncoding(state, size, processCpuNs() - cpu);
}

// The reference for size: libpng's writer as it comes (every filter tried per row, zlib level 6).
void BM_EncodePngLibpng(benchmark::State &state) {
    // Encodes the same picture as BM_EncodePng, so that the sizes can be compared. Main uses only
    // the KiB counter of this run, as the reference for its size ratios; without it neither the
    // size line nor the table of choices is printed.
    const lwsim::images::Image &img = fullImage();
    size_t size = 0;
    const double cpu = processCpuNs();
    for (auto _ : state) {
        std::string error;
        auto out = lwsim::images::encodePngWithLibpng(img, error, {PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY});
        if (!out) state.SkipWithError(error.c_str());
        else size = out->size();
        benchmark::DoNotOptimize(out);
    }
    reportEncoding(state, size, processCpuNs() - cpu);
}

// The sliced encoder's choices side by side on the same drawing: wall time, CPU time, size.
using lwsim::images::PngDeflater;
using lwsim::images::PngFilter;
using lwsim::images::PngStreamSettings;
using lwsim::images::PngZlibStrategy;
// One row of the comparison. The name is the console label and the table entry, and nothing
// derives it from the settings, so the two must be edited together.
struct EncodingChoice {
    const char *name;
    PngStreamSettings settings;
};
// Short names that keep a table row on one line. The settings are filled by position: deflater,
// level, strategy, filter, run skipping, threads.
constexpr PngDeflater kLibdeflate = PngDeflater::libdeflate, kZlib = PngDeflater::zlib;
constexpr PngZlibStrategy kStandard = PngZlibStrategy::standard, kFiltered = PngZlibStrategy::filtered,
                          kRle = PngZlibStrategy::runLength;
// Names for the two values of skipRuns, so that a row does not show a bare true or false.
constexpr bool kSkipRuns = true, kEveryRow = false;
constexpr PngFilter kUp = PngFilter::up, kNone = PngFilter::none, kSub = PngFilter::sub, kPerRow = PngFilter::perRow;
// A row's position is its benchmark argument, so row 0 runs as "BM_EncodePngChoice/0". Main
// rebuilds the names from the same positions, so rows can be added or moved without touching it,
// though a command-line filter by number then picks a different row.
const EncodingChoice kEncodingChoices[] = {
    {"zlib 1, up, runs skipped", {kZlib, 1, kStandard, kUp, kSkipRuns, 0}},
    {"zlib 2, up, runs skipped", {kZlib, 2, kStandard, kUp, kSkipRuns, 0}},
    {"zlib 3, up, runs skipped", {kZlib, 3, kStandard, kUp, kSkipRuns, 0}},
    {"zlib 1, up, filtered, runs skipped", {kZlib, 1, kFiltered, kUp, kSkipRuns, 0}},
    {"zlib 3, up, filtered, runs skipped", {kZlib, 3, kFiltered, kUp, kSkipRuns, 0}},
    {"zlib 1, up, run-length, runs skipped", {kZlib, 1, kRle, kUp, kSkipRuns, 0}},
    {"zlib 1, per row, runs skipped", {kZlib, 1, kStandard, kPerRow, kSkipRuns, 0}},
    {"zlib 2, per row, runs skipped", {kZlib, 2, kStandard, kPerRow, kSkipRuns, 0}},
    {"zlib 3, per row, runs skipped", {kZlib, 3, kStandard, kPerRow, kSkipRuns, 0}},
    {"zlib 3, per row, filtered, runs skipped", {kZlib, 3, kFiltered, kPerRow, kSkipRuns, 0}},
    {"zlib 1, per row, run-length, runs skipped", {kZlib, 1, kRle, kPerRow, kSkipRuns, 0}},
    {"zlib 4, per row, runs skipped", {kZlib, 4, kStandard, kPerRow, kSkipRuns, 0}},
    {"zlib 5, per row, runs skipped", {kZlib, 5, kStandard, kPerRow, kSkipRuns, 0}},
    {"zlib 6, per row, runs skipped", {kZlib, 6, kStandard, kPerRow, kSkipRuns, 0}},
    {"zlib 4, up, runs skipped", {kZlib, 4, kStandard, kUp, kSkipRuns, 0}},
    {"zlib 4, per row, runs skipped, 1 thread", {kZlib, 4, kStandard, kPerRow, kSkipRuns, 1}},
    {"zlib 3, per row, runs skipped, 1 thread", {kZlib, 3, kStandard, kPerRow, kSkipRuns, 1}},
    {"zlib 3, up, runs skipped, 1 thread", {kZlib, 3, kStandard, kUp, kSkipRuns, 1}},
    {"libdeflate 1, up, runs skipped", {kLibdeflate, 1, kStandard, kUp, kSkipRuns, 0}},
    {"libdeflate 4, up, runs skipped", {kLibdeflate, 4, kStandard, kUp, kSkipRuns, 0}},
    {"libdeflate 6, up, runs skipped", {kLibdeflate, 6, kStandard, kUp, kSkipRuns, 0}},
    {"libdeflate 9, up, runs skipped", {kLibdeflate, 9, kStandard, kUp, kSkipRuns, 0}},
    {"libdeflate 1, per row, runs skipped", {kLibdeflate, 1, kStandard, kPerRow, kSkipRuns, 0}},
    {"libdeflate 4, per row, runs skipped", {kLibdeflate, 4, kStandard, kPerRow, kSkipRuns, 0}},
    {"libdeflate 5, per row, runs skipped", {kLibdeflate, 5, kStandard, kPerRow, kSkipRuns, 0}},
    {"libdeflate 6, per row, runs skipped", {kLibdeflate, 6, kStandard, kPerRow, kSkipRuns, 0}},
    {"libdeflate 7, per row, runs skipped", {kLibdeflate, 7, kStandard, kPerRow, kSkipRuns, 0}},
    {"libdeflate 8, per row, runs skipped", {kLibdeflate, 8, kStandard, kPerRow, kSkipRuns, 0}},
    {"libdeflate 6, per row, runs skipped, 1 thread", {kLibdeflate, 6, kStandard, kPerRow, kSkipRuns, 1}},
    {"libdeflate 1, up", {kLibdeflate, 1, kStandard, kUp, kEveryRow, 0}},
    {"libdeflate 4, up", {kLibdeflate, 4, kStandard, kUp, kEveryRow, 0}},
    {"libdeflate 6, up", {kLibdeflate, 6, kStandard, kUp, kEveryRow, 0}},
    {"libdeflate 1, none", {kLibdeflate, 1, kStandard, kNone, kEveryRow, 0}},
    {"libdeflate 1, sub", {kLibdeflate, 1, kStandard, kSub, kEveryRow, 0}},
    {"libdeflate 1, per row", {kLibdeflate, 1, kStandard, kPerRow, kEveryRow, 0}},
    {"zlib 1, up", {kZlib, 1, kStandard, kUp, kEveryRow, 0}},
    {"zlib 2, up", {kZlib, 2, kStandard, kUp, kEveryRow, 0}},
    {"zlib 3, up", {kZlib, 3, kStandard, kUp, kEveryRow, 0}},
    {"zlib 1, up, filtered", {kZlib, 1, kFiltered, kUp, kEveryRow, 0}},
    {"zlib 3, up, filtered", {kZlib, 3, kFiltered, kUp, kEveryRow, 0}},
    {"zlib 1, up, run-length", {kZlib, 1, kRle, kUp, kEveryRow, 0}},
    {"zlib 1, none, run-length", {kZlib, 1, kRle, kNone, kEveryRow, 0}},
    {"zlib 1, sub, run-length", {kZlib, 1, kRle, kSub, kEveryRow, 0}},
    {"zlib 1, per row, run-length", {kZlib, 1, kRle, kPerRow, kEveryRow, 0}},
    {"zlib 1, per row", {kZlib, 1, kStandard, kPerRow, kEveryRow, 0}},
    {"zlib 6, up (the encoder before)", {kZlib, 6, kStandard, kUp, kEveryRow, 0}},
};

void BM_EncodePngChoice(benchmark::State &state) {
    const lwsim::images::Image &img = fullImage();
    // The registered range ends at the last row, so the index stays inside the table.
    const EncodingChoice &choice = kEncodingChoices[state.range(0)];
    size_t bytes = 0;
    const double cpu = processCpuNs();
    for (auto _ : state) {
        std::string error;
        auto out = lwsim::images::encodePngStream(img, error, choice.settings);
        if (!out) state.SkipWithError(error.c_str());
        else bytes = out->size();
        benchmark::DoNotOptimize(out);
    }
    // The benchmark's name shows only the row number; the label adds the readable description to
    // the console line.
    state.SetLabel(choice.name);
    reportEncoding(state, bytes, processCpuNs() - cpu);
}

// The BMP and TGA writers beside writing the image's bytes through the same writer, row by
// row, each copied once on its way (as the formats must pass every byte through memory), all
// into /dev/null: what the formats add to a save, without the disk, which takes the same
// number of bytes from all three.
constexpr const char *kNowhere = "/dev/null";

void BM_SaveBmp(benchmark::State &state) {
    const lwsim::images::Image &img = fullImage();
    for (auto _ : state)
        if (auto error = lwsim::images::writeBmp(img, kNowhere)) state.SkipWithError(error->c_str());
}

void BM_SaveTga(benchmark::State &state) {
    const lwsim::images::Image &img = fullImage();
    for (auto _ : state)
        if (auto error = lwsim::images::writeTga(img, kNowhere)) state.SkipWithError(error->c_str());
}

void BM_WriteImageBytes(benchmark::State &state) {
    const lwsim::images::Image &img = fullImage();
    for (auto _ : state) {
        const auto error = lwcommon::writeFile(kNowhere, [&](std::FILE *f, std::string &why) {
            // A row is 8192 * 3 = 24,576 bytes, and 8,192 of them make the whole image. Rows are
            // written without padding or header, so this is pixel data alone.
            const size_t stride = size_t(img.width) * 3;
            // One buffer is reused for all rows, so an iteration pays for a single allocation and
            // for one copy per row.
            std::vector<uint8_t> row(stride);
            for (int y = 0; y < img.height; ++y) {
                std::memcpy(row.data(), img.pixel(0, y), stride);
                // The comma expression stores the reason and then returns false, which tells
                // writeFile that the content could not be written.
                if (std::fwrite(row.data(), 1, stride, f) != stride) return why = "write failed", false;
            }
            return true;
        });
        if (error) state.SkipWithError(error->c_str());
    }
}

// Reading the object's bytes and writing the image's bytes, nothing else.
void BM_ReadWriteBytes(benchmark::State &state) {
    const int n = int(state.range(0));
    const auto &object = objectBytes();
    // Both buffers are allocated before the loop, so only the copying and filling are timed.
    std::vector<uint8_t> in(object.size()), out(size_t(n) * size_t(n) * 3);
    for (auto _ : state) {
        // No file is involved: the copy stands for reading the object and the fill for writing
        // three bytes per pixel, so the floor is the speed of memory, not of a disk.
        std::memcpy(in.data(), object.data(), object.size());
        std::memset(out.data(), 0x40, out.size());
        benchmark::ClobberMemory();
    }
}

// The argument becomes part of the name, as in "BM_Draw/8192", which main puts together again for
// its lookups. Registered first, so that in a normal run the full-size drawing exists before the
// encoders ask for it.
BENCHMARK(BM_Draw)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(kFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawThroughHost)->Arg(kFullSize)->Unit(benchmark::kMillisecond);
// Wall time decides the number of iterations, since the calling thread's CPU time says little when
// others do the work. The real-time mark this adds to the name is not part of the key in Times, so
// main looks up plain "BM_EncodePng".
BENCHMARK(BM_EncodePng)->UseRealTime()->Unit(benchmark::kMillisecond);  // several threads
BENCHMARK(BM_EncodePngLibpng)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends, hence the minus one.
BENCHMARK(BM_EncodePngChoice)->DenseRange(0, int(std::size(kEncodingChoices)) - 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImageBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriteBytes)->Arg(kFullSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Besides printing the sizes, this builds the shared object and its encoded bytes before any
    // benchmark starts.
    std::printf("object: %zu polygons, %zu bytes as LWO2\n", gridObject().polygonCount(), objectBytes().size());
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const std::string full = "/" + std::to_string(kFullSize);
    std::printf("at %d x %d:\n", kFullSize, kFullSize);
    const std::string draw = "BM_Draw" + full;
    bench::printRatio(times, "  PNG encoding / draw", "BM_EncodePng", draw, bench::atMost(3));
    // A time or counter that was not recorded comes back as 0, so the guards below leave out lines
    // whose benchmarks were filtered out or failed, and with them a division by zero.
    const double drawNs = times.ns(draw), reference = times.counter("BM_EncodePngLibpng", "KiB");
    const double size = times.counter("BM_EncodePng", "KiB"), cpu = times.counter("BM_EncodePng", "cpu_ms");
    // cpu is in milliseconds and drawNs in nanoseconds, hence the factor 1e6: 600 ms of CPU beside
    // a 300 ms drawing prints 2.00. With several threads this can exceed the wall-time ratio
    // above.
    if (drawNs > 0 && cpu > 0)
        std::printf("  PNG encoding's CPU time (all threads) / draw = %.2f (%.1f ms)\n", cpu * 1e6 / drawNs, cpu);
    if (size > 0 && reference > 0)
        std::printf("  PNG size / libpng defaults' size = %.2f (%.0f KiB against %.0f KiB; target <= 1.5: %s)\n",
                    size / reference, size, reference, size <= 1.5 * reference ? "met" : "NOT MET");
    if (drawNs > 0 && reference > 0) {
        std::printf("  the encoder's choices (time / draw, CPU time of all threads / draw, size / libpng defaults'):\n");
        // Default settings stand for the ones in use. Comparing the rows with them, instead of
        // marking one by hand, lets the marker follow when the defaults change.
        const PngStreamSettings kept;
        // Stays as it is when no row that ran matches the defaults.
        const char *keptName = "none of these";
        for (size_t i = 0; i < std::size(kEncodingChoices); ++i) {
            const EncodingChoice &c = kEncodingChoices[i];
            const std::string name = "BM_EncodePngChoice/" + std::to_string(i);
            const double ns = times.ns(name), kib = times.counter(name, "KiB"), ms = times.counter(name, "cpu_ms");
            // Leaves out rows that did not run, so a filtered run prints a shorter table.
            if (ns <= 0) continue;
            const PngStreamSettings &t = c.settings;
            // Compares the settings field by field; a field added to them belongs in this test
            // too, or two different rows could both be marked as kept.
            const bool isKept = t.deflater == kept.deflater && t.level == kept.level && t.strategy == kept.strategy &&
                                t.filter == kept.filter && t.skipRuns == kept.skipRuns && t.threads == kept.threads;
            if (isKept) keptName = c.name;
            // The columns are wall time and CPU time, both relative to the drawing, then size
            // relative to libpng's. A row over 1.5 times the reference size is flagged but still
            // listed.
            std::printf("    %-42s %6.2f %6.2f %6.2f%s%s\n", c.name, ns / drawNs, ms * 1e6 / drawNs, kib / reference,
                        kib > 1.5 * reference ? "  (too large)" : "", isKept ? "  <- kept" : "");
        }
        std::printf("  writePng saves with: %s\n", keptName);
    }
    bench::printRatio(times, "  BMP save / writing the image's bytes", "BM_SaveBmp", "BM_WriteImageBytes", bench::atMost(1.25));
    bench::printRatio(times, "  TGA save / writing the image's bytes", "BM_SaveTga", "BM_WriteImageBytes", bench::atMost(1.25));
    // This ratio and the next have no bound, so they are printed without a verdict.
    bench::printRatio(times, "  draw / reading+writing bytes", "BM_Draw" + full, "BM_ReadWriteBytes" + full);
    bench::printRatio(times, "  draw through host / draw", "BM_DrawThroughHost" + full, "BM_Draw" + full);
    // Time = a fixed cost per polygon + a cost per drawn pixel: the cost of each added pixel
    // (from one resolution to the next) stays about the same when the growth is linear.
    std::printf("time by drawn pixels (the polygon walk is a fixed part):\n");
    // The last resolution printed, from which the cost of the added pixels is worked out.
    double prevNs = 0, prevPixels = 0;
    for (const auto &[n, pixels] : gPixelsDrawn) {
        const double ns = times.ns("BM_Draw/" + std::to_string(n));
        // A skipped resolution does not become the previous one, so the next difference spans the
        // gap.
        if (pixels <= 0 || ns <= 0) continue;
        std::printf("  N = %5d: %11.0f pixels, %.2f ns per pixel", n, pixels, ns / pixels);
        // Subtracting two resolutions cancels the fixed cost of the polygon walk. If 1,000,000
        // pixels take 20 ms and 4,000,000 take 50 ms, the added pixels cost 30 ms / 3,000,000 = 10
        // ns each, while the plain figures are 20 and 12.5 ns. The first resolution has nothing to
        // be compared with and prints only the plain figure.
        if (prevPixels > 0 && pixels > prevPixels) std::printf(", %.2f ns per added pixel", (ns - prevNs) / (pixels - prevPixels));
        std::printf("\n");
        prevNs = ns;
        prevPixels = pixels;
    }
    return 0;
}
