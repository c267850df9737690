// What each handler instance of a scene reads, as the host sees it: while the handlers
// evaluate, the scene tells a recorder which items' parameters and which channels the
// services were asked for, attributed to the item (or channel) being evaluated, and where its
// recursion guard stopped an item that was asked for while it was being evaluated (a cycle).
#pragma once

#include "lwsim/model/scene.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lwsim::cli {

// Items in the scene's order (by ID, none first) and channels by where they are (owner and
// motion channel, or group path and name), so that what is recorded reads back in the same
// order on every run and every system: addresses differ from one to the next.
struct ItemOrder {
    bool operator()(const Item *a, const Item *b) const;
};
struct ChannelOrder {
    bool operator()(const Channel *a, const Channel *b) const;
};

class DependencyRecorder : public EvaluationWatcher {
public:
    // `reads` false: only cycles are kept (play, which looks up reads at every evaluation).
    explicit DependencyRecorder(bool reads = true) : keepReads_(reads) {}

    // Who reads: an item while its motion handlers run, or one of its channels' handlers.
    struct Reader {
        const Item *item = nullptr;
        const Channel *channel = nullptr;
        bool operator<(const Reader &o) const;
    };
    struct Reads {
        std::map<const Item *, std::set<int>, ItemOrder> items;  // the LWIP_* codes asked for
        std::set<const Channel *, ChannelOrder> channels;
    };

    void itemRead(const Item *reader, const Channel *readerChannel, const Item *read, int code) override;
    void channelRead(const Item *reader, const Channel *readerChannel, const Channel *read) override;
    void cycle(const std::vector<const Item *> &chain, double time) override;

    const std::map<Reader, Reads> &reads() const { return reads_; }
    // Each cycle once, turned to start at its first item in the scene's order; with the
    // first time it was met.
    struct Cycle {
        std::vector<const Item *> chain;  // first and last the same item
        double time = 0;
    };
    const std::vector<Cycle> &cycles() const { return cycles_; }
    // Cycles recorded since the last call (play warns about each as it meets it).
    std::vector<Cycle> takeNewCycles();

    // What was recorded, by item ID and channel names, so that it outlives the load it was
    // recorded over; added back over another load of the same scene file by `add`.
    struct ChannelKey {
        uint32_t owner = 0;     // the item whose motion channel it is, or 0
        int motionIndex = -1;
        std::vector<std::string> path;  // otherwise: its groups from the root, then its name
        auto operator<=>(const ChannelKey &) const = default;
    };
    struct Portable {
        struct Read {
            uint32_t reader = 0;
            std::optional<ChannelKey> readerChannel;
            uint32_t item = 0;  // an item's parameter, or 0 for the channel
            int code = 0;
            std::optional<ChannelKey> channel;
        };
        std::vector<Read> reads;
        std::vector<std::pair<std::vector<uint32_t>, double>> cycles;
    };
    // Adds the cycles of what was read (items that read each other round, whichever guard
    // stopped the evaluation, the host's or a module's own), each once. The search is bounded;
    // false when it stopped before it had looked everywhere.
    bool addCyclesOfReads(double time);

    Portable portable() const;
    void add(const Portable &recorded, const Scene &scene);

private:
    bool keepReads_;
    std::map<Reader, Reads> reads_;
    std::vector<Cycle> cycles_;
    std::set<std::vector<const Item *>> known_;
    size_t reported_ = 0;
};

// An item as messages name it: its name, with its ID when another item has the same name.
class ItemNames {
public:
    explicit ItemNames(const Scene &scene);
    std::string of(const Item *item) const;
    std::string chain(const std::vector<const Item *> &items) const;  // "A reads B reads A"
    std::string channel(const Channel *channel) const;                // "Null.Position.X"

private:
    std::map<std::string, int> counts_;
};

DependencyRecorder::ChannelKey channelKey(const Channel &channel);
// The channel of a key in a load of the scene file, or null.
const Channel *channelOf(const Scene &scene, const DependencyRecorder::ChannelKey &key);

// The parameter a code asks for, as a user reads it: "position", "world position", ...
const char *paramName(int code);

}  // namespace lwsim::cli
