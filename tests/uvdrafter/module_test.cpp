// uvdrafter.p through the simulated Modeler: start-up lists, defaults, the form, validation,
// the overwrite question, the selection modes, the savers and the services it needs.
#include "host_run.h"
#include "lwhost/images.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using fixtures::addLayer;
using fixtures::addMap;
using fixtures::addPoint;
using fixtures::addPolygon;
using fixtures::Mesh;
using uvtest::HostRun;
using uvtest::Message;

// Drives the command through scripted form answers and checks the messages it logs, whether a
// panel opened and the pixels of the image it saved. Cases mostly build a fresh HostRun, give it a
// fixture object, adjust the selection, services or folder, and only then run; tests of what
// carries over from one run to the next share one HostRun. Expected images come from drawing the
// session's own mesh with the reference code, where a predicate picks the polygons by layer index
// and polygon index, both from zero.
const char *const kRangeMessage = "Resolution must be in the range of 1 to 8192";
const char *const kColourMessage = "You have selected two colours that are the same";

// A file that cannot be opened gives an empty string, which still differs from the "old" that the
// overwrite test looks for.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts at the index of the latest run, so a panel opened by an earlier run of the same session
// does not count.
bool anyPanelOpened(const HostRun &r) {
    const auto &events = r.session.host().log().events();
    for (size_t i = r.first; i < events.size(); ++i)
        if (events[i].kind == lwsim::EventKind::PanelOpen) return true;
    return false;
}

// Draws the reference for the mesh of a run with the polygons `wanted` accepts.
reference::Canvas drawReference(const HostRun &r, const std::string &map, const reference::Settings &s,
                                const std::function<bool(size_t, size_t)> &wanted) {
    // The canvas takes its size and background from the same settings as the drawing, so the two
    // cannot disagree. The result of draw(), whether anything was drawn, is dropped; callers
    // compare pixels.
    reference::Canvas c(s.n, s.background);
    reference::draw(c, s, r.session.mesh(), map, wanted);
    return c;
}

// ---- Start-up ----

TEST(StartUp, EachListFailureShowsItsMessageAndEndsTheRun) {
    // The object is a factory, so each mesh is built only when its case runs. The cases fail at
    // different lists, and each expects exactly one message, which shows that the run stops at the
    // first list that cannot be filled.
    struct Case {
        const char *what;
        std::function<std::optional<Mesh>()> object;  // nullopt: no object loaded
        const char *message;
    };
    const Case cases[] = {
        {"no object", [] { return std::nullopt; }, "Cannot initialise object list"},
        {"no vertex maps",
         [] {
             Mesh m = fixtures::twoSurfaceObject();
             m.layers[0].vmaps.clear();
             return m;
         },
         "No UV textures for this object"},
        {"only a weight map",
         [] {
             Mesh m = fixtures::twoSurfaceObject();
             // The map keeps its name, points and values; only its type changes, so this case
             // shows that the type decides what is listed.
             m.layers[0].vmaps[0].type = lwsim::lwo::makeId("WGHT");
             return m;
         },
         "No UV textures for this object"},
        {"a UV map without a value on any point",
         [] {
             Mesh m = fixtures::twoSurfaceObject();
             auto &uv = m.layers[0].vmaps[0];
             // Points and values are parallel and are emptied together. index() is then called
             // because the arrays were edited directly and not through add().
             uv.points.clear();
             uv.values.clear();
             uv.index();
             return m;
         },
         "No UV textures for this object"},
        {"a UV map with polygon-specific values only",
         [] {
             Mesh m = fixtures::twoSurfaceObject();
             m.layers[0].vmaps[0].perPolygon = true;
             // One polygon index per value, all 0, keeps the polygon list as long as the point
             // list.
             m.layers[0].vmaps[0].polygons.assign(m.layers[0].vmaps[0].points.size(), 0);
             m.layers[0].vmaps[0].index();
             return m;
         },
         "No UV textures for this object"},
        {"polygons without surfaces",
         [] {
             Mesh m = fixtures::twoSurfaceObject();
             // The UV map stays intact, so the run gets past the UV list and fails at the
             // surfaces.
             for (auto &p : m.layers[0].polygons) p.surface = lwsim::lwo::kNoTag;
             return m;
         },
         "Cannot initialise surface list"},
    };
    for (const auto &k : cases) {
        HostRun r;
        if (auto mesh = k.object()) r.setObject(std::move(*mesh));
        // The script is empty because no form should appear. The status is still AFUNC_OK: the
        // command reports these failures by message, whereas a missing service gives
        // AFUNC_BADGLOBAL and no message.
        EXPECT_EQ(r.run(""), AFUNC_OK) << k.what;
        EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::error(k.message)})) << k.what;
        EXPECT_FALSE(anyPanelOpened(r)) << k.what;
    }
}

