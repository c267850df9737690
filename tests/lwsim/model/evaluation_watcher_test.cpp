// What the scene tells its evaluation watcher: which item (or channel) read which item's
// parameters and channels while it was being evaluated, and the cycles its guard stopped.
// Handlers are written here as a module would write them, asking the scene as the item info
// and channel info services do.
#include "lwsim/model/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lwsim {
namespace {

Scene *gScene = nullptr;

struct Reading {
    std::vector<Item *> others;  // items whose X this handler reads, at the time plus timeShift
    double timeShift = 0.0;
    const Channel *channel = nullptr;  // a channel it reads as well
};

void readOthers(LWInstance inst, const LWItemMotionAccess *a) {
    auto *r = static_cast<Reading *>(inst);
    double sum = 0;
    for (Item *other : r->others) sum += gScene->param(other, LWIP_W_POSITION, a->time + r->timeShift)[0];
    if (r->channel) sum += gScene->channelValue(r->channel, a->time);
    double p[3];
    a->getParam(LWIP_POSITION, a->time, p);
    p[0] = sum + 1.0;
    a->setParam(LWIP_POSITION, p);
}

void channelReadsOthers(LWInstance inst, const LWChannelAccess *a) {
    auto *r = static_cast<Reading *>(inst);
    double sum = 0;
    for (Item *other : r->others) sum += gScene->param(other, LWIP_POSITION, a->time)[0];
    a->setChannel(a->chan, sum);
}

std::unique_ptr<HandlerAttachment> motionHandler(Reading *r) {
    auto rec = std::make_shared<HandlerRecords>();
    rec->motion.evaluate = readOthers;
    return std::make_unique<HandlerAttachment>(HandlerClass::ItemMotion, "Reader", rec, r);
}

std::unique_ptr<HandlerAttachment> channelHandler(Reading *r) {
    auto rec = std::make_shared<HandlerRecords>();
    rec->channel.evaluate = channelReadsOthers;
    return std::make_unique<HandlerAttachment>(HandlerClass::Channel, "ChannelReader", rec, r);
}

// Every call as a line: "A reads B 8", "A/Position.Y reads B 1", "A reads channel B.Position.X",
// "cycle A B A".
class Log : public EvaluationWatcher {
public:
    std::vector<std::string> lines;
    static std::string who(const Item *reader, const Channel *channel) {
        return reader->name() + (channel ? "/" + channel->name() : "");
    }
    void itemRead(const Item *reader, const Channel *readerChannel, const Item *read, int code) override {
        lines.push_back(who(reader, readerChannel) + " reads " + read->name() + " " + std::to_string(code));
    }
    void channelRead(const Item *reader, const Channel *readerChannel, const Channel *read) override {
        lines.push_back(who(reader, readerChannel) + " reads channel " + read->owner()->name() + "." + read->name());
    }
    void cycle(const std::vector<const Item *> &chain, double) override {
        std::string line = "cycle";
        for (const Item *item : chain) line += " " + item->name();
        lines.push_back(line);
    }
};

class Watcher : public ::testing::Test {
protected:
    void SetUp() override {
        gScene = &scene;
        a = scene.addNull("A");
        b = scene.addNull("B");
        c = scene.addNull("C");
        scene.setWatcher(&log);
    }
    void reads(Item *item, Reading &r) { item->motionHandlers().push_back(motionHandler(&r)); }
    Scene scene;
    Log log;
    Item *a = nullptr, *b = nullptr, *c = nullptr;
    Reading ra, rb, rc;
};

TEST_F(Watcher, ReadsAreTheInnermostEvaluatingItemsAndNothingOutsideAnEvaluation) {
    ra.others = {b};
    rb.others = {c};
    reads(a, ra);
    reads(b, rb);
    scene.param(a, LWIP_POSITION, 0.0);  // asked from outside: nobody reads
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A reads B 8", "B reads C 8"}));
}

TEST_F(Watcher, CyclesNameTheChainOfItemsThatReadEachOther) {
    const struct {
        const char *what;
        std::vector<Item *> aReads, bReads, cReads;
        Item *first;
        std::vector<std::string> cycles;
    } cases[] = {
        {"A reads B reads A", {b}, {a}, {}, a, {"cycle A B A"}},
        {"asked from B first", {b}, {a}, {}, b, {"cycle B A B"}},
        {"three round", {b}, {c}, {a}, a, {"cycle A B C A"}},
        {"a chain without a loop", {b}, {c}, {}, a, {}},
        {"an item reading itself is no cycle", {a}, {}, {}, a, {}},
    };
    for (const auto &k : cases) {
        for (Item *item : {a, b, c}) item->motionHandlers().clear();
        log.lines.clear();
        ra.others = k.aReads;
        rb.others = k.bReads;
        rc.others = k.cReads;
        reads(a, ra);
        reads(b, rb);
        reads(c, rc);
        scene.motion(k.first, 0.0);
        std::vector<std::string> cycles;
        for (const auto &line : log.lines)
            if (line.rfind("cycle", 0) == 0) cycles.push_back(line);
        EXPECT_EQ(cycles, k.cycles) << k.what;
    }
}

// A reads B a frame back, B reads A a frame back: no time repeats, so only the depth limit
// stops it, and the loop it went round is named.
TEST_F(Watcher, TheDepthLimitNamesTheLoopItWentRound) {
    ra.others = {b};
    rb.others = {a};
    ra.timeShift = rb.timeShift = -1.0;
    reads(a, ra);
    reads(b, rb);
    scene.motion(a, 100.0);
    std::vector<std::string> cycles;
    for (const auto &line : log.lines)
        if (line.rfind("cycle", 0) == 0) cycles.push_back(line);
    EXPECT_EQ(cycles, std::vector<std::string>{"cycle A B A"});
}

TEST_F(Watcher, ChannelHandlersAndChannelReadsAreTheirOwn) {
    Reading onChannel;
    onChannel.others = {c};
    a->motionChannel(1).handlers().push_back(channelHandler(&onChannel));
    ra.channel = &b->motionChannel(0);
    reads(a, ra);
    scene.motion(a, 0.0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A/Position.Y reads C 1", "A reads channel B.Position.X"}));
}

TEST_F(Watcher, AChannelsEnvelopeStandsForItsChannel) {
    ra.others = {};
    reads(a, ra);
    // Outside an evaluation nothing is told; inside, the envelope's channel is.
    scene.noteEnvelopeRead(&b->motionChannel(2).envelope());
    EXPECT_TRUE(log.lines.empty());
    struct EnvelopeReader {
        static void evaluate(LWInstance, const LWItemMotionAccess *) {
            Item *other = gScene->findByName("B");
            gScene->noteEnvelopeRead(&other->motionChannel(2).envelope());
        }
    };
    auto rec = std::make_shared<HandlerRecords>();
    rec->motion.evaluate = EnvelopeReader::evaluate;
    c->motionHandlers().push_back(std::make_unique<HandlerAttachment>(HandlerClass::ItemMotion, "Env", rec, nullptr));
    scene.motion(c, 0.0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"C reads channel B.Position.Z"});
}

}  // namespace
}  // namespace lwsim
