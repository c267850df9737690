// "Texture Functions": textures made, named, copied, saved, loaded and destroyed, and the
// blocks that do not read leave the texture as it was.
#include "lwsim/runtime/host.h"
#include "lwsim/services/textures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lwsim {
namespace {

// One in-memory stream serves both directions: `lines` is the source for a reader and the sink for
// a writer. The states it hands out carry `this`, so the object must stay in place for as long as
// they are used.
struct Lines {
    std::vector<std::string> lines;
    size_t next = 0;
    // Returns the length copied, so an empty line gives 0 and stays distinct from the end of the
    // input, which gives -1.
    static int read(void *data, char *buf, int len) {
        auto *l = static_cast<Lines *>(data);
        if (l->next >= l->lines.size()) return -1;
        const std::string &s = l->lines[l->next++];
        // Leaves room for the terminator. The cursor has already moved on, so the tail of a longer
        // line is dropped, not kept for the next call: with len 4, "Layer" arrives as "Lay" and 3
        // is returned.
        const int n = std::min(int(s.size()), len - 1);
        std::memcpy(buf, s.data(), size_t(n));
        buf[n] = '\0';
        return n;
    }
    static void write(void *data, const char *buf, int len) {
        // Takes the length from the caller, so `buf` need not be terminated.
        static_cast<Lines *>(data)->lines.emplace_back(buf, size_t(len));
    }
    LWLoadState reader() { return {.ioMode = LWIO_ASCII, .readData = this, .read = read}; }
    LWSaveState writer() { return {.ioMode = LWIO_ASCII, .writeData = this, .write = write}; }
};

class TextureFunctions : public ::testing::Test {
protected:
    // Must stay the first member: the two below are initialised from it, in this order, and the
    // lookup of `tex` comes after the install.
    Host host;
    TextureServices &services = installTextureServices(host);
    const LWTextureFuncs *tex = static_cast<const LWTextureFuncs *>(host.lookup(LWTEXTUREFUNCS_GLOBAL, GFUSE_TRANSIENT));
};

TEST_F(TextureFunctions, CreateNameTypeAndDestroy) {
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(&installTextureServices(host), &services);  // once per host
    const LWTextureID t = tex->create(TRT_SCALAR, "Vtx Texture", nullptr, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(services.live(t), nullptr);
    EXPECT_EQ(services.live(t)->name, "Vtx Texture");
    EXPECT_EQ(services.live(t)->returnType, TRT_SCALAR);
    EXPECT_EQ(services.textures().size(), 1u);
    // Types on either side of the accepted range give a null id, and the empty list after the one
    // destroy below shows that neither call left an entry behind.
    EXPECT_EQ(tex->create(7, "bad type", nullptr, nullptr), nullptr);
    EXPECT_EQ(tex->create(-1, "bad type", nullptr, nullptr), nullptr);
    tex->destroy(t);
    EXPECT_TRUE(services.textures().empty());
    // A stale or foreign id is ignored by every entry.
    tex->destroy(t);
    EXPECT_EQ(services.live(t), nullptr);
    Lines out;
    const LWSaveState ss = out.writer();
    tex->save(t, &ss);
    // Here a non-null result reports the refused save, while the host's entry above shows its
    // refusal only by writing no line.
    EXPECT_NE(services.save(t, &ss), nullptr);
    EXPECT_TRUE(out.lines.empty());
}

TEST_F(TextureFunctions, BlocksRoundTripAndCopy) {
    const LWTextureID t = tex->create(TRT_COLOR, "A", nullptr, nullptr);
    // The blank line before the block is skipped. Reading takes indices 0 to 6, so `next` ends at
    // 7 and "after" is left for whoever reads next.
    Lines in{{"", "{ Texture", "  Layer 1", "  { Inner", "    Value 2", "  }", "}", "after"}};
    const LWLoadState ls = in.reader();
    tex->load(t, &ls);
    EXPECT_EQ(in.next, 7u);  // stops at its own "}"
    Lines out;
    const LWSaveState ss = out.writer();
    tex->save(t, &ss);
    // The inner "  }" does not end the block, and the indentation comes back exactly as it was
    // read; the skipped blank line does not.
    EXPECT_EQ(out.lines, (std::vector<std::string>{"{ Texture", "  Layer 1", "  { Inner", "    Value 2", "  }", "}"}));

    const LWTextureID u = tex->create(TRT_SCALAR, "B", nullptr, nullptr);
    // The destination comes first: `u` takes the block of `t` but keeps its own name.
    tex->copy(u, t);
    Lines copied;
    const LWSaveState cs = copied.writer();
    tex->save(u, &cs);
    EXPECT_EQ(copied.lines, out.lines);
    EXPECT_EQ(services.live(u)->name, "B");
    // The services' own calls say that the same block reads and writes without fault.
    Lines again{{"{ Texture", "  Layer 1", "}"}};
    const LWLoadState as = again.reader();
    // Null means success for both calls, the reverse of the ids returned by create.
    EXPECT_EQ(services.load(u, &as), nullptr);
    EXPECT_EQ(services.save(u, &cs), nullptr);
}

TEST_F(TextureFunctions, BadBlocksLeaveTheTextureAlone) {
    const LWTextureID t = tex->create(TRT_SCALAR, "A", nullptr, nullptr);
    // Gives the texture a known body first, so that a failed load which cleared or half replaced
    // it would show. The body holds only what stands between the outer braces.
    Lines good{{"{ Texture", "  Keep", "}"}};
    const LWLoadState gs = good.reader();
    ASSERT_EQ(services.load(t, &gs), nullptr);
    const std::vector<std::vector<std::string>> bad = {
        {},                                  // nothing to read
        {"Texture {", "}"},                  // not a texture block
        {"{ Texture", "  Lost", "  { Open"},  // ends inside the block
        {"{ Texture", "  { Inner", "}"},      // its inner block never closes
    };
    for (const auto &lines : bad) {
        Lines in{lines};
        const LWLoadState ls = in.reader();
        EXPECT_NE(services.load(t, &ls), nullptr) << (lines.empty() ? "(empty)" : lines[0]);
        // Stops the test here if the texture is gone, because the next line indexes the list.
        ASSERT_EQ(services.textures().size(), 1u);
        EXPECT_EQ(services.textures()[0]->body, std::vector<std::string>{"  Keep"});
        // The first load has moved the cursor of `in`, so the second one needs a stream of its own
        // to meet the same input.
        Lines again{lines};
        const LWLoadState as = again.reader();
        tex->load(t, &as);  // the host's entry: the same, silently
        EXPECT_EQ(services.textures()[0]->body, std::vector<std::string>{"  Keep"});
    }
    EXPECT_NE(services.load(t, nullptr), nullptr);
    tex->load(t, nullptr);
    EXPECT_EQ(services.textures()[0]->body, std::vector<std::string>{"  Keep"});
}

}  // namespace
}  // namespace lwsim
