/*
 * Rewrites the references of one line at a time to the new object and bone numbers. renumberLine
 * picks a rule by the line's keyword, and the rule looks the old number up in the placement
 * tables. Those tables hold 1-based new numbers with 0 for an item that is not written, while
 * hexadecimal IDs count from 0, hence the many steps of one up or down. Plug-in lines take a
 * separate way, through renumberPluginItemId and renumberedItemId.
 */
#include "ordinex/renumber.h"

#include <array>
#include <charconv>

#include "ordinex/numbers.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

// A rule appends to the output only on the path that returns Written. On NotMine the caller can
// therefore copy the line whole, and on Dropped leave it out, with nothing to undo.
enum class Outcome { NotMine, Written, Dropped };

using RuleFn = Outcome (*)(std::string &out, std::string_view line, std::string_view keyword,
                           const LineContext &context, const Renumbering &r);

struct Rule {
    std::string_view keyword;  // compared with the start of the line
    RuleFn apply;
};

void appendDecimal(std::string &out, size_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<size_t>(result.ptr - digits));
}

// Decimal digits at the start of `text` (after blanks): the value and where they end.
bool readDecimal(std::string_view text, size_t &value, size_t &end) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t first = i;
    value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Checked before multiplying: below this limit, value * 10 + 9 still fits in size_t. A
        // longer number is refused, not wrapped round to a small one that might name an object.
        if (value > (static_cast<size_t>(-1) - 9) / 10) return false;
        value = value * 10 + static_cast<size_t>(text[i] - '0');
    }
    end = i;
    return i > first;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly `count` hexadecimal digits at `at`.
bool readHexField(std::string_view line, size_t at, size_t count, size_t &value) {
    // The length is tested first, so a line that ends within the field is refused without reading
    // past it.
    if (line.size() < at + count) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const int d = hexValue(line[i]);
        if (d < 0) return false;
        value = value * 16 + static_cast<size_t>(d);
    }
    return true;
}

// A 1-based object number that names one of the scene's objects.
bool inScene(const Renumbering &r, size_t number) {
    // Callers test this before indexing oldToNew with number - 1; number 0 would wrap round there.
    return number >= 1 && number <= r.scene.objects.size();
}

void finish(std::string &out, std::string_view rest) {
    out.append(rest);
    out.append("\r\n");
}

// "ParentItem 4", "GoalItem 4", "TargetItem 4" + 3 hex digits of the bone index + 4 of the
// object index (both 0-based).
Outcome boneById(std::string &out, std::string_view line, std::string_view keyword,
                 const LineContext &, const Renumbering &r) {
    // For "ParentItem 40020005" the keyword takes the 4, bone index 2 comes from "002" and object
    // index 5 from "0005". If that object is now second and the bone first, bone sorting gives
    // "ParentItem 40000001".
    const size_t at = keyword.size(), end = at + 7;
    size_t boneIndex = 0, objectIndex = 0;
    if (!readHexField(line, at, 3, boneIndex) || !readHexField(line, at + 3, 4, objectIndex)) return Outcome::NotMine;
    // An eighth digit or other text right after the field means this is no bone ID, so the line is
    // kept.
    if (line.size() > end && line[end] != ' ') return Outcome::NotMine;
    const size_t object = objectIndex + 1;
    if (!inScene(r, object)) return Outcome::NotMine;
    const size_t newObject = r.placement.oldToNew[objectIndex];
    if (r.sortBones) {
        const SceneObject &owner = r.scene.objects[objectIndex];
        if (boneIndex >= owner.boneCount()) return Outcome::NotMine;
        // newBone covers the bones of the whole scene, so the object's boneBegin is added. The
        // range test above keeps the index from reaching the next object's bones.
        const size_t newBone = r.placement.newBone[owner.boneBegin + boneIndex];
        if (newBone == 0 || newObject == 0) return Outcome::Dropped;
        out.append(keyword);
        appendHex(out, newBone - 1, 3, true);
        appendHex(out, newObject - 1, 4, true);
    } else {
        if (newObject == 0) return Outcome::Dropped;
        // Bones keep their places here, so the three bone digits are copied as they stand and only
        // the object index changes.
        out.append(line.substr(0, at + 3));
        appendHex(out, newObject - 1, 4, false);
    }
    finish(out, line.substr(end));
    return Outcome::Written;
}

