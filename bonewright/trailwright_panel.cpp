// The follower's panel: two item pickers, the after-IK and channel switches and the two
// factor vectors. Every change goes into the instance at once and is announced to the host.
#include "bonewright/messages.h"
#include "bonewright/panel.h"
#include "bonewright/trailwright.h"

namespace bonewright {

const char *const kFollowerLabelSourceA = "Source A";
const char *const kFollowerLabelSourceB = "Source B";
const char *const kFollowerLabelFactorsA = "Factors A";
const char *const kFollowerLabelFactorsB = "Factors B";

namespace {

struct BoolRow {
    const char *label;
    int x;
};
constexpr BoolRow kChannelSwitches[3] = {{"Heading", 278}, {"Pitch", 350}, {"Bank", 422}};

// The host asks for the count before it asks for names: the list is rebuilt there, so the
// names always come from the scene as it is now.
int pickerCount(void *userData) {
    auto *f = static_cast<Follower *>(userData);
    if (!f) return 0;
    f->panel.entries = itemPickerEntries(f->svc.items);
    return static_cast<int>(f->panel.entries.size());
}

char *pickerName(void *userData, int index) {
    auto *f = static_cast<Follower *>(userData);
    if (!f || index < 0 || index >= static_cast<int>(f->panel.entries.size())) return nullptr;
    return f->panel.entries[static_cast<size_t>(index)].label.data();
}

LWItemID pickedItem(const Follower &f, LWControl *ctl) {
    const int index = lwctlGetInt(ctl);
    if (index <= 0 || index >= static_cast<int>(f.panel.entries.size())) return LWITEM_NULL;
    return f.panel.entries[static_cast<size_t>(index)].id;
}

int boolOf(LWControl *ctl) { return lwctlGetInt(ctl) ? 1 : 0; }

// Stores every control into the instance, then tells the host the instance changed.
void controlChanged(LWControlID, void *userData) {
    auto *f = static_cast<Follower *>(userData);
    const FollowerPanel &p = f->panel;
    if (p.entries.empty()) pickerCount(f);
    FollowerSettings &s = f->settings;
    s.sourceA = pickedItem(*f, p.sourceA);
    s.sourceB = pickedItem(*f, p.sourceB);
    s.afterIK = boolOf(p.afterIK);
    for (int i = 0; i < 3; ++i) s.enable[i] = boolOf(p.enable[i]);
    lwctlGetFVec(p.factorsA, s.factorsA);
    lwctlGetFVec(p.factorsB, s.factorsB);
    if (f->svc.update) f->svc.update(LWITEMMOTION_HCLASS, f);
}

// The user closed the panel.
void panelClosed(LWPanelID, void *userData) {
    if (auto *f = static_cast<Follower *>(userData)) f->panel.open = false;
}

void showSettings(Follower &f) {
    FollowerPanel &p = f.panel;
    pickerCount(&f);
    lwctlSetInt(p.sourceA, pickerIndexOf(p.entries, f.settings.sourceA));
    lwctlSetInt(p.sourceB, pickerIndexOf(p.entries, f.settings.sourceB));
    lwctlSetInt(p.afterIK, f.settings.afterIK ? 1 : 0);
    for (int i = 0; i < 3; ++i) lwctlSetInt(p.enable[i], f.settings.enable[i] ? 1 : 0);
    lwctlSetFVec(p.factorsA, f.settings.factorsA);
    lwctlSetFVec(p.factorsB, f.settings.factorsB);
}

bool buildPanel(Follower &f) {
    const LWPanelFuncs *pf = f.svc.panels;
    FollowerPanel &p = f.panel;
    p.panel = pf->create ? pf->create(const_cast<char *>("Trailwright"), &f) : nullptr;
    if (!p.panel) return false;
    lwpanSetSize(pf, p.panel, 500, 100);
    lwpanSetCloseHook(pf, p.panel, panelClosed);
    const LWPanelID id = p.panel;
    p.sourceA = placed(lwpanAddCustomPopup(pf, id, kFollowerLabelSourceA, 240, pickerName, pickerCount), 12, 35);
    p.sourceB = placed(lwpanAddCustomPopup(pf, id, kFollowerLabelSourceB, 240, pickerName, pickerCount), 12, 59);
    p.afterIK = placed(lwpanAddBool(pf, id, LWPANCTL_BOOL, "After IK"), 20, 11);
    for (int i = 0; i < 3; ++i)
        p.enable[i] = placed(lwpanAddBool(pf, id, LWPANCTL_BOOL, kChannelSwitches[i].label), kChannelSwitches[i].x, 11);
    p.factorsA = placed(lwpanAddFVec(pf, id, kFollowerLabelFactorsA), 270, 35);
    p.factorsB = placed(lwpanAddFVec(pf, id, kFollowerLabelFactorsB), 270, 59);
    LWControl *const all[] = {p.sourceA, p.sourceB, p.afterIK, p.enable[0], p.enable[1], p.enable[2],
                              p.factorsA, p.factorsB};
    for (LWControl *ctl : all) {
        if (!ctl) return false;
        // The event's data is also what the pickers' entry callbacks receive.
        lwctlSetEvent(ctl, controlChanged, &f);
    }
    return true;
}

}  // namespace

int openFollowerPanel(Follower &f) {
    if (!f.svc.panels) return kBadGlobal;
    if (!f.panel.panel && !buildPanel(f)) {
        closeFollowerPanel(f);
        return kBadLocal;
    }
    showSettings(f);
    if (f.panel.open) return kEverythingOk;
    // Not blocking: the panel stays up beside the scene while its changes apply at once.
    if (f.svc.panels->open) f.panel.open = f.svc.panels->open(f.panel.panel, 0) != 0;
    return kEverythingOk;
}

void closeFollowerPanel(Follower &f) {
    const LWPanelFuncs *pf = f.svc.panels;
    if (f.panel.panel && pf) {
        if (f.panel.open && pf->close) pf->close(f.panel.panel);
        if (pf->destroy) pf->destroy(f.panel.panel);
    }
    f.panel = FollowerPanel{};
}

}  // namespace bonewright
