// Read-write-read of every scene of the shared test data: the model survives, an unchanged
// scene is written back byte for byte, and a changed one is written so that reading it
// gives the changed model.
#include "lwsim/formats/lws/lws_reader.h"
#include "lwsim/formats/lws/lws_writer.h"
#include "scene_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace lwsim;

namespace {

fs::path testdata() {
    const char *d = std::getenv("LW_TESTDATA");
    return d ? fs::path(d) / "lws" : fs::path("tests/data/lws");
}

std::vector<fs::path> scenes() {
    std::vector<fs::path> out;
    for (const auto &e : fs::directory_iterator(testdata()))
        if (e.path().extension() == ".lws") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string idOrZeroName(const Item *i) { return i ? i->name() : std::string(); }

void readOk(Scene &scene, const std::string &text, const std::string &name) {
    const lws::ReadResult r = lws::readSceneText(scene, text, name);
    ASSERT_TRUE(r.ok) << r.error;
}

class SceneFiles : public ::testing::TestWithParam<fs::path> {};

TEST(SceneFilesPresent, EveryKindOfSceneIsThere) {
    // The table below runs over these; an empty folder would make it pass without a check.
    EXPECT_GE(scenes().size(), 18u);
}

TEST_P(SceneFiles, UnchangedSceneIsWrittenBackByteForByte) {
    const std::string text = slurp(GetParam());
    Scene scene;
    readOk(scene, text, GetParam().string());
    EXPECT_EQ(lws::writeSceneText(scene), text);
}

TEST_P(SceneFiles, WrittenSceneReadsBackToTheSameModel) {
    const std::string text = slurp(GetParam());
    Scene a;
    readOk(a, text, GetParam().string());
    ASSERT_GT(a.itemCount(), 0u);
    const std::string written = lws::writeSceneText(a);
    Scene b;
    readOk(b, written, "written.lws");
    scenecheck::expectSameScene(a, b);
}

// Every modeled value changed: the writer must regenerate each line from the model.
void changeEverything(Scene &s) {
    SceneSettings st = s.settings();
    st.firstFrame += 2;
    st.lastFrame += 7;
    st.framesPerSecond = 25;
    s.setSettings(st);
    for (Item *item : s.allItems()) {
        item->setPivot({0.25, -1.5, 3});
        item->setPivotRotation({0.1, 0.2, -0.3});
        item->setLockedChannels(0x15);
        item->setVisibility(3);
        item->setColor(2);
        if (item->kind() == ItemKind::Light) {
            item->setName(item->name() + " moved");
            LightSettings l = item->light();
            l.intensity = 0.5;
            l.color = {0.5, 0.25, 1};
            l.coneAngle = 12.5;
            item->setLight(l);
        }
        if (item->kind() == ItemKind::Camera) {
            CameraSettings c = item->camera();
            c.zoom = 1.75;
            c.frameWidth = 320;
            c.frameHeight = 200;
            item->setCamera(c);
        }
        for (int c = 0; c < kMotionChannels; ++c) {
            Envelope &env = item->motionChannel(c).envelope();
            env.addKey(2.5, 0.125 * c, SHAPE_LINE);
            env.setBehaviors(BEH_REPEAT, BEH_OFFSET);
        }
    }
}

TEST_P(SceneFiles, ChangedSceneIsWrittenFromTheModel) {
    const std::string text = slurp(GetParam());
    Scene a;
    readOk(a, text, GetParam().string());
    changeEverything(a);
    std::vector<std::string> warnings;
    const std::string written = lws::writeSceneText(a, &warnings);
    EXPECT_NE(written, text);
    Scene b;
    readOk(b, written, "written.lws");
    scenecheck::expectSameScene(a, b);
}

TEST_P(SceneFiles, LinesTheModelDoesNotHoldStayInPlace) {
    // Every line of the file that is not a modeled one is in the changed scene's text too, in
    // the same order.
    const std::string text = slurp(GetParam());
    Scene a;
    readOk(a, text, GetParam().string());
    changeEverything(a);
    const std::string written = lws::writeSceneText(a);
    auto lines = [](const std::string &t) {
        std::vector<std::string> out;
        std::istringstream in(t);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    const auto w = lines(written);
    size_t at = 0;
    int missing = 0;
    for (const std::string &l : lines(text)) {
        // Kept lines: ones no modeled keyword starts; a few kinds are checked here.
        if (l.rfind("RenderRangeType", 0) && l.rfind("ViewConfiguration", 0) && l.rfind("ShadowOptions", 0) &&
            l.rfind("Plugin CameraHandler", 0) && l.rfind("AmbientColor", 0))
            continue;
        auto it = std::find(w.begin() + long(at), w.end(), l);
        if (it == w.end()) ++missing;
        else at = size_t(it - w.begin());
    }
    EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Testdata, SceneFiles, ::testing::ValuesIn(scenes()), [](const auto &info) {
    std::string n = info.param.stem().string();
    for (char &c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Values the files hold, read as the host reads them.
TEST(SceneValues, MoveXHoldsItsKeysSettingsAndIds) {
    Scene s;
    readOk(s, slurp(testdata() / "move_x.lws"), "move_x.lws");
    EXPECT_EQ(s.formatVersion(), 5);
    EXPECT_EQ(s.settings().firstFrame, 1);
    EXPECT_EQ(s.settings().lastFrame, 60);
    EXPECT_EQ(s.settings().currentFrame, 40);
    EXPECT_EQ(s.settings().framesPerSecond, 30);
    ASSERT_EQ(s.objects().size(), 1u);
    ASSERT_EQ(s.lights().size(), 1u);
    ASSERT_EQ(s.cameras().size(), 1u);
    const Item &cube = *s.objects()[0];
    EXPECT_EQ(cube.name(), "simple_cube");
    EXPECT_EQ(cube.object().path, "simple_cube.lwo");
    const Envelope &x = cube.motionChannel(0).envelope();
    ASSERT_EQ(x.keys().size(), 3u);
    EXPECT_EQ(x.keys()[1].value, 2.0691125392913818);
    EXPECT_DOUBLE_EQ(x.keys()[1].time, 2.0 / 3.0);
    EXPECT_EQ(x.keys()[0].p[4], 2.0682507681379909);
    EXPECT_EQ(x.keys()[2].p[3], -4.4421274232050125);
    EXPECT_EQ(x.postBehavior(), BEH_CONSTANT);
    EXPECT_EQ(cube.motionChannel(6).envelope().keys()[0].value, 0.97975808382034302);
    ASSERT_TRUE(cube.colorRgb());
    EXPECT_EQ((*cube.colorRgb())[1], 0.878431);
    EXPECT_EQ(s.lights()[0]->name(), "Light");
    EXPECT_EQ(s.cameras()[0]->name(), "Camera");
}

TEST(SceneValues, OlderFormReadsToTheSameMotion) {
    // The same motion in three versions of the format: the key values and times agree to the
    // seven digits the oldest one stores.
    Scene now, v3, v2;
    readOk(now, slurp(testdata() / "move_x.lws"), "move_x.lws");
    readOk(v3, slurp(testdata() / "move_x_oldformat_6.lws"), "move_x_oldformat_6.lws");
    readOk(v2, slurp(testdata() / "move_x_oldformat_56.lws"), "move_x_oldformat_56.lws");
    EXPECT_EQ(v2.formatVersion(), 2);
    for (const Scene *old : {&v3, &v2})
        for (ItemKind k : {ItemKind::Object, ItemKind::Light, ItemKind::Camera}) {
            ASSERT_EQ(old->itemsOf(k).size(), now.itemsOf(k).size());
            const Item &a = *now.itemsOf(k)[0], &b = *old->itemsOf(k)[0];
            EXPECT_EQ(a.name(), b.name());
            for (int c = 0; c < (k == ItemKind::Camera && old == &v2 ? 6 : 9); ++c) {
                const auto &ka = a.motionChannel(c).envelope().keys(), &kb = b.motionChannel(c).envelope().keys();
                ASSERT_EQ(ka.size(), kb.size()) << a.name() << " channel " << c;
                for (size_t i = 0; i < ka.size(); ++i) {
                    EXPECT_NEAR(ka[i].value, kb[i].value, 5e-6 * std::max(1.0, std::fabs(ka[i].value))) << a.name() << " channel " << c;
                    EXPECT_NEAR(ka[i].time, kb[i].time, 1e-6) << a.name() << " channel " << c;
                }
            }
        }
}

TEST(SceneValues, QuickDrawMotionAgreesInBothForms) {
    // Every channel of every item, sampled over the animation: the numeric form (seven digits,
    // angles in degrees) gives the same curves as the item-ID form.
    Scene ids, numbers;
    readOk(ids, slurp(testdata() / "QuickDraw v.2.2.lws"), "QuickDraw v.2.2.lws");
    readOk(numbers, slurp(testdata() / "QuickDraw v.2.2_oldformat_56.lws"), "QuickDraw v.2.2_oldformat_56.lws");
    int samples = 0;
    for (ItemKind k : {ItemKind::Object, ItemKind::Light, ItemKind::Camera}) {
        ASSERT_EQ(ids.itemsOf(k).size(), numbers.itemsOf(k).size());
        for (size_t i = 0; i < ids.itemsOf(k).size(); ++i)
            for (int c = 0; c < (k == ItemKind::Camera ? 6 : kMotionChannels); ++c) {
                const Envelope &a = ids.itemsOf(k)[i]->motionChannel(c).envelope();
                const Envelope &b = numbers.itemsOf(k)[i]->motionChannel(c).envelope();
                EXPECT_EQ(a.keys().size(), b.keys().size()) << ids.itemsOf(k)[i]->name() << " channel " << c;
                for (double t = 0; t < 3; t += 0.1, ++samples)
                    EXPECT_NEAR(a.evaluate(t), b.evaluate(t), 1e-5) << ids.itemsOf(k)[i]->name() << " channel " << c << " t " << t;
            }
    }
    EXPECT_GT(samples, 4000);
}

TEST(SceneValues, QuickDrawParentsAndGoalsInBothForms) {
    // The same rig in the item-ID form (version 3) and the numeric form (version 2).
    Scene ids, numbers;
    readOk(ids, slurp(testdata() / "QuickDraw v.2.2.lws"), "QuickDraw v.2.2.lws");
    readOk(numbers, slurp(testdata() / "QuickDraw v.2.2_oldformat_56.lws"), "QuickDraw v.2.2_oldformat_56.lws");
    ASSERT_EQ(ids.objects().size(), numbers.objects().size());
    ASSERT_GE(ids.objects().size(), 16u);
    int parents = 0, goals = 0;
    for (size_t i = 0; i < ids.objects().size(); ++i) {
        const Item &a = *ids.objects()[i], &b = *numbers.objects()[i];
        EXPECT_EQ(idOrZeroName(a.parent()), idOrZeroName(b.parent())) << a.name();
        EXPECT_EQ(idOrZeroName(a.goal()), idOrZeroName(b.goal())) << a.name();
        parents += a.parent() != nullptr;
        goals += a.goal() != nullptr;
    }
    EXPECT_GE(parents, 14);
    EXPECT_EQ(goals, 4);
    // "ParentItem 1000000e" of the first object: the 15th object, the master handle.
    ASSERT_TRUE(ids.objects()[0]->parent());
    EXPECT_EQ(ids.objects()[0]->parent()->name(), "Quick Draw == HANDLE == MASTER");
    // "GoalObject 16" of the first magnet: the 16th object.
    ASSERT_TRUE(ids.objects()[10]->goal());
    EXPECT_EQ(ids.objects()[10]->goal(), ids.objects()[15].get());
}

}  // namespace
