// "LWPanelServices" driven by the scripted user, read back through the C record.
#include "lwhost/items.h"
#include "lwhost/panel_controls.h"
#include "lwhost/panels.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using lwsim::EventKind;
using lwsim::UserAction;

// A scene of two objects (bones under each), a light and no cameras, as "LW Item Info 2" lists it.
struct FakeItem {
    uintptr_t id;
    LWItemType type;
    // Zero for items that are not bones. fakeFirst searches with owner 0 for those types, so a
    // non-zero owner here would hide such an item from its list.
    uintptr_t owner;  // bones
    const char *name;
};
// Table order is list order, and the tests count on it: "Null" is object 1, and the bones of both
// objects read in turn give Hip 0, Knee 1, Tail 2. Moving a row changes the indices expected
// below.
const FakeItem kItems[] = {
    {0x10000000, LWI_OBJECT, 0, "Body"},     {0x10000001, LWI_OBJECT, 0, "Null"},
    {0x20000000, LWI_LIGHT, 0, "Light"},     {0x40000000, LWI_BONE, 0x10000000, "Hip"},
    {0x40000001, LWI_BONE, 0x10000000, "Knee"}, {0x40010000, LWI_BONE, 0x10000001, "Tail"},
};
// The ids are plain numbers dressed as handles. The fake functions compare them and do not follow
// them as pointers.
LWItemID idOf(uintptr_t v) { return reinterpret_cast<LWItemID>(v); }
const FakeItem *itemOf(LWItemID id) {
    for (const auto &i : kItems)
        if (idOf(i.id) == id) return &i;
    return nullptr;
}
// Scans the table from start for the next row that matches both type and owner. A start at the end
// of the table skips the loop and gives LWITEM_NULL, so the last row needs no special case.
LWItemID findFrom(size_t start, LWItemType type, uintptr_t owner) {
    for (size_t i = start; i < std::size(kItems); ++i)
        if (kItems[i].type == type && kItems[i].owner == owner) return idOf(kItems[i].id);
    return LWITEM_NULL;
}
// The owner counts for bones alone. For other types it is replaced by 0, the value their rows
// hold, so whatever the caller passes there has no effect.
LWItemID fakeFirst(LWItemType type, LWItemID owner) {
    return findFrom(0, type, type == LWI_BONE ? reinterpret_cast<uintptr_t>(owner) : 0);
}
// The pointer difference gives the item's row, and the search goes on from the row after it. From
// Hip (row 3) it starts at 4 and finds Knee; from Knee it starts at 5, where Tail belongs to the
// other object, so the walk ends with LWITEM_NULL. An unknown id ends it too.
LWItemID fakeNext(LWItemID item) {
    const FakeItem *it = itemOf(item);
    return it ? findFrom(static_cast<size_t>(it - kItems) + 1, it->type, it->owner) : LWITEM_NULL;
}
const char *fakeName(LWItemID item) {
    const FakeItem *it = itemOf(item);
    return it ? it->name : nullptr;
}
// Members not named here are null, so a test that makes the host call another item function needs
// a fake for it first.
LWItemInfo gFakeItemInfo = {.first = fakeFirst, .next = fakeNext, .name = fakeName};

// Settings of the control families the tests use. A union's {} sets only its first member:
// every settings record starts from zero bytes, as the host expects.
LWPanControlDesc noDesc() {
    // Left without an initializer because memset then clears the whole union, including the
    // members larger than the first. The builders below start from this and fill in one member.
    LWPanControlDesc d;
    std::memset(&d, 0, sizeof d);
    return d;
}
// The array must end in nullptr, since no count goes with it. The descriptor holds the caller's
// pointer, so the tests keep their arrays static. It serves the choice and the pop-up controls
// alike.
LWPanControlDesc choiceDesc(const char *const *items) {
    LWPanControlDesc d = noDesc();
    d.choice = {LWT_CHOICE, const_cast<const char **>(items), MX_HCHOICE};
    return d;
}
LWPanControlDesc textDesc(const char *const *lines) {
    LWPanControlDesc d = noDesc();
    d.text = {LWT_TEXT, const_cast<const char **>(lines)};
    return d;
}
// Both ends belong to the range: the tests set 60 on a slider of 0 to 60, and have 11 refused on
// one of 0 to 10.
LWPanControlDesc rangeDesc(int min, int max) {
    LWPanControlDesc d = noDesc();
    d.range = {LWT_RANGE, 0, min, max};
    return d;
}
// The item type decides what the control lists and accepts: "Body" is refused by a control made
// for LWI_LIGHT.
LWPanControlDesc itemDesc(int itemType) {
    LWPanControlDesc d = noDesc();
    d.lwitem = {LWT_LWITEM, nullptr, itemType, nullptr, 0, 0};
    return d;
}
// The callbacks may be null when a test reads just the geometry, as GeometryKeysAndDrawing does.
// The width given here is what the control's box then shows.
LWPanControlDesc popupDesc(int width, int (*count)(void *), char *(*name)(void *, int)) {
    LWPanControlDesc d = noDesc();
    d.popup = {LWT_POPUP, width, count, name};
    return d;
}
LWPanControlDesc listBoxDesc(int (*count)(void *), char *(*name)(void *, int)) {
    LWPanControlDesc d = noDesc();
    d.listbox = {LWT_POPUP, 0, 0, 0, count, name};
    return d;
}
// Unlike the other lists, the name callback also gets a column, and a negative row asks it for the
// column headings. A null colWidth is accepted too.
LWPanControlDesc multiListDesc(int width, int rows, int (*count)(void *), char *(*name)(void *, int, int),
                               int (*colWidth)(void *, int)) {
    LWPanControlDesc d = noDesc();
    d.multiList = {LWT_MLIST, width, rows, 0, count, name, colWidth};
    return d;
}

