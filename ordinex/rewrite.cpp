/*
 * Builds the reordered scene in one string and one pass: the lines before the first object, the
 * object blocks in list order, then the lines after the last object. SceneWriter appends each line
 * through the reference rules, counts it on the progress meter and remembers whether the last line
 * written was empty. The two object functions decide which lines go out and in what LineContext.
 * rewriteLineCount must count the same lines as they pass, or the bar would end short or early.
 */
#include "ordinex/rewrite.h"

#include "ordinex/names.h"
#include "ordinex/paths.h"
#include "ordinex/renumber.h"
#include "ordinex/textfile.h"

namespace ordinex {

namespace {

class SceneWriter {
public:
    SceneWriter(const Scene &scene, const Placement &placement, bool sortBones, ProgressMeter &meter)
        : scene_(scene), r_{scene, placement, sortBones}, meter_(meter) {
        // The spare eighth is for lines that grow, as "ParentObject 3" does on becoming
        // "ParentItem 10000002". It is no limit; the string can still grow.
        out_.reserve(scene.text->size() + scene.text->size() / 8 + 64);
    }

    void lines(size_t begin, size_t end, const LineContext &context) {
        for (size_t i = begin; i < end; ++i) line(i, context);
    }

    void line(size_t i, const LineContext &context) {
        // Counted before the line is handled, so a dropped line moves the bar too, as
        // rewriteLineCount expects.
        meter_.advance();
        const size_t before = out_.size();
        switch (scene_.kindOf(i)) {
        // Plug-in data bypasses the reference rules, so text in it that looks like a parent line
        // is not changed.
        case LineKind::InPlugin: appendLine(out_, scene_.lines[i]); break;
        case LineKind::PluginItemId: renumberPluginItemId(out_, scene_.lines[i], r_); break;
        case LineKind::Scene:
            // A dropped line leaves lastEmpty_ alone, because the end of the output has not
            // changed.
            if (!renumberLine(out_, scene_.lines[i], context, r_)) return;
            break;
        }
        // Two bytes are the CR LF alone, that is, an empty line.
        lastEmpty_ = out_.size() - before == 2;
    }

    // One empty line between paragraphs, not a second one where the scene already has it.
    void separate() {
        if (lastEmpty_) return;
        out_.append("\r\n");
        lastEmpty_ = true;
    }

    // An object's own line; a line that carries the object's item ID gets its new one.
    void objectLine(const SceneObject &object, size_t position) {
        meter_.advance();
        const std::string_view text = scene_.lines[object.begin];
        const size_t at = scene_.explicitIds ? objectIdOffset(text) : std::string_view::npos;
        // The offset is that of the ID's leading 1, which stays. The seven digits after it become
        // position - 1, so the third object written gets 10000002, and the text after them is
        // kept.
        if (at == std::string_view::npos || text[at] != '1') {
            appendLine(out_, text);
        } else {
            out_.append(text.substr(0, at + 1));
            appendHex(out_, position - 1, 7, false);
            appendLine(out_, text.substr(at + 8));
        }
        lastEmpty_ = text.empty();
    }

    // An "AddBone" line; with item IDs on such lines the ID names the new bone and object.
    void addBoneLine(size_t i, size_t position, size_t newBone) {
        meter_.advance();
        const std::string_view text = scene_.lines[i];
        // The ID's 4 stands at 8, the bone digits at 9 to 11 and the object digits at 12 to 15, so
        // 16 must be a blank or the end.
        const bool hasId = scene_.explicitIds && text.size() >= 16 && text[7] == ' ' && text[8] == '4' &&
                           (text.size() == 16 || text[16] == ' ') && hexDigits(text.substr(9, 7));
        if (!hasId) {
            appendLine(out_, text);
        } else if (newBone != 0) {
            out_.append(text.substr(0, 9));
            appendHex(out_, newBone - 1, 3, true);
            appendHex(out_, position - 1, 4, true);
            appendLine(out_, text.substr(16));
        } else {
            // A newBone of 0 means that bones are not sorted: the bone digits stay and only the
            // object's are replaced. With sorting, newBone 2 at position 3 gives "AddBone
            // 40010002".
            out_.append(text.substr(0, 12));
            appendHex(out_, position - 1, 4, false);
            appendLine(out_, text.substr(16));
        }
        lastEmpty_ = false;
    }

    // Moves the text out, so the writer is finished after this call.
    std::string take() { return std::move(out_); }

private:
    static bool hexDigits(std::string_view s) {
        for (char c : s)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
        return true;
    }