// "ParentItem 1", "GoalItem 1", "TargetItem 1" + the object's 0-based index in hexadecimal.
Outcome objectById(std::string &out, std::string_view line, std::string_view keyword,
                   const LineContext &context, const Renumbering &r) {
    size_t end = keyword.size();
    while (end < line.size() && hexValue(line[end]) >= 0) ++end;
    // An object ID has at most seven digits after its leading 1, which keeps the index within 28
    // bits.
    if (end - keyword.size() > 7) return Outcome::NotMine;
    bool overflow = false;
    const size_t index = static_cast<size_t>(leadingHex(line.substr(keyword.size()), overflow));
    if (!inScene(r, index + 1)) return Outcome::NotMine;
    const size_t j = r.placement.oldToNew[index];
    if (j == 0) return Outcome::Dropped;
    // Parents are written in the form the scene itself uses. For new number 12 this gives
    // "ParentObject 12", while the other branch writes "ParentItem 1000000b"; parentObject makes
    // the opposite change in scenes of the item ID form.
    if (context.objectRegion && !r.scene.itemIdForm && keyword == "ParentItem 1") {
        out.append("ParentObject ");
        appendDecimal(out, j);
    } else {
        out.append(keyword);
        appendHex(out, j - 1, 7, false);
    }
    finish(out, line.substr(end));
    return Outcome::Written;
}

// "GoalObject n", "MorphTarget n", "TargetObject n": 1-based object numbers.
Outcome objectByNumber(std::string &out, std::string_view line, std::string_view keyword,
                       const LineContext &, const Renumbering &r) {
    size_t number = 0, end = 0;
    const std::string_view text = line.substr(keyword.size());
    if (!readDecimal(text, number, end) || !inScene(r, number)) return Outcome::NotMine;
    const size_t j = r.placement.oldToNew[number - 1];
    if (j == 0) return Outcome::Dropped;
    out.append(keyword);
    appendDecimal(out, j);
    finish(out, text.substr(end));
    return Outcome::Written;
}

// "ParentObject n": an object number, or inside an object's bones the parent bone's number.
Outcome parentObject(std::string &out, std::string_view line, std::string_view keyword,
                     const LineContext &context, const Renumbering &r) {
    size_t number = 0, end = 0;
    const std::string_view text = line.substr(keyword.size());
    if (!readDecimal(text, number, end)) return Outcome::NotMine;
    // After an object's first bone the number means a bone of the same object, so the object table
    // must not be used on it.
    if (context.role != LineRole::Plain) {
        // Bone parents keep their numbers unless the bones of their object were reordered.
        if (context.role != LineRole::InBoneParagraph) return Outcome::NotMine;
        const SceneObject &owner = r.scene.objects[context.owner];
        if (number < 1 || number > owner.boneCount()) return Outcome::NotMine;
        // The number is 1-based within its object: for boneBegin 10, bone 3 is entry 12 of
        // newBone.
        const size_t newBone = r.placement.newBone[owner.boneBegin + number - 1];
        if (newBone == 0) return Outcome::Dropped;
        out.append(keyword);
        appendDecimal(out, newBone);
        finish(out, text.substr(end));
        return Outcome::Written;
    }
    if (!inScene(r, number)) return Outcome::NotMine;
    const size_t j = r.placement.oldToNew[number - 1];
    if (j == 0) return Outcome::Dropped;
    if (r.scene.itemIdForm) {
        out.append("ParentItem 1");
        appendHex(out, j - 1, 7, false);
    } else {
        out.append(keyword);
        appendDecimal(out, j);
    }
    finish(out, text.substr(end));
    return Outcome::Written;
}

// In the order they are tried; a keyword with its blank matches that keyword alone
// ("GoalObject 3", not "GoalObjective 0").
constexpr std::array<Rule, 10> kRules = {{
    {"ParentItem 4", boneById},
    {"ParentItem 1", objectById},
    {"GoalItem 4", boneById},
    {"GoalItem 1", objectById},
    {"TargetItem 4", boneById},
    {"TargetItem 1", objectById},
    {"ParentObject ", parentObject},
    {"GoalObject ", objectByNumber},
    {"MorphTarget ", objectByNumber},
    {"TargetObject ", objectByNumber},
}};

