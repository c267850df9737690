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

}  // namespace
}  // namespace vantrix
