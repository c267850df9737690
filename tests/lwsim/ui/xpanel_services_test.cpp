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

// Runs a form built from static control and hint tables in the simulated host, with a text script
// acting as the user. The fixture installs the UI services, fetches the panel functions and hangs
// its Options on the form as data under id 0; the callbacks get only the panel, reach that struct
// through it and record what they saw. Tests load a script, post the form, then check the control
// values, the event log and the recorded results. A script has to be loaded before post, because a
// form that finds no more lines is cancelled.
enum {
    ID_MAP = 1, ID_SELECTION, ID_RES, ID_WRAP, ID_MARK, ID_BG, ID_FG, ID_TYPE, ID_FILE, ID_SAVEAS, ID_GENERATE
};

// Ends in a null pointer instead of carrying a count. A control given such a list holds the index
// of the chosen text, so Decal reads back as 1.
const char *const kMaps[] = {"Texture", "Decal", nullptr};
const char *const kModes[] = {"Selected polygons", "Based on surface", "Entire Object", nullptr};
const char *const kTypes[] = {"LW_BMP24(.bmp)", "LW_TGA24(.tga)", "PNG(.png)", nullptr};

struct Options {
    LWXPanelFuncs *xp = nullptr;
    int destroyed = 0;
    int generated = 0;
    int resolutionSeen = 0;
    // Starts at a value that neither answer gives: ok is recorded as 1 and cancel as 0.
    int answer = -1;
    std::string chosen;
    std::vector<unsigned int> changed;
};

Options *optionsOf(LWXPanelID panel);

void onSaveAs(LWXPanelID panel, int) {
    Options *o = optionsOf(panel);
    auto request = reinterpret_cast<LWFileActivateFunc *>(lwsim::Host::globalFunc(LWFILEACTIVATEFUNC_GLOBAL, GFUSE_TRANSIENT));
    // One size is passed for the three buffers, so they have to stay equally long.
    char path[400] = "/data/Images", name[400] = "uvmap.bmp", full[400] = "";
    LWFileReqLocal req{FREQ_SAVE, 0, "Save Image -", "Images", path, name, full, int(sizeof path), nullptr};
    // Both must hold: the request ran, and it ended in a choice. Otherwise the Filename field and
    // chosen stay as they were.
    if (request(LWFILEREQ_VERSION, &req) == AFUNC_OK && req.result == FREQ_CHOSEN) {
        o->chosen = full;
        o->xp->formSet(panel, ID_FILE, full);
    }
}

void onGenerate(LWXPanelID panel, int) {
    Options *o = optionsOf(panel);
    ++o->generated;
    o->resolutionSeen = *static_cast<int *>(o->xp->formGet(panel, ID_RES));
    auto *msg = static_cast<LWMessageFuncs2 *>(lwsim::Host::globalFunc(LWMESSAGEFUNCS2_GLOBAL, GFUSE_TRANSIENT));
    o->answer = msg->okCancel("Warning", "The file \"uvmap.bmp\" already exists. Overwrite?", nullptr);
}

// The row with id 0 ends the table. Scripts address a control by the label in the second column,
// and the type in the third settles what formGet and formSet point at: an int, three doubles or a
// string.
LWXPanelControl kForm[] = {
    {ID_MAP, "UV Map", "iPopChoice"},
    {ID_SELECTION, "Polygon selection", "iChoice"},
    {ID_RES, "Image resolution", "iSliderText"},
    {ID_WRAP, "Wrap drawing", "iBoolean"},
    {ID_MARK, "Mark vertices", "iBoolean"},
    {ID_BG, "Background", "color"},
    {ID_FG, "Foreground", "color"},
    {ID_TYPE, "Image type", "iPopChoice"},
    {ID_FILE, "Filename", "sInfo"},
    {ID_SAVEAS, "Save as", "vButton"},
    {ID_GENERATE, "Generate", "vButton"},
    {0, nullptr, nullptr},
};

// The label for id 0 names the form itself and is the title seen in the log. The XpEND after
// XpH(ID_MARK) closes the enable list, not the table; taken as the end, it would leave the two
// button callbacks below it unattached.
LWXPanelHint kHints[] = {
    XpLABEL(0, "UV Drafter Options"),
    XpSTRLIST(ID_MAP, kMaps),
    XpSTRLIST(ID_SELECTION, kModes),
    XpSTRLIST(ID_TYPE, kTypes),
    XpMIN(ID_RES, 1),
    XpMAX(ID_RES, 8192),
    XpDIVADD(ID_TYPE),             // layout hints and lists are passed over
    XpENABLE_(ID_WRAP), XpH(ID_MARK), XpEND,
    XpBUTNOTIFY(ID_SAVEAS, onSaveAs),
    XpBUTNOTIFY(ID_GENERATE, onGenerate),
    XpEND,
};

