// Expression files: writing and reading an instance's whole content, the library folder under
// the host's content directory with its one-line descriptions, and the Load, Save and Library
// Listing operations.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor.h"
#include "lwhost/platform.h"
#include "lwhost/scene.h"
#include "platform/files.h"

namespace vantrix::editor {

namespace {

constexpr size_t kLineCapacity = 1023;
constexpr size_t kDescriptionCapacity = 255;
// The "*PSCRIPT*:" mark is 10 characters, so a marked description has at most 245, within
// kDescriptionCapacity.
constexpr size_t kScriptDescriptionPart = 235;
constexpr int kMaxLines = 100000;  // a file of endless lines ends somewhere
constexpr const char *kScriptQuestion = "There is a Professor Script attached to this expression, execute it?";
constexpr const char *kVariableKeys[kVariableCount] = {"A", "BV", "C", "D", "E", "F", "G", "HV", "I",
                                                       "J", "K", "L", "M", "N", "O", "PV", "Q", "R"};

// One line of at most kLineCapacity characters without its line feed; the rest of a longer
// line is skipped.
bool readLine(std::FILE *f, std::string &line) {
    line.clear();
    int c;
    // Tells a blank line from the end of the file: both leave the text empty, but only the blank
    // line returns true.
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kLineCapacity) line.push_back(static_cast<char>(c));
    }
    // Files with CR LF endings read the same as those with a plain line feed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// Parses leading decimal digits with an optional sign: "12abc" gives 12 and text without a number
// gives 0. Values are held within plus or minus 1000000000, so the narrowing to int cannot
// overflow. The copy into a string supplies the terminating zero that strtol needs.
int intValue(std::string_view value) {
    const long v = std::strtol(std::string(value).c_str(), nullptr, 10);
    return v > 1000000000L ? 1000000000 : v < -1000000000L ? -1000000000 : static_cast<int>(v);
}

// Where a text key's value goes: the key with its "=" and the field.
struct TextKey {
    std::string key;
    // A plain function pointer, so the lambdas that fill it can capture nothing; the array index
    // is passed in as the second argument instead.
    TextSpan (*field)(ExprInstance &, int);
    int index;
};

// The table is built once, on the first call. Keys carry their "=", so a prefix test is an exact
// key test: "C=" does not match "COMMENT1=", and "COMMENT1=" does not match "COMMENT10=".
const std::vector<TextKey> &textKeys() {
    static const std::vector<TextKey> keys = [] {
        std::vector<TextKey> k;
        k.push_back({"SPECIAL=", [](ExprInstance &i, int) { return i.specialText.span(); }, 0});
        for (int c = 0; c < kChannelCount; ++c)
            k.push_back({std::string(kChannelNames[c]) + "=", [](ExprInstance &i, int n) { return i.channelText[n].span(); }, c});
        for (int v = 0; v < kVariableCount; ++v)
            k.push_back({std::string(kVariableKeys[v]) + "=", [](ExprInstance &i, int n) { return i.variableText[n].span(); }, v});
        for (int c = 0; c < kCommentCount; ++c)
            k.push_back({"COMMENT" + std::to_string(c + 1) + "=", [](ExprInstance &i, int n) { return i.comments[n].span(); }, c});
        return k;
    }();
    return keys;
}

// A pointer to member lets one loop in readExpressionFile fill whichever integer field the key
// names.
struct IntKey {
    const char *key;
    int ExprInstance::*field;
};
constexpr IntKey kIntKeys[] = {
    {"VER=", &ExprInstance::fileVersion},       {"EXWC=", &ExprInstance::exwc},
    {"Mode=", &ExprInstance::mode},             {"UseDegrees=", &ExprInstance::useDegrees},
    {"AfterIK=", &ExprInstance::afterIK},       {"RotContinuity=", &ExprInstance::rotContinuity},
    {"EVALPP=", &ExprInstance::evalPP},
};

// Turns the levels 1, 2 and 3 of a version-1 file into 1, 3 and 7; other levels become 0.
int mappedEvalPP(int level) { return level == 1 ? 1 : level == 2 ? 3 : level == 3 ? 7 : 0; }

// A version-0 text that names a special function moves into the special text.
void upgradeVersion0(ExprInstance &inst) {
    // Replaces the special text with the channel's text plus a closing semicolon, then empties the
    // channel. The text is copied out first, since the source is cleared.
    auto move = [&inst](ExprText &from) {
        std::string text(from.view());
        text += ";";
        inst.specialText = text;
        from.clear();
    };
    inst.hasMoveVec = inst.channelText[CH_X].view().find("MOVEVEC(") != std::string_view::npos;
    if (inst.hasMoveVec) move(inst.channelText[CH_X]);
    inst.hasTarget = inst.channelText[CH_H].view().find("TARGET(") != std::string_view::npos;
    if (inst.hasTarget) move(inst.channelText[CH_H]);
    if (inst.channelText[CH_X].view().find("MATCH(") != std::string_view::npos) move(inst.channelText[CH_X]);
    if (inst.kind == InstanceKind::Morph) {
        // A morph instance's X text goes over as it stands, with no semicolon added.
        inst.specialText = inst.channelText[CH_X].view();
        inst.channelText[CH_X].clear();
    }
}

// Adds a separator only when the folder lacks one, and accepts "/" as well as the platform's own.
// An empty folder yields the bare name, which is then relative to the working directory.
std::string joinPath(const std::string &folder, const std::string &name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == LW_PATH_SEPARATOR ? folder + name : folder + LW_PATH_SEPARATOR + name;
}

bool lessNoCase(const std::string &a, const std::string &b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The name must have at least four characters, or the start position wraps round and substr
// throws. Two texts of which neither sorts before the other are equal apart from case, so ".EXP"
// is accepted too.
bool hasExpEnding(const std::string &name) {
    const std::string end = name.substr(name.size() - 4);
    return !lessNoCase(end, ".exp") && !lessNoCase(".exp", end);
}

// Shows the instance and offers to run its script, as every load does.
void afterLoad(InstancePanel &p) {
    freeSlots(*p.inst);
    showInstance(p);
    if (p.inst->profScriptBlock && askInquiry(p, kScriptQuestion) == 1) runScriptOperation(p);
}

// A panel with one file control, made on first use.
bool filePanel(InstancePanel &p, PanelRef &panel, ControlRef &field, const char *title, ControlType type,
               const char *label, const char *error) {
    // The panel pointer doubles as the built mark. It is cleared after a failure, so the next call
    // tries again, and a non-null panel implies a usable field.
    if (panel) return true;
    panel = p.ui->create(title);
    ControlSetup setup;
    setup.type = type;
    setup.label = label;
    setup.width = 100;
    field = panel ? p.ui->add(panel, setup) : nullptr;
    if (field) return true;
    showError(p, error);
    if (panel) p.ui->destroy(panel);
    panel = nullptr;
    return false;
}

}  // namespace

// Reads key lines into the instance and returns false only when the file cannot be opened. Unknown
// keys are ignored, and a field without a line in the file keeps its present value. With
// listingOnly the script text is not stored and the version-0 upgrade is left out; hasScript still
// reports whether script lines were seen.
bool readExpressionFile(ExprInstance &inst, const std::string &path, bool listingOnly, bool *hasScript) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool script = false;
    int version = 0;  // of this file: without a VER line it is 0, whatever the instance held
    std::string line;
    // The line count is tested first, so no further line is read once the limit is reached.
    for (int n = 0; n < kMaxLines && readLine(f, line); ++n) {
        const std::string_view l = line;
        if (l.starts_with("EndofData")) break;
        if (l.starts_with("ProfScript")) {
            script = true;
            if (listingOnly) continue;
            // Script storage is made only for a file that has script lines. When it cannot be had,
            // the line is dropped and the rest of the file is still read.
            if (!allocProfScript(inst)) continue;
            for (int k = 0; k < kProfScriptLines; ++k) {
                // The "=" keeps "ProfScript1=" from taking the line of "ProfScript10=".
                const std::string key = "ProfScript" + std::to_string(k) + "=";
                if (l.starts_with(key)) *inst.profScript[k] = l.substr(key.size());
            }
            continue;
        }
        bool done = false;
        for (const IntKey &k : kIntKeys)
            if (l.starts_with(k.key)) {
                inst.*k.field = intValue(l.substr(std::strlen(k.key)));
                if (k.field == &ExprInstance::fileVersion) version = inst.fileVersion;
                // Depends on the VER line coming earlier in the file, as writeExpressionFile puts
                // it. In a version-1 file "EVALPP=3" is stored as 7; in a version-2 file it stays
                // 3.
                if (k.field == &ExprInstance::evalPP && version == 1) inst.evalPP = mappedEvalPP(inst.evalPP);
                done = true;
                break;
            }
        if (done) continue;
        if (l.starts_with("LIM")) {
            const size_t eq = l.find('=');
            // Allows one or two digits between "LIM" and "=". "LIM12=" has its "=" at position 5
            // and gives index 12; "LIM=" and "LIM123=" are passed over.
            if (eq != std::string_view::npos && eq > 3 && eq <= 5) {
                const int index = intValue(l.substr(3, eq - 3));
                // intValue would take a sign, so "LIM+1=" would count as index 1 without this
                // test.
                bool digits = std::all_of(l.begin() + 3, l.begin() + static_cast<long>(eq),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
                if (digits && index >= 0 && index < kLimitCount)
                    inst.limits[index] = std::strtod(std::string(l.substr(eq + 1)).c_str(), nullptr);
            }
            continue;
        }
        for (const TextKey &k : textKeys())
            if (l.starts_with(k.key)) {
                k.field(inst, k.index).assign(l.substr(k.key.size()));
                break;
            }
    }
    std::fclose(f);
    if (hasScript) *hasScript = script;
    // Waits until every line is read, because the upgrade inspects several finished channel texts.
    // The version is set to 0 here since a file without a VER line would leave the instance with
    // the number it held before.
    if (!listingOnly && version == 0) {
        inst.fileVersion = 0;
        upgradeVersion0(inst);
    }
    return true;
}

// Returns 1 when the file is in place and 0 on failure. The whole text is built in memory first,
// so the disk is touched only once the content is complete.
int writeExpressionFile(const ExprInstance &inst, const std::string &path) {
    std::string text;
    char number[64];
    auto line = [&text](std::string_view key, std::string_view value) {
        text.append(key);
        text.append(value);
        text.push_back('\n');
    };
    auto integer = [&](const char *key, int v) {
        std::snprintf(number, sizeof number, "%d", v);
        line(key, number);
    };
    // Written first, so that a reader knows the version before it meets EVALPP. The number is
    // fixed whatever inst.fileVersion holds: evalPP goes out in its present form, and a version of
    // 1 or 0 would have it mapped or the texts upgraded on the next load.
    integer("VER=", 2);
    line("SPECIAL=", inst.specialText.view());
    integer("EXWC=", inst.exwc);
    for (int k = 0; k < kChannelCount; ++k) line(std::string(kChannelNames[k]) + "=", inst.channelText[k].view());
    for (int k = 0; k < kVariableCount; ++k) line(std::string(kVariableKeys[k]) + "=", inst.variableText[k].view());
    for (int k = 0; k < kLimitCount; ++k) {
        // Six decimals are kept: 0.1234567 is written as 0.123457.
        std::snprintf(number, sizeof number, "%f", inst.limits[k]);
        line("LIM" + std::to_string(k) + "=", number);
    }
    integer("Mode=", inst.mode);
    integer("UseDegrees=", inst.useDegrees);
    integer("AfterIK=", inst.afterIK);
    integer("RotContinuity=", inst.rotContinuity);
    // The line pointers in profScript are followed only when the block exists. An instance without
    // one writes no script lines, so hasScript stays false when the file is read.
    if (inst.profScriptBlock)
        for (int k = 0; k < kProfScriptLines; ++k) line("ProfScript" + std::to_string(k) + "=", inst.profScript[k]->view());
    for (int k = 0; k < kCommentCount; ++k) line("COMMENT" + std::to_string(k + 1) + "=", inst.comments[k].view());
    integer("EVALPP=", inst.evalPP);
    // readExpressionFile stops at this line, so anything after it has no effect.
    text += "EndofData\n";

    // A temporary file beside the target, renamed over it: a failed save keeps the old file.
    const std::string temp = path + ".tmp" + std::to_string(lwplatform::processId());
    std::FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) return 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The order matters: fflush hands the buffered text to the system, and only then can
    // syncToDisk put it on the disk. Both come before the rename, so the new name does not stand
    // for unwritten data.
    const bool flushed = std::fflush(f) == 0 && lwplatform::syncToDisk(fileno(f)) == 0;
    // Closed in a statement of its own, so the file is closed even when the write or flush failed.
    // A failing close counts as a failed save.
    const bool closed = std::fclose(f) == 0;
    // The conditions are tested left to right, so the target is replaced only after all earlier
    // steps succeeded. Either kind of failure removes the temporary file.
    if (!written || !flushed || !closed || lwplatform::replaceFile(temp, path) != 0) {
        std::remove(temp.c_str());
        return 0;
    }
    return 1;
}

