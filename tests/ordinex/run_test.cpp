// Whole runs in process on the scripted console: the first run, a later run, the two
// questions, the editor and every way a run ends early.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "fixtures.h"
#include "ordinex/config.h"
#include "ordinex/run.h"
#include "ordinex/scriptconsole.h"

namespace ordinex {
namespace {

using test::joinLines;
using test::TempDir;

// Objects Body.lwo (bones Hip and Thigh, Thigh parented to Hip) and Ball, which is parented
// to Body.
std::string boneScene() {
    // Bone blocks lie inside the block of their object, and a ParentObject line in one counts the
    // bones of that object, not the objects. Thigh's "ParentObject 1" therefore means Hip, while
    // the same text under Ball means Body.
    return joinLines({"LWSC", "1", "", "LoadObject Objects/Body.lwo", "", "AddBone", "BoneName Hip", "",
                      "AddBone", "BoneName Thigh", "ParentObject 1", "", "ShadowOptions 7", "",
                      "AddNullObject Ball", "ParentObject 1", "", "AmbientColor 1 1 1"});
}

// In version 3 a reference is the digit 1 followed by the object's index from zero, so 10000000
// names A. Swapping the two objects has to turn it into 10000001.
std::string plainScene() {
    return joinLines({"LWSC", "3", "AddNullObject A", "AddNullObject B", "ParentItem 10000000", "AmbientColor 1 1 1"});
}

// Each test gets a fresh temporary folder with work, where settings and list files go, and scenes.
// A test prepares files and setup, calls run() with the typed answers, then checks the result, the
// transcript and what lies on disk.
class RunTest : public testing::Test {
protected:
    // Both folders are made first because the helpers below only open files and create no folders.
    // A test may still change setup before it calls run().
    RunTest() {
        ::mkdir((dir / "work").c_str(), 0755);
        ::mkdir((dir / "scenes").c_str(), 0755);
        setup.workDirectory = dir / "work";
        setup.startDirectory = dir / "scenes";
        setup.editorReadsNull = true;
        // The "editor": keeps what it was shown, then reverses the list.
        editor = program("reverse", "cp \"$1\" shown.txt\ntac \"$1\" > list.tmp && mv list.tmp \"$1\"\n");
    }

