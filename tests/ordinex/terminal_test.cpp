// The built program in the terminals people use, each case through a real terminal (tmux):
// TERM and the locale, choices marked beyond colour and the real cursor in the path field,
// windows below 80 x 25, signals while the editor runs, typed bytes that are not UTF-8, and
// the smaller keys (Esc at the bone question, Ctrl-C at the report).
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>

#include "fixtures.h"
#include "tmux.h"

namespace ordinex {
namespace {

using test::joinLines;
using test::quote;
using test::TempDir;
using test::Tmux;
using test::waitForFile;

std::string ordinexProgram() {
    const char *bin = std::getenv("LW_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/ordinex";
}

// A scene with one object and two bones (the bone question comes first) and one without.
std::string boneScene() {
    return joinLines({"LWSC", "3", "LoadObject Body.lwo", "AddBone", "BoneName Hip", "AddBone", "BoneName Thigh",
                      "AddNullObject Ball", "AmbientColor 1 1 1"});
}
std::string plainScene() { return joinLines({"LWSC", "3", "AddNullObject A", "AddNullObject B", "AmbientColor 1 1 1"}); }

class TerminalTest : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
        ::mkdir((dir / "home").c_str(), 0755);
        ::mkdir((dir / "scenes").c_str(), 0755);
        editor = program("reverse", "tac \"$1\" > list.tmp && mv list.tmp \"$1\"\n");
        std::ofstream(dir / "scenes/Bones.lws", std::ios::binary) << boneScene();
        std::ofstream(dir / "scenes/Plain.lws", std::ios::binary) << plainScene();
    }

    std::string program(const std::string &name, const std::string &body) {
        const std::string path = dir / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
        return path;
    }

    void storeEditor(const std::string &path) {
        std::ofstream(dir / "home/Ordx32.ini", std::ios::binary) << path << "\r\n\r\n";
    }

    // The shell command of a run with `environment` before the program: its exit status goes
    // to "status", its error output to "stderr", the terminal's mode before and after to
    // "before" and "after". The shell ignores Ctrl-C so that it goes on after the program.
    std::string run(const std::string &environment, const std::string &arguments) {
        return "trap : INT; cd " + quote(dir / "scenes") + "; stty -g > " + quote(dir / "before") + "; env -u VISUAL -u EDITOR " +
               environment + " ORDINEX_HOME=" + quote(dir / "home") + " " + quote(ordinexProgram()) + " " + arguments +
               " 2>" + quote(dir / "stderr") + "; echo $? > " + quote(dir / "status.tmp") + "; stty -g > " +
               quote(dir / "after") + "; mv " + quote(dir / "status.tmp") + " " + quote(dir / "status") + "; sleep 30";
    }

    std::string status() {
        EXPECT_TRUE(waitForFile(dir / "status")) << "the program did not end";
        return readFileOrEmpty(dir / "status");
    }

    TempDir dir;
    std::string editor;
};

TEST_F(TerminalTest, TerminalsThatCannotPlaceTheCursorAreToldSo) {
    const std::pair<std::string, std::string> cases[] = {
        {"TERM=dumb", "this terminal (TERM=dumb) cannot place the cursor"},
        {"-u TERM", "TERM is not set"},
        {"TERM=no-such-terminal-here", "TERM=no-such-terminal-here is not known"},
    };
    int run = 0;
    for (const auto &[environment, message] : cases) {
        std::filesystem::remove(dir / "status");
        Tmux tmux(dir / ("tmux" + std::to_string(++run) + ".sock"));
        ASSERT_TRUE(tmux.start(this->run(environment, "Plain.lws")));
        EXPECT_EQ(status(), "2\n") << environment;
        const std::string error = readFileOrEmpty(dir / "stderr");
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_NE(error.find("ORDINEX_SCRIPT"), std::string::npos) << error;  // the way without a terminal
        EXPECT_EQ(readFileOrEmpty(dir / "after"), readFileOrEmpty(dir / "before"));
    }
}

TEST_F(TerminalTest, LinesAreAsciiWhereTheLocaleIsNotUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"LC_ALL=C TERM=xterm-256color", "+-----"},
        {"LC_ALL=C.UTF-8 TERM=xterm-256color", "\u250C\u2500\u2500\u2500\u2500\u2500"},
    };
    int run = 0;
    for (const auto &[environment, corner] : cases) {
        Tmux tmux(dir / ("tmux" + std::to_string(++run) + ".sock"));
        ASSERT_TRUE(tmux.start(this->run(environment, "Plain.lws")));
        ASSERT_TRUE(tmux.waitFor("<ESC> to exit")) << tmux.screen();
        const std::string screen = tmux.screen();
        EXPECT_EQ(screen.rfind(corner, 0), 0u) << environment << "\n" << screen;
        tmux.keys("Escape");
        EXPECT_EQ(status(), "1\n");
        std::filesystem::remove(dir / "status");
    }
}