TEST(StartUp, AHostWithoutSaversEndsTheRunFirst) {
    HostRun r;
    r.setObject(fixtures::twoSurfaceObject());
    // Static because the host is handed a pointer to it: an ordinary local declared after `r`
    // would be destroyed before `r`.
    static LWImageUtil noSavers;
    // Copies the host's real table first, so that only the saver count differs and the other
    // functions keep working.
    noSavers = *static_cast<LWImageUtil *>(r.session.host().lookup(LWIMAGEUTIL_GLOBAL, GFUSE_TRANSIENT));
    noSavers.saverCount = [] { return 0; };
    r.session.host().provide(LWIMAGEUTIL_GLOBAL, &noSavers);
    EXPECT_EQ(r.run(""), AFUNC_OK);
    EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::error("Cannot initialise image format list")}));
    EXPECT_FALSE(anyPanelOpened(r));
}

TEST(StartUp, EveryServiceIsRequired) {
    const char *const names[] = {"Image Utility",       "Info Messages 2",  "File Request 2",
                                 "LWXPanel",            "Surface Functions 2", "Scene Objects 3",
                                 "LWM: State Query 3",  "Directory Info"};
    // One service is withdrawn at a time from a fresh host with a valid object, so the failure can
    // only come from that name.
    for (const char *name : names) {
        HostRun r;
        r.setObject(fixtures::twoSurfaceObject());
        r.session.host().withdraw(name);
        EXPECT_EQ(r.run(""), AFUNC_BADGLOBAL) << name;
        EXPECT_TRUE(r.messages().empty()) << name;
        EXPECT_FALSE(anyPanelOpened(r)) << name;
    }
}

// ---- Defaults and the form ----

TEST(Form, DefaultsDrawTheSelectedPolygonsAt256IntoImagesAsBmp) {
    HostRun r;
    r.setObject(fixtures::twoSurfaceObject());
    // Selects the second polygon only. A command that drew the whole object, or simply the first
    // polygon, would not match the reference.
    r.session.selectPolygon(0, 1, true);
    EXPECT_EQ(r.run("press Generate\nok\n"), AFUNC_OK);
    EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kSaved}));
    auto image = r.image();
    ASSERT_TRUE(image) << "uvmap.bmp in the Images folder";
    // Left untouched, so the comparison also ties the form's defaults for size, colours, wrap and
    // marks to those of the reference settings.
    reference::Settings s;
    auto want = drawReference(r, "Texture", s, [](size_t l, size_t p) { return l == 0 && p == 1; });
    EXPECT_EQ(uvtest::differences(*image, want, "defaults"), 0);
}

TEST(Form, CurrentUVMapAndSurfaceAreTheDefaults) {
    // A second map "Mirror" flips u; the current map in Modeler is chosen.
    auto object = [] {
        Mesh m = fixtures::twoSurfaceObject();
        auto &mirror = addMap(m.layers[0], "Mirror", false);
        // The integer division p / 2 gives the column 0, 1 or 2, and p % 2 gives the row. Point 3
        // is in column 1, so u = 1 - 1/2 = 0.5 and v = 1; point 5 is in column 2, so u = 0 and v =
        // 1.
        for (uint32_t p = 0; p < 6; ++p) mirror.add(p, 0, std::array<float, 2>{1.0f - float(p / 2) / 2.0f, float(p % 2)});
        fixtures::finish(m);
        return m;
    };
    // A null map or surface leaves the session without that choice. The wanted polygon shows which
    // surface was the default: 0 has the first surface, 1 has "Right".
    struct Case {
        const char *vmap, *surface;
        std::string wantMap;
        size_t wantPolygon;
    };
    const Case cases[] = {
        {nullptr, nullptr, "Texture", 0},   // first map, first surface
        {"Mirror", nullptr, "Mirror", 0},
        {nullptr, "Right", "Texture", 1},
        {"Mirror", "Right", "Mirror", 1},
        {"Unknown", "Unknown", "Texture", 0},  // not in the lists: the first
    };
    for (const auto &k : cases) {
        HostRun r;
        r.setObject(object());
        if (k.vmap) r.session.setCurrentVMap(lwsim::lwo::kUV, k.vmap);
        if (k.surface) r.session.setCurrentSurface(k.surface);
        // Only the selection mode is changed. The map and surface fields stay as the form opened
        // them, so the image reveals both defaults.
        r.run("set Polygon selection = Based on surface\npress Generate\nok\n");
        auto image = r.image();
        ASSERT_TRUE(image) << k.wantMap;
        auto want = drawReference(r, k.wantMap, {}, [&](size_t, size_t p) { return p == k.wantPolygon; });
        EXPECT_EQ(uvtest::differences(*image, want, k.wantMap), 0) << (k.vmap ? k.vmap : "-") << " " << (k.surface ? k.surface : "-");
    }
}

