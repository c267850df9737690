// "LWPanelServices" driven by the scripted user, read back through the C record.
#include "lwhost/items.h"
#include "lwhost/panels.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using lwsim::EventKind;
using lwsim::UserAction;

// A scene of two objects (bones under each), a light and no cameras, as "LW Item Info 2" lists it.
struct FakeItem {
    uintptr_t id;
    LWItemType type;
    uintptr_t owner;  // bones
    const char *name;
};
const FakeItem kItems[] = {
    {0x10000000, LWI_OBJECT, 0, "Body"},     {0x10000001, LWI_OBJECT, 0, "Null"},
    {0x20000000, LWI_LIGHT, 0, "Light"},     {0x40000000, LWI_BONE, 0x10000000, "Hip"},
    {0x40000001, LWI_BONE, 0x10000000, "Knee"}, {0x40010000, LWI_BONE, 0x10000001, "Tail"},
};
LWItemID idOf(uintptr_t v) { return reinterpret_cast<LWItemID>(v); }
const FakeItem *itemOf(LWItemID id) {
    for (const auto &i : kItems)
        if (idOf(i.id) == id) return &i;
    return nullptr;
}
LWItemID findFrom(size_t start, LWItemType type, uintptr_t owner) {
    for (size_t i = start; i < std::size(kItems); ++i)
        if (kItems[i].type == type && kItems[i].owner == owner) return idOf(kItems[i].id);
    return LWITEM_NULL;
}
LWItemID fakeFirst(LWItemType type, LWItemID owner) {
    return findFrom(0, type, type == LWI_BONE ? reinterpret_cast<uintptr_t>(owner) : 0);
}
LWItemID fakeNext(LWItemID item) {
    const FakeItem *it = itemOf(item);
    return it ? findFrom(static_cast<size_t>(it - kItems) + 1, it->type, it->owner) : LWITEM_NULL;
}
const char *fakeName(LWItemID item) {
    const FakeItem *it = itemOf(item);
    return it ? it->name : nullptr;
}
LWItemInfo gFakeItemInfo = {.first = fakeFirst, .next = fakeNext, .name = fakeName};

