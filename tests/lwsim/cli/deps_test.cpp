// `lwsim deps` and the cycle warnings of `lwsim play`, through the built program with the
// build's vantrix and equation modules: what each instance reads as the host sees it, and
// items that read each other named as a chain.
#include "run_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lwtest::envOr;
using lwtest::ProgramResult;

class Dir {
public:
    Dir() {
        std::string pattern = (fs::temp_directory_path() / "lwsim-deps-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        fs::create_directories(path_ / "modules");
        fs::create_directories(path_ / "data" / "lwsim");  // vantrix's options file goes here
        for (const char *m : {"vantrix.p", "equation.p"})
            fs::copy_file(fs::path(envOr("LW_BIN_DIR", ".")) / m, path_ / "modules" / m);
    }
    ~Dir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    std::string write(const std::string &name, const std::string &text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return file(name);
    }
    ProgramResult lwsim(std::vector<std::string> args) const {
        args.insert(args.begin() + 2, {"--modules", file("modules")});
        lwtest::ProgramRun run{.argv = {envOr("LW_BIN_DIR", ".") + "/lwsim"},
                               .captureDir = path_,
                               .environment = {"XDG_DATA_HOME=" + file("data")}};
        run.argv.insert(run.argv.end(), args.begin(), args.end());
        return lwtest::runProgram(run);
    }

private:
    fs::path path_;
};

size_t count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string null(const std::string &id, const std::string &name, const std::string &expression) {
    return "AddNullObject " + id + " " + name + "\nPlugin ItemMotionHandler 1 Vantrix\nVER=2\n" + expression +
           "\nEndofData\nEndPlugin\n\n";
}

// Alpha's X follows Beta's world X and Beta's Y Alpha's: a cycle. Gamma reads Alpha only.
const std::string kCycle = "LWSC\n5\n\nFirstFrame 0\nLastFrame 2\nFramesPerSecond 30\n\n" +
                           null("10000000", "Alpha", "X=XW(Beta,t)+1") + null("10000001", "Beta", "Y=XW(Alpha,t)+2") +
                           null("10000002", "Gamma", "Z=XW(Alpha,t)");

TEST(Deps, TheExampleFollowersReadWhatTheirExpressionsName) {
    Dir dir;
    const ProgramResult r = dir.lwsim({"deps", envOr("LW_SOURCE_DIR", ".") + "/examples/followers.lws"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char *line : {"Chaser [10000002] (Vantrix)\n  reads Satellite [10000001]: world position\n",
                             "Caboose [10000003] (Vantrix)\n  reads Chaser [10000002]: position\n",
                             "Shadow [10000005] (Vantrix)\n  reads Satellite [10000001]: world position\n", "no cycles\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("Turntable [10000000] ("), std::string::npos) << "keyed items are no readers: " << r.out;
}

// What one handler reads comes in the scene's order, whatever order the items sit in memory
// (in a Linux build the example's wave sits before its sheet).
TEST(Deps, AHandlersReadsComeInTheScenesOrder) {
    Dir dir;
    const ProgramResult r = dir.lwsim({"deps", envOr("LW_SOURCE_DIR", ".") + "/examples/morph.lws"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Rider [10000002] (Vantrix)\n"
                         "  reads sheet [10000000]: position, rotation, scaling, pivot, pivot rotation\n"
                         "  reads wave [10000001]: position, rotation, scaling, pivot, pivot rotation\n"),
              std::string::npos)
        << r.out;
}

TEST(Deps, ACycleIsNamedOnceAsTheChainOfItems) {
    Dir dir;
    const std::string scene = dir.write("cycle.lws", kCycle);
    const ProgramResult text = dir.lwsim({"deps", scene});
    ASSERT_EQ(text.status, 0) << text.err;  // finding cycles is what it was asked
    EXPECT_NE(text.out.find("Alpha [10000000] (Vantrix)\n  reads Beta [10000001]: world position\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Gamma [10000002] (Vantrix)\n  reads Alpha [10000000]: world position\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("cycles:\n  Alpha [10000000] reads Beta [10000001] reads Alpha [10000000]\n"), std::string::npos)
        << text.out;
    EXPECT_EQ(count(text.out, " reads Alpha [10000000]\n"), 1u) << text.out;

    const std::string dotFile = dir.file("graph.dot");
    const ProgramResult dot = dir.lwsim({"deps", scene, "--dot", "-o", dotFile});
    ASSERT_EQ(dot.status, 0) << dot.err;
    EXPECT_EQ(dot.out, "");
    const std::string graph = lwtest::readFile(dotFile);
    EXPECT_EQ(graph.rfind("digraph \"cycle\" {", 0), 0u) << graph;
    EXPECT_NE(graph.find("\"10000000\" -> \"10000001\" [label=\"world position\", color=red];"), std::string::npos) << graph;
    EXPECT_NE(graph.find("\"10000001\" -> \"10000000\" [label=\"world position\", color=red];"), std::string::npos) << graph;
    EXPECT_NE(graph.find("\"10000002\" -> \"10000000\" [label=\"world position\"];"), std::string::npos) << graph;
    EXPECT_NE(graph.find("// cycle: Alpha [10000000] reads Beta [10000001] reads Alpha [10000000]"), std::string::npos);
    EXPECT_EQ(graph.substr(graph.size() - 2), "}\n");
}

// X(Item, t) of an item another vantrix instance drives is answered from that instance's own
// values when it has run at that time: each reader is evaluated first in a load of its own, so
// its reads still reach the host, and the loop of reads is named though no guard was hit.
TEST(Deps, ReadsAModuleAnswersFromItsOwnValuesStillShow) {
    Dir dir;
    const std::string scene = dir.write(
        "own.lws", "LWSC\n5\n\nFirstFrame 0\nLastFrame 0\nFramesPerSecond 30\n\n" +
                       null("10000000", "Alpha", "X=X(Beta,t)+1") + null("10000001", "Beta", "Y=X(Alpha,t)") +
                       null("10000002", "Gamma", "Z=X(Alpha,t)"));
    const ProgramResult r = dir.lwsim({"deps", scene});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char *line : {"Beta [10000001] (Vantrix)\n  reads Alpha [10000000]: position\n",
                             "Gamma [10000002] (Vantrix)\n  reads Alpha [10000000]: position\n",
                             "cycles:\n  Alpha [10000000] reads Beta [10000001] reads Alpha [10000000]\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(Play, WarnsOncePerCycleItMeets) {
    Dir dir;
    const std::string scene = dir.write("cycle.lws", kCycle);
    const ProgramResult r = dir.lwsim({"play", scene, "--csv"});
    EXPECT_EQ(r.status, 1) << r.err;  // the values of the cycle are not what the expressions say
    EXPECT_EQ(count(r.err, "cycle at frame"), 1u) << r.err;
    EXPECT_NE(r.err.find("warning: [Evaluation] cycle at frame 0: Alpha reads Beta reads Alpha / Alpha gives its values "
                         "before its handlers ran there"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(count(r.out, "\n"), 1u + 3 * 3) << r.out;  // every frame is printed all the same
    const ProgramResult calm = dir.lwsim({"play", envOr("LW_SOURCE_DIR", ".") + "/examples/followers.lws", "--frames", "0:30"});
    EXPECT_EQ(calm.status, 0) << calm.err;
    EXPECT_EQ(calm.err.find("cycle"), std::string::npos) << calm.err;
}

}  // namespace