TEST(Form, OptionsAreKeptForTheNextRun) {
    HostRun r;
    r.setObject(fixtures::twoSurfaceObject());
    r.run("set Image resolution = 64\nset Polygon selection = Entire Object\npress Generate\nok\n");
    ASSERT_TRUE(r.image());
    EXPECT_EQ(r.image()->width, 64);
    // Without this the last run would meet the overwrite question, for which its script has no
    // answer. It also means that an image found later was written by that run.
    std::filesystem::remove(r.dir.file("uvmap.bmp"));
    // Cancelled: what the form shows at Cancel is not kept, the last Generate's options are.
    r.run("set Image resolution = 32\ncancel\n");
    // No polygon is selected, so an image can only be saved if Entire Object was kept. A width of
    // 64 and not 32 shows that the cancelled form was dropped.
    r.run("press Generate\nok\n");
    EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kSaved}));
    ASSERT_TRUE(r.image());
    EXPECT_EQ(r.image()->width, 64) << "resolution and Entire Object kept";
}

// ---- Validation ----

TEST(Validation, MessagesInOrderAndNothingDrawn) {
    struct Case {
        const char *what;
        std::string answers;
        const char *message;  // null: drawn and saved
    };
    // The rejected sizes include 0 and 8193, the first values outside the range. The vertex colour
    // counts only while marks are on. Colours are compared as bytes: 0.5, 0.501 and 0.502 times
    // 255 are 127.5, 127.755 and 128.01, which all round to 128, so those two colours are equal.
    // The last case breaks both rules and expects the colour message alone, which fixes the order
    // of the checks.
    const Case cases[] = {
        {"resolution 0", "set Image resolution = 0\n", kRangeMessage},
        {"resolution 8193", "set Image resolution = 8193\n", kRangeMessage},
        {"resolution -5", "set Image resolution = -5\n", kRangeMessage},
        {"resolution 1 is fine", "set Image resolution = 1\n", nullptr},
        {"foreground equals background, marks off", "set Foreground = 0 0 0\n", kColourMessage},
        {"vertex equals background, marks on", "set Mark vertices = on\nset Vertices = 0 0 0\n", kColourMessage},
        {"vertex equals foreground, marks on", "set Mark vertices = on\nset Vertices = 1 1 1\n", kColourMessage},
        {"vertex equals background, marks off", "set Vertices = 0 0 0\n", nullptr},
        {"colours round to the same byte", "set Background = 0.5 0.5 0.5\nset Foreground = 0.501 0.5 0.502\n",
         kColourMessage},
        {"colours first, then the range", "set Foreground = 0 0 0\nset Image resolution = 0\n", kColourMessage},
    };
    for (const auto &k : cases) {
        HostRun r;
        r.setObject(fixtures::twoSurfaceObject());
        // Entire Object comes first so that the valid cases have something to draw; with nothing
        // selected they would end in the warning that no polygons are mapped.
        r.run("set Polygon selection = Entire Object\n" + k.answers + "press Generate\nok\n");
        if (k.message) {
            EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::error(k.message)})) << k.what;
            EXPECT_FALSE(std::filesystem::exists(r.dir.file("uvmap.bmp"))) << k.what;
        } else {
            EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kSaved})) << k.what;
        }
    }
}

