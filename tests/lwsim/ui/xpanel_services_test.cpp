// "LWXPanel": a form like the UV drafter's options, driven by the scripted user.
#include "lwhost/files.h"
#include "lwhost/messages.h"
#include "lwhost/module.h"
#include "lwhost/xpanel.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lwsim::EventKind;

enum {
    ID_MAP = 1, ID_SELECTION, ID_RES, ID_WRAP, ID_MARK, ID_BG, ID_FG, ID_TYPE, ID_FILE, ID_SAVEAS, ID_GENERATE
};

const char *const kMaps[] = {"Texture", "Decal", nullptr};
const char *const kModes[] = {"Selected polygons", "Based on surface", "Entire Object", nullptr};
const char *const kTypes[] = {"LW_BMP24(.bmp)", "LW_TGA24(.tga)", "PNG(.png)", nullptr};

struct Options {
    LWXPanelFuncs *xp = nullptr;
    int generated = 0;
    int resolutionSeen = 0;
    int answer = -1;
    std::string chosen;
    std::vector<unsigned int> changed;
};

void onSaveAs(LWXPanelID panel, unsigned int, void *data) {
    auto *o = static_cast<Options *>(data);
    auto request = reinterpret_cast<LWFileActivateFunc *>(lwsim::Host::globalFunc(LWFILEACTIVATEFUNC_GLOBAL, GFUSE_TRANSIENT));
    char path[400] = "/data/Images", name[400] = "uvmap.bmp", full[400] = "";
    LWFileReqLocal req{FREQ_SAVE, 0, "Save Image -", "Images", path, name, full, int(sizeof path), nullptr};
    if (request(LWFILEREQ_VERSION, &req) == AFUNC_OK && req.result == FREQ_CHOSEN) {
        o->chosen = full;
        o->xp->setText(panel, ID_FILE, full);
    }
}

void onGenerate(LWXPanelID panel, unsigned int, void *data) {
    auto *o = static_cast<Options *>(data);
    ++o->generated;
    o->resolutionSeen = o->xp->getInt(panel, ID_RES);
    auto *msg = static_cast<LWMessageFuncs2 *>(lwsim::Host::globalFunc(LWMESSAGEFUNCS2_GLOBAL, GFUSE_TRANSIENT));
    o->answer = msg->okCancel("Warning", "The file \"uvmap.bmp\" already exists. Overwrite?", nullptr);
}

const LWXPanelControl kForm[] = {
    {ID_MAP, "UV Map", XPK_POPUP, kMaps},
    {ID_SELECTION, "Polygon selection", XPK_CHOICE, kModes},
    {ID_RES, "Image resolution", XPK_INTEGER, nullptr, 1, 8192},
    {ID_WRAP, "Wrap drawing", XPK_BOOL},
    {ID_MARK, "Mark vertices", XPK_BOOL},
    {ID_BG, "Background", XPK_COLOR},
    {ID_FG, "Foreground", XPK_COLOR},
    {ID_TYPE, "Image type", XPK_POPUP, kTypes},
    {ID_FILE, "Filename", XPK_INFO},
    {ID_SAVEAS, "Save as", XPK_BUTTON, nullptr, 0, 0, onSaveAs},
    {ID_GENERATE, "Generate", XPK_BUTTON, nullptr, 0, 0, onGenerate},
};
constexpr int kFormCount = static_cast<int>(std::size(kForm));