// When the host gives no content directory, the result is the relative folder "Expressions".
std::string libraryFolder(GlobalFunc *global) {
    const auto dirInfo = global ? reinterpret_cast<LWDirInfoFunc *>(global(LWDIRINFOFUNC_GLOBAL, GFUSE_TRANSIENT)) : nullptr;
    const char *content = dirInfo ? dirInfo("Content") : nullptr;
    return joinPath(content ? content : "", "Expressions");
}

// Fills p.editor->library with one entry per expression file, sorted by name. The new listing is
// moved in at the end, so a failed build leaves the old value untouched.
bool buildLibraryListing(InstancePanel &p) {
    const std::string folder = libraryFolder(p.global);
    std::vector<std::string> names;
    // With an error code the directory calls do not throw; a missing folder ends the loop at once
    // and is reported as no files found.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test must stay in front, since hasExpEnding needs four characters. It also
        // refuses a file named just ".exp".
        if (name.size() > 4 && name.size() <= 255 && hasExpEnding(name) && it->is_regular_file(ec))
            names.push_back(name);
    }
    if (names.empty()) {
        showError(p, "No expressions files found", "expressions directory empty or not found under content directory");
        return false;
    }
    std::vector<LibraryEntry> listing;
    for (const std::string &name : names) {
        // A fresh instance for each file, so a file without a first comment does not show the
        // description of the one before. A file that cannot be opened is still listed, with an
        // empty description.
        ExprInstance scratch;
        bool script = false;
        readExpressionFile(scratch, joinPath(folder, name), true, &script);
        std::string description(scratch.comments[0].view());
        if (script) description = "*PSCRIPT*:" + description.substr(0, kScriptDescriptionPart);
        if (description.size() > kDescriptionCapacity) description.resize(kDescriptionCapacity);
        listing.push_back({name, description});
    }
    sortLibraryListing(listing, false);
    p.editor->library = std::move(listing);
    return true;
}

