/*
 * Asks for a mesh and a choice for each arm, then changes locks and the hand's IK flag to match.
 * runSwitchwright binds the host services, askArms shows the modal panel, and switchArms applies
 * the answer through switchArm, once per side. The last mesh used is kept in the module state and
 * offered again next time.
 */
#include "bonewright/switchwright.h"

#include "bonewright/lists.h"
#include "bonewright/messages.h"
#include "bonewright/module_state.h"
#include "bonewright/panel.h"

#include <string>

namespace bonewright {

// The index of a text is its ArmChoice value, so the order must match that enum: 0 no change, 1
// FK, 2 IK.
const char *const kArmChoices[4] = {"No Change", "      FK", "      IK", nullptr};

namespace {

void switchArm(const RigHost &h, const BoneTable &bones, const char *side, int choice) {
    // Also turns away values outside the enum.
    if (choice != kFK && choice != kIK) return;
    const std::string s = std::string("B_") + side;
    const LWItemID bicep = bones.find(s + "Bicep"), forearm = bones.find(s + "Forearm1"), hand = bones.find(s + "Hand");
    // Tested before the first change, so an arm is switched whole or not at all.
    if (!bicep || !forearm || !hand) return;
    const bool ik = choice == kIK;
    lockItem(h, bicep, ik);
    // For IK the joints are locked against hand posing because the solver turns them; for FK the
    // bicep is freed on its three rotation axes.
    lockAxes(h, bicep, 7, ik ? 7 : 0);
    lockItem(h, forearm, ik);
    lockAxes(h, forearm, 7, ik ? 7 : 5);  // FK leaves only the pitch free
    ensureFlag(h, hand, kFullTimeIK, ik);
}

struct SwitchChoice {
    bool ok = false;
    LWItemID mesh = LWITEM_NULL;
    int left = kNoChange;
    int right = kNoChange;
};

// False means only that the panel could not be built. A cancelled panel returns true with
// choice.ok false, so the caller can tell the two apart.
bool askArms(const RigServices &svc, LWItemID lastMesh, SwitchChoice &choice) {
    ScopedPanel panel(svc.panels, "Switchwright", 200, 140);
    if (!panel) return false;
    static const char *const kMeshText[] = {"Mesh", nullptr};
    static const char *const kLeftText[] = {"Left Arm", nullptr};
    static const char *const kRightText[] = {"Right Arm", nullptr};
    // The input controls carry the words of the texts beside them as their labels.
    const LWPanelFuncs *pf = panel.funcs();
    const LWPanelID id = panel.id();
    placed(lwpanAddText(pf, id, "", kMeshText), 10, 10);
    LWControl *mesh = placed(lwpanAddItemList(pf, id, "Mesh", svc.global, LWI_OBJECT, 150), 70, 10);
    placed(lwpanAddText(pf, id, "", kLeftText), 10, 38);
    LWControl *left = placed(lwpanAddChoice(pf, id, LWPANCTL_CHOICE, "Left Arm", kArmChoices, MX_HCHOICE), 70, 38);
    placed(lwpanAddText(pf, id, "", kRightText), 10, 66);
    LWControl *right = placed(lwpanAddChoice(pf, id, LWPANCTL_CHOICE, "Right Arm", kArmChoices, MX_HCHOICE), 70, 66);
    if (!mesh || !left || !right) return false;
    if (lastMesh) lwctlSetItem(mesh, lastMesh);
    choice.ok = panel.runModal();
    if (!choice.ok) return true;
    choice.mesh = lwctlGetItem(mesh);
    // Anything but an object counts as no mesh.
    if (choice.mesh && svc.items->type && svc.items->type(choice.mesh) != LWI_OBJECT) choice.mesh = LWITEM_NULL;
    choice.left = left->get ? lwctlGetInt(left) : kNoChange;
    choice.right = right->get ? lwctlGetInt(right) : kNoChange;
    return true;
}

}  // namespace

void switchArms(const RigHost &h, LWItemID mesh, int left, int right) {
    // With no change on both sides the bone lookup is skipped, but the mesh still ends up
    // selected.
    if (left != kNoChange || right != kNoChange) {
        const BoneTable bones(h.svc.items, mesh);
        switchArm(h, bones, "L_", left);
        switchArm(h, bones, "R_", right);
    }
    select(h, mesh);
}

int runSwitchwright(ModuleState &state, int version, GlobalFunc *global, void *local) {
    RigHost h;
    if (int status = bindGenericRun(state, version, global, local, h); status != AFUNC_OK) return status;
    SwitchChoice choice;
    if (!askArms(h.svc, state.lastSwitchMesh, choice)) {
        h.svc.msg->error("Couldn't create panel", nullptr);
        return AFUNC_OK;
    }
    if (!choice.ok || !choice.mesh) {
        h.svc.msg->info("No mesh selected", nullptr);
        return AFUNC_OK;
    }
    switchArms(h, choice.mesh, choice.left, choice.right);
    // Reached only after a switch was applied, so cancelling keeps the earlier mesh.
    state.lastSwitchMesh = choice.mesh;
    return AFUNC_OK;
}

}  // namespace bonewright