TEST_F(TerminalTest, TheChoiceIsMarkedBeyondColourAndThePathFieldShowsTheCursor) {
    // vt100: no colours, but reverse video and cursor addressing.
    storeEditor(editor);
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(run("LC_ALL=C TERM=vt100", "Bones.lws")));
    ASSERT_TRUE(tmux.waitFor("Do you wish to sort bones as well?   YES   > NO <")) << tmux.screen();
    EXPECT_NE(tmux.screen(true).find("\x1b[7m> NO <"), std::string::npos) << tmux.screen(true);
    tmux.keys("Space");
    ASSERT_TRUE(tmux.waitFor("> YES <   NO")) << tmux.screen();
    EXPECT_NE(tmux.screen(true).find("\x1b[7m> YES <"), std::string::npos);
    tmux.keys("Escape");
    EXPECT_EQ(status(), "1\n");

    // The path field: the terminal's cursor stands at the insertion point.
    std::filesystem::remove(dir / "home/Ordx32.ini");
    std::filesystem::remove(dir / "status");
    Tmux second(dir / "tmux2.sock");
    ASSERT_TRUE(second.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "Plain.lws")));
    ASSERT_TRUE(second.waitFor("<ESC> to exit")) << second.screen();
    second.keys("x");
    ASSERT_TRUE(second.waitFor("File name:")) << second.screen();
    second.text("abcd");
    second.keys("Left");
    second.keys("Left");
    for (int i = 0; i < 500 && second.cursor() != "20,11,1"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(second.cursor(), "20,11,1");  // column 21, row 12: before the "c"
    second.keys("Escape");
    ASSERT_TRUE(second.waitFor("Press any key to exit...")) << second.screen();
    EXPECT_EQ(second.cursor().substr(second.cursor().size() - 1), "0");  // no cursor off the field
    second.keys("x");
    EXPECT_EQ(status(), "1\n");
}

TEST_F(TerminalTest, ASmallWindowSaysSoAndTakesNoKeys) {
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "Plain.lws"), 40, 10));
    ASSERT_TRUE(tmux.waitFor("The window is 40 x 10; ordinex needs")) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("NOTE"), std::string::npos);
    // Keys for the note nobody can see are not acted on.
    tmux.keys("x");
    tmux.keys("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.waitFor("Press any key to select an editing program, <ESC> to exit")) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("File name:"), std::string::npos);
    tmux.resize(20, 5);
    ASSERT_TRUE(tmux.waitFor("The window is 20 x 5")) << tmux.screen();
    tmux.keys("Escape");  // not even Esc
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(dir / "status"));
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.waitFor("<ESC> to exit")) << tmux.screen();
    tmux.keys("Escape");
    EXPECT_EQ(status(), "1\n");
    EXPECT_EQ(readFileOrEmpty(dir / "after"), readFileOrEmpty(dir / "before"));
}

// A process that runs (a zombie no longer does: its parent may never reap it here).
bool alive(pid_t pid) {
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)) return false;
    const std::string stat = readFileOrEmpty("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

TEST_F(TerminalTest, AnEndingSignalWhileTheEditorRunsEndsTheEditorToo) {
    // The "editor" and a child of its own wait; each notes that it got the signal.
    const std::string waiting = program(
        "waiting", "echo $$ > ../editor.pid; echo $PPID > ../ordinex.pid\n"
                   "trap 'echo got > ../editor.got; exit 0' TERM HUP\n"
                   "sleep 300 & echo $! > ../child.pid\nwait\n");
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        for (const char *file : {"status", "editor.pid", "ordinex.pid", "child.pid", "editor.got"})
            std::filesystem::remove(dir / file);
        storeEditor(waiting);
        Tmux tmux(dir / "tmux.sock");
        ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "Plain.lws")));
        ASSERT_TRUE(waitForFile(dir / "child.pid")) << tmux.screen();
        EXPECT_TRUE(std::filesystem::exists(dir / "home/Edit.me"));
        const pid_t ordinexPid = std::stoi(readFileOrEmpty(dir / "ordinex.pid"));
        const pid_t editorPid = std::stoi(readFileOrEmpty(dir / "editor.pid"));
        const pid_t childPid = std::stoi(readFileOrEmpty(dir / "child.pid"));
        ASSERT_TRUE(alive(childPid));
        ASSERT_EQ(::kill(ordinexPid, sig), 0);
        EXPECT_EQ(status(), std::to_string(128 + sig) + "\n");
        EXPECT_EQ(readFileOrEmpty(dir / "editor.got"), "got\n");
        for (int i = 0; i < 500 && (alive(editorPid) || alive(childPid)); ++i)  // up to 10 s on a busy machine
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(alive(editorPid));
        EXPECT_FALSE(alive(childPid));  // the editor's whole process group
        EXPECT_FALSE(std::filesystem::exists(dir / "home/Edit.me"));
        EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Plain_Ordx.lws"));
        EXPECT_EQ(readFileOrEmpty(dir / "after"), readFileOrEmpty(dir / "before"));
    }
}