// Built at compile time from kRules, so a new rule is covered without a change here. Lines with
// another first letter skip the search through the rules.
constexpr std::array<bool, 256> kRuleInitials = [] {
    std::array<bool, 256> initials{};
    for (const Rule &rule : kRules) initials[static_cast<unsigned char>(rule.keyword[0])] = true;
    return initials;
}();

}  // namespace

// The width is a minimum: 26 with width 4 gives "001a", but a value with more digits is written in
// full.
void appendHex(std::string &out, uint64_t value, int width, bool upper) {
    char digits[20];
    const char *alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    int n = 0;
    // The body runs at least once, so 0 still gives one digit. Digits come out lowest first and
    // are appended in reverse.
    do {
        digits[n++] = alphabet[value & 15];
        value >>= 4;
    } while (value != 0 && n < 16);
    for (int i = n; i < width; ++i) out.push_back('0');
    while (n > 0) out.push_back(digits[--n]);
}

// The top four bits tell the kind of ID: 1 for an object, 4 for a bone. With the object now second
// and the bone first, 0x40020005 becomes 0x40000001. Zero and nullopt must stay distinct, since
// the caller writes 0 but keeps the old text for nullopt.
std::optional<uint32_t> renumberedItemId(uint32_t id, const Renumbering &r) {
    const Scene &scene = r.scene;
    const Placement &placement = r.placement;
    switch (id >> 28) {
    case 1: {
        const size_t index = id & 0x0FFFFFFFu;
        if (index >= scene.objects.size()) return std::nullopt;
        const size_t j = placement.oldToNew[index];
        return j == 0 ? 0u : static_cast<uint32_t>(0x10000000u | (j - 1));
    }
    case 4: {
        const size_t boneIndex = (id >> 16) & 0xFFFu, objectIndex = id & 0xFFFFu;
        if (objectIndex >= scene.objects.size()) return std::nullopt;
        const SceneObject &owner = scene.objects[objectIndex];
        if (boneIndex >= owner.boneCount()) return std::nullopt;
        const size_t newObject = placement.oldToNew[objectIndex];
        // Without bone sorting the bone keeps its index, and newBone is not consulted.
        size_t newBone = boneIndex + 1;
        if (r.sortBones) newBone = placement.newBone[owner.boneBegin + boneIndex];
        if (newObject == 0 || newBone == 0) return 0u;
        return static_cast<uint32_t>(0x40000000u | ((newBone - 1) << 16) | (newObject - 1));
    }
    default: return std::nullopt;
    }
}

void renumberPluginItemId(std::string &out, std::string_view line, const Renumbering &r) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    size_t value = 0, end = 0;
    const std::string_view text = line.substr(i);
    std::optional<uint32_t> renumbered;
    // The line must hold one number of at most 32 bits and nothing else but blanks. For example,
    // 268435456 is object index 0; if that object is now third, 268435458 is written.
    if (readDecimal(text, value, end) && value <= 0xFFFFFFFFu && text.find_first_not_of(' ', end) == std::string_view::npos)
        renumbered = renumberedItemId(static_cast<uint32_t>(value), r);
    if (!renumbered) {
        appendLine(out, line);
        return;
    }
    out.append(line.substr(0, i));
    appendDecimal(out, *renumbered);
    finish(out, text.substr(end));
}

bool renumberLine(std::string &out, std::string_view line, const LineContext &context, const Renumbering &r) {
    // The empty test guards line[0]. The cast keeps bytes above 127 from becoming negative
    // indexes.
    if (!line.empty() && kRuleInitials[static_cast<unsigned char>(line[0])]) {
        for (const Rule &rule : kRules) {
            if (!startsWith(line, rule.keyword)) continue;
            const Outcome outcome = rule.apply(out, line, rule.keyword, context, r);
            if (outcome == Outcome::Written) return true;
            if (outcome == Outcome::Dropped) return false;
            // No keyword is the start of another, so once one has matched and its rule declined,
            // no later rule could apply; the line is copied below.
            break;
        }
    }
    appendLine(out, line);
    return true;
}

}  // namespace ordinex