    const Scene &scene_;
    Renumbering r_;
    ProgressMeter &meter_;
    std::string out_;
    bool lastEmpty_ = false;
};

// An object block without bone sorting: all of it, its bones in place.
void writeWholeObject(SceneWriter &w, const Scene &scene, size_t m, size_t position) {
    const SceneObject &object = scene.objects[m];
    w.objectLine(object, position);
    LineContext context{LineRole::Plain, true, m};
    for (size_t i = object.begin + 1; i < object.end; ++i) {
        if (startsWith(scene.lines[i], "AddBone")) {
            // From the first bone on, a "ParentObject" number names a bone. Its order is unchanged
            // here, and this role makes the rule leave the number alone.
            context.role = LineRole::AfterBones;
            w.addBoneLine(i, position, 0);
        } else {
            w.line(i, context);
        }
    }
}

// An object block with bone sorting: the head, the listed bones in list order, the tail
// (the lines of the block that belong to no bone paragraph, after the first bone).
void writeSortedObject(SceneWriter &w, const Scene &scene, const Placement &placement, size_t m, size_t position) {
    const SceneObject &object = scene.objects[m];
    w.objectLine(object, position);
    w.lines(object.begin + 1, object.firstBone, LineContext{LineRole::Plain, true, m});
    // boneOrderBegin[m] and the entry after it bound this object's slice of boneOrder, so a bone
    // missing from the slice is not written.
    for (size_t i = placement.boneOrderBegin[m]; i < placement.boneOrderBegin[m + 1]; ++i) {
        const size_t b = placement.boneOrder[i];
        const SceneBone &bone = scene.bones[b];
        w.addBoneLine(bone.begin, position, placement.newBone[b]);
        // Lines from trimmedEnd to the bone's end are not written at all, since the tail loop
        // skips whole bones; separate() supplies the empty line.
        w.lines(bone.begin + 1, bone.trimmedEnd, LineContext{LineRole::InBoneParagraph, true, m});
        w.separate();
    }
    if (object.boneCount() == 0) return;
    const LineContext tail{LineRole::AfterBones, true, m};
    size_t cursor = object.firstBone;
    bool separated = false;
    for (size_t b = object.boneBegin; b <= object.boneEnd; ++b) {
        const size_t gapEnd = b < object.boneEnd ? scene.bones[b].begin : object.end;
        // Only the first gap that holds lines is set off by an empty line; later gaps join it as
        // one tail.
        if (cursor < gapEnd && !separated) {
            w.separate();
            separated = true;
        }
        w.lines(cursor, gapEnd, tail);
        if (b < object.boneEnd) cursor = scene.bones[b].end;
    }
}

}  // namespace

size_t rewriteLineCount(const Scene &scene, const Placement &placement, bool sortBones) {
    size_t count = scene.objectsBegin + (scene.lines.size() - scene.objectsEnd);
    for (size_t m : placement.objectOrder) {
        const SceneObject &object = scene.objects[m];
        if (!sortBones) {
            count += object.end - object.begin;
            continue;
        }
        size_t boneLines = 0;
        for (size_t b = object.boneBegin; b < object.boneEnd; ++b) boneLines += scene.bones[b].end - scene.bones[b].begin;
        // A 50-line block with bones of 10 and 5 lines has 35 lines of head and tail. If only the
        // first bone is listed and trims to 8 lines, the object counts 43. Empty lines from
        // separate() are not counted, as they do not move the meter.
        count += object.end - object.begin - boneLines;  // head and tail
        for (size_t i = placement.boneOrderBegin[m]; i < placement.boneOrderBegin[m + 1]; ++i) {
            const SceneBone &bone = scene.bones[placement.boneOrder[i]];
            count += bone.trimmedEnd - bone.begin;
        }
    }
    return count;
}

std::string rewriteScene(const Scene &scene, const Placement &placement, bool sortBones,
                         const ProgressMeter::Report &report) {
    ProgressMeter meter(rewriteLineCount(scene, placement, sortBones), report);
    SceneWriter w(scene, placement, sortBones, meter);
    w.lines(0, scene.objectsBegin, LineContext{});
    // Positions are passed as p + 1, 1-based like the numbers in oldToNew.
    for (size_t p = 0; p < placement.objectOrder.size(); ++p) {
        const size_t m = placement.objectOrder[p];
        if (sortBones) writeSortedObject(w, scene, placement, m, p + 1);
        else writeWholeObject(w, scene, m, p + 1);
    }
    w.lines(scene.objectsEnd, scene.lines.size(), LineContext{});
    return w.take();
}

std::string outputPathFor(const std::string &scenePath) {
    return sceneStem(scenePath) + "_Ordx.lws";
}

}  // namespace ordinex
