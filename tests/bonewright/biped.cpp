/*
 * Generates the rig's bone names and adds them as bones to a simulated object, complete or with
 * chosen gaps.
 */
#include "biped.h"

namespace bwtest {

std::vector<std::string> bipedBoneNames() {
    std::vector<std::string> names = {"B_Root", "B_Spine1", "B_Spine2", "B_Spine3", "B_Neck", "B_Head"};
    for (const char *s : {"L_", "R_"}) {
        const std::string b = std::string("B_") + s;
        // Twelve parts and fifteen finger segments a side give 6 + 2 * 27 = 60 names.
        for (const char *part : {"Pelvis", "Thigh", "Calf", "Foot", "Toes", "Heel", "Shoulder", "Bicep", "Forearm1",
                                 "Forearm2", "Hand", "Eye"})
            names.push_back(b + part);
        for (const char *finger : {"Thumb", "Index", "Middle", "Ring", "Pinky"})
            for (int seg = 1; seg <= 3; ++seg) names.push_back(b + finger + std::to_string(seg));
    }
    return names;
}

// The bones all get the object as parent; no bone chain is built.
LWItemID addBiped(FakeLayout &layout, const std::set<std::string> &without) {
    const LWItemID mesh = layout.addObject("Biped");
    for (const std::string &name : bipedBoneNames())
        if (!without.count(name)) layout.addBone(mesh, name);
    return mesh;
}

}  // namespace bwtest
