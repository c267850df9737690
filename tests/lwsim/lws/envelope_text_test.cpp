// Key lines of the envelope block read to the numbers they hold, lone digits and signs
// included, and damaged ones refused; one parser reads block after block.
#include "lwsim/formats/lws/envelope_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lwsim::lws {
namespace {

// One line and what it must give. The numbers count only when ok is true. p0 and p4 are the first
// and fifth parameters, the fourth and eighth numbers after "Key".
struct KeyLine {
    const char *line;
    bool ok;
    double value, time;
    int shape;
    double p0, p4;
};

// "Key 7 2 3 1 0 0 0 5 9" reads as value 7, time 2, shape 3 and then six parameters, of which 1 is
// p0 and 5 is p4. At least three numbers are needed and at most nine are allowed.
const KeyLine kKeyLines[] = {
    {"Key 0 0 0 0 0 0 0 0 0", true, 0, 0, 0, 0, 0},
    {"Key 7 2 3 1 0 0 0 5 9", true, 7, 2, 3, 1, 5},
    {"  Key +5 0.5 2 -1 0 0 0 +3 0", true, 5, 0.5, 2, -1, 3},
    {"Key -0 1e3 4 0.25 0 0 0 -2.5e-3 0", true, -0.0, 1000, 4, 0.25, -2.5e-3},
    {"Key 0.33333333333333331 9\t1 0 0 0 0 0.0001 0", true, 0.33333333333333331, 9, 1, 0, 0.0001},
    {"Key 1 2 0", true, 1, 2, 0, 0, 0},  // parameters left out are zero
    {"Key 1 2", false, 0, 0, 0, 0, 0},
    {"Key 1 +", false, 0, 0, 0, 0, 0},
    {"Key 1 2 3x 0 0 0 0 0 0", false, 0, 0, 0, 0, 0},
    {"Key 1 2 0 0 0 0 0 0 0 0", false, 0, 0, 0, 0, 0},  // ten numbers
    {"Key 1 2 6 0 0 0 0 0 0", false, 0, 0, 0, 0, 0},     // no such shape
    {"Key 1 2 0.5 0 0 0 0 0 0", false, 0, 0, 0, 0, 0},
    {"Key 1 inf 0", false, 0, 0, 0, 0, 0},
    {"Key 1 2 ++0", false, 0, 0, 0, 0, 0},
};

TEST(EnvelopeText, KeyLines) {
    EnvelopeParser parser;  // the same parser for every block
    for (const KeyLine &c : kKeyLines) {
        // Clears what the line before left behind, a refused one included.
        parser.reset();
        // The key count comes before the keys. With 1 announced, the closing brace after a single
        // good key completes the block.
        ASSERT_EQ(parser.feed("  1"), EnvelopeParser::Status::More) << c.line;
        const auto status = parser.feed(c.line);
        if (!c.ok) {
            EXPECT_EQ(status, EnvelopeParser::Status::Error) << c.line;
            EXPECT_NE(parser.error().find("malformed key"), std::string::npos) << c.line << ": " << parser.error();
            continue;
        }
        ASSERT_EQ(status, EnvelopeParser::Status::More) << c.line << ": " << parser.error();
        ASSERT_EQ(parser.feed("}"), EnvelopeParser::Status::Done) << c.line;
        Envelope env;
        parser.applyTo(env);
        ASSERT_EQ(env.keys().size(), 1u) << c.line;
        const Key &k = env.keys()[0];
        // The numbers are compared exactly, not within a tolerance: reading must give the same
        // double as the compiler does for the literal.
        EXPECT_EQ(k.value, c.value) << c.line;
        // -0.0 equals 0.0, so the sign of "Key -0" has to be checked separately.
        EXPECT_EQ(std::signbit(k.value), std::signbit(c.value)) << c.line;
        EXPECT_EQ(k.time, c.time) << c.line;
        EXPECT_EQ(k.shape, c.shape) << c.line;
        EXPECT_EQ(k.p[0], c.p0) << c.line;
        EXPECT_EQ(k.p[4], c.p4) << c.line;
    }
}

TEST(EnvelopeText, ParserStartsAfreshForEachBlock) {
    EnvelopeParser parser;
    // Fills all the parser can carry over: two keys, a post behaviour of 4 and a line it does not
    // know, which is kept.
    for (const char *line : {"  2", "  Key 1 0 0 0 0 0 0 0 0", "  Key 3 1 3 0 0 0 0 0 0", "  Behaviors 1 4", "  Kept 1", "}"})
        ASSERT_NE(parser.feed(line), EnvelopeParser::Status::Error) << line << ": " << parser.error();
    Envelope first;
    parser.applyTo(first);
    ASSERT_EQ(first.keys().size(), 2u);
    EXPECT_EQ(first.postBehavior(), 4);
    ASSERT_EQ(first.keptLines().size(), 1u);

    parser.reset();
    // This block has no Behaviors line, so a post behaviour of 4 left from the first block would
    // show up below.
    for (const char *line : {"  1", "  Key 5 2 0 0 0 0 0 0 0", "}"})
        ASSERT_NE(parser.feed(line), EnvelopeParser::Status::Error) << line << ": " << parser.error();
    Envelope second;
    parser.applyTo(second);
    ASSERT_EQ(second.keys().size(), 1u);  // nothing of the block before
    EXPECT_EQ(second.keys()[0].value, 5.0);
    EXPECT_EQ(second.preBehavior(), BEH_CONSTANT);
    EXPECT_EQ(second.postBehavior(), BEH_CONSTANT);
    EXPECT_TRUE(second.keptLines().empty());
    // The first envelope keeps its own keys.
    EXPECT_EQ(first.keys()[1].value, 3.0);

    parser.reset();
    // After a reset the parser expects a count again, so a key line that would otherwise be good
    // is refused.
    EXPECT_EQ(parser.feed("  Key 5 2 0"), EnvelopeParser::Status::Error);  // the count comes first again
}

}  // namespace
}  // namespace lwsim::lws
