// Writing a file by what stands at its path: files and links to files are replaced whole
// through a temporary file, FIFOs and devices are written straight into and stay what they
// are, folders are refused, and a failed write leaves no temporary file behind.
#include "common/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "file-write-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    // Names in the folder other than the given ones (a temporary file left behind shows here).
    int others(std::initializer_list<std::string> known) const {
        int n = 0;
        for (const auto &e : fs::directory_iterator(path_))
            if (std::find(known.begin(), known.end(), e.path().filename().string()) == known.end()) ++n;
        return n;
    }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writePlain(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// What stands at the path before the write, what the path is after it, and what is read there.
TEST(FileWrite, EachKindOfPathIsWrittenByItsRule) {
    struct Case {
        const char *what;
        std::function<void(const TempDir &)> prepare;
        const char *path;      // in the folder
        const char *readFrom;  // where the bytes are found afterwards
        bool linkStays;        // the path is still a symbolic link
    };
    const Case cases[] = {
        {"nothing", [](const TempDir &) {}, "new.lws", "new.lws", false},
        {"a file", [](const TempDir &d) { writePlain(d.file("old.lws"), "old contents, longer than the new"); },
         "old.lws", "old.lws", false},
        {"a link to a file in another folder",
         [](const TempDir &d) {
             fs::create_directory(d.path() / "real");
             writePlain(d.file("real/scene.lws"), "old");
             fs::create_symlink("real/scene.lws", d.path() / "link.lws");
         },
         "link.lws", "real/scene.lws", true},
        {"a link to a link to a file",
         [](const TempDir &d) {
             writePlain(d.file("end.lws"), "old");
             fs::create_symlink("end.lws", d.path() / "middle.lws");
             fs::create_symlink(d.file("middle.lws"), d.path() / "first.lws");
         },
         "first.lws", "end.lws", true},
        {"a link to nothing yet",
         [](const TempDir &d) { fs::create_symlink("later.lws", d.path() / "dangling.lws"); }, "dangling.lws",
         "later.lws", true},
    };
    for (const Case &c : cases) {
        TempDir dir;
        c.prepare(dir);
        const auto failure = lwcommon::writeFile(dir.file(c.path), std::string_view("new"));
        EXPECT_EQ(failure, std::nullopt) << c.what;
        EXPECT_EQ(readAll(dir.file(c.readFrom)), "new") << c.what;
        EXPECT_EQ(fs::is_symlink(dir.file(c.path)), c.linkStays) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(c.readFrom)))) << c.what;
        int temporaries = 0;
        for (const auto &e : fs::recursive_directory_iterator(dir.path()))
            temporaries += e.path().filename().string().rfind('.', 0) == 0;  // ".name.XXXXXX"
        EXPECT_EQ(temporaries, 0) << c.what;
    }
}

TEST(FileWrite, AReplacedFileKeepsItsMode) {
    TempDir dir;
    const std::string path = dir.file("kept.lws");
    writePlain(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(lwcommon::writeFile(path, std::string_view("new")), std::nullopt);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileWrite, AFifoIsWrittenIntoAndStaysAFifo) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = readAll(fifo); });
    const auto failure = lwcommon::writeFile(fifo, std::string_view("through the pipe"));
    // A writer that never came would leave the reader waiting: this one lets it end.
    if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    reader.join();
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(got, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(dir.others({"pipe"}), 0);
}

TEST(FileWrite, DevicesAreWrittenIntoAndStayDevices) {
    // /dev/null takes everything; /dev/full takes nothing, and says so.
    EXPECT_EQ(lwcommon::writeFile("/dev/null", std::string_view("gone")), std::nullopt);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        const auto failure = lwcommon::writeFile("/dev/full", std::string(100000, 'x'));
        ASSERT_NE(failure, std::nullopt);
        EXPECT_NE(failure->find("/dev/full"), std::string::npos) << *failure;
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

TEST(FileWrite, ALinkToAnOpenFileOfThisProgramWritesIntoThatFile) {
    TempDir dir;
    const std::string log = dir.file("log.txt");
    writePlain(log, "before;");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    // As /dev/stdout is when the output is redirected (>>) to a file: what was there stays.
    const auto failure = lwcommon::writeFile("/proc/self/fd/" + std::to_string(fd), std::string_view("after"));
    ::close(fd);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(readAll(log), "before;after");
}

TEST(FileWrite, WhatIsNoFileIsRefusedAndLeftAlone) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    const auto failure = lwcommon::writeFile(dir.file("folder"), std::string_view("x"));
    ASSERT_NE(failure, std::nullopt);
    EXPECT_NE(failure->find("it is a folder"), std::string::npos) << *failure;
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    EXPECT_EQ(dir.others({"folder"}), 0);
}

TEST(FileWrite, AFailedFillLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("scene.lws");
    writePlain(path, "old");
    const auto failure = lwcommon::writeFile(path, [](std::FILE *f, std::string &why) {
        std::fputs("half", f);
        why = "the model could not be written";
        return false;
    });
    ASSERT_NE(failure, std::nullopt);
    EXPECT_NE(failure->find("the model could not be written"), std::string::npos);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(dir.others({"scene.lws"}), 0);
}

}  // namespace