class PanelTest : public ::testing::Test {
protected:
    PanelTest() {
        lwsim::installUiServices(host);
        host.provide(LWITEMINFO_GLOBAL, &gFakeItemInfo);
        pf = static_cast<LWPanelFuncs *>(lwsim::Host::globalFunc(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
        ui = lwsim::UiServices::of(host);
    }
    void script(const char *text) { ASSERT_FALSE(host.user().load(text).has_value()) << text; }
    LWControlID add(LWPanelID p, const char *kind, const char *label, LWPanControlDesc desc = {}) {
        LWControlID c = pf->addControl(p, kind, &desc, label);
        EXPECT_NE(c, nullptr) << kind;
        return c;
    }
    std::string text(LWControlID c) {
        char buf[256];
        pf->getText(c, buf, sizeof buf);
        return buf;
    }
    std::vector<lwsim::Event> events(EventKind kind) { return host.log().ofKind(kind); }

    lwsim::Host host;
    LWPanelFuncs *pf = nullptr;
    lwsim::UiServices *ui = nullptr;
};

TEST_F(PanelTest, RecordIsProvided) {
    ASSERT_NE(pf, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(pf->version, 1);
    EXPECT_EQ(pf->addControl(pf->create("P", nullptr), "NoSuchControl", nullptr, "x"), nullptr);
}

// Each kind set by its label and read back through the record.
TEST_F(PanelTest, ScriptedUserSetsEveryControlKind) {
    static const char *const kChoices[] = {"No Change", "      FK", "      IK", nullptr};
    static const char *const kRows[] = {"alpha", "beta", "gamma", nullptr};
    LWPanelID p = pf->create("All", nullptr);
    LWControlID edit = add(p, EDIT_CTL, "Prefix");
    LWControlID flt = add(p, FLOAT_CTL, "Diameter");
    LWControlID num = add(p, NUM_CTL, "First frame");
    LWControlID boolc = add(p, BOOL_CTL, "After IK");
    LWControlID boolb = add(p, BOOLBUTTON_CTL, "Disable");
    LWControlID choice = add(p, CHOICE_CTL, "Left Arm", {.items = kChoices});
    LWControlID popup = add(p, POPUP_CTL, "Right Arm", {.items = kChoices});
    LWPanControlDesc custom{.count = [](void *) { return 3; },
                            .name = [](void *, int i) -> const char * { return kRows[i]; }};
    LWControlID cpop = add(p, CUSTPOPUP_CTL, "Pick a Channel", custom);
    LWControlID slider = add(p, SLIDER_CTL, "Debug Frame", {.minValue = 0, .maxValue = 60});
    LWControlID list = add(p, LWLIST_CTL, "Mesh", {.itemType = LWI_OBJECT});
    LWControlID bones = add(p, LWLIST_CTL, "Pick a Bone", {.itemType = LWI_BONE});
    LWControlID lbox = add(p, LISTBOX_CTL, "Textures", custom);
    LWControlID multi = add(p, MULTILIST_CTL, "Library", custom);
    LWControlID load = add(p, LOAD_CTL, "Load File:");
    LWControlID save = add(p, SAVE_CTL, "Save File:");
    LWControlID fvec = add(p, FVEC_CTL, "Factors A");
    script(R"(set Prefix = Rig_
set Diameter = -2.5
set First frame = 12
set After IK = on
set Disable = 1
set Left Arm = FK
set Right Arm = 2
set Pick a Channel = gamma
set Debug Frame = 60
set Mesh = Null
set Pick a Bone = Tail
set Textures = 1
set Library = alpha; gamma
set Load File: = /tmp/in.exp
set Save File: = /tmp/out.exp
set Factors A = 1 -0.5, 2e1
ok)");
    ASSERT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(text(edit), "Rig_");
    EXPECT_DOUBLE_EQ(pf->getFloat(flt), -2.5);
    EXPECT_EQ(pf->getInt(num), 12);
    EXPECT_EQ(pf->getInt(boolc), 1);
    EXPECT_EQ(pf->getInt(boolb), 1);
    EXPECT_EQ(pf->getInt(choice), 1);
    EXPECT_EQ(pf->getInt(popup), 2);
    EXPECT_EQ(text(popup), "      IK");
    EXPECT_EQ(pf->getInt(cpop), 2);
    EXPECT_EQ(pf->getInt(slider), 60);
    EXPECT_EQ(pf->getItem(list), idOf(0x10000001));
    EXPECT_EQ(pf->getInt(list), 1);
    EXPECT_EQ(pf->getItem(bones), idOf(0x40010000));
    EXPECT_EQ(pf->getInt(lbox), 1);
    EXPECT_EQ(pf->isSelected(lbox, 1), 1);
    EXPECT_EQ(pf->isSelected(multi, 0), 1);
    EXPECT_EQ(pf->isSelected(multi, 1), 0);
    EXPECT_EQ(pf->isSelected(multi, 2), 1);
    EXPECT_EQ(text(load), "/tmp/in.exp");
    EXPECT_EQ(text(save), "/tmp/out.exp");
    double v[3];
    pf->getVec(fvec, v);
    EXPECT_DOUBLE_EQ(v[0], 1.0);
    EXPECT_DOUBLE_EQ(v[1], -0.5);
    EXPECT_DOUBLE_EQ(v[2], 20.0);
    EXPECT_TRUE(host.user().empty());
    EXPECT_TRUE(events(EventKind::Error).empty());
}

// Values that do not fit their control: each an error that cancels the panel and changes nothing.
TEST_F(PanelTest, ValueThatDoesNotFitCancelsThePanel) {
    static const char *const kChoices[] = {"a", "b", nullptr};
    struct Case {
        const char *kind;
        LWPanControlDesc desc;
        const char *value;
    };
    const Case cases[] = {
        {NUM_CTL, {}, "12x"},
        {NUM_CTL, {}, "99999999999"},
        {FLOAT_CTL, {}, "one"},
        {FLOAT_CTL, {}, "inf"},
        {BOOL_CTL, {}, "maybe"},
        {CHOICE_CTL, {.items = kChoices}, "c"},
        {CHOICE_CTL, {.items = kChoices}, "2"},
        {POPUP_CTL, {.items = kChoices}, "-1"},
        {SLIDER_CTL, {.minValue = 0, .maxValue = 10}, "11"},
        {LWLIST_CTL, {.itemType = LWI_LIGHT}, "Body"},
        {FVEC_CTL, {}, "1 2"},
        {FVEC_CTL, {}, "1 2 3 4"},
        {TEXT_CTL, {}, "anything"},
        {INFO_CTL, {}, "anything"},
        {BUTTON_CTL, {}, "1"},
    };
    for (const Case &c : cases) {
        host.log().clear();
        LWPanelID p = pf->create("Bad", nullptr);
        LWControlID ctl = add(p, c.kind, "Field", c.desc);
        int before = pf->getInt(ctl);
        host.user().push({UserAction::Kind::Set, "Field", c.value});
        host.user().push({UserAction::Kind::Ok, "", ""});
        EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0) << c.kind << " " << c.value;
        EXPECT_EQ(pf->getInt(ctl), before) << c.kind << " " << c.value;
        auto errors = events(EventKind::Error);
        ASSERT_EQ(errors.size(), 1u) << c.kind << " " << c.value;
        EXPECT_EQ(errors[0].title, "Bad");
        EXPECT_NE(errors[0].line1.find("Field"), std::string::npos) << errors[0].line1;
        // The OK after the failed action is left for whatever asks next.
        EXPECT_EQ(host.user().pending(), 1u);
        host.user().clear();
        pf->destroy(p);
    }
}

TEST_F(PanelTest, OkAndCancel) {
    LWPanelID p = pf->create("Prefix?", nullptr);
    LWControlID edit = add(p, EDIT_CTL, "Prefix");
    script("set Prefix = A\nok\nset Prefix = B\ncancel\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(text(edit), "A");
    // Cancel keeps what the user typed in the control; the server decides to ignore it.
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 0);
    EXPECT_EQ(text(edit), "B");
    auto opens = events(EventKind::PanelOpen);
    auto closes = events(EventKind::PanelClose);
    ASSERT_EQ(opens.size(), 2u);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(opens[0].title, "Prefix?");
    EXPECT_EQ(closes[0].line1, "ok");
    EXPECT_EQ(closes[1].line1, "cancel");
    EXPECT_EQ(pf->isOpen(p), 0);
}

TEST_F(PanelTest, ModalWithoutAnswerIsCancelledAndLogged) {
    LWPanelID p = pf->create("Bonewright", nullptr);
    add(p, LWLIST_CTL, "Mesh");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 0);
    const auto &log = host.log().events();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, EventKind::PanelOpen);
    EXPECT_EQ(log[1].kind, EventKind::Note);
    EXPECT_EQ(log[1].title, "Bonewright");
    EXPECT_EQ(log[1].line1, "no scripted answer");
    EXPECT_EQ(log[2].kind, EventKind::PanelClose);
    EXPECT_EQ(log[2].line1, "cancel");

