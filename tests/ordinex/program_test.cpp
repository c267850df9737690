// The built program: a scripted run on a real scene with a scripted "editor", its exit
// statuses, and a run in a real terminal under tmux (keys sent, screen read, the terminal's
// mode given back, also after Ctrl-C).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "fixtures.h"
#include "tmux.h"
#include "ordinex/editor.h"

namespace ordinex {
namespace {

using test::TempDir;

using test::quote;
using test::Tmux;
using test::waitForFile;

// The folder comes from LW_BIN_DIR, or is the current one when that is unset. runScripted and
// terminalRun change to the scenes folder before they start the program, so for them the variable
// has to hold an absolute path.
std::string ordinexProgram() {
    const char *bin = std::getenv("LW_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/ordinex";
}

std::string realScene(const std::string &name) {
    const char *data = std::getenv("LW_TESTDATA");
    return std::string(data != nullptr ? data : ".") + "/lws/" + name;
}

// `status` is the packed wait status that std::system returns, not the exit code itself. A shell
// that did not exit normally gives -1, which no expected code can equal, as exit codes run from 0
// to 255.
int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Googletest builds a new fixture for each test, so a test starts with an empty home folder, hence
// no stored editor, and with one scene that has no output beside it. A test that needs either must
// make a first run itself.
class ProgramTest : public testing::Test {
protected:
    ProgramTest() {
        ::mkdir((dir / "home").c_str(), 0755);
        ::mkdir((dir / "scenes").c_str(), 0755);
        // The "editor" moves the first line of the list to its end.
        editor = dir / "move-first-last";
        // The new order goes to list.tmp first, because redirecting onto "$1" would empty the list
        // before tail and head could read it. The stream is a temporary and closes at the end of
        // the statement, so the script is complete before anything runs it. A list A, B, C comes
        // out as B, C, A.
        std::ofstream(editor) << "#!/bin/sh\n{ tail -n +2 \"$1\"; head -n 1 \"$1\"; } > list.tmp && mv list.tmp \"$1\"\n";
        ::chmod(editor.c_str(), 0755);
        // The name holds blanks, so a command line has to pass it through quote.
        scenePath = dir / "scenes/QuickDraw v.2.2.lws";
        std::filesystem::copy_file(realScene("QuickDraw v.2.2.lws"), scenePath);
        original = readFileOrEmpty(scenePath);
    }

    // Runs the program with a script of answers; returns its exit status.
    int runScripted(const std::string &answers, const std::string &arguments) {
        // The temporary stream is closed, and so flushed, before the command below starts the
        // program.
        std::ofstream(dir / "answers") << answers;
        // Standard input is /dev/null, so the answers can come only from the ORDINEX_SCRIPT file.
        // Both output files are overwritten by each run and must be read before the next one.
        const std::string command = "cd " + quote(dir / "scenes") + " && ORDINEX_HOME=" + quote(dir / "home") +
                                    " ORDINEX_SCRIPT=" + quote(dir / "answers") + " " + quote(ordinexProgram()) +
                                    " " + arguments + " >" + quote(dir / "stdout") + " 2>" + quote(dir / "stderr") +
                                    " </dev/null";
        return exitStatus(std::system(command.c_str()));
    }

    TempDir dir;
    std::string editor, scenePath, original;
};

TEST_F(ProgramTest, ScriptedRunOnARealScene) {
    struct stat before {};
    ASSERT_EQ(::stat(scenePath.c_str(), &before), 0);
    // The answers in turn: a key to go on to the editor's selection, the editor's path, y to keep
    // the edited list, a key to exit.
    EXPECT_EQ(runScripted("x\n" + editor + "\ny\nx\n", quote(scenePath)), 0) << readFileOrEmpty(dir / "stderr");

    EXPECT_EQ(readFileOrEmpty(scenePath), original);
    struct stat after {};
    ASSERT_EQ(::stat(scenePath.c_str(), &after), 0);
    // Equal bytes would not reveal a scene written again with the same content; the modification
    // time, compared to the nanosecond, would.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // The chassis, object 1 and the parent of most parts, is the last of 20 objects now.
    const std::string output = readFileOrEmpty(dir / "scenes/QuickDraw v.2.2_Ordx.lws");
    const Scene scene = test::scanned(output);
    ASSERT_EQ(scene.objectNames.size(), 20u);
    EXPECT_EQ(scene.objectNames.back(), "QuickDraw--Chasis.lwo <Layer 1>");
    EXPECT_EQ(scene.objectNames.front(), "QuickDraw--Wheels-Back.lwo <Layer 1>");
    const std::vector<std::string> lines = test::linesOf(output);
    const std::vector<std::string> parents = test::linesStarting(lines, {"ParentItem 1"});
    // An object's ID is 1 followed by its zero-based index in hex. The last of 20 objects has
    // index 19, which is 13 in hex.
    EXPECT_EQ(std::count(parents.begin(), parents.end(), "ParentItem 10000013"), 6);
    // The object that is first now is nobody's parent, so a line with this ID would be a reference
    // that was not renumbered.
    EXPECT_EQ(std::count(parents.begin(), parents.end(), "ParentItem 10000000"), 0);
    // Nothing was deleted from the list, so no reference may be dropped and the line count has to
    // stay.
    EXPECT_EQ(lines.size(), test::linesOf(original).size());

    const std::string stdoutText = readFileOrEmpty(dir / "stdout");
    EXPECT_NE(stdoutText.find("QuickDraw v.2.2_Ordx.lws"), std::string::npos);
    EXPECT_NE(stdoutText.find(">>> TEXT-EDITING PROGRAM SELECTION <<<"), std::string::npos);
    // The y answer leaves the list under the scene's name and no Edit.me behind.
    EXPECT_TRUE(std::filesystem::exists(dir / "home/QuickDraw v.2.2_EDIT.ME"));
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Edit.me"));
    // `/` binds tighter than `+`, so dir / "scenes" is formed first. The settings are two lines,
    // the editor and the scene's folder.
    EXPECT_EQ(readFileOrEmpty(dir / "home/Ordx32.ini"), editor + "\r\n" + dir / "scenes" + "\r\n");

    // A second run asks for no editor, asks before replacing the output, and replaces it whole.
    EXPECT_EQ(runScripted("y\nn\nx\n", quote(scenePath)), 0);
    EXPECT_EQ(readFileOrEmpty(dir / "stdout").find("NOTE:"), std::string::npos);
    EXPECT_NE(readFileOrEmpty(dir / "stdout").find("Do you wish to replace it? (Y/N)"), std::string::npos);
    EXPECT_EQ(readFileOrEmpty(scenePath), original);
    // Same scene, same edit: anything left over from the first output, or appended to it, would
    // make the bytes differ.
    EXPECT_EQ(readFileOrEmpty(dir / "scenes/QuickDraw v.2.2_Ordx.lws"), output);
}

TEST_F(ProgramTest, ExitStatusesAndMessages) {
    std::ofstream(dir / "scenes/bad.lws") << "not a scene\n";
    EXPECT_EQ(runScripted("x\n" + editor + "\nx\n", quote(dir / "scenes/bad.lws")), 1);
    EXPECT_NE(readFileOrEmpty(dir / "stdout").find(dir / "scenes/bad.lws isn't a valid scene!"), std::string::npos);
    // An editor chosen in a run that fails is not stored, so the run from standard input further
    // down has to name it again.
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Ordx32.ini"));

    const std::string missingScript = "cd " + quote(dir.path()) + " && ORDINEX_HOME=" + quote(dir / "home") +
                                      " ORDINEX_SCRIPT=" + quote(dir / "no-such-script") + " " +
                                      quote(ordinexProgram()) + " 2>" + quote(dir / "stderr") + " </dev/null";
    // Status 2 stands for a run that could not begin, against 1 above for a scene that was
    // refused.
    EXPECT_EQ(exitStatus(std::system(missingScript.c_str())), 2);
    EXPECT_NE(readFileOrEmpty(dir / "stderr").find("cannot be read"), std::string::npos);

    const std::string noTerminal = "ORDINEX_HOME=" + quote(dir / "home") + " " + quote(ordinexProgram()) + " 2>" +
                                   quote(dir / "stderr") + " </dev/null >/dev/null";
    EXPECT_EQ(exitStatus(std::system(noTerminal.c_str())), 2);
    EXPECT_NE(readFileOrEmpty(dir / "stderr").find("terminal"), std::string::npos);

    // Answers from standard input.
    const std::string fromStdin = "printf 'x\\n%s\\nn\\nx\\n' " + quote(editor) + " | ORDINEX_HOME=" +
                                  quote(dir / "home") + " ORDINEX_SCRIPT=- " + quote(ordinexProgram()) + " " +
                                  quote(scenePath) + " >/dev/null";
    // printf expands each \n and puts the editor's path in place of %s. A pipeline's status is
    // that of its last command, so this is the program's own and not printf's.
    EXPECT_EQ(exitStatus(std::system(fromStdin.c_str())), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "scenes/QuickDraw v.2.2_Ordx.lws"));
}

TEST_F(ProgramTest, HelpVersionAndEditorWithoutATerminal) {
    const std::string program = quote(ordinexProgram());
    const std::string out = " >" + quote(dir / "stdout") + " 2>" + quote(dir / "stderr") + " </dev/null";
    EXPECT_EQ(exitStatus(std::system((program + " --help" + out).c_str())), 0);
    const std::string help = readFileOrEmpty(dir / "stdout");
    for (const char *text : {"usage: ordinex [--editor PROGRAM] [SCENE.lws]", "--version", "ORDINEX_SCRIPT",
                             "ORDINEX_HOME", "exit status", "cursor"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    EXPECT_EQ(exitStatus(std::system((program + " --version" + out).c_str())), 0);
    // The whole output is compared, so a new version number has to be entered here too.
    EXPECT_EQ(readFileOrEmpty(dir / "stdout"), "ordinex 1.3\n");
    // Several failures end with 2, a run without a terminal among them, so the text on stderr is
    // what tells the reasons apart.
    EXPECT_EQ(exitStatus(std::system((program + " --frobnicate" + out).c_str())), 2);
    EXPECT_NE(readFileOrEmpty(dir / "stderr").find("unknown option --frobnicate"), std::string::npos);
    EXPECT_EQ(exitStatus(std::system((program + " --editor no-such-editor-here" + out).c_str())), 2);
    EXPECT_NE(readFileOrEmpty(dir / "stderr").find("no-such-editor-here"), std::string::npos);
    EXPECT_EQ(exitStatus(std::system((program + " --editor" + out).c_str())), 2);

    // A stored editor is replaced by the one given, found in PATH by its name.
    EXPECT_EQ(runScripted("x\n" + editor + "\ny\nx\n", quote(scenePath)), 0);
    // `true` ends at once and leaves the list unedited. The y lets this run replace the output of
    // the one before.
    EXPECT_EQ(runScripted("y\nn\nx\n", "--editor true " + quote(scenePath)), 0) << readFileOrEmpty(dir / "stderr");
    const std::string settings = readFileOrEmpty(dir / "home/Ordx32.ini");
    // The first settings line, up to its CR, holds the full path found for `true`, not the bare
    // name.
    EXPECT_EQ(settings.substr(0, settings.find('\r')), findInPath("true"));
}

// The shell command of a terminal run: the terminal's mode before and after, the status.
// The shell catches Ctrl-C itself so that it goes on once the program has ended.
std::string terminalRun(const TempDir &dir, const std::string &arguments) {
    // The trap runs `:` instead of ignoring the signal: an ignored SIGINT would be inherited by
    // the program, while a caught one is reset to its default there. The status is renamed into
    // place only after the "after" mode is written, so once `status` exists the other files are
    // complete. The sleep keeps the terminal open for a last look at the screen.
    return "trap : INT; cd " + quote(dir / "scenes") + "; stty -g > " + quote(dir / "before") + "; ORDINEX_HOME=" +
           quote(dir / "home") + " " + quote(ordinexProgram()) + " " + arguments + "; echo $? > " +
           quote(dir / "status.tmp") + "; stty -g > " + quote(dir / "after") + "; mv " + quote(dir / "status.tmp") +
           " " + quote(dir / "status") + "; sleep 30";
}

TEST_F(ProgramTest, RunInARealTerminal) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(terminalRun(dir, quote(scenePath))));
    // Each key is sent only once the prompt it answers is on the screen; sent earlier, it could
    // answer another question.
    ASSERT_TRUE(tmux.waitFor("Press any key to select an editing program, <ESC> to exit")) << tmux.screen();
    tmux.keys("x");
    ASSERT_TRUE(tmux.waitFor("File name:")) << tmux.screen();
    // Completion: the folder, then the editor's name.
    tmux.text(dir.path() + "/move-f");
    tmux.keys("Tab");
    // Waiting for the full path keeps Enter from accepting only the typed beginning, "move-f".
    ASSERT_TRUE(tmux.waitFor(editor)) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Do you wish to keep the 'Edit.Me' file for future use?")) << tmux.screen();
    tmux.keys("n");
    ASSERT_TRUE(tmux.waitFor("(Press Any Key to Exit)")) << tmux.screen();
    // EXPECT, not ASSERT: without the name on the screen the program can still be ended and its
    // other results checked.
    EXPECT_TRUE(tmux.waitFor("QuickDraw v.2.2_Ordx.lws"));
    tmux.keys("Space");
    ASSERT_TRUE(waitForFile(dir / "status")) << tmux.screen();
    EXPECT_EQ(readFileOrEmpty(dir / "status"), "0\n");
    EXPECT_EQ(readFileOrEmpty(dir / "after"), readFileOrEmpty(dir / "before"));
    EXPECT_EQ(readFileOrEmpty(scenePath), original);
    const Scene scene = test::scanned(readFileOrEmpty(dir / "scenes/QuickDraw v.2.2_Ordx.lws"));
    EXPECT_EQ(scene.objectNames.back(), "QuickDraw--Chasis.lwo <Layer 1>");
}

TEST_F(ProgramTest, CtrlCGivesTheTerminalBack) {
    if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(terminalRun(dir, quote(scenePath))));
    ASSERT_TRUE(tmux.waitFor("<ESC> to exit")) << tmux.screen();
    tmux.keys("x");
    ASSERT_TRUE(tmux.waitFor("File name:")) << tmux.screen();
    tmux.keys("C-c");
    ASSERT_TRUE(waitForFile(dir / "status")) << tmux.screen();
    // The shell reports death by a signal as 128 plus its number, and SIGINT is 2.
    EXPECT_EQ(readFileOrEmpty(dir / "status"), "130\n");  // ended by SIGINT
    EXPECT_EQ(readFileOrEmpty(dir / "after"), readFileOrEmpty(dir / "before"));
    // Had stty failed both times, two empty files would have compared equal above.
    EXPECT_FALSE(readFileOrEmpty(dir / "before").empty());
    EXPECT_EQ(tmux.screen().find("File name:"), std::string::npos);  // the program's own screen is gone
    // Interrupted before an editor was entered, the run leaves neither settings nor an output.
    EXPECT_FALSE(std::filesystem::exists(dir / "home/Ordx32.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "scenes/QuickDraw v.2.2_Ordx.lws"));
}

}  // namespace
}  // namespace ordinex