class XPanelTest : public ::testing::Test {
protected:
    XPanelTest() {
        lwsim::installUiServices(host);
        xp = static_cast<LWXPanelFuncs *>(lwsim::Host::globalFunc(LWXPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
        options.xp = xp;
    }
    void script(const char *text) { ASSERT_FALSE(host.user().load(text).has_value()) << text; }
    std::string text(LWXPanelID p, unsigned int id) {
        char buf[512];
        xp->getText(p, id, buf, sizeof buf);
        return buf;
    }
    std::array<double, 3> vec(LWXPanelID p, unsigned int id) {
        double v[3];
        xp->getVec(p, id, v);
        return {v[0], v[1], v[2]};
    }
    lwsim::Host host;
    LWXPanelFuncs *xp = nullptr;
    Options options;
};

TEST_F(XPanelTest, FormRoundTrip) {
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->version, LWXPANELS_VERSION);
    LWXPanelID form = xp->create("UV Drafter Options", kForm, kFormCount, &options);
    ASSERT_NE(form, nullptr);
    // The server shows its options.
    xp->setInt(form, ID_RES, 256);
    xp->setInt(form, ID_TYPE, 0);
    const double white[3] = {1, 1, 1};
    xp->setVec(form, ID_FG, white);
    xp->setText(form, ID_FILE, "/data/Images/uvmap.bmp");
    EXPECT_EQ(xp->getInt(form, ID_RES), 256);
    EXPECT_EQ(text(form, ID_FILE), "/data/Images/uvmap.bmp");

    script(R"(set UV Map = Decal
set Polygon selection = Entire Object
set Image resolution = 8193
set Wrap drawing = on
set Background = 0.5 0 1
set Image type = PNG(.png)
press Save as
file /out/template.png
press Generate
answer ok
ok
)");
    EXPECT_EQ(xp->post(form), 1);
    EXPECT_TRUE(host.user().empty());
    EXPECT_TRUE(host.log().ofKind(EventKind::Error).empty());
    EXPECT_EQ(xp->getInt(form, ID_MAP), 1);
    EXPECT_EQ(xp->getInt(form, ID_SELECTION), 2);
    // The range is the server's to check (its own message names it).
    EXPECT_EQ(xp->getInt(form, ID_RES), 8193);
    EXPECT_EQ(xp->getInt(form, ID_WRAP), 1);
    EXPECT_EQ(xp->getInt(form, ID_MARK), 0);
    EXPECT_EQ(vec(form, ID_BG), (std::array<double, 3>{0.5, 0, 1}));
    EXPECT_EQ(vec(form, ID_FG), (std::array<double, 3>{1, 1, 1}));
    EXPECT_EQ(xp->getInt(form, ID_TYPE), 2);
    EXPECT_EQ(options.chosen, "/out/template.png");
    EXPECT_EQ(text(form, ID_FILE), "/out/template.png");
    EXPECT_EQ(options.generated, 1);
    EXPECT_EQ(options.resolutionSeen, 8193);
    EXPECT_EQ(options.answer, 1);
    auto opens = host.log().ofKind(EventKind::PanelOpen);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].title, "UV Drafter Options");
    EXPECT_EQ(opens[1].title, "Save Image -");
    xp->destroy(form);
}

TEST_F(XPanelTest, CancelAndCancelByDefault) {
    LWXPanelID form = xp->create("UV Drafter Options", kForm, kFormCount, &options);
    script("set Image resolution = 512\ncancel\n");
    EXPECT_EQ(xp->post(form), 0);
    EXPECT_EQ(xp->getInt(form, ID_RES), 512);
    EXPECT_EQ(xp->post(form), 0);
    auto notes = host.log().ofKind(EventKind::Note);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, "UV Drafter Options");
    // A Generate whose question finds no answer: the question is cancelled, then the form.
    host.log().clear();
    script("press Generate\n");
    EXPECT_EQ(xp->post(form), 0);
    EXPECT_EQ(options.answer, 0);
    EXPECT_EQ(host.log().ofKind(EventKind::Note).size(), 2u);
}

