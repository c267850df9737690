#include "ordinex/names.h"

#include <string>
#include <vector>

#include "ordinex/nametable.h"
#include "ordinex/scan.h"

namespace ordinex {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An 8-digit item ID at `at`, followed by a blank or the end of the line.
bool idAt(std::string_view line, size_t at) {
    if (line.size() < at + 8) return false;
    for (size_t i = at; i < at + 8; ++i)
        if (!isHex(line[i])) return false;
    return line.size() == at + 8 || line[at + 8] == ' ';
}

// Where the path (or the name, for a null) of an object line begins, and the layer number.
struct ObjectLineParts {
    size_t textAt = std::string_view::npos;
    std::string_view layer;
    bool hasLayer = false;
};

ObjectLineParts splitObjectLine(std::string_view line) {
    ObjectLineParts parts;
    if (startsWith(line, "AddNullObject")) {
        parts.textAt = line.size() > 14 ? 14 : line.size();
        return parts;
    }
    size_t at = 10;  // after "LoadObject"
    while (at < line.size() && line[at] == ' ') ++at;
    if (startsWith(line.substr(at), "Layer ")) {
        at += 6;
        const size_t blank = line.find(' ', at);
        parts.hasLayer = true;
        parts.layer = line.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
        at = blank == std::string_view::npos ? line.size() : blank + 1;
    }
    parts.textAt = at;
    return parts;
}

std::string suffix(size_t occurrence, size_t width) {
    std::string digits = std::to_string(occurrence);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return " (#" + digits + " Instance)";
}

}  // namespace

size_t objectIdOffset(std::string_view line) {
    const ObjectLineParts parts = splitObjectLine(line);
    return idAt(line, parts.textAt) ? parts.textAt : std::string_view::npos;
}

std::string objectName(std::string_view line, bool explicitIds) {
    const ObjectLineParts parts = splitObjectLine(line);
    std::string_view text = line.substr(parts.textAt);
    if (explicitIds && idAt(line, parts.textAt)) text = text.size() > 9 ? text.substr(9) : std::string_view();
    if (startsWith(line, "AddNullObject")) return std::string(text);
    // Both separators count: scenes saved on either platform name their objects' paths.
    const size_t cut = text.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? text : text.substr(cut + 1));
    if (parts.hasLayer) {
        name += " <Layer ";
        name += parts.layer;
        name += '>';
    }
    return name;
}

std::string boneLine(size_t objectNumber, std::string_view boneNameLine) {
    constexpr std::string_view kBoneName = "BoneName ";
    if (startsWith(boneNameLine, kBoneName)) boneNameLine.remove_prefix(kBoneName.size());
    std::string line(kBoneLinePrefix);
    line += std::to_string(objectNumber);
    line += ")  ";
    line += boneNameLine;
    return line;
}

void markInstances(std::span<std::string> names) {
    if (names.size() < 2) return;
    // Most bone lists are a few distinct names: nothing to do, and nothing to allocate.
    if (names.size() <= 16) {
        bool repeated = false;
        for (size_t i = 1; i < names.size() && !repeated; ++i)
            for (size_t j = 0; j < i && !repeated; ++j) repeated = names[i] == names[j];
        if (!repeated) return;
    }
    const size_t width = std::to_string(names.size()).size();
    // Per name (by its first entry) how often it occurs; a scene's object list may hold a
    // hundred thousand names.
    std::vector<size_t> first(names.size()), total(names.size(), 0);
    {
        NameTable index(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            first[i] = index.insert(names[i], i);
            ++total[first[i]];
        }
        if (index.size() == names.size()) return;
    }
    // Occurrence numbers first, against the names as they were before any suffix.
    std::vector<size_t> occurrence(names.size(), 0), seen(names.size(), 0);
    for (size_t i = 0; i < names.size(); ++i)
        if (total[first[i]] > 1) occurrence[i] = ++seen[first[i]];
    bool suffixLike = false;  // a name of the list that looks like a suffixed one
    for (const std::string &name : names) suffixLike = suffixLike || name.find(" Instance)") != std::string::npos;
    for (size_t i = 0; i < names.size(); ++i)
        if (occurrence[i] != 0) names[i] += suffix(occurrence[i], width);
    if (!suffixLike) return;
    // A suffixed name may equal a name that was already in the list: such a later entry gets
    // a further suffix, so that every list line still finds its own object.
    NameTable taken(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        if (taken.insert(names[i], i) == i) continue;
        const std::string base = names[i];
        for (size_t n = 1; n <= names.size() + 1; ++n) {
            names[i] = base + suffix(n, width);
            if (taken.insert(names[i], i) == i) break;
        }
    }
}

}  // namespace ordinex
