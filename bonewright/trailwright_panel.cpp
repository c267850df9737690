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
    f->panel.entries = itemPickerEntries(f->svc.items);
    return static_cast<int>(f->panel.entries.size());
}

const char *pickerName(void *userData, int index) {
    auto *f = static_cast<Follower *>(userData);
    if (index < 0 || index >= static_cast<int>(f->panel.entries.size())) return nullptr;
    return f->panel.entries[static_cast<size_t>(index)].label.c_str();
}

LWItemID pickedItem(const Follower &f, LWControlID ctl) {
    const int index = f.svc.panels->getInt ? f.svc.panels->getInt(ctl) : 0;
    if (index <= 0 || index >= static_cast<int>(f.panel.entries.size())) return LWITEM_NULL;
    return f.panel.entries[static_cast<size_t>(index)].id;
}

int boolOf(const Follower &f, LWControlID ctl) {
    return f.svc.panels->getInt && f.svc.panels->getInt(ctl) ? 1 : 0;
}

void vecOf(const Follower &f, LWControlID ctl, double (&out)[3]) {
    if (f.svc.panels->getVec) f.svc.panels->getVec(ctl, out);
}

// Stores every control into the instance, then tells the host the instance changed.
void controlChanged(LWControlID, void *userData) {
    auto *f = static_cast<Follower *>(userData);
    const FollowerPanel &p = f->panel;
    if (p.entries.empty()) pickerCount(f);
    FollowerSettings &s = f->settings;
    s.sourceA = pickedItem(*f, p.sourceA);
    s.sourceB = pickedItem(*f, p.sourceB);
    s.afterIK = boolOf(*f, p.afterIK);
    for (int i = 0; i < 3; ++i) s.enable[i] = boolOf(*f, p.enable[i]);
    vecOf(*f, p.factorsA, s.factorsA);
    vecOf(*f, p.factorsB, s.factorsB);
    if (f->svc.update) f->svc.update(LWITEMMOTION_HCLASS, f);
}

void showSettings(Follower &f) {
    const LWPanelFuncs *pf = f.svc.panels;
    FollowerPanel &p = f.panel;
    pickerCount(&f);
    if (pf->setInt) {
        pf->setInt(p.sourceA, pickerIndexOf(p.entries, f.settings.sourceA));
        pf->setInt(p.sourceB, pickerIndexOf(p.entries, f.settings.sourceB));
        pf->setInt(p.afterIK, f.settings.afterIK ? 1 : 0);
        for (int i = 0; i < 3; ++i) pf->setInt(p.enable[i], f.settings.enable[i] ? 1 : 0);
    }
    if (pf->setVec) {
        pf->setVec(p.factorsA, f.settings.factorsA);
        pf->setVec(p.factorsB, f.settings.factorsB);
    }
}

bool buildPanel(Follower &f) {
    const LWPanelFuncs *pf = f.svc.panels;
    FollowerPanel &p = f.panel;
    p.panel = pf->create ? pf->create("Trailwright", &f) : nullptr;
    if (!p.panel) return false;
    if (pf->setSize) pf->setSize(p.panel, 500, 100);
    LWPanControlDesc picker{};
    picker.width = 240;
    picker.count = pickerCount;
    picker.name = pickerName;
    picker.userData = &f;
    const LWPanControlDesc plain{};
    p.sourceA = addControlAt(pf, p.panel, CUSTPOPUP_CTL, picker, kFollowerLabelSourceA, 12, 35);
    p.sourceB = addControlAt(pf, p.panel, CUSTPOPUP_CTL, picker, kFollowerLabelSourceB, 12, 59);
    p.afterIK = addControlAt(pf, p.panel, BOOL_CTL, plain, "After IK", 20, 11);
    for (int i = 0; i < 3; ++i)
        p.enable[i] = addControlAt(pf, p.panel, BOOL_CTL, plain, kChannelSwitches[i].label, kChannelSwitches[i].x, 11);
    p.factorsA = addControlAt(pf, p.panel, FVEC_CTL, plain, kFollowerLabelFactorsA, 270, 35);
    p.factorsB = addControlAt(pf, p.panel, FVEC_CTL, plain, kFollowerLabelFactorsB, 270, 59);
    const LWControlID all[] = {p.sourceA, p.sourceB, p.afterIK, p.enable[0], p.enable[1], p.enable[2],
                               p.factorsA, p.factorsB};
    for (LWControlID ctl : all) {
        if (!ctl) return false;
        if (pf->setEvent) pf->setEvent(ctl, controlChanged, &f);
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
    if (f.svc.panels->isOpen && f.svc.panels->isOpen(f.panel.panel)) return kEverythingOk;
    // Not blocking: the panel stays up beside the scene while its changes apply at once.
    if (f.svc.panels->open) f.svc.panels->open(f.panel.panel, 0);
    return kEverythingOk;
}

void closeFollowerPanel(Follower &f) {
    const LWPanelFuncs *pf = f.svc.panels;
    if (f.panel.panel && pf) {
        if (pf->isOpen && pf->close && pf->isOpen(f.panel.panel)) pf->close(f.panel.panel);
        if (pf->destroy) pf->destroy(f.panel.panel);
    }
    f.panel = FollowerPanel{};
}

}  // namespace bonewright
