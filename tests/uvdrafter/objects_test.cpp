// Real third-party objects (tests/data/lwo) and the example object through
// uvdrafter.p: every UV map of every object drawn and compared pixel for pixel with the
// reference drawing of the same polygons.
#include "host_run.h"
#include "lwsim/formats/lwo/lwo_reader.h"
#include "lwsim/formats/lwo/lwo_writer.h"
#include "uvbox_object.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using uvtest::HostRun;
using uvtest::Message;

// The UV maps the command offers, found here from the file's own chunks: TXUV point maps with
// at least one value, each name once, in the order of the layers.
std::vector<std::string> uvMapsOf(const lwsim::lwo::Mesh &mesh) {
    // The position of a name in this list is the number that the scripts give to the UV Map field,
    // so the order has to be that of the form.
    std::vector<std::string> names;
    for (const auto &l : mesh.layers)
        for (const auto &m : l.vmaps)
            if (m.type == lwsim::lwo::kUV && !m.perPolygon && m.dimension >= 2 && m.size() > 0 &&
                std::find(names.begin(), names.end(), m.name) == names.end())
                names.push_back(m.name);
    return names;
}

// The command stops at its surface list when no polygon has a surface, so such an object could not
// be drawn at all.
bool anySurface(const lwsim::lwo::Mesh &mesh) {
    for (const auto &l : mesh.layers)
        for (const auto &p : l.polygons)
            if (p.surface >= 0) return true;
    return false;
}

std::vector<std::filesystem::path> testObjects() {
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::directory_iterator(fixtures::testdata("lwo")))
        if (e.path().extension() == ".lwo") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes every run report the objects in the
    // same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// Both fields describe the same options, once for the form and once for the reference, and have to
// be changed together.
struct Drawing {
    std::string answers;  // besides the map and the selection
    reference::Settings settings;
};

// Draws every UV map of the loaded object with these settings and compares each image.
// Returns the number of maps drawn.
int drawEveryMap(HostRun &r, const std::string &what, const Drawing &d) {
    const auto maps = uvMapsOf(r.session.mesh());
    for (size_t i = 0; i < maps.size(); ++i) {
        const std::string label = what + " map \"" + maps[i] + "\"";
        // An image left by the previous map would raise the overwrite question, which the script
        // does not answer, and could be mistaken for this map's result.
        std::filesystem::remove(r.dir.file("uvmap.bmp"));
        r.run("set UV Map = " + std::to_string(i) + "\nset Polygon selection = Entire Object\n" + d.answers +
              "press Generate\nok\n");
        const auto messages = r.messages();
        if (messages != std::vector<Message>{uvtest::kSaved}) {
            // Only a map that no polygon vertex uses may draw nothing.
            EXPECT_EQ(messages, std::vector<Message>{uvtest::kNothingMapped}) << label;
            reference::Canvas c(d.settings.n, d.settings.background);
            // The warning is accepted only if the reference draws nothing either, so a command
            // that wrongly skips a map still fails here.
            EXPECT_FALSE(reference::draw(c, d.settings, r.session.mesh(), maps[i], [](size_t, size_t) { return true; }))
                << label;
            continue;
        }
        auto image = r.image();
        if (!image) {
            ADD_FAILURE() << label << ": no image";
            continue;
        }
        reference::Canvas want(d.settings.n, d.settings.background);
        reference::draw(want, d.settings, r.session.mesh(), maps[i], [](size_t, size_t) { return true; });
        EXPECT_EQ(uvtest::differences(*image, want, label), 0);
        // Something was drawn inside the image: not just the background.
        const bool lines = std::any_of(want.px.begin(), want.px.end(), [&](const auto &p) { return p != d.settings.background; });
        // Checked on the reference, which the image has just been compared with. Without it two
        // blank images would pass as equal.
        EXPECT_TRUE(lines) << label;
    }
    return int(maps.size());
}

TEST(RealObjects, EveryUVMapOfEveryObjectMatchesTheReference) {
    // The counts keep the test from passing when the folder is empty or no object has a usable
    // map.
    int objectsWithMaps = 0, mapsDrawn = 0;
    for (const auto &path : testObjects()) {
        const std::string name = path.filename().string();
        auto read = lwsim::lwo::readObjectFile(path.string());
        if (!read) {
            // Only this one object may fail to read, and it is skipped before a session is built
            // for it.
            EXPECT_EQ(name, "empty.lwo") << read.error.message();
            continue;
        }
        HostRun r;
        ASSERT_TRUE(r.loadObject(path.string()));
        if (uvMapsOf(r.session.mesh()).empty()) {
            r.run("");
            EXPECT_EQ(r.messages(), std::vector<Message>{uvtest::error("No UV textures for this object")}) << name;
            continue;
        }
        ASSERT_TRUE(anySurface(r.session.mesh())) << name;
        ++objectsWithMaps;
        mapsDrawn += drawEveryMap(r, name, {});
    }
    // The set holds boxuv, uvtest, box*-uv-layers, box_2uv_1unused, earth_uv_cylindrical_y and
    // the real models with UVs.
    EXPECT_GE(objectsWithMaps, 6);
    EXPECT_GE(mapsDrawn, objectsWithMaps);
}

