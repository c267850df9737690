// The instance block of scene files: every key in order, reading that forgives case and
// garbage, the upgrades of old blocks, binary records and the blocks shared by the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lwsim/services/textures.h"
#include "vantrix_session.h"

namespace vantrix::test {
namespace {

using Lines = std::vector<std::string>;

// A block with a different value in every field, in the order and form save writes.
Lines fullBlock() {
    // With the lines added below this makes 73 in all: 5 here, 9 channels, 18 variables, 18
    // limits, 5 switches, 6 comments, EVALPP, 10 script lines and EndofData. Since
    // EveryFieldRoundTrips compares the whole list with what save writes, both the order and the
    // number format matter.
    Lines l = {"VER=2", "VTXID=12", "LINKID=3", "EXWC=1", "SPECIAL=TARGET(Box);"};
    const char *channels[] = {"X", "Y", "Z", "H", "P", "B", "XS", "YS", "ZS"};
    for (int k = 0; k < 9; ++k) l.push_back(std::string(channels[k]) + "=t*" + std::to_string(k + 1));
    // B, H and P are already channel keys, so the variables at index 1, 7 and 15 are stored under
    // BV, HV and PV. A plain B= line would name the channel.
    const char *vars[] = {"A", "BV", "C", "D", "E", "F", "G", "HV", "I", "J", "K", "L", "M", "N", "O", "PV", "Q", "R"};
    for (int k = 0; k < 18; ++k) l.push_back(std::string(vars[k]) + "=" + std::to_string(100 + k) + "+t");
    // std::to_string prints a double with six decimals, the form save must reproduce: k = 4 gives
    // 6.000000. LIM5 carries the text of an unset limit, so that value is read and written as
    // well.
    for (int k = 0; k < 18; ++k)
        l.push_back("LIM" + std::to_string(k) + "=" + (k == 5 ? std::string("-10000000.000000") : std::to_string(k * 1.5)));
    for (const char *s : {"Mode=2", "Disabled=1", "UseDegrees=11", "AfterIK=1", "RotContinuity=1"}) l.push_back(s);
    for (int k = 1; k <= 6; ++k) l.push_back("COMMENT" + std::to_string(k) + "=note " + std::to_string(k));
    l.push_back("EVALPP=5");
    for (int k = 0; k < 10; ++k) l.push_back("ProfScript" + std::to_string(k) + "=line " + std::to_string(k));
    l.push_back("EndofData");
    return l;
}

// The item's initializer calls into the session, so vx has to stay declared before item.
class InstanceText : public ::testing::Test {
protected:
    VantrixSession vx;
    lwsim::Item *item = vx.scene().addNull("Ball");
};

TEST_F(InstanceText, EveryFieldRoundTrips) {
    lwsim::HandlerAttachment *h = vx.attach(*item, fullBlock());
    ASSERT_NE(h, nullptr);
    ExprInstance &inst = VantrixSession::instance(*h);
    EXPECT_EQ(inst.fileVersion, 2);
    EXPECT_EQ(inst.instanceId, 12);
    EXPECT_EQ(inst.linkId, 3);
    EXPECT_EQ(inst.exwc, 1);
    EXPECT_EQ(inst.specialText.view(), "TARGET(Box);");
    // CH_ZS is the ninth channel, so its text was built with k = 8 and reads t*9.
    EXPECT_EQ(inst.channelText[CH_ZS].view(), "t*9");
    EXPECT_EQ(inst.variableText[1].view(), "101+t");   // BV
    EXPECT_EQ(inst.variableText[7].view(), "107+t");   // HV
    EXPECT_EQ(inst.variableText[15].view(), "115+t");  // PV
    // LIM4 was written as 4 * 1.5, while LIM5 held -10000000.000000, which must come back as
    // exactly UNSET.
    EXPECT_EQ(inst.limits[4], 6.0);
    EXPECT_EQ(inst.limits[5], UNSET);
    EXPECT_EQ(inst.mode, 2);
    EXPECT_EQ(inst.disabled, 1);
    EXPECT_EQ(inst.useDegrees, 11);
    EXPECT_EQ(inst.afterIK, 1);
    EXPECT_EQ(inst.rotContinuity, 1);
    // The keys count from COMMENT1 but the array counts from 0, so comments[5] holds COMMENT6.
    // Script lines start at 0 in both.
    EXPECT_EQ(inst.comments[5].view(), "note 6");
    EXPECT_EQ(inst.evalPP, 5);
    // Script lines are held by pointer and may be null, so this assertion has to come before the
    // dereference.
    ASSERT_NE(inst.profScript[9], nullptr);
    EXPECT_EQ(inst.profScript[9]->view(), "line 9");
    EXPECT_EQ(vx.save(*h), fullBlock());
}

TEST_F(InstanceText, DefaultsSaveWithoutScriptLines) {
    lwsim::HandlerAttachment *h = vx.attach(*item);
    const Lines saved = vx.save(*h);
    // The sum is 63, the 73 lines of a full block less the ten ProfScript lines, which are left
    // out when no script is set. The other keys are written even while they hold their defaults.
    ASSERT_EQ(saved.size(), 5u + 9 + 18 + 18 + 5 + 6 + 1 + 1);
    EXPECT_EQ(saved[0], "VER=2");
    EXPECT_EQ(saved[1], "VTXID=1");
    // Index 32 is the first limit, after 5 header, 9 channel and 18 variable lines. A limit that
    // was never set is saved as the number that reads back as UNSET.
    EXPECT_EQ(saved[32], "LIM0=-10000000.000000");
    EXPECT_EQ(saved.back(), "EndofData");
    for (const std::string &l : saved) EXPECT_NE(l.rfind("ProfScript", 0), 0u) << l;
}

TEST_F(InstanceText, KeysInAnyCase) {
    // The closing marker is in lower case too, and another X= line follows it. If the marker were
    // missed, X would end as "after the end" and not as t+1.
    lwsim::HandlerAttachment *h =
        vx.attach(*item, {"ver=2", "vtxid=7", "x=t+1", "xs=2", "lim3=2.5", "bv=9", "special=MATCH(Box);",
                          "usedegrees=1", "profscript4=go", "comment2=hi", "endofdata", "X=after the end"});
    ExprInstance &inst = VantrixSession::instance(*h);
    EXPECT_EQ(inst.instanceId, 7);
    EXPECT_EQ(inst.channelText[CH_X].view(), "t+1");
    EXPECT_EQ(inst.channelText[CH_XS].view(), "2");
    EXPECT_EQ(inst.limits[3], 2.5);
    EXPECT_EQ(inst.variableText[1].view(), "9");
    EXPECT_EQ(inst.specialText.view(), "MATCH(Box);");
    EXPECT_EQ(inst.useDegrees, 1);
    ASSERT_NE(inst.profScript[4], nullptr);
    EXPECT_EQ(inst.profScript[4]->view(), "go");
    EXPECT_EQ(inst.comments[1].view(), "hi");
}

// Ids 1 and 4 are taken when the third block arrives without a VTXID. It gets 5, one above the
// highest, and the gap at 2 and 3 is not filled.
TEST_F(InstanceText, BlockWithoutIdTakesTheNextFreeOne) {
    vx.attach(*item, {"VER=2", "VTXID=1", "EndofData"});
    vx.attach(*vx.scene().addNull("B"), {"VER=2", "VTXID=4", "EndofData"});
    lwsim::HandlerAttachment *h = vx.attach(*vx.scene().addNull("C"), {"VER=2", "X=1", "EndofData"});
    EXPECT_EQ(VantrixSession::instance(*h).instanceId, 5);
}

TEST_F(InstanceText, BlocksWithoutVersionAreUpgraded) {
    struct Case {
        Lines block;
        const char *x, *h, *special;
        int hasMoveVec, hasTarget;
    };
    // In a block without VER, a whole MOVEVEC, TARGET or MATCH call in X or H moves to the special
    // text, gains a semicolon and leaves its channel empty. X is moved before H, which fixes the
    // order of the joined text. MATCH sets neither flag, and plain expressions such as t and 5
    // stay put.
    const Case cases[] = {
        {{"X=MOVEVEC(Null)", "Y=2"}, "", "", "MOVEVEC(Null);", 1, 0},
        {{"H=TARGET(Box)"}, "", "", "TARGET(Box);", 0, 1},
        {{"X=MATCH(Box)"}, "", "", "MATCH(Box);", 0, 0},
        // Both moved: neither is lost.
        {{"X=MOVEVEC(Null)", "H=TARGET(Box)"}, "", "", "MOVEVEC(Null);TARGET(Box);", 1, 1},
        {{"X=t", "H=5"}, "t", "5", "", 0, 0},
        // A versioned block keeps its texts where they are.
        {{"VER=2", "X=MOVEVEC(Null)"}, "MOVEVEC(Null)", "", "", 0, 0},
    };
    // The rows hold only the lines that matter, so the end marker is added here. Each row makes a
    // new instance on the same item and is judged by that instance alone.
    for (const Case &c : cases) {
        Lines block = c.block;
        block.push_back("EndofData");
        lwsim::HandlerAttachment *h = vx.attach(*item, block);
        ASSERT_NE(h, nullptr);
        const ExprInstance &inst = VantrixSession::instance(*h);
        EXPECT_EQ(inst.channelText[CH_X].view(), c.x) << block[0];
        EXPECT_EQ(inst.channelText[CH_H].view(), c.h) << block[0];
        EXPECT_EQ(inst.specialText.view(), c.special) << block[0];
        EXPECT_EQ(inst.hasMoveVec, c.hasMoveVec) << block[0];
        EXPECT_EQ(inst.hasTarget, c.hasTarget) << block[0];
    }
}

TEST_F(InstanceText, EvalPPOfVersionOneIsTranslated) {
    struct Case {
        const char *version;
        const char *stored;
        int evalPP;
    };
    // Version 1 stored a level from 1 to 3, which becomes a value with that many low bits set: 1
    // gives 1, 2 gives 3 and 3 gives 7. Anything else, such as 0 or 9, becomes 0. Version 2 values
    // are taken as they are, so translating one again would change 2 into 3.
    const Case cases[] = {{"VER=1", "EVALPP=1", 1}, {"VER=1", "EVALPP=2", 3}, {"VER=1", "EVALPP=3", 7},
                          {"VER=1", "EVALPP=9", 0}, {"VER=1", "EVALPP=0", 0}, {"VER=2", "EVALPP=2", 2},
                          {"VER=2", "EVALPP=3", 3}};
    for (const Case &c : cases) {
        lwsim::HandlerAttachment *h = vx.attach(*item, {c.version, c.stored, "EndofData"});
        EXPECT_EQ(VantrixSession::instance(*h).evalPP, c.evalPP) << c.version << " " << c.stored;
    }
}

TEST_F(InstanceText, BinaryRecordsFollowLoadBinary) {
    lwsim::HandlerAttachment *from = vx.attach(*item, fullBlock());
    BinaryBlock block;
    const LWSaveState ss = block.writer();
    ASSERT_EQ(from->save(&ss), nullptr);
    ASSERT_EQ(block.records.size(), fullBlock().size());
    // Every line takes a record of 1024 bytes however short its text is. The next check goes
    // through c_str() to stop at the first zero byte, because comparing the whole record with
    // LINKID=3 would fail on its length.
    for (const std::string &r : block.records) EXPECT_EQ(r.size(), 1024u);
    EXPECT_EQ(std::string(block.records[2].c_str()), "LINKID=3");

    // LoadBinary 1: the same fields come back.
    lwsim::HandlerAttachment *to = vx.attach(*vx.scene().addNull("Other"));
    moduleState().options.loadBinary = 1;  // after the activation, which reads the options file
    LWLoadState ls = block.reader();
    EXPECT_EQ(to->load(&ls), nullptr);
    EXPECT_EQ(vx.save(*to), fullBlock());

    // LoadBinary 0: nothing is read and nothing is reported.
    lwsim::HandlerAttachment *ignored = vx.attach(*vx.scene().addNull("Third"));
    moduleState().options.loadBinary = 0;
    // The id was given when the instance was attached. The block carries VTXID=12, so an unchanged
    // id is one sign that no record was applied.
    const int idBefore = VantrixSession::instance(*ignored).instanceId;
    // The load above moved the read position forward. It goes back to the start so that the check
    // for 0 after the next load shows that not even one record was taken.
    block.next = 0;
    ls = block.reader();
    EXPECT_EQ(ignored->load(&ls), nullptr);
    EXPECT_EQ(block.next, 0u);
    const ExprInstance &inst = VantrixSession::instance(*ignored);
    EXPECT_EQ(inst.instanceId, idBefore);
    EXPECT_TRUE(inst.channelText[CH_X].empty());
    EXPECT_EQ(inst.limits[0], UNSET);
}

// Each kind of text has its own capacity: 602 characters for channels and comments, 1023 for the
// special text and 383 for a script line. Lines with no key, an empty key or an unknown key are
// passed over, and loading goes on with the next line.
TEST_F(InstanceText, OverLongValuesAreCutAndGarbageSkipped) {
    const std::string huge(5000, 'q');
    lwsim::HandlerAttachment *h = vx.attach(*item, {"VER=2", "X=" + huge, "SPECIAL=" + huge, "ProfScript0=" + huge,
                                                    "COMMENT1=" + huge, "no key here", "", "=", "Zebra=1",
                                                    "VTXID=99999999999999", "LIM0=garbage", "Mode=12abc", "EndofData"});
    ASSERT_NE(h, nullptr);
    const ExprInstance &inst = VantrixSession::instance(*h);
    EXPECT_EQ(inst.channelText[CH_X].size(), 602u);
    EXPECT_EQ(inst.specialText.size(), 1023u);
    EXPECT_EQ(inst.profScript[0]->size(), 383u);
    EXPECT_EQ(inst.comments[0].size(), 602u);
    // An id too large for an int stops at the largest int instead of wrapping round.
    EXPECT_EQ(inst.instanceId, 2147483647);
    // A limit that cannot be read as a number becomes 0.0, not UNSET, so it differs from a limit
    // whose line is absent. Mode=12abc keeps the digits it starts with.
    EXPECT_EQ(inst.limits[0], 0.0);
    EXPECT_EQ(inst.mode, 12);
}

TEST_F(InstanceText, BlockCutShortLoadsWhatItHas) {
    struct Case {
        Lines block;
        const char *x;
    };
    // Running out of lines ends a block just as EndofData does, with no error, even when there are
    // no lines at all. The broken marker EndofDa counts as an unknown line, so the X before it is
    // kept.
    const Case cases[] = {{{"VER=2", "X=t"}, "t"}, {{"VER=2"}, ""}, {{}, ""}, {{"VER=2", "X=t*3", "EndofDa"}, "t*3"}};
    for (const Case &c : cases) {
        // The loader is called directly here, so the test owns each instance and must destroy it
        // before the next row.
        ExprInstance *inst = create(moduleState(), InstanceKind::Motion, item->id());
        TextBlock block{c.block};
        const LWLoadState ls = block.reader();
        EXPECT_EQ(loadInstance(moduleState(), *inst, &ls), nullptr);
        EXPECT_EQ(inst->channelText[CH_X].view(), c.x);
        // The position equals the number of lines, so the loader read to the end of the input and
        // did not stop early at a line it could not use.
        EXPECT_EQ(block.next, c.block.size());
        destroy(moduleState(), inst);
    }
}

// With its key the line has 8 + 1023 = 1031 characters, more than the 1024 bytes of a binary
// record. Text mode must therefore not cut its lines to the record size, or the last characters
// would be lost on every save.
TEST_F(InstanceText, FullSpecialTextSurvivesTextMode) {
    const std::string special(1023, 's');
    lwsim::HandlerAttachment *h = vx.attach(*item, {"VER=2", "SPECIAL=" + special, "EndofData"});
    const Lines saved = vx.save(*h);
    lwsim::HandlerAttachment *again = vx.attach(*vx.scene().addNull("Again"), saved);
    EXPECT_EQ(VantrixSession::instance(*again).specialText.view(), special);
}

// The scene's envelope lines as "Animation Envelopes" writes them, for an envelope of one key.
Lines envelopeData(VantrixSession &vx, double value) {
    const auto *env = static_cast<const LWEnvelopeFuncs *>(vx.host().lookup(LWENVELOPEFUNCS_GLOBAL, GFUSE_TRANSIENT));
    // The envelope exists only to have its lines written by the host's own service. It is
    // destroyed below so that it does not stay behind among the envelopes the tests count.
    const LWEnvelopeID e = env->create(nullptr, "scratch", LWET_FLOAT);
    env->createKey(e, 0.0, value);
    TextBlock out;
    const LWSaveState ss = out.writer();
    EXPECT_EQ(env->save(e, &ss), nullptr);
    env->destroy(e);
    return out.lines;
}

Lines sharedBlock(VantrixSession &vx, const std::string &textureName) {
    // The fields after the equals sign are name, group, type and two reals. The envelope's own
    // lines follow until EndVtxEnv, and the texture's lines run from VtxTex to EndVtxTex in the
    // same way, including the nested braces.
    Lines l = {"VER=2", "X=1", "VtxEnv=Slider,VtxChannels,2,0.500000,2.000000"};
    for (const std::string &e : envelopeData(vx, 3.0)) l.push_back(e);
    l.push_back("EndVtxEnv");
    l.push_back("VtxTex=" + textureName + ",Type=2");
    for (const char *t : {"{ Texture", "  Layer 1", "  { Inner", "  }", "}"}) l.push_back(t);
    l.push_back("EndVtxTex");
    l.push_back("EndofData");
    return l;
}

size_t countPrefix(const Lines &lines, const std::string &prefix) {
    size_t n = 0;
    // rfind with position 0 can match only at the start of the line, and each match adds 1 to the
    // count.
    for (const std::string &l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

TEST_F(InstanceText, SharedBlocksAreWrittenOncePerScene) {
    const Lines block = sharedBlock(vx, "Marble");
    lwsim::HandlerAttachment *a = vx.attach(*item, block);
    ASSERT_NE(a, nullptr);
    ModuleState &state = moduleState();
    ASSERT_EQ(state.envelopes.size(), 1u);
    const SharedEnvelope &e = state.envelopes[0];
    EXPECT_EQ(e.name.view(), "Slider");
    EXPECT_EQ(e.groupName.view(), "VtxChannels");
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.real1, 0.5);
    EXPECT_EQ(e.real2, 2.0);
    // The lines came from an envelope with one key of value 3.0 at time 0, so this shows that the
    // envelope's data was read and not just its header.
    EXPECT_DOUBLE_EQ(state.host.envelopeFuncs->evaluate(e.envelope, 0.0), 3.0);
    ASSERT_EQ(state.textures.size(), 1u);
    EXPECT_EQ(state.textures[0].name.view(), "Marble");
    EXPECT_EQ(state.textures[0].type, 2);
    lwsim::TextureServices *textures = lwsim::TextureServices::of(vx.host());
    ASSERT_EQ(textures->textures().size(), 1u);
    // The texture service knows the texture under a fixed name. The name from the block, Marble,
    // is kept only in the module's own list.
    EXPECT_EQ(textures->textures()[0]->name, "Vtx Texture");

    // The newest motion instance heads the list: it alone writes the shared blocks.
    lwsim::HandlerAttachment *b = vx.attach(*vx.scene().addNull("Second"), {"VER=2", "EndofData"});
    const Lines savedA = vx.save(*a), savedB = vx.save(*b);
    EXPECT_EQ(countPrefix(savedA, "VtxEnv="), 0u);
    EXPECT_EQ(countPrefix(savedA, "VtxTex="), 0u);
    EXPECT_EQ(countPrefix(savedB, "VtxEnv="), 1u);
    EXPECT_EQ(countPrefix(savedB, "VtxTex="), 1u);
    EXPECT_EQ(VantrixSession::instance(*a).writesSharedBlocks, 0);
    EXPECT_EQ(VantrixSession::instance(*b).writesSharedBlocks, 1);
    // B's shared lines are the ones that were read, in their place before EndofData.
    Lines expectedTail(block.begin() + 3, block.end());
    // expectedTail starts after VER, X and the VtxEnv header, and the header is put back on the
    // next line. The tail is measured before that, so it takes one line more than expectedTail has
    // at this point.
    Lines tail(savedB.end() - static_cast<long>(expectedTail.size()) - 1, savedB.end());
    expectedTail.insert(expectedTail.begin(), "VtxEnv=Slider,VtxChannels,2,0.500000,2.000000");
    EXPECT_EQ(tail, expectedTail);

    // Reading the blocks again finds the envelope and drops the same-named texture.
    vx.attach(*vx.scene().addNull("Third"), sharedBlock(vx, "MARBLE"));
    EXPECT_EQ(state.envelopes.size(), 1u);
    // The second block said MARBLE, so texture names are matched without regard to case. The
    // service also still holds one texture, so the duplicate reading leaves no second one behind.
    EXPECT_EQ(state.textures.size(), 1u);
    EXPECT_EQ(textures->textures().size(), 1u);

    // The last instance to go empties the lists and frees what they hold.
    const LWEnvelopeID envelope = state.envelopes[0].envelope;
    for (lwsim::Item *i : vx.scene().allItems()) i->motionHandlers().clear();
    EXPECT_EQ(state.instances, nullptr);
    EXPECT_TRUE(state.envelopes.empty());
    EXPECT_TRUE(state.textures.empty());
    EXPECT_TRUE(textures->textures().empty());
    EXPECT_FALSE(vx.scene().isLive(reinterpret_cast<const lwsim::Envelope *>(envelope)));
}

TEST_F(InstanceText, EnvelopeWithoutTypeTakesTheDefaults) {
    Lines block = {"VER=2", "VtxEnv=Plain,Group"};
    for (const std::string &e : envelopeData(vx, 1.0)) block.push_back(e);
    block.push_back("EndVtxEnv");
    block.push_back("EndofData");
    vx.attach(*item, block);
    ASSERT_EQ(moduleState().envelopes.size(), 1u);
    // With only a name and a group the type becomes 4 and the reals 0.0 and 1.0. Save then writes
    // all five fields, so the short form does not survive a round trip.
    EXPECT_EQ(moduleState().envelopes[0].type, 4);
    EXPECT_EQ(moduleState().envelopes[0].real1, 0.0);
    EXPECT_EQ(moduleState().envelopes[0].real2, 1.0);
    EXPECT_EQ(countPrefix(vx.save(*item->motionHandlers()[0]), "VtxEnv=Plain,Group,4,0.000000,1.000000"), 1u);
}

TEST_F(InstanceText, EnvelopeLinesOfBadFormAreReported) {
    struct Case {
        const char *line;
        const char *error;
    };
    // Type and both reals come together or not at all: Env,Group alone is accepted, but stopping
    // after the type or after the first real is an error. A missing group gives a message of its
    // own, and the two texts are compared letter for letter.
    const Case cases[] = {
        {"VtxEnv=NoComma", "Vantrix: Error in plug-in data...invalid envelope"},
        {"VtxEnv=Env,Group,2", "Vantrix: Error in plugin-in data...invalid envelope"},
        {"VtxEnv=Env,Group,2,0.5", "Vantrix: Error in plugin-in data...invalid envelope"},
    };
    for (const Case &c : cases) {
        ExprInstance *inst = create(moduleState(), InstanceKind::Motion, item->id());
        TextBlock block{{"VER=2", "X=t", c.line, "Y=lost", "EndofData"}};
        const LWLoadState ls = block.reader();
        const char *error = loadInstance(moduleState(), *inst, &ls);
        ASSERT_NE(error, nullptr) << c.line;
        EXPECT_STREQ(error, c.error);
        EXPECT_EQ(inst->channelText[CH_X].view(), "t");  // what came before stays
        // Loading stops at the bad line, so the Y that follows it is never applied, and no
        // half-read envelope is left in the shared list.
        EXPECT_TRUE(inst->channelText[CH_Y].empty());
        EXPECT_TRUE(moduleState().envelopes.empty());
        destroy(moduleState(), inst);
    }
}

TEST_F(InstanceText, TextureWithoutTextureServiceIsReported) {
    ExprInstance *inst = create(moduleState(), InstanceKind::Motion, item->id());
    vx.host().withdraw(LWTEXTUREFUNCS_GLOBAL);
    TextBlock block{{"VER=2", "VtxTex=Marble,Type=3", "EndVtxTex", "EndofData"}};
    const LWLoadState ls = block.reader();
    EXPECT_STREQ(loadInstance(moduleState(), *inst, &ls), "Unable to create texture");
    TextBlock out;
    const LWSaveState ss = out.writer();
    // Saving needs the texture service as well. It must fail before the first line is written, so
    // that no partial block reaches the scene file.
    EXPECT_STREQ(saveInstance(moduleState(), *inst, &ss), "Error getting internal data structures--aborting");
    EXPECT_TRUE(out.lines.empty());
    destroy(moduleState(), inst);
}

// A text longer than its capacity is cut when read; the user is told once (once-only rule)
// which text was cut and where, and the texts that fit say nothing.
TEST_F(InstanceText, ATextLongerThanItsCapacityIsReportedOnceAsCut) {
    struct Case {
        Lines lines;
        std::vector<std::string> shown;
    };
    // Starting from 1 and adding two characters at a time, the text ends at 10001 characters, well
    // over every capacity.
    const std::string sum = [] {
        std::string t = "1";
        while (t.size() < 10000) t += "+1";
        return t;
    }();
    // In the first row three texts are too long, but only X, the first one read, is reported. The
    // last row fills X and SPECIAL to exactly 602 and 1023 characters, which still fit and stay
    // silent.
    const Case cases[] = {
        {{"VER=2", "X=" + sum, "Y=" + sum, "SPECIAL=" + sum, "EndofData"},
         {"error: Ball | Error, expression too long - X is cut at 602 characters"}},
        {{"VER=2", "BV=" + std::string(700, '1'), "EndofData"},
         {"error: Ball | Error, expression too long - BV is cut at 602 characters"}},
        {{"VER=2", "SPECIAL=" + std::string(1100, '1'), "EndofData"},
         {"error: Ball | Error, expression too long - SPECIAL is cut at 1023 characters"}},
        {{"VER=2", "X=" + std::string(602, '1'), "SPECIAL=" + std::string(1023, '1'), "EndofData"}, {}},
    };
    for (const Case &c : cases) {
        // Each row has its own session, so a message already shown for one row cannot silence the
        // next.
        VantrixSession session;
        lwsim::Item *ball = session.scene().addNull("Ball");
        moduleState().reportErrors = 1;
        ASSERT_NE(session.attach(*ball, c.lines), nullptr);
        std::vector<std::string> errors;
        for (const std::string &m : session.messages())
            if (m.rfind("error:", 0) == 0) errors.push_back(m);
        EXPECT_EQ(errors, c.shown) << c.lines[1].substr(0, 12);
    }
    // The flag belongs to the module's state and not to a session, so it is left at 1 for whatever
    // runs next.
    moduleState().reportErrors = 1;
}

}  // namespace
}  // namespace vantrix::test
