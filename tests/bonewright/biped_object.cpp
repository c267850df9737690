/*
 * Builds the example biped as a mesh in two steps. A table of named bones with base and tip
 * positions is made first, with the right side mirrored from the left. bipedMesh then turns each
 * entry into a two-point polygon and joins entries by letting a base reuse the point of an earlier
 * tip. The order of the table therefore matters: a parent has to come before its children.
 */
#include "biped_object.h"

#include <array>
#include <vector>

namespace bwtest {

namespace {

using P = std::array<float, 3>;

struct Skelegon {
    std::string name;
    P base, tip;
};

// A figure about 1.8 units tall facing +Z, its left side on +X.
std::vector<Skelegon> bipedSkelegons() {
    std::vector<Skelegon> s = {
        {"B_Root", {0, 1.0f, 0}, {0, 1.05f, 0}},     {"B_Spine1", {0, 1.05f, 0}, {0, 1.2f, 0}},
        {"B_Spine2", {0, 1.2f, 0}, {0, 1.35f, 0}},   {"B_Spine3", {0, 1.35f, 0}, {0, 1.5f, 0}},
        {"B_Neck", {0, 1.5f, 0}, {0, 1.6f, 0}},      {"B_Head", {0, 1.6f, 0}, {0, 1.8f, 0}},
    };
    for (int side = 0; side < 2; ++side) {
        const std::string b = side == 0 ? "B_L_" : "B_R_";
        // The positions below are for the left side; this sign mirrors them, so a thigh base at x
        // 0.1 becomes -0.1 on the right.
        const float x = side == 0 ? 1.0f : -1.0f;
        auto add = [&](const char *part, P base, P tip) {
            s.push_back({b + part, {base[0] * x, base[1], base[2]}, {tip[0] * x, tip[1], tip[2]}});
        };
        add("Pelvis", {0, 1.0f, 0}, {0.1f, 0.95f, 0});
        add("Thigh", {0.1f, 0.95f, 0}, {0.1f, 0.52f, 0.02f});
        add("Calf", {0.1f, 0.52f, 0.02f}, {0.1f, 0.1f, 0});
        add("Foot", {0.1f, 0.1f, 0}, {0.1f, 0.03f, 0.1f});
        add("Toes", {0.1f, 0.03f, 0.1f}, {0.1f, 0.02f, 0.18f});
        add("Heel", {0.1f, 0.1f, 0}, {0.1f, 0.02f, -0.05f});
        add("Shoulder", {0.03f, 1.45f, 0}, {0.18f, 1.45f, 0});
        add("Bicep", {0.18f, 1.45f, 0}, {0.45f, 1.45f, 0});
        add("Forearm1", {0.45f, 1.45f, 0}, {0.58f, 1.45f, 0});
        add("Forearm2", {0.58f, 1.45f, 0}, {0.7f, 1.45f, 0});
        add("Hand", {0.7f, 1.45f, 0}, {0.78f, 1.45f, 0});
        add("Eye", {0.03f, 1.7f, 0.08f}, {0.03f, 1.7f, 0.1f});
        const char *fingers[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
        for (int f = 0; f < 5; ++f) {
            // Spreads the fingers across the hand, from 0.04 for the thumb to -0.032 for the
            // pinky. None lies at z 0, where the hand's tip is, so a first finger segment shares
            // no point with the hand.
            const float z = 0.04f - 0.018f * static_cast<float>(f);
            float x0 = f == 0 ? 0.72f : 0.78f;
            for (int seg = 1; seg <= 3; ++seg) {
                const float len = f == 0 ? 0.02f : 0.025f;
                add((std::string(fingers[f]) + std::to_string(seg)).c_str(), {x0, 1.45f, z}, {x0 + len, 1.45f, z});
                // Repeats the sum used for the tip above, so the next segment's base equals this
                // tip exactly, as the point matching in bipedMesh requires.
                x0 += len;
            }
        }
    }
    return s;
}

}  // namespace

lwsim::lwo::Mesh bipedMesh(const std::set<std::string> &without) {
    lwsim::lwo::Mesh mesh;
    mesh.format = "LWO2";
    lwsim::lwo::Layer layer;
    layer.number = 1;
    layer.name = "Biped";
    // A skelegon that starts where an earlier one ends shares that point: that is how the
    // object says which skelegon hangs from which.
    auto pointAt = [&layer](const P &pt) {
        // Compares coordinates exactly, without a tolerance.
        for (size_t i = 0; i < layer.points.size(); ++i)
            if (layer.points[i] == pt) return static_cast<uint32_t>(i);
        layer.points.push_back(pt);
        return static_cast<uint32_t>(layer.points.size() - 1);
    };
    std::vector<P> tips;
    for (const Skelegon &s : bipedSkelegons()) {
        // A skipped skelegon leaves no tip behind. Without B_Spine2, B_Spine3 starts on a point of
        // its own.
        if (without.count(s.name)) continue;
        lwsim::lwo::Polygon p;
        p.type = lwsim::lwo::kBone;
        p.firstVertex = static_cast<uint32_t>(layer.vertexIndices.size());
        p.vertexCount = 2;
        // The tag index is the tag count before the name is pushed.
        p.boneName = static_cast<int32_t>(mesh.tags.size());
        mesh.tags.push_back(s.name);
        bool sharesTip = false;
        // Only tips count. Both pelvis bones start where B_Root starts, but that is a base, so
        // they get points of their own. Foot and heel both start at the calf's tip and share it.
        for (const P &t : tips) sharesTip = sharesTip || t == s.base;
        if (sharesTip) {
            layer.vertexIndices.push_back(pointAt(s.base));
        } else {
            layer.vertexIndices.push_back(static_cast<uint32_t>(layer.points.size()));
            layer.points.push_back(s.base);
        }
        // B_Root adds points 0 and 1; B_Spine1 reuses 1 and adds 2.
        layer.vertexIndices.push_back(static_cast<uint32_t>(layer.points.size()));
        layer.points.push_back(s.tip);
        tips.push_back(s.tip);
        layer.polygons.push_back(p);
    }
    mesh.layers.push_back(std::move(layer));
    return mesh;
}

}  // namespace bwtest
