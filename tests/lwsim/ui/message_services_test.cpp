// "Info Messages" and "Info Messages 2": the log entries and the questions' answers.
#include "lwhost/messages.h"
#include "lwhost/module.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <gtest/gtest.h>

namespace {

using lwsim::EventKind;

class MessageTest : public ::testing::Test {
protected:
    // Looks up both tables only after the install; before it the host has none to give. The tests
    // then call through these pointers as a plug-in does.
    MessageTest() {
        lwsim::installUiServices(host);
        m1 = static_cast<LWMessageFuncs *>(lwsim::Host::globalFunc(LWMESSAGEFUNCS_GLOBAL, GFUSE_TRANSIENT));
        m2 = static_cast<LWMessageFuncs2 *>(lwsim::Host::globalFunc(LWMESSAGEFUNCS2_GLOBAL, GFUSE_TRANSIENT));
    }
    lwsim::Host host;
    LWMessageFuncs *m1 = nullptr;
    LWMessageFuncs2 *m2 = nullptr;
};

TEST_F(MessageTest, MessagesAreLoggedWithKindAndBothLines) {
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    m1->info("Image saved", nullptr);
    m1->error("Error!:", "Unable to create panel");
    m1->warning("Warning", "A constant blend amount of 0 will just copy the motion of object 1");
    m2->error("Unable to save file", "/tmp/uvmap.bmp");
    // A reference to the live list, read only after all four calls have been made. The size is
    // asserted first, since the lines below index it.
    const auto &log = host.log().events();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, EventKind::Info);
    EXPECT_EQ(log[0].line1, "Image saved");
    // The null second line is logged as an empty string.
    EXPECT_EQ(log[0].line2, "");
    EXPECT_EQ(log[1].kind, EventKind::Error);
    EXPECT_EQ(log[1].line2, "Unable to create panel");
    EXPECT_EQ(log[2].kind, EventKind::Warning);
    EXPECT_EQ(log[3].kind, EventKind::Error);
    EXPECT_EQ(log[3].line1, "Unable to save file");
    // The kind, then the two lines joined by " / ". The colon after "Error!" belongs to the
    // message itself.
    EXPECT_EQ(lwsim::formatEvent(log[1]), "error: Error!: / Unable to create panel");
}

// Every question with every scripted answer, and with none.
TEST_F(MessageTest, QuestionsTakeTheScriptedAnswerOrTheCancellingOne) {
    using Ask = int (*)(const char *, const char *, const char *);
    // One question put once: the function to call, the scripted answer, the number returned and
    // the word that the log must show.
    struct Case {
        const char *question;
        Ask ask;
        const char *answer;  // null: nothing scripted
        int expected;
        const char *logged;
    };
    // The numbers depend on the question: yes is 1 for yesNo but 2 for yesNoCan and yesNoAll,
    // where no moves from 0 to 1 to make room for cancel. With nothing scripted the result is 0
    // throughout, which means no for yesNo and cancel for the rest. Case is ignored, so "OK" is
    // logged as "ok".
    const Case cases[] = {
        {"okCancel", m2->okCancel, "ok", 1, "ok"},
        {"okCancel", m2->okCancel, "OK", 1, "ok"},
        {"okCancel", m2->okCancel, "cancel", 0, "cancel"},
        {"okCancel", m2->okCancel, nullptr, 0, "cancel"},
        {"yesNo", m2->yesNo, "yes", 1, "yes"},
        {"yesNo", m2->yesNo, "no", 0, "no"},
        {"yesNo", m2->yesNo, nullptr, 0, "no"},
        {"yesNoCan", m2->yesNoCan, "yes", 2, "yes"},
        {"yesNoCan", m2->yesNoCan, "no", 1, "no"},
        {"yesNoCan", m2->yesNoCan, "cancel", 0, "cancel"},
        {"yesNoCan", m2->yesNoCan, nullptr, 0, "cancel"},
        {"yesNoAll", m2->yesNoAll, "all", 3, "all"},
        {"yesNoAll", m2->yesNoAll, "yes", 2, "yes"},
        {"yesNoAll", m2->yesNoAll, "no", 1, "no"},
        {"yesNoAll", m2->yesNoAll, "cancel", 0, "cancel"},
        {"yesNoAll", m2->yesNoAll, nullptr, 0, "cancel"},
    };
    for (const Case &c : cases) {
        host.log().clear();
        // For a null answer nothing is queued, so the question meets an empty queue.
        if (c.answer) host.user().push({lwsim::UserAction::Kind::Answer, "", c.answer});
        EXPECT_EQ(c.ask("Warning", "The file \"/tmp/a.bmp\" already exists. Overwrite?", nullptr), c.expected)
            << c.question << " " << (c.answer ? c.answer : "(none)");
        // The answer must be used up, or it would be taken by the next case.
        EXPECT_TRUE(host.user().empty());
        auto questions = host.log().ofKind(EventKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, "Warning");
        EXPECT_EQ(questions[0].line1, "The file \"/tmp/a.bmp\" already exists. Overwrite?");
        EXPECT_EQ(questions[0].answer, c.logged) << c.question;
        auto notes = host.log().ofKind(EventKind::Note);
        // Only a question without a scripted answer adds a note, so a script that falls short can
        // be seen in the log.
        EXPECT_EQ(notes.size(), c.answer ? 0u : 1u) << c.question;
        EXPECT_TRUE(host.log().ofKind(EventKind::Error).empty());
    }
}

