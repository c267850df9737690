/*
 * Carries one run from the settings to the report: it settles the editor and the scene, asks its
 * questions, writes the object list, lets the user edit it, and writes the reordered scene from
 * the result. The steps stand in order in run(), and each one that cannot go on returns NoScene.
 * The output is written only after the editor has ended with status 0 and the list names at least
 * one object. Settings, editor flags and the list path are shared between the steps through
 * OrdinexRun.
 */
#include "ordinex/run.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ordinex/config.h"
#include "ordinex/editor.h"
#include "ordinex/endings.h"
#include "ordinex/fileprompt.h"
#include "ordinex/integrity.h"
#include "ordinex/listfile.h"
#include "ordinex/paths.h"
#include "ordinex/rewrite.h"
#include "ordinex/scan.h"
#include "ordinex/screens.h"
#include "ordinex/textfile.h"
#include "platform/files.h"

namespace ordinex {

namespace {

// Takes the place of a path when the scene prompt is cancelled. The scene text is then empty, and
// this is what drawNotAScene is given to show.
constexpr const char *kNoScene = "<< No Scene Selected >> ";

// Once a first non-blank is found there is also a last one, so the second search needs no test.
std::string trimBlanks(const std::string &s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// stat follows links, so a link to a regular file counts; a missing or unreachable path does not.
bool isRegularFile(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// False for an empty path, which is how a scene folder that was not remembered is stored; the
// scene prompt then opens in the start folder.
bool isDirectory(const std::string &path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The state of one run. The console and the setup are held by reference and must outlive it. The
// list path is fixed from the start in the work folder, and the editor is handed the bare file
// name together with that same folder.
class OrdinexRun {
public:
    OrdinexRun(Console &console, const RunSetup &setup)
        : console_(console), screen_(console.screen()), setup_(setup),
          listPath_(joinPath(setup.workDirectory, kListFileName)) {}

    RunResult run();

private:
    // One key; nullopt when no key will ever come (the terminal closed, the script ended).
    std::optional<Key> waitKey() {
        const Key key = console_.readKey();
        if (key.kind == Key::NoMore) return std::nullopt;
        return key;
    }

    // Shows the failure, waits for a key whose value does not matter, and returns NoScene, so a
    // step can end the run with "return fail(...)".
    RunResult fail(const std::string &title, const std::vector<std::string> &lines) {
        drawStage(screen_, title, StageKind::Question);
        drawFailure(screen_, lines);
        console_.readKey();
        return NoScene;
    }

    // The list file, unless the editor put something else (a folder) in its place.
    void removeListFile() {
        const lwplatform::FileKind kind = lwplatform::entryKind(listPath_);
        if (kind != lwplatform::FileKind::Missing && kind != lwplatform::FileKind::Folder) ::unlink(listPath_.c_str());
    }

    bool chooseEditor();
    bool askReplace(const std::string &outputName);
    std::optional<std::string> chooseScene();
    std::optional<bool> askSortBones();
    void showProgress(ProgressPass pass, int width) {
        drawProgressBar(screen_, pass, width);
        console_.present();
    }

    Console &console_;
    Screen &screen_;
    const RunSetup &setup_;
    const std::string listPath_;
    Settings settings_;
    bool editorCancelled_ = false;
    bool editorChosen_ = false;  // chosen in this run: kept even when the run ends early
};

// The note, then the prompt for the editor program. False when the user leaves.
bool OrdinexRun::chooseEditor() {
    static const char *const kTitle = ">>> TEXT-EDITING PROGRAM SELECTION <<<";
    drawStage(screen_, kTitle, StageKind::Question);
    drawFirstRunNote(screen_, setup_.workDirectory);
    const std::optional<Key> key = waitKey();
    // Leaving at the note ends the run without a message. Cancelling the prompt below sets
    // editorCancelled_ instead, and run() then explains why nothing was written.
    if (!key || key->kind == Key::Escape) return false;

    drawStage(screen_, kTitle, StageKind::Question);
    FilePrompt prompt;
    // Programs here have no extension: the first filter shows the files that may be run.
    prompt.filters = {{"Programs", kProgramsPattern}, {"All Files (*.*)", "*.*"}};
    prompt.startDirectory = isDirectory("/usr/bin") ? "/usr/bin" : setup_.startDirectory;
    prompt.searchCommandPath = true;  // "nano" is found as the shell would find it
    // VISUAL comes before EDITOR, and an empty value counts as unset. The value found is only the
    // prompt's starting text.
    for (const char *variable : {"VISUAL", "EDITOR"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            prompt.initialText = value;
            break;
        }
    }
    const std::optional<std::string> chosen = askForFile(console_, prompt);
    if (!chosen || chosen->empty()) {
        editorCancelled_ = true;
        return false;
    }
    settings_.editorPath = *chosen;
    editorChosen_ = true;
    return true;
}

// The prompt for the scene, opened in the folder of the last scene. nullopt when cancelled.
std::optional<std::string> OrdinexRun::chooseScene() {
    drawStage(screen_, " SCENE SELECT", StageKind::Question);
    FilePrompt prompt;
    prompt.filters = {{"Scene Files (*.LWS)", "*.lws"}, {"All Files (*.*)", "*.*"}};
    prompt.defaultExtension = "lws";
    prompt.startDirectory =
        isDirectory(settings_.sceneDirectory) ? settings_.sceneDirectory : setup_.startDirectory;
    return askForFile(console_, prompt);
}

// Space swaps the highlight, Enter takes it, Y and N answer at once. nullopt: Esc, or no
// more keys.
std::optional<bool> OrdinexRun::askSortBones() {
    drawStage(screen_, "Sort Bones Query", StageKind::Question);
    // No is highlighted at first, so Enter alone leaves the bones in their order. Keys without a
    // meaning here only draw the question again.
    bool yes = false;
    while (true) {
        drawBoneQuestion(screen_, yes);
        const std::optional<Key> key = waitKey();
        if (!key || key->kind == Key::Escape) return std::nullopt;
        if (key->is(U' ')) yes = !yes;
        else if (key->kind == Key::Enter) return yes;
        else if (key->isLetter('y')) return true;
        else if (key->isLetter('n')) return false;
    }
}

// The output scene is there already: Y replaces it, any other key ends the run.
bool OrdinexRun::askReplace(const std::string &outputName) {
    drawStage(screen_, "REPLACE SCENE QUERY", StageKind::Question);
    drawReplaceQuestion(screen_, outputName);
    const std::optional<Key> key = waitKey();
    // No key at all counts as a refusal, so a closed terminal never leads to a replaced file.
    return key && key->isLetter('y');
}

RunResult OrdinexRun::run() {
    drawStage(screen_, " Initializing...", StageKind::Progress);
    console_.present();
    settings_ = readSettings(setup_.workDirectory);
    // A stored editor that is no longer there would fail every run: it is chosen again.
    if (!settings_.editorPath.empty() && !isExecutableFile(settings_.editorPath)) settings_.editorPath.clear();
    // Comes after the check of the stored editor, so the override wins whether or not that one was
    // usable. As it fills the path, the editor prompt below is skipped.
    if (!setup_.editorOverride.empty()) {
        settings_.editorPath = setup_.editorOverride;
        editorChosen_ = true;
    }

    if (settings_.editorPath.empty() && !chooseEditor()) {
        if (!editorCancelled_) return NoScene;
        return fail("NO TEXT-EDITING PROGRAM", {"No text-editing program was selected, so the list of",
                                                 "objects cannot be edited. Nothing was written."});
    }

    std::string scenePath = scenePathFromCommandLine(setup_.commandLine);
    std::string sceneText;
    if (!scenePath.empty()) {
        // A relative path is taken from the folder the run started in, not from the work folder.
        scenePath = absolutePath(scenePath, setup_.startDirectory);
        sceneText = readFileOrEmpty(scenePath);
    } else if (std::optional<std::string> chosen = chooseScene()) {
        scenePath = *chosen;
        sceneText = readFileOrEmpty(scenePath);
    } else {
        scenePath = kNoScene;
        // The editor just chosen is not asked for again.
        if (editorChosen_) writeSettings(setup_.workDirectory, settings_);
    }

    // The text is moved into the scan and must not be used afterwards. A cancelled prompt also
    // comes through here, with an empty text.
    std::optional<Scene> scene = scanScene(std::move(sceneText));
    if (!scene) {
        drawStage(screen_, "NOT A VALID SCENE", StageKind::Question);
        drawNotAScene(screen_, scenePath);
        console_.readKey();
        return NoScene;
    }
    // Tested before any question is asked or file written, so a scene that is cut short costs the
    // user no editing.
    if (const std::string cut = truncationProblem(*scene); !cut.empty())
        return fail("INCOMPLETE SCENE", {"The scene is cut short: its reordered copy would lose what is missing.",
                                         scenePath, cut, "Nothing was written."});
    const std::string outputPath = outputPathFor(scenePath);
    // Asked before the list is made: a user who does not want the old output replaced finds out
    // before editing, not after.
    if (isRegularFile(outputPath) && !askReplace(fileNameOf(outputPath))) return NoScene;

    bool sortBones = false;
    // A scene without bones skips the question and is treated as unsorted.
    if (!scene->bones.empty()) {
        const std::optional<bool> answer = askSortBones();
        if (!answer) return NoScene;
        sortBones = *answer;
    }

    drawStage(screen_, " MAKING EDITABLE OBJECT ORDER FILE...", StageKind::Progress);
    // Steps 0 to 2 are drawn before the list is written; step 3 is drawn only once the writing has
    // succeeded.
    for (int step = 0; step < 3; ++step) {
        drawChecklist(screen_, step);
        console_.present();
    }
    // An empty string means success; any other is the problem, shown to the user as it is.
    if (std::string problem = writeFileAtomically(listPath_, editList(*scene, sortBones)); !problem.empty())
        return fail("LIST NOT WRITTEN", {"The list of objects could not be written:", problem});
    drawChecklist(screen_, 3);

    drawStage(screen_, "Waiting While You Make Your Edits...", StageKind::Progress);
    drawWaiting(screen_);
    console_.present();
    // The waiting screen must be presented before the terminal is given up, and the terminal taken
    // back before anything else is drawn, the failure screens below included.
    console_.releaseTerminal();
    const EditorRun editor = runEditor(settings_.editorPath, kListFileName, setup_.workDirectory, setup_.editorReadsNull);
    console_.reclaimTerminal();
    if (!editor.started) {
        removeListFile();
        return fail("EDITOR NOT STARTED", {"The text-editing program could not be started:", settings_.editorPath,
                                           editor.problem, "No scene was written."});
    }
    // The exit status is looked at only if the editor ended. A status such as 1 discards the list,
    // since the edits may be incomplete.
    if (!editor.ended || editor.exitStatus != 0) {
        removeListFile();
        const std::string how =
            editor.ended ? "it ended with status " + std::to_string(editor.exitStatus) : editor.problem;
        return fail("EDITING NOT FINISHED", {"The text-editing program did not finish normally:", how,
                                             "No scene was written."});
    }

    drawStage(screen_, "GENERATING REORDERED SCENE FILE...", StageKind::Progress);
    // Read back only now, because the editor has changed the file since editList filled it.
    const std::string edited = readFileOrEmpty(listPath_);
    drawProgressBox(screen_, ProgressPass::Placing);
    const Placement placement = placeObjects(*scene, edited, sortBones,
                                             [this](int width) { showProgress(ProgressPass::Placing, width); });
    if (placement.objectOrder.empty()) {
        // An emptied, deleted or garbled list would give a scene without objects.
        removeListFile();
        return fail("NO OBJECT LISTED", {"The edited list names no object of the scene (" +
                                             std::to_string(placement.listedLines) + " lines read),",
                                         "so no scene was written."});
    }
    drawProgressBox(screen_, ProgressPass::Renumbering);
    const std::string output = rewriteScene(*scene, placement, sortBones,
                                            [this](int width) { showProgress(ProgressPass::Renumbering, width); });
    // Unlike the failures above, this one leaves the list file in place, so the user's ordering is
    // not lost with the scene.
    if (std::string problem = writeFileAtomically(outputPath, output); !problem.empty())
        return fail("SCENE NOT WRITTEN", {"The reordered scene could not be written:", problem,
                                          "Your edited list is kept as " + listPath_});

    drawStage(screen_, "SAVE 'EDIT.ME' QUERY", StageKind::Question);
    drawKeepListQuestion(screen_);
    const std::optional<Key> keep = waitKey();
    // Any key but Y, or no key at all, removes the list.
    if (keep && keep->isLetter('y')) {
        // For a scene named "shot.lws" the list is kept as "shot_EDIT.ME", in the work folder and
        // not beside the scene.
        const std::string kept = joinPath(setup_.workDirectory, fileNameOf(sceneStem(scenePath)) + "_EDIT.ME");
        moveFileInto(listPath_, kept);  // a list that cannot be kept is no reason to fail a written scene
    } else {
        removeListFile();
    }

    settings_.sceneDirectory = directoryOf(scenePath);
    const bool remembered = storable(settings_.sceneDirectory);
    // A folder that cannot be stored is cleared, not written in part; the report mentions it, and
    // the next scene prompt falls back to the start folder.
    if (!remembered) settings_.sceneDirectory.clear();
    ReportNotes notes;
    notes.skippedLines = placement.skippedLines;
    notes.foreignPluginBlocks = scene->foreignPluginBlocks;
    notes.folderNotRemembered = !remembered;
    drawReport(screen_, fileNameOf(outputPath), notes);
    writeSettings(setup_.workDirectory, settings_);  // a settings file that cannot be written only costs the next run a question
    setInterruptExitStatus(SceneWritten);  // the scene is written: Ctrl-C now only leaves the report
    console_.readKey();
    return SceneWritten;
}

}  // namespace

// The whole command line is one path, so blanks within it need no quotes: "  my shot.LWS " gives
// "my shot.LWS". Text with another ending gives an empty string, and the run then asks for the
// scene.
std::string scenePathFromCommandLine(const std::string &commandLine) {
    const std::string text = trimBlanks(commandLine);
    return endsWithNoCase(text, "LWS") ? text : std::string();
}

RunResult runOrdinex(Console &console, const RunSetup &setup) {
    OrdinexRun run(console, setup);
    return run.run();
}

}  // namespace ordinex
