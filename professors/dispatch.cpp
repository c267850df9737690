// From a popup beside a field to its professor: the entry chosen, the field it aims at, and the
// answer of the entries that have no professor.
#include <algorithm>

#include "professors/roster.h"

namespace vantrix::professors {

namespace {

// Turns a choice in a popup into a call of the matching professor. dispatchProfessor finds the
// field beside the popup, takes the chosen text from the menu shown there and looks it up in
// kEntries by its trimmed name. The professor then works through a Session aimed at that field.
// The lookup goes by text, so a menu entry and its name in the table must match exactly apart from
// outer spaces.
constexpr const char *kNotSupported = "This function not supported yet";
constexpr const char *kNoOfficeHours = "This professor has not posted office hours yet";

struct Entry {
    const char *name;
    Professor professor;  // null: answered with kNotSupported
};

// Every entry of the four menus but the captions, by its text without the padding.
const Entry kEntries[] = {
    {"Dr. Item Picker", itemPickerProfessor},
    {"Dr. Equation Maker", equationMaker},
    {"Dr. Wheel Rotater", wheelRotater},
    {"Dr. Chan Wheel Rotater", wheelRotater},
    {"Dr. Follower", follower},
    {"Dr. Delayer", delayer},
    {"Dr. Chan Delayer", chanDelayer},
    {"Dr. Gear Grinder", gearGrinder},
    {"Dr. Cycler", cycler},
    {"Dr. Dist Maintainer", distMaintainer},
    {"Dr. Oscillator", oscillator},
    {"Dr. Motion Blender", motionBlender},
    {"Dr. Chan Blender", chanBlender},
    {"Dr. Blend Machinist", blendMachinist},
    {"Dr. Event Maker", eventMaker},
    {"Dr. Camera Shaker", cameraShaker},
    {"Dr. Channel Picker", channelPickerProfessor},
    {"Dr. Vtx Channel Picker", vtxChannelPickerProfessor},
    {"Dr. Chan Follower", nullptr},
    {"Dr. Chan Oscillator", nullptr},
    {"Dr. Chan Cycler", nullptr},
    {"Dr. Chan Blend Machinist", nullptr},
    {"Dr. Chan Event Maker", nullptr},
    {"Dr. DOF-Null", nullptr},
    {"Dr. Flashlight", nullptr},
    {"Dr. Target", target},
    {"Dr. MoveVec", moveVec},
    {"Dr. Matcher", matcher},
    {"Dr. Morph-o", morphO},
    {"Dr. Texture Displacement", textureDisplacement},
};

// Strips spaces but not tabs, and returns a view into the caller's text, which must outlive it. In
// "  Dr. Cycler " the name runs from 2 to 11, so 11 - 2 + 1 = 10 characters are kept.
std::string_view trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The field beside the popup, and the menu the popup shows.
bool findTarget(InstancePanel &p, ControlRef popup, Target &target, bool &special) {
    special = false;
    for (int k = 0; k < kChannelCount; ++k)
        if (popup == p.c.channelPopup[k]) {
            // Popups and fields share their index, so the popup's position gives both the field
            // and the channel number.
            target = {Target::Kind::Channel, k, {p.c.channel[k], kExprTextCapacity}};
            return true;
        }
    for (int k = 0; k < kVariableCount; ++k)
        if (popup == p.variablePopup[k]) {
            target = {Target::Kind::Variable, k, {p.variableField[k], kExprTextCapacity}};
            return true;
        }
    if (popup && popup == p.c.specialPopup) {
        special = true;
        // The special field has its own capacity, and the flag makes the caller look in the
        // special menu.
        target = {Target::Kind::Special, 0, {p.c.special, kSpecialTextCapacity}};
        return true;
    }
    return false;
}

}  // namespace

void dispatchProfessor(InstancePanel &p, ControlRef popup) {
    const int chosen = p.ui->getInt(popup);
    // The choice has been read by now, so the popup can go back to its caption before any panel
    // opens.
    p.ui->setInt(popup, 0);
    Target target;
    bool special = false;
    if (!findTarget(p, popup, target, special)) return;
    // Variable fields show the Motion menu whatever the instance's kind.
    const InstanceKind menuKind = target.kind == Target::Kind::Variable ? InstanceKind::Motion : p.kind();
    const std::vector<std::string> &menu = editor::professorMenu(menuKind, special);
    if (chosen <= 0) return;  // the caption
    // A row past the end of the menu gives an empty name, which matches no entry and ends in the
    // "Sorry" message.
    const std::string_view name = chosen < static_cast<int>(menu.size()) ? trimmed(menu[static_cast<size_t>(chosen)])
                                                                         : std::string_view();
    const Entry *entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                      [name](const Entry &e) { return name == e.name; });
    Session session(p, target);
    // An unknown name and a known name without a professor get different answers, so a null entry
    // in the table is not the same as a missing one.
    if (entry == std::end(kEntries))
        session.tell("Sorry", {kNoOfficeHours});
    else if (!entry->professor)
        editor::showInfo(p, kNotSupported);
    else
        entry->professor(session);
    // Redraws the main panel after each of the three outcomes, since a professor may have changed
    // several fields.
    p.ui->draw(p.main);
}

// Insert rather than Replace, so that the picked name joins the expression already in the field.
void itemPickerProfessor(Session &s) {
    PickerRequest request{&s.panel(), s.target().field, nullptr, Placement::Insert};
    pickItem(request);
}

void channelPickerProfessor(Session &s) {
    PickerRequest request{&s.panel(), s.target().field, nullptr, Placement::Insert};
    // The flag is the difference from vtxChannelPickerProfessor, which passes true to get the
    // module's channels.
    pickChannel(request, false);
}

void vtxChannelPickerProfessor(Session &s) {
    PickerRequest request{&s.panel(), s.target().field, nullptr, Placement::Insert};
    pickChannel(request, true);
}

}  // namespace vantrix::professors