    // Actions that run out before OK: cancelled the same way, the actions done kept.
    host.log().clear();
    script("set Mesh = Body\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(events(EventKind::Note).size(), 1u);
}

TEST_F(PanelTest, UnknownLabelIsAnErrorAndCancels) {
    LWPanelID p = pf->create("Search/Replace", nullptr);
    LWControlID search = add(p, EDIT_CTL, "Search For:");
    script("set Search For: = x\nset Replace With = y\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 0);
    auto errors = events(EventKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "Search/Replace");
    // The message names what the panel has, so the script's author can mend the line.
    EXPECT_EQ(errors[0].line1, "no control \"Replace With\" on this panel (its controls: \"Search For:\")");
    EXPECT_EQ(text(search), "x");
    auto closes = events(EventKind::PanelClose);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].line1, "cancel");

    host.user().clear();
    script("press Nothing\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(events(EventKind::Error).size(), 2u);
}

TEST_F(PanelTest, ActionsThatNoUserCouldDoAreErrors) {
    LWPanelID p = pf->create("Runner", nullptr);
    LWControlID next = add(p, BUTTON_CTL, "Next >>");
    add(p, TEXT_CTL, "Caption");
    pf->ghost(next, 1);
    struct Case {
        UserAction action;
        const char *error;
    };
    const Case cases[] = {
        {{UserAction::Kind::Press, "Next >>", ""}, "\"Next >>\" is ghosted"},
        {{UserAction::Kind::Press, "Caption", ""}, "\"Caption\" (TextControl) cannot be pressed"},
        {{UserAction::Kind::Answer, "", "yes"}, "\"answer yes\" came while the panel was open and nothing asked for it"},
        {{UserAction::Kind::File, "", "/tmp/x"}, "\"file /tmp/x\" came while the panel was open and nothing asked for it"},
    };
    for (const Case &c : cases) {
        host.log().clear();
        host.user().push(c.action);
        host.user().push({UserAction::Kind::Ok, "", ""});
        EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
        auto errors = events(EventKind::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line1, c.error);
        host.user().clear();
    }
}

struct Counter {
    int calls = 0;
    LWControlID last = nullptr;
    int valueSeen = -1;
    LWPanelFuncs *pf = nullptr;
};

TEST_F(PanelTest, EventsRunWhenTheUserSetsOrPresses) {
    Counter counter{.pf = pf};
    LWPanelID p = pf->create("Events", nullptr);
    LWControlID num = add(p, NUM_CTL, "N");
    LWControlID button = add(p, BUTTON_CTL, "Go");
    LWControlID toggle = add(p, BOOLBUTTON_CTL, "X:");
    LWControlEvent event = [](LWControlID ctl, void *data) {
        auto *c = static_cast<Counter *>(data);
        ++c->calls;
        c->last = ctl;
        c->valueSeen = c->pf->getInt(ctl);
    };
    pf->setEvent(num, event, &counter);
    pf->setEvent(button, event, &counter);
    pf->setEvent(toggle, event, &counter);
    // The server's own writes are not the user's: no event.
    pf->setInt(num, 5);
    EXPECT_EQ(counter.calls, 0);
    script("set N = 7\npress Go\npress X:\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 1);
    EXPECT_EQ(counter.calls, 3);
    EXPECT_EQ(counter.last, toggle);
    EXPECT_EQ(counter.valueSeen, 1);  // pressing a toggle switches it before its event
    EXPECT_EQ(pf->getInt(num), 7);
}

// A button that opens a second modal panel: the inner one takes the actions up to its OK.
TEST_F(PanelTest, NestedModalPanelsShareTheQueue) {
    struct Nest {
        LWPanelFuncs *pf;
        LWPanelID inner;
        int innerResult = -1;
    } nest{pf, pf->create("Pick an Item", nullptr)};
    LWControlID picked = add(nest.inner, LWLIST_CTL, "Pick a Light", {.itemType = LWI_LIGHT});
    LWPanelID outer = pf->create("Professor", nullptr);
    LWControlID pick = add(outer, BUTTON_CTL, "Pick Object");
    pf->setEvent(pick, [](LWControlID, void *d) {
        auto *n = static_cast<Nest *>(d);
        n->innerResult = n->pf->open(n->inner, PANF_BLOCKING | PANF_CANCEL);
    }, &nest);
    script("press Pick Object\nset Pick a Light = Light\nok\nok\n");
    EXPECT_EQ(pf->open(outer, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(nest.innerResult, 1);
    EXPECT_EQ(pf->getItem(picked), idOf(0x20000000));
    auto opens = events(EventKind::PanelOpen);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1].title, "Pick an Item");
}

// A close event or a button that destroys its own panel leaves the host sound.
TEST_F(PanelTest, PanelDestroyedFromItsOwnEvent) {
    struct Ctx {
        LWPanelFuncs *pf;
        LWPanelID panel;
        int closes = 0;
    } ctx{pf, pf->create("Main", nullptr)};
    LWControlID quit = add(ctx.panel, BUTTON_CTL, "Quit");
    pf->setEvent(quit, [](LWControlID, void *d) {
        auto *c = static_cast<Ctx *>(d);
        c->pf->destroy(c->panel);
    }, &ctx);
    script("press Quit\nset Quit = 1\n");
    EXPECT_EQ(pf->open(ctx.panel, PANF_BLOCKING), 0);
    EXPECT_EQ(host.user().pending(), 1u);  // the panel was gone: the next action is not taken
    // The handle is stale now: every call is ignored.
    EXPECT_EQ(pf->isOpen(ctx.panel), 0);
    EXPECT_EQ(pf->getInt(quit), 0);
    EXPECT_EQ(ui->findPanel("Main"), nullptr);

    host.user().clear();
    ctx.panel = pf->create("Modeless", nullptr);
    pf->setCloseEvent(ctx.panel, [](LWPanelID panel, void *d) {
        auto *c = static_cast<Ctx *>(d);
        ++c->closes;
        c->pf->destroy(panel);
    }, &ctx);
    EXPECT_EQ(pf->open(ctx.panel, 0), 1);
    lwsim::Panel *found = ui->findPanel("Modeless");
    ASSERT_NE(found, nullptr);
    ui->close(*found, true);
    EXPECT_EQ(ctx.closes, 1);
    EXPECT_EQ(ui->findPanel("Modeless"), nullptr);
}

TEST_F(PanelTest, NonModalPanelStaysOpenAndIsDriven) {
    int calls = 0;
    LWPanelID p = pf->create("Vantrix 1.0", nullptr);
    LWControlID x = add(p, EDIT_CTL, "X:");
    LWControlID copy = add(p, BUTTON_CTL, "Copy");
    pf->setEvent(copy, [](LWControlID, void *d) { ++*static_cast<int *>(d); }, &calls);
    pf->setCloseEvent(p, [](LWPanelID, void *d) { *static_cast<int *>(d) += 100; }, &calls);
    EXPECT_EQ(pf->open(p, 0), 1);
    EXPECT_EQ(pf->isOpen(p), 1);
    lwsim::Panel *panel = ui->findPanel("Vantrix 1.0");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ui->set(*panel, "X:", "X(Box,t)*2"));
    EXPECT_TRUE(ui->press(*panel, "Copy"));
    EXPECT_EQ(text(x), "X(Box,t)*2");
    EXPECT_EQ(calls, 1);

    // Scripted actions reach it too, up to a question's answer.
    script("set X: = t\npress Copy\nanswer yes\n");
    EXPECT_TRUE(ui->runScript(*panel));
    EXPECT_EQ(text(x), "t");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(host.user().pending(), 1u);
    host.user().clear();

    // A bad label cancels it as it would a modal one; the close event runs once.
    EXPECT_FALSE(ui->set(*panel, "Y:", "1"));
    EXPECT_EQ(pf->isOpen(p), 0);
    EXPECT_EQ(calls, 102);
    // The module's own close runs no close event.
    pf->open(p, 0);
    pf->close(p);
    EXPECT_EQ(calls, 102);
    EXPECT_EQ(events(EventKind::PanelClose).back().line1, "closed");
}

TEST_F(PanelTest, UnlabelledControlsByNumber) {
    LWPanelID p = pf->create("Rows", nullptr);
    add(p, BOOLBUTTON_CTL, "X:");
    LWControlID field = add(p, EDIT_CTL, "");
    script("set #2 = X(SELF,t)\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 1);
    EXPECT_EQ(text(field), "X(SELF,t)");
    script("set #3 = 1\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(events(EventKind::Error).size(), 1u);
}

TEST_F(PanelTest, ListsAndPicksReadTheHostsItems) {
    LWPanelID p = pf->create("Pick an Item", nullptr);
    LWControlID bones = add(p, LWLIST_CTL, "Pick a Bone", {.itemType = LWI_BONE});
    LWControlID cams = add(p, LWLIST_CTL, "Pick a Camera", {.itemType = LWI_CAMERA});
    lwsim::Panel *panel = ui->findPanel("Pick an Item");
    ASSERT_NE(panel, nullptr);
    auto entries = panel->find("Pick a Bone")->entries();
    EXPECT_EQ(entries, (std::vector<std::string>{"Hip", "Knee", "Tail"}));
    EXPECT_TRUE(panel->find("Pick a Camera")->entries().empty());
    pf->setInt(bones, 1);
    EXPECT_EQ(pf->getItem(bones), idOf(0x40000001));
    EXPECT_EQ(text(bones), "Knee");
    pf->setItem(bones, LWITEM_NULL);
    EXPECT_EQ(pf->getInt(bones), -1);
    script("set Pick a Bone = 2\nset Pick a Camera = (none)\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 1);
    EXPECT_EQ(pf->getItem(bones), idOf(0x40010000));
    EXPECT_EQ(pf->getItem(cams), LWITEM_NULL);

    // Without an item service the list is empty, never a crash.
    host.withdraw(LWITEMINFO_GLOBAL);
    EXPECT_TRUE(panel->find("Pick a Bone")->entries().empty());
    EXPECT_EQ(pf->getInt(bones), -1);
}

TEST_F(PanelTest, MultiColumnListRowsByFirstColumn) {
    struct Listing {
        std::vector<std::pair<std::string, std::string>> rows{{"walk.exp", "Walk"}, {"bob.exp", "*PSCRIPT*:Bob"}};
    } listing;
    LWPanControlDesc desc{.width = 500, .visibleRows = 10, .userData = &listing};
    desc.count = [](void *d) { return static_cast<int>(static_cast<Listing *>(d)->rows.size()); };
    desc.columnWidth = [](void *, int col) { return col == 0 ? 100 : col == 1 ? 400 : 0; };
    desc.cellName = [](void *d, int row, int col) -> const char * {
        if (row < 0) return col == 0 ? "Name" : "Description";
        auto &r = static_cast<Listing *>(d)->rows[static_cast<size_t>(row)];
        return col == 0 ? r.first.c_str() : r.second.c_str();
    };
    LWPanelID p = pf->create("Expression Library Listing", nullptr);
    LWControlID list = add(p, MULTILIST_CTL, "Expression Library Listing", desc);
    script("set Expression Library Listing = bob.exp\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(pf->getInt(list), 1);
    EXPECT_EQ(pf->isSelected(list, 0), 0);
    pf->select(list, 0, 1);
    pf->select(list, 7, 1);  // past the rows: ignored
    EXPECT_EQ(pf->isSelected(list, 0), 1);
    EXPECT_EQ(pf->isSelected(list, 7), 0);
    EXPECT_EQ(pf->getInt(list), 0);
}

TEST_F(PanelTest, TextControlLinesAndConversions) {
    static const char *const kLines[] = {"HotKeys: C=Copy", nullptr};
    LWPanelID p = pf->create("Inquiry!", nullptr);
    LWControlID caption = add(p, TEXT_CTL, "", {.items = kLines});
    EXPECT_EQ(text(caption), "HotKeys: C=Copy");
    pf->setText(caption, "Do you really want to remove this script?\nsecond");
    EXPECT_EQ(text(caption), "Do you really want to remove this script?\nsecond");
    char small[8];
    pf->getText(caption, small, sizeof small);
    EXPECT_STREQ(small, "Do you ");  // cut to the buffer, always terminated

    LWControlID edit = add(p, EDIT_CTL, "Value");
    pf->setInt(edit, 42);
    EXPECT_EQ(text(edit), "42");
    EXPECT_EQ(pf->getInt(edit), 42);
    pf->setFloat(edit, 0.25);
    EXPECT_DOUBLE_EQ(pf->getFloat(edit), 0.25);
    LWControlID flt = add(p, FLOAT_CTL, "F");
    pf->setText(flt, "1.5");
    EXPECT_DOUBLE_EQ(pf->getFloat(flt), 1.5);
}

TEST_F(PanelTest, GeometryKeysAndDrawing) {
    struct Ctx {
        LWPanelFuncs *pf;
        std::vector<int> keys;
        int draws = 0;
    } ctx{pf};
    LWPanelID p = pf->create("Trailwright", nullptr);
    pf->setSize(p, 500, 100);
    LWControlID a = add(p, CUSTPOPUP_CTL, "Source A", {.width = 240});
    pf->moveControl(a, 12, 35);
    pf->setKeyEvent(p, [](LWPanelID, void *d, int key) { static_cast<Ctx *>(d)->keys.push_back(key); }, &ctx);
    pf->setDrawEvent(p, [](LWPanelID panel, void *d) {
        auto *c = static_cast<Ctx *>(d);
        ++c->draws;
        c->pf->drawText(panel, c->draws == 1 ? "first" : "Expressions have been copied to the buffer", 10, 400);
    }, &ctx);
    pf->open(p, 0);
    lwsim::Panel *panel = ui->findPanel("Trailwright");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 500);
    EXPECT_EQ(panel->height, 100);
    lwsim::Control *c = panel->find("Source A");
    EXPECT_EQ(c->x, 12);
    EXPECT_EQ(c->y, 35);
    EXPECT_EQ(c->width, 240);
    ui->sendKey(*panel, LWKEY_UP);
    ui->sendKey(*panel, 'C');
    EXPECT_EQ(ctx.keys, (std::vector<int>{LWKEY_UP, 'C'}));
    ASSERT_EQ(panel->drawn.size(), 1u);
    EXPECT_EQ(panel->drawn[0].text, "first");
    pf->draw(p);
    ASSERT_EQ(panel->drawn.size(), 1u);  // each draw starts afresh
    EXPECT_EQ(panel->drawn[0].text, "Expressions have been copied to the buffer");
    EXPECT_EQ(panel->drawn[0].y, 400);
}

TEST_F(PanelTest, StaleAndForeignHandlesAreIgnored) {
    LWPanelID p = pf->create("Gone", nullptr);
    LWControlID c = add(p, NUM_CTL, "N");
    pf->destroy(p);
    pf->setInt(c, 3);
    EXPECT_EQ(pf->getInt(c), 0);
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(pf->addControl(p, NUM_CTL, nullptr, "M"), nullptr);
    int notAPanel = 0;
    EXPECT_EQ(pf->isOpen(reinterpret_cast<LWPanelID>(&notAPanel)), 0);
    EXPECT_TRUE(host.log().events().empty());
}

}  // namespace
