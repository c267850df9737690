#include "ordinex/scan.h"

#include <array>
#include <string_view>

#include "ordinex/integrity.h"
#include "ordinex/names.h"
#include "ordinex/numbers.h"
#include "ordinex/plugins.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

// Lines that end a bone paragraph, tested in this order.
constexpr std::array<std::string_view, 20> kBoneTerminators = {
    "AddBone",          "ShadowOptions",  "AmbientColor",
    "LoadObject",       "AddNullObject",  "DistanceDissolve",
    "MaxDissolve",      "UseBonesFrom",   "UnseenBy",
    "PolygonEdge",      "EdgeNominal",    "MorphAmount",
    "MorphTarget",      "MorphSurfaces",  "MTSEMorphing",
    "Plugin CustomObjHandler", "Plugin ObjReplacementHandler", "Plugin DisplacementHandler",
    "UnaffectedByFog",  "DisplacementMaps",
};

// First characters of the terminators, so that most lines are passed over at one look.
constexpr std::array<bool, 256> kTerminatorInitials = [] {
    std::array<bool, 256> initials{};
    for (std::string_view t : kBoneTerminators) initials[static_cast<unsigned char>(t[0])] = true;
    return initials;
}();

bool endsBoneParagraph(std::string_view line) {
    if (line.empty() || !kTerminatorInitials[static_cast<unsigned char>(line[0])]) return false;
    for (std::string_view t : kBoneTerminators)
        if (startsWith(line, t)) return true;
    return false;
}

// The bone paragraphs of one object block, appended to the scene's tables.
void scanBones(Scene &scene, SceneObject &object, size_t objectIndex) {
    object.boneBegin = scene.bones.size();
    object.firstBone = object.end;
    size_t k = object.begin + 1;
    while (k < object.end) {
        if (!startsWith(scene.lines[k], "AddBone")) {
            ++k;
            continue;
        }
        SceneBone bone;
        bone.begin = k;
        bone.object = objectIndex;
        size_t m = k + 1;
        while (m < object.end && !endsBoneParagraph(scene.lines[m])) ++m;
        bone.end = m;
        bone.trimmedEnd = m;
        while (bone.trimmedEnd > k + 1 && scene.lines[bone.trimmedEnd - 1].empty()) --bone.trimmedEnd;
        if (object.firstBone == object.end) object.firstBone = k;
        scene.bones.push_back(bone);
        scene.boneLines.push_back(boneLine(objectIndex + 1, k + 1 < m ? scene.lines[k + 1] : std::string_view()));
        k = m;
    }
    object.boneEnd = scene.bones.size();
}

}  // namespace

std::optional<Scene> scanScene(std::string text) {
    Scene scene;
    scene.text = std::make_unique<const std::string>(std::move(text));
    scene.lines = splitLines(*scene.text);
    const std::vector<std::string_view> &lines = scene.lines;
    if (lines.empty() || !startsWith(lines[0], "LWSC")) return std::nullopt;
    // "LWSC" followed by bytes no text holds is some other file that begins so.
    if (looksBinary(*scene.text)) return std::nullopt;
    scene.version = lines.size() > 1 ? leadingDecimal(lines[1]) : 0;
    // Version 2 scenes still use numeric parent references; item IDs begin with version 3,
    // and from version 4 on every object and bone line carries its own ID.
    scene.itemIdForm = scene.version >= 3;
    scene.explicitIds = scene.version >= 4;

    const size_t n = lines.size();
    size_t i = 1;
    while (i < n && !isObjectLine(lines[i])) ++i;
    scene.objectsBegin = i;
    size_t lightSection = i;
    while (lightSection < n && !startsWith(lines[lightSection], "AmbientColor")) ++lightSection;
    scene.objectsEnd = lightSection;

    for (i = scene.objectsBegin; i < scene.objectsEnd;) {
        SceneObject object;
        object.begin = i;
        size_t j = i + 1;
        while (j < scene.objectsEnd && !isObjectLine(lines[j])) ++j;
        object.end = j;
        scanBones(scene, object, scene.objects.size());
        scene.objects.push_back(object);
        std::string name = objectName(lines[i], scene.explicitIds);
        // An empty list line would be passed over as a blank one and its object lost.
        if (name.empty()) name = kUnnamedObject;
        scene.objectNames.push_back(std::move(name));
        i = j;
    }
    for (const SceneObject &object : scene.objects)
        markInstances(std::span<std::string>(scene.boneLines).subspan(object.boneBegin, object.boneCount()));
    markInstances(scene.objectNames);
    scanPluginBlocks(scene);
    return scene;
}

}  // namespace ordinex