TEST(Validation, AFailedGenerateLeavesTheOptionsAsTheyWere) {
    HostRun r;
    r.setObject(fixtures::twoSurfaceObject());
    // The form holds two changes when Generate fails, a bad resolution and a valid selection mode.
    // Neither may be kept.
    r.run("set Image resolution = 9000\nset Polygon selection = Entire Object\npress Generate\nok\n");
    EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::error(kRangeMessage)}));
    // Gives the second run something to draw in the default mode. If Entire Object had been kept,
    // the other polygon would be drawn too and the pixels would differ.
    r.session.selectPolygon(0, 0, true);
    r.run("press Generate\nok\n");
    ASSERT_TRUE(r.image());
    EXPECT_EQ(r.image()->width, 256);
    auto want = drawReference(r, "Texture", {}, [](size_t, size_t p) { return p == 0; });
    EXPECT_EQ(uvtest::differences(*r.image(), want, "selection kept as Selected polygons"), 0);
}

// ---- The overwrite question ----

TEST(Overwrite, AnsweredBothWays) {
    struct Case {
        const char *answer;
        bool replaced;
    };
    for (const Case k : {Case{"cancel", false}, Case{"ok", true}}) {
        HostRun r;
        r.setObject(fixtures::twoSurfaceObject());
        const std::string path = r.dir.file("uvmap.bmp");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the command looks for the file.
        std::ofstream(path) << "old";
        // The answer line stands between Generate and the closing ok because the question comes up
        // while Generate is being handled.
        r.run(std::string("set Polygon selection = Entire Object\npress Generate\nanswer ") + k.answer + "\nok\n");
        const lwsim::Event *q = r.lastQuestion();
        ASSERT_TRUE(q) << k.answer;
        EXPECT_EQ(q->title, "Warning");
        EXPECT_EQ(q->line1, "The file \"" + path + "\" already exists. Overwrite?");
        EXPECT_EQ(q->answer, k.answer);
        if (k.replaced) {
            // The question is the first message here, so the save report is the last one. That the
            // file can now be read as an image shows that the old text is gone.
            EXPECT_EQ(r.messages().back(), uvtest::kSaved);
            EXPECT_TRUE(r.image());
        } else {
            // A refusal adds no message of its own and leaves the file's content alone.
            EXPECT_EQ(r.messages().size(), 1u) << "only the question";
            EXPECT_EQ(readFile(path), "old");
        }
    }
}

TEST(Overwrite, ConfirmationLastsUntilAnImageIsSaved) {
    HostRun r;
    r.setObject(fixtures::twoSurfaceObject());
    const std::string path = r.dir.file("uvmap.bmp");
    std::ofstream(path) << "old";
    // Confirmed, but nothing selected: nothing saved, so the next Generate does not ask again;
    // after that save it asks again.
    r.run("press Generate\nanswer ok\n"
          "set Polygon selection = Entire Object\npress Generate\n"
          "press Generate\nanswer cancel\nok\n");
    const std::string q = "The file \"" + path + "\" already exists. Overwrite?";
    // Three Generates give four messages: the question and the warning, the save without a
    // question, and the question that is cancelled.
    EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::question(q), uvtest::kNothingMapped, uvtest::kSaved,
                                                  uvtest::question(q)}));
}

// ---- Polygon selection modes ----

// Layer 1 (foreground): "Left", "Right" and a small quad tagged "LEFT"; layer 2 (background):
// a "Left" quad with its own UVs.
Mesh twoLayerObject() {
    // The polygon indices matter to the predicates of the selection tests. In layer 0, polygon 0
    // is "Left", 1 is "Right" and the shape added here is 2; in layer 1 the only polygon is 0.
    Mesh m = fixtures::twoSurfaceObject();
    auto &l1 = m.layers[0];
    const uint32_t a = addPoint(l1, 0, 2), b = addPoint(l1, 1, 2), c = addPoint(l1, 1, 3);
    addPolygon(m, l1, {a, b, c}, "LEFT");
    auto &uv1 = l1.vmaps[0];
    uv1.add(a, 0, std::array<float, 2>{0.1f, 0.9f});
    uv1.add(b, 0, std::array<float, 2>{0.3f, 0.9f});
    uv1.add(c, 0, std::array<float, 2>{0.3f, 0.7f});
    // Layer 1 is finished before this call and its references are not used afterwards: if growing
    // the list moves the layers, `l1` and `uv1` no longer refer to them.
    auto &l2 = addLayer(m, 1);
    // The low bit of i is x and the next bit is y, so the points are (0,0), (1,0), (0,1) and
    // (1,1). The polygon therefore lists 0, 1, 3, 2 to go round the edge; 0, 1, 2, 3 would cross
    // itself.
    for (int i = 0; i < 4; ++i) addPoint(l2, float(i & 1), float(i >> 1));
    addPolygon(m, l2, {0, 1, 3, 2}, "Left");
    auto &uv2 = addMap(l2, "Texture", false);
    // In the same point order: the low bit of the index picks u = 0.6 or 0.9, the next bit v = 0.2
    // or 0.4.
    const float box[4][2] = {{0.6f, 0.2f}, {0.9f, 0.2f}, {0.6f, 0.4f}, {0.9f, 0.4f}};
    for (uint32_t p = 0; p < 4; ++p) uv2.add(p, 0, std::array<float, 2>{box[p][0], box[p][1]});
    fixtures::finish(m);
    return m;
}