class PanelTest : public ::testing::Test {
protected:
    // The services are installed before the two lookups at the end, which ask for what the
    // installation put in place. The item record is provided here so that item controls find the
    // fake scene from the first test line on.
    PanelTest() {
        lwsim::installUiServices(host);
        host.provide(LWITEMINFO_GLOBAL, &gFakeItemInfo);
        pf = static_cast<LWPanelFuncs *>(lwsim::Host::globalFunc(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
        ui = lwsim::UiServices::of(host);
    }
    // load gives back a value when it refuses the text, so an empty result is success. A failed
    // ASSERT leaves this helper but not the test that called it; the test goes on with whatever is
    // queued.
    void script(const char *text) { ASSERT_FALSE(host.user().load(text).has_value()) << text; }
    // The descriptor is taken by value and lives until this helper returns, so lwpanAdd gets the
    // address of a live copy. EXPECT is used because ASSERT needs a function returning void; on
    // failure the caller receives nullptr.
    LWControl *add(LWPanelID p, const char *kind, const char *label, LWPanControlDesc desc = noDesc()) {
        LWControl *c = lwpanAdd(pf, p, kind, &desc, label);
        EXPECT_NE(c, nullptr) << kind;
        return c;
    }
    LWPanelID create(const char *title, void *data) { return pf->create(const_cast<char *>(title), data); }
    // Text of 256 characters or more comes back cut to 255 plus the terminator, so a test of
    // longer values needs a larger buffer.
    std::string text(LWControl *c) {
        char buf[256];
        lwctlGetText(c, buf, sizeof buf);
        return buf;
    }
    // The rows a list has chosen, as the headless host keeps them.
    bool isSelected(LWControl *c, int row) {
        // The two list kinds keep their choice differently: a list box has one row number in
        // intValue, other lists a set of rows. The test for row >= 0 stops a row of -1 from
        // matching an intValue of -1. A dead handle counts as nothing selected.
        lwsim::Control *control = lwsim::UiServices::liveControl(c);
        if (!control) return false;
        if (control->kind() == lwsim::ControlKind::ListBox) return row >= 0 && control->intValue == row;
        return control->rows.count(row) != 0;
    }
    // Goes through livePanel, so it may be asked about a destroyed panel or a pointer that was no
    // panel at all; both read as not open.
    bool isOpen(LWPanelID p) {
        lwsim::Panel *panel = lwsim::UiServices::livePanel(p);
        return panel && panel->open;
    }
    // Returns its own vector, so the result stays valid after the log is cleared or grows.
    std::vector<lwsim::Event> events(EventKind kind) { return host.log().ofKind(kind); }

    // Googletest builds a new fixture for each test, so the log, the script queue and the panels
    // start empty. pf and ui are set from this host and must not be kept beyond the test.
    lwsim::Host host;
    LWPanelFuncs *pf = nullptr;
    lwsim::UiServices *ui = nullptr;
};

TEST_F(PanelTest, RecordIsProvided) {
    ASSERT_NE(pf, nullptr);
    ASSERT_NE(ui, nullptr);
    int version = 0;
    LWPanelID p = create("P", nullptr);
    pf->get(p, PAN_VERSION, &version);
    EXPECT_EQ(version, LWPANELS_API_VERSION);
    // An unknown kind yields nullptr, not a placeholder control. The null descriptor is accepted
    // as well, which the helper above does not exercise because it always passes one.
    EXPECT_EQ(lwpanAdd(pf, p, "NoSuchControl", nullptr, "x"), nullptr);
    EXPECT_NE(pf->drawFuncs, nullptr);
    EXPECT_EQ(pf->globalFun, &lwsim::Host::globalFunc);
}

// Each kind set by its label and read back through the record.
TEST_F(PanelTest, ScriptedUserSetsEveryControlKind) {
    static const char *const kChoices[] = {"No Change", "      FK", "      IK", nullptr};
    // Static, so that the lambdas below can use it without capturing it. A capture would keep them
    // from converting to the plain function pointers that the descriptors hold.
    static const char *const kRows[] = {"alpha", "beta", "gamma", nullptr};
    LWPanelID p = create("All", nullptr);
    LWControl *edit = add(p, LWPANCTL_EDIT, "Prefix");
    LWControl *flt = add(p, LWPANCTL_FLOAT, "Diameter");
    LWControl *num = add(p, LWPANCTL_NUM, "First frame");
    LWControl *boolc = add(p, LWPANCTL_BOOL, "After IK");
    LWControl *boolb = add(p, LWPANCTL_BOOLBUTTON, "Disable");
    LWControl *choice = add(p, LWPANCTL_CHOICE, "Left Arm", choiceDesc(kChoices));
    LWControl *popup = add(p, LWPANCTL_POPUP, "Right Arm", choiceDesc(kChoices));
    auto count = [](void *) { return 3; };
    auto name = [](void *, int i) { return const_cast<char *>(kRows[i]); };
    // The column is ignored: whichever column is asked for, the cell holds the row's name.
    auto cell = [](void *, int i, int) { return const_cast<char *>(kRows[i]); };
    LWControl *cpop = add(p, LWPANCTL_CUSTPOPUP, "Pick a Channel", popupDesc(0, count, name));
    LWControl *slider = add(p, LWPANCTL_SLIDER, "Debug Frame", rangeDesc(0, 60));
    LWControl *list = add(p, LWPANCTL_ITEM, "Mesh", itemDesc(LWI_OBJECT));
    LWControl *bones = add(p, LWPANCTL_ITEM, "Pick a Bone", itemDesc(LWI_BONE));
    LWControl *lbox = add(p, LWPANCTL_LISTBOX, "Textures", listBoxDesc(count, name));
    LWControl *multi = add(p, LWPANCTL_MULTILIST, "Library", multiListDesc(0, 0, count, cell, nullptr));
    LWControl *load = add(p, LWPANCTL_LOAD, "Load File:");
    LWControl *save = add(p, LWPANCTL_SAVE, "Save File:");
    LWControl *fvec = add(p, LWPANCTL_FVEC, "Factors A");
    // The lines use the different ways to write a value: an entry by its name ("gamma") or by its
    // index counted from zero (2), several rows split by semicolons, and vector parts split by
    // spaces or commas. "FK" matches an entry stored with leading blanks, and a label may itself
    // end in a colon, as "Load File:" does.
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
    // The modal open runs the queue inside this call and returns 1 for OK, so the values are read
    // back below from a panel that is already closed.
    ASSERT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(text(edit), "Rig_");
    EXPECT_DOUBLE_EQ(lwctlGetFloat(flt), -2.5);
    EXPECT_EQ(lwctlGetInt(num), 12);
    EXPECT_EQ(lwctlGetInt(boolc), 1);
    EXPECT_EQ(lwctlGetInt(boolb), 1);
    EXPECT_EQ(lwctlGetInt(choice), 1);
    EXPECT_EQ(lwctlGetInt(popup), 2);
    // The text is the entry as it was listed, leading blanks included, although the script may
    // name it without them.
    EXPECT_EQ(text(popup), "      IK");
    EXPECT_EQ(lwctlGetInt(cpop), 2);
    EXPECT_EQ(lwctlGetInt(slider), 60);
    EXPECT_EQ(lwctlGetItem(list), idOf(0x10000001));
    // For an item control the integer is the position in its list: Null is the second object,
    // hence 1.
    EXPECT_EQ(lwctlGetInt(list), 1);
    // Tail belongs to the second object, so a bone control must gather the bones of every object
    // and not just those of the first.
    EXPECT_EQ(lwctlGetItem(bones), idOf(0x40010000));
    EXPECT_EQ(lwctlGetInt(lbox), 1);
    EXPECT_EQ(isSelected(lbox, 1), 1);
    // alpha and gamma are rows 0 and 2. Row 1 is checked as well, to show that two chosen rows do
    // not select the one between them.
    EXPECT_EQ(isSelected(multi, 0), 1);
    EXPECT_EQ(isSelected(multi, 1), 0);
    EXPECT_EQ(isSelected(multi, 2), 1);
    EXPECT_EQ(text(load), "/tmp/in.exp");
    EXPECT_EQ(text(save), "/tmp/out.exp");
    double v[3];
    lwctlGetFVec(fvec, v);
    EXPECT_DOUBLE_EQ(v[0], 1.0);
    EXPECT_DOUBLE_EQ(v[1], -0.5);
    EXPECT_DOUBLE_EQ(v[2], 20.0);
    // An empty queue and an empty error list together show that each scripted line was taken and
    // fitted its control.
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
    // The values sit at or just past a limit: 99999999999 is beyond a 32-bit int, "inf" is not
    // finite, index 2 is one past the two choices, 11 is one past the slider's range, and vectors
    // of two or four parts miss the three needed. "Body" exists but is an object, not a light. The
    // last three kinds take no value whatever is written.
    const Case cases[] = {
        {LWPANCTL_NUM, noDesc(), "12x"},
        {LWPANCTL_NUM, noDesc(), "99999999999"},
        {LWPANCTL_FLOAT, noDesc(), "one"},
        {LWPANCTL_FLOAT, noDesc(), "inf"},
        {LWPANCTL_BOOL, noDesc(), "maybe"},
        {LWPANCTL_CHOICE, choiceDesc(kChoices), "c"},
        {LWPANCTL_CHOICE, choiceDesc(kChoices), "2"},
        {LWPANCTL_POPUP, choiceDesc(kChoices), "-1"},
        {LWPANCTL_SLIDER, rangeDesc(0, 10), "11"},
        {LWPANCTL_ITEM, itemDesc(LWI_LIGHT), "Body"},
        {LWPANCTL_FVEC, noDesc(), "1 2"},
        {LWPANCTL_FVEC, noDesc(), "1 2 3 4"},
        {LWPANCTL_TEXT, noDesc(), "anything"},
        {LWPANCTL_INFO, noDesc(), "anything"},
        {LWPANCTL_BUTTON, noDesc(), "1"},
    };
    for (const Case &c : cases) {
        // Cleared in each pass, so that the count of one error below belongs to this case alone.
        host.log().clear();
        LWPanelID p = create("Bad", nullptr);
        LWControl *ctl = add(p, c.kind, "Field", c.desc);
        // Read from the control instead of assumed, so the check after the failed action needs no
        // table of starting values for the different kinds.
        int before = lwctlGetInt(ctl);
        // Pushed straight to the queue without going through the script parser. Thus a refusal
        // comes from the control and not from reading the line.
        host.user().push({UserAction::Kind::Set, "Field", c.value});
        host.user().push({UserAction::Kind::Ok, "", ""});
        EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0) << c.kind << " " << c.value;
        EXPECT_EQ(lwctlGetInt(ctl), before) << c.kind << " " << c.value;
        auto errors = events(EventKind::Error);
        // An ASSERT, because errors[0] is read next and would be out of range on an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.kind << " " << c.value;
        EXPECT_EQ(errors[0].title, "Bad");
        EXPECT_NE(errors[0].line1.find("Field"), std::string::npos) << errors[0].line1;
        // The OK after the failed action is left for whatever asks next.
        EXPECT_EQ(host.user().pending(), 1u);
        // The remaining OK has to go: the next case would take it first, before its own bad value,
        // and its open would return 1.
        host.user().clear();
        pf->destroy(p);
    }
}

TEST_F(PanelTest, OkAndCancel) {
    LWPanelID p = create("Prefix?", nullptr);
    LWControl *edit = add(p, LWPANCTL_EDIT, "Prefix");
    // One script serves two opens. Each open takes actions up to the one that ends it, so the
    // first uses "A" and ok, and the second finds "B" and cancel still waiting.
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
    // Closing leaves the panel alive, which is why the same handle could be opened twice above; it
    // is just no longer open.
    EXPECT_EQ(isOpen(p), 0);
}

TEST_F(PanelTest, ModalWithoutAnswerIsCancelledAndLogged) {
    LWPanelID p = create("Bonewright", nullptr);
    add(p, LWPANCTL_ITEM, "Mesh");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 0);
    // A reference to the host's own list, not a copy, so these checks have to come before the log
    // is cleared below. The order counts here: the note must lie between the opening and the
    // closing.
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
    // PANF_CANCEL is left out this time, and the missing answer still closes the panel with 0.
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(events(EventKind::Note).size(), 1u);
}