// Ignores case. By description, entries without one go to the end. The sort is stable, so equal
// entries keep their order: a listing sorted by name first stays in name order within the same
// description.
void sortLibraryListing(std::vector<LibraryEntry> &listing, bool byDescription) {
    std::stable_sort(listing.begin(), listing.end(), [byDescription](const LibraryEntry &a, const LibraryEntry &b) {
        if (!byDescription) return lessNoCase(a.name, b.name);
        if (a.description.empty() != b.description.empty()) return !a.description.empty();
        return lessNoCase(a.description, b.description);
    });
}

// Cancelling the panel leaves the instance as it was. Confirming with an empty path reads nothing
// but still stores and shows the instance again.
void loadOperation(InstancePanel &p) {
    if (!filePanel(p, p.loadPanel, p.loadField, "Load Expression File", ControlType::Load, "Load File:",
                   "Error creating control on Load panel"))
        return;
    p.ui->setText(p.loadField, "");
    if (!p.ui->openModal(p.loadPanel)) return;
    const std::string path = p.ui->text(p.loadField, 1023);
    // What the panel shows is kept where the file has no key for it.
    storePanel(p);
    if (!path.empty()) readExpressionFile(*p.inst, path, false);
    afterLoad(p);
}

void saveOperation(InstancePanel &p) {
    // Drops the cached listing, so the next Library Listing reads the folder again and finds the
    // saved file. This happens even if the save is then cancelled, at the cost of one extra
    // rebuild.
    p.editor->library.reset();
    // Brings the panel's edits into the instance before the comment test below and the write.
    storePanel(p);
    if (p.inst->comments[0].empty())
        showWarning(p, "No entry on comment line one. As a result this file will have no description in the expressions library!",
                    "It is recommended that you put a description in comment line one");
    if (!filePanel(p, p.savePanel, p.saveField, "Save Expression File", ControlType::Save, "Save File:",
                   "Error creating control on Save panel"))
        return;
    p.ui->setText(p.saveField, "");
    if (!p.ui->openModal(p.savePanel)) return;
    const std::string path = p.ui->text(p.saveField, 1023);
    if (path.empty()) {
        showError(p, "No File to Load!");
        return;
    }
    writeExpressionFile(*p.inst, path);
}

// Uses the cached listing and scans the folder only when there is none, so files put there by
// other means appear after the next rebuild.
void libraryListingOperation(InstancePanel &p) {
    if (!p.editor->library && !buildLibraryListing(p)) return;
    p.ui->redraw(p.libraryList);
    if (!p.ui->openModal(p.library)) return;
    const auto &listing = *p.editor->library;
    // Control rows and listing entries share the same index. The first selected row is loaded and
    // ends the search; with none selected the instance stays unchanged.
    for (size_t row = 0; row < listing.size(); ++row)
        if (p.ui->isSelected(p.libraryList, static_cast<int>(row))) {
            storePanel(p);
            readExpressionFile(*p.inst, joinPath(libraryFolder(p.global), listing[row].name), false);
            afterLoad(p);
            return;
        }
}

}  // namespace vantrix::editor