    // The list file reaches the script as $1. The temporary stream closes at the end of its
    // statement, so the script is complete before it is made executable; without that mode it
    // could not be started.
    std::string program(const std::string &name, const std::string &body) {
        const std::string path = dir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // Binary mode keeps the CR LF ends and odd bytes of the text as given. The returned full path
    // can serve directly as the command line.
    std::string scene(const std::string &name, const std::string &text) {
        const std::string path = dir / ("scenes/" + name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Two CR LF lines: the editor's path, then the folder of the last scene. With a usable editor
    // stored, a run goes past the note and the editor prompt; an empty second line stands for no
    // remembered folder.
    void storeSettings(const std::string &editorPath, const std::string &sceneDir) {
        std::ofstream(work("Ordx32.ini"), std::ios::binary) << editorPath << "\r\n" << sceneDir << "\r\n";
    }

    std::string work(const std::string &name) const { return dir / ("work/" + name); }

    // Answers are lines of typed text or key names such as <ESC>, used up in the order the run
    // asks. Each call has its own console and replaces the transcript, so two runs in one test
    // share only setup and the files on disk.
    RunResult run(const std::string &answers) {
        std::istringstream in(answers);
        std::ostringstream out;
        ScriptConsole console(in, out);
        const RunResult result = runOrdinex(console, setup);
        transcript = out.str();
        return result;
    }

    // Looks at the last run only. The text must match exactly, including any line break and indent
    // inside it.
    bool shown(const std::string &text) const { return transcript.find(text) != std::string::npos; }

    // Directory order is unspecified, hence the sort. It goes by byte value, so capitals come
    // first: "Ordx32.ini", "Walk_EDIT.ME", "shown.txt".
    std::vector<std::string> workFiles() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir / "work")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    // Keeps its values between runs of one test, so a loop only has to change the field that
    // differs.
    RunSetup setup;
    std::string editor;
    std::string transcript;
};

// No settings file exists yet, which is what brings up the note and the editor prompt. The scene
// comes from the command line, so there is no scene prompt.
TEST_F(RunTest, FirstRunFromNoteToReport) {
    const std::string path = scene("Walk.lws", boneScene());
    setup.commandLine = path;
    // Any key at the note, the editor's path, YES (space swaps, Enter takes), keep the list, a key.
    EXPECT_EQ(run("x\n" + editor + "\n<SPACE>\n<ENTER>\ny\nx\n"), SceneWritten);
    // The scene that was read stays as it was; the result goes to a second file with _Ordx added
    // to its name.
    EXPECT_EQ(readFileOrEmpty(path), boneScene());
    // The reversed list reads Ball, Thigh, Hip, Body. The (1) on the bone lines ties them to Body
    // although they now stand above it. Body becomes object 2, so Ball gets "ParentObject 2"; Hip
    // becomes bone 2, so Thigh gets "ParentObject 2" as well. ShadowOptions stays behind the last
    // bone.
    EXPECT_EQ(readFileOrEmpty(dir / "scenes/Walk_Ordx.lws"),
              joinLines({"LWSC", "1", "", "AddNullObject Ball", "ParentObject 2", "", "LoadObject Objects/Body.lwo",
                         "", "AddBone", "BoneName Thigh", "ParentObject 2", "", "AddBone", "BoneName Hip", "",
                         "ShadowOptions 7", "", "AmbientColor 1 1 1"}));
    // The script names shown.txt without a folder and it turns up in work, so the editor has to be
    // started with that as its current folder.
    EXPECT_EQ(readFileOrEmpty(dir / "work/shown.txt"),
              joinLines({"Body.lwo", ".  >-<(1)  Hip", ".  >-<(1)  Thigh", "Ball"}));
    // Answering y keeps the edited list under the scene's name; no Edit.me is left beside it.
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini", "Walk_EDIT.ME", "shown.txt"}));
    EXPECT_EQ(readFileOrEmpty(work("Walk_EDIT.ME")),
              joinLines({"Ball", ".  >-<(1)  Thigh", ".  >-<(1)  Hip", "Body.lwo"}));
    // The slash binds tighter than the plus, so the folder path is built first and then joined to
    // the line ends.
    EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")), editor + "\r\n" + dir / "scenes" + "\r\n");
    size_t at = 0;
    // The scripted console shows the screens that wait for an answer.
    for (const char *stage : {">>> TEXT-EDITING PROGRAM SELECTION <<<", "Sort Bones Query", "SAVE 'EDIT.ME' QUERY",
                              "Your edited scene has been created under the name:", "Walk_Ordx.lws"}) {
        // Each search begins where the last one matched, so this checks the order of the screens
        // too, not just that they appear.
        at = transcript.find(stage, at);
        EXPECT_NE(at, std::string::npos) << stage;
        // From npos the remaining searches would fail as well and bury the first missing screen.
        if (at == std::string::npos) break;
    }
}

TEST_F(RunTest, LaterRunSkipsTheNoteAndOpensInTheLastSceneFolder) {
    scene("Walk.lws", plainScene());
    storeSettings(editor, dir / "scenes");
    // Differs from the stored folder, so the "Look in" line below can only come from the settings.
    setup.startDirectory = dir.path();
    // With no command line the scene is asked for, and "Walk" is enough to find Walk.lws. The n
    // drops the list and the x answers the last wait.
    EXPECT_EQ(run("Walk\nn\nx\n"), SceneWritten);
    EXPECT_FALSE(shown("NOTE:"));
    EXPECT_TRUE(shown(" SCENE SELECT"));
    EXPECT_TRUE(shown("Look in:        " + dir / "scenes"));
    EXPECT_FALSE(shown("Sort Bones Query"));  // no bones
    // A moves from index 0 to index 1, so B's reference goes from 10000000 to 10000001.
    EXPECT_EQ(readFileOrEmpty(dir / "scenes/Walk_Ordx.lws"),
              joinLines({"LWSC", "3", "AddNullObject B", "ParentItem 10000001", "AddNullObject A", "AmbientColor 1 1 1"}));
    // Only the copy made by the editor script is left beside the settings: the list is gone after
    // n.
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini", "shown.txt"}));
}

TEST_F(RunTest, EscapeAtTheNoteWritesNothing) {
    setup.commandLine = scene("Walk.lws", plainScene());
    EXPECT_EQ(run("<ESC>\n"), NoScene);
    EXPECT_TRUE(shown("Press any key to select an editing program, <ESC> to exit"));
    // Not even a settings file is made when the run is left at the note.
    EXPECT_TRUE(workFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
}

TEST_F(RunTest, FilesThatAreNoScenesEndTheRun) {
    storeSettings(editor, "/before");
    // In turn: LWSC only on the second line, no bytes, no file, a folder, and a right first line
    // followed by bytes no text holds. The length 10 is needed because the zero byte would
    // otherwise end the literal after six characters.
    const std::string cases[] = {scene("hello.lws", "hello\r\nLWSC\r\n"), scene("empty.lws", ""),
                                 dir / "scenes/missing.lws", dir / "scenes/folder.lws",
                                 scene("binary.lws", std::string("LWSC\r\n\x00\x01\x02\xff", 10))};
    ::mkdir((dir / "scenes/folder.lws").c_str(), 0755);
    for (const std::string &path : cases) {
        setup.commandLine = path;
        EXPECT_EQ(run("x\n"), NoScene) << path;
        EXPECT_TRUE(shown("NOT A VALID SCENE")) << path;
        EXPECT_TRUE(shown(path + " isn't a valid scene!")) << path;
        EXPECT_TRUE(shown("Press any key to exit...")) << path;
        // A refused scene must not replace the remembered folder, so "/before" has to survive each
        // pass.
        EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")), editor + "\r\n/before\r\n");
        EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini"}));
    }
}

TEST_F(RunTest, ACancelledScenePromptIsNoScene) {
    storeSettings(editor, "");
    // Escape closes the scene prompt, and the x answers the message that follows. The message
    // shows a placeholder where a path would stand.
    EXPECT_EQ(run("<ESC>\nx\n"), NoScene);
    EXPECT_TRUE(shown("<< No Scene Selected >>  isn't a valid scene!"));
}

TEST_F(RunTest, RelativeScenePathsAreTakenFromTheStartFolder) {
    scene("Walk.LWS", plainScene());
    storeSettings(editor, "");
    // Blanks around the path are dropped and the extension matches in any case. The output still
    // ends in a lower-case .lws.
    setup.commandLine = "  Walk.LWS ";
    EXPECT_EQ(run("n\nx\n"), SceneWritten);
    EXPECT_TRUE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
    // The folder is stored as a full path although the command line gave a bare name.
    EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")), editor + "\r\n" + dir / "scenes" + "\r\n");
}

TEST_F(RunTest, CommandLinesNotEndingInLwsAskForTheScene) {
    const std::pair<std::string, std::string> cases[] = {
        {"Walk.lws", "Walk.lws"}, {"a b/Walk.Lws", "a b/Walk.Lws"}, {"\"Walk.lws\"", ""}, {"Walk.lwo", ""},
        {"", ""}, {"   ", ""},
    };
    // Only the ending decides: .lws in any case gives the path, blanks inside it included. Quotes
    // are not taken off, so a quoted path ends in a quote and yields an empty string, which leads
    // to the scene prompt.
    for (const auto &[line, path] : cases) EXPECT_EQ(scenePathFromCommandLine(line), path) << line;
    storeSettings(editor, "");
    setup.commandLine = scene("Walk.lws", plainScene()) + "\"";
    run("<ESC>\nx\n");
    EXPECT_TRUE(shown(" SCENE SELECT"));
}

TEST_F(RunTest, TheBoneQuestionsKeys) {
    // No is marked at first. Space moves the mark and Enter takes the marked answer, so two spaces
    // lead back to no. The letters y and n answer at once in either case wherever the mark stands,
    // and other keys are passed over.
    const std::pair<std::string, bool> cases[] = {
        {"<ENTER>", false},
        {"<SPACE>\n<ENTER>", true},
        {"<SPACE>\n<SPACE>\n<ENTER>", false},
        {"q\n<TAB>\nY", true},
        {"y", true},
        {"<SPACE>\nN", false},
        {"n", false},
    };
    setup.commandLine = scene("Walk.lws", boneScene());
    storeSettings(editor, "");
    for (const auto &[keys, sorted] : cases) {
        std::filesystem::remove(dir / "scenes/Walk_Ordx.lws");  // no question whether to replace it
        EXPECT_EQ(run(keys + "\nn\nx\n"), SceneWritten) << keys;
        // The editor script overwrites shown.txt in every run, so this reads the list of the
        // current case. The mark ">-<" occurs in bone lines only.
        const bool listedBones = readFileOrEmpty(work("shown.txt")).find(">-<") != std::string::npos;
        EXPECT_EQ(listedBones, sorted) << keys;
    }
}

TEST_F(RunTest, AnEditorThatCannotStartWritesNoScene) {
    setup.commandLine = scene("Walk.lws", plainScene());
    const std::string notAProgram = dir / "notes.txt";
    // Written without the execute mode. The prompt still takes the file because it exists; the
    // failure comes when it is started.
    std::ofstream(notAProgram) << "text";
    EXPECT_EQ(run("x\n" + notAProgram + "\nx\n"), NoScene);
    EXPECT_TRUE(shown("EDITOR NOT STARTED"));
    EXPECT_TRUE(shown("The text-editing program could not be started:"));
    EXPECT_TRUE(shown(notAProgram));
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
    // An editor that did not start is not stored, so the next run asks again.
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(RunTest, AnEditorThatFailsWritesNoScene) {
    setup.commandLine = scene("Walk.lws", plainScene());
    storeSettings(program("quit", "exit 1\n"), "");
    // The list is untouched and would be valid, but a non-zero exit status alone is enough to stop
    // the run before a scene is written.
    EXPECT_EQ(run("x\n"), NoScene);
    EXPECT_TRUE(shown("EDITING NOT FINISHED"));
    EXPECT_TRUE(shown("it ended with status 1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
    // The list is removed after such a failure, while the stored editor stays.
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini"}));
}

TEST_F(RunTest, AStoredEditorThatIsGoneIsChosenAgain) {
    setup.commandLine = scene("Walk.lws", plainScene());
    storeSettings(dir / "uninstalled-editor", "");
    // A stored path with no file behind it counts as no editor: the note and the prompt come back,
    // and the new choice takes its place in the settings.
    EXPECT_EQ(run("x\n" + editor + "\nn\nx\n"), SceneWritten);
    EXPECT_TRUE(shown("NOTE:"));
    // Compares the first line only, as the second now holds the scene's folder.
    EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")).substr(0, editor.size()), editor);
}

TEST_F(RunTest, ACancelledEditorPromptEndsTheRun) {
    setup.commandLine = scene("Walk.lws", plainScene());
    EXPECT_EQ(run("x\n<ESC>\nx\n"), NoScene);
    EXPECT_TRUE(shown("No text-editing program was selected"));
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(RunTest, UnknownListLinesAreReported) {
    setup.commandLine = scene("Walk.lws", plainScene());
    // Appends one line behind the two valid ones. It is counted and skipped, and A and B keep
    // their places, so the output equals the input.
    storeSettings(program("add", "printf 'Nothing.lwo\\r\\n' >> \"$1\"\n"), "");
    EXPECT_EQ(run("n\nx\n"), SceneWritten);
    EXPECT_TRUE(shown("1 line of the edited list named no object or bone and was left out."));
    EXPECT_EQ(readFileOrEmpty(dir / "scenes/Walk_Ordx.lws"), plainScene());
}

TEST_F(RunTest, AnOutputThatCannotBeWrittenKeepsTheList) {
    setup.commandLine = scene("Walk.lws", plainScene());
    storeSettings(editor, "/before");
    ::mkdir((dir / "scenes/Walk_Ordx.lws").c_str(), 0755);  // a folder stands where the output goes
    // The single key answers the error message; a folder at the output path raises no question
    // about replacing it.
    EXPECT_EQ(run("x\n"), NoScene);
    EXPECT_TRUE(shown("SCENE NOT WRITTEN"));
    EXPECT_TRUE(shown("The reordered scene could not be written:"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "scenes/Walk_Ordx.lws"));
    // The edits survive under the working name, so the work done in the editor is not lost when
    // the output fails.
    EXPECT_EQ(readFileOrEmpty(work("Edit.me")), joinLines({"B", "A"}));
    // The new scene folder is stored only after a scene was written, so "/before" is still there.
    EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")), editor + "\r\n/before\r\n");
    EXPECT_EQ(readFileOrEmpty(dir / "scenes/Walk.lws"), plainScene());
}

TEST_F(RunTest, AScriptThatEndsEarlyEndsTheRun) {
    setup.commandLine = scene("Walk.lws", boneScene());
    storeSettings(editor, "");
    EXPECT_EQ(run(""), NoScene);  // at the bone question
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
    // The x is no answer to the bone question and is passed over; Enter then takes the marked no.
    // Once the output is written, a missing answer no longer changes the result.
    EXPECT_EQ(run("x\n<ENTER>\n"), SceneWritten);  // no key for the last two waits: the list goes
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini", "shown.txt"}));
}

TEST_F(RunTest, AListThatNamesNoObjectWritesNoScene) {
    setup.commandLine = scene("Walk.lws", plainScene());
    // Four ways to end up without a usable name: an empty file, no file, a folder in its place,
    // and a list of one unknown name and blank lines. Each has to stop before an output is made.
    const std::pair<std::string, std::string> editors[] = {
        {"emptied", ": > \"$1\"\n"},
        {"deleted", "rm \"$1\"\n"},
        {"folder", "rm \"$1\" && mkdir \"$1\"\n"},
        {"nothing", "printf 'Nothing.lwo\\r\\n\\r\\n  \\r\\n' > \"$1\"\n"},
    };
    for (const auto &[name, body] : editors) {
        storeSettings(program(name, body), "/before");
        EXPECT_EQ(run("x\n"), NoScene) << name;
        EXPECT_TRUE(shown("NO OBJECT LISTED")) << name;
        EXPECT_TRUE(shown("The edited list names no object of the scene")) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws")) << name;
        // Calling program() again rewrites the same script and returns the same path, which serves
        // here as the expected first line.
        EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")), program(name, body) + "\r\n/before\r\n") << name;
        // A folder standing where the list was is not deleted by the run, so it shows up in that
        // one case.
        const std::vector<std::string> left =
            name == "folder" ? std::vector<std::string>{"Edit.me", "Ordx32.ini"} : std::vector<std::string>{"Ordx32.ini"};
        EXPECT_EQ(workFiles(), left) << name;
        // Clears that folder for the next pass, which needs the name for its list; it does nothing
        // when there is none.
        std::filesystem::remove_all(work("Edit.me"));
    }
}

TEST_F(RunTest, AnExistingReorderedSceneIsReplacedOnlyWhenAsked) {
    setup.commandLine = scene("Walk.lws", plainScene());
    storeSettings(editor, "");
    const std::string output = dir / "scenes/Walk_Ordx.lws";
    // The q is not an answer, so the n that follows it declines instead. With n or Escape the
    // question is settled at once.
    for (const char *answer : {"n", "<ESC>", "q"}) {
        std::ofstream(output) << "earlier";
        EXPECT_EQ(run(std::string(answer) + "\nn\nx\n"), NoScene) << answer;
        EXPECT_TRUE(shown("REPLACE SCENE QUERY"));
        // The match runs across a line break: the path ends one line and the sentence goes on in
        // the next.
        EXPECT_TRUE(shown("Walk_Ordx.lws\n   is there already, from an earlier run."));
        EXPECT_EQ(readFileOrEmpty(output), "earlier");
        // Declining drops the edited list too, unlike a failed write, which keeps it.
        EXPECT_FALSE(std::filesystem::exists(work("Edit.me")));
    }
    EXPECT_EQ(run("y\nn\nx\n"), SceneWritten);
    EXPECT_EQ(readFileOrEmpty(output), joinLines({"LWSC", "3", "AddNullObject B", "ParentItem 10000001",
                                                  "AddNullObject A", "AmbientColor 1 1 1"}));
}

TEST_F(RunTest, ASceneCutShortIsRefused) {
    std::string text = boneScene();
    text.resize(text.find("AmbientColor") + 5);  // "Ambie", no line end
    setup.commandLine = scene("Walk.lws", text);
    storeSettings(editor, "");
    EXPECT_EQ(run("x\n"), NoScene);
    EXPECT_TRUE(shown("INCOMPLETE SCENE"));
    EXPECT_TRUE(shown("the file ends inside the line \"Ambie\""));
    EXPECT_TRUE(shown("Nothing was written."));
    // This scene has bones, so the missing question shows that the refusal comes before it, and
    // before the editor is started.
    EXPECT_FALSE(shown("Sort Bones Query"));
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini"}));
}

TEST_F(RunTest, EscapeAtTheBoneQuestionEndsTheRun) {
    setup.commandLine = scene("Walk.lws", boneScene());
    storeSettings(editor, "");
    // Space has already moved the mark to yes; Escape must still leave the run and not count as an
    // answer.
    EXPECT_EQ(run("<SPACE>\n<ESC>\nx\n"), NoScene);
    EXPECT_TRUE(shown("Sort Bones Query"));
    EXPECT_FALSE(shown("Waiting While You Make Your Edits"));
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Ordx32.ini"}));
}

TEST_F(RunTest, ACancelledScenePromptKeepsTheEditorJustChosen) {
    EXPECT_EQ(run("x\n" + editor + "\n<ESC>\nx\n"), NoScene);
    EXPECT_TRUE(shown(" SCENE SELECT"));
    // The editor is stored as soon as it is chosen, before any scene is known, so cancelling the
    // next prompt does not lose it.
    EXPECT_EQ(readSettings(dir / "work").editorPath, editor);
    EXPECT_EQ(run("<ESC>\nx\n"), NoScene);
    // Escape at the note would give NoScene as well, so only the transcript tells the two prompts
    // apart.
    EXPECT_FALSE(shown("NOTE:"));  // not asked again
}

TEST_F(RunTest, TheScenePromptTakesOnlyScenesThatAreThere) {
    scene("Walk.lws", plainScene());
    storeSettings(editor, dir / "scenes");
    // Two answers are refused and the prompt stays open for the third. The extension is added to
    // "Nope" before the lookup. A 300-character name is over the usual 255-byte limit for one file
    // name, so the lookup itself fails and must be treated like a missing file.
    EXPECT_EQ(run("Nope\n" + dir / "scenes/" + std::string(300, 'x') + ".lws\nWalk\nn\nx\n"), SceneWritten);
    EXPECT_TRUE(shown("Nope.lws: there is no such file."));
    EXPECT_TRUE(shown("xxx.lws: there is no such file."));  // a long name keeps its end and the reason
    EXPECT_FALSE(shown("Create the file?"));
    EXPECT_TRUE(std::filesystem::exists(dir / "scenes/Walk_Ordx.lws"));
}

TEST_F(RunTest, AFolderNameWithALineBreakIsNotRemembered) {
    ::mkdir((dir / "scenes/two\nlines").c_str(), 0755);
    const std::string path = dir / "scenes/two\nlines/Walk.lws";
    std::ofstream(path, std::ios::binary) << plainScene();
    setup.commandLine = path;
    storeSettings(editor, "/before");
    EXPECT_EQ(run("n\nx\n"), SceneWritten);
    EXPECT_TRUE(shown("The scene's folder name holds a line break: it is not remembered."));
    // The settings hold one value per line, so a break inside the folder name would split it. The
    // second line is emptied instead, which also drops "/before".
    EXPECT_EQ(readFileOrEmpty(work("Ordx32.ini")), editor + "\r\n\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "scenes/two\nlines/Walk_Ordx.lws"));
}

TEST_F(RunTest, TheReportCountsBlocksOfOtherServers) {
    // The ParentItem line inside the plug-in block looks like an ordinary reference, but the block
    // belongs to another server and its contents are left alone. The report has to tell the user
    // so.
    setup.commandLine = scene("Walk.lws", joinLines({"LWSC", "3", "AddNullObject A", "Plugin ItemMotionHandler 1 Other",
                                                      "ParentItem 10000000", "EndPlugin", "AddNullObject B",
                                                      "AmbientColor 1 1 1"}));
    storeSettings(editor, "");
    EXPECT_EQ(run("n\nx\n"), SceneWritten);
    // The sentence is wrapped on the screen, so its two halves are looked for separately.
    EXPECT_TRUE(shown("The scene holds 1 plug-in block of other servers: item references"));
    EXPECT_TRUE(shown("inside it were not renumbered."));
}

TEST_F(RunTest, TheFirstRunNamesTheSettingsFolderAndOffersPrograms) {
    setup.commandLine = scene("Walk.lws", plainScene());
    EXPECT_EQ(run("x\n" + editor + "\nn\nx\n"), SceneWritten);
    EXPECT_TRUE(shown("   keeps its settings, you will not be prompted by this message again:\n      " + dir / "work"));
    EXPECT_TRUE(shown("Files of type:  Programs   (Up/Down to change)"));
    EXPECT_FALSE(shown("(*.exe)"));
}

TEST_F(RunTest, AnEditorGivenForTheRunIsUsedAndKept) {
    setup.commandLine = scene("Walk.lws", plainScene());
    // The stored editor would end with status 1, so SceneWritten proves that the override ran in
    // its place.
    storeSettings(program("other", "exit 1\n"), "");
    setup.editorOverride = editor;
    EXPECT_EQ(run("n\nx\n"), SceneWritten);
    EXPECT_FALSE(shown("NOTE:"));
    // The override also replaces the stored path, so later runs use it without being given it
    // again.
    EXPECT_EQ(readSettings(dir / "work").editorPath, editor);
}

}  // namespace
}  // namespace ordinex