class XPanelTest : public ::testing::Test {
protected:
    XPanelTest() {
        lwsim::installUiServices(host);
        xp = static_cast<LWXPanelFuncs *>(lwsim::Host::globalFunc(LWXPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
        options.xp = xp;
    }
    // The form of the UV drafter, its hints given and its data the test's options.
    LWXPanelID makeForm() {
        LWXPanelID form = xp->create(LWXP_FORM, kForm);
        // ASSERT_ returns without a value and cannot be used in a function that returns a panel,
        // hence the expectation followed by an explicit return.
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        xp->hint(form, 0, kHints);
        xp->setData(form, 0, &options);
        return form;
    }
    void script(const char *text) { ASSERT_FALSE(host.user().load(text).has_value()) << text; }
    int integer(LWXPanelID p, unsigned int id) {
        const void *v = xp->formGet(p, id);
        // A missing control or a button yields null; the odd number then fails the comparison
        // instead of the test reading through a null pointer.
        return v ? *static_cast<const int *>(v) : -12345;
    }
    void setInteger(LWXPanelID p, unsigned int id, int value) { xp->formSet(p, id, &value); }
    std::string text(LWXPanelID p, unsigned int id) {
        const void *v = xp->formGet(p, id);
        return v ? static_cast<const char *>(v) : "(none)";
    }
    std::array<double, 3> vec(LWXPanelID p, unsigned int id) {
        const auto *v = static_cast<const double *>(xp->formGet(p, id));
        return v ? std::array<double, 3>{v[0], v[1], v[2]} : std::array<double, 3>{-1, -1, -1};
    }
    lwsim::Host host;
    LWXPanelFuncs *xp = nullptr;
    Options options;
};

Options *optionsOf(LWXPanelID panel) {
    auto *xp = static_cast<LWXPanelFuncs *>(lwsim::Host::globalFunc(LWXPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
    return static_cast<Options *>(xp->getData(panel, 0));
}

TEST_F(XPanelTest, FormRoundTrip) {
    ASSERT_NE(xp, nullptr);
    EXPECT_GT(xp->version, 0);
    ASSERT_NE(xp->drawf, nullptr);
    LWXPanelID form = makeForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(xp->getData(form, 0), &options);
    // The server shows its options.
    setInteger(form, ID_RES, 256);
    setInteger(form, ID_TYPE, 0);
    double white[3] = {1, 1, 1};
    xp->formSet(form, ID_FG, white);
    char file[] = "/data/Images/uvmap.bmp";
    xp->formSet(form, ID_FILE, file);
    EXPECT_EQ(integer(form, ID_RES), 256);
    EXPECT_EQ(text(form, ID_FILE), "/data/Images/uvmap.bmp");

    // The order matters: the file line answers the request that Save as opens, "answer ok" answers
    // the question that Generate asks, and the last ok closes the form. Choices are given as texts
    // and read back below as indexes, Entire Object as 2.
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
    EXPECT_EQ(integer(form, ID_MAP), 1);
    EXPECT_EQ(integer(form, ID_SELECTION), 2);
    // The range is the server's to check (its own message names it).
    EXPECT_EQ(integer(form, ID_RES), 8193);
    EXPECT_EQ(integer(form, ID_WRAP), 1);
    EXPECT_EQ(integer(form, ID_MARK), 0);
    EXPECT_EQ(vec(form, ID_BG), (std::array<double, 3>{0.5, 0, 1}));
    EXPECT_EQ(vec(form, ID_FG), (std::array<double, 3>{1, 1, 1}));
    EXPECT_EQ(integer(form, ID_TYPE), 2);
    EXPECT_EQ(options.chosen, "/out/template.png");
    EXPECT_EQ(text(form, ID_FILE), "/out/template.png");
    EXPECT_EQ(options.generated, 1);
    // Generate ran while the form was still open, so 8193 here shows that a script line changes
    // the control at once, not when ok closes the form.
    EXPECT_EQ(options.resolutionSeen, 8193);
    EXPECT_EQ(options.answer, 1);
    auto opens = host.log().ofKind(EventKind::PanelOpen);
    // The form and the file request count as opened panels; the overwrite question does not.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].title, "UV Drafter Options");
    EXPECT_EQ(opens[1].title, "Save Image -");
    xp->destroy(form);
}

TEST_F(XPanelTest, CancelAndCancelByDefault) {
    LWXPanelID form = makeForm();
    script("set Image resolution = 512\ncancel\n");
    EXPECT_EQ(xp->post(form), 0);
    EXPECT_EQ(integer(form, ID_RES), 512);
    // The script is used up, so the form cancels by itself and leaves a note with its title. The
    // explicit cancel before it left none, and did not take back the 512 either.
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

TEST_F(XPanelTest, ReadOnlyAndUnknownAreErrors) {
    LWXPanelID form = makeForm();
    // In order: an info control cannot be set by the user, Resolution is not the full label, 255
    // is refused for a colour, and a button takes no value. The ok after the bad line does not
    // make post return 1.
    const char *scripts[] = {
        "set Filename = /tmp/x.bmp\nok\n",
        "set Resolution = 5\nok\n",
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

LWXPRefreshCode noteChange(LWXPanelID panel, unsigned int cid, unsigned int vid, int event) {
    Options *o = optionsOf(panel);
    // Keeps value changes of the control itself and drops other events, so changed gets one id for
    // each set line, in script order.
    if (vid == cid && event == LWXPEVENT_VALUE) o->changed.push_back(cid);
    return LWXPRC_NONE;
}

void noteDestroyed(void *data) { ++static_cast<Options *>(data)->destroyed; }

TEST_F(XPanelTest, ChangeAndDestroyNotesAndNewItems) {
    LWXPanelID form = makeForm();
    LWXPanelHint notes[] = {XpCHGNOTIFY(noteChange), XpDESTROYNOTIFY(noteDestroyed), XpLABEL(ID_MARK, "Dots"), XpEND};
    // A second hint call adds to the first: the lists from kHints still work, while Mark vertices
    // now answers to Dots.
    xp->hint(form, 0, notes);
    script("set UV Map = Decal\nset Dots = 1\nok\n");
    EXPECT_EQ(xp->post(form), 1);
    EXPECT_EQ(options.changed, (std::vector<unsigned int>{ID_MAP, ID_MARK}));
    const char *const fewer[] = {"Only", nullptr};
    LWXPanelHint items[] = {XpSTRLIST(ID_MAP, fewer), XpEND};
    xp->hint(form, 0, items);
    EXPECT_EQ(integer(form, ID_MAP), 0);  // index 1 is gone
    script("set UV Map = Decal\n");
    EXPECT_EQ(xp->post(form), 0);
    xp->destroy(form);
    EXPECT_EQ(options.destroyed, 1);
}

TEST_F(XPanelTest, ValuesOfTheWrongKindOrNoControlYieldNothing) {
    LWXPanelID form = makeForm();
    char name[] = "name";
    xp->formSet(form, ID_FILE, name);
    EXPECT_EQ(text(form, ID_FILE), "name");
    EXPECT_EQ(xp->formGet(form, 999), nullptr);
    EXPECT_EQ(xp->formGet(form, ID_GENERATE), nullptr);  // a button holds no value
    xp->formSet(form, ID_RES, nullptr);                   // ignored
    EXPECT_EQ(integer(form, ID_RES), 0);
    setInteger(form, ID_RES, 3);
    EXPECT_EQ(integer(form, ID_RES), 3);
    EXPECT_EQ(xp->getData(form, ID_RES), nullptr);  // controls keep no data of their own
    EXPECT_EQ(xp->getData(nullptr, 0), nullptr);
}

TEST_F(XPanelTest, BadTablesAreRefused) {
    LWXPanelControl twice[] = {{1, "A", "integer"}, {1, "B", "float"}, {0, nullptr, nullptr}};
    LWXPanelControl badClass[] = {{1, "A", "noSuchClass"}, {0, nullptr, nullptr}};
    LWXPanelControl noClass[] = {{1, "A", nullptr}, {0, nullptr, nullptr}};
    LWXPanelControl empty[] = {{0, nullptr, nullptr}};
    EXPECT_EQ(xp->create(LWXP_FORM, twice), nullptr);
    EXPECT_EQ(xp->create(LWXP_FORM, badClass), nullptr);
    EXPECT_EQ(xp->create(LWXP_FORM, noClass), nullptr);
    EXPECT_EQ(xp->create(LWXP_FORM, nullptr), nullptr);
    // The table itself is acceptable, as the next line shows, so the refusal comes from the view
    // type alone.
    EXPECT_EQ(xp->create(LWXP_VIEW, empty), nullptr);  // view panels are not offered
    EXPECT_NE(xp->create(LWXP_FORM, empty), nullptr);
}

TEST_F(XPanelTest, NonModalFormDrivenThroughTheApi) {
    LWXPanelID form = makeForm();
    // open returns with the form still up and needs no script; the value is then changed through
    // UiServices.
    EXPECT_EQ(xp->open(form), 1);
    auto *ui = lwsim::UiServices::of(host);
    lwsim::Panel *panel = ui->findPanel("UV Drafter Options");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isForm());
    EXPECT_TRUE(panel->open);
    EXPECT_TRUE(ui->set(*panel, "Image resolution", "64"));
    EXPECT_EQ(integer(form, ID_RES), 64);
    xp->destroy(form);
    EXPECT_EQ(ui->findPanel("UV Drafter Options"), nullptr);
}

}  // namespace