TEST_F(MessageTest, AnswerThatDoesNotFitIsAnErrorAndCancels) {
    // "all" is a valid answer, but only to yesNoAll. okCancel reports it as an error and still
    // logs the question, with the cancelling answer, so the caller gets 0 as for a plain cancel.
    host.user().push({lwsim::UserAction::Kind::Answer, "", "all"});
    EXPECT_EQ(m2->okCancel("Warning", "Overwrite?", nullptr), 0);
    auto errors = host.log().ofKind(EventKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line1, "answer \"all\" does not fit a OK/Cancel question");
    // `at` throws if no question was logged, where an index would read past the end.
    EXPECT_EQ(host.log().ofKind(EventKind::Question).at(0).answer, "cancel");
}

// A question takes only an answer: other actions stay for the panels they belong to.
TEST_F(MessageTest, QuestionLeavesOtherActionsQueued) {
    // An empty result from load means that the script was accepted. Its two lines queue two
    // actions, with the setting in front of the answer.
    ASSERT_FALSE(host.user().load("set Prefix = Rig_\nanswer yes\n").has_value());
    // The "yes" waits behind the setting, and the question does not search past the front of the
    // queue. It therefore falls back to no, and both actions remain.
    EXPECT_EQ(m2->yesNo("Inquiry!", "Run it?", nullptr), 0);
    EXPECT_EQ(host.user().pending(), 2u);
}

TEST_F(MessageTest, MessagesGoToTheCurrentHost) {
    // The same table is used throughout, so a change in where messages land can come only from the
    // change of host.
    LWMessageFuncs2 *kept = m2;
    {
        lwsim::Host other;  // becomes current, but has no messages of its own
        // Null because the services were installed on the fixture's host and not on this one.
        EXPECT_EQ(lwsim::Host::globalFunc(LWMESSAGEFUNCS2_GLOBAL, GFUSE_TRANSIENT), nullptr);
        kept->info("to other", nullptr);
        EXPECT_EQ(other.log().events().size(), 1u);  // the record reports to the current host
    }
    // The end of the block destroyed `other`, which makes the fixture's host current again.
    kept->info("back", nullptr);
    // A single event shows that "to other" did not reach this host as well.
    ASSERT_EQ(host.log().events().size(), 1u);
    EXPECT_EQ(host.log().events()[0].line1, "back");
}

}  // namespace