TEST_F(TerminalTest, TypedBytesThatAreNotUtf8StayInThePath) {
    // An editor whose name is the Latin-1 byte 0xE9 and an "A".
    const std::string latin = program("\xe9" "A", "tac \"$1\" > list.tmp && mv list.tmp \"$1\"\n");
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "Plain.lws")));
    ASSERT_TRUE(tmux.waitFor("<ESC> to exit")) << tmux.screen();
    tmux.keys("x");
    ASSERT_TRUE(tmux.waitFor("File name:")) << tmux.screen();
    // A path of 5,000 characters first: its message keeps the reason in view, off the hint.
    tmux.text(dir.path() + "/" + std::string(5000, 'q'));
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("qqq: there is no such file.", false, 30)) << tmux.screen();
    EXPECT_NE(tmux.screen().find("Tab completes a name   Enter opens   Esc cancels"), std::string::npos);
    tmux.keys("-N 5100 BSpace");
    ASSERT_TRUE(tmux.waitFor("File name:")) << tmux.screen();
    tmux.text(dir.path() + "/");
    tmux.bytes("e9 41");
    ASSERT_TRUE(tmux.waitFor(dir.path() + "/?A", false, 30)) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("Do you wish to keep the 'Edit.Me' file for future use?")) << tmux.screen();
    tmux.keys("n");
    ASSERT_TRUE(tmux.waitFor("(Press Any Key to Exit)")) << tmux.screen();
    tmux.keys("x");
    EXPECT_EQ(status(), "0\n");
    EXPECT_EQ(readFileOrEmpty(dir / "home/Ordx32.ini"), latin + "\r\n" + dir / "scenes" + "\r\n");
}

TEST_F(TerminalTest, ACancelledSceneKeepsTheEditorAndALineBreakIsNotRemembered) {
    {
        Tmux tmux(dir / "tmux.sock");
        ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "")));
        ASSERT_TRUE(tmux.waitFor("<ESC> to exit")) << tmux.screen();
        tmux.keys("x");
        ASSERT_TRUE(tmux.waitFor("File name:")) << tmux.screen();
        tmux.text(editor);
        tmux.keys("Enter");
        ASSERT_TRUE(tmux.waitFor("SCENE SELECT")) << tmux.screen();
        tmux.keys("Escape");
        ASSERT_TRUE(tmux.waitFor("isn't a valid scene!")) << tmux.screen();
        tmux.keys("x");
        EXPECT_EQ(status(), "1\n");
        EXPECT_EQ(readFileOrEmpty(dir / "home/Ordx32.ini"), editor + "\r\n\r\n");
    }
    // The next run asks for no editor; its scene's folder has a line break in its name.
    std::filesystem::remove(dir / "status");
    ::mkdir((dir / "scenes/two\nlines").c_str(), 0755);
    std::ofstream(dir / "scenes/two\nlines/Walk.lws", std::ios::binary) << plainScene();
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "\"$(printf 'two\\nlines/Walk.lws')\"")));
    ASSERT_TRUE(tmux.waitFor("Do you wish to keep the 'Edit.Me' file for future use?")) << tmux.screen();
    tmux.keys("n");
    ASSERT_TRUE(tmux.waitFor("The scene's folder name holds a line break: it is not remembered.")) << tmux.screen();
    tmux.keys("x");
    EXPECT_EQ(status(), "0\n");
    EXPECT_EQ(readFileOrEmpty(dir / "home/Ordx32.ini"), editor + "\r\n\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "scenes/two\nlines/Walk_Ordx.lws"));
}

TEST_F(TerminalTest, EscapeAtTheBoneQuestionAndCtrlCAtTheReport) {
    storeEditor(editor);
    {
        Tmux tmux(dir / "tmux.sock");
        ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "Bones.lws")));
        ASSERT_TRUE(tmux.waitFor("Do you wish to sort bones as well?")) << tmux.screen();
        tmux.keys("Escape");
        EXPECT_EQ(status(), "1\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "scenes/Bones_Ordx.lws"));
        EXPECT_FALSE(std::filesystem::exists(dir / "home/Edit.me"));
    }
    std::filesystem::remove(dir / "status");
    Tmux tmux(dir / "tmux.sock");
    ASSERT_TRUE(tmux.start(run("LC_ALL=C.UTF-8 TERM=xterm-256color", "Bones.lws")));
    ASSERT_TRUE(tmux.waitFor("Do you wish to sort bones as well?")) << tmux.screen();
    tmux.keys("y");
    ASSERT_TRUE(tmux.waitFor("Do you wish to keep the 'Edit.Me' file for future use?")) << tmux.screen();
    tmux.keys("n");
    ASSERT_TRUE(tmux.waitFor("(Press Any Key to Exit)")) << tmux.screen();
    tmux.keys("C-c");  // the scene is written: Ctrl-C only leaves the report
    EXPECT_EQ(status(), "0\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "scenes/Bones_Ordx.lws"));
    EXPECT_EQ(readFileOrEmpty(dir / "after"), readFileOrEmpty(dir / "before"));
}

}  // namespace
}  // namespace ordinex