TEST(RealObjects, MarksWrapAndColoursOnLayeredAndCylindricalMaps) {
    // The byte colours follow from the form values times 255, rounded: 0.2 gives 51, 0.9 gives
    // 229.5 and so 230, 0.5 gives 127.5 and so 128.
    const Drawing d{"set Image resolution = 300\nset Wrap drawing = on\nset Mark vertices = on\n"
                    "set Background = 0 0 0.2\nset Foreground = 0.9 0.9 0.9\nset Vertices = 1 0.5 0\n",
                    {300, true, true, {0, 0, 51}, {230, 230, 230}, {255, 128, 0}}};
    for (const char *name : {"box3-uv-layers.lwo", "earth_uv_cylindrical_y.lwo", "uvtest.lwo"}) {
        HostRun r;
        ASSERT_TRUE(r.loadObject(fixtures::testdata(std::string("lwo/") + name)));
        // An object that offered no map would otherwise pass without a single comparison.
        EXPECT_GE(drawEveryMap(r, name, d), 1) << name;
    }
}

TEST(RealObjects, LayeredObjectsDrawOnlyTheForegroundForSelectedPolygons) {
    HostRun r;
    ASSERT_TRUE(r.loadObject(fixtures::testdata("lwo/box3-uv-layers.lwo")));
    const auto &mesh = r.session.mesh();
    ASSERT_GE(mesh.layers.size(), 2u) << "a layered object";
    std::string error;
    // Everything is selected before the foreground is narrowed to the first layer, so the layer
    // state alone has to keep the others out. The stored layer number counts from 0 and the call
    // from 1, hence the + 1.
    ASSERT_TRUE(r.session.applySelection("all", error)) << error;
    ASSERT_TRUE(r.session.setForegroundLayers({mesh.layers[0].number + 1}, error)) << error;
    const auto maps = uvMapsOf(mesh);
    for (size_t i = 0; i < maps.size(); ++i) {
        std::filesystem::remove(r.dir.file("uvmap.bmp"));
        // The selection mode is not set: each run relies on the default, Selected polygons.
        r.run("set UV Map = " + std::to_string(i) + "\npress Generate\nok\n");
        reference::Canvas want(256, {0, 0, 0});
        const bool drawn = reference::draw(want, {}, mesh, maps[i], [](size_t l, size_t) { return l == 0; });
        // The maps were collected from all layers, so one may have nothing to draw in the first
        // layer. The command must then warn and save nothing.
        if (!drawn) {
            EXPECT_EQ(r.messages(), std::vector<Message>{uvtest::kNothingMapped}) << maps[i];
            continue;
        }
        auto image = r.image();
        ASSERT_TRUE(image) << maps[i];
        EXPECT_EQ(uvtest::differences(*image, want, maps[i]), 0);
    }
}

// ---- The example object ----

TEST(Example, TheCommittedObjectIsWhatItsGeneratorWrites) {
    const char *src = std::getenv("LW_SOURCE_DIR");
    ASSERT_TRUE(src);
    std::ifstream in(std::string(src) + "/examples/uvbox.lwo", std::ios::binary);
    const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared byte for byte, so a change to the object or to the writer's output needs the
    // example file written again. A missing file reads as empty and fails here too.
    EXPECT_EQ(committed, lwsim::lwo::writeObject(uvtest::uvboxObject())) << "run make_uvbox examples/uvbox.lwo";
}

TEST(Example, BothMapsDrawAsTheReference) {
    HostRun r;
    // The mesh is written and read back, not passed on directly, so the test draws what a loaded
    // file would hold.
    const auto bytes = lwsim::lwo::writeObject(uvtest::uvboxObject());
    auto read = lwsim::lwo::readObject(bytes, "uvbox.lwo");
    ASSERT_TRUE(read) << read.error.message();
    r.setObject(std::move(*read.mesh), "uvbox.lwo");
    EXPECT_EQ(uvMapsOf(r.session.mesh()), (std::vector<std::string>{"Texture", "Decal"}));
    EXPECT_EQ(drawEveryMap(r, "uvbox", {"set Mark vertices = on\n", {256, false, true}}), 2);
}

}  // namespace
