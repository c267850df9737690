#include "ordinex/listfile.h"

#include <optional>
#include <span>
#include <unordered_map>

#include "ordinex/names.h"
#include "ordinex/nametable.h"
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
    explicit NameIndex(std::span<const std::string> names) : names_(names), exact_(names.size()) {
        for (size_t i = 0; i < names.size(); ++i) exact_.insert(names[i], i);
    }

    std::optional<size_t> find(std::string_view line) {
        if (size_t i = exact_.find(line); i != NameTable::npos) return i;
        if (!trimmedBuilt_) {
            trimmed_ = NameTable(names_.size());
            for (size_t i = 0; i < names_.size(); ++i) trimmed_.insert(trimTrailingBlanks(names_[i]), i);
            trimmedBuilt_ = true;
        }
        if (size_t i = trimmed_.find(trimTrailingBlanks(line)); i != NameTable::npos) return i;
        return std::nullopt;
    }

private:
    std::span<const std::string> names_;
    NameTable exact_;
    NameTable trimmed_;
    bool trimmedBuilt_ = false;
};

// The owning object's number of a bone line, between its "(" and the first ")"; 0 when
// there is none.
size_t ownerOf(std::string_view line) {
    size_t number = 0, i = kBoneLinePrefix.size();
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && number < (size_t{1} << 40); ++i)
        number = number * 10 + static_cast<size_t>(line[i] - '0');
    return i < line.size() && line[i] == ')' ? number : 0;
}

// A bone line is looked for among the bones of the object it names only: those few lines
// lie together, where one table of every bone of a large scene would not stay in the cache.
// Objects with many bones get a table of their own.
class BoneIndex {
public:
    explicit BoneIndex(const Scene &scene) : scene_(scene) {}

    // The bone's index in the scene's tables.
    std::optional<size_t> find(std::string_view line) {
        const size_t owner = ownerOf(line);
        if (owner == 0 || owner > scene_.objects.size()) return std::nullopt;
        const SceneObject &object = scene_.objects[owner - 1];
        const std::span<const std::string> lines(scene_.boneLines.data() + object.boneBegin, object.boneCount());
        if (lines.size() > kFewBones) {
            auto it = tables_.try_emplace(owner, lines).first;
            const std::optional<size_t> found = it->second.find(line);
            return found ? std::optional<size_t>(object.boneBegin + *found) : std::nullopt;
        }
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return object.boneBegin + i;
        const std::string_view trimmed = trimTrailingBlanks(line);
        for (size_t i = 0; i < lines.size(); ++i)
            if (trimTrailingBlanks(lines[i]) == trimmed) return object.boneBegin + i;
        return std::nullopt;
    }

private:
    static constexpr size_t kFewBones = 16;
    const Scene &scene_;
    std::unordered_map<size_t, NameIndex> tables_;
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

    const std::vector<std::string_view> lines = splitLines(editedList);
    size_t listed = 0;
    for (std::string_view line : lines) listed += line.empty() ? 0 : 1;
    placement.listedLines = listed;

    NameIndex objects(scene.objectNames);
    std::optional<BoneIndex> bones;
    if (sortBones) bones.emplace(scene);
    std::vector<size_t> listedBones;
    // Places the bone or object that `line` names; false when it names none. Unknown lines
    // take no position, so the objects after them keep the numbers of the places they are
    // written at.
    auto place = [&](std::string_view line) {
        if (bones && startsWith(line, kBoneLinePrefix)) {
            if (std::optional<size_t> bone = bones->find(line)) {
                listedBones.push_back(*bone);
                return true;
            }
        }
        if (std::optional<size_t> object = objects.find(line)) {
            placement.objectOrder.push_back(*object);
            placement.oldToNew[*object] = placement.objectOrder.size();
            return true;
        }
        return false;
    };
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    ProgressMeter meter(listed, report);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        meter.advance();
        // A byte-order mark that an editor put in front would hide the first object.
        const bool marked = i == 0 && startsWith(lines[i], kByteOrderMark);
        if (!place(lines[i]) && !(marked && place(lines[i].substr(kByteOrderMark.size())))) ++placement.skippedLines;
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