TEST_F(XPanelTest, ReadOnlyUnknownAndGhostedAreErrors) {
    LWXPanelID form = xp->create("UV Drafter Options", kForm, kFormCount, &options);
    xp->ghost(form, ID_SELECTION, 1);
    const char *scripts[] = {
        "set Filename = /tmp/x.bmp\nok\n",
        "set Resolution = 5\nok\n",
        "set Polygon selection = 1\nok\n",
        "set Background = 0 0 255\nok\n",
        "set Generate = 1\nok\n",
    };
    for (const char *s : scripts) {
        host.log().clear();
        host.user().clear();
        script(s);
        EXPECT_EQ(xp->post(form), 0) << s;
        EXPECT_EQ(host.log().ofKind(EventKind::Error).size(), 1u) << s;
    }
    EXPECT_EQ(options.generated, 0);
    EXPECT_EQ(text(form, ID_FILE), "");
    EXPECT_EQ(vec(form, ID_BG), (std::array<double, 3>{0, 0, 0}));
}

TEST_F(XPanelTest, ChangeEventAndItems) {
    LWXPanelID form = xp->create("UV Drafter Options", kForm, kFormCount, &options);
    xp->setChangeEvent(form, [](LWXPanelID, unsigned int cid, void *data) {
        static_cast<Options *>(data)->changed.push_back(cid);
    });
    script("set UV Map = Decal\nset Mark vertices = 1\nok\n");
    EXPECT_EQ(xp->post(form), 1);
    EXPECT_EQ(options.changed, (std::vector<unsigned int>{ID_MAP, ID_MARK}));
    const char *const fewer[] = {"Only", nullptr};
    xp->setItems(form, ID_MAP, fewer);
    EXPECT_EQ(xp->getInt(form, ID_MAP), 0);  // index 1 is gone
    script("set UV Map = Decal\n");
    EXPECT_EQ(xp->post(form), 0);
}

TEST_F(XPanelTest, AccessorsOfTheWrongKindYieldNothing) {
    LWXPanelID form = xp->create("UV Drafter Options", kForm, kFormCount, &options);
    xp->setText(form, ID_FILE, "name");
    EXPECT_EQ(xp->getInt(form, ID_FILE), 0);
    EXPECT_EQ(text(form, ID_RES), "");
    EXPECT_EQ(vec(form, ID_RES), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(xp->getInt(form, 999), 0);
    xp->setFloat(form, ID_RES, 3.0);
    EXPECT_EQ(xp->getInt(form, ID_RES), 3);
    EXPECT_DOUBLE_EQ(xp->getFloat(form, ID_RES), 3.0);
}

TEST_F(XPanelTest, BadTablesAreRefused) {
    const LWXPanelControl zeroId[] = {{0, "A", XPK_INTEGER}};
    const LWXPanelControl twice[] = {{1, "A", XPK_INTEGER}, {1, "B", XPK_FLOAT}};
    const LWXPanelControl badKind[] = {{1, "A", 99}};
    EXPECT_EQ(xp->create("F", zeroId, 1, nullptr), nullptr);
    EXPECT_EQ(xp->create("F", twice, 2, nullptr), nullptr);
    EXPECT_EQ(xp->create("F", badKind, 1, nullptr), nullptr);
    EXPECT_EQ(xp->create("F", nullptr, 2, nullptr), nullptr);
    EXPECT_EQ(xp->create("F", zeroId, -1, nullptr), nullptr);
    EXPECT_NE(xp->create("Empty", nullptr, 0, nullptr), nullptr);
}

TEST_F(XPanelTest, NonModalFormDrivenThroughTheApi) {
    LWXPanelID form = xp->create("UV Drafter Options", kForm, kFormCount, &options);
    EXPECT_EQ(xp->open(form), 1);
    auto *ui = lwsim::UiServices::of(host);
    lwsim::Panel *panel = ui->findPanel("UV Drafter Options");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isForm());
    EXPECT_TRUE(ui->set(*panel, "Image resolution", "64"));
    EXPECT_EQ(xp->getInt(form, ID_RES), 64);
    xp->close(form);
    EXPECT_FALSE(panel->open);
}

}  // namespace
