// The main panel and its fixed sub-panels: every control in the order and grouping the
// animator sees, and the action each one starts.
#include <cstdio>

#include "editor/editor.h"

namespace vantrix::editor {

namespace {

constexpr int kFieldWidth = 110;
constexpr int kCommentWidth = 147;
constexpr int kSliderWidth = 588;
constexpr const char *kHotKeys =
    "HotKeys: Up/Down Arrow=go up/down list,C=Copy,V=Paste,D=Copy Descendants,S=Save,L=Load";

// Menu entries padded with blanks to the longest one's width.
std::vector<std::string> padded(std::vector<std::string> entries) {
    // Needs the longest length before any entry can be padded, hence two passes: "ab" and "abcd"
    // both end up four characters wide.
    size_t width = 0;
    for (const auto &e : entries) width = std::max(width, e.size());
    for (auto &e : entries) e.resize(width, ' ');
    return entries;
}

// Adds controls to one panel and remembers whether any failed.
struct Builder {
    InstancePanel &p;
    PanelRef panel;
    // Once set it stays set. Building goes on after a failure, and the builder function looks at
    // it once at the end instead of after each control.
    bool failed = false;

    ControlRef add(ControlType type, std::string label, int width = 0, std::vector<std::string> items = {}) {
        ControlSetup setup;
        setup.type = type;
        setup.label = std::move(label);
        setup.width = width;
        setup.items = std::move(items);
        return check(p.ui->add(panel, setup));
    }
    ControlRef add(const ControlSetup &setup) { return check(p.ui->add(panel, setup)); }
    ControlRef check(ControlRef c) {
        if (!c) failed = true;
        return c;
    }
    void on(ControlRef c, std::function<void()> event) {
        // A control that could not be made gets no handler, so the build functions can pass on the
        // result of add unchecked.
        if (c) p.ui->onEvent(c, std::move(event));
    }
};

// A professor popup: the chosen entry goes to the professors, which set it back to the caption.
void professorPopup(Builder &b, ControlRef &slot, InstanceKind kind, bool special) {
    slot = b.add(ControlType::Popup, "", 0, professorMenu(kind, special));
    // The handler captures the handle and the panel pointer by value: the Builder is a local of
    // the build function and is gone when the event comes. The InstancePanel itself must outlive
    // its controls.
    ControlRef c = slot;
    InstancePanel *p = &b.p;
    b.on(c, [p, c] {
        // Without a dispatch function nobody would set the popup back, so it returns to entry 0,
        // the caption, here.
        if (p->editor->professors.dispatch)
            p->editor->professors.dispatch(*p, c);
        else
            p->ui->setInt(c, 0);
    });
}

}  // namespace

// The lists are built on the first call and shared from then on, so the returned reference stays
// valid. Entry 0 is the caption, not a professor, and a row's place in the list is the popup's
// value: reordering entries changes what a choice means.
const std::vector<std::string> &professorMenu(InstanceKind kind, bool special) {
    static const std::vector<std::string> kMotion = padded(
        {"  [Ask a Professor]   ", "Dr. Item Picker", "Dr. Equation Maker", "Dr. Wheel Rotater", "Dr. Follower",
         "Dr. Oscillator", "Dr. Delayer", "Dr. Gear Grinder", "Dr. Cycler", "Dr. Motion Blender",
         "Dr. Blend Machinist", "Dr. Dist Maintainer", "Dr. Event Maker", "Dr. Camera Shaker", "Dr. Channel Picker",
         "Dr. Vtx Channel Picker"});
    static const std::vector<std::string> kChannel = padded(
        {"   [Ask a Professor]    ", "Dr. Item Picker", "Dr. Equation Maker", "Dr. Chan Wheel Rotater",
         "Dr. Chan Follower", "Dr. Chan Oscillator", "Dr. Chan Delayer", "Dr. Chan Cycler", "Dr. Chan Blender",
         "Dr. Chan Blend Machinist", "Dr. Chan Event Maker", "Dr. DOF-Null", "Dr. Flashlight", "Dr. Channel Picker",
         "Dr. Vtx Channel Picker"});
    static const std::vector<std::string> kSpecial = padded(
        {"[Ask a Professor]  ", "Dr. Target", "Dr. MoveVec", "Dr. Matcher", "Dr. MorphPoint", "Dr. FollowPoint"});
    static const std::vector<std::string> kMorph =
        padded({"[Morph Professors]      ", "Dr. Morph-o", "Dr. Texture Displacement"});
    // `special` picks the menu of the special field and not of a channel row. The channel rows of
    // a morph instance fall through to the motion menu.
    if (special) return kind == InstanceKind::Morph ? kMorph : kSpecial;
    return kind == InstanceKind::Channel ? kChannel : kMotion;
}

// Adds the controls in the order they appear, and which ones depends on the instance's kind.
// Handlers keep a pointer to the panel and look up their data when they run, so they see later
// changes.
bool buildMainPanel(InstancePanel &p) {
    Builder b{p, p.main};
    MainControls &c = p.c;
    const InstanceKind kind = p.kind();
    InstancePanel *pp = &p;

    // Row 1: the list and the options.
    ControlSetup list;
    list.type = ControlType::Popup;
    list.label = "Current Item";
    // Having a count function makes PanelHost::add create a popup that asks for its rows. The item
    // list can then grow or shrink without rebuilding the panel.
    list.list.count = [pp] { return static_cast<int>(pp->editor->list.size()); };
    list.list.cell = [pp](int row, int) -> std::string {
        // The list may have changed since the host asked for the count, so a row outside it gives
        // an empty label instead of a read past the end.
        return row >= 0 && row < static_cast<int>(pp->editor->list.size()) ? pp->editor->list[static_cast<size_t>(row)].label
                                                                            : std::string();
    };
    c.currentItem = b.add(list);
    b.on(c.currentItem, [pp] { chooseEntry(*pp, pp->ui->getInt(pp->c.currentItem)); });
    c.disable = b.add(ControlType::BoolButton, "Disable");
    c.rotInDeg = b.add(ControlType::BoolButton, "Rot in Deg");
    c.explicitWc = b.add(ControlType::BoolButton, "Explicit WC's");
    c.rotContinuity = b.add(ControlType::BoolButton, "Target Rot Continuity");
    c.afterIK = b.add(ControlType::BoolButton, "After IK");
    c.textures = b.add(ControlType::Button, "Textures");
    b.on(c.textures, [pp] { showInfo(*pp, "The texture editor opens from the scene tools"); });

    if (kind == InstanceKind::Channel) c.outputInDegrees = b.add(ControlType::BoolButton, "Output in Degrees");

    if (kind == InstanceKind::Morph) {
        // The index is the bit number in evalPP, as copyToBuffer packs it: first toggle 1, second
        // 2, third 4. Swapping these lines would change the meaning of stored values.
        c.morphToggle[0] = b.add(ControlType::BoolButton, "Evaluate Expression Point-by-Point");
        c.morphToggle[1] = b.add(ControlType::BoolButton, "Evaluate Points Using World Coordinates");
        c.morphToggle[2] = b.add(ControlType::BoolButton, "Transform Morph Target(s)");
        c.special = b.add(ControlType::Edit, "MORPH:", kFieldWidth);
        professorPopup(b, c.specialPopup, kind, true);
        // A morph instance shows three channel rows, with the name as the field's label, and no
        // row toggles.
        for (int k = 0; k < 3; ++k) {
            c.channel[k] = b.add(ControlType::Edit, std::string(kChannelNames[k]) + ":", kFieldWidth);
            professorPopup(b, c.channelPopup[k], kind, false);
        }
    } else {
        // A channel instance has one expression, so it gets one row. A motion instance gets all
        // the channels.
        const int rows = kind == InstanceKind::Channel ? 1 : kChannelCount;
        for (int k = 0; k < rows; ++k) {
            c.rowToggle[k] = b.add(ControlType::BoolButton, std::string(kChannelNames[k]) + ":");
            // k is captured by value, so each toggle remembers its own row after the loop has
            // ended.
            b.on(c.rowToggle[k], [pp, k] { rowToggled(*pp, k); });
            c.channel[k] = b.add(ControlType::Edit, "", kFieldWidth);
            professorPopup(b, c.channelPopup[k], kind, false);
        }
        ControlSetup slider;
        slider.type = ControlType::Slider;
        slider.label = "Debug Frame";
        slider.width = kSliderWidth;
        // The instance's own scene comes first and the host's is the fallback. With neither, the
        // slider runs from 0 to 0. The end frame is read once, so a scene lengthened later does
        // not stretch an existing slider.
        const auto *scene = p.inst->sceneInfo ? p.inst->sceneInfo : p.state->host.sceneInfo;
        slider.minValue = 0;
        slider.maxValue = scene ? scene->frameEnd : 0;
        c.debugFrame = b.add(slider);
        b.on(c.debugFrame, [pp] { debugFrameMoved(*pp); });
        if (kind == InstanceKind::Motion) {
            c.captions.push_back(b.add(ControlType::Text, "", 0, {"Special Functions"}));
            c.special = b.add(ControlType::Edit, "", kFieldWidth);
            professorPopup(b, c.specialPopup, kind, true);
        }
    }

    c.captions.push_back(b.add(ControlType::Text, "", 0, {"Comments"}));
    for (auto &comment : c.comments) comment = b.add(ControlType::Edit, "", kCommentWidth);

    struct Button {
        // A pointer to member says which field of MainControls receives the handle. The static
        // table can thus serve all panels, as it holds no address of one.
        ControlRef MainControls::*slot;
        const char *label;
        void (*action)(InstancePanel &);
    };
    static const Button kButtons[] = {
        {&MainControls::limits, "Limits", editLimits},
        {&MainControls::variables, "Variables", editVariables},
        {&MainControls::clear, "Clear", clearInstance},
        {&MainControls::copy, "Copy", [](InstancePanel &q) { copyToBuffer(q, false); }},
        {&MainControls::paste, "Paste", pasteFromBuffer},
        {&MainControls::descendants, "Copy to Descendants", copyToDescendants},
        {&MainControls::searchReplace, "Search/Replace", searchReplace},
        {&MainControls::load, "Load", loadOperation},
        {&MainControls::save, "Save", saveOperation},
        {&MainControls::listing, "Library Listing", libraryListingOperation},
    };
    for (const Button &button : kButtons) {
        ControlRef ctl = b.add(ControlType::Button, button.label);
        c.*button.slot = ctl;
        auto action = button.action;
        b.on(ctl, [pp, action] { action(*pp); });
    }
    c.script = b.add(ControlType::BoolButton, "ZodedivedUrided");
    b.on(c.script, [pp] { editScript(*pp); });
    c.runScript = b.add(ControlType::Button, "Run Script");
    b.on(c.runScript, [pp] { runScriptOperation(*pp); });
    c.revertScript = b.add(ControlType::Button, "Revert Script");
    b.on(c.revertScript, [pp] { revertScript(*pp); });
    c.hotKeys = b.add(ControlType::Text, "", 0, {kHotKeys});
    // One message for the whole panel, however many controls failed. The caller learns of it from
    // the result and must not use the panel as complete.
    if (b.failed) showError(p, "Error creating control on main panel");
    return !b.failed;
}

// Gathers the controls to be ghosted together during debugging. The frame slider and the row
// toggles are left out and stay usable. A new control that changes the expression has to be added
// here by hand.
std::vector<ControlRef> debugGhostedControls(const InstancePanel &p) {
    const MainControls &c = p.c;
    std::vector<ControlRef> out = {c.currentItem, c.disable, c.rotInDeg, c.explicitWc, c.rotContinuity, c.afterIK,
                                   c.textures, c.outputInDegrees, c.special, c.specialPopup, c.limits, c.variables,
                                   c.clear, c.copy, c.paste, c.descendants, c.searchReplace, c.load, c.save,
                                   c.listing, c.script, c.runScript, c.revertScript};
    for (ControlRef r : c.morphToggle) out.push_back(r);
    for (int k = 0; k < kChannelCount; ++k) {
        out.push_back(c.channel[k]);
        out.push_back(c.channelPopup[k]);
    }
    for (ControlRef r : c.comments) out.push_back(r);
    // Handles are null for controls this kind does not have, such as the morph toggles of a motion
    // panel. Dropping them spares callers a test before ghosting.
    std::erase(out, nullptr);
    return out;
}

bool buildLimitsPanel(InstancePanel &p) {
    Builder b{p, p.limitsPanel};
    for (int k = 0; k < kLimitCount; ++k) {
        // Limits come in pairs for each channel, minimum first: k = 5 gives channel 5 / 2 = 2 and,
        // being odd, " Max". editLimits and copyToBuffer rely on the same numbering of toggle and
        // value.
        const std::string label = std::string(kChannelNames[k / 2]) + (k % 2 ? " Max" : " Min");
        p.limitToggle[k] = b.add(ControlType::BoolButton, label);
        p.limitValue[k] = b.add(ControlType::Float, "");
        InstancePanel *pp = &p;
        // The number can be edited only while its toggle is on. This runs on the toggle's event,
        // so the ghosting at opening has to be set elsewhere.
        b.on(p.limitToggle[k], [pp, k] { pp->ui->ghost(pp->limitValue[k], pp->ui->getInt(pp->limitToggle[k]) == 0); });
    }
    if (b.failed) showError(p, "Error creating control on limits panel");
    return !b.failed;
}

bool buildVariablesPanel(InstancePanel &p) {
    Builder b{p, p.variablesPanel};
    InstancePanel *pp = &p;
    for (int k = 0; k < kVariableCount; ++k) {
        p.variableField[k] = b.add(ControlType::Edit, std::string(kVariableNames[k]) + ":", kFieldWidth);
        // Variables take the motion menu whatever the instance's kind, because the kind is passed
        // as a constant.
        professorPopup(b, p.variablePopup[k], InstanceKind::Motion, false);
    }
    p.shiftUp = b.add(ControlType::Button, "Shift Variables Up");
    // Up means towards #a: each text moves to the letter before it.
    b.on(p.shiftUp, [pp] { shiftVariables(*pp, true); });
    p.shiftDown = b.add(ControlType::Button, "Shift Variables Down");
    b.on(p.shiftDown, [pp] { shiftVariables(*pp, false); });
    if (b.failed) showError(p, "Error creating control on variable panel");
    return !b.failed;
}

bool buildLibraryPanel(InstancePanel &p) {
    Builder b{p, p.library};
    ControlSetup list;
    list.type = ControlType::MultiList;
    list.label = "Expression Library Listing";
    list.width = 500;
    list.visibleRows = 10;
    InstancePanel *pp = &p;
    list.list.columnWidths = {100, 400};
    // The library pointer may be null, and then the list is simply empty. The size is read anew at
    // each request.
    list.list.count = [pp] { return pp->editor->library ? static_cast<int>(pp->editor->library->size()) : 0; };
    list.list.cell = [pp](int row, int column) -> std::string {
        // Row -1 asks for the headings. This comes before the library test, so the headings show
        // even without a library.
        if (row < 0) return column == 0 ? "Name" : "Description";
        if (!pp->editor->library || row >= static_cast<int>(pp->editor->library->size())) return "";
        const LibraryEntry &e = (*pp->editor->library)[static_cast<size_t>(row)];
        return column == 0 ? e.name : e.description;
    };
    p.libraryList = b.add(list);
    // These two handles are not kept in the panel, as nothing but the handlers below needs them.
    ControlRef byName = b.add(ControlType::Button, "Sort by Name");
    ControlRef byDescription = b.add(ControlType::Button, "Sort by Description");
    b.on(byName, [pp] {
        // Sorts the editor's library itself, not a copy for display, so a row number noted before
        // the sort may mean another entry afterwards. The list must be redrawn to show the new
        // order.
        if (pp->editor->library) sortLibraryListing(*pp->editor->library, false);
        pp->ui->redraw(pp->libraryList);
    });
    b.on(byDescription, [pp] {
        if (pp->editor->library) sortLibraryListing(*pp->editor->library, true);
        pp->ui->redraw(pp->libraryList);
    });
    // Unlike the other builders here, this one shows no message on failure and leaves that to the
    // caller.
    return !b.failed;
}

}  // namespace vantrix::editor
