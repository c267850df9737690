// uvdrafter's drawing at 8192 x 8192 for a 200,000-polygon object, beside the PNG encoding of
// the same image and beside the floor: copying the object's bytes and writing the image's.
// The drawing runs twice: over plain arrays (the drawing core) and through the host's mesh
// info and "Image Utility" records, the way the module reaches them. A series over the
// resolution shows the time per drawn pixel staying flat (linear growth).
#include "bench/support/ratio.h"
#include "lwhost/images.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/formats/lwo/lwo_writer.h"
#include "lwsim/modeler/modeler_session.h"
#include "uvdrafter/draw.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 500, kRows = 400;  // 200,000 quads
constexpr int kFullSize = 8192;

using lwsim::lwo::Mesh;

// A grid of quads whose UV map covers the unit square.
const Mesh &gridObject() {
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
                l.points.push_back({float(i), float(j), 0});
                const float value[2] = {float(i) / kColumns, float(j) / kRows};
                uv.add(uint32_t(l.points.size() - 1), 0, value);
            }
        auto at = [](int i, int j) { return uint32_t(j * (kColumns + 1) + i); };
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                lwsim::lwo::Polygon p;
                p.firstVertex = uint32_t(l.vertexIndices.size());
                p.vertexCount = 4;
                p.surface = 0;
                l.vertexIndices.insert(l.vertexIndices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                l.polygons.push_back(p);
            }
        uv.index();
        return m;
    }();
    return mesh;
}

const std::vector<uint8_t> &objectBytes() {
    static const std::vector<uint8_t> bytes = lwsim::lwo::writeObject(gridObject());
    return bytes;
}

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
    uvdrafter::DrawSettings s;
    s.resolution = n;
    uvdrafter::Drafter d(target, s);
    for (const auto &l : mesh.layers) {
        const auto *uv = l.findVMap(lwsim::lwo::kUV, "Texture", false);
        for (const auto &p : l.polygons) {
            d.beginPolygon();
            for (uint32_t v : l.vertices(p)) d.vertex(uv->pointValue(v));
            d.endPolygon();
        }
    }
}

lwsim::images::Image &image(int n) {
    static std::map<int, std::unique_ptr<lwsim::images::Image>> images;
    auto &slot = images[n];
    if (!slot) slot = std::make_unique<lwsim::images::Image>(n, n);
    return *slot;
}

std::map<int, double> gPixelsDrawn;  // by resolution

void BM_Draw(benchmark::State &state) {
    const int n = int(state.range(0));
    const Mesh &mesh = gridObject();
    ImageTarget target(image(n));
    for (auto _ : state) {
        target.writes = 0;
        drawCore(mesh, target, n);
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
    LWPixmapID pixmap = util->create(n, n, LWIMTYP_RGB24);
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
        info->pntVSelect(info, info->pntVLookup(info, LWVMAP_TXUV, "Texture"));
        info->scanPolys(
            info,
            [](void *data, LWPolID pol) -> size_t {
                auto *v = static_cast<Visit *>(data);
                const int size = v->info->polSize(v->info, pol);
                v->d->beginPolygon();
                for (int i = 0; i < size; ++i) {
                    LWPntID pnt = v->info->polVertex(v->info, pol, i);
                    const bool has = v->info->pntVPGet(v->info, pnt, pol, v->uv) || v->info->pntVGet(v->info, pnt, v->uv);
                    v->d->vertex(has ? v->uv : nullptr);
                }
                v->d->endPolygon();
                return 0;
            },
            &visit);
        benchmark::ClobberMemory();
    }
    util->destroy(pixmap);
}

