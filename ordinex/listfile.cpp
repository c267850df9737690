#include "ordinex/listfile.h"

#include <optional>
#include <unordered_map>

#include "ordinex/names.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

std::string_view trimTrailingBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Names to entries, the first entry of each name. Editors that strip trailing blanks on
// saving would otherwise lose every object whose name ends in one, so a line that matches
// no name exactly is tried once more against the names without their trailing blanks.
class NameIndex {
public:
    explicit NameIndex(const std::vector<std::string> &names) : names_(names) {
        exact_.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i) exact_.try_emplace(names[i], i);
    }

    std::optional<size_t> find(std::string_view line) {
        if (auto it = exact_.find(line); it != exact_.end()) return it->second;
        if (!trimmedBuilt_) {
            trimmed_.reserve(names_.size());
            for (size_t i = 0; i < names_.size(); ++i) trimmed_.try_emplace(trimTrailingBlanks(names_[i]), i);
            trimmedBuilt_ = true;
        }
        if (auto it = trimmed_.find(trimTrailingBlanks(line)); it != trimmed_.end()) return it->second;
        return std::nullopt;
    }

private:
    const std::vector<std::string> &names_;
    std::unordered_map<std::string_view, size_t> exact_;
    std::unordered_map<std::string_view, size_t> trimmed_;
    bool trimmedBuilt_ = false;
};

}  // namespace

std::string editList(const Scene &scene, bool sortBones) {
    std::string out;
    for (size_t k = 0; k < scene.objects.size(); ++k) {
        appendLine(out, scene.objectNames[k]);
        if (!sortBones) continue;
        const SceneObject &object = scene.objects[k];
        for (size_t b = object.boneBegin; b < object.boneEnd; ++b)
            if (!scene.boneLines[b].empty()) appendLine(out, scene.boneLines[b]);
    }
    return out;
}

Placement placeObjects(const Scene &scene, std::string_view editedList, bool sortBones,
                       const ProgressMeter::Report &report) {
    const size_t objectCount = scene.objects.size();
    Placement placement;
    placement.oldToNew.assign(objectCount, 0);
    placement.newBone.assign(scene.bones.size(), 0);
    placement.boneOrderBegin.assign(objectCount + 1, 0);

    std::vector<std::string_view> lines = splitLines(editedList);
    // A byte-order mark that an editor put in front would hide the first object.
    if (!lines.empty() && startsWith(lines[0], "\xEF\xBB\xBF")) lines[0].remove_prefix(3);
    size_t listed = 0;
    for (std::string_view line : lines) listed += line.empty() ? 0 : 1;
    placement.listedLines = listed;

    NameIndex objects(scene.objectNames);
    std::optional<NameIndex> bones;
    if (sortBones) bones.emplace(scene.boneLines);
    std::vector<size_t> listedBones;
    ProgressMeter meter(listed, report);
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        meter.advance();
        if (bones && startsWith(line, kBoneLinePrefix)) {
            if (std::optional<size_t> bone = bones->find(line)) {
                listedBones.push_back(*bone);
                continue;
            }
        }
        // Unknown lines are passed over without taking a position, so the objects after
        // them keep the numbers of the places they are written at.
        if (std::optional<size_t> object = objects.find(line)) {
            placement.objectOrder.push_back(*object);
            placement.oldToNew[*object] = placement.objectOrder.size();
        } else {
            ++placement.skippedLines;
        }
    }

    // Group the listed bones by their object, keeping list order within each object.
    std::vector<size_t> &begin = placement.boneOrderBegin;
    for (size_t bone : listedBones) ++begin[scene.bones[bone].object + 1];
    for (size_t k = 0; k < objectCount; ++k) begin[k + 1] += begin[k];
    placement.boneOrder.resize(listedBones.size());
    std::vector<size_t> fill(begin.begin(), begin.end() - 1);
    for (size_t bone : listedBones) placement.boneOrder[fill[scene.bones[bone].object]++] = bone;
    for (size_t k = 0; k < objectCount; ++k) {
        if (placement.oldToNew[k] == 0) continue;  // its bones go with it
        for (size_t i = begin[k]; i < begin[k + 1]; ++i)
            placement.newBone[placement.boneOrder[i]] = i - begin[k] + 1;
    }
    return placement;
}

}  // namespace ordinex
