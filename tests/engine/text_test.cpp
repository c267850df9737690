// Fixed-capacity texts cut at capacity on every write and never touch the byte after it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text.h"

namespace vantrix {
namespace {

// A FixedText<8> inside a record with guard bytes on both sides.
struct Guarded {
    char before[8];
    FixedText<8> text;
    char after[8];
    Guarded() {
        std::memset(before, 0x5A, sizeof before);
        std::memset(after, 0x5A, sizeof after);
    }
    bool intact() const {
        for (int i = 0; i < 8; ++i)
            if (before[i] != 0x5A || after[i] != 0x5A) return false;
        return true;
    }
};

TEST(FixedText, AssignCutsAtCapacity) {
    struct Case {
        std::string input, expected;
    } cases[] = {
        {"", ""}, {"abc", "abc"}, {"12345678", "12345678"}, {"123456789", "12345678"}, {std::string(5000, 'x'), "xxxxxxxx"},
    };
    for (const Case &c : cases) {
        Guarded g;
        g.text = c.input;
        EXPECT_EQ(g.text.view(), c.expected) << c.input.size();
        EXPECT_TRUE(g.intact());
    }
}

TEST(FixedText, ReplaceAndAppendCutAtCapacity) {
    struct Case {
        const char *start;
        std::size_t pos, count;
        const char *with, *expected;
    } cases[] = {
        {"ab%000cd", 2, 4, "1.500000000", "ab1.5000"},  // a longer value pushes the tail out
        {"%000*2", 0, 4, "7", "7*2"},
        {"abcdefgh", 3, 2, "", "abcfgh"},
        {"abc", 10, 0, "xyz", "abcxyz"},            // a position past the end appends
        {"abcdef", 4, 99, "XYZW", "abcdXYZW"},      // a count past the end stops at the end
        {"abcdefgh", 0, 0, "0123456789", "01234567"},
    };
    for (const Case &c : cases) {
        Guarded g;
        g.text = c.start;
        g.text.replace(c.pos, c.count, c.with);
        EXPECT_EQ(g.text.view(), c.expected) << c.start << " <- " << c.with;
        EXPECT_TRUE(g.intact());
    }
    Guarded g;
    g.text = "1234567";
    g.text.append("89");
    EXPECT_EQ(g.text.view(), "12345678");
    EXPECT_TRUE(g.intact());
}

TEST(FixedText, ReplaceWithAPartOfItself) {
    FixedText<16> t("abcdef");
    t.replace(0, 2, t.view().substr(3));  // "def" + "cdef"
    EXPECT_EQ(t.view(), "defcdef");
    t.span().assign(t.view().substr(2));
    EXPECT_EQ(t.view(), "fcdef");
}

TEST(FixedText, SpanOfACallerBufferKeepsItsBound) {
    char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    buffer[0] = '\0';
    TextSpan span(buffer, 4);
    span.assign("too long for it");
    EXPECT_STREQ(buffer, "too ");
    EXPECT_EQ(buffer[5], 'x');
    span.truncate(2);
    EXPECT_EQ(span.view(), "to");
}

// A HeldText goes through the same edits as a FixedText of its capacity and ends with the same
// text after each: assignments of every length, edits in place, parts of itself, fitting.
TEST(HeldText, EveryEditCutsLikeAFixedText) {
    HeldText<20> held;
    FixedText<20> fixed;
    EXPECT_TRUE(held.empty());
    EXPECT_STREQ(held.c_str(), "");
    using Edit = void (*)(HeldText<20> &, FixedText<20> &);
    const struct {
        const char *what;
        Edit edit;
    } edits[] = {
        {"short assign", [](auto &h, auto &f) { h = "abc"; f = "abc"; }},
        {"append past the capacity", [](auto &h, auto &f) { h.append("defghijklmnopqrstuvwxyz"); f.append("defghijklmnopqrstuvwxyz"); }},
        {"fit when full", [](auto &h, auto &) { h.fit(); }},
        {"assign a part of itself", [](auto &h, auto &f) { h = h.view().substr(3, 5); f = f.view().substr(3, 5); }},
        {"fit", [](auto &h, auto &) { h.fit(); }},
        {"replace with a part of itself", [](auto &h, auto &f) { h.replace(1, 2, h.view()); f.replace(1, 2, f.view()); }},
        {"longer assign after fit", [](auto &h, auto &f) { h.fit(); h = "0123456789012345678901"; f = "0123456789012345678901"; }},
        {"edit through the span", [](auto &h, auto &f) { h.fit(); h.span().truncate(4); f.span().truncate(4); }},
        {"edit through the data", [](auto &h, auto &f) { h.fit(); h.data()[1] = 'X'; f.data()[1] = 'X'; }},
        {"clear", [](auto &h, auto &f) { h.clear(); f.clear(); }},
        {"empty assign", [](auto &h, auto &f) { h = ""; f = ""; }},
    };
    for (const auto &e : edits) {
        e.edit(held, fixed);
        EXPECT_EQ(held.view(), fixed.view()) << e.what;
        EXPECT_LE(held.size(), 20u) << e.what;
    }
    HeldText<20> copy(held = "copied");
    EXPECT_EQ(copy.view(), "copied");
    HeldText<20> moved(std::move(copy));
    EXPECT_EQ(moved.view(), "copied");
}

// A work copy writes only the copied text and its NUL, and cuts a longer text at its capacity;
// edits through its span grow it up to the capacity and no further.
TEST(WorkText, CopiesCutAtCapacityAndEditsStayInside) {
    struct {
        char before[8];
        WorkText<8> work{"0123456789"};
        char after[8];
    } guarded;
    std::memset(guarded.before, 0x5A, sizeof guarded.before);
    std::memset(guarded.after, 0x5A, sizeof guarded.after);
    EXPECT_EQ(guarded.work.view(), "01234567");
    guarded.work.span().replace(2, 1, "abcdefgh");
    EXPECT_EQ(guarded.work.view(), "01abcdef");
    EXPECT_EQ(guarded.work.span().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(guarded.before[i], 0x5A);
        EXPECT_EQ(guarded.after[i], 0x5A);
    }
    const WorkText<8> shorter("ab");
    EXPECT_STREQ(shorter.c_str(), "ab");
}

}  // namespace
}  // namespace vantrix