TEST_F(PanelTest, UnknownLabelIsAnErrorAndCancels) {
    LWPanelID p = create("Search/Replace", nullptr);
    LWControl *search = add(p, LWPANCTL_EDIT, "Search For:");
    // The first line is carried out before the second fails. That is why the field holds "x" at
    // the end although the panel was cancelled: earlier actions are not undone.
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

    // Drops the "ok" left behind by the failed line, which would otherwise close the next open
    // with 1 before "press Nothing" was tried.
    host.user().clear();
    script("press Nothing\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    // The log was not cleared in between, so this counts the error from the set above plus the one
    // from the press.
    EXPECT_EQ(events(EventKind::Error).size(), 2u);
}

TEST_F(PanelTest, ActionsThatNoUserCouldDoAreErrors) {
    LWPanelID p = create("Runner", nullptr);
    LWControl *next = add(p, LWPANCTL_BUTTON, "Next >>");
    add(p, LWPANCTL_TEXT, "Caption");
    // Ghosted before the panel opens, so the press fails on the control's state and not on its
    // label, which is correct.
    lwctlGhost(next, 1);
    struct Case {
        UserAction action;
        const char *error;
    };
    // The first two fail because of the control they name, and the message says why. An answer or
    // a file belongs to a question or a file request; with just the panel waiting, nothing can
    // take it, and the message repeats the action as a script would write it.
    const Case cases[] = {
        {{UserAction::Kind::Press, "Next >>", ""}, "\"Next >>\" is ghosted"},
        {{UserAction::Kind::Press, "Caption", ""}, "\"Caption\" (TextControl) cannot be pressed"},
        {{UserAction::Kind::Answer, "", "yes"}, "\"answer yes\" came while the panel was open and nothing asked for it"},
        {{UserAction::Kind::File, "", "/tmp/x"}, "\"file /tmp/x\" came while the panel was open and nothing asked for it"},
    };
    for (const Case &c : cases) {
        host.log().clear();
        host.user().push(c.action);
        // If the bad action were skipped instead of refused, this OK would close the panel with 1.
        // The 0 below therefore shows that the action itself cancelled it.
        host.user().push({UserAction::Kind::Ok, "", ""});
        EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
        auto errors = events(EventKind::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line1, c.error);
        host.user().clear();
    }
}

// What the event hook records, reached through the data pointer. The -1 in valueSeen cannot be
// mistaken for a value the test sets.
struct Counter {
    int calls = 0;
    LWControl *last = nullptr;
    int valueSeen = -1;
    LWPanelFuncs *pf = nullptr;
};

TEST_F(PanelTest, EventsRunWhenTheUserSetsOrPresses) {
    Counter counter{.pf = pf};
    LWPanelID p = create("Events", nullptr);
    LWControl *num = add(p, LWPANCTL_NUM, "N");
    LWControl *button = add(p, LWPANCTL_BUTTON, "Go");
    LWControl *toggle = add(p, LWPANCTL_BOOLBUTTON, "X:");
    // Without captures, so it converts to the hook's function pointer type. Its state arrives
    // through data, which is why the counter must outlive the panel's use of it.
    LWCtlEventHook event = [](LWControlID ctl, void *data) {
        auto *c = static_cast<Counter *>(data);
        ++c->calls;
        c->last = static_cast<LWControl *>(ctl);
        // Reading the control from inside its event shows that the new value is already stored
        // when the hook runs.
        c->valueSeen = lwctlGetInt(c->last);
    };
    lwctlSetEvent(num, event, &counter);
    lwctlSetEvent(button, event, &counter);
    lwctlSetEvent(toggle, event, &counter);
    // The server's own writes are not the user's: no event.
    lwctlSetInt(num, 5);
    EXPECT_EQ(counter.calls, 0);
    // Three user actions on three controls sharing one hook: the set and the two presses bring
    // calls to 3, and the toggle, being pressed last, is what last and valueSeen describe.
    script("set N = 7\npress Go\npress X:\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 1);
    EXPECT_EQ(counter.calls, 3);
    EXPECT_EQ(counter.last, toggle);
    EXPECT_EQ(counter.valueSeen, 1);  // pressing a toggle switches it before its event
    EXPECT_EQ(lwctlGetInt(num), 7);
}

// A button that opens a second modal panel: the inner one takes the actions up to its OK.
TEST_F(PanelTest, NestedModalPanelsShareTheQueue) {
    // Carries the inner panel to the button's hook and its result back out. The -1 would remain if
    // the hook had not run, and so differs from both OK (1) and cancel (0).
    struct Nest {
        LWPanelFuncs *pf;
        LWPanelID inner;
        int innerResult = -1;
    } nest{pf, create("Pick an Item", nullptr)};
    LWControl *picked = add(nest.inner, LWPANCTL_ITEM, "Pick a Light", itemDesc(LWI_LIGHT));
    LWPanelID outer = create("Professor", nullptr);
    LWControl *pick = add(outer, LWPANCTL_BUTTON, "Pick Object");
    lwctlSetEvent(pick, [](LWControlID, void *d) {
        auto *n = static_cast<Nest *>(d);
        n->innerResult = n->pf->open(n->inner, PANF_BLOCKING | PANF_CANCEL);
    }, &nest);
    // The outer panel takes the press, whose event opens the inner one before it returns. The
    // inner panel takes the set and the first ok, then the outer one resumes and takes the second
    // ok. With a single ok the outer panel would be cancelled.
    script("press Pick Object\nset Pick a Light = Light\nok\nok\n");
    EXPECT_EQ(pf->open(outer, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(nest.innerResult, 1);
    EXPECT_EQ(lwctlGetItem(picked), idOf(0x20000000));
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
    } ctx{pf, create("Main", nullptr)};
    LWControl *quit = add(ctx.panel, LWPANCTL_BUTTON, "Quit");
    // Destroys the panel while its own modal open is still on the call stack. The loop has to
    // notice this after the event and must not touch the panel or the button again.
    lwctlSetEvent(quit, [](LWControlID, void *d) {
        auto *c = static_cast<Ctx *>(d);
        c->pf->destroy(c->panel);
    }, &ctx);
    script("press Quit\nset Quit = 1\n");
    // No OK was reached, so a panel that vanishes counts as cancelled.
    EXPECT_EQ(pf->open(ctx.panel, PANF_BLOCKING), 0);
    EXPECT_EQ(host.user().pending(), 1u);  // the panel was gone: the next action is not taken
    // The handle is stale now: every call is ignored.
    EXPECT_EQ(isOpen(ctx.panel), 0);
    EXPECT_EQ(lwctlGetInt(quit), 0);
    EXPECT_EQ(ui->findPanel("Main"), nullptr);

    host.user().clear();
    // The second half uses a fresh panel in the same ctx. Its user data is &ctx, which is what the
    // close hook below receives.
    ctx.panel = create("Modeless", &ctx);
    lwpanSetCloseHook(pf, ctx.panel, [](LWPanelID panel, void *d) {
        auto *c = static_cast<Ctx *>(d);
        ++c->closes;
        c->pf->destroy(panel);
    });
    EXPECT_EQ(pf->open(ctx.panel, 0), 1);
    lwsim::Panel *found = ui->findPanel("Modeless");
    ASSERT_NE(found, nullptr);
    // Closed through the services, as the user would do it, which runs the hook. The hook destroys
    // the panel, so found is dangling after this line; the check therefore looks the title up
    // again.
    ui->close(*found, true);
    // One and not two: destroying the panel inside its close hook does not run the hook again.
    EXPECT_EQ(ctx.closes, 1);
    EXPECT_EQ(ui->findPanel("Modeless"), nullptr);
}

TEST_F(PanelTest, NonModalPanelStaysOpenAndIsDriven) {
    // One number counts two things: a press of Copy adds 1 and the close hook adds 100. The 102
    // expected later thus means two presses and one close.
    int calls = 0;
    LWPanelID p = create("Vantrix 1.0", nullptr);
    LWControl *x = add(p, LWPANCTL_EDIT, "X:");
    LWControl *copy = add(p, LWPANCTL_BUTTON, "Copy");
    lwctlSetEvent(copy, [](LWControlID, void *d) { ++*static_cast<int *>(d); }, &calls);
    // The panel was created with null data, so this must come before a close: the hook writes
    // through the pointer it gets.
    lwpanSetUserData(pf, p, &calls);
    lwpanSetCloseHook(pf, p, [](LWPanelID, void *d) { *static_cast<int *>(d) += 100; });
    // Without PANF_BLOCKING, open returns 1 at once and the panel remains open, to be driven by
    // the calls below.
    EXPECT_EQ(pf->open(p, 0), 1);
    EXPECT_EQ(isOpen(p), 1);
    lwsim::Panel *panel = ui->findPanel("Vantrix 1.0");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ui->set(*panel, "X:", "X(Box,t)*2"));
    EXPECT_TRUE(ui->press(*panel, "Copy"));
    EXPECT_EQ(text(x), "X(Box,t)*2");
    EXPECT_EQ(calls, 1);

    // Scripted actions reach it too, up to a question's answer.
    script("set X: = t\npress Copy\nanswer yes\n");
    // Returns true with the panel still open and "answer yes" still queued. A modal panel treats
    // the same action as an error; here it is kept for a question that may follow.
    EXPECT_TRUE(ui->runScript(*panel));
    EXPECT_EQ(text(x), "t");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(host.user().pending(), 1u);
    host.user().clear();

    // A bad label cancels it as it would a modal one; the close event runs once.
    EXPECT_FALSE(ui->set(*panel, "Y:", "1"));
    EXPECT_EQ(isOpen(p), 0);
    EXPECT_EQ(calls, 102);
    // The module's own close runs no close event.
    pf->open(p, 0);
    pf->close(p);
    EXPECT_EQ(calls, 102);
    EXPECT_EQ(events(EventKind::PanelClose).back().line1, "closed");
}

TEST_F(PanelTest, UnlabelledControlsByNumber) {
    LWPanelID p = create("Rows", nullptr);
    add(p, LWPANCTL_BOOLBUTTON, "X:");
    LWControl *field = add(p, LWPANCTL_EDIT, "");
    // Numbers count from 1 in the order the controls were added, labelled ones included, so the
    // field after "X:" is #2. With two controls on the panel, #3 below names nothing and is an
    // error like an unknown label.
    script("set #2 = X(SELF,t)\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 1);
    EXPECT_EQ(text(field), "X(SELF,t)");
    script("set #3 = 1\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(events(EventKind::Error).size(), 1u);
}

TEST_F(PanelTest, ListsAndPicksReadTheHostsItems) {
    LWPanelID p = create("Pick an Item", nullptr);
    LWControl *bones = add(p, LWPANCTL_ITEM, "Pick a Bone", itemDesc(LWI_BONE));
    LWControl *cams = add(p, LWPANCTL_ITEM, "Pick a Camera", itemDesc(LWI_CAMERA));
    lwsim::Panel *panel = ui->findPanel("Pick an Item");
    ASSERT_NE(panel, nullptr);
    // The fake record lists bones one owner at a time, so this order comes from walking the
    // objects and then the bones under each: Hip and Knee from Body, Tail from Null.
    auto entries = panel->find("Pick a Bone")->entries();
    EXPECT_EQ(entries, (std::vector<std::string>{"Hip", "Knee", "Tail"}));
    EXPECT_TRUE(panel->find("Pick a Camera")->entries().empty());
    lwctlSetInt(bones, 1);
    EXPECT_EQ(lwctlGetItem(bones), idOf(0x40000001));
    EXPECT_EQ(text(bones), "Knee");
    // No item is index -1, which keeps it apart from index 0, the first entry.
    lwctlSetItem(bones, LWITEM_NULL);
    EXPECT_EQ(lwctlGetInt(bones), -1);
    // "(none)" is accepted even where the list is empty, as for the cameras here, and gives
    // LWITEM_NULL.
    script("set Pick a Bone = 2\nset Pick a Camera = (none)\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 1);
    EXPECT_EQ(lwctlGetItem(bones), idOf(0x40010000));
    EXPECT_EQ(lwctlGetItem(cams), LWITEM_NULL);

    // Without an item service the list is empty, never a crash.
    host.withdraw(LWITEMINFO_GLOBAL);
    EXPECT_TRUE(panel->find("Pick a Bone")->entries().empty());
    // Tail was chosen as index 2 above. The index is found by looking in the list, so once the
    // list is empty it reads -1.
    EXPECT_EQ(lwctlGetInt(bones), -1);
}

TEST_F(PanelTest, MultiColumnListRowsByFirstColumn) {
    // Held by the test and handed to the callbacks as user data. It must stay alive and unchanged
    // while the list is in use, because the cells point into its strings.
    struct Listing {
        std::vector<std::pair<std::string, std::string>> rows{{"walk.exp", "Walk"}, {"bob.exp", "*PSCRIPT*:Bob"}};
    } listing;
    auto count = [](void *d) { return static_cast<int>(static_cast<Listing *>(d)->rows.size()); };
    // Widths for two columns, then 0 from column 2 on, where there are no more.
    auto colWidth = [](void *, int col) { return col == 0 ? 100 : col == 1 ? 400 : 0; };
    auto cell = [](void *d, int row, int col) -> char * {
        // Checked before the row is used as an index: a negative row cast to size_t would become a
        // huge number and read far outside the vector.
        if (row < 0) return const_cast<char *>(col == 0 ? "Name" : "Description");
        // A reference, not a copy: the pointer returned below would dangle if it came from a local
        // pair.
        auto &r = static_cast<Listing *>(d)->rows[static_cast<size_t>(row)];
        return (col == 0 ? r.first : r.second).data();
    };
    LWPanelID p = create("Expression Library Listing", nullptr);
    LWControl *list = add(p, LWPANCTL_MULTILIST, "Expression Library Listing",
                          multiListDesc(500, 10, count, cell, colWidth));
    lwctlSetUserData(list, &listing);  // what the entry callbacks receive
    // The row is named by its first column, the file name, and not by its description; "bob.exp"
    // is the second row, hence 1 below.
    script("set Expression Library Listing = bob.exp\nok\n");
    EXPECT_EQ(pf->open(p, PANF_BLOCKING | PANF_CANCEL), 1);
    EXPECT_EQ(lwctlGetInt(list), 1);
    EXPECT_EQ(isSelected(list, 0), 0);
    lwctlSetInt(list, 0);
    lwctlSetInt(list, 7);  // past the rows: ignored
    // Row 0 was set by the valid call just before, and the call with 7 neither cleared it nor
    // added a row of its own.
    EXPECT_EQ(isSelected(list, 0), 1);
    EXPECT_EQ(isSelected(list, 7), 0);
    EXPECT_EQ(lwctlGetInt(list), 0);
}

TEST_F(PanelTest, TextControlLinesAndConversions) {
    static const char *const kLines[] = {"HotKeys: C=Copy", nullptr};
    LWPanelID p = create("Inquiry!", nullptr);
    LWControl *caption = add(p, LWPANCTL_TEXT, "", textDesc(kLines));
    EXPECT_EQ(text(caption), "HotKeys: C=Copy");
    lwctlSetText(caption, "Do you really want to remove this script?\nsecond");
    EXPECT_EQ(text(caption), "Do you really want to remove this script?\nsecond");
    // Eight bytes hold seven characters and the terminator: "Do you " is six letters and blanks
    // plus the trailing blank, which must survive the cut.
    char small[8];
    lwctlGetText(caption, small, sizeof small);
    EXPECT_STREQ(small, "Do you ");  // cut to the buffer, always terminated

    LWControl *edit = add(p, LWPANCTL_EDIT, "Value");
    // An edit field keeps text, so the integer is stored as "42" and parsed again on reading. The
    // float field further down goes the other way, from text to number.
    lwctlSetInt(edit, 42);
    EXPECT_EQ(text(edit), "42");
    EXPECT_EQ(lwctlGetInt(edit), 42);
    lwctlSetFloat(edit, 0.25);
    EXPECT_DOUBLE_EQ(lwctlGetFloat(edit), 0.25);
    LWControl *flt = add(p, LWPANCTL_FLOAT, "F");
    lwctlSetText(flt, "1.5");
    EXPECT_DOUBLE_EQ(lwctlGetFloat(flt), 1.5);
}

TEST_F(PanelTest, GeometryKeysAndDrawing) {
    struct Ctx {
        LWPanelFuncs *pf;
        std::vector<int> keys;
        int draws = 0;
    } ctx{pf};
    LWPanelID p = create("Trailwright", &ctx);
    lwpanSetSize(pf, p, 500, 100);
    // The callbacks are null because the entries do not matter here; the 240 is checked as the
    // box's width.
    LWControl *a = add(p, LWPANCTL_CUSTPOPUP, "Source A", popupDesc(240, nullptr, nullptr));
    lwctlMove(a, 12, 35);
    lwpanSetKeyHook(pf, p, [](LWPanelID, void *d, LWDualKey key) {
        static_cast<Ctx *>(d)->keys.push_back(key);
        return 1;
    });
    // The hook counts its runs and draws a different text after the first. That makes it visible
    // whether a redraw replaced the earlier text or added to it.
    lwpanSetDrawHook(pf, p, [](LWPanelID panel, void *d, DrMode) {
        auto *c = static_cast<Ctx *>(d);
        ++c->draws;
        lwpanDrawText(c->pf, panel, c->draws == 1 ? "first" : "Expressions have been copied to the buffer", 10, 400);
    });
    pf->open(p, 0);
    lwsim::Panel *panel = ui->findPanel("Trailwright");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 500);
    EXPECT_EQ(panel->height, 100);
    lwsim::Control *c = panel->find("Source A");
    EXPECT_EQ(c->x, 12);
    EXPECT_EQ(c->y, 35);
    EXPECT_EQ(c->width, 240);
    ui->sendKey(*panel, LWDK_SC_UP);
    ui->sendKey(*panel, 'C');
    EXPECT_EQ(ctx.keys, (std::vector<int>{LWDK_SC_UP, 'C'}));
    // Opening the panel has already run the draw hook once, with no draw call from the test; the
    // two keys sent in between caused no further drawing.
    ASSERT_EQ(panel->drawn.size(), 1u);
    EXPECT_EQ(panel->drawn[0].text, "first");
    pf->draw(p, DR_REFRESH);
    ASSERT_EQ(panel->drawn.size(), 1u);  // each draw starts afresh
    EXPECT_EQ(panel->drawn[0].text, "Expressions have been copied to the buffer");
    EXPECT_EQ(panel->drawn[0].y, 400);
}

TEST_F(PanelTest, StaleAndForeignHandlesAreIgnored) {
    LWPanelID p = create("Gone", nullptr);
    LWControl *c = add(p, LWPANCTL_NUM, "N");
    pf->destroy(p);
    lwctlSetInt(c, 3);
    EXPECT_EQ(lwctlGetInt(c), 0);
    EXPECT_EQ(pf->open(p, PANF_BLOCKING), 0);
    EXPECT_EQ(lwpanAdd(pf, p, LWPANCTL_NUM, nullptr, "M"), nullptr);
    // The address of an ordinary int stands for a pointer that did not come from create. It has to
    // be recognised as no panel without reading a panel's fields from it.
    int notAPanel = 0;
    EXPECT_EQ(isOpen(reinterpret_cast<LWPanelID>(&notAPanel)), 0);
    // Ignored means silently: neither the failed open nor the calls on dead handles leave an event
    // in the log.
    EXPECT_TRUE(host.log().events().empty());
}

}  // namespace

namespace {

// Attributes through the records' own tags: what modules written against the host read and set.
TEST_F(PanelTest, AttributesThroughTags) {
    LWPanelID p = create("Tags", nullptr);
    LWControl *go = add(p, LWPANCTL_BUTTON, "Go");
    LWControl *slider = add(p, LWPANCTL_SLIDER, "Frame", rangeDesc(1, 30));
    LWControl *vec = add(p, LWPANCTL_FVEC, "Offset");

    // Controls in the order they were added, then none; a foreign handle has no next.
    EXPECT_EQ(pf->nextControl(p, nullptr), go);
    EXPECT_EQ(pf->nextControl(p, go), slider);
    EXPECT_EQ(pf->nextControl(p, vec), nullptr);
    int notAControl = 0;
    EXPECT_EQ(pf->nextControl(p, &notAControl), nullptr);

    EXPECT_EQ(lwctlGetPointerTag(go, CTL_PANEL), p);
    EXPECT_EQ(lwctlGetPointerTag(go, CTL_PANFUN), pf);
    EXPECT_EQ(lwctlGetIntTag(slider, CTL_RANGEMIN), 1);
    EXPECT_EQ(lwctlGetIntTag(slider, CTL_RANGEMAX), 30);
    EXPECT_EQ(lwctlGetInt(slider), 1);  // starts at the bottom of its range
    // Exactly large enough for "Go" and its terminator, so the label comes back whole with no byte
    // to spare.
    char label[3];
    LWValue v{};
    v.str = {LWT_STRING, label, sizeof label};
    go->get(go, CTL_LABEL, &v);
    EXPECT_STREQ(label, "Go");

    // Integer vectors and a string longer than its stated length.
    v = {};
    // The vector control takes integers under their own type tag and gives them back as doubles,
    // -2 as -2.0.
    v.ivec = {LWT_VINT, {1, -2, 3}, 0};
    vec->set(vec, CTL_VALUE, &v);
    double out[3];
    lwctlGetFVec(vec, out);
    EXPECT_DOUBLE_EQ(out[1], -2.0);
    LWControl *edit = add(p, LWPANCTL_EDIT, "Name");
    char name[] = "Biped_extra";
    v = {};
    // The stated length rules, not the terminator: of "Biped_extra" just the first five characters
    // are taken.
    v.str = {LWT_STRING, name, 5};
    edit->set(edit, CTL_VALUE, &v);
    EXPECT_EQ(text(edit), "Biped");

    // Ghosted and erased controls take no input, and say so in their flags.
    struct Case {
        DrMode mode;
        int flags;
        const char *error;
    };
    // The last case has no error text, and that null also marks it as the one where the press must
    // work and the open return 1.
    const Case cases[] = {
        {DR_GHOST, CTLF_GHOST, "\"Go\" is ghosted"},
        {DR_ERASE, CTLF_INVISIBLE, "\"Go\" is hidden"},
        {DR_RENDER, 0, nullptr},
    };
    int presses = 0;
    lwctlSetEvent(go, [](LWControlID, void *d) { ++*static_cast<int *>(d); }, &presses);
    for (const Case &c : cases) {
        host.log().clear();
        // Rendering first brings the button back from the state the previous case left it in, so
        // the flags below come from c.mode alone.
        go->draw(go, DR_RENDER);
        go->draw(go, c.mode);
        EXPECT_EQ(lwctlGetIntTag(go, CTL_FLAGS), c.flags) << c.mode;
        script("press Go\nok\n");
        EXPECT_EQ(pf->open(p, PANF_BLOCKING), c.error ? 0 : 1) << c.mode;
        auto errors = events(EventKind::Error);
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].line1, c.error);
        } else {
            EXPECT_TRUE(errors.empty());
        }
        host.user().clear();
    }
    // The hook ran in the DR_RENDER case alone; the refused presses did not reach it.
    EXPECT_EQ(presses, 1);

    // Panel attributes.
    int result = -1, width = 0;
    const char *title = nullptr;
    // The result of the last open, the case that ended in OK, can still be read after the panel
    // has closed. Reordering the cases above would change it.
    pf->get(p, PAN_RESULT, &result);
    EXPECT_EQ(result, 1);
    lwpanSetSize(pf, p, 320, 200);
    pf->get(p, PAN_W, &width);
    EXPECT_EQ(width, 320);
    pf->get(p, PAN_TITLE, &title);
    EXPECT_STREQ(title, "Tags");
    void *data = nullptr;
    lwpanSetUserData(pf, p, &presses);
    pf->get(p, PAN_USERDATA, &data);
    EXPECT_EQ(data, &presses);
}

// handle() gives a non-modal panel the scripted user's pending actions.
TEST_F(PanelTest, HandleDrivesANonModalPanel) {
    LWPanelID p = create("Live", nullptr);
    LWControl *n = add(p, LWPANCTL_NUM, "N");
    EXPECT_EQ(pf->handle(p, 0), 0);  // not open
    pf->open(p, 0);
    script("set N = 4\n");
    // Returns 1 while the panel is still open after the pending actions have run. Unlike a
    // blocking open, running out of actions does not cancel it, so no "ok" is needed in the
    // script.
    EXPECT_EQ(pf->handle(p, EVNT_ALL), 1);
    EXPECT_EQ(lwctlGetInt(n), 4);
    script("set M = 1\n");
    EXPECT_EQ(pf->handle(p, EVNT_ALL), 0);  // a bad label cancels it
    EXPECT_FALSE(isOpen(p));
}

}  // namespace