TEST(Selection, TheThreeModes) {
    struct Case {
        const char *what;
        const char *answers;
        std::vector<std::pair<int, int>> select;  // (layer, polygon) selected before the run
        std::function<bool(size_t, size_t)> wanted;
    };
    // "Left" has to match "LEFT" as well, so polygons 0 and 2 are drawn, but not the "Left" quad
    // of the background layer. Selecting that quad does not bring it in either. Only Entire Object
    // reaches both layers.
    const Case cases[] = {
        {"selected polygons", "set Polygon selection = Selected polygons\n", {{0, 1}, {0, 2}},
         [](size_t l, size_t p) { return l == 0 && (p == 1 || p == 2); }},
        {"selected polygons: the background layer is not edited", "set Polygon selection = Selected polygons\n",
         {{0, 0}, {1, 0}}, [](size_t l, size_t p) { return l == 0 && p == 0; }},
        {"based on surface, without regard to case",
         "set Polygon selection = Based on surface\nset Surface = Left\n", {},
         [](size_t l, size_t p) { return l == 0 && (p == 0 || p == 2); }},
        {"based on surface ignores the selection", "set Polygon selection = Based on surface\nset Surface = Right\n",
         {{0, 0}}, [](size_t l, size_t p) { return l == 0 && p == 1; }},
        {"entire object: every layer", "set Polygon selection = Entire Object\n", {},
         [](size_t, size_t) { return true; }},
    };
    for (const auto &k : cases) {
        HostRun r;
        r.setObject(twoLayerObject());
        std::string error;
        // Foreground layers are numbered from 1, while selectPolygon and the predicates count from
        // 0: {1} here is layer index 0.
        ASSERT_TRUE(r.session.setForegroundLayers({1}, error)) << error;
        for (auto [l, p] : k.select) r.session.selectPolygon(size_t(l), size_t(p), true);
        r.run(std::string(k.answers) + "press Generate\nok\n");
        EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kSaved})) << k.what;
        auto image = r.image();
        ASSERT_TRUE(image) << k.what;
        auto want = drawReference(r, "Texture", {}, k.wanted);
        EXPECT_EQ(uvtest::differences(*image, want, k.what), 0);
    }
}

TEST(Selection, NothingToDrawSavesNothing) {
    struct Case {
        const char *what;
        const char *answers;
    };
    const Case cases[] = {
        {"no polygon selected", "set Polygon selection = Selected polygons\n"},
        {"the surface only in the background", "set Polygon selection = Based on surface\nset Surface = Right\n"},
    };
    for (const auto &k : cases) {
        HostRun r;
        Mesh m = twoLayerObject();
        // Afterwards the foreground holds only "Left" and "LEFT", and "Right" is used in the
        // background alone. Swapping keeps both surfaces in use, so "Right" can still be chosen in
        // the form.
        std::swap(m.layers[0].polygons[1].surface, m.layers[1].polygons[0].surface);  // "Right" to layer 2
        r.setObject(std::move(m));
        std::string error;
        ASSERT_TRUE(r.session.setForegroundLayers({1}, error)) << error;
        r.run(std::string(k.answers) + "press Generate\nok\n");
        EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kNothingMapped})) << k.what;
        EXPECT_FALSE(std::filesystem::exists(r.dir.file("uvmap.bmp"))) << k.what;
    }
}

// ---- Drawing options through the host ----