void BM_EncodePng(benchmark::State &state) {
    const int n = int(state.range(0));
    lwsim::images::Image &img = image(n);
    if (gPixelsDrawn.count(n) == 0) {
        ImageTarget target(img);
        drawCore(gridObject(), target, n);
    }
    size_t size = 0;
    for (auto _ : state) {
        std::string error;
        auto bytes = lwsim::images::encodePng(img, error);
        if (!bytes) state.SkipWithError(error.c_str());
        else size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["KiB"] = double(size) / 1024.0;
}

// The encoder's choices side by side on the same drawing: time and file size.
struct EncodingChoice {
    const char *name;
    lwsim::images::PngEncoding encoding;
};
// The first is the encoder today's writer replaced; the saved file must stay within 1.5 times
// its size.
const EncodingChoice kEncodingChoices[] = {
    {"libpng defaults (all filters, level 6)", {PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY}},
    {"no filter, level 1", {PNG_FILTER_NONE, 1, Z_DEFAULT_STRATEGY}},
    {"no filter, level 1, run-length", {PNG_FILTER_NONE, 1, Z_RLE}},
    {"sub filter, level 1, run-length", {PNG_FILTER_SUB, 1, Z_RLE}},
    {"up filter, level 1, run-length", {PNG_FILTER_UP, 1, Z_RLE}},
    {"sub filter, level 1", {PNG_FILTER_SUB, 1, Z_DEFAULT_STRATEGY}},
    {"up filter, level 1", {PNG_FILTER_UP, 1, Z_DEFAULT_STRATEGY}},
    {"up filter, level 3", {PNG_FILTER_UP, 3, Z_DEFAULT_STRATEGY}},
    {"up filter, level 6", {PNG_FILTER_UP, 6, Z_DEFAULT_STRATEGY}},
    {"up filter, level 9, run-length", {PNG_FILTER_UP, 9, Z_RLE}},
    {"up or sub, level 1", {PNG_FILTER_UP | PNG_FILTER_SUB, 1, Z_DEFAULT_STRATEGY}},
    {"all filters, level 1", {PNG_ALL_FILTERS, 1, Z_DEFAULT_STRATEGY}},
};

void BM_EncodePngChoice(benchmark::State &state) {
    const int n = kFullSize;
    lwsim::images::Image &img = image(n);
    if (gPixelsDrawn.count(n) == 0) {
        ImageTarget target(img);
        drawCore(gridObject(), target, n);
    }
    const EncodingChoice &choice = kEncodingChoices[state.range(0)];
    size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        auto out = lwsim::images::encodePngWithLibpng(img, error, choice.encoding);
        if (!out) state.SkipWithError(error.c_str());
        else bytes = out->size();
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(std::string(choice.name) + ", " + std::to_string(bytes / 1024) + " KiB");
    state.counters["KiB"] = double(bytes) / 1024.0;
}

// Reading the object's bytes and writing the image's bytes, nothing else.
void BM_ReadWriteBytes(benchmark::State &state) {
    const int n = int(state.range(0));
    const auto &object = objectBytes();
    std::vector<uint8_t> in(object.size()), out(size_t(n) * size_t(n) * 3);
    for (auto _ : state) {
        std::memcpy(in.data(), object.data(), object.size());
        std::memset(out.data(), 0x40, out.size());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Draw)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(kFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawThroughHost)->Arg(kFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng)->Arg(kFullSize)->UseRealTime()->Unit(benchmark::kMillisecond);  // several threads
BENCHMARK(BM_EncodePngChoice)->DenseRange(0, int(std::size(kEncodingChoices)) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriteBytes)->Arg(kFullSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("object: %zu polygons, %zu bytes as LWO2\n", gridObject().polygonCount(), objectBytes().size());
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const std::string full = "/" + std::to_string(kFullSize);
    std::printf("at %d x %d:\n", kFullSize, kFullSize);
    bench::printRatio(times, "  PNG encoding / draw", "BM_EncodePng" + full, "BM_Draw" + full, bench::atMost(3));
    const double size = times.counter("BM_EncodePng" + full, "KiB"), before = times.counter("BM_EncodePngChoice/0", "KiB");
    if (size > 0 && before > 0)
        std::printf("  PNG size / libpng defaults' size = %.2f (%.0f KiB against %.0f KiB; target <= 1.5: %s)\n",
                    size / before, size, before, size <= 1.5 * before ? "met" : "NOT MET");
    bench::printRatio(times, "  draw / reading+writing bytes", "BM_Draw" + full, "BM_ReadWriteBytes" + full);
    bench::printRatio(times, "  draw through host / draw", "BM_DrawThroughHost" + full, "BM_Draw" + full);
    // Time = a fixed cost per polygon + a cost per drawn pixel: the cost of each added pixel
    // (from one resolution to the next) stays about the same when the growth is linear.
    std::printf("time by drawn pixels (the polygon walk is a fixed part):\n");
    double prevNs = 0, prevPixels = 0;
    for (const auto &[n, pixels] : gPixelsDrawn) {
        const double ns = times.ns("BM_Draw/" + std::to_string(n));
        if (pixels <= 0 || ns <= 0) continue;
        std::printf("  N = %5d: %11.0f pixels, %.2f ns per pixel", n, pixels, ns / pixels);
        if (prevPixels > 0 && pixels > prevPixels) std::printf(", %.2f ns per added pixel", (ns - prevNs) / (pixels - prevPixels));
        std::printf("\n");
        prevNs = ns;
        prevPixels = pixels;
    }
    return 0;
}
