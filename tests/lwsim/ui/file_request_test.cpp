// "File Request 2": answered by `file PATH`, cancelled without one, never overrunning a buffer.
#include "lwhost/files.h"
#include "lwhost/module.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lwsim::EventKind;
using lwsim::UserAction;

class FileRequestTest : public ::testing::Test {
protected:
    // The services are installed first, because the lookup can only find what the current host
    // already offers.
    FileRequestTest() {
        lwsim::installUiServices(host);
        request = reinterpret_cast<LWFileActivateFunc *>(lwsim::Host::globalFunc(LWFILEACTIVATEFUNC_GLOBAL, GFUSE_TRANSIENT));
    }
    // A request starting in `start` with the suggested name `name`; the three buffers are of
    // one size, as the host has them, and bufLen may say less than they hold.
    int ask(int type, const char *start, const char *name, int bufLen = kBuf) {
        // Every call refills the buffers, so nothing from an earlier request can satisfy a later
        // check. Clearing `full` matters most, as a request that fails may leave it untouched.
        snprintf(path, sizeof path, "%s", start);
        snprintf(base, sizeof base, "%s", name);
        full[0] = '\0';
        // Filled by position, so the order must match the struct. The second value is the result,
        // reset here on each call.
        req = LWFileReqLocal{type, 0, "Save Image -", "Images", path, base, full, bufLen, nullptr};
        return request(LWFILEREQ_VERSION, &req);
    }
    // Must come before `ask`, which takes its answer from the queue during the call.
    void answer(const char *p) { host.user().push({UserAction::Kind::File, "", p}); }

    lwsim::Host host;
    LWFileActivateFunc *request = nullptr;
    static constexpr int kBuf = 96;
    char path[kBuf], base[kBuf], full[kBuf];
    LWFileReqLocal req{};
};

TEST_F(FileRequestTest, ChosenPathFillsTheRequest) {
    struct Case {
        int type;
        const char *start;
        const char *answer;
        const char *path, *base, *full;
    };
    // Relative answers are joined to the start folder and then tidied: "/data" with
    // "sub/../Objects/box.lwo" gives "/data/Objects/box.lwo". A chosen directory loses its
    // trailing slash, fills both path and full name, and empties the suggested base name.
    const Case cases[] = {
        {FREQ_SAVE, "/data/Images", "/out/uv/map.png", "/out/uv", "map.png", "/out/uv/map.png"},
        // A bare name is taken in the folder the dialog starts in.
        {FREQ_SAVE, "/data/Images", "map.tga", "/data/Images", "map.tga", "/data/Images/map.tga"},
        {FREQ_LOAD, "/data", "sub/../Objects/box.lwo", "/data/Objects", "box.lwo", "/data/Objects/box.lwo"},
        {FREQ_DIRECTORY, "/", "/data/Expressions/", "/data/Expressions", "", "/data/Expressions"},
    };
    for (const Case &c : cases) {
        // The log outlives each case, so it is cleared to let the counts below be exactly one.
        host.log().clear();
        answer(c.answer);
        ASSERT_EQ(ask(c.type, c.start, "uvmap.bmp"), AFUNC_OK) << c.answer;
        // AFUNC_OK says only that the request was served. Whether a file was chosen, cancelled or
        // failed stands in `result`.
        EXPECT_EQ(req.result, FREQ_CHOSEN);
        EXPECT_STREQ(path, c.path);
        EXPECT_STREQ(base, c.base);
        EXPECT_STREQ(full, c.full);
        auto opens = host.log().ofKind(EventKind::PanelOpen);
        auto closes = host.log().ofKind(EventKind::PanelClose);
        ASSERT_EQ(opens.size(), 1u);
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(opens[0].title, "Save Image -");
        EXPECT_EQ(closes[0].line1, "ok");
        EXPECT_EQ(closes[0].line2, c.full);
    }
}

TEST_F(FileRequestTest, NoAnswerCancelsAndKeepsTheBuffers) {
    ASSERT_EQ(ask(FREQ_SAVE, "/data/Images", "uvmap.bmp"), AFUNC_OK);
    EXPECT_EQ(req.result, FREQ_CANCELLED);
    EXPECT_STREQ(path, "/data/Images");
    EXPECT_STREQ(base, "uvmap.bmp");
    auto notes = host.log().ofKind(EventKind::Note);
    // The note tells a cancel for want of a scripted answer apart from one that was asked for.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].title, "Save Image -");
    EXPECT_EQ(notes[0].line1, "no scripted answer");
    // Only a file answer is taken: the panel action after it stays queued.
    host.user().push({UserAction::Kind::Ok, "", ""});
    ask(FREQ_SAVE, "/data", "a.bmp");
    EXPECT_EQ(req.result, FREQ_CANCELLED);
    EXPECT_EQ(host.user().pending(), 1u);
}

TEST_F(FileRequestTest, ChoiceThatDoesNotFitFailsWithoutWriting) {
    // This path has 114 characters and its folder alone 104, both more than the 96 bytes of a
    // buffer.
    answer("/a/very/long/folder/name/that/goes/on/and/on/and/on/for/ever/and/ever/and/then/some/more/past/the/buffer/image.bmp");
    ASSERT_EQ(ask(FREQ_SAVE, "/data", "uvmap.bmp"), AFUNC_OK);
    EXPECT_EQ(req.result, FREQ_FAILED);
    EXPECT_STREQ(path, "/data");
    EXPECT_STREQ(base, "uvmap.bmp");
    EXPECT_EQ(host.log().ofKind(EventKind::Error).size(), 1u);

    answer("/data/");
    ask(FREQ_SAVE, "/data", "uvmap.bmp");
    EXPECT_EQ(req.result, FREQ_FAILED);  // a folder is no file to save to

    answer("/x/abcdefgh.bmp");
    // Eight bytes hold seven characters and the terminator, too few for "abcdefgh.bmp" with 12.
    // The folder "/x" would fit by itself, yet `path` stays "/data": the request is filled as a
    // whole or not at all.
    ask(FREQ_SAVE, "/data", "uvmap.bmp", 8);
    EXPECT_EQ(req.result, FREQ_FAILED);
    EXPECT_STREQ(path, "/data");
}

TEST_F(FileRequestTest, RequestsThatCannotBeMade) {
    EXPECT_EQ(request(LWFILEREQ_VERSION, nullptr), AFUNC_BADLOCAL);
    char p[8] = "", b[8] = "", f[8] = "";
    LWFileReqLocal r{FREQ_SAVE, 0, "T", nullptr, p, b, f, 8, nullptr};
    EXPECT_EQ(request(LWFILEREQ_VERSION + 1, &r), AFUNC_BADVERSION);
    // With a local to write to, a wrong version is also reported in its result.
    EXPECT_EQ(r.result, FREQ_FAILED);
    // From here one field is spoiled at a time and mended before the next, so each refusal has a
    // single cause.
    r.baseName = nullptr;
    EXPECT_EQ(request(LWFILEREQ_VERSION, &r), AFUNC_BADLOCAL);
    r.baseName = b;
    r.reqType = 42;
    EXPECT_EQ(request(LWFILEREQ_VERSION, &r), AFUNC_BADLOCAL);
    r.reqType = FREQ_SAVE;
    r.bufLen = 0;
    EXPECT_EQ(request(LWFILEREQ_VERSION, &r), AFUNC_BADLOCAL);
    // Refused requests never reach the dialog, so they leave no open, close or error event.
    EXPECT_TRUE(host.log().events().empty());
}

}  // namespace