TEST(Drawing, BackgroundMarksAndWrapMatchTheReference) {
    // UVs past the right edge (u = 1.1) and a polygon-specific value.
    auto object = [] {
        Mesh m = fixtures::twoSurfaceObject();
        auto &uv = m.layers[0].vmaps[0];
        uv.add(4, 0, std::array<float, 2>{1.1f, 0.0f});
        uv.add(5, 0, std::array<float, 2>{1.1f, 1.0f});
        auto &vmad = addMap(m.layers[0], "Texture", true);
        // Gives point 3 its own UV in polygon 1 only; other polygons at that point keep the value
        // of the point map. Both maps carry the name "Texture", which ties the override to the map
        // being drawn.
        vmad.add(3, 1, std::array<float, 2>{0.4f, 0.6f});
        fixtures::finish(m);
        return m;
    };
    struct Case {
        const char *what;
        std::string answers;
        reference::Settings s;
    };
    // Each case states its options twice, as form answers and as reference settings, and the two
    // must agree. The settings go size, wrap, marks, background, foreground, vertices. A form
    // value of 0.5 is 127.5 of 255 and becomes the byte 128.
    const Case cases[] = {
        {"plain", "", {}},
        {"wrap", "set Wrap drawing = on\n", {256, true}},
        {"marks over a grey background",
         "set Mark vertices = on\nset Background = 0.5 0.5 0.5\nset Foreground = 0 0 1\nset Vertices = 1 1 0\n",
         {256, false, true, {128, 128, 128}, {0, 0, 255}, {255, 255, 0}}},
        {"wrap and marks at 33", "set Image resolution = 33\nset Wrap drawing = on\nset Mark vertices = on\n",
         {33, true, true}},
    };
    for (const auto &k : cases) {
        HostRun r;
        r.setObject(object());
        r.run("set Polygon selection = Entire Object\n" + k.answers + "press Generate\nok\n");
        auto image = r.image();
        ASSERT_TRUE(image) << k.what;
        auto want = drawReference(r, "Texture", k.s, [](size_t, size_t) { return true; });
        EXPECT_EQ(uvtest::differences(*image, want, k.what), 0);
    }
}

// ---- Savers, Save as and failures ----

TEST(Saving, EverySaverThroughSaveAs) {
    struct Case {
        const char *saver, *file;
    };
    // All three formats are lossless, so the saved pixels can be held to the reference exactly.
    const Case cases[] = {{"LW_BMP24(.bmp)", "out.bmp"}, {"LW_TGA24(.tga)", "out.tga"}, {"LW_PNG(.png)", "out.png"}};
    for (const auto &k : cases) {
        HostRun r;
        r.setObject(fixtures::twoSurfaceObject());
        // The file line answers the request that Save as opens, so it has to follow that press
        // directly and come before Generate.
        r.run(std::string("set Polygon selection = Entire Object\nset Image type = ") + k.saver +
              "\npress Save as\nfile " + k.file + "\npress Generate\nok\n");
        EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kSaved})) << k.saver;
        // Shows that the chosen name replaced the default one and that no second file was written.
        EXPECT_FALSE(std::filesystem::exists(r.dir.file("uvmap.bmp"))) << k.saver;
        auto image = r.image(k.file);
        ASSERT_TRUE(image) << k.saver;
        auto want = drawReference(r, "Texture", {}, [](size_t, size_t) { return true; });
        EXPECT_EQ(uvtest::differences(*image, want, k.saver), 0);
    }
}

TEST(Saving, CancelledSaveAsKeepsTheFileName) {
    HostRun r;
    r.setObject(fixtures::twoSurfaceObject());
    // No file line follows Save as, which counts as cancelling the request. The default name stays
    // and no message is shown.
    r.run("set Polygon selection = Entire Object\npress Save as\npress Generate\nok\n");
    EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::kSaved}));
    EXPECT_TRUE(r.image("uvmap.bmp"));
}

TEST(Saving, FailuresShowTheirMessages) {
    {
        // "Images" does not exist: its parent, which does not exist either.
        HostRun r;
        // Replaces the temporary folder set by the HostRun constructor, so it has to come before
        // the run.
        r.session.host().setDirectory("Images", "/nonexistent-uvdrafter-test/Images");
        r.setObject(fixtures::twoSurfaceObject());
        r.run("set Polygon selection = Entire Object\npress Generate\nok\n");
        EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::error("Unable to save file",
                                                                     "/nonexistent-uvdrafter-test/uvmap.bmp")}));
    }
    {
        // A folder too long for the file request.
        HostRun r;
        // The folder name alone has 1100 characters. Unlike a cancelled request, which is silent,
        // this one has to show an error.
        r.session.host().setDirectory("Images", "/nonexistent/" + std::string(1100, 'd') + "/Images");
        r.setObject(fixtures::twoSurfaceObject());
        r.run("press Save as\nok\n");
        EXPECT_EQ(r.messages(), (std::vector<Message>{uvtest::error("Unable to select file to save image")}));
    }
}

}  // namespace
